#include "platform/ColourChooser.h"
#include "platform/FontChooser.h"
#include "platform/InstalledFonts.h"
#include "platform/ModalRunner.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <gtest/gtest.h>

namespace corvanel {
namespace {

TEST(ColourChooser, DialogGivesTheChosenColourOrNothing)
{
    QColor initialShown;
    {
        ScopedModalHandler handler([&](QDialog &dialog) {
            auto *colours = qobject_cast<QColorDialog *>(&dialog);
            EXPECT_NE(colours, nullptr);
            initialShown = colours->currentColor();
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
            return colours->result();
        });
        EXPECT_EQ(ChooseColour(QColor(Qt::red)), QColor(0x12, 0x34, 0x56));
    }
    EXPECT_EQ(initialShown, QColor(Qt::red));

    ScopedModalHandler cancel([](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(ChooseColour(QColor(Qt::red)), std::nullopt);
}

TEST(ColourChooser, InstalledFunctionAnswersUntilTheGuardEnds)
{
    {
        ScopedColourChooser chooser([](const QColor &initial, QWidget *) { return initial.darker(); });
        EXPECT_EQ(ChooseColour(QColor(200, 200, 200)), QColor(200, 200, 200).darker());
    }
    ScopedModalHandler cancel([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_EQ(ChooseColour(QColor(Qt::red)), std::nullopt); // the dialog again
}

TEST(FontChooser, DialogGivesTheChosenFontOrNothing)
{
    QFont chosen(QStringLiteral("Serif"), 17);
    chosen.setItalic(true);
    {
        ScopedModalHandler handler([&](QDialog &dialog) {
            auto *fonts = qobject_cast<QFontDialog *>(&dialog);
            EXPECT_NE(fonts, nullptr);
            fonts->setCurrentFont(chosen);
            fonts->accept();
            return fonts->result();
        });
        const std::optional<QFont> font = ChooseFont(QFont());
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->pointSize(), 17);
        EXPECT_TRUE(font->italic());
    }
    {
        ScopedFontChooser chooser([](const QFont &, QWidget *) { return std::nullopt; });
        EXPECT_EQ(ChooseFont(chosen), std::nullopt);
    }
    ScopedModalHandler cancel([](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(ChooseFont(chosen), std::nullopt);
}

TEST(InstalledFonts, ListsTheDatabaseFamilies)
{
    const QStringList fonts = InstalledFonts();
    for (const QString &family : fonts)
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    EXPECT_EQ(fonts.isEmpty(), QFontDatabase::families().isEmpty());
}

} // namespace
} // namespace corvanel

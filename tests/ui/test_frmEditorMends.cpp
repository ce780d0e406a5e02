// Faults of the entry editor found in use, and their mends.
#include "common/FakePrompts.h"
#include "ui/frmEditor.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::InstalledFakePrompts;

namespace {

class EditorMendsTest : public ::testing::Test {
protected:
    InstalledFakePrompts prompts;
    CompositionOptions options;
    frmEditor editor { options };

    QComboBox *combo(const char *name) { return editor.findChild<QComboBox *>(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(EditorMendsTest, EveryControlHasAnAccessibleName)
{
    auto *tabs = editor.findChild<QTabWidget *>(QStringLiteral("tabOptions"));
    QStringList unnamed;
    for (QWidget *w : editor.findChildren<QWidget *>()) {
        if (w->window() != &editor)
            continue; // a drop-down box's list, which opens as a window of its own
        if (w->focusPolicy() == Qt::NoFocus)
            continue; // not a control
        if (qobject_cast<QAbstractItemView *>(w->parentWidget()) || w->inherits("QTabBar"))
            continue; // a view's own viewport, the tab strip
        // The text line of a drop-down box is where the focus is while typing: it is named too
        // (before: only the box was). "..." names nothing.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty() || name == QLatin1String("..."))
            unnamed << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ")
                    + w->objectName();
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    Q_UNUSED(tabs);
}

TEST_F(EditorMendsTest, TheStyleNameOpensHighlighted)
{
    editor.SetStyleName(QStringLiteral(".btn-primary"));
    editor.show();
    EXPECT_EQ(combo("cboStyleName")->lineEdit()->selectedText(), QStringLiteral(".btn-primary"));
    editor.hide();
}

TEST_F(EditorMendsTest, AValueTypedWhileTheCompletionListIsOpenStaysAsTypedAndNothingMergesIntoIt)
{
    editor.SetFlag_FormatStyle(3);
    editor.SetStyleText(QStringLiteral("{ font-family: 'Georgia' }"));
    editor.show();
    QApplication::setActiveWindow(&editor);
    QComboBox *family = combo("cboGenericFamily");
    QComboBox *size = combo("cboSize");
    ASSERT_NE(family, nullptr);
    ASSERT_NE(size, nullptr);

    family->setFocus();
    QTest::keyClicks(family->lineEdit(), QStringLiteral("serif"));
    // The completion list is open over the dialog; a click on the next field closes it, and the
    // typing goes to that field.
    ASSERT_TRUE(family->completer()->popup()->isVisible());
    QTest::mouseClick(size->lineEdit(), Qt::LeftButton);
    // Keys go where the desktop sends them: to an open pop-up, else to the focused control.
    QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : QApplication::focusWidget();
    QTest::keyClicks(target, QStringLiteral("16px"));

    EXPECT_EQ(family->currentText(), QStringLiteral("serif"));
    EXPECT_EQ(size->currentText(), QStringLiteral("16px"));
    const QString text = editor.StyleText();
    EXPECT_TRUE(text.contains(QLatin1String("serif;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("font-size: 16px;"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("serif16px"))) << text.toStdString();
    editor.hide();
}

TEST_F(EditorMendsTest, TheBoxModelShowsEverySideAndItsAllSidesFieldWritesTheShorthand)
{
    editor.SetFlag_FormatStyle(3);
    editor.SetStyleText(QStringLiteral("{ margin: 0; padding: 1px 2px; border-width: 3px }"));
    const auto field = [this](const char *name) {
        return editor.findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    ASSERT_NE(field("txtBoxMarginLeft"), nullptr);
    EXPECT_EQ(field("txtBoxMarginLeft")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("txtBoxMarginAll")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("txtBoxPaddingRight")->text(), QStringLiteral("2px"));
    EXPECT_EQ(field("txtBoxPaddingAll")->text(), QString());
    EXPECT_EQ(field("txtBoxBorderWidthBottom")->text(), QStringLiteral("3px"));
    // Written as it was read: the shorthands whose sides are equal stay shorthands.
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ margin: 0; padding: 1px 2px; border-width: 3px;}"));

    // Typed into the all-sides field: the shorthand; into one side: the four sides.
    QTest::keyClicks(field("txtBoxPaddingAll"), QStringLiteral("4px"));
    QLineEdit *marginTop = field("txtBoxMarginTop");
    marginTop->selectAll();
    QTest::keyClicks(marginTop, QStringLiteral("auto"));
    EXPECT_EQ(
        editor.StyleText(),
        QStringLiteral("{ margin-top: auto; margin-right: 0; margin-bottom: 0; margin-left: 0; padding: 4px; "
                       "border-width: 3px;}"));
    // The Box page's edge fields show the same record.
    EXPECT_EQ(combo("cboPaddingValue")->currentText(), QStringLiteral("4px"));
    EXPECT_EQ(combo("cboMarginValue")->currentText(), QStringLiteral("auto"));
}

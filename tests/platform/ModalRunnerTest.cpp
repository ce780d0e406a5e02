#include "platform/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace corvanel {
namespace {

TEST(RunModal, HandlerActsOnTheShownDialogAndGivesTheResult)
{
    QDialog dialog;
    auto *field = new QLineEdit(&dialog);
    bool wasVisible = false;
    {
        ScopedModalHandler handler([&](QDialog &shown) {
            wasVisible = shown.isVisible();
            EXPECT_EQ(&shown, &dialog);
            field->setText(QStringLiteral("typed"));
            shown.accept();
            return shown.result();
        });
        EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    }
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

TEST(RunModal, DialogLeftOpenIsHiddenAndGuardsNest)
{
    QDialog dialog;
    ScopedModalHandler outer([](QDialog &) { return 7; });
    {
        ScopedModalHandler inner([](QDialog &shown) {
            shown.reject();
            return shown.result();
        });
        EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
    }
    // The outer handler is back, and it leaves the dialog open: it is hidden afterwards.
    EXPECT_EQ(RunModal(dialog), 7);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(RunModal, DialogThatDeletesItselfOnClose)
{
    auto *dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ScopedModalHandler handler([](QDialog &shown) {
        shown.close();
        return 0;
    });
    EXPECT_EQ(RunModal(*dialog), 0);
}

} // namespace
} // namespace corvanel

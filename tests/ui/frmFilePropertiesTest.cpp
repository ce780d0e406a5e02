#include "common/StylesheetTestSupport.h"

#include "css/StyleHeader.h"
#include "ui/frmFileProperties.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace corvanel;
using namespace corvanel::test;

namespace {

TEST(StyleHeaderTest, ReadsTypeAndTitleAsTheHeaderHoldsThem)
{
    struct Case {
        const char *header;
        const char *type;
        const char *title;
    } cases[] = {
        { "<STYLE type=\"text/css\">", "text/css", "A Style Sheet" },
        { "<style type=\"text/css\" title=\"Main\">", "text/css", "Main" },
        { "<STYLE type=text/css title=Main>", "text/css", "Main>" }, // ">" is no delimiter
        { "<STYLE TYPE=\"x\" TITLE=\"y\">", "text/css", "A Style Sheet" }, // names are exact
        { "<STYLE title=\"open ended>", "text/css", "open ended>" },
        { "<STYLE type=a\rb title=c\vd>", "a", "c" },
        { "<STYLE title=\"\">", "text/css", "" },
    };
    for (const Case &c : cases) {
        const StyleHeaderFields fields = ParseStyleHeader(QString::fromLatin1(c.header));
        EXPECT_EQ(fields.type, QString::fromLatin1(c.type)) << c.header;
        EXPECT_EQ(fields.title, QString::fromLatin1(c.title)) << c.header;
    }
    EXPECT_EQ(ComposeStyleHeader({ QStringLiteral("text/css"), QStringLiteral("A Style Sheet") }),
              QStringLiteral("<style type=\"text/css\" title=\"A Style Sheet\">"));
}

class FrmFilePropertiesTest : public ::testing::Test {
protected:
    template <typename T>
    T *child(const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }

    InstalledFakePrompts prompts;
    frmFileProperties dialog;
};

TEST_F(FrmFilePropertiesTest, ShowsTheHeaderAndStatisticsAndComposesOnOk)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Style Sheet properties"));
    dialog.Intialise(3);
    dialog.SetStyleHeader(QStringLiteral("<STYLE type=\"text/css\">"));
    EXPECT_EQ(child<QLabel>("lblStats")->text(), QStringLiteral("Number of styles: 3"));
    EXPECT_EQ(child<QComboBox>("cboType")->currentText(), QStringLiteral("text/css"));
    EXPECT_EQ(child<QComboBox>("cboType")->itemText(0), QStringLiteral("text/css"));
    EXPECT_EQ(child<QComboBox>("cboTitle")->currentText(), QStringLiteral("A Style Sheet"));
    EXPECT_EQ(child<QComboBox>("cboTitle")->count(), 0);

    ScopedModalHandler ok([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    RunModal(dialog);
    EXPECT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.StyleHeader(), QStringLiteral("<style type=\"text/css\" title=\"A Style Sheet\">"));

    // The next use starts from cleared boxes.
    dialog.Intialise(0);
    EXPECT_TRUE(child<QComboBox>("cboTitle")->currentText().isEmpty());
}

TEST_F(FrmFilePropertiesTest, CancelAndTheCloseBoxGiveNoResult)
{
    for (int route = 0; route < 2; ++route) {
        ScopedModalHandler answer([route](QDialog &d) {
            if (route == 0)
                d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            else
                d.close();
            return d.result();
        });
        dialog.Intialise(1);
        RunModal(dialog);
        EXPECT_FALSE(dialog.Result()) << route;
    }
}

TEST_F(FrmFilePropertiesTest, OnlyTheHeaderTabShowsThePage)
{
    dialog.show();
    QTabBar *tabs = child<QTabBar>("TabStrip1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Header"));
    EXPECT_EQ(tabs->tabData(0).toString(), QStringLiteral("Header"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("General information"));
    EXPECT_TRUE(child<QWidget>("picHeader")->isVisible());
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(child<QWidget>("picHeader")->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(child<QWidget>("picHeader")->isVisible());
}

TEST_F(FrmFilePropertiesTest, TypedTypeAndTitleKeepTheirLetterCase)
{
    dialog.show();
    dialog.Intialise(0);
    dialog.SetStyleHeader(QStringLiteral("<style title=\"Main\">"));
    // Typed key by key and committed with Return, as the user does; "text/css" is in the list.
    for (const char *name : { "cboType", "cboTitle" }) {
        QComboBox *box = child<QComboBox>(name);
        box->lineEdit()->clear();
        box->lineEdit()->setFocus();
        for (const QChar ch : QStringLiteral("TEXT/CSS")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box->lineEdit(), &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &enter);
        EXPECT_EQ(box->currentText(), QStringLiteral("TEXT/CSS")) << name;
    }
    EXPECT_EQ(dialog.StyleHeader(), QStringLiteral("<style type=\"TEXT/CSS\" title=\"TEXT/CSS\">"));
}

} // namespace

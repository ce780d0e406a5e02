// The page header dialog's style list works on a style sheet document too: a page's STYLE block is
// written back with only the entries the user changed changed, and a page without one gets a new block.

#include "common/test_frmSupport.h"

#include "document/StyleSheetDocument.h"
#include "ui/frmFileEditor.h"
#include "ui/frmHTMLHeaderProperties.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

class HeaderStyleBlockTest : public ::testing::Test {
public:
    // The window is built on a reference to the host, so `host` has to stay declared above
    // `window`: members are constructed in order of declaration, whatever the initializer list
    // says.
    HeaderStyleBlockTest() : window(host) { }

    void setPage(const QString &text)
    {
        window.Page().resetText(text);
        // The page starts out as saved, so the text just put in does not count as a user's change.
        window.SetFileSaved(true);
    }
    QString page() const { return window.rchEditor->text(); }

    InstalledFakePrompts prompts;
    FakeHost host;
    frmFileEditor window;
};

TEST_F(HeaderStyleBlockTest, AChangedEntryChangesOnlyItsTextInThePagesBlock)
{
    // Comments before, between and inside the entries, uneven spacing and a blank line make the
    // block sensitive: a writer that rebuilt it from its parsed entries would hardly give back the
    // same characters.
    const QString block = QStringLiteral(
        "<STYLE type=\"text/css\">\r\n<!--\r\n/* lead */\r\nP.intro { color: red; } "
        "/* a */\r\n\r\nH1 { color: blue; /*rtl:ignore*/ }\r\n-->\r\n</STYLE>");
    setPage(QStringLiteral("<HTML><HEAD><TITLE>T</TITLE>") + block
            + QStringLiteral("</HEAD><BODY>b</BODY></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    ASSERT_EQ(dialog.lvwStyles->Count(), 2);
    EXPECT_EQ(dialog.lvwStyles->Data(), block);
    // Row 1 is the H1 entry, after P.intro at row 0; the ASSERT on the count keeps `at(1)` within
    // range.
    ASSERT_TRUE(dialog.lvwStyles->CommitRename(dialog.lvwStyles->ListItems().at(1), QStringLiteral("H2")));
    dialog.cmdOK->click();
    QString renamed = block;
    // "H1 {" occurs once in the block, so the expected text differs from the original in a single
    // digit.
    renamed.replace(QStringLiteral("H1 {"), QStringLiteral("H2 {"));
    EXPECT_TRUE(page().contains(renamed)) << page().toStdString();
    EXPECT_TRUE(page().contains(QStringLiteral("<BODY>b</BODY>")));
}

TEST_F(HeaderStyleBlockTest, APageWithoutABlockGetsANewOneHoldingTheNewEntry)
{
    setPage(QStringLiteral("<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>b</BODY></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    EXPECT_EQ(dialog.lvwStyles->Count(), 0);
    StyleSheetDocument &sheet = dialog.lvwStyles->document();
    EXPECT_EQ(sheet.form(), SheetForm::StyleBlock);
    // The entry goes in through the document, and the count below shows that the list follows it.
    sheet.newEntry(QStringLiteral("P.note"), QStringLiteral("{ color: red; }"), QString());
    ASSERT_EQ(dialog.lvwStyles->Count(), 1);
    dialog.cmdOK->click();
    const QString text = page();
    const qsizetype open = text.indexOf(QStringLiteral("<style"), 0, Qt::CaseInsensitive);
    const qsizetype rule = text.indexOf(QStringLiteral("P.note"));
    const qsizetype close = text.indexOf(QStringLiteral("</style>"), 0, Qt::CaseInsensitive);
    // `indexOf` gives -1 for a missing text, and -1 would pass the next comparison as `open`; once
    // `open` is known to be 0 or more, the chain of comparisons also fails when the rule, the
    // closing tag or the end of the head is missing.
    ASSERT_GE(open, 0) << text.toStdString();
    EXPECT_LT(open, rule);
    EXPECT_LT(rule, close);
    EXPECT_TRUE(text.mid(open, close - open).contains(QStringLiteral("color: red")));
    EXPECT_LT(close, text.indexOf(QStringLiteral("</HEAD>"), 0, Qt::CaseInsensitive));
}

} // namespace
} // namespace corvanel::htmltest

/*
 * Exercises the dialog that edits the head of an HTML page, working on a page held by a real
 * editor window. A test loads text into the window, builds the dialog on that page so that its
 * controls fill from the header, drives the widgets directly, then presses OK, Apply or Cancel.
 * The outcome is judged by the whole page text, the window's saved flag and, in places, the undo
 * stack, so an unwanted rewrite shows up as well as a missing one. Child dialogs are modal: a
 * ScopedModalHandler must be in scope before the click that opens one, and it plays the user and
 * returns the result.
 */
#include "common/test_frmSupport.h"

#include "platform/ModalRunner.h"
#include "ui/frmFileEditor.h"
#include "ui/frmHTMLHeaderProperties.h"
#include "ui/frmLinkEditor.h"
#include "ui/frmMetaTagProperties.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

const QString Lb = QStringLiteral("\r\n");

// GoogleTest builds a new fixture for each test, so the page, saved flag and undo history start
// afresh. The META properties dialog is not part of the fixture, and its last chosen option
// carries over from one use to the next.
class HeaderDialogTest : public ::testing::Test {
public:
    HeaderDialogTest() : window(host) { }

    // The page text; the window starts saved.
    void setPage(const QString &text)
    {
        // The flag is set after the text, so a later Saved() of false can only come from what the
        // test did, not from filling the page.
        window.Page().resetText(text);
        window.SetFileSaved(true);
    }
    // Reads the editor box, not the page object, so the comparisons cover what the user would see.
    QString page() const { return window.rchEditor->text(); }

    // Members are built in this order and destroyed in reverse. The window is constructed with
    // host, so host must stay declared before it; the prompts are in place before either exists.
    InstalledFakePrompts prompts;
    FakeHost host;
    frmFileEditor window;
};

TEST_F(HeaderDialogTest, TabsCarryCaptionsKeysAndToolTipsAndShowTheirPanels)
{
    // Has something for each tab: title, sound and base, two METAs, a LINK, a STYLE block and a
    // SCRIPT, so the saved pictures show filled panels.
    setPage(QStringLiteral(
        "<HTML><HEAD><TITLE>A page with every part</TITLE>"
        "<BGSOUND src=\"sounds/intro.wav\" loop=\"3\"><BASE href=\"http://example.org/\">"
        "<META NAME=\"Author\" CONTENT=\"Ann Smith\">"
        "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=utf-8\">"
        "<LINK REL=\"stylesheet\" HREF=\"css/site.css\" type=\"text/css\" title=\"Site\">"
        "<STYLE type=\"text/css\">\r\n<!--\r\nP.intro\r\n{ font-family: Arial; font-size: 12pt; }"
        "/* lead */\r\nH1\r\n{ text-decoration: underline; }\r\n-->\r\n</STYLE>"
        "<SCRIPT language=\"JavaScript\">\r\nfunction hello() {\r\n  alert(\"hi\");\r\n}\r\n</SCRIPT>"
        "</HEAD></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HTML File header properties"));
    struct Tab {
        const char *caption;
        const char *key;
        const char *toolTip;
        QWidget *panel;
    };
    // A row's position is the tab index it is checked against, so the rows must stay in tab order.
    // The key is the tab's data string, which need not match the caption: Links has btnSheets.
    const Tab tabs[] = {
        { "Misc", "btnMisc", "Edit the title and the meta tags", dialog.picMisc },
        { "Meta", "btnMeta", "Edit the META tags", dialog.picMeta },
        { "Links", "btnSheets", "Link CSS files", dialog.picLinks },
        { "Styles", "btnStyles", "Styles for this HTML file", dialog.picStylesinFile },
        { "Script", "btnScript", "A script block within the HTML file", dialog.txtScript },
    };
    // Asserted rather than expected, because the loop below indexes both the tabs and the table up
    // to 4.
    ASSERT_EQ(dialog.tabOptions->count(), 5);
    // Without this the panel checks could not pass: isVisible() is false for every child of a
    // window that is not shown.
    dialog.show();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tabs[i].caption);
        EXPECT_EQ(dialog.tabOptions->tabText(i), QString::fromLatin1(tabs[i].caption));
        EXPECT_EQ(dialog.tabOptions->tabData(i).toString(), QString::fromLatin1(tabs[i].key));
        EXPECT_EQ(dialog.tabOptions->tabToolTip(i), QString::fromLatin1(tabs[i].toolTip));
        dialog.tabOptions->setCurrentIndex(i);
        // Checks all five panels for each tab, so a panel left showing from the previous tab fails
        // as surely as one that does not appear.
        for (const Tab &other : tabs)
            EXPECT_EQ(other.panel->isVisible(), other.panel == tabs[i].panel);
        saveShot(dialog, QStringLiteral("header_") + QString::fromLatin1(tabs[i].key));
    }

    // Neither Enter nor Escape presses a button: the dialog stays and nothing is written.
    for (int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        // sendEvent delivers the key straight to the dialog before it returns, so no event loop
        // has to run before the checks below.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(window.Saved());
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter would then
    // press it. Both flags must be off for the keys above to have no effect.
    for (QPushButton *button : { dialog.cmdOK, dialog.cmdCancel, dialog.cmdApply }) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(HeaderDialogTest, LoadsTheHeaderIntoTheControls)
{
    setPage(QStringLiteral("<HTML><HEAD><TITLE>Home</TITLE>\r\n<BGSOUND src=\"a.wav\" loop=\"infinite\">"
                           "<BASE href=\"http://x/\" target=\"main\">"
                           "<META NAME=\"Author\" CONTENT=\"Me\"><LINK REL=\"stylesheet\" HREF=\"s.css\">"
                           "<STYLE type=\"text/css\">\r\n<!--\r\nP\r\n{ color: red; }\r\n-->\r\n</STYLE>"
                           "<SCRIPT>\r\nvar a;\r\n</SCRIPT></HEAD><BODY></BODY></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    EXPECT_EQ(dialog.txtTitle->text(), QStringLiteral("Home"));
    EXPECT_EQ(dialog.txtBackgroundSound->text(), QStringLiteral("a.wav"));
    // loop="infinite" is shown by the check box and not as a number, and while it is checked the
    // number box is disabled.
    EXPECT_TRUE(dialog.chkBGLoopInfinite->isChecked());
    EXPECT_FALSE(dialog.txtBGSoundLoop->isEnabled());
    EXPECT_EQ(dialog.txtBaseLocation->text(), QStringLiteral("http://x/"));
    EXPECT_EQ(dialog.txtTargetFrame->text(), QStringLiteral("main"));
    ASSERT_EQ(dialog.lvwMetaTags->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.lvwMetaTags->topLevelItem(0)->text(1), QStringLiteral("Author"));
    ASSERT_EQ(dialog.lvwLinks->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.lvwLinks->topLevelItem(0)->text(0), QStringLiteral("stylesheet"));
    EXPECT_EQ(dialog.lvwStyles->Count(), 1);
    // The box holds the whole element with its tags, not just the code between them.
    // QPlainTextEdit gives line breaks as LF, though the page has CR LF.
    EXPECT_EQ(dialog.txtScript->toPlainText(), QStringLiteral("<SCRIPT>\nvar a;\n</SCRIPT>"));

    // A double click on a style edits it in the entry editor.
    int edits = 0;
    {
        // Counts the dialog if either its object name or its type matches; the conditional applies
        // to the whole "or". Rejecting it leaves the style as it was, which the unchanged Apply
        // further down depends on.
        ScopedModalHandler editor([&](QDialog &d) {
            edits += d.objectName() == QStringLiteral("frmEditor") || qobject_cast<frmEditor *>(&d) ? 1 : 0;
            return int(QDialog::Rejected);
        });
        dialog.lvwStyles->listView()->topLevelItem(0)->setSelected(true);
        dialog.lvwStyles->listView()->setCurrentItem(dialog.lvwStyles->listView()->topLevelItem(0));
        // The signal is emitted by hand in place of a mouse event. The editor opens and closes
        // within this call, so the count is final when the block ends.
        emit dialog.lvwStyles->DblClick();
    }
    EXPECT_EQ(edits, 1);

    // The style list switches between details and names only.
    EXPECT_TRUE(dialog.chkViewMode->isChecked());
    // Checked goes with view mode 3 and unchecked with 2, so two clicks bring the list back to
    // where it started.
    dialog.chkViewMode->click();
    EXPECT_EQ(dialog.lvwStyles->ViewMode(), 2);
    dialog.chkViewMode->click();
    EXPECT_EQ(dialog.lvwStyles->ViewMode(), 3);

    // Apply without a change writes nothing; a changed script keeps the page's CR LF line breaks.
    const QString before = page();
    dialog.Apply();
    EXPECT_EQ(page(), before);
    EXPECT_TRUE(window.Saved());
    // The new text has bare LF breaks, as the box gives them; Apply must turn them into CR LF when
    // it writes the element back.
    dialog.txtScript->setPlainText(QStringLiteral("<SCRIPT>\nvar b;\n</SCRIPT>"));
    dialog.Apply();
    EXPECT_TRUE(page().contains(QStringLiteral("<SCRIPT>\r\nvar b;\r\n</SCRIPT></HEAD>")));
}

TEST_F(HeaderDialogTest, TitleRulesOnOpeningAndOk)
{
    struct Case {
        const char *page;
        const char *shown;
        const char *written; // the page after OK
    };
    // The texts shown for a missing title are not written back unless the user changes them (the
    // whole header was once rewritten with "<TITLE>Unknown page title</TITLE>"); OK without a
    // change leaves the page unchanged and unmodified.
    const Case cases[] = {
        { "<HTML><HEAD><META NAME=\"a\" CONTENT=\"b\"></HEAD><BODY>", "Unknown page title",
          "<HTML><HEAD><META NAME=\"a\" CONTENT=\"b\"></HEAD><BODY>" },
        { "<HTML><BODY>x", "No title found", "<HTML><BODY>x" },
        { "<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>Old</title>\n</head>", "Old",
          "<html>\r\n<head>\r\n  <meta charset=\"utf-8\">\r\n  <title>Old</title>\r\n</head>" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        setPage(QString::fromLatin1(c.page));
        // Built inside the loop, after setPage, because the dialog takes its values from the page
        // when it is constructed.
        frmHTMLHeaderProperties dialog(window.Page(), host);
        EXPECT_EQ(dialog.txtTitle->text(), QString::fromLatin1(c.shown));
        dialog.cmdOK->click();
        EXPECT_EQ(page(), QString::fromLatin1(c.written));
        EXPECT_TRUE(window.Saved());
        // An empty undo stack is a stricter check than equal text: rewriting the header with the
        // same words would still leave a step.
        EXPECT_EQ(window.Page().undoStack().count(), 0);
    }
    // A title typed in a page without HEAD makes one; in a HEAD without TITLE it goes first.
    setPage(QStringLiteral("<HTML><BODY>x"));
    {
        frmHTMLHeaderProperties dialog(window.Page(), host);
        dialog.txtTitle->setText(QStringLiteral("Home"));
        dialog.cmdOK->click();
    }
    // The new HEAD goes right after the HTML tag, with the title on a tabbed line of its own, and
    // BODY follows the closing tag with no break added.
    EXPECT_EQ(page(), QStringLiteral("<HTML>\r\n<HEAD>\r\n\t<TITLE>Home</TITLE>\r\n</HEAD><BODY>x"));
    EXPECT_FALSE(window.Saved());
}

TEST_F(HeaderDialogTest, BackgroundSoundLoop)
{
    struct Case {
        const char *url;
        bool infinite;
        const char *written; // the BGSOUND line, or empty for none
    };
    // The last row has infinite checked but no sound file: without a URL no element is written,
    // whatever the loop setting is.
    const Case cases[] = {
        { "a.wav", true, "\r\n\t<BGSOUND src=\"a.wav\" loop=\"infinite\">" },
        { "a.wav", false, "\r\n\t<BGSOUND src=\"a.wav\" loop=\"7\">" },
        { "", true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        setPage(QStringLiteral("<HTML><HEAD>\r\n</HEAD></HTML>"));
        frmHTMLHeaderProperties dialog(window.Page(), host);
        // This HEAD has no TITLE, so the box starts with the placeholder text. Once emptied it
        // must add no TITLE element, as the expected page has none.
        dialog.txtTitle->clear();
        dialog.txtBackgroundSound->setText(QString::fromLatin1(c.url));
        // Set in every case, so the first row also proves that the check box wins: it writes
        // loop="infinite" although the box holds 7.
        dialog.txtBGSoundLoop->setText(QStringLiteral("7"));
        if (c.infinite)
            dialog.chkBGLoopInfinite->click();
        EXPECT_EQ(dialog.txtBGSoundLoop->isEnabled(), !c.infinite);
        dialog.cmdApply->click();
        // The element goes right after the HEAD tag, bringing its own line break and tab, and the
        // break that stood before the closing tag stays. The second case gives HEAD, break, tab,
        // BGSOUND with loop="7", break, closing HEAD.
        EXPECT_EQ(page(),
                  QStringLiteral("<HTML><HEAD>") + QString::fromLatin1(c.written)
                      + QStringLiteral("\r\n</HEAD></HTML>"));
    }
}

TEST_F(HeaderDialogTest, ApplyTwiceEmptyingAndCancelAfterApply)
{
    const QString original = QStringLiteral(
        "<HTML><HEAD><TITLE>Old</TITLE><META NAME=\"k\" CONTENT=\"v\">"
        "<LINK REL=\"stylesheet\" HREF=\"a.css\"><SCRIPT>x</SCRIPT></HEAD>"
        "<BODY></BODY></HTML>");
    setPage(original);
    {
        frmHTMLHeaderProperties dialog(window.Page(), host);
        dialog.txtTitle->setText(QStringLiteral("New"));
        dialog.cmdApply->click();
        const QString once = page();
        EXPECT_FALSE(window.Saved());
        // Marked saved again between the two clicks; otherwise the flag would still be false from
        // the first Apply and could not show that the second wrote nothing.
        window.SetFileSaved(true);
        dialog.cmdApply->click();
        EXPECT_EQ(page(), once);
        EXPECT_TRUE(window.Saved()); // nothing more changed
        // "Old" stands once in the original, so this proves that the title text is the only thing
        // that changed and every other element kept its exact form.
        EXPECT_EQ(once, QString(original).replace(QStringLiteral("Old"), QStringLiteral("New")));
        EXPECT_EQ(dialog.txtTitle->text(), QStringLiteral("New"));

        // Cancel after Apply: what Apply wrote stays.
        dialog.cmdCancel->click();
        EXPECT_EQ(page(), once);
        EXPECT_TRUE(page().contains(QStringLiteral("<TITLE>New</TITLE>")));
    }

    // Emptying every box and list leaves an empty HEAD element: each element goes with its text.
    frmHTMLHeaderProperties dialog(window.Page(), host);
    dialog.txtTitle->clear();
    dialog.txtScript->clear();
    for (QTreeWidget *list : { dialog.lvwMetaTags, dialog.lvwLinks }) {
        // Row 0 is selected afresh each time because the rows move up after a removal. The loop
        // ends only because each click on Remove takes the selected row out.
        while (list->topLevelItemCount() > 0) {
            list->topLevelItem(0)->setSelected(true);
            if (list == dialog.lvwMetaTags)
                dialog.cmdMetaRemove->click();
            else
                dialog.cmdLinkRemove->click();
        }
    }
    dialog.cmdOK->click();
    EXPECT_EQ(page(), QStringLiteral("<HTML><HEAD></HEAD><BODY></BODY></HTML>"));

    // Each Apply and each OK that changed something was one step; the second Apply changed nothing.
    // Undone one by one, the page and its box come back to the original text.
    QUndoStack &history = window.Page().undoStack();
    // The first step is the Apply that turned Old into New, the second the OK that emptied
    // everything. Both went to the same page although two dialogs made them.
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(history.undoText(), QStringLiteral("Change page header"));
    while (history.canUndo())
        history.undo();
    EXPECT_EQ(page(), original);
    EXPECT_EQ(window.Page().text(), original);
}

// A META charset, or an og: META, is a row of its own that Edit keeps: OK without a change in the
// Meta tag properties dialog once wrote <META NAME="utf-8" CONTENT="">.
TEST_F(HeaderDialogTest, MetaCharsetAndPropertyRowsSurviveEdit)
{
    // Lower-case tags and the TITLE after the METAs: a header written anew in a fixed order or
    // letter case would not match this text at the end.
    const QString original = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><meta property=\"og:title\" content=\"Social\">"
        "<title>T</title></head></html>");
    setPage(original);
    frmHTMLHeaderProperties dialog(window.Page(), host);
    ASSERT_EQ(dialog.lvwMetaTags->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lvwMetaTags->topLevelItem(0)->text(0), QStringLiteral("CHARSET="));
    EXPECT_EQ(dialog.lvwMetaTags->topLevelItem(1)->text(0), QStringLiteral("PROPERTY="));
    // Holds pointers to members, because the dialog does not exist until Edit is clicked; the
    // handler applies them to the one it is given, so one body serves both rows.
    struct Case {
        int row;
        QRadioButton *frmMetaTagProperties::*option;
        QComboBox *frmMetaTagProperties::*list;
        const char *value;
    };
    const Case cases[] = {
        { 0, &frmMetaTagProperties::optCharset, &frmMetaTagProperties::cboCharset, "utf-8" },
        { 1, &frmMetaTagProperties::optOther, &frmMetaTagProperties::cboOther, "og:title" },
    };
    for (const Case &c : cases) {
        // Edit works on the selected row, so the row from the previous pass is cleared first.
        dialog.lvwMetaTags->clearSelection();
        dialog.lvwMetaTags->topLevelItem(c.row)->setSelected(true);
        ScopedModalHandler edit([&](QDialog &d) {
            // The cast is not checked at run time: the handler relies on the click below opening
            // this type of dialog and no other.
            auto &meta = static_cast<frmMetaTagProperties &>(d);
            EXPECT_TRUE((meta.*c.option)->isVisible());
            EXPECT_TRUE((meta.*c.option)->isChecked());
            EXPECT_TRUE((meta.*c.list)->isEnabled());
            EXPECT_EQ((meta.*c.list)->currentText(), QString::fromLatin1(c.value));
            saveShot(meta, QStringLiteral("meta_edit_%1").arg(c.row));
            // OK sets the dialog's result, and returning it hands the caller the same answer a
            // user's click would give.
            meta.cmdOK->click();
            return d.result();
        });
        dialog.cmdMetaEdit->click();
    }
    EXPECT_EQ(dialog.lvwMetaTags->topLevelItem(1)->text(0), QStringLiteral("PROPERTY="));
    dialog.cmdOK->click();
    EXPECT_EQ(page(), original);
    EXPECT_TRUE(window.Saved());

    // A new row after an og: row starts with HTTP-Equiv, and the fourth option is gone.
    {
        ScopedModalHandler add([&](QDialog &d) {
            auto &meta = static_cast<frmMetaTagProperties &>(d);
            EXPECT_FALSE(meta.optOther->isVisible());
            EXPECT_TRUE(meta.Option1->isChecked());
            return int(QDialog::Rejected);
        });
        frmHTMLHeaderProperties again(window.Page(), host);
        again.cmdMetaAdd->click();
    }
}

TEST_F(HeaderDialogTest, MetaRowsAreAddedEditedAndRemoved)
{
    setPage(QStringLiteral("<HTML><HEAD><META NAME=\"Author\" CONTENT=\"Me\"></HEAD></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    QTreeWidget *list = dialog.lvwMetaTags;

    // Nothing selected: Edit and Remove do nothing, and no dialog shows.
    int shown = 0;
    {
        // The comma expression counts the call and still returns Rejected, so a dialog that opened
        // by mistake would be closed and then reported by the count.
        ScopedModalHandler count([&](QDialog &) { return ++shown, int(QDialog::Rejected); });
        list->clearSelection();
        dialog.cmdMetaEdit->click();
        dialog.cmdMetaRemove->click();
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(list->topLevelItemCount(), 1);

    // Edit opens on the row's type and value; switching to HTTP-Equiv gives that type.
    list->topLevelItem(0)->setSelected(true);
    {
        ScopedModalHandler edit([&](QDialog &d) {
            auto &meta = static_cast<frmMetaTagProperties &>(d);
            // Option2 goes with a NAME row. The list for the type not in use is both disabled and
            // empty, so no value of another type lingers there.
            EXPECT_TRUE(meta.Option2->isChecked());
            EXPECT_TRUE(meta.cboName->isEnabled());
            EXPECT_EQ(meta.cboName->currentText(), QStringLiteral("Author"));
            EXPECT_FALSE(meta.cboHTTP->isEnabled());
            EXPECT_TRUE(meta.cboHTTP->currentText().isEmpty());
            EXPECT_EQ(meta.txtContent->text(), QStringLiteral("Me"));
            meta.Option1->click();
            meta.cboHTTP->setEditText(QStringLiteral("Refresh"));
            meta.txtContent->setText(QStringLiteral("5"));
            meta.cmdOK->click();
            return d.result();
        });
        dialog.cmdMetaEdit->click();
    }
    // Column 0 is the type with its equals sign, column 1 the name and column 2 the content. All
    // three change in place; the row count stays at one.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("HTTP-EQUIV="));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Refresh"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("5"));

    // Add starts empty with the type chosen last; Cancel adds nothing, OK appends.
    for (bool ok : { false, true }) {
        // A new handler for each pass. Option1 is still checked from the edit above, and the
        // second pass finds both boxes empty again, so text typed before Cancel does not reach the
        // next Add.
        ScopedModalHandler add([&](QDialog &d) {
            auto &meta = static_cast<frmMetaTagProperties &>(d);
            EXPECT_TRUE(meta.Option1->isChecked());
            EXPECT_TRUE(meta.cboHTTP->currentText().isEmpty());
            EXPECT_TRUE(meta.txtContent->text().isEmpty());
            meta.cboHTTP->setEditText(QStringLiteral("Expires"));
            meta.txtContent->setText(QStringLiteral("0"));
            (ok ? meta.cmdOK : meta.cmdCancel)->click();
            return d.result();
        });
        dialog.cmdMetaAdd->click();
    }
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Expires"));

    // Clears any selection left from adding, so that Remove takes the first row and not the new
    // one.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    dialog.cmdMetaRemove->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The page is first written here. The Author row became Refresh and was then removed, so
    // neither is on the page and only Expires remains.
    dialog.cmdApply->click();
    // The removed element took its text; the new one stands where the header had its META.
    EXPECT_EQ(page(),
              QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Expires\" CONTENT=\"0\"></HEAD></HTML>"));
}

TEST_F(HeaderDialogTest, LinkRowsAreAddedAndEditedWithThePagePath)
{
    setPage(QStringLiteral("<HTML><HEAD><TITLE>T</TITLE><LINK HREF=\"old.css\"></HEAD></HTML>"));
    frmHTMLHeaderProperties dialog(window.Page(), host);
    dialog.SetHtmlFileRef(QStringLiteral("/web/index.html"));
    QTreeWidget *list = dialog.lvwLinks;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Link item"));

    list->topLevelItem(0)->setSelected(true);
    {
        ScopedModalHandler edit([&](QDialog &d) {
            auto &link = static_cast<frmLinkEditor &>(d);
            EXPECT_EQ(link.windowTitle(), QStringLiteral("Link properties"));
            EXPECT_EQ(link.HtmlFileRef(), QStringLiteral("/web/index.html"));
            EXPECT_EQ(link.REL(), QStringLiteral("Link item"));
            EXPECT_EQ(link.HREF(), QStringLiteral("old.css"));
            link.cboRelationship->setEditText(QStringLiteral("stylesheet"));
            link.cboType->setEditText(QStringLiteral("text/css"));
            link.txtTitle->setText(QStringLiteral("Main"));
            link.cmdOK->click();
            return d.result();
        });
        dialog.cmdLinkEdit->click();
    }
    {
        ScopedModalHandler add([&](QDialog &d) {
            auto &link = static_cast<frmLinkEditor &>(d);
            EXPECT_TRUE(link.REL().isEmpty());
            EXPECT_TRUE(link.HREF().isEmpty());
            // Only the address is filled in. The new element still gets an empty REL, while type
            // and title are left out.
            link.txtHRef->setText(QStringLiteral("b.css"));
            link.cmdOK->click();
            return d.result();
        });
        dialog.cmdLinkAdd->click();
    }
    dialog.cmdOK->click();
    // The edited LINK gains what was typed, in its own letter case; the new one follows it and
    // carries no empty type or title.
    EXPECT_EQ(
        page(),
        QStringLiteral("<HTML><HEAD><TITLE>T</TITLE><LINK HREF=\"old.css\" REL=\"stylesheet\" "
                       "TYPE=\"text/css\" TITLE=\"Main\"><LINK REL=\"\" HREF=\"b.css\"></HEAD></HTML>"));
}

TEST_F(HeaderDialogTest, FilePropertiesOpensTheDialogForThePage)
{
    const QString path = htmlwinData("styled_page.html");
    ASSERT_FALSE(window.LoadFile(path).failed());
    QString title;
    QString fileRef;
    // Starts at -1 so that a handler that never ran cannot be mistaken for an empty style list.
    qsizetype styles = -1;
    {
        ScopedModalHandler look([&](QDialog &d) {
            // The values are copied out because they are checked after the menu command has
            // returned, when its dialog is finished.
            auto &header = static_cast<frmHTMLHeaderProperties &>(d);
            title = header.txtTitle->text();
            fileRef = header.HtmlFileRef();
            styles = header.lvwStyles->Count();
            header.cmdCancel->click();
            return d.result();
        });
        // trigger() runs the menu command at once and returns only after the modal dialog has
        // closed, so the copies are ready below.
        window.MenuItem(QStringLiteral("mnuFile_Properties"))->trigger();
    }
    EXPECT_EQ(title, QStringLiteral("Styled page"));
    EXPECT_EQ(fileRef, path);
    EXPECT_EQ(styles, 1);
    EXPECT_TRUE(window.Saved());
}

// OK without a change leaves every real page as it was and unmodified (the whole header was once
// rewritten); one META edited in the dialog changes that META's line only.
TEST_F(HeaderDialogTest, RealPagesChangeOnlyWhereTheUserChangedThem)
{
    const QString data = QStringLiteral(CORVANEL_TEST_DATA);
    QStringList paths;
    for (const QString &folder : { data + QStringLiteral("/css1"), data + QStringLiteral("/html") }) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name))
            paths << dir.filePath(file);
    }
    // Keeps the test from passing on nothing: with a wrong folder the loop would run no times and
    // report success.
    ASSERT_GE(paths.size(), 8);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_FALSE(window.LoadFile(path).failed());
        // Taken from the editor after loading, not from the file, so a line break changed by
        // loading does not count as a change made by the dialog.
        const QString original = page();
        frmHTMLHeaderProperties dialog(window.Page(), host);
        dialog.cmdOK->click();
        EXPECT_EQ(page(), original);
        EXPECT_TRUE(window.Saved());
    }

    ASSERT_FALSE(window.LoadFile(data + QStringLiteral("/html/html5_bootstrap.html")).failed());
    const QString original = page();
    frmHTMLHeaderProperties dialog(window.Page(), host);
    dialog.lvwMetaTags->topLevelItem(2)->setSelected(true); // og:title
    {
        ScopedModalHandler edit([&](QDialog &d) {
            static_cast<frmMetaTagProperties &>(d).txtContent->setText(QStringLiteral("Other title"));
            static_cast<frmMetaTagProperties &>(d).cmdOK->click();
            return d.result();
        });
        dialog.cmdMetaEdit->click();
    }
    dialog.cmdOK->click();
    // replace() changes every match, so the expected text holds only as long as this content value
    // stands once in the page as something the edit should change.
    EXPECT_EQ(page(),
              QString(original).replace(QStringLiteral("content=\"Social title\""),
                                        QStringLiteral("content=\"Other title\"")));
    MetaTagProperties().Initalise(); // the one dialog goes back to HTTP-Equiv for the tests after this
}

// Writing the header collects the page's styles again.
TEST_F(HeaderDialogTest, ApplyCollectsTheStylesAgain)
{
    ASSERT_FALSE(window.LoadFile(htmlwinData("styled_page.html")).failed());
    // Five styles before and three after: two of them came from the sheet whose LINK is removed
    // below.
    ASSERT_EQ(window.StyleCount(), 5);
    frmHTMLHeaderProperties dialog(window.Page(), host);
    dialog.lvwLinks->topLevelItem(0)->setSelected(true);
    dialog.cmdLinkRemove->click();
    // Remove only takes the row out of the list; it is Apply that writes the page and so brings
    // the window's styles up to date.
    dialog.cmdApply->click();
    // The names are compared in order as well as by content. The list is wrapped in parentheses
    // because the preprocessor would otherwise split the macro's arguments at the commas inside
    // the braces.
    EXPECT_EQ(
        window.Styles().StyleNames(),
        (QStringList { QStringLiteral("H1.title"), QStringLiteral(".warn"), QStringLiteral(".local") }));
}

} // namespace
} // namespace corvanel::htmltest

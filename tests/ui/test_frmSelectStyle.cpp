/*
 * Runs the Select Style and Insert Style commands of a file editor window and checks what the
 * style dialog offered and how OK, Cancel or the close box changed the page text, the saved state
 * and the undo stack. Both commands open a modal dialog and return after it is done, so a
 * ScopedModalHandler that plays the user has to be in place before the command is called. Handlers
 * made by answer() leave what the dialog showed in seen, which the tests read afterwards. The
 * preview is tested on a dialog built directly.
 */
#include "common/test_frmSupport.h"

#include "platform/ModalRunner.h"
#include "ui/frmFileEditor.h"
#include "ui/frmSelectStyle.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

// What the user does in the Select Style dialog; what the dialog showed is kept for the test.
struct Seen {
    QString tagName;
    QStringList choices;
    QString boxText;
    QString caption;
    bool shown = false;
};

class SelectStyleTest : public ::testing::Test {
public:
    SelectStyleTest() : window(host) { }

    void loadStyledPage() { ASSERT_FALSE(window.LoadFile(htmlwinData("styled_page.html")).failed()); }

    // The caret just after the first occurrence of marker.
    void caretAfter(const QString &marker)
    {
        // indexOf() gives the first place or -1. With "<P al" found at position p, the caret goes
        // to p + 5, still inside the opening tag.
        const qsizetype at = window.rchEditor->text().indexOf(marker);
        ASSERT_GE(at, 0) << marker.toStdString();
        window.rchEditor->setSelStart(at + marker.size());
    }

    // Answers the dialog: "ok:<style>" types the style and presses OK, "cancel" presses Cancel,
    // "close" uses the close box.
    ScopedModalHandler answer(const QString &action)
    {
        return ScopedModalHandler([this, action](QDialog &dialog) {
            auto *select = qobject_cast<frmSelectStyle *>(&dialog);
            EXPECT_NE(select, nullptr);
            if (!select)
                return int(QDialog::Rejected);
            seen.shown = true;
            seen.caption = select->windowTitle();
            seen.tagName = select->lblTagData->text();
            seen.boxText = select->cboStyles->currentText();
            seen.choices.clear();
            for (int i = 0; i < select->cboStyles->count(); ++i)
                seen.choices << select->cboStyles->itemText(i);
            if (action.startsWith(QStringLiteral("ok:"))) {
                // "ok:intro" leaves "intro" after its first three characters; "ok:" alone leaves
                // an empty text, which takes the class away.
                select->cboStyles->setEditText(action.mid(3));
                select->cmdOK->click();
            } else if (action == QStringLiteral("cancel")) {
                select->cmdCancel->click();
            } else {
                select->close();
            }
            return select->result();
        });
    }

    // Members are built in this order and destroyed in reverse, so the prompts and the host are
    // there before the window and outlast it.
    InstalledFakePrompts prompts;
    FakeHost host;
    frmFileEditor window;
    Seen seen;
};

TEST_F(SelectStyleTest, PageStylesAreCollectedFromLinkedSheetsAndTheStyleBlock)
{
    loadStyledPage();
    EXPECT_EQ(window.Styles().StyleNames(),
              (QStringList { QStringLiteral("P.intro"), QStringLiteral(".note"), QStringLiteral("H1.title"),
                             QStringLiteral(".warn"), QStringLiteral(".local") }));
    // The lookup ignores case: "h1.TITLE" finds H1.title.
    EXPECT_EQ(window.StyleDefinition(QStringLiteral("h1.TITLE")), QStringLiteral("{ font-size: 20pt; }"));
    EXPECT_TRUE(prompts.messages.empty());

    // Get styles on a page without LINK and STYLE keeps the names found before.
    window.Page().resetText(QStringLiteral("<HTML><BODY><P>x</P></BODY></HTML>"));
    window.MenuItem(QStringLiteral("mnuEdit_Examine"))->trigger();
    EXPECT_EQ(window.StyleCount(), 5);
}

TEST_F(SelectStyleTest, SelectStyleOnRealPageRewritesTheTag)
{
    struct Case {
        const char *caretAfter;
        const char *action;
        QStringList choices;
        const char *boxText; // what the box showed on opening
        const char *before;
        const char *after;
        bool saved;
    };
    // A tag is offered the names written for it and those without a tag, each cut down to the part
    // after the dot: P.intro becomes intro for a P and is left out for an H1, while .note is
    // offered to both. The order in which the styles were collected is kept.
    const QStringList forP { QStringLiteral("intro"), QStringLiteral("note"), QStringLiteral("warn"),
                             QStringLiteral("local") };
    const QStringList forH1 { QStringLiteral("note"), QStringLiteral("title"), QStringLiteral("warn"),
                              QStringLiteral("local") };
    // The caret may stand inside the tag, as after "<P al", or in the text behind it, as after
    // "Intro te". "#main" is written as an id with the # kept, while "intro" becomes a class. A
    // class already there is replaced, not added to, and an empty text removes the attribute.
    const Case cases[] = {
        { "<P al", "ok:intro", forP, "", "<P align=left>", "<P align=left class=\"intro\">", false },
        { "Intro te", "ok:#main", forP, "", "<P align=left>", "<P align=left id=\"#main\">", false },
        { "<H1 class=\"old\">Ti", "ok:title", forH1, "old", "<H1 class=\"old\">", "<H1 class=\"title\">",
          false },
        { "<H1 class=\"old\">Ti", "ok:", forH1, "old", "<H1 class=\"old\">", "<H1>", false },
        { "<P al", "cancel", forP, "", "<P align=left>", "<P align=left>", true },
        { "<P al", "close", forP, "", "<P align=left>", "<P align=left>", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caretAfter) + " " + c.action);
        // The page is loaded again for each case so that no edit, undo step or saved flag carries
        // over.
        loadStyledPage();
        caretAfter(QString::fromLatin1(c.caretAfter));
        const QString before = window.rchEditor->text();
        // The handler needs a name: it answers only while it lives, and a temporary would be gone
        // before SelectStyle() opens the dialog.
        auto handler = answer(QString::fromLatin1(c.action));
        window.SelectStyle();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, QStringLiteral("Select Style"));
        EXPECT_EQ(seen.choices, c.choices);
        EXPECT_EQ(seen.boxText, QString::fromLatin1(c.boxText));
        QString expected = before;
        // replace() changes every occurrence, so the expected text is right only while the tag
        // stands once in the page.
        expected.replace(QString::fromLatin1(c.before), QString::fromLatin1(c.after));
        EXPECT_EQ(window.rchEditor->text(), expected);
        EXPECT_EQ(window.Saved(), c.saved);
        // OK made one step, which Undo takes back in the box too.
        if (!c.saved) {
            window.CommandAction(DocumentCommand::Undo)->trigger();
            EXPECT_EQ(window.rchEditor->text(), before);
            EXPECT_TRUE(window.Saved());
        }
        // No step may be left after the one Undo, nor after Cancel or the close box; a second step
        // made by OK would show here.
        EXPECT_FALSE(window.Page().undoStack().canUndo());
    }
}

TEST_F(SelectStyleTest, NoticesInTheStyleBox)
{
    // A page whose styles were collected and gave none; a tag without a name keeps the notice.
    struct Case {
        const char *page;
        qsizetype caret;
        const char *tagName;
        const char *boxText;
    };
    const Case cases[] = {
        { "<P>text", 1, "P", "Sorry, no styles found!" },
        { "<>text", 1, "", "Select a style" }, // no page read: the names were never collected
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        window.Page().resetText(QString::fromLatin1(c.page));
        window.rchEditor->setSelStart(c.caret);
        auto handler = answer(QStringLiteral("cancel"));
        window.SelectStyle();
        EXPECT_EQ(seen.tagName, QString::fromLatin1(c.tagName));
        EXPECT_EQ(seen.boxText, QString::fromLatin1(c.boxText));
    }

    // OK with the notice applies it as the style, as it applies any text in the box.
    window.Page().resetText(QStringLiteral("<P>text"));
    window.rchEditor->setSelStart(2);
    auto handler = ScopedModalHandler([](QDialog &dialog) {
        static_cast<frmSelectStyle &>(dialog).cmdOK->click();
        return dialog.result();
    });
    window.SelectStyle();
    EXPECT_EQ(window.rchEditor->text(), QStringLiteral("<P class=\"Sorry, no styles found!\">text"));
}

TEST_F(SelectStyleTest, DoubleClickSelectsStyleAnywhereInALargePage)
{
    loadStyledPage();
    // Far past 32767 characters.
    const QString filler = QString(50000, QLatin1Char('x'));
    window.Page().resetText(filler + QStringLiteral("<DIV>word</DIV>") + filler);
    // "<DIV>" takes five characters, so + 7 puts the caret in the middle of "word".
    window.rchEditor->setSelStart(filler.size() + 7);
    auto handler = answer(QStringLiteral("ok:note"));
    // The signal is emitted directly, so no mouse position is involved and the caret set above
    // decides the tag.
    emit window.rchEditor->doubleClicked();
    EXPECT_EQ(seen.tagName, QStringLiteral("DIV"));
    // The new opening tag has 18 characters; "word" and "</" bring it to 24, which shows that the
    // text behind the tag was only moved along.
    EXPECT_EQ(window.rchEditor->text().mid(filler.size(), 24), QStringLiteral("<DIV class=\"note\">word</"));
}

TEST_F(SelectStyleTest, InsertStyleWrapsTheSelectionAndKeepsItsDialog)
{
    loadStyledPage();
    const QString text = window.rchEditor->text();
    const qsizetype word = text.indexOf(QStringLiteral("word"));
    window.rchEditor->setSelection(word, 4);
    QDialog *first = nullptr;
    {
        auto handler = ScopedModalHandler([&](QDialog &dialog) {
            first = &dialog;
            // The mark travels with the object. Comparing addresses would not do, since a new
            // dialog can be placed where a deleted one was.
            dialog.setProperty("used", true);
            auto &select = static_cast<frmSelectStyle &>(dialog);
            EXPECT_EQ(select.lblTagData->text(), QStringLiteral("SPAN"));
            select.cboStyles->setEditText(QStringLiteral("warn"));
            select.cmdOK->click();
            return dialog.result();
        });
        window.InsertStyle();
    }
    EXPECT_TRUE(
        window.rchEditor->text().contains(QStringLiteral("<DIV><SPAN class=\"warn\">word</SPAN></DIV>")));
    EXPECT_FALSE(window.Saved());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isHidden());

    // With nothing selected the SPAN goes in at the caret; the same dialog serves again.
    window.rchEditor->setSelStart(0);
    {
        auto handler = ScopedModalHandler([&](QDialog &dialog) {
            EXPECT_TRUE(dialog.property("used").toBool());
            auto &select = static_cast<frmSelectStyle &>(dialog);
            select.cboStyles->setEditText(QStringLiteral("hl"));
            select.cmdOK->click();
            return dialog.result();
        });
        window.InsertStyle();
    }
    EXPECT_TRUE(window.rchEditor->text().startsWith(QStringLiteral("<SPAN class=\"hl\"></SPAN><HTML>")));
    // Two SPANs, two steps: Undo takes the last one back and leaves the caret after the text it
    // put back; Redo brings it again.
    EXPECT_EQ(window.Page().undoStack().undoText(), QStringLiteral("Insert SPAN"));
    window.CommandAction(DocumentCommand::Undo)->trigger();
    EXPECT_TRUE(window.rchEditor->text().startsWith(QStringLiteral("<HTML>")));
    EXPECT_TRUE(
        window.rchEditor->text().contains(QStringLiteral("<DIV><SPAN class=\"warn\">word</SPAN></DIV>")));
    EXPECT_EQ(window.rchEditor->selStart(), 0);
    window.CommandAction(DocumentCommand::Redo)->trigger();
    EXPECT_TRUE(window.rchEditor->text().startsWith(QStringLiteral("<SPAN class=\"hl\"></SPAN><HTML>")));
    // The inserted text is 24 characters long, 17 for the opening tag and 7 for </SPAN>, so the
    // caret ends right behind it.
    EXPECT_EQ(window.rchEditor->selStart(), 24);
    EXPECT_EQ(window.Page().undoStack().count(), 2);

    // Cancel inserts nothing; the close box also discards the dialog.
    const QString kept = window.rchEditor->text();
    {
        auto handler = answer(QStringLiteral("close"));
        window.InsertStyle();
    }
    EXPECT_EQ(window.rchEditor->text(), kept);
    {
        auto handler = ScopedModalHandler([&](QDialog &dialog) {
            // The absent mark shows that the close box in the block above led to a new dialog.
            EXPECT_FALSE(dialog.property("used").toBool());
            static_cast<frmSelectStyle &>(dialog).cmdCancel->click();
            return dialog.result();
        });
        window.InsertStyle();
    }
    EXPECT_EQ(window.rchEditor->text(), kept);
}

TEST_F(SelectStyleTest, PreviewFollowsTheChosenStyle)
{
    loadStyledPage();
    frmSelectStyle dialog(window.Page());
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("Style not selected\n"));
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    // The tag is given before the list is built, since the names offered depend on its element.
    // Its own class, intro, then stands in the box.
    dialog.SetTag(QStringLiteral("<P class=\"intro\">"));
    dialog.BuildTagList();
    EXPECT_EQ(dialog.StyleText(), QStringLiteral("intro"));

    // Picking from the list shows the definition; a text no offered name matches, once the box
    // loses the focus, says so.
    dialog.cboStyles->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    emit dialog.cboStyles->activated(0);
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("{\n\t color: red;\n}"));
    dialog.cboStyles->setEditText(QStringLiteral("nothing"));
    // The event goes straight to the box, so the check does not depend on real keyboard focus. The
    // same object serves both sends, as sendEvent() does not take ownership of it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.cboStyles, &out);
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("Style definition not found"));
    // "NOTE" differs from the offered note only in case, which the match ignores.
    dialog.cboStyles->setEditText(QStringLiteral("NOTE"));
    QApplication::sendEvent(dialog.cboStyles, &out);
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("{\n\t font-weight: bold;\n}"));
    EXPECT_EQ(dialog.StyleText(), QStringLiteral("NOTE")); // typed text is taken as it stands

    dialog.show();
    saveShot(dialog, QStringLiteral("frmSelectStyle"));
}

} // namespace
} // namespace corvanel::htmltest

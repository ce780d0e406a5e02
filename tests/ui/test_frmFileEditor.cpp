#include "common/test_frmSupport.h"

#include "html/TagColouring.h"
#include "platform/FontChooser.h"
#include "platform/Twips.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

class FileEditorTest : public ::testing::Test {
public:
    FileEditorTest() : window(host) { window.SetTag(QStringLiteral("3")); }

    // A page file in the temporary folder, loaded into the window.
    QString loadPage(const QByteArray &bytes, const char *name = "page.html")
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeBytes(path, bytes));
        EXPECT_FALSE(window.LoadFile(path).failed());
        window.SetCaption(QString::fromLatin1(name));
        return path;
    }

    void typeKey(int key, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(window.rchEditor->editor(), &press);
    }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    frmFileEditor window;
};

TEST_F(FileEditorTest, NewPageClosesWithoutQuestion)
{
    EXPECT_FALSE(window.LoadFile(QString()).failed());
    EXPECT_TRUE(window.Saved());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("Closeform:3") });
    EXPECT_GE(host.updateToolBarCalls, 1);
}

// Every change the user makes to the text marks the page unsaved, not only character keys.
TEST_F(FileEditorTest, EveryUserChangeMarksThePageUnsaved)
{
    struct Case {
        const char *what;
        std::function<void(FileEditorTest &)> change;
    };
    const Case cases[] = {
        { "typing", [](FileEditorTest &t) { t.typeKey(Qt::Key_A, QStringLiteral("a")); } },
        { "Delete",
          [](FileEditorTest &t) {
              t.window.rchEditor->setSelStart(0);
              t.typeKey(Qt::Key_Delete);
          } },
        { "cut",
          [](FileEditorTest &t) {
              t.window.rchEditor->setSelection(0, 3);
              t.window.rchEditor->editor()->cut();
          } },
        { "paste",
          [](FileEditorTest &t) {
              QApplication::clipboard()->setText(QStringLiteral("pasted"));
              t.window.rchEditor->editor()->paste();
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadPage("<P>text</P>\r\n");
        ASSERT_TRUE(window.Saved());
        c.change(*this);
        EXPECT_FALSE(window.Saved());
    }
}

TEST_F(FileEditorTest, TypingThenClosingAsksWithTheFileName)
{
    struct Case {
        bool saved;
        const char *title;
    };
    for (const Case c : { Case { false, "Save file - ?" }, Case { true, "Save file - page.html?" } }) {
        SCOPED_TRACE(c.title);
        prompts.messages.clear();
        frmFileEditor other(host);
        QString path;
        if (c.saved) {
            path = dir.filePath(QStringLiteral("page.html"));
            ASSERT_TRUE(writeBytes(path, "x\r\n"));
        }
        ASSERT_FALSE(other.LoadFile(path).failed());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(other.rchEditor->editor(), &press);
        prompts.planAnswer(PromptAnswer::No);
        EXPECT_TRUE(other.close());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("This file has not been saved, do you wish to save it?"));
        EXPECT_EQ(prompts.messages[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
        EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_GE(prompts.beeps, 1);
    }
}

TEST_F(FileEditorTest, CloseQuestionAnswers)
{
    window.LoadFile(QString());
    typeKey(Qt::Key_A, QStringLiteral("a"));

    // Cancel keeps the window open.
    prompts.planAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window.close());
    // Yes, then a cancelled save dialog: still open and unsaved, nothing reported to the host.
    prompts.planAnswer(PromptAnswer::Yes);
    prompts.planCancelledChooser(true);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.Saved());
    EXPECT_TRUE(host.calls.isEmpty());

    // Yes, then a name: saved and closed.
    const QString path = dir.filePath(QStringLiteral("new.html"));
    prompts.planAnswer(PromptAnswer::Yes);
    prompts.planSave(path, 2);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(readBytes(path), QByteArray("a\r\n"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Closeform:3")));
}

// The title's unsaved sign and Save's enabled state follow the page's history: a save marks the
// clean state, and undoing back to it makes the page unsaved no more, so closing asks nothing.
TEST_F(FileEditorTest, UnsavedSignAndSaveFollowTheHistory)
{
    const QString path = loadPage("<P>one</P>\r\n");
    QAction *save = window.CommandAction(DocumentCommand::Save);
    QAction *undo = window.CommandAction(DocumentCommand::Undo);
    QAction *redo = window.CommandAction(DocumentCommand::Redo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->objectName(), QStringLiteral("mnuEditUndo"));
    EXPECT_EQ(redo->objectName(), QStringLiteral("mnuEditRedo"));
    EXPECT_TRUE(window.Menus().at(1)->actions().contains(undo));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("page.html[*]"));
    EXPECT_EQ(window.Caption(), QStringLiteral("page.html"));

    struct State {
        bool modified;
        bool canUndo;
        bool canRedo;
    };
    auto expectState = [&](const char *when, State s) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window.isWindowModified(), s.modified);
        EXPECT_EQ(!window.Saved(), s.modified);
        EXPECT_EQ(save->isEnabled(), s.modified);
        EXPECT_EQ(undo->isEnabled(), s.canUndo);
        EXPECT_EQ(redo->isEnabled(), s.canRedo);
    };
    expectState("loaded", { false, false, false });
    typeKey(Qt::Key_X, QStringLiteral("x"));
    typeKey(Qt::Key_Y, QStringLiteral("y"));
    expectState("typed", { true, true, false });
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Typing"));
    undo->trigger();
    EXPECT_EQ(window.rchEditor->text(), QStringLiteral("<P>one</P>\r\n"));
    expectState("undone to the file", { false, false, true });
    redo->trigger();
    EXPECT_EQ(window.rchEditor->text(), QStringLiteral("xy<P>one</P>\r\n"));
    expectState("redone", { true, true, false });
    save->trigger();
    EXPECT_EQ(readBytes(path), QByteArray("xy<P>one</P>\r\n"));
    expectState("saved", { false, true, false });
    undo->trigger();
    expectState("undone past the save", { true, false, true });
    redo->trigger();
    expectState("redone to the save", { false, true, false });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.messages.empty());
}

// Colouring changes no text: it is no step of the history and leaves the page saved.
TEST_F(FileEditorTest, ColouringIsNoStep)
{
    loadPage("<P>one</P>\r\n");
    window.MenuItem(QStringLiteral("mnuEdit_ColCode"))->trigger();
    EXPECT_FALSE(window.Page().undoStack().canUndo());
    EXPECT_TRUE(window.Saved());
    EXPECT_FALSE(window.isWindowModified());
    // Typing after it and undoing the typing keeps the colours of the rest.
    window.rchEditor->setSelStart(5);
    typeKey(Qt::Key_Z, QStringLiteral("z"));
    window.CommandAction(DocumentCommand::Undo)->trigger();
    EXPECT_EQ(window.rchEditor->text(), QStringLiteral("<P>one</P>\r\n"));
    EXPECT_EQ(window.rchEditor->colourAt(0), TagColours::otherTag());
    EXPECT_EQ(window.rchEditor->colourAt(7), TagColours::otherTag());
}

// The undo keys pressed in the box reach the window's Undo and Redo; the box keeps no history.
TEST_F(FileEditorTest, UndoKeysInTheBoxReachTheWindowsActions)
{
    loadPage("<P>one</P>\r\n");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit *editor = window.rchEditor->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(window.Page().text(), QStringLiteral("ab\r\n<P>one</P>\r\n"));
    EXPECT_FALSE(editor->document()->isUndoAvailable());

    struct Key {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char *text;
    };
    const Key keys[] = {
        { Qt::ControlModifier, Qt::Key_Z, "ab<P>one</P>\r\n" }, // the line break, a step of its own
        { Qt::ControlModifier, Qt::Key_Z, "<P>one</P>\r\n" },
        { Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, "ab<P>one</P>\r\n" },
        { Qt::ControlModifier, Qt::Key_Y, "ab\r\n<P>one</P>\r\n" },
    };
    for (const Key &k : keys) {
        QTest::keyClick(editor, k.key, k.modifiers);
        EXPECT_EQ(window.rchEditor->text(), QString::fromLatin1(k.text));
        EXPECT_EQ(window.Page().text(), QString::fromLatin1(k.text));
    }
    EXPECT_FALSE(window.Saved());
    EXPECT_TRUE(window.isWindowModified());
}

// The page's text and the box's agree whatever line breaks the file holds.
TEST_F(FileEditorTest, TheBoxShowsThePageTextExactly)
{
    const char16_t *texts[] = { u"a\nb\r\nc\rd", u"\r\r\n\n\r", u"a\u2029b\uFDD0c\uFDD1d\u2028e", u"x\r" };
    for (const char16_t *text : texts) {
        window.Page().resetText(QString::fromUtf16(text));
        EXPECT_EQ(window.rchEditor->text(), window.Page().text());
        EXPECT_EQ(window.rchEditor->textLength(), window.Page().text().size());
    }
}

TEST_F(FileEditorTest, SaveAsAsksWithTheHtmlFilterAndCancelWritesNothing)
{
    const QString path = loadPage("<P>one</P>");
    prompts.planCancelledChooser(true);
    window.mnuFile_Save_Click(2);
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].filter, host.filter);
    EXPECT_EQ(prompts.saveRequests[0].filterIndex, 2);
    EXPECT_EQ(readBytes(path), QByteArray("<P>one</P>"));
    EXPECT_EQ(window.FileName(), path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(FileEditorTest, SaveUnderANewNameRenamesCaptionAndTab)
{
    loadPage("<P>one</P>\r\n", "old.html");
    typeKey(Qt::Key_X, QStringLiteral("x"));
    const QString renamed = dir.filePath(QStringLiteral("renamed.htm"));
    prompts.planSave(renamed, 2);
    window.mnuFile_Save_Click(2);
    EXPECT_EQ(window.FileName(), renamed);
    EXPECT_EQ(window.Caption(), QStringLiteral("renamed.htm"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("renamed.htm[*]"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("RenameFile:old.html:renamed.htm")));
    EXPECT_TRUE(window.Saved());
    EXPECT_EQ(readBytes(renamed), QByteArray("x<P>one</P>\r\n"));
}

TEST_F(FileEditorTest, FailedSaveIsShownAndChangesNothing)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString targets[] = {
        QStringLiteral("/proc/corvanel-page.html"), // a folder that takes no files, also for root
        dir.filePath(QStringLiteral("missing/page.html")), // a folder that does not exist
        dir.filePath(QStringLiteral("folder")), // a folder in place of the file
    };
    const QString path = loadPage("<P>kept</P>\r\n", "page.html");
    typeKey(Qt::Key_X, QStringLiteral("x"));
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        prompts.messages.clear();
        prompts.planSave(target, 2);
        window.mnuFile_Save_Click(2);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("The file could not be saved:\r\n")));
        EXPECT_GT(prompts.messages[0].text.size(), QStringLiteral("The file could not be saved:\r\n").size());
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
        EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::Ok);
        EXPECT_FALSE(window.Saved());
        EXPECT_EQ(window.FileName(), path);
        EXPECT_EQ(window.Caption(), QStringLiteral("page.html"));
    }
    EXPECT_FALSE(host.calls.join(QLatin1Char(' ')).contains(QStringLiteral("RenameFile")));
    EXPECT_EQ(readBytes(path), QByteArray("<P>kept</P>\r\n"));
}

// A save adds the final line break only when it is missing, in the page's own line-break style and
// encoding.
TEST_F(FileEditorTest, SavingKeepsLineBreaksAndEncoding)
{
    struct Case {
        const char *what;
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        { "no final line break", "<P>a</P>\r\n<P>b</P>", "<P>a</P>\r\n<P>b</P>\r\n" },
        { "final line break", "<P>a</P>\r\n", "<P>a</P>\r\n" },
        { "LF only", "<P>a</P>\n<P>b</P>", "<P>a</P>\n<P>b</P>\n" },
        { "LF only, ended", "<P>a</P>\n\n", "<P>a</P>\n\n" },
        { "Windows-1252", "caf\xe9\r\n", "caf\xe9\r\n" },
        { "UTF-8 with BOM",
          "\xef\xbb\xbf"
          "caf\xc3\xa9",
          "\xef\xbb\xbf"
          "caf\xc3\xa9\r\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = loadPage(c.before);
        window.Save();
        EXPECT_EQ(readBytes(path), c.after);
        window.Save(); // saving again does not grow the file
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_TRUE(prompts.saveRequests.empty());
    }
}

TEST_F(FileEditorTest, UnreadablePageIsReportedAndLeavesAnEmptyWindow)
{
    int raised = 0;
    QObject::connect(&window, &frmFileEditor::ErrorInFile, &window, [&](int number, const QString &) {
        EXPECT_NE(number, 0);
        ++raised;
    });
    const QString missing = dir.filePath(QStringLiteral("missing.html"));
    EXPECT_FALSE(window.LoadFile(missing).failed());
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        QStringLiteral("An error occurred whilst trying to read the file\r\n")));
    EXPECT_TRUE(prompts.messages[0].title.startsWith(QStringLiteral("Error # ")));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(window.FileName().isEmpty());
    EXPECT_TRUE(window.rchEditor->text().isEmpty());
    EXPECT_TRUE(window.Saved());
    EXPECT_FALSE(window.rchEditor->isHidden());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(FileEditorTest, ResizeRuleNeverGivesNegativeSizes)
{
    // 8 pixels are 120 twips, 26.7 are 400, 66.7 are 1000 at 96 dpi.
    const auto big = frmFileEditor::EditorGeometryFor(600, 400, 590);
    EXPECT_EQ(big.width, 600 - TwipsToPixelsX(120));
    const auto tiny = frmFileEditor::EditorGeometryFor(3, 3, 1);
    EXPECT_EQ(tiny.width, 0);
    EXPECT_EQ(tiny.height, 0);
    EXPECT_EQ(tiny.rightMargin, 0);

    window.show();
    window.resize(2, 2);
    EXPECT_EQ(window.rchEditor->width(), 0);
    EXPECT_EQ(window.rchEditor->height(), 0);
    EXPECT_EQ(window.rchEditor->rightMargin(), 0);
    window.resize(500, 300);
    EXPECT_EQ(window.rchEditor->pos(), QPoint(0, 0));
    EXPECT_GT(window.rchEditor->width(), 400);
    EXPECT_GT(window.rchEditor->rightMargin(), 300);
}

TEST_F(FileEditorTest, ColourCodingColoursTagsAndRestoresTheCaret)
{
    loadPage("<P>Hello <A HREF=x>link</A>\r\n<table>");
    window.rchEditor->setSelection(5, 3);
    window.rchEditor->setSelStart(5);
    window.colourCodeFile();
    EXPECT_EQ(window.rchEditor->selStart(), 5);
    EXPECT_EQ(window.rchEditor->selLength(), 0);
    EXPECT_FALSE(window.rchEditor->isHidden());
    EXPECT_TRUE(window.Saved());
    const RichTextBox &box = *window.rchEditor;
    EXPECT_EQ(box.colourAt(0), TagColours::otherTag());
    EXPECT_EQ(box.colourAt(4), TagColours::ordinaryText());
    EXPECT_EQ(box.colourAt(10), TagColours::anchorTag());
    EXPECT_EQ(box.colourAt(30), TagColours::tableTag());

    // Colouring one selected line leaves the others as they are.
    window.Page().resetText(QStringLiteral("<B>x\r\n<I>y"));
    window.SelectLine(1);
    EXPECT_EQ(window.rchEditor->selStart(), 6);
    EXPECT_EQ(window.rchEditor->selLength(), 4);
    window.ColourTagsInSelection();
    EXPECT_EQ(box.colourAt(0), TagColours::ordinaryText());
    EXPECT_EQ(box.colourAt(6), TagColours::otherTag());
    EXPECT_EQ(box.colourAt(9), TagColours::ordinaryText());
}

// A real page: its LF-only line breaks come back as they were (with the missing final line break
// added), and its tags take their colours.
TEST_F(FileEditorTest, RealPageIsColouredAndSavedBackUnchanged)
{
    const QByteArray original = readBytes(htmlwinData("containment.html"));
    ASSERT_FALSE(original.isEmpty());
    const QString path = loadPage(original, "containment.html");
    EXPECT_TRUE(window.WritesLfOnly());
    window.colourCodeFile();
    const QString text = window.rchEditor->text();
    const RichTextBox &box = *window.rchEditor;
    EXPECT_EQ(box.colourAt(0), TagColours::declarationTag());
    EXPECT_EQ(box.colourAt(text.indexOf(QStringLiteral("<table"))), TagColours::tableTag());
    EXPECT_EQ(box.colourAt(text.indexOf(QStringLiteral("<a href"))), TagColours::anchorTag());
    EXPECT_EQ(box.colourAt(text.indexOf(QStringLiteral("<body>"))), TagColours::otherTag());
    EXPECT_EQ(box.colourAt(text.indexOf(QStringLiteral("The style declarations"))),
              TagColours::ordinaryText());
    window.show();
    window.resize(760, 560);
    saveShot(window, QStringLiteral("frmFileEditor_coloured"));

    ASSERT_FALSE(original.endsWith('\n'));
    window.Save();
    EXPECT_EQ(readBytes(path), original + '\n');
}

TEST_F(FileEditorTest, MenusCarryTheirCaptions)
{
    const std::pair<const char *, const char *> items[] = {
        { "mnuFile_New", "&New" },
        { "mnuFileNew_Style", "Style sheet" },
        { "mnuFileNew_HTML", "HTML File" },
        { "mnuFile_Open", "&Open" },
        { "mnuFile_Properties", "&Properties" },
        { "mnuFile_Exit", "E&xit" },
        { "mnuEdit_SelectStyle", "Select style" },
        { "mnuEdit_Examine", "Get styles" },
        { "mnuEdit_ColCode", "Apply color coding" },
        { "mnuEdit_Font", "Change Font" },
        { "mnuEdit_Options", "&Options" },
        { "mnuViewToolbar", "Tool bar" },
        { "mnuViewFileSelector", "File selector bar" },
        { "mnuHelp_Contents", "Contents" },
        { "mnuHelp_About", "About Corvanel" },
    };
    for (const auto &[name, caption] : items) {
        QAction *item = window.MenuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(), QString::fromLatin1(caption)) << name;
    }
    EXPECT_EQ(window.MenuItem(QStringLiteral("mnuFile_Save"), 1)->text(), QStringLiteral("&Save"));
    EXPECT_EQ(window.MenuItem(QStringLiteral("mnuFile_Save"), 2)->text(), QStringLiteral("Save &As.."));
    const char *arrangements[] = { "Cascade", "Tile Horizontal", "Tile Vertical", "Arrange icons" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.MenuItem(QStringLiteral("mnuWindowOpt"), i)->text(),
                  QString::fromLatin1(arrangements[i]));
    QStringList titles;
    for (QMenu *menu : window.Menus())
        titles << menu->title();
    EXPECT_EQ(titles,
              (QStringList { QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                             QStringLiteral("&Window"), QStringLiteral("&Help") }));
    EXPECT_EQ(window.WindowMenu()->title(), QStringLiteral("&Window"));
}

// The preview exists exactly in builds with Qt WebEngine; without it nothing offers it.
TEST_F(FileEditorTest, ThePreviewCommandIsThereOnlyInBuildsWithThePreview)
{
    QAction *preview = window.MenuItem(QStringLiteral("mnuViewPreview"));
    EXPECT_EQ(window.CommandAction(DocumentCommand::Preview), preview);
#ifdef CORVANEL_HAVE_PREVIEW
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), QStringLiteral("&Preview"));
    EXPECT_TRUE(preview->isCheckable());
    EXPECT_FALSE(preview->isChecked());
#else
    EXPECT_EQ(preview, nullptr);
    window.SetPreviewShown(true);
    EXPECT_FALSE(window.PreviewShown());
#endif
    EXPECT_EQ(window.Preview(), nullptr); // nothing made for a preview never shown
}

TEST_F(FileEditorTest, MenuItemsReachTheHost)
{
    const std::pair<const char *, int> items[] = {
        { "mnuFileNew_Style", -1 }, { "mnuFileNew_HTML", -1 }, { "mnuFile_Open", -1 },
        { "mnuFile_Exit", -1 },     { "mnuEdit_Options", -1 }, { "mnuWindowOpt", 2 },
        { "mnuHelp_Contents", -1 }, { "mnuHelp_About", -1 },
    };
    for (const auto &[name, index] : items)
        window.MenuItem(QString::fromLatin1(name), index)->trigger();
    EXPECT_EQ(
        host.calls,
        (QStringList { QStringLiteral("NewFile::1"), QStringLiteral("NewFile::2"), QStringLiteral("OpenFile"),
                       QStringLiteral("Exit"), QStringLiteral("ShowOptions"), QStringLiteral("Arrange:2"),
                       QStringLiteral("ShowHelp"), QStringLiteral("ShowAbout") }));

    // The View menu ticks what the host shows; its items switch the host's bars.
    host.calls.clear();
    QMenu *view = window.Menus().at(2);
    emit view->aboutToShow();
    EXPECT_TRUE(window.MenuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
    EXPECT_FALSE(window.MenuItem(QStringLiteral("mnuViewFileSelector"))->isChecked());
    window.MenuItem(QStringLiteral("mnuViewToolbar"))->trigger();
    window.MenuItem(QStringLiteral("mnuViewFileSelector"))->trigger();
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("Toolbar:0"), QStringLiteral("FileBar:1") }));
}

TEST_F(FileEditorTest, RightButtonOpensTheEditMenu)
{
    window.show();
    emit window.rchEditor->contextMenuRequested(window.mapToGlobal(QPoint(10, 10)));
    QMenu *edit = window.Menus().at(1);
    EXPECT_TRUE(edit->isVisible());
    edit->hide();
}

TEST_F(FileEditorTest, ChangeFontTakesFaceSizeBoldAndItalicOnly)
{
    QFont chosen(QStringLiteral("Courier"), 17);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    {
        ScopedFontChooser chooser([&](const QFont &, QWidget *) { return std::optional<QFont>(chosen); });
        window.ChangeFont();
    }
    const QFont font = window.rchEditor->font();
    EXPECT_EQ(font.family(), chosen.family());
    EXPECT_EQ(font.pointSize(), 17);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());

    ScopedFontChooser cancel([](const QFont &, QWidget *) { return std::optional<QFont>(); });
    window.ChangeFont();
    EXPECT_EQ(window.rchEditor->font(), font);
}

// A tab once took about 80 pixels, so a header indented with tabs stood far to the right; it is
// four characters wide, in the font shown, also after Change Font.
TEST_F(FileEditorTest, TabsAreFourCharactersWide)
{
    const auto fourSpaces = [this] {
        return 4.0 * window.rchEditor->editor()->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    };
    EXPECT_DOUBLE_EQ(window.rchEditor->editor()->tabStopDistance(), fourSpaces());
    {
        ScopedFontChooser chooser([&](const QFont &, QWidget *) {
            return std::optional<QFont>(QFont(QStringLiteral("Courier"), 30));
        });
        window.ChangeFont();
    }
    EXPECT_DOUBLE_EQ(window.rchEditor->editor()->tabStopDistance(), fourSpaces());
    EXPECT_GT(fourSpaces(), 0.0);
}

// Each key of the window triggers its command while the focus is in the window, and the menus show
// the keys.
TEST_F(FileEditorTest, KeysTriggerTheirCommands)
{
    const QString path = loadPage("<p>text</p>\n");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *box = window.rchEditor->editor();
    box->setFocus();

    const struct {
        const char *item;
        int index;
        QKeySequence key;
        const char *call; // what the host hears, or nothing
    } keys[] = {
        { "mnuFileNew_Style", -1, QKeySequence(Qt::CTRL | Qt::Key_N), "NewFile::1" },
        { "mnuFile_Open", -1, QKeySequence(Qt::CTRL | Qt::Key_O), "OpenFile" },
        { "mnuHelp_Contents", -1, QKeySequence(Qt::Key_F1), "ShowHelp" },
        { "mnuFile_Exit", -1, QKeySequence(Qt::CTRL | Qt::Key_Q), "Exit" },
        { "mnuFile_Save", 1, QKeySequence(Qt::CTRL | Qt::Key_S), nullptr },
        { "mnuFile_Save", 2, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr },
        { "mnuFile_Close", -1, QKeySequence(Qt::CTRL | Qt::Key_W), nullptr },
    };
    for (const auto &key : keys) {
        QAction *item = window.MenuItem(QString::fromLatin1(key.item), key.index);
        ASSERT_NE(item, nullptr) << key.item;
        EXPECT_EQ(item->shortcut(), key.key) << key.item;
        if (!key.call)
            continue;
        host.calls.clear();
        QTest::keySequence(box, key.key);
        EXPECT_EQ(host.calls, QStringList { QString::fromLatin1(key.call) }) << key.item;
    }

    // Ctrl+S saves the page; Ctrl+Shift+S asks for a name; Ctrl+W closes the window.
    QTest::keyClicks(box, QStringLiteral("new "));
    ASSERT_FALSE(window.Saved());
    QTest::keySequence(box, QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(window.Saved());
    EXPECT_TRUE(readBytes(path).startsWith("new "));
    prompts.planCancelledChooser(true);
    QTest::keySequence(box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(prompts.saveRequests.size(), 1u);
    host.calls.clear();
    QTest::keySequence(box, QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("Closeform:3") });
    EXPECT_FALSE(window.isVisible());
}

// Two pages in one window never compete for a key: it goes to the page that has the focus.
TEST(FileEditorKeys, GoToThePageWithTheFocus)
{
    InstalledFakePrompts prompts;
    FakeHost host;
    QWidget top;
    auto *first = new frmFileEditor(host, &top);
    auto *second = new frmFileEditor(host, &top);
    first->SetTag(QStringLiteral("1"));
    second->SetTag(QStringLiteral("2"));
    second->move(0, 300);
    top.show();
    QApplication::setActiveWindow(&top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    second->rchEditor->editor()->setFocus();
    QTest::keySequence(second->rchEditor->editor(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("Closeform:2") });
    EXPECT_TRUE(first->isVisible());
}

TEST_F(FileEditorTest, TheFileMenuHoldsTheHostsRecentFiles)
{
    struct HostWithRecentFiles : FakeHost {
        QMenu recent { QStringLiteral("&Recent files") };
        QMenu *RecentFilesMenu() override { return &recent; }
    } recentHost;
    frmFileEditor withRecent(recentHost);
    const QMenu &recent = recentHost.recent;
    QMenu *file = withRecent.Menus().first();
    const QList<QAction *> items = file->actions();
    const auto open = std::find(items.begin(), items.end(),
                                withRecent.MenuItem(QStringLiteral("mnuFile_Open")));
    ASSERT_NE(open, items.end());
    ASSERT_NE(std::next(open), items.end());
    EXPECT_EQ(*std::next(open), recent.menuAction());
}

} // namespace
} // namespace corvanel::htmltest

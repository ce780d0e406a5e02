#include "common/StylesheetTestSupport.h"

#include "core/TextFile.h"
#include "core/TextHelpers.h"
#include "document/StyleSheetDocument.h"
#include "ui/frmFile.h"
#include "ui/frmFileProperties.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace corvanel;
using namespace corvanel::test;

namespace {

const QString crlf = QStringLiteral("\r\n");

class FrmFileTest : public ::testing::Test {
protected:
    FrmFileTest()
    {
        window = std::make_unique<frmFile>(host);
        window->SetTag(QStringLiteral("3"));
    }
    ~FrmFileTest() override
    {
        // Leave nothing unsaved behind that would ask while the window is destroyed.
        prompts.answers.clear();
    }

    // A copy of a fixture in the temporary folder.
    QString copyOf(const char *fixture, const char *name = "sheet.css")
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(dataPath(fixture), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // Typing into the text box, as the user does.
    void type(const QString &text)
    {
        QTextCursor cursor = window->textBox()->editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }
    QMenu *menu(const char *name) const { return window->findChild<QMenu *>(QString::fromLatin1(name)); }
    QStringList rowNames() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : window->styleList()->ListItems())
            names << row->text(0);
        return names;
    }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    std::unique_ptr<frmFile> window;
};

TEST_F(FrmFileTest, NewStyleSheetIsSavedAndClosesWithoutQuestion)
{
    EXPECT_EQ(window->Caption(), QStringLiteral("Style Sheet Editor"));
    host.counter = 4;
    window->LoadFile(QString());
    EXPECT_EQ(window->Caption(), QStringLiteral("New file 4 (CSS)"));
    EXPECT_TRUE(window->Saved());
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_FALSE(action("mnuEditCut")->isEnabled());
    EXPECT_FALSE(action("mnuEditPaste")->isEnabled());

    const int updatesBefore = host.updateToolBarCalls;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(host.calls, L({ "Closeform:3" }));
    EXPECT_GT(host.updateToolBarCalls, updatesBefore);
}

TEST_F(FrmFileTest, LoadFileShowsTheListAndTheTextAsWritten)
{
    const QString path = copyOf("three.css");
    window->LoadFile(path);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1" }));
    EXPECT_EQ(window->textBox()->text(), QString::fromUtf8(readBytes(path)));
    EXPECT_EQ(window->textBox()->text(), window->styleList()->Data());
    EXPECT_EQ(window->Caption(), QStringLiteral("sheet.css"));
    EXPECT_EQ(window->FileName(), path);
    EXPECT_TRUE(window->Saved());
}

// The text box is coloured when a sheet is loaded, and again as the user types.
TEST_F(FrmFileTest, TheTextIsColouredOnLoadingAndWhileTyping)
{
    window->LoadFile(copyOf("three.css"));
    const QTextDocument *document = window->textBox()->editor()->document();
    const auto colouredLines = [document] {
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lines += block.layout() && !block.layout()->formats().isEmpty();
        return lines;
    };
    const int afterLoading = colouredLines();
    EXPECT_GT(afterLoading, 0);
    type(crlf + QStringLiteral("EM { color: red; }"));
    EXPECT_EQ(colouredLines(), afterLoading + 1);
    EXPECT_FALSE(document->lastBlock().layout()->formats().isEmpty());
}

// Rows are read in slices on several threads: every row gets its own entry's columns, also at the
// edges of the slices, and the list and the text agree.
TEST_F(FrmFileTest, ManyEntriesGetTheirOwnColumns)
{
    QString sheet = QStringLiteral("<STYLE>") + crlf + QStringLiteral("<!--") + crlf;
    const int entries = 9001;
    for (int i = 0; i < entries; ++i) {
        sheet += QStringLiteral("\t.c%1").arg(i) + crlf
            + QStringLiteral("\t{ font-family: F%1; font-size: %1pt; }").arg(i);
        if (i % 3 == 0)
            sheet += QStringLiteral("/* note %1 */").arg(i);
        sheet += crlf + crlf;
    }
    sheet += QStringLiteral("-->") + crlf + QStringLiteral("</STYLE>") + crlf;
    const QString path = dir.filePath(QStringLiteral("many.css"));
    ASSERT_EQ(WriteTextFile(path, sheet, TextEncoding::Utf8).number, 0);

    window->LoadFile(path);
    const QList<QTreeWidgetItem *> rows = window->styleList()->ListItems();
    ASSERT_EQ(rows.size(), entries);
    for (int i = 0; i < entries; ++i) {
        const QString n = QString::number(i);
        ASSERT_EQ(rows[i]->text(0), QStringLiteral(".c") + n);
        ASSERT_EQ(rows[i]->text(1), QStringLiteral("F") + n);
        ASSERT_EQ(rows[i]->text(2), n + QStringLiteral("pt"));
        ASSERT_EQ(rows[i]->text(4), i % 3 == 0 ? QStringLiteral("note ") + n : QString()) << i;
    }
    EXPECT_EQ(window->textBox()->text(), sheet);
    EXPECT_EQ(window->textBox()->text(), window->styleList()->Data());
}

TEST_F(FrmFileTest, AnUnreadableFileIsReportedAndTheWindowStaysNamedAfterIt)
{
    const QString path = dir.filePath(QStringLiteral("missing.css"));
    window->LoadFile(path);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("A error occurred while loading the file:")
                                                    + crlf));
    EXPECT_TRUE(prompts.messages[0].title.startsWith(QStringLiteral("Error # ")));
    EXPECT_NE(prompts.messages[0].title, QStringLiteral("Error # 0"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(window->Caption(), QStringLiteral("missing.css"));
    EXPECT_EQ(window->styleList()->Count(), 0);
    EXPECT_TRUE(window->Saved());
}

TEST_F(FrmFileTest, EntryChangesInTheListArePutIntoTheText)
{
    window->LoadFile(copyOf("three.css"));
    ScriptedEditor editor;
    editor.answers = { { true, QStringLiteral("EM"), QStringLiteral("{ color: green; }"), {} },
                       { true, {}, QStringLiteral("{ font-size: 30pt; }"), {} } };

    window->NewStyle();
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("\tEM\r\n")));
    EXPECT_FALSE(window->Saved());

    window->styleList()->listView()->topLevelItem(0)->setSelected(true);
    window->EditStyle();
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("30pt")));
    EXPECT_FALSE(window->textBox()->text().contains(QStringLiteral("red")));

    ASSERT_TRUE(
        window->styleList()->CommitRename(window->styleList()->ListItems().at(0), QStringLiteral("DIV")));
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("\tDIV\r\n")));

    prompts.planAnswer(PromptAnswer::Yes);
    window->RemoveStyle();
    EXPECT_FALSE(window->textBox()->text().contains(QStringLiteral("\tDIV\r\n")));
    EXPECT_EQ(window->textBox()->text(), window->styleList()->Data());
}

// An edit through the list replaces only its entry's text in the box: the caret stays on the text
// it stood on (moved by the change when it stood after it), and the view does not scroll.
TEST_F(FrmFileTest, AnEditThroughTheListKeepsTheCaretAndTheScrollPosition)
{
    QString sheet;
    for (int i = 0; i < 400; ++i)
        sheet += QStringLiteral(".c%1 { color: red; }\n").arg(i);
    const QString path = dir.filePath(QStringLiteral("long.css"));
    ASSERT_TRUE(writeBytes(path, sheet.toUtf8()));
    window->resize(600, 400);
    showActive();
    window->LoadFile(path);
    RichTextBox *box = window->textBox();
    QScrollBar *bar = box->editor()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);

    const struct {
        int row;
        const char *newName;
    } cases[] = { { 10, ".before-the-caret" }, { 390, ".after" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newName);
        const qsizetype caret = box->text().indexOf(QStringLiteral(".c200 "));
        box->setSelStart(caret);
        const int scrolled = bar->value(); // where the caret is in view
        const QString oldName = window->styleList()->ListItems().at(c.row)->text(0);
        const qsizetype at = box->text().indexOf(oldName + QStringLiteral(" {"));
        ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(c.row),
                                                      QString::fromUtf8(c.newName)));
        const qsizetype moved = at < caret ? QString::fromUtf8(c.newName).size() - oldName.size() : 0;
        EXPECT_EQ(box->selStart(), caret + moved);
        EXPECT_EQ(box->selLength(), 0);
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(box->text(), window->document().text());
    }
}

// Edit > Reformat all entries composes every rule in the layout of the settings, as one step.
TEST_F(FrmFileTest, ReformatAllEntriesIsOneUndoableStep)
{
    host.settings.Add(SettingKeys::CssFileFormatStyle, QStringLiteral("3"));
    const QString path = dir.filePath(QStringLiteral("tight.css"));
    ASSERT_TRUE(writeBytes(path, "/* top */\nA{color:red}\n@media print { B { c: d } }\n"));
    window->LoadFile(path);
    const QString before = window->textBox()->text();
    QAction *reformat = action("mnuEditReformat");
    ASSERT_NE(reformat, nullptr);
    EXPECT_EQ(reformat->text(), QStringLiteral("Reformat all entries"));
    EXPECT_TRUE(reformat->isEnabled());
    reformat->trigger();
    EXPECT_EQ(window->textBox()->text(),
              QStringLiteral("/* top */\r\nA\r\n{ color: red;}\r\n@media print { B { c: d } }\r\n"));
    EXPECT_EQ(action("mnuEditUndo")->text(), QStringLiteral("&Undo Reformat all entries"));
    window->Save();
    EXPECT_EQ(readBytes(path), QByteArray("/* top */\nA\n{ color: red;}\n@media print { B { c: d } }\n"));
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(window->textBox()->text(), before);
}

TEST_F(FrmFileTest, EditingUsesTheLayoutOfTheSettings)
{
    host.settings.Add(SettingKeys::CssFileFormatStyle, QStringLiteral("3"));
    host.settings.Add(SettingKeys::UseHiddenStyleEntry, QStringLiteral("0"));
    window->LoadFile(copyOf("three.css"));
    ScriptedEditor editor;
    editor.answers = { { true, {}, QStringLiteral("{ color: green; }"), {} } };
    window->styleList()->listView()->topLevelItem(0)->setSelected(true);
    window->EditStyle();
    EXPECT_EQ(window->styleList()->FormatStyle(), 3);
    EXPECT_FALSE(window->styleList()->UseHiddenStyle());
    EXPECT_TRUE(
        window->textBox()->text().contains(QStringLiteral("\tBODY\r\n\t{ color: green;}/* main */\r\n")));
}

// The text is the one truth: what is typed is listed at once, and the list's own edits change the
// typed text only where their entry stands.
TEST_F(FrmFileTest, TypedTextIsListedAtOnce)
{
    window->LoadFile(copyOf("three.css"));
    showActive();
    window->textBox()->editor()->setFocus();
    QTextCursor cursor = window->textBox()->editor()->document()->find(QStringLiteral("-->"));
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QStringLiteral("\tPRE\n\t{ color: navy; }\n\n"));
    EXPECT_FALSE(window->Saved());
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1", "PRE" }));
    EXPECT_EQ(window->textBox()->text(), window->styleList()->Data());

    window->styleList()->listView()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1", "PRE" }));
}

TEST_F(FrmFileTest, ListCommandsReadTypedTextFirst)
{
    // The toolbar does not move the focus; a new entry must not throw away what was typed.
    window->LoadFile(copyOf("three.css"));
    window->textBox()->setText(
        window->textBox()->text().replace(QStringLiteral("red"), QStringLiteral("lime")));
    ScriptedEditor editor;
    editor.answers = { { true, QStringLiteral("EM"), QStringLiteral("{ color: green; }"), {} } };
    window->NewStyle();
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("lime")));
    EXPECT_TRUE(window->textBox()->text().contains(QStringLiteral("\tEM\r\n")));
}

// List and text never disagree, so a save asks nothing: it writes the text as it stands, typed
// changes and the list's changes alike, and adds nothing to it.
TEST_F(FrmFileTest, SaveWritesTheTextAsItStandsWithoutAQuestion)
{
    const QString path = copyOf("three.css");
    window->LoadFile(path);
    const QString typed = window->textBox()->text().replace(QStringLiteral("\tP\r\n"),
                                                            QStringLiteral("\tPRE\r\n"))
        + QStringLiteral("  ");
    window->textBox()->setText(typed);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "PRE", "H1" }));
    ASSERT_TRUE(
        window->styleList()->CommitRename(window->styleList()->ListItems().at(0), QStringLiteral("HTML")));

    window->Save();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(window->Saved());
    EXPECT_EQ(QString::fromUtf8(readBytes(path)),
              QString(typed).replace(QStringLiteral("\tBODY\r\n"), QStringLiteral("\tHTML\r\n")));
}

// A new style sheet is plain CSS with LF line breaks; the text is written as it stands, a missing
// last line break stays missing.
TEST_F(FrmFileTest, WriteTextAsIsWritesTheTextInTheFilesLineBreaks)
{
    window->LoadFile(QString());
    const QString path = dir.filePath(QStringLiteral("plain.css"));
    const struct {
        const char *text;
        const char *written;
    } cases[] = { { "A { x }", "A { x }" },
                  { "A { x }\r\n", "A { x }\n" },
                  { "A\r\n{ x }\r\n\r\n", "A\n{ x }\n\n" } };
    for (const auto &c : cases) {
        window->textBox()->setText(QString::fromUtf8(c.text));
        ASSERT_FALSE(window->WriteTextAsIs(path).failed());
        EXPECT_EQ(readBytes(path), QByteArray(c.written)) << c.text;
    }
}

TEST_F(FrmFileTest, TheEncodingOfTheFileIsKeptThroughSave)
{
    const QString path = dir.filePath(QStringLiteral("latin.css"));
    ASSERT_TRUE(writeBytes(
        path, QByteArray("<STYLE>\r\n<!--\r\n\tP\r\n\t{ color: red; }/* caf\xe9 */\r\n-->\r\n</style>\r\n")));
    window->LoadFile(path);
    EXPECT_TRUE(window->textBox()->text().contains(QString::fromUtf8("café")));
    window->textBox()->setText(window->textBox()->text() + QStringLiteral("x"));
    window->Save();
    ASSERT_TRUE(window->Saved());
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.contains("/* caf\xe9 */"));
    EXPECT_FALSE(bytes.contains("caf\xc3\xa9"));
}

TEST_F(FrmFileTest, SaveAsReplacesAnExistingFileWithoutAskingAndRenamesTheTab)
{
    window->LoadFile(copyOf("three.css"));
    const QString target = dir.filePath(QStringLiteral("other.css"));
    ASSERT_TRUE(writeBytes(target, "old"));
    prompts.planSave(target);

    window->SaveFile(2);
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].filter, host.filter);
    EXPECT_EQ(prompts.saveRequests[0].filterIndex, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(readBytes(target), readBytes(dir.filePath(QStringLiteral("sheet.css"))));
    EXPECT_EQ(host.calls, L({ "RenameFile:sheet.css:other.css" }));
    EXPECT_EQ(window->Caption(), QStringLiteral("other.css"));
    EXPECT_EQ(window->FileName(), target);

    // Cancelling the dialog changes nothing.
    ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(0),
                                                  QStringLiteral("DIV"))); // list and text stay equal
    window->SaveFile(2);
    EXPECT_EQ(window->FileName(), target);
    EXPECT_FALSE(window->Saved());
}

TEST_F(FrmFileTest, AFailedSaveIsShownAndLeavesTheOldFileAndSavedFalse)
{
    window->LoadFile(copyOf("three.css"));
    window->textBox()->setText(window->textBox()->text() + QStringLiteral("x"));

    // A folder that does not exist.
    prompts.planSave(dir.filePath(QStringLiteral("no/such/folder/x.css")));
    window->SaveFile(2);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("The file could not be saved:") + crlf));
    EXPECT_GT(prompts.messages[0].text.size(), QStringLiteral("The file could not be saved:").size() + 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(window->Saved());
    EXPECT_EQ(window->Caption(), QStringLiteral("sheet.css"));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(FrmFileTest, ASaveIntoAReadOnlyFolderLeavesTheOldFile)
{
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/sheet.css");
    ASSERT_TRUE(QFile::copy(dataPath("three.css"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = readBytes(path);
    window->LoadFile(path);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    }

    // An edit through the list and typed text alike.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 0)
            ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(0),
                                                          QStringLiteral("HTML")));
        else
            window->textBox()->setText(window->textBox()->text() + QStringLiteral("x"));
        prompts.messages.clear();
        window->Save();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(
            prompts.messages[0].text.startsWith(QStringLiteral("The file could not be saved:") + crlf));
        EXPECT_FALSE(window->Saved());
        EXPECT_EQ(readBytes(path), original);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FrmFileTest, CloseQuestionByEveryAnswer)
{
    const QString path = copyOf("three.css");
    window->LoadFile(path);
    window->textBox()->setText(window->textBox()->text() + QStringLiteral("x"));

    prompts.planAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("This file has not been saved, do you wish to save it?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Save file - sheet.css?"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNoCancel);

    // Yes: the text is written as it stands and the window closes.
    prompts.planAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QString::fromUtf8(readBytes(path)).endsWith(QStringLiteral("</style>\r\nx")));
    EXPECT_EQ(host.calls, L({ "RenameFile:sheet.css:sheet.css", "Closeform:3" }));
}

TEST_F(FrmFileTest, CloseQuestionOfANewSheetAnsweredNoClosesWithoutWriting)
{
    window->LoadFile(QString());
    window->textBox()->setText(QStringLiteral("x"));
    prompts.planAnswer(PromptAnswer::Yes); // save it
    prompts.planCancelledChooser(true); // but cancel the Save As dialog
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Save file - ?"));

    prompts.planAnswer(PromptAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(host.calls, L({ "Closeform:3" }));
}

TEST_F(FrmFileTest, PropertiesChangeTheTitleAndSaveWithoutQuestion)
{
    const QString path = copyOf("three.css");
    window->LoadFile(path);
    int shown = 0;
    ScopedModalHandler handler([&](QDialog &dialog) {
        ++shown;
        auto *properties = qobject_cast<frmFileProperties *>(&dialog);
        EXPECT_NE(properties, nullptr);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblStats"))->text(),
                  QStringLiteral("Number of styles: 4"));
        dialog.findChild<QComboBox *>(QStringLiteral("cboTitle"))->setEditText(QStringLiteral("Main"));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog.result();
    });
    window->EditProperties();
    EXPECT_EQ(shown, 1);
    const QString header = QStringLiteral("<style type=\"text/css\" title=\"Main\">");
    EXPECT_EQ(window->document().header(), header);
    EXPECT_TRUE(window->textBox()->text().startsWith(header + crlf));
    EXPECT_FALSE(window->Saved());

    window->Save();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(window->Saved());
    EXPECT_TRUE(QString::fromUtf8(readBytes(path)).startsWith(header + crlf));
}

TEST_F(FrmFileTest, CancelledPropertiesChangeNothing)
{
    window->LoadFile(copyOf("three.css"));
    ScopedModalHandler handler([](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cboTitle"))->setEditText(QStringLiteral("Main"));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return dialog.result();
    });
    const QString before = window->textBox()->text();
    window->EditProperties();
    EXPECT_EQ(window->textBox()->text(), before);
    EXPECT_TRUE(window->Saved());
}

TEST_F(FrmFileTest, LayoutsPlaceTheShownParts)
{
    window->LoadFile(copyOf("three.css"));
    window->resize(601, 401);
    window->show();
    QApplication::processEvents();
    QWidget *list = window->styleList();
    QWidget *text = window->textBox();
    const int handle = window->splitter()->handleWidth();

    // The two panes share the window evenly, the splitter's handle between them.
    const int h = int(std::nearbyint((401 - handle) / 2.0)); // a half to the even neighbour
    EXPECT_EQ(list->geometry(), QRect(0, 0, 601, h));
    EXPECT_EQ(text->geometry(), QRect(0, h + handle, 601, 401 - handle - h));

    action("mnuViewLayout_2")->trigger(); // vertical
    const int w = int(std::nearbyint((601 - handle) / 2.0));
    EXPECT_EQ(list->geometry(), QRect(0, 0, w, 401));
    EXPECT_EQ(text->geometry(), QRect(w + handle, 0, 601 - handle - w, 401));

    action("mnuView_Styles")->trigger(); // hide the list
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(text->geometry(), QRect(0, 0, 601, 401));
    action("mnuView_Editor")->trigger(); // hiding the last part shows the list again
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(action("mnuView_Styles")->isChecked());
    EXPECT_EQ(list->geometry(), QRect(0, 0, 601, 401));

    action("mnuViewLayout_1")->trigger(); // horizontal, the list alone
    EXPECT_EQ(list->geometry(), QRect(0, 0, 601, 401));
    action("mnuView_Editor")->trigger();
    action("mnuView_Styles")->trigger();
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->geometry(), QRect(0, 0, 601, 401));
}

TEST_F(FrmFileTest, EditMenuFollowsTheActivePartAndTheNumberOfEntries)
{
    window->LoadFile(QString());
    showActive();
    emit menu("mnuEdit")->aboutToShow();
    EXPECT_FALSE(action("mnuEdit_Edit")->isEnabled());
    EXPECT_FALSE(action("mnuEdit_Remove")->isEnabled());
    EXPECT_FALSE(action("mnuEditStyleInText")->isEnabled());
    // The host's Edit and Remove buttons follow the window's actions.
    EXPECT_FALSE(window->CommandAction(DocumentCommand::EditStyle)->isEnabled());
    EXPECT_FALSE(window->CommandAction(DocumentCommand::RemoveStyle)->isEnabled());

    window->LoadFile(copyOf("three.css"));
    window->textBox()->editor()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(action("mnuEditFind")->isVisible());
    EXPECT_FALSE(action("mnuEditStyleInText")->isVisible());
    EXPECT_TRUE(action("mnuEdit_Edit")->isEnabled());
    EXPECT_TRUE(action("mnuEdit_Remove")->isEnabled());
    EXPECT_TRUE(window->CommandAction(DocumentCommand::EditStyle)->isEnabled());
    EXPECT_TRUE(window->CommandAction(DocumentCommand::RemoveStyle)->isEnabled());

    window->styleList()->listView()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(action("mnuEditFind")->isVisible()); // Find works on the text from the list too
    EXPECT_TRUE(action("mnuEditStyleInText")->isVisible());
}

TEST_F(FrmFileTest, FindTheEntryInTheTextSelectsItsNameAsAWholeWord)
{
    window->LoadFile(copyOf("three.css"));
    RichTextBox *text = window->textBox();
    text->setSelStart(0);
    window->FindEntryInText(); // no row selected: nothing changes
    EXPECT_EQ(text->selLength(), 0);

    window->styleList()->listView()->topLevelItem(2)->setSelected(true); // "P"
    action("mnuEditStyleInText")->trigger();
    EXPECT_EQ(text->selText(), QStringLiteral("P"));
    EXPECT_EQ(text->selStart(), text->text().indexOf(QStringLiteral("\tP\r\n")) + 1);
    EXPECT_FALSE(text->hideSelection());
}

TEST_F(FrmFileTest, EditEntryOnAnEntryKeptAsReadSelectsItInTheText)
{
    const QString path = dir.filePath(QStringLiteral("kept.css"));
    ASSERT_TRUE(
        writeBytes(path,
                   "<STYLE type=\"text/css\">\r\n<!--\r\n@import url(x.css);\r\n"
                   "P { color: red; }\r\n@media print { P { color: black; } }\r\n-->\r\n</STYLE>\r\n"));
    window->LoadFile(path);
    ASSERT_EQ(rowNames(), L({ "@import url(x.css);", "P", "@media print" }));
    const QString written = window->textBox()->text();
    RichTextBox *text = window->textBox();

    const struct {
        int row;
        const char *note;
    } cases[] = { { 0, "This entry is a statement; change it in the text editor." },
                  { 2, "This entry holds nested rules; change it in the text editor." } };
    for (const auto &c : cases) {
        ScriptedEditor editor;
        prompts.messages.clear();
        text->setSelStart(0);
        QTreeWidget *view = window->styleList()->listView();
        view->clearSelection();
        view->topLevelItem(c.row)->setSelected(true);
        const QString name = view->topLevelItem(c.row)->text(0);
        action("mnuEdit_Edit")->trigger();
        EXPECT_EQ(editor.shown, 0) << c.row;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.row;
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(c.note));
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Edit entry"));
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Information);
        EXPECT_EQ(text->selText(), name);
        EXPECT_EQ(text->selStart(), written.indexOf(name));
        EXPECT_EQ(text->text(), written);
        EXPECT_TRUE(window->Saved());
    }
}

TEST_F(FrmFileTest, ViewMenuMarksAndCommandsReachTheHost)
{
    window->LoadFile(copyOf("three.css"));
    window->SetViewMode(2);
    EXPECT_TRUE(window->CommandAction(DocumentCommand::ViewList)->isChecked());
    EXPECT_FALSE(window->CommandAction(DocumentCommand::ViewDetails)->isChecked());
    host.fileBarVisible = false;
    emit menu("mnuView")->aboutToShow();
    EXPECT_TRUE(action("mnuViewOpt_2")->isChecked());
    EXPECT_FALSE(action("mnuViewOpt_3")->isChecked());
    EXPECT_TRUE(action("mnuViewToolbar")->isChecked());
    EXPECT_FALSE(action("mnuViewFileSelector")->isChecked());

    action("mnuViewToolbar")->trigger();
    EXPECT_FALSE(host.toolbarVisible);
    action("mnuViewOpt_3")->trigger();
    EXPECT_EQ(window->ViewMode(), 3);
    EXPECT_TRUE(window->CommandAction(DocumentCommand::ViewDetails)->isChecked());
    EXPECT_FALSE(window->CommandAction(DocumentCommand::ViewList)->isChecked());

    action("mnuFileNew_Style")->trigger();
    action("mnuFileNew_HTML")->trigger();
    action("mnuFile_Open")->trigger();
    action("mnuWindowOpt_2")->trigger();
    EXPECT_EQ(host.calls, L({ "NewFile::1", "NewFile::2", "OpenFile", "Arrange:2" }));
}

// Every change is a step of the window's Edit > Undo and Redo; the title's unsaved sign and Save
// follow the document's saved state.
TEST_F(FrmFileTest, UndoRedoTheUnsavedSignAndSaveFollowTheHistory)
{
    const QString path = copyOf("three.css");
    window->LoadFile(path);
    QAction *undo = action("mnuEditUndo");
    QAction *redo = action("mnuEditRedo");
    QAction *save = action("mnuFile_Save_1");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(window->CommandAction(DocumentCommand::Undo), undo);
    EXPECT_EQ(window->CommandAction(DocumentCommand::Redo), redo);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("[*]")));
    EXPECT_EQ(window->Caption(), QStringLiteral("sheet.css"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(undo->isEnabled());

    // Typing, then an entry edit; Undo twice gives the text before the typing.
    const QString loaded = window->textBox()->text();
    type(QStringLiteral("/* end */"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(save->isEnabled());
    ScriptedEditor editor;
    editor.answers = { { true, {}, QStringLiteral("{ color: green; }"), {} } };
    window->styleList()->listView()->topLevelItem(0)->setSelected(true);
    window->EditStyle();
    const QString edited = window->textBox()->text();
    EXPECT_TRUE(edited.contains(QStringLiteral("green")));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Edit BODY"));
    undo->trigger();
    EXPECT_EQ(window->textBox()->text(), loaded + QStringLiteral("/* end */"));
    undo->trigger();
    EXPECT_EQ(window->textBox()->text(), loaded);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1" }));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(window->Saved());
    redo->trigger();
    redo->trigger();
    EXPECT_EQ(window->textBox()->text(), edited);

    // Saved: the clean state. Undoing past it and redoing back to it.
    window->Save();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    undo->trigger();
    EXPECT_TRUE(window->isWindowModified());
    redo->trigger();
    EXPECT_FALSE(window->isWindowModified());
    // Undone back to the saved state, the window closes without the question.
    prompts.messages.clear();
    ASSERT_TRUE(
        window->styleList()->CommitRename(window->styleList()->ListItems().at(2), QStringLiteral("PRE")));
    EXPECT_TRUE(window->isWindowModified());
    undo->trigger();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.messages.empty());
}

// The properties dialog's change and the typing are steps too; the keys reach the actions from the
// text box.
TEST_F(FrmFileTest, UndoKeysInTheTextBoxUndoTheDocumentsSteps)
{
    window->LoadFile(copyOf("three.css"));
    showActive();
    ScopedModalHandler handler([](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cboTitle"))->setEditText(QStringLiteral("Main"));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog.result();
    });
    const QString loaded = window->textBox()->text();
    window->EditProperties();
    EXPECT_EQ(action("mnuEditUndo")->text(), QStringLiteral("&Undo Change style sheet header"));
    const QString withTitle = window->textBox()->text();

    QPlainTextEdit *box = window->textBox()->editor();
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(window->textBox()->text(), withTitle + QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->textBox()->text(), withTitle);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->textBox()->text(), loaded);
    EXPECT_EQ(window->document().header(), QStringLiteral("<STYLE type=\"text/css\">"));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->textBox()->text(), withTitle);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->textBox()->text(), withTitle + QStringLiteral("ab"));
}

// Loading, listing and saving a real style sheet needs no entry editor: none is made.
TEST_F(FrmFileTest, ARealStyleSheetLoadsListsAndSavesWithoutAnEntryEditor)
{
    host.editorForbidden = true;
    const QString path = dir.filePath(QStringLiteral("bootstrap5.css"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANEL_TEST_DATA "/frameworks/bootstrap5.css"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = readBytes(path);
    window->LoadFile(path);
    EXPECT_TRUE(prompts.messages.empty()); // named as a style sheet: read without a question
    EXPECT_GT(window->styleList()->Count(), 1000);
    EXPECT_EQ(window->styleList()->Count(), window->document().entryCount());
    EXPECT_EQ(window->textBox()->text(), window->document().text());
    EXPECT_TRUE(window->Saved());

    const EntrySpans entry = window->document().sheetText().SpansOf(5);
    QString expected = window->document().text();
    expected.replace(entry.nameStart, entry.nameEnd - entry.nameStart, QStringLiteral(".renamed-entry"));
    expected.replace(crlf, QStringLiteral("\n"));
    ASSERT_TRUE(window->styleList()->CommitRename(window->styleList()->ListItems().at(5),
                                                  QStringLiteral(".renamed-entry")));
    window->Save();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(window->Saved());
    // Only the selector differs, in the file's own LF line breaks.
    EXPECT_EQ(readBytes(path), expected.toUtf8());
    EXPECT_NE(readBytes(path), original);
    EXPECT_EQ(host.editor, nullptr);
}

} // namespace

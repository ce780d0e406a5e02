#include "common/StylesheetTestSupport.h"

#include "document/StyleSheetDocument.h"
#include "ui/frmFile.h"
#include "widgets/FindBar.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleListFilter.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

using namespace corvanel;
using namespace corvanel::test;

namespace {

const QByteArray sheet = "<STYLE type=\"text/css\">\r\n<!--\r\n"
                         "\tBODY\r\n\t{ color: red; }\r\n\r\n"
                         "\t.btn\r\n\t{ color: red; background-color: white; }\r\n\r\n"
                         "\tP\r\n\t{ color: blue; }\r\n"
                         "-->\r\n</style>\r\n";

// The style sheet window as the user has it: shown, active, with a style sheet read from a file.
class StyleSheetWindowFind : public ::testing::Test {
protected:
    StyleSheetWindowFind()
    {
        window = std::make_unique<frmFile>(host);
        window->SetTag(QStringLiteral("3"));
        const QString path = dir.filePath(QStringLiteral("site.css"));
        EXPECT_TRUE(writeBytes(path, sheet));
        window->LoadFile(path);
        window->resize(700, 500);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    ~StyleSheetWindowFind() override { prompts.answers.clear(); }

    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    QTreeWidget *listView() const { return window->styleList()->listView(); }
    RichTextBox *box() const { return window->textBox(); }
    FindBar *bar() const { return window->findBar(); }
    QUndoStack &history() const { return window->document().undoStack(); }
    void press(const QKeySequence &key) { QTest::keySequence(QApplication::focusWidget(), key); }

    InstalledFakePrompts prompts;
    FakeHost host;
    QTemporaryDir dir;
    std::unique_ptr<frmFile> window;
};

// Each key runs its command with the keyboard in the list and in the text, and the menus show it.
TEST_F(StyleSheetWindowFind, KeysTriggerTheirCommandsFromTheListAndTheText)
{
    // A newly opened style sheet has the keyboard in its list.
    EXPECT_TRUE(listView()->hasFocus());

    const struct {
        const char *item;
        QKeySequence key;
        const char *call;
    } keys[] = {
        { "mnuFileNew_Style", QKeySequence(Qt::CTRL | Qt::Key_N), "NewFile::1" },
        { "mnuFile_Open", QKeySequence(Qt::CTRL | Qt::Key_O), "OpenFile" },
        { "mnuHelp_Contents", QKeySequence(Qt::Key_F1), "ShowHelp" },
        { "mnuFile_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q), "Exit" },
    };
    for (QWidget *focus : { static_cast<QWidget *>(listView()), static_cast<QWidget *>(box()) }) {
        focus->setFocus();
        for (const auto &key : keys) {
            EXPECT_EQ(action(key.item)->shortcut(), key.key) << key.item;
            host.calls.clear();
            press(key.key);
            EXPECT_EQ(host.calls, QStringList { QString::fromLatin1(key.call) }) << key.item;
        }

        // Ctrl+F opens the find bar (with the keyboard in it) wherever the keyboard was; Escape
        // closes it.
        press(QKeySequence(Qt::CTRL | Qt::Key_F));
        EXPECT_TRUE(bar()->isVisible());
        EXPECT_TRUE(bar()->findField()->hasFocus());
        press(QKeySequence(Qt::Key_Escape));
        EXPECT_FALSE(bar()->isVisible());
        EXPECT_TRUE(box()->hasFocus());

        // Ctrl+L: the filter box above the list.
        focus->setFocus();
        press(QKeySequence(Qt::CTRL | Qt::Key_L));
        EXPECT_TRUE(window->styleList()->filterBox()->field()->hasFocus());
    }
    EXPECT_EQ(action("mnuEditFind")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(action("mnuEditFilter")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(action("mnuEditFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(action("mnuEditFindPrevious")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));

    // Find with the text hidden shows it; the filter with the list hidden shows the list.
    action("mnuView_Editor")->trigger();
    ASSERT_FALSE(box()->isVisible());
    listView()->setFocus();
    press(QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    action("mnuView_Styles")->trigger();
    ASSERT_FALSE(listView()->isVisible());
    press(QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_TRUE(listView()->isVisible());

    // Ctrl+S saves a change; Ctrl+Shift+S asks for a name; Ctrl+W closes the window.
    window->document().renameEntry(0, QStringLiteral("HTML"));
    ASSERT_FALSE(window->Saved());
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(window->Saved());
    EXPECT_TRUE(readBytes(window->FileName()).contains("\tHTML\r\n"));
    EXPECT_TRUE(prompts.messages.empty());
    prompts.planCancelledChooser(true);
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(action("mnuFile_Save_2")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    host.calls.clear();
    press(QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("Closeform:3") });
    EXPECT_FALSE(window->isVisible());
}

// In the list, Enter edits the selected entry and Delete removes it after the question.
TEST_F(StyleSheetWindowFind, EnterEditsAndDeleteRemovesTheSelectedEntry)
{
    ScriptedEditor editor;
    editor.answers = { { false, {}, {}, {} } }; // Cancel
    listView()->setFocus();
    listView()->setCurrentItem(listView()->topLevelItem(2)); // P
    QTest::keyClick(listView(), Qt::Key_Return);
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.seenNames, L({ "P" }));

    prompts.planAnswer(PromptAnswer::No);
    QTest::keyClick(listView(), Qt::Key_Delete);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Are you sure you wish to remove this style entry : \"P\""));
    EXPECT_EQ(window->styleList()->Count(), 3);
    prompts.planAnswer(PromptAnswer::Yes);
    QTest::keyClick(listView(), Qt::Key_Delete);
    EXPECT_EQ(window->styleList()->Count(), 2);
    EXPECT_FALSE(box()->text().contains(QStringLiteral("\tP\r\n")));
}

// Replace all is one step of the style sheet's history: one Undo gives the text back, and the list
// reads the replaced text when it is used again.
TEST_F(StyleSheetWindowFind, ReplaceAllIsOneStepThatOneUndoTakesBack)
{
    const QString before = box()->text();
    const int steps = history().count();
    press(QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::keyClicks(bar()->findField(), QStringLiteral("red"));
    EXPECT_EQ(box()->selText(), QStringLiteral("red"));
    EXPECT_EQ(bar()->CountText(), QStringLiteral("1 of 2"));
    bar()->replaceField()->setText(QStringLiteral("green"));
    bar()->findChild<QPushButton *>(QStringLiteral("cmdReplaceAll"))->click();

    EXPECT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().undoText(), QStringLiteral("Replace all"));
    QString replaced = before;
    replaced.replace(QStringLiteral("red"), QStringLiteral("green"));
    EXPECT_EQ(box()->text(), replaced);
    EXPECT_EQ(window->document().text(), replaced);
    EXPECT_FALSE(window->Saved());
    EXPECT_EQ(bar()->Note(), QStringLiteral("Replaced 2 matches"));
    listView()->setFocus(); // the list reads the text
    EXPECT_TRUE(window->styleList()->StyleDef(QStringLiteral(".btn")).contains(QStringLiteral("green")));

    // Typing after it is a step of its own.
    box()->setFocus();
    box()->setSelStart(0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(history().count(), steps + 2);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(box()->text(), replaced);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(box()->text(), before);
    EXPECT_TRUE(window->Saved());
    listView()->setFocus();
    EXPECT_TRUE(window->styleList()->StyleDef(QStringLiteral(".btn")).contains(QStringLiteral("red")));
    box()->setFocus();
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(box()->text(), replaced);
}

// A replacement that takes one character away is a step of its own, never run together with the
// typing beside it.
TEST_F(StyleSheetWindowFind, AOneCharacterReplacementIsAStepOfItsOwn)
{
    const QString before = box()->text();
    box()->setFocus();
    const qsizetype semicolon = before.indexOf(QLatin1Char(';'));
    box()->setSelection(semicolon, 1);
    press(QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(bar()->findField()->text(), QStringLiteral(";"));
    bar()->replaceField()->clear();
    bar()->Replace();
    QString replaced = before;
    replaced.remove(semicolon, 1);
    EXPECT_EQ(box()->text(), replaced);
    EXPECT_EQ(history().undoText(), QStringLiteral("Replace"));
    box()->setFocus();
    box()->setSelStart(semicolon);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z)); // the typing
    EXPECT_EQ(box()->text(), replaced);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z)); // the replacement
    EXPECT_EQ(box()->text(), before);
}

// F3 and Shift+F3 find on from the selection in the text, with the bar's options.
TEST_F(StyleSheetWindowFind, FindNextAndPreviousWithTheKeys)
{
    box()->setFocus();
    box()->setSelStart(0);
    action("mnuViewLayout_2")->trigger(); // the list left of the text
    press(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The bar stands under the parts, as high as its rows; the parts keep the rest.
    EXPECT_EQ(bar()->height(), bar()->sizeHint().height());
    EXPECT_EQ(window->splitter()->geometry().bottom() + 1, bar()->geometry().top());
    EXPECT_EQ(bar()->geometry().bottom() + 1, window->height());
    bar()->findField()->setText(QStringLiteral("COLOR"));
    bar()->matchCaseBox()->setChecked(true);
    EXPECT_EQ(bar()->Note(), QStringLiteral("Not found"));
    bar()->matchCaseBox()->setChecked(false);
    const qsizetype first = box()->selStart();
    EXPECT_EQ(box()->text().indexOf(QStringLiteral("color")), first);
    box()->setFocus();
    press(QKeySequence(Qt::Key_F3));
    const qsizetype second = box()->selStart();
    EXPECT_GT(second, first);
    press(QKeySequence(Qt::Key_F3)); // background-color
    press(QKeySequence(Qt::Key_F3));
    press(QKeySequence(Qt::Key_F3)); // past the last: the first again
    EXPECT_EQ(box()->selStart(), first);
    EXPECT_EQ(bar()->Note(), QStringLiteral("Wrapped around to the start"));
    press(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(bar()->Note(), QStringLiteral("Wrapped around to the end"));
    bar()->wholeWordBox()->setChecked(true); // "background-color" still holds "color" as a word
    EXPECT_EQ(bar()->CountText(), QStringLiteral("4 of 4"));
}

} // namespace

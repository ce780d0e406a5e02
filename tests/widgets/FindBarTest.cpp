/*
 * Drives a find bar over a text box through its fields, actions and calls, and checks the
 * selection, the count and the notes. For a replacement the bar hands a TextChange and a step name
 * to a callback, which the fixture records and applies to the box. The tests then compare the
 * box's text with the recorded changes. Searches start from the caret or selection, so most tests
 * set that before they search.
 */
#include "widgets/FindBar.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

using namespace corvanel;

namespace {

// A text box with its find bar; the changes the bar asks for are recorded and put into the box, as
// a document would show them.
class FindBarTest : public ::testing::Test {
protected:
    FindBarTest()
    {
        auto *layout = new QVBoxLayout(&window);
        box = new RichTextBox(&window);
        bar = new FindBar(
            *box,
            [this](const TextChange &change, const QString &stepName) {
                changes.push_back(change);
                stepNames << stepName;
                // The bar looks for the next match after a replacement, so the box must hold the
                // new text when this returns. With position 5, removed "red" and inserted "blue",
                // "red, red" becomes "red, blue".
                box->setSelection(change.position, change.removed.size());
                box->setSelText(change.inserted);
            },
            &window);
        layout->addWidget(box);
        layout->addWidget(bar);
        window.resize(700, 400);
        window.show();
        // hasFocus() is true only in the active window, so the focus checks need the window to be
        // active first.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Setting the text is enough to start a search, so the tests read the selection and count
    // right after it.
    void findText(const QString &text) { bar->findField()->setText(text); }
    QString selected() const { return box->selText(); }
    QString note() const { return bar->Note(); }

    QWidget window;
    RichTextBox *box;
    FindBar *bar;
    std::vector<TextChange> changes;
    QStringList stepNames;
};

TEST_F(FindBarTest, OpensWithTheSelectionAndClosesWithEscape)
{
    box->setText(QStringLiteral("P { color: red }\r\nH1 { color: red }"));
    EXPECT_FALSE(bar->isVisible());
    box->setSelection(11, 3);
    bar->Open();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->findField()->text(), QStringLiteral("red"));
    EXPECT_TRUE(bar->findField()->hasFocus());
    EXPECT_EQ(box->selStart(), 11); // the selection is the first match
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 2"));

    // A selection over a line break, or a very long one, is not taken.
    bar->Close();
    // The first line has 16 characters and its line break 2, so 20 characters reach into "H1".
    box->setSelection(0, 20);
    bar->Open();
    EXPECT_EQ(bar->findField()->text(), QStringLiteral("red"));
    bar->Close();
    box->setText(QString(1001, QLatin1Char('x')));
    box->setSelection(0, 1001);
    bar->Open();
    EXPECT_EQ(bar->findField()->text(), QStringLiteral("red"));

    QTest::keyClick(bar->findField(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(FindBarTest, NextAndPreviousWrapWithANoteAndCount)
{
    box->setText(QStringLiteral("red Red RED"));
    box->setSelStart(0);
    bar->Open();
    findText(QStringLiteral("red"));
    // The matches start at 0, 4 and 8. A new search text is looked for from the caret onwards, so
    // a match at the caret itself counts.
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 3"));
    EXPECT_TRUE(bar->FindNext());
    EXPECT_EQ(box->selStart(), 4);
    EXPECT_EQ(bar->CountText(), QStringLiteral("2 of 3"));
    bar->FindNext();
    EXPECT_EQ(note(), QString());
    bar->FindNext();
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(note(), QStringLiteral("Wrapped around to the start"));
    bar->FindPrevious();
    EXPECT_EQ(box->selStart(), 8);
    EXPECT_EQ(note(), QStringLiteral("Wrapped around to the end"));

    // Match case: the one "red"; Enter and Shift+Enter in the field find next and previous.
    bar->matchCaseBox()->setChecked(true);
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 1"));
    bar->findField()->setText(QStringLiteral("RED"));
    EXPECT_EQ(selected(), QStringLiteral("RED"));
    bar->findField()->setText(QStringLiteral("Red"));
    EXPECT_EQ(box->selStart(), 4);
    QTest::keyClick(bar->findField(), Qt::Key_Return);
    // A single match is found again after going round, so the position stays and only the note
    // tells that the search wrapped.
    EXPECT_EQ(box->selStart(), 4);
    EXPECT_EQ(note(), QStringLiteral("Wrapped around to the start"));
    QTest::keyClick(bar->findField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(box->selStart(), 4);

    bar->findField()->setText(QStringLiteral("blue"));
    EXPECT_EQ(note(), QStringLiteral("Not found"));
    EXPECT_EQ(bar->CountText(), QStringLiteral("No matches"));
    EXPECT_FALSE(bar->FindNext());
    EXPECT_TRUE(changes.empty());
}

TEST_F(FindBarTest, WholeWordPassesOverPartsOfNames)
{
    box->setText(QStringLiteral(".btn-primary .btn_x .btnx .btn"));
    bar->Open();
    bar->wholeWordBox()->setChecked(true);
    findText(QStringLiteral("btn"));
    EXPECT_EQ(box->selStart(), 1); // "-" ends a word
    // An underscore or a letter carries the word on, so .btn_x and .btnx are passed over and the
    // matches left are at 1 and 27.
    EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 2"));
    bar->FindNext();
    EXPECT_EQ(box->selStart(), 27);
}

// F3 with the bar closed finds with the text found last, and opens the bar to show its notes.
TEST_F(FindBarTest, FindNextWithTheBarClosed)
{
    box->setText(QStringLiteral("a b a"));
    bar->findNextAction()->trigger(); // nothing to find yet: the bar opens for it
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->findField()->hasFocus());
    findText(QStringLiteral("a"));
    bar->Close();
    // From 1, just behind the first "a", the next match is the one at 4.
    box->setSelStart(1);
    bar->findNextAction()->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(box->selStart(), 4);
    // With a text to look for, the focus is in the box, on the match; with an empty field, the
    // first call above gave it to the field.
    EXPECT_TRUE(box->hasFocus());
    bar->findPreviousAction()->trigger();
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(bar->findNextAction()->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(bar->findPreviousAction()->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

TEST_F(FindBarTest, ReplaceActsOnASelectedMatchOnly)
{
    box->setText(QStringLiteral("red, red"));
    bar->Open();
    findText(QStringLiteral("red"));
    bar->replaceField()->setText(QStringLiteral("blue"));
    box->setSelStart(1); // no match selected: Replace finds the next one first
    bar->Replace();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(box->selStart(), 5);
    bar->Replace();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(box->text(), QStringLiteral("red, blue"));
    EXPECT_EQ(box->selStart(), 0); // the next match, wrapped around
    QTest::keyClick(bar->replaceField(), Qt::Key_Return); // Enter in the replacement replaces
    EXPECT_EQ(box->text(), QStringLiteral("blue, blue"));
    EXPECT_EQ(stepNames, (QStringList { QStringLiteral("Replace"), QStringLiteral("Replace") }));
    // The second replacement used up the last "red", so the search that follows it finds nothing.
    EXPECT_EQ(note(), QStringLiteral("Not found"));
    EXPECT_EQ(bar->CountText(), QStringLiteral("No matches"));
}

TEST_F(FindBarTest, ReplaceAllIsOneChange)
{
    box->setText(QStringLiteral("a red\r\nb red\r\nc"));
    bar->Open();
    findText(QStringLiteral("red"));
    bar->replaceField()->setText(QStringLiteral("blue"));
    EXPECT_EQ(bar->ReplaceAll(), 2);
    ASSERT_EQ(changes.size(), 1u);
    // The one change runs from the start of the first match to the end of the last, from 2 to 12.
    // Its ten removed characters include the line break and "b " between the matches, which go
    // back in unchanged, so the whole replacement is a single step.
    EXPECT_EQ(changes[0].position, 2);
    EXPECT_EQ(changes[0].removed, QStringLiteral("red\r\nb red"));
    EXPECT_EQ(box->text(), QStringLiteral("a blue\r\nb blue\r\nc"));
    EXPECT_EQ(note(), QStringLiteral("Replaced 2 matches"));
    EXPECT_EQ(stepNames, QStringList { QStringLiteral("Replace all") });
    // With no match left the callback is not called, so no empty step is made.
    EXPECT_EQ(bar->ReplaceAll(), 0);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FindBarTest, EveryControlHasAnAccessibleName)
{
    // These are object names, by which findChild() looks the controls up; renaming one makes the
    // lookup return null and stops the test.
    for (const char *name :
         { "txtFind", "cmdFindPrevious", "cmdFindNext", "chkMatchCase", "chkWholeWord", "lblCount",
           "cmdCloseFind", "txtReplace", "cmdReplace", "cmdReplaceAll", "lblNote" }) {
        auto *control = bar->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("lblFind"))->buddy(), bar->findField());
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("lblReplace"))->buddy(), bar->replaceField());
}

} // namespace

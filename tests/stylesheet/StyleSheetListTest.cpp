/*
 * Exercises the style sheet list, which keeps two things side by side: the rows in the tree view
 * and the entries of the style file behind them. Rows are tied to entries by name and not by
 * position, so many tests compare both sequences after an action, above all with the two "H1"
 * entries of three.css. Dialogs and message boxes are scripted: their answers are queued first,
 * then the list is called, then the recorded prompts, signals and contents are checked. The last
 * tests cover sorting, which moves rows only, and the format used when saving.
 */
#include "StylesheetTestSupport.h"

#include "stylesheet/StyleSheetList.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// The test framework builds a new fixture for each test, so the recorded prompts and the list
// start empty each time. Members are constructed in the order of declaration, and the list must
// stay after the host because its constructor uses the host's editor and settings.
class StyleSheetListTest : public ::testing::Test {
protected:
    StyleSheetListTest() : list(host.editor, &host.settings) { list.resize(600, 300); }

    // What the user sees, in the current order of display. Compare with entryNames, which gives
    // what would be saved.
    QStringList rowNames() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : list.ListItems())
            names << row->text(0);
        return names;
    }
    // The names in file order. They can differ from the rows in order, number and content.
    QStringList entryNames()
    {
        QStringList names;
        for (const auto &entry : list.styleFile().m_Styles)
            names << entry->StyleName();
        return names;
    }
    // Selects by position, the only way to tell rows with the same name apart. The row must exist,
    // since topLevelItem returns null for an index out of range.
    void select(int row) { list.listView()->topLevelItem(row)->setSelected(true); }

    InstalledFakePrompts prompts;
    FakeHost host;
    StyleSheetList list;
};

TEST_F(StyleSheetListTest, LoadFileShowsOneRowPerEntryWithItsColumns)
{
    ASSERT_FALSE(list.LoadFile(dataPath("three.css")).failed());

    const QTreeWidgetItem *heading = list.listView()->headerItem();
    EXPECT_EQ(heading->text(0), QStringLiteral("Style Name"));
    EXPECT_EQ(heading->text(1), QStringLiteral("Font Family"));
    EXPECT_EQ(heading->text(2), QStringLiteral("Font Size"));
    EXPECT_EQ(heading->text(3), QStringLiteral("Decoration"));
    EXPECT_EQ(heading->text(4), QStringLiteral("Comments"));
    EXPECT_EQ(heading->data(4, Qt::UserRole).toString(), QStringLiteral("colComment"));

    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1" }));
    const QTreeWidgetItem *p = list.ListItems().at(2);
    EXPECT_EQ(p->text(1), QStringLiteral("Arial"));
    EXPECT_EQ(p->text(2), QStringLiteral("9pt"));
    EXPECT_EQ(p->text(4), QStringLiteral("para")); // the comment without its marks
    EXPECT_EQ(list.ListItems().at(1)->text(3), QStringLiteral("underline"));
    EXPECT_EQ(list.FileName(), dataPath("three.css"));
    // Loading leaves the list marked as unsaved. Tests that need to see the mark change therefore
    // call SetFileSaved(true) first.
    EXPECT_FALSE(list.FileSaved());
    // The hidden placeholder the writer adds never becomes a row.
    EXPECT_FALSE(list.Data().isEmpty());
    // SetData adds to the rows already there, so the list is emptied first; otherwise the four
    // rows from the file would still be in front of "B".
    list.Initialise();
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\n\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n"
                                "\tB\r\n\t{ color: red; }\r\n-->\r\n</style>"));
    EXPECT_EQ(rowNames(), L({ "B" }));
}

TEST_F(StyleSheetListTest, AFileThatCannotBeReadIsReturnedAsAnError)
{
    const IoError error = list.LoadFile(dataPath("no-such-file.css"));
    EXPECT_TRUE(error.failed());
    EXPECT_FALSE(error.description.isEmpty());
    // A failed load reports through its return value and leaves no partial rows behind.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(StyleSheetListTest, ViewModeTwoShowsNamesOnlyAndThreeAllColumns)
{
    list.LoadFile(dataPath("three.css"));
    EXPECT_EQ(list.ViewMode(), 3);
    list.SetViewMode(2);
    EXPECT_EQ(list.ViewMode(), 2);
    // Starts at 1 because column 0, the name, stays visible in both modes.
    for (int column = 1; column < 5; ++column)
        EXPECT_TRUE(list.listView()->isColumnHidden(column));
    EXPECT_TRUE(list.listView()->isHeaderHidden());
    list.SetViewMode(3);
    for (int column = 1; column < 5; ++column)
        EXPECT_FALSE(list.listView()->isColumnHidden(column));
}

TEST_F(StyleSheetListTest, NewStyleAddsEntryAndRowOnOkOnly)
{
    list.LoadFile(dataPath("three.css"));
    list.SetFileSaved(true);
    int created = 0;
    QObject::connect(&list, &StyleSheetList::NewStyleCreated, [&] { ++created; });
    ScriptedEditor editor;
    // The answers are used in order: the first cancels, the second accepts with a name, a
    // definition and a comment.
    editor.answers = { { false, {}, {}, {} },
                       { true, QStringLiteral("EM"), QStringLiteral("{ font-size: 14pt; }"), QStringLiteral("new") } };

    list.NewStyle(); // cancelled
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(created, 0);
    // A cancelled dialog must not mark the file as changed, which is why the mark was set to saved
    // above.
    EXPECT_TRUE(list.FileSaved());

    list.NewStyle();
    EXPECT_EQ(editor.shown, 2);
    EXPECT_FALSE(editor.shownWithoutHostList);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1", "EM" }));
    EXPECT_EQ(list.ListItems().at(4)->text(2), QStringLiteral("14pt"));
    EXPECT_EQ(list.ListItems().at(4)->text(4), QStringLiteral("new"));
    ASSERT_EQ(list.styleFile().m_Styles.Count(), 5);
    // The comment is typed without marks and stored with them, while the row shows it without.
    EXPECT_EQ(list.styleFile().m_Styles.Item(5)->Comment(), QStringLiteral("/* new */"));
    EXPECT_TRUE(list.Data().contains(QStringLiteral("\tEM\r\n")));
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(list.FileSaved());
}

TEST_F(StyleSheetListTest, EditAndRenameOfEitherDuplicateRowActOnTheFirstEntry)
{
    list.LoadFile(dataPath("three.css"));
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    ScriptedEditor editor;
    editor.answers = { { true, QStringLiteral("H2"), QStringLiteral("{ font-size: 30pt; }"), {} } };

    // The editor still gets the name "H1", and the lookup by that name stops at the first match,
    // which is entry 2 and not the entry at the selected position.
    select(3); // the second "H1" row
    list.EditStyle();
    ASSERT_EQ(editor.seenNames, L({ "H1" }));
    // Entry 2 is now "H2" with the new size, and entry 4 keeps its name and its blue. The row that
    // changed is the fourth, so row and entry positions no longer agree.
    EXPECT_EQ(entryNames(), L({ "BODY", "H2", "P", "H1" }));
    EXPECT_TRUE(list.styleFile().m_Styles.Item(2)->StyleText().contains(QStringLiteral("30pt")));
    EXPECT_TRUE(list.styleFile().m_Styles.Item(4)->StyleText().contains(QStringLiteral("blue")));
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H2" })); // the selected row shows it
    EXPECT_EQ(edited, 1);

    // The renamed row now finds "H2"; the other "H1" row finds the remaining "H1" entry.
    ASSERT_TRUE(list.CommitRename(list.ListItems().at(1), QStringLiteral("H3")));
    EXPECT_EQ(entryNames(), L({ "BODY", "H2", "P", "H3" }));
    EXPECT_EQ(edited, 2);
}

TEST_F(StyleSheetListTest, EditAndRemoveOnAnEmptyListOrWithoutSelectionDoNothing)
{
    ScriptedEditor editor;
    list.EditStyle();
    list.RemoveStyle();
    list.LoadFile(dataPath("three.css"));
    // Loading selects no row, so the call returns before any dialog, just as it does on the empty
    // list above.
    list.EditStyle(); // no row selected
    list.RemoveStyle();
    EXPECT_EQ(editor.shown, 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(StyleSheetListTest, CancelledEditChangesNothing)
{
    list.LoadFile(dataPath("three.css"));
    // The whole text is compared, so a change to any entry would show, not just one to the
    // selected row.
    const QString before = list.Data();
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    ScriptedEditor editor;
    editor.answers = { { false, {}, {}, {} } };
    select(0);
    list.EditStyle();
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(list.Data(), before);
    EXPECT_EQ(edited, 0);
}

TEST_F(StyleSheetListTest, RemoveAsksAndTakesTheSelectedRowButTheFirstEntryOfItsName)
{
    list.LoadFile(dataPath("three.css"));
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    // Both answers are queued before the first call and taken in turn, one for each question.
    prompts.planAnswer(PromptAnswer::No);
    prompts.planAnswer(PromptAnswer::Yes);

    select(3);
    list.RemoveStyle(); // No
    // Stops the test if there was no question, because the lines below read the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Are you sure you wish to remove this style entry : \"H1\""));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Remove Style"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(edited, 0);

    // The row stays selected after the refusal, so the second call asks about the same one.
    list.RemoveStyle(); // Yes
    // The selected last row goes, but the lookup by name deletes the first "H1" entry. The one
    // left is the blue one, which the next check confirms through StyleDef.
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P" }));
    EXPECT_EQ(entryNames(), L({ "BODY", "P", "H1" }));
    EXPECT_TRUE(list.StyleDef(QStringLiteral("H1")).contains(QStringLiteral("blue")));
    EXPECT_EQ(edited, 1);
    EXPECT_FALSE(list.FileSaved());
}

TEST_F(StyleSheetListTest, RenameIsRefusedForAnyNameAnEntryHas)
{
    list.LoadFile(dataPath("three.css"));
    list.SetFileSaved(true);
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    QTreeWidgetItem *body = list.ListItems().at(0);

    // The comparison is exact, so "body" is free while "BODY" exists, and a row's own current name
    // is refused like any other. The order matters: the accepted "body" is the name from which the
    // "DIV" case starts.
    struct Case {
        const char *newName;
        bool accepted;
    } cases[] = { { "BODY", false }, { "P", false }, { "H1", false }, { "body", true }, { "DIV", true } };
    // Counts refusals so that each one is seen to add exactly one message and an accepted name
    // none.
    int messages = 0;
    for (const Case &c : cases) {
        // Read afresh in each round, because an accepted rename changes what a later refusal would
        // have to restore.
        const QString before = body->text(0);
        const QString name = QString::fromLatin1(c.newName);
        EXPECT_EQ(list.CommitRename(body, name), c.accepted) << c.newName;
        EXPECT_EQ(body->text(0), c.accepted ? name : before) << c.newName;
        EXPECT_EQ(list.styleFile().m_Styles.Item(1)->StyleName(), c.accepted ? name : before) << c.newName;
        if (!c.accepted) {
            ++messages;
            ASSERT_EQ(int(prompts.messages.size()), messages);
            EXPECT_EQ(prompts.messages.back().text,
                      QStringLiteral("Sorry, the style name you entered has already be entered into the list."));
            EXPECT_EQ(prompts.messages.back().title, QStringLiteral("User Error"));
            EXPECT_EQ(prompts.messages.back().icon, PromptIcon::Exclamation);
        }
    }
    // One signal for each of the two accepted names; the three refusals send none.
    EXPECT_EQ(edited, 2);
    EXPECT_FALSE(list.FileSaved());
}

TEST_F(StyleSheetListTest, InPlaceEditorCommitsThroughTheRenameCheck)
{
    list.show();
    list.LoadFile(dataPath("three.css"));
    QTreeWidget *view = list.listView();
    QTreeWidgetItem *row = view->topLevelItem(2);

    auto editTo = [&](const QString &text) {
        view->setCurrentItem(row);
        view->editItem(row, 0);
        // The open editor is a line edit inside the view's viewport, found by type alone, so no
        // earlier one may be left there.
        auto *line = view->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QApplication::processEvents(); // the delegate commits and closes the editor queued
        // Deferred deletions are not carried out by the processEvents call above. Without this
        // step, the next call could find the old line edit and type into it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed line editor
    };
    // A taken name is refused and the row goes back to "P", with one message.
    editTo(QStringLiteral("BODY"));
    EXPECT_EQ(row->text(0), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    editTo(QStringLiteral("PRE"));
    EXPECT_EQ(row->text(0), QStringLiteral("PRE"));
    EXPECT_EQ(list.styleFile().m_Styles.Item(3)->StyleName(), QStringLiteral("PRE"));
}

TEST_F(StyleSheetListTest, DataWrittenTwiceKeepsBothRowsButOnlyTheSecondEntries)
{
    // The second SetData replaces the entries but appends its rows, so "A" is left as a row with
    // no entry behind it. Count follows the rows: 3 rows against 2 entries.
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\nA { color: red; }\r\n-->\r\n</STYLE>"));
    list.SetData(QString()); // empty text does nothing
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\nB { color: red; }\r\nC { color: blue; }\r\n-->\r\n</STYLE>"));
    EXPECT_EQ(rowNames(), L({ "A", "B", "C" }));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(entryNames(), L({ "B", "C" }));

    // The row of "A" matches no entry: it is neither edited nor renamed; removing takes the row only.
    ScriptedEditor editor;
    select(0);
    list.EditStyle();
    EXPECT_EQ(editor.shown, 0);
    // Refused although "Z" is free, because no entry is called "A". No message appears, unlike the
    // refusal of a duplicate name.
    EXPECT_FALSE(list.CommitRename(list.ListItems().at(0), QStringLiteral("Z")));
    EXPECT_TRUE(prompts.messages.empty());
    list.RemoveStyle();
    EXPECT_EQ(rowNames(), L({ "B", "C" }));
    EXPECT_EQ(entryNames(), L({ "B", "C" }));
}

TEST_F(StyleSheetListTest, StyleDefFindsTheFirstEntryByExactName)
{
    list.LoadFile(dataPath("three.css"));
    // "20pt" belongs to the first "H1"; the second one is the blue entry. A name that isn't found
    // gives an empty string and no error.
    EXPECT_TRUE(list.StyleDef(QStringLiteral("H1")).contains(QStringLiteral("20pt")));
    EXPECT_TRUE(list.StyleDef(QStringLiteral("h1")).isEmpty());
    EXPECT_TRUE(list.StyleDef(QStringLiteral("EM")).isEmpty());
}

TEST_F(StyleSheetListTest, SortingByFontSizeTogglesAndLeavesTheFileOrder)
{
    list.LoadFile(dataPath("three.css"));
    const QString fileOrder = list.Data();
    auto sizes = [&] {
        QStringList out;
        for (QTreeWidgetItem *row : list.ListItems())
            out << row->text(0) + QLatin1Char('=') + row->text(2);
        return out;
    };

    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::AscendingOrder);
    // Sizes are compared as text, so "20pt" comes before "9pt" because '2' is less than '9', and
    // empty sizes come first.
    EXPECT_EQ(sizes(), L({ "BODY=", "H1=", "H1=20pt", "P=9pt" }));
    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);
    // Rows with equal sizes keep their order in both directions: BODY stays ahead of H1 in the
    // descending list too. Simply reversing the ascending list would swap them.
    EXPECT_EQ(sizes(), L({ "P=9pt", "H1=20pt", "BODY=", "H1=" }));
    // Sorting is a matter of display: the text and the entries keep the order of the file.
    EXPECT_EQ(list.Data(), fileOrder);
    EXPECT_EQ(entryNames(), L({ "BODY", "H1", "P", "H1" }));
}

TEST_F(StyleSheetListTest, FirstClickOnStyleNameSortsDescendingThroughTheHeading)
{
    list.show();
    list.LoadFile(dataPath("three.css"));
    EXPECT_FALSE(list.Sorted());
    QHeaderView *header = list.listView()->header();
    // A point a little inside the first section, in viewport coordinates, so the click lands on
    // the Style Name heading.
    const QPointF at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    const QPointF global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The events go to the header's viewport, which receives the mouse input, and both are needed
    // because a section counts as clicked only on release.
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    EXPECT_TRUE(list.Sorted());
    // Descending at the first click, whereas the first sort by font size in the test above is
    // ascending.
    EXPECT_EQ(rowNames(), L({ "P", "H1", "H1", "BODY" }));
}

TEST_F(StyleSheetListTest, FormatStyleThreeWritesEveryDefinitionCondensedAlsoAfterRefill)
{
    QTemporaryDir dir;
    // The setting is also passed on to the shared editor, as the next line checks.
    list.SetFormatStyle(3);
    EXPECT_EQ(host.editor.Flag_FormatStyle(), 3);
    list.LoadFile(dataPath("three.css"));
    // The list must therefore apply its own format style when it is refilled and saved, and not
    // rely on what the shared editor holds at that moment.
    host.editor.SetFlag_FormatStyle(1); // someone else used the composer meanwhile
    list.Initialise();
    // Feeds in the same bytes as text, so that this path is tested as well as loading from a file.
    list.SetData(QString::fromUtf8(readBytes(dataPath("three.css"))));

    const QString path = dir.filePath(QStringLiteral("out.css"));
    ASSERT_FALSE(list.Save(path).failed());
    const QString written = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(written.contains(QStringLiteral("\tH1\r\n\t{ font-size: 20pt; text-decoration: underline;}\r\n")));
    // A closing brace on its own indented line is the mark of the longer layouts, so its absence
    // shows that no entry was written in one of them.
    EXPECT_FALSE(written.contains(QStringLiteral("\r\n\t\t}")));
}

} // namespace

#include "common/StylesheetTestSupport.h"

#include "ui/StyleSheetList.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// A statement, a plain rule and a block of nested rules, each with its comment.
const QString keptFixture = QStringLiteral(
    "<STYLE type=\"text/css\">\r\n<!--\r\n"
    "@import url(x.css); /* base */\r\n"
    "P { font-family: Arial; font-size: 9pt; } /* para */\r\n"
    "@media (min-width: 576px) { P { font-size: 12pt; } } /* wide */\r\n"
    "-->\r\n</STYLE>");
// The same text is expected in two places: the note shown when editing a nested block, and the
// refusal of a name such a block can't take. The table of cases below points at these constants,
// so a null pointer can mean that no note is expected.
const QString nestedNote = QStringLiteral("This entry holds nested rules; change it in the text editor.");
const QString statementNote = QStringLiteral("This entry is a statement; change it in the text editor.");

// GoogleTest builds a new fixture for each test, so rows, planned answers and recorded messages
// don't carry over from one test to the next.
class StyleSheetListTest : public ::testing::Test {
protected:
    // The list is given the host's own editor object, not one of its own, so tests can watch or
    // disturb host.editor and see how the list copes.
    StyleSheetListTest() : list(host.editor, &host.settings) { list.resize(600, 300); }

    // Reads column 0 in display order, so after a sort the result differs from the order of the
    // entries.
    QStringList rowNames() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : list.ListItems())
            names << row->text(0);
        return names;
    }
    // Reads the stored entries in file order, whatever the rows show. Compare with rowNames() to
    // see where the two have parted.
    QStringList entryNames()
    {
        QStringList names;
        for (const auto &entry : list.styleFile().m_Styles)
            names << entry->StyleName();
        return names;
    }
    // The row is a zero-based display position and must exist, since topLevelItem returns null
    // outside the range. Entries fetched with Item() count from one, so row 3 of an untouched list
    // goes with Item(4).
    void select(int row) { list.listView()->topLevelItem(row)->setSelected(true); }

    // Members are built in this order and destroyed in reverse. The host has to come before the
    // list, which receives its editor and settings on construction, and it also outlives the list.
    InstalledFakePrompts prompts;
    FakeHost host;
    StyleSheetList list;
};

TEST_F(StyleSheetListTest, LoadFileShowsOneRowPerEntryWithItsColumns)
{
    // An assertion that stops the test, because the rows are indexed by fixed positions further
    // down.
    ASSERT_FALSE(list.LoadFile(dataPath("three.css")).failed());

    const QTreeWidgetItem *heading = list.listView()->headerItem();
    EXPECT_EQ(heading->text(0), QStringLiteral("Style Name"));
    EXPECT_EQ(heading->text(1), QStringLiteral("Font Family"));
    EXPECT_EQ(heading->text(2), QStringLiteral("Font Size"));
    EXPECT_EQ(heading->text(3), QStringLiteral("Decoration"));
    EXPECT_EQ(heading->text(4), QStringLiteral("Comments"));
    // The heading carries an internal key in its user role beside the visible caption, so a change
    // of caption need not change the key.
    EXPECT_EQ(heading->data(4, Qt::UserRole).toString(), QStringLiteral("colComment"));

    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1" }));
    const QTreeWidgetItem *p = list.ListItems().at(2);
    EXPECT_EQ(p->text(1), QStringLiteral("Arial"));
    EXPECT_EQ(p->text(2), QStringLiteral("9pt"));
    EXPECT_EQ(p->text(4), QStringLiteral("para")); // the comment without its marks
    EXPECT_EQ(list.ListItems().at(1)->text(3), QStringLiteral("underline"));
    EXPECT_EQ(list.FileName(), dataPath("three.css"));
    // A fresh load leaves the flag false. Tests that want to see a change clear it must first set
    // it to true themselves.
    EXPECT_FALSE(list.FileSaved());
    // The hidden placeholder the writer adds never becomes a row.
    EXPECT_FALSE(list.Data().isEmpty());
    // Rows pile up over several fills, so the four rows of the file have to be cleared before the
    // next text is set; otherwise "B" would be the fifth row.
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
    // A failed read is reported through the returned error, and the list stays empty.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(StyleSheetListTest, ViewModeTwoShowsNamesOnlyAndThreeAllColumns)
{
    list.LoadFile(dataPath("three.css"));
    EXPECT_EQ(list.ViewMode(), 3);
    list.SetViewMode(2);
    EXPECT_EQ(list.ViewMode(), 2);
    // Column 0 holds the name and stays out of the loop; only the four detail columns are switched
    // by the mode.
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
    // Set by hand so that the checks of FileSaved() mean something: it must survive the cancelled
    // dialog and drop to false only after the accepted one.
    list.SetFileSaved(true);
    int created = 0;
    QObject::connect(&list, &StyleSheetList::NewStyleCreated, [&] { ++created; });
    ScriptedEditor editor;
    // Each answer gives acceptance, name, definition and comment in that order, and each showing
    // uses up the next one. The first showing is cancelled and the second accepted.
    editor.answers = { { false, {}, {}, {} },
                       { true, QStringLiteral("EM"), QStringLiteral("{ font-size: 14pt; }"),
                         QStringLiteral("new") } };

    list.NewStyle(); // cancelled
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(list.FileSaved());

    list.NewStyle();
    EXPECT_EQ(editor.shown, 2);
    EXPECT_FALSE(editor.shownWithoutHostList);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1", "EM" }));
    EXPECT_EQ(list.ListItems().at(4)->text(2), QStringLiteral("14pt"));
    EXPECT_EQ(list.ListItems().at(4)->text(4), QStringLiteral("new"));
    ASSERT_EQ(list.styleFile().m_Styles.Count(), 5);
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

    select(3); // the second "H1" row
    list.EditStyle();
    // The second "H1" row was selected, but the lookup goes by name and stops at the first match.
    // The entry changed is therefore Item(2), which now holds 30pt, and Item(4) keeps its blue
    // definition.
    ASSERT_EQ(editor.seenNames, L({ "H1" }));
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
    // Has no answers planned, since it must not be shown at all. The first two calls meet an empty
    // list, the later two a filled list without a selection.
    ScriptedEditor editor;
    list.EditStyle();
    list.RemoveStyle();
    list.LoadFile(dataPath("three.css"));
    list.EditStyle(); // no row selected
    list.RemoveStyle();
    EXPECT_EQ(editor.shown, 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(StyleSheetListTest, CancelledEditChangesNothing)
{
    list.LoadFile(dataPath("three.css"));
    // The whole written text is compared, so a change to any entry, and not just the selected one,
    // would be noticed.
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
    // Answers are used in the order planned: the first removal is declined, the second goes ahead.
    prompts.planAnswer(PromptAnswer::No);
    prompts.planAnswer(PromptAnswer::Yes);

    select(3);
    list.RemoveStyle(); // No
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Are you sure you wish to remove this style entry : \"H1\""));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Remove Style"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(edited, 0);

    // No new selection is needed, because declining leaves the row selected.
    list.RemoveStyle(); // Yes
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P" }));
    EXPECT_EQ(entryNames(), L({ "BODY", "P", "H1" }));
    // The last row went, but the entry removed was the first "H1", the one with 20pt. What the
    // name finds now is the blue definition that stood last in the file.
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

    // The cases run in order on the same row, so each starts from the name the previous one left.
    // "BODY" is refused although it is the row's own name, while "body" passes because names are
    // compared with case. Three refusals and two accepted names give the two StyleEdited signals
    // counted at the end.
    struct Case {
        const char *newName;
        bool accepted;
    } cases[] = { { "BODY", false }, { "P", false }, { "H1", false }, { "body", true }, { "DIV", true } };
    int messages = 0;
    for (const Case &c : cases) {
        const QString before = body->text(0);
        const QString name = QString::fromLatin1(c.newName);
        EXPECT_EQ(list.CommitRename(body, name), c.accepted) << c.newName;
        // Row and entry must agree after each attempt: both take the new name or both keep the old
        // one.
        EXPECT_EQ(body->text(0), c.accepted ? name : before) << c.newName;
        EXPECT_EQ(list.styleFile().m_Styles.Item(1)->StyleName(), c.accepted ? name : before) << c.newName;
        if (!c.accepted) {
            ++messages;
            ASSERT_EQ(int(prompts.messages.size()), messages);
            EXPECT_EQ(
                prompts.messages.back().text,
                QStringLiteral("Sorry, the style name you entered has already be entered into the list."));
            EXPECT_EQ(prompts.messages.back().title, QStringLiteral("User Error"));
            EXPECT_EQ(prompts.messages.back().icon, PromptIcon::Exclamation);
        }
    }
    EXPECT_EQ(edited, 2);
    EXPECT_FALSE(list.FileSaved());
}

TEST_F(StyleSheetListTest, InPlaceEditorCommitsThroughTheRenameCheck)
{
    // The in-place editor is a child of the view's viewport, so the widget is shown to be used as
    // a user would.
    list.show();
    list.LoadFile(dataPath("three.css"));
    QTreeWidget *view = list.listView();
    QTreeWidgetItem *row = view->topLevelItem(2);

    // Opens the editor on the name cell, types the text and presses Return, so the commit takes
    // the delegate's route to the rename check. A failed assertion in here leaves only the lambda,
    // not the whole test.
    auto editTo = [&](const QString &text) {
        view->setCurrentItem(row);
        view->editItem(row, 0);
        auto *line = view->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QApplication::processEvents(); // the delegate commits and closes the editor queued
        // processEvents() does not deliver deferred deletions here. Without this call the closed
        // line editor could still be a child of the viewport, and the next findChild might return
        // it in place of the new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed line editor
    };
    // "BODY" belongs to another entry, so the cell falls back to "P" and one message appears. The
    // second name is free and reaches the entry too.
    editTo(QStringLiteral("BODY"));
    EXPECT_EQ(row->text(0), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    editTo(QStringLiteral("PRE"));
    EXPECT_EQ(row->text(0), QStringLiteral("PRE"));
    EXPECT_EQ(list.styleFile().m_Styles.Item(3)->StyleName(), QStringLiteral("PRE"));
}

TEST_F(StyleSheetListTest, DataWrittenTwiceKeepsBothRowsButOnlyTheSecondEntries)
{
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\nA { color: red; }\r\n-->\r\n</STYLE>"));
    // Null text must neither add rows nor clear the entries set just before.
    list.SetData(QString()); // empty text does nothing
    list.SetData(
        QStringLiteral("<STYLE>\r\n<!--\r\nB { color: red; }\r\nC { color: blue; }\r\n-->\r\n</STYLE>"));
    EXPECT_EQ(rowNames(), L({ "A", "B", "C" }));
    // Count() counts rows, not entries: three rows stand against two entries, because each fill
    // appends rows but replaces the stored file.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(entryNames(), L({ "B", "C" }));

    // The row of "A" matches no entry: it is neither edited nor renamed; removing takes the row only.
    ScriptedEditor editor;
    select(0);
    list.EditStyle();
    EXPECT_EQ(editor.shown, 0);
    // Returns false without a message, unlike the refusal of a duplicate name, as there is no
    // entry to rename.
    EXPECT_FALSE(list.CommitRename(list.ListItems().at(0), QStringLiteral("Z")));
    EXPECT_TRUE(prompts.messages.empty());
    list.RemoveStyle();
    EXPECT_EQ(rowNames(), L({ "B", "C" }));
    EXPECT_EQ(entryNames(), L({ "B", "C" }));
}

TEST_F(StyleSheetListTest, StyleDefFindsTheFirstEntryByExactName)
{
    list.LoadFile(dataPath("three.css"));
    // Both "H1" entries match, and 20pt belongs to the first. A name that differs only in case, or
    // that doesn't exist, gives empty text.
    EXPECT_TRUE(list.StyleDef(QStringLiteral("H1")).contains(QStringLiteral("20pt")));
    EXPECT_TRUE(list.StyleDef(QStringLiteral("h1")).isEmpty());
    EXPECT_TRUE(list.StyleDef(QStringLiteral("EM")).isEmpty());
}

TEST_F(StyleSheetListTest, SortingByFontSizeTogglesAndLeavesTheFileOrder)
{
    list.LoadFile(dataPath("three.css"));
    const QString fileOrder = list.Data();
    // Joins name and size so that the two "H1" rows can be told apart in the expected order.
    auto sizes = [&] {
        QStringList out;
        for (QTreeWidgetItem *row : list.ListItems())
            out << row->text(0) + QLatin1Char('=') + row->text(2);
        return out;
    };

    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::AscendingOrder);
    // Sizes are compared as text, not as numbers: empty comes first, and "20pt" stands before
    // "9pt" because '2' is less than '9'. Rows with equal sizes, here BODY and the second H1, keep
    // their order in both directions.
    EXPECT_EQ(sizes(), L({ "BODY=", "H1=", "H1=20pt", "P=9pt" }));
    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(sizes(), L({ "P=9pt", "H1=20pt", "BODY=", "H1=" }));
    // Sorting moves rows only. Were the entries moved as well, saving after a click on a heading
    // would reorder the rules and could change which one wins in the cascade.
    EXPECT_EQ(list.Data(), fileOrder);
    EXPECT_EQ(entryNames(), L({ "BODY", "H1", "P", "H1" }));
}

TEST_F(StyleSheetListTest, FirstClickOnStyleNameSortsDescendingThroughTheHeading)
{
    list.show();
    list.LoadFile(dataPath("three.css"));
    EXPECT_FALSE(list.Sorted());
    QHeaderView *header = list.listView()->header();
    // A point just inside the first heading, in viewport coordinates, since the header is a scroll
    // area and gets its mouse events through its viewport.
    const QPointF at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    const QPointF global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The release has to follow the press on the same section, because the header reports a click
    // only when both have arrived.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(rowNames(), L({ "P", "H1", "H1", "BODY" }));
}

TEST_F(StyleSheetListTest, FormatStyleThreeWritesEveryDefinitionCondensedAlsoAfterRefill)
{
    QTemporaryDir dir;
    // The setting is also passed on to the host's shared editor object, which the next check
    // confirms.
    list.SetFormatStyle(3);
    EXPECT_EQ(host.editor.Flag_FormatStyle(), 3);
    list.LoadFile(dataPath("three.css"));
    host.editor.SetFlag_FormatStyle(1); // someone else used the composer meanwhile
    // The refill comes after the shared flag was changed to 1. The saved text must still be
    // condensed, so the list has to go by its own format and not by whatever the flag was left at.
    list.Initialise();
    list.SetData(QString::fromUtf8(readBytes(dataPath("three.css"))));

    const QString path = dir.filePath(QStringLiteral("out.css"));
    ASSERT_FALSE(list.Save(path).failed());
    const QString written = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(
        written.contains(QStringLiteral("\tH1\r\n\t{ font-size: 20pt; text-decoration: underline;}\r\n")));
    // The closing brace on a line of its own belongs to the uncondensed layout; a single one would
    // mean that some definition escaped the format.
    EXPECT_FALSE(written.contains(QStringLiteral("\r\n\t\t}")));
}

TEST_F(StyleSheetListTest, EntriesKeptAsReadAreListedByNameAndChangedInTheTextOnly)
{
    list.SetData(keptFixture);
    // A statement is listed by its whole text including the semicolon, and a nested block by the
    // condition before its brace.
    ASSERT_EQ(rowNames(), L({ "@import url(x.css);", "P", "@media (min-width: 576px)" }));
    int edited = 0;
    int inText = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    QObject::connect(&list, &StyleSheetList::EditInTextRequested, [&] { ++inText; });

    // One line per kind of entry: a statement can be neither edited nor renamed here, a plain rule
    // allows both, and a nested block can be renamed but not edited. The font columns of the
    // nested block stay empty although a rule inside it sets 12pt.
    const struct Case {
        int row;
        const char *fontFamily, *fontSize, *comment;
        const QString *editNote; // null: the entry editor is shown
        const char *renameTo;
        const QString *renameRefusal; // null: the rename is taken
    } cases[] = {
        { 0, "", "", "", &statementNote, "@import url(y.css);", &statementNote },
        { 1, "Arial", "9pt", "para", nullptr, "DIV", nullptr },
        { 2, "", "", "", &nestedNote, "@media (min-width: 768px)", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QTreeWidgetItem *row = list.ListItems().at(c.row);
        EXPECT_EQ(row->text(1), QString::fromUtf8(c.fontFamily));
        EXPECT_EQ(row->text(2), QString::fromUtf8(c.fontSize));
        EXPECT_EQ(row->text(3), QString());
        EXPECT_EQ(row->text(4), QString::fromUtf8(c.comment));

        prompts.messages.clear();
        const int editedBefore = edited;
        const int inTextBefore = inText;
        const QString before = list.Data();
        ScriptedEditor editor;
        // Cancelling keeps the text the same for the plain rule as well, so the comparison with
        // the earlier text holds for all three kinds.
        editor.answers = { { false, {}, {}, {} } };
        // Drops the row selected in the previous round, so that EditStyle() acts on the row of
        // this case.
        list.listView()->clearSelection();
        row->setSelected(true);
        list.EditStyle();
        if (c.editNote) {
            EXPECT_EQ(editor.shown, 0);
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, *c.editNote);
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Edit entry"));
            EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Information);
            EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::Ok);
            // The note comes with exactly one request to carry on in the text, which lets the
            // window take the user there.
            EXPECT_EQ(inText, inTextBefore + 1);
        } else {
            EXPECT_EQ(editor.shown, 1);
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(inText, inTextBefore);
        }
        EXPECT_EQ(list.Data(), before);
        EXPECT_EQ(edited, editedBefore);

        prompts.messages.clear();
        const QString oldName = row->text(0);
        const QString newName = QString::fromUtf8(c.renameTo);
        EXPECT_EQ(list.CommitRename(row, newName), c.renameRefusal == nullptr);
        if (c.renameRefusal) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, *c.renameRefusal);
            // The refusal reuses the wording of the edit note but under the title "User Error", so
            // the title is what tells the two prompts apart.
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("User Error"));
            EXPECT_EQ(row->text(0), oldName);
            EXPECT_EQ(list.Data(), before);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(row->text(0), newName);
            EXPECT_TRUE(list.Data().contains(QLatin1Char('\t') + newName + QStringLiteral("\r\n")));
        }
    }
    // The nested rules under the new condition are written as they were read.
    EXPECT_TRUE(list.Data().contains(
        QStringLiteral("\t@media (min-width: 768px)\r\n\t{ P { font-size: 12pt; } }/* wide */\r\n")));
}

TEST_F(StyleSheetListTest, ANestedBlockTakesOnlyANameThatReadsBackAsTheSameBlock)
{
    list.SetData(keptFixture);
    QTreeWidgetItem *media = list.ListItems().at(2);
    const QString before = list.Data();
    // Each name would break the block apart or come back changed: a brace opens or closes a block
    // too early, a semicolon ends the statement, and an open parenthesis swallows the brace after
    // it. Comments, line breaks, outer spaces, tags and an empty name are refused too.
    const char *refused[] = {
        "@media screen {",      "@media screen }",     "@media a; b",
        "@media /* c */ print", "@media\r\nprint",     "@media (min-width: 1px",
        " @media print",        "<b>@media print</b>", "",
    };
    for (const char *name : refused) {
        prompts.messages.clear();
        EXPECT_FALSE(list.CommitRename(media, QString::fromUtf8(name))) << name;
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        EXPECT_EQ(prompts.messages[0].text, nestedNote) << name;
        EXPECT_EQ(media->text(0), QStringLiteral("@media (min-width: 576px)")) << name;
    }
    EXPECT_EQ(list.Data(), before);
    // Nested rules under a selector are a block of the same kind; the saved text reads back as it.
    EXPECT_TRUE(list.CommitRename(media, QStringLiteral(".card > .body")));
    const QString saved = list.Data();
    // Clears the rows first, since setting text again would append to them. The check is then a
    // true round trip: the saved text is read into an empty list and must be written out
    // identically.
    list.Initialise();
    list.SetData(saved);
    EXPECT_EQ(rowNames(), L({ "@import url(x.css);", "P", ".card > .body" }));
    EXPECT_TRUE(list.styleFile().m_Styles.Item(3)->HoldsNestedRules());
    EXPECT_EQ(list.Data(), saved);
}

TEST_F(StyleSheetListTest, TheEditorLetsGoOfTheListAfterEveryShowing)
{
    ScriptedEditor editor;
    // Held by pointer so that it can be destroyed in mid-test while the host's editor lives on.
    auto gone = std::make_unique<StyleSheetList>(host.editor, &host.settings);
    gone->LoadFile(dataPath("three.css"));
    // Covers both ways out of the dialog: cancelled for the new style, accepted for the edit. The
    // reference to the list must be gone after either.
    editor.answers = { { false, {}, {}, {} }, { true, {}, QStringLiteral("{ color: green; }"), {} } };
    gone->NewStyle(); // cancelled
    EXPECT_EQ(host.editor.HostListRef(), nullptr);
    gone->listView()->topLevelItem(0)->setSelected(true);
    gone->EditStyle();
    ASSERT_EQ(editor.shown, 2);
    // The reference has to be there while the editor is shown and null once it returns; one left
    // behind would dangle after the reset below.
    EXPECT_FALSE(editor.shownWithoutHostList);
    EXPECT_EQ(host.editor.HostListRef(), nullptr);
    gone.reset();

    // Shown for this list, the editor consults this list alone: "BODY" is taken only in the
    // destroyed one.
    editor.answers = { { true, QStringLiteral("BODY"), QStringLiteral("{ color: red; }"), {} } };
    list.NewStyle();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(rowNames(), L({ "BODY" }));
    EXPECT_EQ(host.editor.HostListRef(), nullptr);
}

} // namespace

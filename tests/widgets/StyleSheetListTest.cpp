#include "widgets/StyleSheetList.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "css/StyleSheetText.h"
#include "document/StyleSheetDocument.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

using namespace corvanel;
using namespace corvanel::test;

namespace {

QString sheetPath(const char *fixture)
{
    return dataPath("stylesheet/") + QString::fromUtf8(fixture);
}

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A statement, a plain rule and a block of nested rules, each with its comment.
const QString keptFixture = QStringLiteral(
    "<STYLE type=\"text/css\">\r\n<!--\r\n"
    "@import url(x.css); /* base */\r\n"
    "P { font-family: Arial; font-size: 9pt; } /* para */\r\n"
    "@media (min-width: 576px) { P { font-size: 12pt; } } /* wide */\r\n"
    "-->\r\n</STYLE>");
const QString nestedNote = QStringLiteral("This entry holds nested rules; change it in the text editor.");
const QString statementNote = QStringLiteral("This entry is a statement; change it in the text editor.");

// What the user does in the entry editor when it is shown: fills in name, definition and comment
// and presses OK, or presses Cancel. A null field keeps what the entry held.
struct EditorAnswer {
    bool ok = true;
    QString name;
    QString definition;
    QString comment;
};

// Stands in for the entry editor: answers every showing from a queue, composing the definition with
// the formatter it is given, and counts the showings.
class ScriptedEntryEditor {
public:
    std::vector<EditorAnswer> answers;
    int shown = 0;
    QStringList seenNames; // the entry's name when it was shown (empty for a new one)
    const EditorHostList *names = nullptr;

    StyleEntryEditor editor()
    {
        return [this](const StyleEntryFields *entry, const DefinitionFormatter &formatter,
                      const EditorHostList &list, QWidget *) -> std::optional<StyleEntryFields> {
            ++shown;
            seenNames << (entry ? entry->name : QString());
            names = &list;
            if (answers.empty())
                return std::nullopt;
            const EditorAnswer answer = answers.front();
            answers.erase(answers.begin());
            if (!answer.ok)
                return std::nullopt;
            const StyleEntryFields kept = entry ? *entry : StyleEntryFields();
            return StyleEntryFields { answer.name.isNull() ? kept.name : answer.name,
                                      formatter.Format(answer.definition.isNull() ? kept.definition
                                                                                  : answer.definition),
                                      answer.comment.isNull() ? kept.comment : answer.comment };
        };
    }
};

class StyleSheetListTest : public ::testing::Test {
protected:
    StyleSheetListTest() : list(document, editor.editor()) { list.resize(600, 300); }

    void load(const char *fixture) { ASSERT_FALSE(document.load(sheetPath(fixture)).failed()); }
    QStringList rowNames() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : list.ListItems())
            names << row->text(0);
        return names;
    }
    QStringList entryNames() const
    {
        QStringList names;
        for (const auto &entry : document.entries())
            names << entry->StyleName();
        return names;
    }
    void select(int row) { list.listView()->topLevelItem(row)->setSelected(true); }

    InstalledFakePrompts prompts;
    ScriptedEntryEditor editor;
    StyleSheetDocument document;
    StyleSheetList list;
};

TEST_F(StyleSheetListTest, LoadFileShowsOneRowPerEntryWithItsColumns)
{
    load("three.css");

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
    EXPECT_EQ(document.fileName(), sheetPath("three.css"));
    EXPECT_FALSE(document.isModified());
    // The hidden placeholder the writer adds never becomes a row.
    EXPECT_FALSE(list.Data().isEmpty());
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\n\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n"
                                "\tB\r\n\t{ color: red; }\r\n-->\r\n</style>"));
    EXPECT_EQ(rowNames(), L({ "B" }));
}

TEST_F(StyleSheetListTest, AFileThatCannotBeReadIsReturnedAsAnError)
{
    const IoError error = document.load(sheetPath("no-such-file.css"));
    EXPECT_TRUE(error.failed());
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(StyleSheetListTest, ViewModeTwoShowsNamesOnlyAndThreeAllColumns)
{
    load("three.css");
    EXPECT_EQ(list.ViewMode(), 3);
    list.SetViewMode(2);
    EXPECT_EQ(list.ViewMode(), 2);
    for (int column = 1; column < 5; ++column)
        EXPECT_TRUE(list.listView()->isColumnHidden(column));
    EXPECT_TRUE(list.listView()->isHeaderHidden());
    list.SetViewMode(3);
    for (int column = 1; column < 5; ++column)
        EXPECT_FALSE(list.listView()->isColumnHidden(column));
}

TEST_F(StyleSheetListTest, NewStyleAddsEntryAndRowOnOkOnly)
{
    load("three.css");
    int created = 0;
    QObject::connect(&list, &StyleSheetList::NewStyleCreated, [&] { ++created; });
    editor.answers = { { false, {}, {}, {} },
                       { true, QStringLiteral("EM"), QStringLiteral("{ font-size: 14pt; }"),
                         QStringLiteral("new") } };

    list.NewStyle(); // cancelled
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(document.isModified());

    list.NewStyle();
    EXPECT_EQ(editor.shown, 2);
    EXPECT_EQ(editor.names, &list);
    EXPECT_EQ(rowNames(), L({ "BODY", "H1", "P", "H1", "EM" }));
    EXPECT_EQ(list.ListItems().at(4)->text(2), QStringLiteral("14pt"));
    EXPECT_EQ(list.ListItems().at(4)->text(4), QStringLiteral("new"));
    ASSERT_EQ(document.entryCount(), 5);
    EXPECT_EQ(document.entryAt(4)->Comment(), QStringLiteral("/* new */"));
    EXPECT_TRUE(list.Data().contains(QStringLiteral("\tEM\r\n")));
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(document.isModified());
}

TEST_F(StyleSheetListTest, EditAndRenameOfEitherDuplicateRowActOnTheFirstEntry)
{
    load("three.css");
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    editor.answers = { { true, QStringLiteral("H2"), QStringLiteral("{ font-size: 30pt; }"), {} } };

    select(3); // the second "H1" row
    list.EditStyle();
    ASSERT_EQ(editor.seenNames, L({ "H1" }));
    EXPECT_EQ(entryNames(), L({ "BODY", "H2", "P", "H1" }));
    EXPECT_TRUE(document.entryAt(1)->StyleText().contains(QStringLiteral("30pt")));
    EXPECT_TRUE(document.entryAt(3)->StyleText().contains(QStringLiteral("blue")));
    EXPECT_EQ(rowNames(), entryNames()); // the rows show the entries
    EXPECT_EQ(edited, 1);

    // The remaining "H1" row finds the remaining "H1" entry.
    ASSERT_TRUE(list.CommitRename(list.ListItems().at(3), QStringLiteral("H3")));
    EXPECT_EQ(entryNames(), L({ "BODY", "H2", "P", "H3" }));
    EXPECT_EQ(rowNames(), entryNames());
    EXPECT_EQ(edited, 2);
}

TEST_F(StyleSheetListTest, EditAndRemoveOnAnEmptyListOrWithoutSelectionDoNothing)
{
    list.EditStyle();
    list.RemoveStyle();
    load("three.css");
    list.EditStyle(); // no row selected
    list.RemoveStyle();
    EXPECT_EQ(editor.shown, 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(StyleSheetListTest, CancelledEditChangesNothing)
{
    load("three.css");
    const QString before = list.Data();
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    editor.answers = { { false, {}, {}, {} } };
    select(0);
    list.EditStyle();
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(list.Data(), before);
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(document.undoStack().count(), 0);
}

TEST_F(StyleSheetListTest, RemoveAsksAndTakesTheSelectedRowButTheFirstEntryOfItsName)
{
    load("three.css");
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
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

    list.RemoveStyle(); // Yes
    EXPECT_EQ(rowNames(), L({ "BODY", "P", "H1" })); // the rows show the entries
    EXPECT_EQ(entryNames(), L({ "BODY", "P", "H1" }));
    EXPECT_TRUE(list.StyleDef(QStringLiteral("H1")).contains(QStringLiteral("blue")));
    EXPECT_EQ(edited, 1);
    EXPECT_TRUE(document.isModified());
}

TEST_F(StyleSheetListTest, RenameIsRefusedForAnyNameAnEntryHas)
{
    load("three.css");
    int edited = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    QTreeWidgetItem *body = list.ListItems().at(0);

    // A name left as it was is no rename: nothing happens, and nothing is said.
    struct Case {
        const char *newName;
        bool accepted;
        bool refused;
    } cases[] = { { "BODY", false, false }, { "P", false, true },     { "H1", false, true },
                  { "body", true, false },  { "body", false, false }, { "DIV", true, false } };
    int messages = 0;
    for (const Case &c : cases) {
        const QString before = body->text(0);
        const QString name = QString::fromLatin1(c.newName);
        EXPECT_EQ(list.CommitRename(body, name), c.accepted) << c.newName;
        EXPECT_EQ(body->text(0), c.accepted ? name : before) << c.newName;
        EXPECT_EQ(document.entryAt(0)->StyleName(), c.accepted ? name : before) << c.newName;
        ASSERT_EQ(int(prompts.messages.size()), messages + (c.refused ? 1 : 0)) << c.newName;
        if (c.refused) {
            ++messages;
            EXPECT_EQ(
                prompts.messages.back().text,
                QStringLiteral("Sorry, the style name you entered has already be entered into the list."));
            EXPECT_EQ(prompts.messages.back().title, QStringLiteral("User Error"));
            EXPECT_EQ(prompts.messages.back().icon, PromptIcon::Exclamation);
        }
    }
    EXPECT_EQ(edited, 2);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.undoStack().text(1), QStringLiteral("Rename body to DIV"));
}

TEST_F(StyleSheetListTest, InPlaceEditorCommitsThroughTheRenameCheck)
{
    list.show();
    load("three.css");
    QTreeWidget *view = list.listView();
    QTreeWidgetItem *row = view->topLevelItem(2);

    auto editTo = [&](const QString &text) {
        view->setCurrentItem(row);
        view->editItem(row, 0);
        auto *line = view->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QApplication::processEvents(); // the delegate commits and closes the editor queued
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed line editor
    };
    editTo(QStringLiteral("BODY"));
    EXPECT_EQ(row->text(0), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    // Opened and committed without a change (a click on the selected row, then elsewhere): nothing.
    editTo(QStringLiteral("P"));
    EXPECT_EQ(row->text(0), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(document.undoStack().count(), 0);
    editTo(QStringLiteral("PRE"));
    EXPECT_EQ(row->text(0), QStringLiteral("PRE"));
    EXPECT_EQ(document.entryAt(2)->StyleName(), QStringLiteral("PRE"));
}

TEST_F(StyleSheetListTest, DataWrittenAgainReplacesTheRowsAndEmptyTextDoesNothing)
{
    list.SetData(QStringLiteral("<STYLE>\r\n<!--\r\nA { color: red; }\r\n-->\r\n</STYLE>"));
    list.SetData(QString()); // empty text does nothing
    EXPECT_EQ(rowNames(), L({ "A" }));
    list.SetData(
        QStringLiteral("<STYLE>\r\n<!--\r\nB { color: red; }\r\nC { color: blue; }\r\n-->\r\n</STYLE>"));
    EXPECT_EQ(rowNames(), L({ "B", "C" }));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(entryNames(), L({ "B", "C" }));
}

TEST_F(StyleSheetListTest, StyleDefFindsTheFirstEntryByExactName)
{
    load("three.css");
    EXPECT_TRUE(list.StyleDef(QStringLiteral("H1")).contains(QStringLiteral("20pt")));
    EXPECT_TRUE(list.StyleDef(QStringLiteral("h1")).isEmpty());
    EXPECT_TRUE(list.StyleDef(QStringLiteral("EM")).isEmpty());
}

TEST_F(StyleSheetListTest, SortingByFontSizeTogglesAndLeavesTheFileOrder)
{
    load("three.css");
    const QString fileOrder = list.Data();
    auto sizes = [&] {
        QStringList out;
        for (QTreeWidgetItem *row : list.ListItems())
            out << row->text(0) + QLatin1Char('=') + row->text(2);
        return out;
    };

    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(sizes(), L({ "BODY=", "H1=", "H1=20pt", "P=9pt" }));
    list.SortByColumn(2);
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(sizes(), L({ "P=9pt", "H1=20pt", "BODY=", "H1=" }));
    EXPECT_EQ(list.Data(), fileOrder);
    EXPECT_EQ(entryNames(), L({ "BODY", "H1", "P", "H1" }));
}

TEST_F(StyleSheetListTest, FirstClickOnStyleNameSortsDescendingThroughTheHeading)
{
    list.show();
    load("three.css");
    EXPECT_FALSE(list.Sorted());
    QHeaderView *header = list.listView()->header();
    const QPointF at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    const QPointF global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(rowNames(), L({ "P", "H1", "H1", "BODY" }));
}

// The layout is the list's until it is changed, also after the data is set anew; a save writes the
// text as read, and Reformat all entries composes every definition in the layout.
TEST_F(StyleSheetListTest, FormatStyleThreeWritesEveryDefinitionCondensedAlsoAfterRefill)
{
    QTemporaryDir dir;
    list.SetFormatStyle(3);
    EXPECT_EQ(document.formatStyle(), 3);
    load("three.css");
    const QByteArray original = readBytes(sheetPath("three.css"));
    list.SetData(QString::fromUtf8(original));

    const QString path = dir.filePath(QStringLiteral("out.css"));
    ASSERT_FALSE(document.save(path).failed());
    EXPECT_EQ(readBytes(path), original);
    document.reformatAll();
    ASSERT_FALSE(document.save(path).failed());
    const QString written = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(
        written.contains(QStringLiteral("\tH1\r\n\t{ font-size: 20pt; text-decoration: underline;}\r\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("\r\n\t\t}")));
}

TEST_F(StyleSheetListTest, EntriesKeptAsReadAreListedByNameAndChangedInTheTextOnly)
{
    list.SetData(keptFixture);
    ASSERT_EQ(rowNames(), L({ "@import url(x.css);", "P", "@media (min-width: 576px)" }));
    int edited = 0;
    int inText = 0;
    QObject::connect(&list, &StyleSheetList::StyleEdited, [&] { ++edited; });
    QObject::connect(&list, &StyleSheetList::EditInTextRequested, [&] { ++inText; });

    const struct Case {
        int row;
        const char *fontFamily, *fontSize, *comment;
        const QString *editNote; // null: the entry editor is shown
        const char *renameTo;
        const QString *renameRefusal; // null: the rename is taken
    } cases[] = {
        { 0, "", "", "base", &statementNote, "@import url(y.css);", &statementNote },
        { 1, "Arial", "9pt", "para", nullptr, "DIV", nullptr },
        { 2, "", "", "wide", &nestedNote, "@media (min-width: 768px)", nullptr },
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
        editor.shown = 0;
        editor.answers = { { false, {}, {}, {} } };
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
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("User Error"));
            EXPECT_EQ(row->text(0), oldName);
            EXPECT_EQ(list.Data(), before);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(row->text(0), newName);
            // Only the name changes in the text.
            QString renamed = before;
            renamed.replace(before.indexOf(oldName + QStringLiteral(" {")), oldName.size(), newName);
            EXPECT_EQ(list.Data(), renamed);
        }
    }
    // The nested rules under the new condition are written as they were read.
    EXPECT_TRUE(list.Data().contains(
        QStringLiteral("\r\n@media (min-width: 768px) { P { font-size: 12pt; } } /* wide */\r\n")));
}

// Text after an unclosed comment is one entry kept as read: listed with its first line as its name,
// changed only in the text.
TEST_F(StyleSheetListTest, TextKeptAsReadIsListedAndChangedInTheTextOnly)
{
    list.SetData(QStringLiteral("P { color: red; }\r\n/* never closed\r\nH1 { color: blue; }\r\n"));
    ASSERT_EQ(rowNames(), L({ "P", "/* never closed" }));
    const QString before = list.Data();
    const QString note = QStringLiteral(
        "This entry is text Corvanel could not read as rules, kept as written; change it in the "
        "text editor.");
    editor.shown = 0;
    QTreeWidgetItem *row = list.ListItems().at(1);
    list.listView()->clearSelection();
    row->setSelected(true);
    list.EditStyle();
    EXPECT_EQ(editor.shown, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, note);
    prompts.messages.clear();
    EXPECT_FALSE(list.CommitRename(row, QStringLiteral("H2")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, note);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("User Error"));
    EXPECT_EQ(list.Data(), before);
}

TEST_F(StyleSheetListTest, ANestedBlockTakesOnlyANameThatReadsBackAsTheSameBlock)
{
    list.SetData(keptFixture);
    QTreeWidgetItem *media = list.ListItems().at(2);
    const QString before = list.Data();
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
    list.SetData(saved);
    EXPECT_EQ(rowNames(), L({ "@import url(x.css);", "P", ".card > .body" }));
    EXPECT_TRUE(document.entryAt(2)->HoldsNestedRules());
    EXPECT_EQ(list.Data(), saved);
}

// The rows follow every step of the document's history, also while they are sorted: each row keeps
// showing its own entry's columns.
// Typing anywhere, keys that make and unmake entries among them: after every key the rows are the
// entries of the text read whole, with their comments; undoing every key gives the rows of the start.
TEST_F(StyleSheetListTest, RowsFollowTypedTextKeyByKey)
{
    load("three.css");
    const auto rows = [&] {
        QStringList out;
        for (QTreeWidgetItem *row : list.ListItems())
            out << row->text(0) + QLatin1Char('|') + row->text(4).trimmed();
        return out;
    };
    const auto readWhole = [&] {
        QStringList out;
        const StyleSheetText sheet = StyleSheetText::Read(document.text());
        for (qsizetype i = 0; i < qsizetype(sheet.entries.size()); ++i) {
            const std::shared_ptr<clsStyle> entry = sheet.StyleOf(i);
            QString comment = entry->Comment();
            // As the editor shows it: without its first "/*" and its first "*/".
            for (const QString &mark : { QStringLiteral("/*"), QStringLiteral("*/") })
                if (const qsizetype at = comment.indexOf(mark); at >= 0)
                    comment.remove(at, 2);
            out << entry->StyleName() + QLatin1Char('|') + comment.trimmed();
        }
        return out;
    };
    const QStringList atStart = rows();
    const char *const keys[] = { "}", "{", "x", "\r\n", ";", "/*", "*/", " " };
    quint32 seed = 7;
    for (int n = 0; n < 300; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const qsizetype at = qsizetype((seed >> 8) % quint32(document.text().size() + 1));
        const QString key = QString::fromLatin1(keys[(seed >> 4) % (sizeof keys / sizeof keys[0])]);
        document.typeText({ at, QString(), key });
        ASSERT_EQ(rows(), readWhole()) << "key " << n << " at " << at;
    }
    while (document.undoStack().canUndo())
        document.undoStack().undo();
    EXPECT_EQ(rows(), atStart);
}

TEST_F(StyleSheetListTest, RowsFollowTheDocumentThroughUndoAndRedo)
{
    load("three.css");
    list.SortByColumn(0); // descending
    list.SortByColumn(0); // ascending
    const auto rows = [&] {
        QStringList out;
        for (QTreeWidgetItem *row : list.ListItems())
            out << row->text(0) + QLatin1Char('=') + row->text(2);
        return out;
    };
    const QStringList atStart = rows();
    editor.answers = { { true, QStringLiteral("A"), QStringLiteral("{ font-size: 7pt; }"), {} },
                       { true, {}, QStringLiteral("{ font-size: 8pt; }"), {} } };
    list.NewStyle();
    select(0); // "A", sorted first
    list.EditStyle();
    prompts.planAnswer(PromptAnswer::Yes);
    list.listView()->clearSelection();
    select(4); // "P"
    list.RemoveStyle();
    const QStringList atEnd = rows();
    EXPECT_EQ(atEnd, L({ "A=8pt", "BODY=", "H1=20pt", "H1=" }));

    QUndoStack &stack = document.undoStack();
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.text(0), QStringLiteral("New style A"));
    EXPECT_EQ(stack.text(1), QStringLiteral("Edit A"));
    EXPECT_EQ(stack.text(2), QStringLiteral("Remove P"));
    stack.undo();
    EXPECT_EQ(rows(), L({ "A=8pt", "BODY=", "H1=20pt", "H1=", "P=9pt" }));
    stack.undo();
    EXPECT_EQ(rows(), L({ "A=7pt", "BODY=", "H1=20pt", "H1=", "P=9pt" }));
    stack.undo();
    EXPECT_EQ(rows(), atStart);
    EXPECT_EQ(rowNames().size(), document.entryCount());
    stack.redo();
    stack.redo();
    stack.redo();
    EXPECT_EQ(rows(), atEnd);
}

} // namespace

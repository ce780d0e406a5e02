// The entry editor's Declarations page: the rows show the record, the record follows the rows, a
// switched-off declaration is kept as a comment, and the checks mark the rows they find fault with.
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "css/DeclarationRows.h"
#include "document/StyleSheetDocument.h"
#include "platform/ColourChooser.h"
#include "platform/ModalRunner.h"
#include "ui/frmEditor.h"
#include "widgets/StyleSheetList.h"

#include <QCompleter>
#include <QCursor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::InstalledFakePrompts;

namespace {

class DeclarationsPageTest : public ::testing::Test {
protected:
    InstalledFakePrompts prompts;
    CompositionOptions options;
    frmEditor editor { options };
    QTableWidget *table = editor.findChild<QTableWidget *>(QStringLiteral("grdDeclarations"));
    QTabWidget *tabs = editor.findChild<QTabWidget *>(QStringLiteral("tabOptions"));

    void SetUp() override
    {
        ASSERT_NE(table, nullptr);
        editor.Initalise();
        editor.SetFlag_FormatStyle(3);
    }
    void openPage()
    {
        tabs->setCurrentWidget(editor.findChild<QWidget *>(QStringLiteral("fraDeclarations")));
    }
    QString cell(int row, int column) const { return table->item(row, column)->text(); }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << (table->item(r, 0)->checkState() == Qt::Checked ? QString() : QStringLiteral("off "))
                    + cell(r, 1) + QStringLiteral(": ") + cell(r, 2)
                    + (table->item(r, 3)->checkState() == Qt::Checked ? QStringLiteral(" !important")
                                                                      : QString());
        return out;
    }
    QList<DeclarationRow> declarationRowsShown() const
    {
        QList<DeclarationRow> out;
        for (int r = 0; r < table->rowCount(); ++r)
            out.append({ table->item(r, 0)->checkState() == Qt::Checked, cell(r, 1), cell(r, 2),
                         table->item(r, 3)->checkState() == Qt::Checked });
        return out;
    }
    template <class T>
    T *child(const char *name)
    {
        return editor.findChild<T *>(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(DeclarationsPageTest, ShowsEveryDeclarationOfTheRecordAndTheOtherPagesFollowItsEdits)
{
    editor.SetStyleText(QStringLiteral("{ color: red; display: flex !important; gap: 1rem; /* top: 0; */ }"));
    openPage();
    EXPECT_EQ(rows(),
              (QStringList { QStringLiteral("color: red"), QStringLiteral("display: flex !important"),
                             QStringLiteral("gap: 1rem"), QStringLiteral("off top: 0") }));

    // A value changed on the page is the Colour page's value at once.
    table->item(0, 2)->setText(QStringLiteral("navy"));
    EXPECT_EQ(child<QComboBox>("cboColourForeground")->currentText(), QStringLiteral("navy"));

    // Unticked, a declaration stays in its place as a comment; ticked again, it is back.
    table->item(2, 0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(editor.StyleText().contains(QLatin1String("/* gap: 1rem; */")))
        << editor.StyleText().toStdString();
    table->item(2, 0)->setCheckState(Qt::Checked);
    table->item(3, 0)->setCheckState(Qt::Checked);
    const QString text = editor.StyleText();
    EXPECT_TRUE(text.contains(QLatin1String("gap: 1rem;"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("/*"))) << text.toStdString();

    // The rule's notes, which have no rows, stay through an edit on the page.
    editor.Initalise();
    editor.SetStyleText(QStringLiteral("{ /* why */ color: red; gap: 1rem; /* end */ }"));
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("color: red"), QStringLiteral("gap: 1rem") }))
        << "a definition read in while the page is shown shows there at once";
    table->item(1, 2)->setText(QStringLiteral("2rem"));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ /* why */ color: red; gap: 2rem; /* end */}"));

    // A change on another page shows when the page is shown again.
    tabs->setCurrentIndex(0);
    child<QComboBox>("cboColourForeground")->setEditText(QStringLiteral("teal"));
    openPage();
    EXPECT_TRUE(rows().contains(QStringLiteral("color: teal")))
        << rows().join(QLatin1Char('|')).toStdString();
}

TEST_F(DeclarationsPageTest, RowsAreAddedRemovedAndMoved)
{
    editor.SetStyleText(QStringLiteral("{ --a: 1px; --b: 2px }"));
    openPage();
    ASSERT_EQ(table->rowCount(), 2);
    auto *up = child<QToolButton>("cmdDeclarationUp");
    auto *down = child<QToolButton>("cmdDeclarationDown");
    auto *remove = child<QPushButton>("cmdRemoveDeclaration");
    EXPECT_FALSE(remove->isEnabled());

    table->selectRow(1);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    up->click();
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("--b: 2px"), QStringLiteral("--a: 1px") }));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ --b: 2px; --a: 1px;}"));

    child<QPushButton>("cmdAddDeclaration")->click();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->currentRow(), 1);
    table->item(1, 2)->setText(QStringLiteral("3px"));
    table->item(1, 1)->setText(QStringLiteral("--c"));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ --b: 2px; --c: 3px; --a: 1px;}"));

    table->selectRow(0);
    remove->click();
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ --c: 3px; --a: 1px;}"));
}

TEST_F(DeclarationsPageTest, ChecksMarkTheRowWithAWarningAndSayWhatWasExpected)
{
    editor.SetStyleText(QStringLiteral("{ colour: red; position: middle; width: var(--w); margin: 0 }"));
    openPage();
    struct Expected {
        const char *name;
        bool marked;
        const char *tip;
    } expected[] = { { "colour", true, "unknown property 'colour'" },
                     { "position", true, "expected" },
                     { "width", false, "" },
                     { "margin", false, "" } };
    for (const Expected &e : expected) {
        const QList<QTableWidgetItem *> found = table->findItems(QString::fromLatin1(e.name),
                                                                 Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << e.name;
        QTableWidgetItem *name = found.first();
        EXPECT_EQ(!name->icon().isNull(), e.marked) << e.name;
        EXPECT_TRUE(name->toolTip().contains(QString::fromLatin1(e.tip))) << e.name;
    }
    // While typing a value, the editor's line shows the warning and what was expected.
    QTableWidgetItem *positionName = table->findItems(QStringLiteral("position"), Qt::MatchExactly).first();
    table->editItem(table->item(positionName->row(), 2));
    QLineEdit *line = nullptr;
    for (QLineEdit *l : table->viewport()->findChildren<QLineEdit *>())
        if (l->accessibleName() == QLatin1String("Value"))
            line = l;
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("stickyy"));
    EXPECT_TRUE(line->toolTip().contains(QLatin1String("expected"))) << line->toolTip().toStdString();
    line->setText(QStringLiteral("sticky"));
    EXPECT_TRUE(line->toolTip().isEmpty());
    QTest::keyClick(line, Qt::Key_Escape);

    // Nothing is refused: the value stays as typed, and the warning goes when it is mended.
    QTableWidgetItem *position = table->findItems(QStringLiteral("position"), Qt::MatchExactly).first();
    EXPECT_TRUE(editor.StyleText().contains(QLatin1String("middle")));
    table->item(position->row(), 2)->setText(QStringLiteral("sticky"));
    EXPECT_TRUE(position->icon().isNull());
}

TEST_F(DeclarationsPageTest, UpAndDownStepTheNumberInAValueAndTheColourButtonOpensTheChooser)
{
    editor.SetStyleText(QStringLiteral("{ --pad: 1.5rem 10px; --tint: #ffcc00 }"));
    editor.show();
    QApplication::setActiveWindow(&editor);
    openPage();
    table->setCurrentCell(0, 2);
    table->editItem(table->item(0, 2));
    auto *line = table->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(1);
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(line->text(), QStringLiteral("2.5rem 10px"));
    QTest::keyClick(line, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(line->text(), QStringLiteral("2.4rem 10px"));
    line->setCursorPosition(line->text().size());
    QTest::keyClick(line, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(line->text(), QStringLiteral("2.4rem 20px"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.isVisible()); // Return ended the edit, not the dialog
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("2.4rem 20px"));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ --pad: 2.4rem 20px; --tint: #ffcc00;}"));

    std::optional<QColor> offered;
    ScopedColourChooser chooser([&](const QColor &initial, QWidget *) {
        offered = initial;
        return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
    });
    auto *colour = child<QPushButton>("cmdDeclarationColour");
    table->selectRow(0);
    EXPECT_FALSE(colour->isEnabled());
    table->selectRow(1);
    ASSERT_TRUE(colour->isEnabled());
    EXPECT_FALSE(table->item(1, 2)->icon().isNull()); // the swatch
    colour->click();
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(*offered, QColor(255, 204, 0));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ --pad: 2.4rem 20px; --tint: #123456;}"));

    // The swatch itself opens the chooser; the rest of the cell does not.
    offered.reset();
    const QRect cell = table->visualItemRect(table->item(1, 2));
    QCursor::setPos(
        table->viewport()->mapToGlobal(cell.topLeft() + QPoint(cell.width() - 5, cell.height() / 2)));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      cell.topLeft() + QPoint(cell.width() - 5, cell.height() / 2));
    EXPECT_FALSE(offered.has_value());
    const QPoint swatch = cell.topLeft() + QPoint(8, cell.height() / 2);
    QCursor::setPos(table->viewport()->mapToGlobal(swatch));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, swatch);
    EXPECT_EQ(offered, QColor(0x12, 0x34, 0x56));
    editor.hide();
}

TEST_F(DeclarationsPageTest, CompletionOffersPropertiesKeywordsAndTheSheetsCustomPropertiesInAPopUp)
{
    editor.SetSheetCustomProperties(
        QStringLiteral(":root { --bs-blue: #0d6efd; }\n@media print { .x { --gap: 1px } }"));
    editor.SetStyleText(QStringLiteral("{ color: red; --own: 2px }"));
    editor.show();
    openPage();
    const auto completions = [this](int row, int column) {
        table->editItem(table->item(row, column));
        QLineEdit *line = nullptr;
        for (QLineEdit *l : table->viewport()->findChildren<QLineEdit *>())
            if (l->accessibleName() == (column == 1 ? QLatin1String("Property") : QLatin1String("Value")))
                line = l;
        QStringList words;
        if (line && line->completer()) {
            EXPECT_EQ(line->completer()->completionMode(), QCompleter::PopupCompletion);
            words = qobject_cast<QStringListModel *>(line->completer()->model())->stringList();
        }
        if (line) {
            line->setAccessibleName(QString()); // not found again once closed
            QTest::keyClick(line, Qt::Key_Escape);
        }
        return words;
    };
    const QStringList values = completions(0, 2);
    for (const char *word :
         { "lightyellow", "currentColor", "inherit", "var(--bs-blue)", "var(--gap)", "var(--own)" })
        EXPECT_TRUE(values.contains(QString::fromLatin1(word))) << word;
    const QStringList names = completions(0, 1);
    EXPECT_TRUE(names.contains(QStringLiteral("border-radius")));
    EXPECT_TRUE(names.contains(QStringLiteral("gap")));
    editor.hide();
}

// OK writes the declarations in the order the page shows: the rule's as written, or as the user
// arranged the rows, the other pages' declarations included (before: a moved colour or font size,
// and every rule written in another order, came back in the order Corvanel composes the record).
// A new entry and a rule written in Corvanel's order are composed as before.
TEST_F(DeclarationsPageTest, OkWritesTheDeclarationsInTheOrderThePageShows)
{
    struct Case {
        const char *written; // null: a new entry, made on the other pages
        std::vector<std::pair<int, int>> moves; // (row, step) on the page
        const char *otherPageColour; // typed on the Colour page afterwards, or null
        const char *expected;
    } cases[] = {
        // The order as written is kept, also through a change on another page.
        { "{ margin: 0; --x: 1; color: red; font-size: 9pt }",
          {},
          nullptr,
          "{ margin: 0; --x: 1; color: red; font-size: 9pt;}" },
        { "{ margin: 0; --x: 1; color: red; font-size: 9pt }",
          {},
          "navy",
          "{ margin: 0; --x: 1; color: navy; font-size: 9pt;}" },
        // Rows moved: they stand where they were put, the others keep the order they were written in.
        { "{ margin: 0; --x: 1; color: red; font-size: 9pt }",
          { { 3, -1 } },
          nullptr,
          "{ margin: 0; --x: 1; font-size: 9pt; color: red;}" },
        { "{ margin: 0; --x: 1; color: red; font-size: 9pt }",
          { { 0, 1 }, { 1, 1 } },
          "navy",
          "{ --x: 1; color: navy; margin: 0; font-size: 9pt;}" },
        // A switched-off declaration and a note move with the page's order too.
        { "{ color: red; /* top: 0; */ --y: 2 }",
          { { 2, -1 }, { 1, -1 } },
          nullptr,
          "{ --y: 2; color: red; /* top: 0; */}" },
        // Composed as before: a rule in Corvanel's order, a new entry, and a declaration made on
        // another page among those written (before the first one Corvanel composes after it).
        { "{ font-size: 9pt; color: red; margin: 0 }",
          {},
          "navy",
          "{ font-size: 9pt; color: navy; margin: 0;}" },
        { nullptr, {}, "navy", "{ color: navy;}" },
        { "{ margin: 0 }", {}, "navy", "{ color: navy; margin: 0;}" },
        { "{ margin: 0; --x: 1 }", {}, "navy", "{ color: navy; margin: 0; --x: 1;}" },
        { "{ --x: 1; margin: 0 }", {}, "navy", "{ --x: 1; color: navy; margin: 0;}" },
    };
    for (const Case &c : cases) {
        editor.Initalise();
        if (c.written)
            editor.SetStyleText(QString::fromLatin1(c.written));
        openPage();
        for (const auto &[row, step] : c.moves) {
            table->selectRow(row);
            child<QToolButton>(step < 0 ? "cmdDeclarationUp" : "cmdDeclarationDown")->click();
        }
        if (c.otherPageColour) {
            tabs->setCurrentIndex(1);
            child<QComboBox>("cboColourForeground")->setEditText(QString::fromLatin1(c.otherPageColour));
        }
        const char *what = c.written ? c.written : "a new entry";
        EXPECT_EQ(editor.StyleText(), QString::fromLatin1(c.expected)) << what;
        // What OK writes is what the page shows.
        openPage();
        EXPECT_TRUE(ReadDeclarationRows(editor.StyleText()) == declarationRowsShown()) << what;
    }
}

// The "Other declarations" box of the Style Settings page is checked and completed as the
// Declarations page is (before: it took raw text without either).
TEST_F(DeclarationsPageTest, OtherDeclarationsBoxIsCheckedLikeThePage)
{
    auto *box = child<QPlainTextEdit>("txtOtherDeclarations");
    auto *sign = child<QLabel>("lblOtherDeclarationsCheck");
    ASSERT_NE(sign, nullptr);
    struct Case {
        const char *text;
        QStringList marked; // the declarations underlined, in order
        const char *tip; // in the sign's tool tip
    } cases[] = {
        { "cursor: hand", { QStringLiteral("cursor: hand") }, "invalid value for 'cursor': expected" },
        { "gap: 1rem\ncolour: red", { QStringLiteral("colour: red") }, "unknown property 'colour'" },
        { "gap: 1rem;  display: flexx ;width: var(--w)",
          { QStringLiteral("display: flexx") },
          "invalid value for 'display'" },
        // Not judged: a variable, a switched-off declaration, a note; nothing to find in good ones.
        { "width: var(--w)\n/* top: nonsense; */\n/* a note */ z-index: 2", {}, "" },
    };
    for (const Case &c : cases) {
        box->setPlainText(QString::fromLatin1(c.text));
        QStringList marked;
        for (const QTextEdit::ExtraSelection &mark : box->extraSelections())
            marked << mark.cursor.selectedText();
        EXPECT_EQ(marked, c.marked) << c.text;
        EXPECT_EQ(!sign->isHidden(), !c.marked.isEmpty()) << c.text;
        EXPECT_TRUE(sign->toolTip().contains(QString::fromLatin1(c.tip))) << sign->toolTip().toStdString();
    }

    // Over a marked declaration, the tool tip says what was expected.
    editor.show();
    tabs->setCurrentWidget(child<QWidget>("fraStyleSettings"));
    box->setPlainText(QStringLiteral("gap: 1rem\ncursor: hand"));
    QTextCursor at(box->document());
    at.setPosition(13);
    const QPoint over = box->cursorRect(at).center();
    QHelpEvent help(QEvent::ToolTip, over, box->viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(box->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("invalid value for 'cursor'")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
    editor.hide();

    // A switched-off declaration the box shows stays one through an edit of the box (before: its
    // ";" cut it in two and the rule lost the comment's end).
    editor.Initalise();
    editor.SetStyleText(QStringLiteral("{ color: red; /* top: 0; */ cursor: pointer }"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("/* top: 0; */\ncursor: pointer"));
    box->setPlainText(box->toPlainText() + QStringLiteral("\nzoom: 1"));
    EXPECT_EQ(editor.StyleText(), QStringLiteral("{ color: red; /* top: 0; */ cursor: pointer; zoom: 1;}"));
}

TEST_F(DeclarationsPageTest, OtherDeclarationsBoxCompletesNamesKeywordsAndCustomProperties)
{
    editor.SetSheetCustomProperties(QStringLiteral(":root { --bs-blue: #0d6efd; }"));
    auto *box = child<QPlainTextEdit>("txtOtherDeclarations");
    editor.show();
    QApplication::setActiveWindow(&editor);
    tabs->setCurrentWidget(child<QWidget>("fraStyleSettings"));
    box->setFocus();
    QCompleter *completer = nullptr;
    for (QCompleter *c : editor.findChildren<QCompleter *>())
        if (c->widget() == box)
            completer = c;
    ASSERT_NE(completer, nullptr);
    const auto offered = [&] {
        QStringList words;
        for (int i = 0; i < completer->completionCount(); ++i) {
            completer->setCurrentRow(i);
            words << completer->currentCompletion();
        }
        return words;
    };

    QTest::keyClicks(box, QStringLiteral("backgr"));
    EXPECT_TRUE(completer->popup()->isVisible());
    EXPECT_TRUE(offered().contains(QStringLiteral("background-color")));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("backgr")); // nothing filled in behind the user's back
    // Enter takes the word chosen in the list (not a new line); with none chosen it is a new line.
    const QStringList words = offered();
    completer->popup()->setCurrentIndex(
        completer->completionModel()->index(int(words.indexOf(QStringLiteral("background-color"))), 0));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("background-color"));
    EXPECT_FALSE(completer->popup()->isVisible());

    QTest::keyClicks(box, QStringLiteral(": lightgo"));
    EXPECT_EQ(offered(), QStringList { QStringLiteral("lightgoldenrodyellow") });
    QTest::keyClicks(box, QStringLiteral("ldenrodyellow"));
    EXPECT_FALSE(completer->popup()->isVisible()); // the word is whole
    QTest::keyClicks(box, QStringLiteral(" lightgo"));
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Backspace); // handed to the box
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_TRUE(box->toPlainText().endsWith(QLatin1String("lightgoldenrodyellow lightg\n")))
        << box->toPlainText().toStdString();
    box->setPlainText(QStringLiteral("background-color: lightgoldenrodyellow\n"));
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("color: var(--b"));
    EXPECT_EQ(offered(), QStringList { QStringLiteral("var(--bs-blue)") });
    EXPECT_EQ(editor.StyleText(),
              QStringLiteral("{ color: var(--b; background-color: lightgoldenrodyellow;}"))
        << "what was typed stays as typed";
    editor.hide();
}

// From the list through the editor into the style sheet: the order OK writes is the order the sheet
// keeps, and a later edit on another page keeps it (before: the sheet composed every edited entry
// in Corvanel's order again).
TEST_F(DeclarationsPageTest, TheStyleSheetKeepsTheOrderOkWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.css"));
    ASSERT_TRUE(QFile::copy(corvanel::test::dataPath("stylesheet/three.css"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    StyleSheetDocument document;
    document.setCompositionOptions(&options);
    ASSERT_FALSE(document.load(path).failed());
    document.setFormatStyle(3);
    StyleSheetList list(document,
                        [this](const StyleEntryFields *entry, const DefinitionFormatter &formatter,
                               const EditorHostList &names, QWidget *owner) {
                            return editor.EditEntry(entry, formatter.layout, names, owner);
                        });
    const auto edit = [&](const std::function<void()> &act) {
        ScopedModalHandler handler([&](QDialog &dialog) {
            act();
            child<QPushButton>("cmdOK")->click();
            return dialog.result();
        });
        list.listView()->topLevelItem(1)->setSelected(
            true); // H1 { font-size: 20pt; text-decoration: underline; }
        list.EditStyle();
    };
    edit([&] {
        openPage();
        table->selectRow(1);
        child<QToolButton>("cmdDeclarationUp")->click();
    });
    EXPECT_EQ(document.entryAt(1)->StyleText(),
              QStringLiteral("{ text-decoration: underline; font-size: 20pt;}"));
    edit([&] {
        tabs->setCurrentIndex(0);
        child<QComboBox>("cboSize")->setEditText(QStringLiteral("22pt"));
    });
    EXPECT_EQ(document.entryAt(1)->StyleText(),
              QStringLiteral("{ text-decoration: underline; font-size: 22pt;}"));
    EXPECT_TRUE(document.text().contains(QLatin1String("{ text-decoration: underline; font-size: 22pt;}")));
}

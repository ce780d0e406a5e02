#include "css/DeclarationRows.h"
#include "css/StyleDefinitionModel.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

DeclarationRow row(bool enabled, const char *name, const char *value, bool important = false)
{
    return { enabled, QString::fromLatin1(name), QString::fromLatin1(value), important };
}

} // namespace

TEST(DeclarationRows, ReadsDeclarationsAndSwitchedOffCommentsInTheirOrder)
{
    const QList<DeclarationRow> rows = ReadDeclarationRows(
        QStringLiteral("{ color: red !important; /* margin: 0; */ /* a note */\n"
                       "\tbackground: url(data:image/png;base64,AA==) no-repeat; content: \"a;b\"; --bs-gap: "
                       "1rem; junk; }"));
    const QList<DeclarationRow> expected {
        row(true, "color", "red", true),
        row(false, "margin", "0"),
        row(true, "background", "url(data:image/png;base64,AA==) no-repeat"),
        row(true, "content", "\"a;b\""),
        row(true, "--bs-gap", "1rem"),
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(ReadDeclarationRows(QStringLiteral("{ }")).isEmpty());
}

TEST(DeclarationRows, UntickingKeepsTheDeclarationAsACommentAndTickingRestoresIt)
{
    QList<DeclarationRow> rows = ReadDeclarationRows(
        QStringLiteral("{ color: red; margin: 0 auto !important }"));
    ASSERT_EQ(rows.size(), 2);
    rows[1].enabled = false;
    const QString off = WriteDeclarationRows(rows);
    EXPECT_EQ(off, QStringLiteral("{ color: red; /* margin: 0 auto !important; */ }"));

    // Through the editor's record and back: the switched-off declaration stays in its place.
    StyleDefinitionModel model;
    model.Flag_FormatStyle = 3;
    model.SetStyleText(off);
    QList<DeclarationRow> back = ReadDeclarationRows(model.StyleText());
    EXPECT_EQ(back, rows);

    back[1].enabled = true;
    EXPECT_EQ(WriteDeclarationRows(back), QStringLiteral("{ color: red; margin: 0 auto !important; }"));
    EXPECT_EQ(WriteDeclarationRows({ row(true, "", "x"), row(true, "top", "0") }),
              QStringLiteral("{ top: 0; }"));
}

// A declaration holding "*/" would end its own comment and leave the rest outside it (before: the
// unticked `content: "*/"` became `/* content: "*/"; */`, a stray `"; */` in the rule): it stays on.
TEST(DeclarationRows, ADeclarationHoldingTheCommentsEndStaysOn)
{
    const DeclarationRow quote = row(false, "content", "\"*/\"");
    EXPECT_FALSE(CanSwitchOff(quote));
    EXPECT_TRUE(CanSwitchOff(row(false, "content", "\"/*\"")));
    const QString written = WriteDeclarationRows({ quote, row(false, "top", "0") });
    EXPECT_EQ(written, QStringLiteral("{ content: \"*/\"; /* top: 0; */ }"));
    const QList<DeclarationRow> back = ReadDeclarationRows(written);
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(back[0].enabled);
    EXPECT_EQ(back[0].value, QStringLiteral("\"*/\""));
}

// The page lists the record's declarations in the order of the entry as written (before: in the
// order the record is composed in, font-size first whatever the rule said). One the entry did not
// have (gap) stands before the next one that the record composes after it.
TEST(DeclarationRows, TheRowsFollowTheOrderOfTheEntryAsWritten)
{
    const QList<DeclarationRow> composed = ReadDeclarationRows(QStringLiteral(
        "{ font-size: 1rem; color: red; margin-top: 0; margin-right: auto; display: flex; gap: 1px; "
        "background: white; background: linear-gradient(red, blue); }"));
    const QList<DeclarationRow> written = ReadDeclarationRows(
        QStringLiteral("{ display: flex; background: white; margin: 0 auto; color: red; "
                       "background: linear-gradient(red, blue); font-size: 1rem }"));
    QStringList order;
    for (const DeclarationRow &r : InOrderOf(composed, written))
        order << r.name + QLatin1Char('=') + r.value;
    EXPECT_EQ(order,
              (QStringList { QStringLiteral("display=flex"), QStringLiteral("gap=1px"),
                             QStringLiteral("background=white"), QStringLiteral("margin-top=0"),
                             QStringLiteral("margin-right=auto"), QStringLiteral("color=red"),
                             QStringLiteral("background=linear-gradient(red, blue)"),
                             QStringLiteral("font-size=1rem") }));
    // Without a reference the record's order stands.
    EXPECT_EQ(InOrderOf(composed, {}), composed);
}

// The composed definition with its declarations in an order the user gave: rebuilt in the layout, a
// note going with the declaration after it; the composed text itself when the order is its own.
TEST(DeclarationRows, ArrangingAComposedDefinitionKeepsItsLayout)
{
    struct Case {
        const char *composed;
        const char *order;
        int layout;
        const char *expected;
    } cases[] = {
        { "{ font-size: 9pt; color: red; --x: 1;}", "{ --x: 1; color: red; font-size: 9pt }", 3,
          "{ --x: 1; color: red; font-size: 9pt;}" },
        { "{\t\t\r\n\t\tcolor: red;\r\n\t\tmargin-top: 0;\r\n\t\t}", "{ margin: 0; color: red }", 1,
          "{\t\t\r\n\t\tmargin-top: 0;\r\n\t\tcolor: red;\r\n\t\t}" },
        { "{\r\n\t\t color: red; /* why */ top: 0; /* off: 1; */ /* end */\r\n\t\t}",
          "{ top: 0; off: 1; color: red }", 2,
          "{\r\n\t\t /* why */ top: 0; /* off: 1; */ color: red; /* end */\r\n\t\t}" },
        { "color: red;top: 0;", "{ top: 0; color: red }", 0, "top: 0;color: red;" },
        { "{\t\t\r\n\t\t/* n */ color: red;\r\n\t\ttop: 0;\r\n\t\t/* end */\r\n\t\t}",
          "{ top: 0; color: red }", 1,
          "{\t\t\r\n\t\ttop: 0;\r\n\t\t/* n */ color: red;\r\n\t\t/* end */\r\n\t\t}" },
        // The order as composed, or names the reference does not hold: nothing to rearrange.
        { "{border-style: solid; color: red;}", "{ border-style: solid; color: red }", 3,
          "{border-style: solid; color: red;}" },
        { "{ color: red; --a: 1;}", "{ --b: 2 }", 3, "{ color: red; --a: 1;}" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArrangeDeclarations(QString::fromLatin1(c.composed),
                                      ReadDeclarationRows(QString::fromLatin1(c.order)), c.layout),
                  QString::fromLatin1(c.expected))
            << c.composed;
}

// The page has no rows for notes: writing its rows keeps the notes of the definition they came from,
// each before the row it stood before (before: an edit on the page dropped every note of the rule).
TEST(DeclarationRows, WritingTheRowsKeepsTheNotesOfTheRule)
{
    const QString from = QStringLiteral(
        "{ /* why */ color: red; /* a */ /* b */ gap: 1px; top: 0; /* end */ }");
    struct Case {
        QList<DeclarationRow> rows;
        const char *written;
    } cases[] = {
        { { row(true, "color", "red"), row(true, "gap", "1px"), row(true, "top", "0") },
          "{ /* why */ color: red; /* a */ /* b */ gap: 1px; top: 0; /* end */ }" },
        // Moved, switched off, changed: the notes go with their declarations.
        { { row(false, "gap", "2px"), row(true, "top", "0"), row(true, "color", "red") },
          "{ /* a */ /* b */ /* gap: 2px; */ top: 0; /* why */ color: red; /* end */ }" },
        // A row removed: its note is kept at the end.
        { { row(true, "gap", "1px"), row(true, "top", "0") },
          "{ /* a */ /* b */ gap: 1px; top: 0; /* why */ /* end */ }" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WriteDeclarationRows(c.rows, from), QString::fromLatin1(c.written));
}

// The word being typed in a line of declarations, for completion: a property name, or a value of the
// property before the ":" of its own declaration.
TEST(DeclarationRows, TheWordTypedAtTheCaret)
{
    struct Case {
        const char *line; // "|" marks the caret
        const char *word;
        const char *property; // null: a name is being typed
    } cases[] = {
        { "backgr|", "backgr", nullptr },
        { "color: red; marg|", "marg", nullptr },
        { "color: li|", "li", "color" },
        { "transition: color 1s, opac|ity 2s", "opac", "transition" },
        { "width: var(--g|", "var(--g", "width" },
        { "/* a */ display: fl|", "fl", "display" },
        { "color: |", "", "color" },
    };
    for (const Case &c : cases) {
        QString line = QString::fromLatin1(c.line);
        const qsizetype caret = line.indexOf(QLatin1Char('|'));
        line.remove(caret, 1);
        const TypedWord typed = TypedWordAt(line, caret);
        EXPECT_EQ(typed.word, QString::fromLatin1(c.word)) << c.line;
        EXPECT_EQ(typed.inValue, c.property != nullptr) << c.line;
        EXPECT_EQ(typed.property, c.property ? QString::fromLatin1(c.property) : QString()) << c.line;
        EXPECT_EQ(line.mid(typed.start, typed.word.size()), typed.word) << c.line;
    }
}

#include "widgets/CssHighlighter.h"
#include "widgets/RichTextBox.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <ostream>

using namespace corvanel;
using Kind = CssHighlighter::Kind;

namespace {

// One letter per kind: "." plain, m markup, c comment, a at-rule, s selector, p property, v value,
// q string; "?" for a format that is none of the highlighter's.
const std::pair<Kind, char> letters[] = {
    { Kind::Markup, 'm' },   { Kind::Comment, 'c' }, { Kind::AtRule, 'a' }, { Kind::Selector, 's' },
    { Kind::Property, 'p' }, { Kind::Value, 'v' },   { Kind::String, 'q' },
};

char letterFor(const QTextCharFormat &format)
{
    for (const auto &[kind, letter] : letters) {
        if (format == CssHighlighter::format(kind))
            return letter;
    }
    return '?';
}

// The kinds the highlighter gave each character of a line, one letter each.
std::string kindsOfLine(const QTextBlock &block)
{
    std::string line(size_t(block.length() - 1), '.');
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (int k = range.start; k < range.start + range.length; ++k)
            line[size_t(k)] = letterFor(range.format);
    }
    return line;
}

// The kinds the highlighter gave each character, one line of letters per block, joined by "\n".
std::string kindsOf(const QTextDocument &document)
{
    std::string out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += '\n';
        out += kindsOfLine(block);
    }
    return out;
}

std::string highlighted(const char *text)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(text));
    CssHighlighter highlighter(&document);
    return kindsOf(document);
}

struct Case {
    const char *what;
    const char *text;
    const char *kinds;
};

// Lines are joined by "\n" in both columns; each letter stands under its character.
const Case cases[] = {
    { "declarations on one line", "A { color: red; margin: 0 }", "s...ppppp..vvv..pppppp..v.." },
    { "the style sheet file as Corvanel writes it",
      "<STYLE type=\"text/css\">\n"
      "<!--\n"
      "\tBODY\n"
      "\t{\n"
      "\t\tcolor: red;\n"
      "\t}/* main */\n"
      "\n"
      "-->\n"
      "</style>",
      "mmmmmmmmmmmmmmmmmmmmmmm\n"
      "mmmm\n"
      ".ssss\n"
      "..\n"
      "..ppppp..vvv.\n"
      "..cccccccccc\n"
      "\n"
      "mmm\n"
      "mmmmmmmm" },
    { "a tag spanning lines ends at its \">\"",
      "<STYLE type=\"text/css\"\n"
      " title=\"x\">\n"
      "H1 {}",
      "mmmmmmmmmmmmmmmmmmmmmm\n"
      "mmmmmmmmmmm\n"
      "ss..." },
    { "comment marks and a rule on one line", "<!-- H1 {} -->", "mmmm.ss....mmm" },
    { "selectors with classes, ids, pseudo-classes and commas", "a:link, H1 P.x #id {}",
      "sssssss.ss.sss.sss..." },
    { "a comment inside a value keeps the value going on the next line",
      "A { color: /* x\n"
      " y */ red }",
      "s...ppppp..cccc\n"
      "ccccc.vvv.." },
    { "a value continued on the next line",
      "A { font-family: Arial,\n"
      "  serif; color: red }",
      "s...ppppppppppp..vvvvvv\n"
      "..vvvvv..ppppp..vvv.." },
    { "a string continued by an escaped line break",
      "A { content: \"one\\\n"
      "two\" }",
      "s...ppppppp..qqqqq\n"
      "qqqq.." },
    { "a string left open ends with its line",
      "A { font: \"Arial\n"
      "}\n"
      "B { color: red }",
      "s...pppp..qqqqqq\n"
      ".\n"
      "s...ppppp..vvv.." },
    { "braces and semicolons inside strings and comments do not count",
      "A { content: \"};\" /* } */ }\n"
      "B {}",
      "s...ppppppp..qqqq.ccccccc..\n"
      "s..." },
    { "a grouping at-rule holds rules",
      "@media screen {\n"
      "  H1 { color: red }\n"
      "}\n"
      "P { margin: 0 }",
      "aaaaaa.vvvvvv..\n"
      "..ss...ppppp..vvv..\n"
      ".\n"
      "s...pppppp..v.." },
    { "an at-rule ended by a semicolon, then a rule",
      "@import url(\"a.css\");\n"
      "H1 {}",
      "aaaaaaa.vvvvqqqqqqqv.\n"
      "ss..." },
    { "an at-rule whose block holds declarations", "@page { margin: 1in }", "aaaaa...pppppp..vvv.." },
    { "the closing STYLE tag ends an open block and comment",
      "A { color: red /* open\n"
      "-->\n"
      "</Style>\n"
      "B",
      "s...ppppp..vvv.ccccccc\n"
      "ccc\n"
      "mmmmmmmm\n"
      "s" },
    { "a \">\" outside a tag is part of a selector", "A > B {}", "s.s.s..." },
    // The reader takes an escaped character as part of the name it stands in, so the colours do too.
    { "an escaped quote in a selector starts no string", ".it\\'s { color: red }", "ssssss...ppppp..vvv.." },
    { "an escaped colon in a property name ends no name", "A { a\\:b: c }", "s...pppp..v.." },
    { "an escaped brace in a selector opens no block",
      ".a\\{ { color: red }\n"
      "B {}",
      "ssss...ppppp..vvv..\n"
      "s..." },
    { "a closing STYLE tag ends the block even after a backslash in a string", "A { content: \"\\</style> B",
      "s...ppppppp..qqmmmmmmmm.s" },
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

class CssHighlighterCases : public ::testing::TestWithParam<Case> { };

TEST_P(CssHighlighterCases, ColoursEachCharacter)
{
    EXPECT_EQ(highlighted(GetParam().text), GetParam().kinds) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Texts, CssHighlighterCases, ::testing::ValuesIn(cases));

TEST(CssHighlighter, EveryKindHasItsOwnColourAndPlainTextNone)
{
    QSet<QRgb> seen;
    for (const auto &[kind, letter] : letters) {
        const QColor colour = CssHighlighter::colour(kind);
        ASSERT_TRUE(colour.isValid()) << letter;
        EXPECT_FALSE(seen.contains(colour.rgb())) << letter;
        seen.insert(colour.rgb());
        EXPECT_EQ(CssHighlighter::format(kind).foreground().color(), colour) << letter;
    }
    EXPECT_FALSE(CssHighlighter::colour(Kind::Plain).isValid());
    EXPECT_FALSE(CssHighlighter::format(Kind::Plain).hasProperty(QTextFormat::ForegroundBrush));
}

// Typing re-colours the lines whose state the edit changes, and only the text's own lines.
TEST(CssHighlighter, EditsRecolourTheLinesAfterThem)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("A { color: red }\nB { color: blue }\nC {}"));
    document.documentLayout(); // as in a text box: a document reports its edits once it has a layout
    CssHighlighter highlighter(&document);
    const std::string before = kindsOf(document);

    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("/*"));
    EXPECT_EQ(kindsOf(document),
              "cccccccccccccccccc\n"
              "ccccccccccccccccc\n"
              "cccc");

    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("*/"));
    EXPECT_EQ(kindsOf(document),
              "cccccccccccccccccccc\n"
              "s...ppppp..vvvv..\n"
              "s...");

    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("A { color: red }"));
    EXPECT_EQ(kindsOf(document), before);
}

// Attached to the style sheet window's text box, colouring is no change of the text.
TEST(CssHighlighter, ColouringTheTextBoxIsNoEdit)
{
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    int userChanges = 0;
    QObject::connect(&box, &RichTextBox::textChangedByUser, [&userChanges] { ++userChanges; });
    const QString text = QStringLiteral("<STYLE>\r\n<!--\r\n\tH1\t{ color: red; }\r\n\r\n-->\r\n</style>");
    box.setText(text);
    QCoreApplication::processEvents();
    QTextDocument *document = box.editor()->document();

    CssHighlighter highlighter(box.editor());
    QCoreApplication::processEvents();
    EXPECT_EQ(kindsOf(*document), "mmmmmmm\nmmmm\n.ss...ppppp..vvv...\n\nmmm\nmmmmmmmm");
    EXPECT_EQ(box.text(), text);
    EXPECT_FALSE(box.modified());
    EXPECT_FALSE(document->isUndoAvailable());
    EXPECT_EQ(userChanges, 0);

    QTextCursor cursor = box.editor()->textCursor();
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("/*"));
    EXPECT_EQ(userChanges, 1);
    EXPECT_TRUE(box.modified());
    EXPECT_EQ(box.text(), QStringLiteral("/*") + text);
    EXPECT_EQ(kindsOf(*document).substr(0, 11), "ccccccccc\nc");

    box.setText(text);
    EXPECT_EQ(kindsOf(*document), "mmmmmmm\nmmmm\n.ss...ppppp..vvv...\n\nmmm\nmmmmmmmm");
}

// A sheet longer than 2 M characters is coloured too: the lines the box shows at once, wherever the
// user goes, and the rest while the program waits; a change carried on to the end (an opened
// comment) is coloured from the change on in the same way.
TEST(CssHighlighter, ColoursATextOfMillionsOfCharactersShownLinesFirst)
{
    QString text = QStringLiteral("<STYLE>\r\n<!--\r\n");
    const QString rule = QStringLiteral("\tH1.x { color: red; }\r\n");
    while (text.size() < 2'500'000)
        text += rule;
    text += QStringLiteral("-->\r\n</style>");
    const std::string ruleKinds = ".ssss...ppppp..vvv...";
    const std::string commentKinds(size_t(rule.size() - 2), 'c');

    RichTextBox box;
    box.resize(400, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    CssHighlighter highlighter(box.editor());
    box.setText(text);
    QTextDocument *document = box.editor()->document();
    const int lines = document->blockCount();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(2)), ruleKinds);
    EXPECT_FALSE(highlighter.allColoured());

    // Jumping to the end: the lines shown there are coloured before they are drawn.
    box.setSelStart(box.textLength());
    box.editor()->ensureCursorVisible();
    box.editor()->viewport()->repaint();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 3)), ruleKinds);
    EXPECT_EQ(kindsOfLine(document->lastBlock()), "mmmmmmmm");

    const auto colourTheRest = [&] {
        for (int i = 0; i < 100000 && !highlighter.allColoured(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(highlighter.allColoured());
    };
    colourTheRest();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines / 2)), ruleKinds);

    // An opened comment colours the rest of the text as comment, the lines near it at once.
    box.setSelStart(box.textLength() / 2);
    const QTextBlock middle = document->findBlock(box.editor()->textCursor().position());
    QTextCursor cursor(middle);
    cursor.insertText(QStringLiteral("/*"));
    EXPECT_EQ(kindsOfLine(middle.next()), commentKinds);
    colourTheRest();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 3)), commentKinds);
    cursor.deletePreviousChar();
    cursor.deletePreviousChar();
    EXPECT_EQ(kindsOfLine(middle.next()), ruleKinds);
    colourTheRest();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 3)), ruleKinds);
    EXPECT_EQ(kindsOfLine(document->lastBlock()), "mmmmmmmm");
    EXPECT_EQ(box.text(), text);
}

// A long sheet goes into the text box while the program waits: the highlighter colours the lines
// shown first, and each line that comes later from the state the line before it ended in (here a
// comment opened in the first lines and closed in the last ones).
TEST(CssHighlighter, ColoursTheLinesOfATextAsTheyGoIntoTheBox)
{
    QString text = QStringLiteral("<STYLE>\r\n<!--\r\n/* the whole sheet left out\r\n");
    const QString rule = QStringLiteral("\tH1.x { color: red; }\r\n");
    while (text.size() < 400'000)
        text += rule;
    text += QStringLiteral("*/\r\n\tP { margin: 0; }\r\n-->\r\n</style>");
    const std::string commentKinds(size_t(rule.size() - 2), 'c');

    RichTextBox box;
    box.resize(400, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QPlainTextEdit *view = box.editor(); // taken before the text: taking it later puts all of it in
    CssHighlighter highlighter(view);
    box.setText(text);
    ASSERT_TRUE(box.filling());
    QTextDocument *document = view->document();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(3)), commentKinds);

    for (int i = 0; i < 100000 && (box.filling() || !highlighter.allColoured()); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(box.filling());
    ASSERT_TRUE(highlighter.allColoured());
    const int lines = document->blockCount();
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines / 2)), commentKinds);
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 5)), commentKinds);
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 4)), "cc");
    EXPECT_EQ(kindsOfLine(document->findBlockByNumber(lines - 3)), ".s...pppppp..v...");
    EXPECT_EQ(box.text(), text);
}

} // namespace

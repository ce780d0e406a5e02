#include "css/CssScanner.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "css/DefinitionParser.h"
#include "css/StyleValues.h"
#include "css/clsStyle.h"
#include "css/clsStyleFile.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace corvanel;
using corvanel::test::S;
using Token = CssScanner::Token;

namespace {

// The text with its line breaks shown as "^M" and "^J", so that they stand out in the table.
std::string shown(QStringView text)
{
    std::string out;
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            out += "^M";
        else if (c == QLatin1Char('\n'))
            out += "^J";
        else
            out += QString(c).toStdString();
    }
    return out;
}

const char *stateName(CssScanner::State state)
{
    switch (state) {
    case CssScanner::Normal: return "normal";
    case CssScanner::InComment: return "comment";
    case CssScanner::InDoubleString: return "double";
    case CssScanner::InSingleString: return "single";
    }
    return "?";
}

// Every token of the walk, separated by spaces: comments, strings and escapes by their text
// ("~" after the kind for a comment or string that is not closed), parentheses and semicolons with
// the parentheses open after them, the other marks bare; then "|" and the state a following line
// starts in.
template <unsigned Marks = CssScanner::AllMarks>
std::string scanned(const QString &text, CssScanner::State state = CssScanner::Normal, qsizetype from = 0)
{
    CssScanner scanner(text, from, state);
    std::string out;
    for (Token token = scanner.next<Marks>(); token != Token::End; token = scanner.next<Marks>()) {
        const QStringView piece = QStringView(text).mid(scanner.start(), scanner.end() - scanner.start());
        const std::string open = scanner.closed() ? ":" : "~:";
        std::string item;
        switch (token) {
        case Token::Comment: item = "comment" + open + shown(piece); break;
        case Token::String: item = "string" + open + shown(piece); break;
        case Token::Escape: item = "escape:" + shown(piece); break;
        case Token::OpenParen: item = "(" + std::to_string(scanner.parenDepth()); break;
        case Token::CloseParen: item = ")" + std::to_string(scanner.parenDepth()); break;
        case Token::Semicolon: item = ";" + std::to_string(scanner.parenDepth()); break;
        case Token::OpenBracket: item = "["; break;
        case Token::CloseBracket: item = "]"; break;
        case Token::OpenBrace: item = "{"; break;
        case Token::CloseBrace: item = "}"; break;
        case Token::End: break;
        }
        out += item + " ";
    }
    return out + "| " + stateName(scanner.stateAfterLineBreak());
}

struct Case {
    const char *what;
    const char *text;
    CssScanner::State state;
    const char *tokens;
};

const Case cases[] = {
    { "a comment hides quotes, escapes, braces and semicolons", "a /* it's \\ \"x\" { ; */ b;",
      CssScanner::Normal, "comment:/* it's \\ \"x\" { ; */ ;0 | normal" },
    { "a comment never closed runs to the end and goes on after the line", "a { /* b; }", CssScanner::Normal,
      "{ comment~:/* b; } | comment" },
    { "\"/\" and \"*\" alone are no marks", "a/b*c */ d", CssScanner::Normal, "| normal" },
    { "strings with escaped quotes and the other quote inside", "\"a\\\"b'\" 'c\\'d\"'", CssScanner::Normal,
      "string:\"a\\\"b'\" string:'c\\'d\"' | normal" },
    { "a string hides comments, braces and semicolons", "\"/* { ; */\" ;", CssScanner::Normal,
      "string:\"/* { ; */\" ;0 | normal" },
    { "a line break ends an unclosed string before it", "\"abc\n{ x; }", CssScanner::Normal,
      "string~:\"abc { ;0 } | normal" },
    { "a carriage return ends one too", "'abc\r\n;", CssScanner::Normal, "string~:'abc ;0 | normal" },
    { "the end of the text leaves a string open; the next line does not go on in it", "a: 'abc",
      CssScanner::Normal, "string~:'abc | normal" },
    { "an escaped line break goes on in the string", "\"a\\\nb\" ;", CssScanner::Normal,
      "string:\"a\\^Jb\" ;0 | normal" },
    { "an escaped carriage return and line feed count as one line break", "\"a\\\r\nb\" ;",
      CssScanner::Normal, "string:\"a\\^M^Jb\" ;0 | normal" },
    { "a string whose line ends in an escape goes on on the next line", "x \"abc\\", CssScanner::Normal,
      "string~:\"abc\\ | double" },
    { "escapes outside strings are no marks", ".a\\{ \\} \\; \\\" \\' \\\\ \\/* b", CssScanner::Normal,
      "escape:\\{ escape:\\} escape:\\; escape:\\\" escape:\\' escape:\\\\ escape:\\/ | normal" },
    { "a backslash before a line break escapes nothing", "a\\\n;", CssScanner::Normal,
      "escape:\\ ;0 | normal" },
    { "nested parentheses, brackets and braces", "a(b(c)d)[e]{f}", CssScanner::Normal,
      "(1 (2 )1 )0 [ ] { } | normal" },
    { "a \")\" without its \"(\" leaves the count at 0", ") ;", CssScanner::Normal, ")0 ;0 | normal" },
    { "semicolons inside parentheses, strings and comments end nothing", "url(a;b) \"x;y\" /* ; */ ;",
      CssScanner::Normal, "(1 ;1 )0 string:\"x;y\" comment:/* ; */ ;0 | normal" },
    { "a string and a comment inside parentheses", "f(\")\" /* ) */) ;", CssScanner::Normal,
      "(1 string:\")\" comment:/* ) */ )0 ;0 | normal" },
    { "resumed inside a comment", " b; */ x;", CssScanner::InComment, "comment: b; */ ;0 | normal" },
    { "resumed inside a comment that does not end on the line", " b; ", CssScanner::InComment,
      "comment~: b;  | comment" },
    { "resumed inside a double-quoted string", "a' b\" ;", CssScanner::InDoubleString,
      "string:a' b\" ;0 | normal" },
    { "resumed inside a single-quoted string", "a\\' b' ;", CssScanner::InSingleString,
      "string:a\\' b' ;0 | normal" },
    { "resumed on an empty line inside a comment", "", CssScanner::InComment, "| comment" },
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

class CssScannerCases : public ::testing::TestWithParam<Case> { };

TEST_P(CssScannerCases, FindsTheMarks)
{
    EXPECT_EQ(scanned(S(GetParam().text), GetParam().state), GetParam().tokens) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Texts, CssScannerCases, ::testing::ValuesIn(cases));

// What each character is to the scanner: "c" in a comment, "q" in a string, "." otherwise.
std::string coverage(qsizetype from, qsizetype to, CssScanner &scanner)
{
    std::string out(size_t(to - from), '.');
    for (Token token = scanner.next(); token != Token::End; token = scanner.next()) {
        if (token != Token::Comment && token != Token::String)
            continue;
        for (qsizetype i = scanner.start(); i < scanner.end(); ++i)
            out[size_t(i - from)] = token == Token::Comment ? 'c' : 'q';
    }
    return out;
}

// A walk line by line, each line starting in the state the line before it left, sees the comments
// and strings that a walk over the whole text sees.
TEST(CssScanner, ResumesLineByLineAsOneWalk)
{
    const QString text = S("A { content: \"one\\\ntwo\"; } /* a\nlong ' comment\n*/ B { x: 'open\n"
                           "C { y: \"a\\\\\" } /* \\ */ D { z: url(\"x\\\n)\") }\n\"\\\n\\\n\"");
    CssScanner whole(text);
    const std::string expected = coverage(0, text.size(), whole);

    std::string lines;
    CssScanner::State state = CssScanner::Normal;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).left(end);
        CssScanner scanner(line, start, state);
        lines += coverage(start, end, scanner);
        state = scanner.stateAfterLineBreak();
        if (end < text.size())
            lines += '.'; // the line break: a string that goes on over it covers it in the whole walk
        start = end + 1;
    }
    // The line breaks that a comment or an escaped string covers are not in any line; mark them so.
    std::string wholeWithoutBreaks = expected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            wholeWithoutBreaks[size_t(i)] = '.';
    }
    EXPECT_EQ(lines, wholeWithoutBreaks);
}

// A position given to the walk: it goes on from there in the state given, and seek() moves it.
TEST(CssScanner, StartsAndGoesOnWhereItIsTold)
{
    const QString text = S("a { b: \"c;\" } d;");
    EXPECT_EQ(scanned(text, CssScanner::InDoubleString, 8), "string:c;\" } ;0 | normal");
    EXPECT_EQ(scanned(text, CssScanner::Normal, 8), ";0 string~:\" } d; | normal");
    CssScanner scanner(text);
    EXPECT_EQ(scanner.next(), Token::OpenBrace);
    scanner.seek(9, CssScanner::InDoubleString);
    EXPECT_EQ(scanner.next(), Token::String);
    EXPECT_EQ(scanner.start(), 9);
    EXPECT_EQ(scanner.end(), 11);
    EXPECT_TRUE(scanner.closed());
    EXPECT_EQ(scanner.next(), Token::CloseBrace);
    EXPECT_EQ(scanner.next(), Token::Semicolon);
    EXPECT_EQ(scanner.next(), Token::End);
    EXPECT_EQ(scanner.start(), text.size());
    EXPECT_EQ(scanner.next(), Token::End);
}

// A walk reports the marks it asks for, and always the comments, strings and escapes that tell where it
// stands; each step can ask for other marks.
TEST(CssScanner, ReportsTheMarksAskedFor)
{
    const QString text = S("a(b[c]{d;e}) \\; \"(\" /* ; */ }");
    EXPECT_EQ(scanned<0>(text), "escape:\\; string:\"(\" comment:/* ; */ | normal");
    EXPECT_EQ(scanned<CssScanner::Braces | CssScanner::Semicolons>(text),
              "{ ;0 } escape:\\; string:\"(\" comment:/* ; */ } | normal");
    EXPECT_EQ(scanned<CssScanner::Parentheses | CssScanner::Brackets>(text),
              "(1 [ ] )0 escape:\\; string:\"(\" comment:/* ; */ | normal");

    CssScanner scanner(text);
    EXPECT_EQ(scanner.next<CssScanner::Braces>(), Token::OpenBrace);
    EXPECT_EQ(scanner.next<CssScanner::Semicolons>(), Token::Semicolon);
    EXPECT_EQ(scanner.start(), 8);
    EXPECT_EQ(scanner.next<CssScanner::Semicolons>(), Token::Escape);
}

// The readers that share the scanner see escapes and line breaks in strings the way it does. Each of
// these texts used to lose or mix up rules: the escaped brace opened a block that never closed, the
// escaped quote and the escaped CR LF line break started strings that hid the braces after them.
struct ReadCase {
    const char *what;
    const char *text;
    std::vector<std::pair<const char *, const char *>> entries;
};

TEST(CssScanner, TheReaderTakesEscapesAsPartsOfNames)
{
    const ReadCase readCases[] = {
        { "an escaped brace in a selector",
          "<STYLE>\n<!--\n.a\\{ { color: red }\n.b { margin: 0 }\n-->\n</STYLE>",
          { { ".a\\{", "{ color: red }" }, { ".b", "{ margin: 0 }" } } },
        { "an escaped quote in a selector",
          "<STYLE>\n<!--\n.it\\'s { color: red }\n.b { margin: 0 }\n-->\n</STYLE>",
          { { ".it\\'s", "{ color: red }" }, { ".b", "{ margin: 0 }" } } },
        { "an escaped CR LF line break inside a string",
          "<STYLE>\r\n<!--\r\nA { content: \"a\\\r\nb\" }\r\nB { color: red }\r\n-->\r\n</STYLE>",
          { { "A", "{ content: \"a\\\r\nb\" }" }, { "B", "{ color: red }" } } },
        { "an escaped comment start in a selector is no comment",
          "<STYLE>\n<!--\nH1 \\/* x */ { color: red }\n-->\n</STYLE>",
          { { "H1 \\/* x */", "{ color: red }" } } },
    };
    for (const ReadCase &c : readCases) {
        test::InstalledFakePrompts prompts;
        clsStyleFile sheet;
        sheet.AcceptStyleEntries(S(c.text));
        EXPECT_TRUE(prompts.messages.empty()) << c.what;
        ASSERT_EQ(sheet.m_Styles.Count(), qsizetype(c.entries.size())) << c.what;
        for (qsizetype i = 0; i < sheet.m_Styles.Count(); ++i) {
            EXPECT_EQ(sheet.m_Styles.Item(i + 1)->StyleName(), S(c.entries[size_t(i)].first)) << c.what;
            EXPECT_EQ(sheet.m_Styles.Item(i + 1)->StyleText(), S(c.entries[size_t(i)].second)) << c.what;
            EXPECT_FALSE(sheet.m_Styles.Item(i + 1)->HoldsNestedRules()) << c.what;
        }
    }
}

TEST(CssScanner, TheNestedRuleCheckPassesOverEscapedBraces)
{
    EXPECT_FALSE(clsStyle::DefinitionHoldsNestedRules(S("{ content: a\\{b; }")));
    EXPECT_FALSE(clsStyle::DefinitionHoldsNestedRules(S("{ content: \"a\\\r\n{\"; }")));
    EXPECT_TRUE(clsStyle::DefinitionHoldsNestedRules(S("{ \\} a { color: red } }")));
}

// A string left open at its line's end ends there, so the declarations on the lines after it are read:
// taking them into the string would write them back as part of its value, where no browser reads them.
TEST(CssScanner, TheParserEndsAnOpenStringAtItsLineBreak)
{
    StyleValues values;
    ParseDefinition(values, S("{ content: \"a\n; color: red; font-family: \"x\" }"));
    EXPECT_EQ(values.color, S("red"));
    EXPECT_EQ(values.fonts, QStringList { S("x") });
    ASSERT_EQ(values.other.size(), 1);
    EXPECT_EQ(values.other.at(0).name, S("content"));
    EXPECT_EQ(values.other.at(0).value, S("\"a"));
}

} // namespace

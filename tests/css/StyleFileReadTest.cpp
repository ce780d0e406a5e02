/*
 * Feeds style sheets to clsStyleFile, from data files through LoadFile or from literal text
 * through AcceptStyleEntries, and checks the header, raw text, entries, encoding and prompts that
 * result. Single-case tests share a fixture holding one style file and a recorder of prompts,
 * while the tables build their own for each row. Small helpers turn the collection into plain
 * values, so that a whole sheet is compared at once, order included. A test that needs a
 * particular answer must plan it before the call, because the question is asked while the text is
 * being read.
 */
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "css/clsStyleFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::dataPath;
using corvanel::test::S;

namespace {

// Compared whole with the recorded prompt, so a change of wording, even to the double space after
// the question mark, has to be made in the reader and here together.
const QString kQuestion = QStringLiteral(
    "This file is suspected of not actaually being a real CSS file, are you sure that it is?  If so, "
    "Corvanel will attempt to open it");
// Shared by the single brace test and the block table. The line break in it is "\r\n" and is part
// of the comparison.
const QString kBraceMessage = QStringLiteral(
    "This file has a problem, the brace count does not match.\r\nCorvanel will try to load as much of the "
    "file as it can, but any styles defined after the problem style will not be loaded.  The affected "
    "stylename should be apparent.");

// Plain copy of the three texts of a style, separate from colStyles::Entry. QString compares null
// and empty as equal, so a QString() in an expected row also matches an empty text; these tests do
// not tell the two apart.
struct Entry {
    QString name;
    QString text;
    QString comment;
    bool operator==(const Entry &o) const { return name == o.name && text == o.text && comment == o.comment; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Entry. Without it a failed comparison would show the entries as raw bytes instead of their
// texts.
void PrintTo(const Entry &e, std::ostream *os)
{
    *os << "{" << e.name.toStdString() << " | " << e.text.toStdString() << " | " << e.comment.toStdString()
        << "}";
}

// Keeps the order of the collection, so comparing two of these vectors checks the sequence of the
// entries as well as their texts.
std::vector<Entry> entries(const clsStyleFile &file)
{
    std::vector<Entry> out;
    for (const auto &style : file.m_Styles)
        out.push_back({ style->StyleName(), style->StyleText(), style->Comment() });
    return out;
}

// For tests that care only about which entries were found and in what order; definitions and
// comments go unchecked there.
QStringList names(const clsStyleFile &file)
{
    QStringList out;
    for (const auto &style : file.m_Styles)
        out << style->StyleName();
    return out;
}

// Wraps rules in the STYLE block of a style sheet file.
QString block(const QString &rules)
{
    // The first name is read with "<!--" in front of it and the last definition with "-->" behind
    // it, so callers also check that neither marker leaks into an entry. The opening tag is upper
    // case and the closing one lower case, so the reader has to match them without regard to case.
    return S("<STYLE type=\"text/css\">\r\n<!--\r\n") + rules + S("\r\n-->\r\n</style>");
}

} // namespace

class StyleFileRead : public ::testing::Test {
protected:
    // Declared before the style file, so the fake prompts are installed before the file is
    // constructed and are still there when it is destroyed. Swapping the two members would reverse
    // that.
    test::InstalledFakePrompts prompts;
    clsStyleFile file;
};

// The raw contents keep the tabs and line breaks around BODY, while the entry's name and
// definition come out trimmed. The comment touches the "}" and still becomes the entry's comment,
// not part of its definition.
TEST_F(StyleFileRead, TheBodyExample)
{
    const QString path = dataPath("core/body_example.css");
    ASSERT_FALSE(file.LoadFile(path).failed());
    EXPECT_EQ(file.Header(), S("<STYLE type=\"text/css\">"));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("BODY"), S("{ color: red; }"), S("/* main */") } }));
    EXPECT_EQ(file.FileName(), path);
    EXPECT_EQ(file.RawFileContents(),
              test::S("<STYLE type=\"text/css\">\r\n<!--\r\n\tBODY\r\n\t{ color: red; }/* main "
                      "*/\r\n\r\n-->\r\n</style>"));
    EXPECT_EQ(file.Encoding(), TextEncoding::Utf8);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(StyleFileRead, BareCssAnsweredYes)
{
    // Planned before LoadFile, which asks the question before it returns.
    prompts.planAnswer(PromptAnswer::Yes);
    ASSERT_FALSE(file.LoadFile(dataPath("core/bare.css")).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kQuestion);
    EXPECT_EQ(prompts.messages[0].title, S("File validation"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(file.Header(), S("<STYLE>"));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("H1"), S("{ font-size: 20pt }"), QString() } }));
    // The file's own "\n" after the "}" is kept and the wrapper adds its "\r\n" after it, which is
    // why the two stand side by side here. Line ends of the source text are not converted.
    EXPECT_EQ(file.RawFileContents(), S("<STYLE>\r\n<!--\r\nH1 { font-size: 20pt }\n\r\n-->\r\n</STYLE>"));
}

TEST_F(StyleFileRead, BareCssAnsweredNo)
{
    // A header other than the default is set first, so the check below shows that answering No
    // resets it and does not merely leave it alone.
    file.SetHeader(S("<STYLE title=\"old\">"));
    prompts.planAnswer(PromptAnswer::No);
    // Declining is not an error: the load succeeds and leaves an empty sheet with no raw contents.
    ASSERT_FALSE(file.LoadFile(dataPath("core/bare.css")).failed());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_EQ(file.RawFileContents(), QString());
}

TEST_F(StyleFileRead, EmptyFileAsksNothing)
{
    // Gives the sheet an entry first, so the zero count below proves that loading an empty file
    // clears what was there. Such a file still becomes the current one, since its name is taken.
    file.AcceptStyleEntries(block(S("P { x }")));
    ASSERT_FALSE(file.LoadFile(dataPath("core/empty.css")).failed());
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_EQ(file.FileName(), dataPath("core/empty.css"));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.beeps, 0);
}

// The raw contents are cut down to the block itself, from "<style" through "</style>"; the rest of
// the page is not kept there. Finding a block in the HEAD is also what spares the user the
// question.
TEST_F(StyleFileRead, HtmlPageTakesTheFirstStyleBlockOfItsHead)
{
    ASSERT_FALSE(file.LoadFile(dataPath("core/page_head.html")).failed());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(file.Header(), S("<style type=\"text/css\">"));
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { { S("H1"), S("{ color: blue; }"), QString() },
                                    { S("P.note"), S("{ margin: 0; }"), S("/* notes */") } }));
    EXPECT_TRUE(file.RawFileContents().startsWith(S("<style")));
    EXPECT_TRUE(file.RawFileContents().endsWith(S("</style>")));
}

// When the page has a HEAD, the search stays inside it, so a block in the BODY counts as no block
// at all and leads to the question.
TEST_F(StyleFileRead, HtmlPageWithTheStyleBlockInItsBody)
{
    prompts.planAnswer(PromptAnswer::No);
    ASSERT_FALSE(file.LoadFile(dataPath("core/page_body.html")).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kQuestion);
    EXPECT_EQ(file.m_Styles.Count(), 0);

    // Answered Yes, the question was about the HEAD text, which is what gets wrapped.
    prompts.planAnswer(PromptAnswer::Yes);
    ASSERT_FALSE(file.LoadFile(dataPath("core/page_body.html")).failed());
    // The wrapped text starts at "<HEAD>" and stops before the closing tag. It holds no brace, so
    // wrapping it yields no entry.
    EXPECT_EQ(file.RawFileContents(),
              S("<STYLE>\r\n<!--\r\n<HEAD>\n<TITLE>Body style</TITLE>\n\r\n-->\r\n</STYLE>"));
    EXPECT_EQ(file.m_Styles.Count(), 0);
}

TEST_F(StyleFileRead, HeadWithoutItsClosingTagIsSearchedToTheEnd)
{
    // The HEAD comes after the BODY here and is never closed, so the search runs from "<HEAD>" to
    // the end of the text and finds A.
    file.AcceptStyleEntries(S("<HTML><BODY>x</BODY><HEAD><STYLE>A { b }</STYLE>"));
    EXPECT_EQ(names(file), QStringList { S("A") });
    EXPECT_TRUE(prompts.messages.empty());

    // "<HTML>" without "<HEAD>": the whole text is searched.
    file.AcceptStyleEntries(S("<HTML><BODY><STYLE>B { c }</STYLE></BODY>"));
    EXPECT_EQ(names(file), QStringList { S("B") });
}

// The opening tag is enough to avoid the question, but without "</STYLE>" there is no block to
// take. Nothing of it survives: even the header falls back to the default instead of keeping the
// title "t".
TEST_F(StyleFileRead, StyleBlockWithoutClosingTag)
{
    file.AcceptStyleEntries(S("<STYLE title=\"t\">\r\n<!--\r\nA { b }\r\n-->"));
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.RawFileContents(), QString());
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StyleFileRead, UnequalBraces)
{
    // Two "{" against one "}" gives the message once, with one beep. A is complete and is kept; B
    // is never closed and yields no entry.
    file.AcceptStyleEntries(block(S("A { x } B { y")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kBraceMessage);
    EXPECT_EQ(prompts.messages[0].title, S("Corvanel"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(names(file), QStringList { S("A") });
}

// One row of the block table. The entries and the nested flags run in parallel, so both lists need
// the same length: three entries take three flags.
struct BlockCase {
    const char *rules;
    std::vector<Entry> entries;
    std::vector<bool> nested; // HoldsNestedRules of each entry
    bool braceMessage;
    const char *was; // what the reader gave when it cut every entry at the next "}"
};

class BlockTable : public ::testing::TestWithParam<BlockCase> { };

// Blocks are found by matching braces; a definition that holds a block is kept whole and flagged.
// Braces inside comments, quoted strings and parentheses do not count, also in the brace count.
TEST_P(BlockTable, ReadsBlocksByMatchingBraces)
{
    // This fixture has no members, so each row makes its own prompts and file, the prompts first.
    // Nothing carries over from one row to the next.
    test::InstalledFakePrompts prompts;
    clsStyleFile file;
    file.AcceptStyleEntries(block(S(GetParam().rules)));
    EXPECT_EQ(entries(file), GetParam().entries) << "was: " << GetParam().was;
    std::vector<bool> nested;
    for (const auto &style : file.m_Styles)
        nested.push_back(style->HoldsNestedRules());
    EXPECT_EQ(nested, GetParam().nested);
    EXPECT_EQ(prompts.messages.size(), GetParam().braceMessage ? 1u : 0u);
    // A failed EXPECT does not stop the test, so this guard keeps the line below from indexing an
    // empty list when an expected message did not come.
    if (!prompts.messages.empty()) {
        EXPECT_EQ(prompts.messages[0].text, kBraceMessage);
    }
}

// In the first row the depth after A goes 1 at "{ x", 2 at "{ y", back to 1 at the next "}" and 0
// at the one after "z". Only that last one ends the definition, so A keeps "{ x { y } z }" and is
// flagged as nested, while B and C stay flat. A row expects the brace message only if the braces
// that count are unequal: "A { content: \"{\" }" has one of each outside its string and gets none.
INSTANTIATE_TEST_SUITE_P(
    StyleFileRead, BlockTable,
    ::testing::Values(
        BlockCase { "A { x { y } z } B { w } C { v }",
                    { { S("A"), S("{ x { y } z }"), QString() },
                      { S("B"), S("{ w }"), QString() },
                      { S("C"), S("{ v }"), QString() } },
                    { true, false, false },
                    false,
                    "A {x {y}; \"z } B\" {w}; C {v}" },
        BlockCase {
            "@media (min-width: 576px) {\r\n  .a { color: red }\r\n  .b { margin: 0 }\r\n}\r\n.c { d: e }",
            { { S("@media (min-width: 576px)"), S("{\r\n  .a { color: red }\r\n  .b { margin: 0 }\r\n}"),
                QString() },
              { S(".c"), S("{ d: e }"), QString() } },
            { true, false },
            false,
            "@media... {.a {color: red}; \".b\" {margin: 0}; \"} .c\" {d: e}" },
        BlockCase { "@keyframes spin { from { a: 0 } to { a: 1 } } @supports (display: grid) { @layer x { p "
                    "{ q: r } } }",
                    { { S("@keyframes spin"), S("{ from { a: 0 } to { a: 1 } }"), QString() },
                      { S("@supports (display: grid)"), S("{ @layer x { p { q: r } } }"), QString() } },
                    { true, true },
                    false,
                    "five entries with garbage names" },
        // Braces in strings, comments and parentheses.
        BlockCase { "P { content: \"}\" } Q { content: '{' } R { a: url(x{y}.png) } S { /* } */ b }",
                    { { S("P"), S("{ content: \"}\" }"), QString() },
                      { S("Q"), S("{ content: '{' }"), QString() },
                      { S("R"), S("{ a: url(x{y}.png) }"), QString() },
                      { S("S"), S("{ /* } */ b }"), QString() } },
                    { false, false, false, false },
                    false,
                    "brace message; P {content: \"}; ..." },
        BlockCase { "P { content: \"\\\"}\" } Q { a }",
                    { { S("P"), S("{ content: \"\\\"}\" }"), QString() }, { S("Q"), S("{ a }"), QString() } },
                    { false, false },
                    false,
                    "brace message; P {content: \"\\\"}" },
        // A string ends at a line break, as in a browser.
        BlockCase { "P { content: \"open\r\n} Q { a }",
                    { { S("P"), S("{ content: \"open\r\n}"), QString() }, { S("Q"), S("{ a }"), QString() } },
                    { false, false },
                    false,
                    "the same" },
        // A commented-out rule is no entry; the comment goes to the entry before it.
        BlockCase { "A { a } /* B { b } */ C { c }",
                    { { S("A"), S("{ a }"), S("/* B { b } */") }, { S("C"), S("{ c }"), QString() } },
                    { false, false },
                    false,
                    "A, then an entry \"\" {b}, then \"*/ C\"" },
        // Unequal braces: the message, and the entries up to the block that is never closed.
        BlockCase { "A { x } B { y", { { S("A"), S("{ x }"), QString() } }, { false }, true, "the same" },
        BlockCase { "A { x { y } z } B { w",
                    { { S("A"), S("{ x { y } z }"), QString() } },
                    { true },
                    true,
                    "A {x {y}" },
        // A "(" never closed hides nothing: the whole text is walked again without parentheses.
        BlockCase {
            "A { a: calc(1px + } B { b: url(x;y) }",
            { { S("A"), S("{ a: calc(1px + }"), QString() }, { S("B"), S("{ b: url(x;y) }"), QString() } },
            { false, false },
            false,
            "the same" },
        // A "}" without its "{" stays in the next name.
        BlockCase { "A { x } } B { y }",
                    { { S("A"), S("{ x }"), QString() }, { S("} B"), S("{ y }"), QString() } },
                    { false, false },
                    true,
                    "A, B" },
        BlockCase { "A { content: \"{\" }",
                    { { S("A"), S("{ content: \"{\" }"), QString() } },
                    { false },
                    false,
                    "brace message, no entry" }));

// Has no column for the brace message, because the test expects no prompt for any row. A row added
// here therefore needs balanced braces.
struct StatementCase {
    const char *rules;
    std::vector<Entry> entries;
    std::vector<bool> statements;
    const char *was;
};

class StatementTable : public ::testing::TestWithParam<StatementCase> { };

// A statement that ends with ";" before a rule is an entry of its own: its name is the statement,
// its definition empty.
TEST_P(StatementTable, ReadsStatementsAsEntries)
{
    test::InstalledFakePrompts prompts;
    clsStyleFile file;
    file.AcceptStyleEntries(block(S(GetParam().rules)));
    // The statement's name includes its closing ";" and its definition is empty, so IsStatement,
    // checked below, is what marks such an entry apart from a rule.
    EXPECT_EQ(entries(file), GetParam().entries) << "was: " << GetParam().was;
    std::vector<bool> statements;
    for (const auto &style : file.m_Styles)
        statements.push_back(style->IsStatement());
    EXPECT_EQ(statements, GetParam().statements);
    EXPECT_TRUE(prompts.messages.empty());
}

// In the first row the ";" inside the quoted "a;b.css" does not end the @import, so the statement
// runs on to the one after "(x: y)". The licence comment goes to @charset, the entry before it,
// just as a comment after a rule's "}" goes to that rule.
INSTANTIATE_TEST_SUITE_P(
    StyleFileRead, StatementTable,
    ::testing::Values(
        StatementCase {
            "@charset \"UTF-8\";/*! licence */\r\n@import url(\"a;b.css\") screen and (x: y);\r\nH1 { a }",
            { { S("@charset \"UTF-8\";"), QString(), S("/*! licence */") },
              { S("@import url(\"a;b.css\") screen and (x: y);"), QString(), QString() },
              { S("H1"), S("{ a }"), QString() } },
            { true, true, false },
            "one entry \"charset \"UTF-8\";... H1\"" },
        StatementCase {
            "@namespace svg url(http://www.w3.org/2000/svg);\r\n@layer base, theme;\r\nsvg|a { b }",
            { { S("@namespace svg url(http://www.w3.org/2000/svg);"), QString(), QString() },
              { S("@layer base, theme;"), QString(), QString() },
              { S("svg|a"), S("{ b }"), QString() } },
            { true, true, false },
            "one entry \"namespace svg ... svg|a\"" },
        // A bare ";" between rules is no entry.
        StatementCase { "A { a } ; B { b }",
                        { { S("A"), S("{ a }"), QString() }, { S("B"), S("{ b }"), QString() } },
                        { false, false },
                        "the same" },
        // Semicolons inside blocks and comments end nothing.
        StatementCase { "/* x; */ A { a; b; } B { c }",
                        { { S("A"), S("{ a; b; }"), S("/* x; */") }, { S("B"), S("{ c }"), QString() } },
                        { false, false },
                        "the same" }));

TEST_F(StyleFileRead, TheHiddenPlaceholderIsRemovedOnce)
{
    // Three placeholders go in and two come out: only the first is dropped. The others stay as
    // ordinary entries, the one with different spacing included, and each keeps its own spacing.
    file.AcceptStyleEntries(block(S("\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n\tP { a }\r\n"
                                    "\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n"
                                    "\t.StyleSheetHiddenPlaceHolder {display:none}\r\n")));
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { { S("P"), S("{ a }"), QString() },
                                    { S(".StyleSheetHiddenPlaceHolder"), S("{ display: none; }"), QString() },
                                    { S(".StyleSheetHiddenPlaceHolder"), S("{display:none}"), QString() } }));
}

TEST_F(StyleFileRead, CommentsBelongToTheEntryBeforeThem)
{
    file.AcceptStyleEntries(block(S("/* first */ A { a } B { b }/* for B */ C { c /* inside */ } /* late */")
                                  + S(" D { d } E { e } F { /* in F */ f } /* last */")));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { // A comment before the first name is the first entry's.
                                    { S("A"), S("{ a }"), S("/* first */") },
                                    { S("B"), S("{ b }"), S("/* for B */") },
                                    // A comment inside a later definition stays in it; the entry gets
                                    // the one after its "}".
                                    { S("C"), S("{ c /* inside */ }"), S("/* late */") },
                                    { S("D"), S("{ d }"), QString() },
                                    // A comment that starts after the next "{" is not taken.
                                    { S("E"), S("{ e }"), QString() },
                                    { S("F"), S("{ /* in F */ f }"), S("/* last */") } }));

    // A comment inside the first definition stays in it, as in every other one: the definition is
    // written with it (it was taken for the entry's comment as well, and written twice).
    file.AcceptStyleEntries(block(S("A { /* x */ a } B { b }")));
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { { S("A"), S("{ /* x */ a }"), QString() },
                                    { S("B"), S("{ b }"), QString() } }));
    // The comment written after the first definition is read back as its comment (the licence
    // comment once went into B's name and was lost).
    file.AcceptStyleEntries(block(S("A { /* x */ a }/*! licence */ B { b }")));
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { { S("A"), S("{ /* x */ a }"), S("/*! licence */") },
                                    { S("B"), S("{ b }"), QString() } }));
}

TEST_F(StyleFileRead, CommentWithAnAngleBracketLeavesTheNextNameWhole)
{
    // Was "b */ P EM": everything through the ">" inside the comment was dropped.
    file.AcceptStyleEntries(block(S("A { a } /* see a > b */ P EM { c }")));
    EXPECT_EQ(entries(file),
              (std::vector<Entry> { { S("A"), S("{ a }"), S("/* see a > b */") },
                                    { S("P EM"), S("{ c }"), QString() } }));
}

// One row for the name cleaner: the raw text cut out before a "{" and the name expected from it.
struct NameCase {
    const char *piece;
    const char *name;
    const char *was; // what the name was when everything through the last ">" and every
        // non-name character at both ends were dropped
};

class CleanStyleNameTable : public ::testing::TestWithParam<NameCase> { };

TEST_P(CleanStyleNameTable, Cleans)
{
    // CleanStyleName is static and works on the text alone, so neither a style file nor fake
    // prompts are needed.
    EXPECT_EQ(clsStyleFile::CleanStyleName(S(GetParam().piece)), S(GetParam().name))
        << "was: " << GetParam().was;
}

INSTANTIATE_TEST_SUITE_P(
    StyleFileRead, CleanStyleNameTable,
    ::testing::Values(NameCase { "UL > LI ", "UL > LI", "LI" }, NameCase { "*", "*", "" },
                      NameCase { "\r\n\ta[href]\r\n", "a[href]", "a[href" },
                      NameCase { " :not(.x) ", ":not(.x)", "not(.x" },
                      NameCase { "a[title=\"x > y\"]", "a[title=\"x > y\"]", "y" },
                      NameCase { "\r\n\ta:link\r\n\t", "a:link", "a:link" },
                      NameCase { " H1, H2 ", "H1, H2", "H1, H2" }, NameCase { "P EM", "P EM", "P EM" },
                      NameCase { "-->\r\n<!--\r\n\t#top", "#top", "#top" },
                      NameCase { "<!--\r\n\t.note", ".note", ".note" },
                      // Tags go, and so do comments, first: a ">" in a comment cuts nothing.
                      NameCase { "</P><B>\tEM", "EM", "EM" },
                      NameCase { "/* a > b */ P > EM", "P > EM", "EM" },
                      NameCase { "/* old */\r\n\tH3 /* x */", "H3", "H3" },
                      // Removing a comment can bring "/" and "*" together.
                      NameCase { "A //* x */* y */ B", "A  B", "A  B" },
                      // A "/*" inside a quoted string is no comment.
                      NameCase { "a[title=\"/* x */\"]", "a[title=\"/* x */\"]", "a[title=\"\"" },
                      // "/*" without "*/": the text before it stays.
                      NameCase { "H4 /* open", "H4", "H4" },
                      NameCase { "/* x */ H5 /* open */ H6 /* open", "H5  H6", "H5  H6" },
                      NameCase { " { } ", "{ }", "" }, NameCase { "", "", "" }));

TEST_F(StyleFileRead, MissingFileIsAnErrorAndChangesNothing)
{
    // A good file is loaded first, so the failed loads below have a name, entries and raw contents
    // that they could disturb.
    ASSERT_FALSE(file.LoadFile(dataPath("core/body_example.css")).failed());
    const QString missing = dataPath("core/no_such_file.css");
    const IoError error = file.LoadFile(missing);
    EXPECT_EQ(error.number, IoErrorNumber::FileNotFound);
    // The path is part of the description, so the error text alone tells which file could not be
    // found.
    EXPECT_TRUE(error.description.contains(missing));
    EXPECT_EQ(file.FileName(), dataPath("core/body_example.css"));
    EXPECT_EQ(names(file), QStringList { S("BODY") });
    EXPECT_TRUE(file.RawFileContents().contains(S("BODY")));

    // A folder cannot be read either.
    EXPECT_EQ(file.LoadFile(dataPath("core")).number, IoErrorNumber::PathFileAccess);
    EXPECT_EQ(names(file), QStringList { S("BODY") });
    EXPECT_TRUE(prompts.messages.empty());
}

// An empty path is neither an error nor a request to clear: the load succeeds and leaves both the
// name and the entries as they were. The name set here is only a label, since the entries come
// from literal text.
TEST_F(StyleFileRead, EmptyPathChangesNothing)
{
    file.SetFileName(S("/x/y.css"));
    file.AcceptStyleEntries(block(S("P { a }")));
    EXPECT_FALSE(file.LoadFile(QString()).failed());
    EXPECT_EQ(file.FileName(), S("/x/y.css"));
    EXPECT_EQ(names(file), QStringList { S("P") });
}

// Both files must decode to the same text, and only the reported encoding may differ. The euro
// sign in the comment matters: Windows-1252 has it, Latin-1 does not, so decoding the first file
// as Latin-1 would fail here.
TEST_F(StyleFileRead, Windows1252AndUtf8FilesReadAlike)
{
    clsStyleFile utf8;
    ASSERT_FALSE(file.LoadFile(dataPath("core/accents_windows1252.css")).failed());
    ASSERT_FALSE(utf8.LoadFile(dataPath("core/accents_utf8.css")).failed());
    EXPECT_EQ(file.Encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(utf8.Encoding(), TextEncoding::Utf8);
    const std::vector<Entry> expected { { S("P.naïve"), S("{ font-family: \"Crème Brûlée\"; }"),
                                          S("/* déjà vu € */") },
                                        { S("H1"), S("{ quotes: \"«\" \"»\"; }"), QString() } };
    EXPECT_EQ(entries(file), expected);
    EXPECT_EQ(entries(utf8), expected);
    // The title comes from the header's title attribute, not from the file name.
    EXPECT_EQ(file.FileTitle(), S("Accents"));
    EXPECT_EQ(file.RawFileContents(), utf8.RawFileContents());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StyleFileRead, CorpusPagesReadWithoutQuestionOrMessage)
{
    struct Page {
        const char *path;
        QStringList names;
    } pages[] = {
        { "css1/font_family.html",
          { S("DIV.a"), S("DIV.b"), S(".one"), S(".two"), S(".three"), S(".four"), S(".five"), S(".six"),
            S(".seven") } },
        { "css1/anchor.html", { S("A"), S("A:link"), S("A:visited"), S("A:active"), S("#one") } },
        { "css1/text-transform.html", { S("body"), S(".css"), S(".lower"), S(".upper"), S(".title") } },
    };
    for (const Page &page : pages) {
        // A new sheet for each page, so entries left from the page before cannot hide a failed
        // read.
        clsStyleFile sheet;
        ASSERT_FALSE(sheet.LoadFile(dataPath(page.path)).failed()) << page.path;
        EXPECT_EQ(names(sheet), page.names) << page.path;
        // Compared without regard to case because the header is kept as the page spells it.
        EXPECT_EQ(sheet.Header().compare(S("<STYLE type=\"text/css\">"), Qt::CaseInsensitive), 0)
            << sheet.Header().toStdString();
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(StyleFileRead, CorpusPageWithComments)
{
    ASSERT_FALSE(file.LoadFile(dataPath("css1/comments.html")).failed());
    EXPECT_TRUE(prompts.messages.empty());
    // Kept in a variable because single entries are indexed below. The count is asserted first,
    // which ends the test before got[5] could read past the end.
    const std::vector<Entry> got = entries(file);
    // The commented-out rules ".two" and ".four" are no entries (they were cut as entries with
    // broken names when braces in comments counted).
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], (Entry { S(".one"), S("{color: green;}"), S("/* This is a CSS1 comment. */") }));
    // The comment search starts at ".three"'s "}", so the commented-out ".four" is its comment.
    EXPECT_EQ(
        got[1],
        (Entry { S(".three"), S("{color: green; /* color: red; */}"), S("/**\n.four {color: red;} */") }));
    EXPECT_EQ(got[5].name, S(".eight"));
}

TEST_F(StyleFileRead, CorpusPagesWithNestedBlocksOrAQuestion)
{
    // Braces in this page's quoted strings made the brace count differ; they no longer count, and its
    // nested blocks are kept whole.
    ASSERT_FALSE(file.LoadFile(dataPath("css1/forward_compatible_parsing.html")).failed());
    EXPECT_TRUE(prompts.messages.empty());
    // Item takes either a position, counted from 1, or a style name; the last entry is therefore
    // at Count().
    EXPECT_EQ(file.m_Styles.Item(1)->StyleName(), S("P.one"));
    QStringList nested;
    for (const auto &style : file.m_Styles) {
        if (style->HoldsNestedRules())
            nested << style->StyleName();
    }
    // "@three-dee" is expected twice: the collection holds entries of the same name side by side
    // and in the order of the text.
    EXPECT_EQ(nested, (QStringList { S("@three-dee"), S("@media tty"), S("@three-dee"), S("P.twentytwo") }));
    // Looking up by name can give a null entry, so this is asserted before it is used. The quoted
    // "}" in its definition must not end it early, or "color: blue;" would be lost.
    const colStyles::Entry twentya = file.m_Styles.Item(S("P.twentya"));
    ASSERT_TRUE(twentya);
    EXPECT_EQ(twentya->StyleText(), S("{rotation-code: \"}\"; color: blue;}"));
    // Text left over after a "}" becomes part of the next entry's name, with the "\n" inside it
    // kept.
    EXPECT_EQ(file.m_Styles.Item(file.m_Styles.Count())->StyleName(), S("color: maroon\nP.twentyfour"));

    // No STYLE block at all.
    prompts.planAnswer(PromptAnswer::No);
    // Loaded into the same file, so the zero count also shows that the first page's entries are
    // gone. The single message is this page's question, as the first page raised none.
    ASSERT_FALSE(file.LoadFile(dataPath("css1/invalid_color.html")).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, S("File validation"));
    EXPECT_EQ(file.m_Styles.Count(), 0);
}

struct TitleCase {
    const char *header;
    const char *title;
};

class FileTitleTable : public ::testing::TestWithParam<TitleCase> { };

TEST_P(FileTitleTable, Reads)
{
    clsStyleFile file;
    file.SetHeader(S(GetParam().header));
    EXPECT_EQ(file.FileTitle(), S(GetParam().title));
}

// The title runs from the opening quote to the next one, giving "Main". With no closing quote it
// runs to the end of the header, so "open>" keeps the ">". The attribute name is matched by case,
// so "TITLE" gives an empty title.
INSTANTIATE_TEST_SUITE_P(StyleFileRead, FileTitleTable,
                         ::testing::Values(TitleCase { "<STYLE type=\"text/css\">", "" },
                                           TitleCase { "<STYLE title=\"Main\" type=\"text/css\">", "Main" },
                                           TitleCase { "<STYLE title=\"open>", "open>" },
                                           TitleCase { "<STYLE title=Main>", "Main>" },
                                           TitleCase { "<STYLE TITLE=\"Main\">", "" }));

TEST_F(StyleFileRead, InitialiseAndAcceptStyleEntries)
{
    ASSERT_FALSE(file.LoadFile(dataPath("core/accents_windows1252.css")).failed());
    // Replaces the header and the entries only. The file name and the encoding describe the file
    // loaded before and survive, as the checks below show.
    file.AcceptStyleEntries(S("<STYLE title=\"x\">P { a }</STYLE>"));
    EXPECT_EQ(names(file), QStringList { S("P") });
    EXPECT_EQ(file.Header(), S("<STYLE title=\"x\">"));
    EXPECT_EQ(file.FileName(), dataPath("core/accents_windows1252.css"));
    EXPECT_EQ(file.Encoding(), TextEncoding::Windows1252);

    // Goes further than accepting new text: the name and the encoding are reset as well, the
    // latter to UTF-8.
    file.Initialise();
    EXPECT_EQ(file.FileName(), QString());
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_EQ(file.RawFileContents(), QString());
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.Encoding(), TextEncoding::Utf8);
}

TEST_F(StyleFileRead, HundredThousandEntries)
{
    // Few comments, far apart: a reader that searched for the next comment from each entry afresh
    // would take quadratic time here.
    QString rules;
    // Searching afresh from each entry to the comment at the end would pass about 100000 x 100000
    // / 2, or five thousand million, entries, which shows up as a test that hardly finishes. No
    // time limit is checked.
    const int count = 100000;
    for (int i = 1; i <= count; ++i)
        rules += S("\tS") + QString::number(i) + S("\r\n\t{ color: red; }\r\n\r\n");
    rules += S("/* end */");
    file.AcceptStyleEntries(block(rules));
    ASSERT_EQ(file.m_Styles.Count(), count);
    EXPECT_EQ(file.m_Styles.Item(1)->StyleName(), S("S1"));
    EXPECT_EQ(file.m_Styles.Item(count)->StyleName(), S("S100000"));
    EXPECT_EQ(file.m_Styles.Item(count)->Comment(), S("/* end */"));
    EXPECT_EQ(file.m_Styles.Item(count - 1)->Comment(), QString());
}

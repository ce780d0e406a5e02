#include "CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/clsStyleFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::dataPath;
using corvanel::test::S;

namespace {

const QString kQuestion = QStringLiteral(
    "This file is suspected of not actaually being a real CSS file, are you sure that it is?  If so, "
    "Corvanel will attempt to open it");
const QString kBraceMessage = QStringLiteral(
    "This file has a problem, the brace count does not match.\r\nCorvanel will try to load as much of the "
    "file as it can, but any styles defined after the problem style will not be loaded.  The affected "
    "stylename should be apparent.");

struct Entry {
    QString name;
    QString text;
    QString comment;
    bool operator==(const Entry &o) const { return name == o.name && text == o.text && comment == o.comment; }
};

void PrintTo(const Entry &e, std::ostream *os)
{
    *os << "{" << e.name.toStdString() << " | " << e.text.toStdString() << " | " << e.comment.toStdString() << "}";
}

std::vector<Entry> entries(const clsStyleFile &file)
{
    std::vector<Entry> out;
    for (const auto &style : file.m_Styles)
        out.push_back({ style->StyleName(), style->StyleText(), style->Comment() });
    return out;
}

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
    return S("<STYLE type=\"text/css\">\r\n<!--\r\n") + rules + S("\r\n-->\r\n</style>");
}

} // namespace

class StyleFileRead : public ::testing::Test {
protected:
    test::InstalledFakePrompts prompts;
    clsStyleFile file;
};

TEST_F(StyleFileRead, TheBodyExample)
{
    const QString path = dataPath("core/body_example.css");
    ASSERT_FALSE(file.LoadFile(path).failed());
    EXPECT_EQ(file.Header(), S("<STYLE type=\"text/css\">"));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("BODY"), S("{ color: red; }"), S("/* main */") } }));
    EXPECT_EQ(file.FileName(), path);
    EXPECT_EQ(file.RawFileContents(), test::S("<STYLE type=\"text/css\">\r\n<!--\r\n\tBODY\r\n\t{ color: red; }/* main "
                                              "*/\r\n\r\n-->\r\n</style>"));
    EXPECT_EQ(file.Encoding(), TextEncoding::Utf8);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(StyleFileRead, BareCssAnsweredYes)
{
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
    EXPECT_EQ(file.RawFileContents(), S("<STYLE>\r\n<!--\r\nH1 { font-size: 20pt }\n\r\n-->\r\n</STYLE>"));
}

TEST_F(StyleFileRead, BareCssAnsweredNo)
{
    file.SetHeader(S("<STYLE title=\"old\">"));
    prompts.planAnswer(PromptAnswer::No);
    ASSERT_FALSE(file.LoadFile(dataPath("core/bare.css")).failed());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_EQ(file.RawFileContents(), QString());
}

TEST_F(StyleFileRead, EmptyFileAsksNothing)
{
    file.AcceptStyleEntries(block(S("P { x }")));
    ASSERT_FALSE(file.LoadFile(dataPath("core/empty.css")).failed());
    EXPECT_EQ(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.Header(), clsStyleFile::DefaultHeader());
    EXPECT_EQ(file.FileName(), dataPath("core/empty.css"));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(StyleFileRead, HtmlPageTakesTheFirstStyleBlockOfItsHead)
{
    ASSERT_FALSE(file.LoadFile(dataPath("core/page_head.html")).failed());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(file.Header(), S("<style type=\"text/css\">"));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("H1"), S("{ color: blue; }"), QString() },
                                                   { S("P.note"), S("{ margin: 0; }"), S("/* notes */") } }));
    EXPECT_TRUE(file.RawFileContents().startsWith(S("<style")));
    EXPECT_TRUE(file.RawFileContents().endsWith(S("</style>")));
}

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
    EXPECT_EQ(file.RawFileContents(),
              S("<STYLE>\r\n<!--\r\n<HEAD>\n<TITLE>Body style</TITLE>\n\r\n-->\r\n</STYLE>"));
    EXPECT_EQ(file.m_Styles.Count(), 0);
}

TEST_F(StyleFileRead, HeadWithoutItsClosingTagIsSearchedToTheEnd)
{
    file.AcceptStyleEntries(S("<HTML><BODY>x</BODY><HEAD><STYLE>A { b }</STYLE>"));
    EXPECT_EQ(names(file), QStringList { S("A") });
    EXPECT_TRUE(prompts.messages.empty());

    // "<HTML>" without "<HEAD>": the whole text is searched.
    file.AcceptStyleEntries(S("<HTML><BODY><STYLE>B { c }</STYLE></BODY>"));
    EXPECT_EQ(names(file), QStringList { S("B") });
}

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
    file.AcceptStyleEntries(block(S("A { x } B { y")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kBraceMessage);
    EXPECT_EQ(prompts.messages[0].title, S("Corvanel"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(names(file), QStringList { S("A") });
}

TEST_F(StyleFileRead, NestedBracesEndTheReading)
{
    file.AcceptStyleEntries(block(S("A { x { y } z } B { w } C { v }")));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("A"), S("{ x { y }"), QString() },
                                                   { S("z } B"), S("{ w }"), QString() },
                                                   { S("C"), S("{ v }"), QString() } }));

    // With one entry fewer than counted, reading ends where no "}" follows the next "{".
    file.AcceptStyleEntries(block(S("A { x { y } z } B { w")));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(names(file), QStringList { S("A") });
}

TEST_F(StyleFileRead, TheHiddenPlaceholderIsRemovedOnce)
{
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
    EXPECT_EQ(entries(file), (std::vector<Entry> {
                                 // A comment before the first name is the first entry's.
                                 { S("A"), S("{ a }"), S("/* first */") },
                                 { S("B"), S("{ b }"), S("/* for B */") },
                                 // A comment inside a later definition stays in it; the entry gets
                                 // the one after its "}".
                                 { S("C"), S("{ c /* inside */ }"), S("/* late */") },
                                 { S("D"), S("{ d }"), QString() },
                                 // A comment that starts after the next "{" is not taken.
                                 { S("E"), S("{ e }"), QString() },
                                 { S("F"), S("{ /* in F */ f }"), S("/* last */") } }));

    // A comment inside the first definition is taken for the first entry.
    file.AcceptStyleEntries(block(S("A { /* x */ a } B { b }")));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("A"), S("{ /* x */ a }"), S("/* x */") },
                                                   { S("B"), S("{ b }"), QString() } }));
}

TEST_F(StyleFileRead, CommentWithAnAngleBracketShortensTheNextName)
{
    file.AcceptStyleEntries(block(S("A { a } /* see a > b */ P EM { c }")));
    EXPECT_EQ(entries(file), (std::vector<Entry> { { S("A"), S("{ a }"), S("/* see a > b */") },
                                                   { S("b */ P EM"), S("{ c }"), QString() } }));
}

struct NameCase {
    const char *piece;
    const char *name;
};

class CleanStyleNameTable : public ::testing::TestWithParam<NameCase> { };

TEST_P(CleanStyleNameTable, Cleans)
{
    EXPECT_EQ(clsStyleFile::CleanStyleName(S(GetParam().piece)), S(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(StyleFileRead, CleanStyleNameTable,
                         ::testing::Values(NameCase { "UL > LI ", "LI" }, NameCase { "*", "" },
                                           NameCase { "\r\n\ta:link\r\n\t", "a:link" },
                                           NameCase { " H1, H2 ", "H1, H2" }, NameCase { "P EM", "P EM" },
                                           NameCase { "-->\r\n<!--\r\n\t#top", "#top" },
                                           NameCase { "<!--\r\n\t.note", ".note" },
                                           NameCase { "/* old */\r\n\tH3 /* x */", "H3" },
                                           // Removing a comment can bring "/" and "*" together.
                                           NameCase { "A //* x */* y */ B", "A  B" },
                                           // "/*" without "*/": the text before it stays.
                                           NameCase { "H4 /* open", "H4" },
                                           NameCase { "/* x */ H5 /* open */ H6 /* open", "H5  H6" },
                                           NameCase { " { } ", "" }, NameCase { "", "" }));

TEST_F(StyleFileRead, MissingFileIsAnErrorAndChangesNothing)
{
    ASSERT_FALSE(file.LoadFile(dataPath("core/body_example.css")).failed());
    const QString missing = dataPath("core/no_such_file.css");
    const IoError error = file.LoadFile(missing);
    EXPECT_EQ(error.number, IoErrorNumber::FileNotFound);
    EXPECT_TRUE(error.description.contains(missing));
    EXPECT_EQ(file.FileName(), dataPath("core/body_example.css"));
    EXPECT_EQ(names(file), QStringList { S("BODY") });
    EXPECT_TRUE(file.RawFileContents().contains(S("BODY")));

    // A folder cannot be read either.
    EXPECT_EQ(file.LoadFile(dataPath("core")).number, IoErrorNumber::PathFileAccess);
    EXPECT_EQ(names(file), QStringList { S("BODY") });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StyleFileRead, EmptyPathChangesNothing)
{
    file.SetFileName(S("/x/y.css"));
    file.AcceptStyleEntries(block(S("P { a }")));
    EXPECT_FALSE(file.LoadFile(QString()).failed());
    EXPECT_EQ(file.FileName(), S("/x/y.css"));
    EXPECT_EQ(names(file), QStringList { S("P") });
}

TEST_F(StyleFileRead, Windows1252AndUtf8FilesReadAlike)
{
    clsStyleFile utf8;
    ASSERT_FALSE(file.LoadFile(dataPath("core/accents_windows1252.css")).failed());
    ASSERT_FALSE(utf8.LoadFile(dataPath("core/accents_utf8.css")).failed());
    EXPECT_EQ(file.Encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(utf8.Encoding(), TextEncoding::Utf8);
    const std::vector<Entry> expected { { S("P.naïve"), S("{ font-family: \"Crème Brûlée\"; }"), S("/* déjà vu € */") },
                                        { S("H1"), S("{ quotes: \"«\" \"»\"; }"), QString() } };
    EXPECT_EQ(entries(file), expected);
    EXPECT_EQ(entries(utf8), expected);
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
        clsStyleFile sheet;
        ASSERT_FALSE(sheet.LoadFile(dataPath(page.path)).failed()) << page.path;
        EXPECT_EQ(names(sheet), page.names) << page.path;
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
    const std::vector<Entry> got = entries(file);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], (Entry { S(".one"), S("{color: green;}"), S("/* This is a CSS1 comment. */") }));
    // The commented-out rule ".two" is cut as an entry whose name piece holds an unclosed comment.
    EXPECT_EQ(got[1].name, QString());
    EXPECT_EQ(got[1].text, S("{color: red;}"));
    // The comment search starts at ".three"'s "}", so the commented-out ".four" is its comment.
    EXPECT_EQ(got[2],
              (Entry { S(".three"), S("{color: green; /* color: red; */}"), S("/**\n.four {color: red;} */") }));
    EXPECT_EQ(got[7].name, S(".eight"));
}

TEST_F(StyleFileRead, CorpusPagesWithQuestionOrMessage)
{
    // Braces in this page's rules do not pair up.
    ASSERT_FALSE(file.LoadFile(dataPath("css1/forward_compatible_parsing.html")).failed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kBraceMessage);
    EXPECT_GT(file.m_Styles.Count(), 0);
    EXPECT_EQ(file.m_Styles.Item(1)->StyleName(), S("P.one"));

    // No STYLE block at all.
    prompts.planAnswer(PromptAnswer::No);
    ASSERT_FALSE(file.LoadFile(dataPath("css1/invalid_color.html")).failed());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, S("File validation"));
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

INSTANTIATE_TEST_SUITE_P(StyleFileRead, FileTitleTable,
                         ::testing::Values(TitleCase { "<STYLE type=\"text/css\">", "" },
                                           TitleCase { "<STYLE title=\"Main\" type=\"text/css\">", "Main" },
                                           TitleCase { "<STYLE title=\"open>", "open>" },
                                           TitleCase { "<STYLE title=Main>", "Main>" },
                                           TitleCase { "<STYLE TITLE=\"Main\">", "" }));

TEST_F(StyleFileRead, InitialiseAndAcceptStyleEntries)
{
    ASSERT_FALSE(file.LoadFile(dataPath("core/accents_windows1252.css")).failed());
    file.AcceptStyleEntries(S("<STYLE title=\"x\">P { a }</STYLE>"));
    EXPECT_EQ(names(file), QStringList { S("P") });
    EXPECT_EQ(file.Header(), S("<STYLE title=\"x\">"));
    EXPECT_EQ(file.FileName(), dataPath("core/accents_windows1252.css"));
    EXPECT_EQ(file.Encoding(), TextEncoding::Windows1252);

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

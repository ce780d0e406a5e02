/*
 * Checks the path of an HTML page's header from text to model and back. ReadHeaderTagContents cuts
 * the HEAD element out of a page, ParseHtmlHeader fills an HtmlHeader from it, ComposeHtmlHeader
 * writes that model as new text, and HeaderTagReplacement says which part of the page the new text
 * takes. The early tests take these steps one at a time on short literals. The last one runs them
 * in sequence on a page read from disk and expects a second round to give the same text.
 */
#include "html/HtmlHeaderModel.h"

#include "core/TextFile.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// Carries out the replacement on a copy of the page. The start and length are positions in the
// text they were computed from, so the page passed here must be that same text. A length of 0
// makes it a plain insertion.
QString applied(const QString &page, const TextReplacement &r)
{
    QString out = page;
    out.replace(r.start, r.length, r.text);
    return out;
}

// Decodes as UTF-8 and keeps the tables short. QString compares null and empty as equal, so a row
// that expects "" also accepts a null result.
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// The opening tag stays in the result with its attributes, so the text handed to the parser begins
// with "<HEAD". A page without the element and a page that never closes it both give empty text.
TEST(HeaderTagContents, ReadsTheHeadElementWithoutItsClosingTag)
{
    const struct {
        const char *page;
        const char *header;
    } cases[] = {
        { "<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>", "<HEAD><TITLE>x</TITLE>" },
        { "<html>\r\n<head lang=en>\r\n<title>x</title>\r\n</head>\r\n",
          "<head lang=en>\r\n<title>x</title>\r\n" },
        { "<HTML><BODY>no head</BODY>", "" },
        { "<HTML><HEAD><TITLE>x</TITLE><BODY>", "" }, // no closing tag
        { "<HTML><BODY><header>top</header></BODY>", "" }, // HEADER is not HEAD
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadHeaderTagContents(L(c.page)), L(c.header)) << c.page;
}

// The new header brings its own closing tag, so the old one has to go as well, unlike in the
// reading above. In the first row the old element takes 29 characters from index 6, and the 16
// characters of the new header stand in their place. In the last row the opening tag has no ">",
// so it ends at the line break, which is kept.
TEST(HeaderTagContents, WritesTheNewHeaderInPlace)
{
    const QString header = QStringLiteral("<HEAD>new</HEAD>");
    const struct {
        const char *page;
        const char *expected;
    } cases[] = {
        { "<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>", "<HTML><HEAD>new</HEAD><BODY>" },
        { "<html><head a=1>x</head >\r\n<body>", "<html><HEAD>new</HEAD>\r\n<body>" },
        // no HEAD: after a line break just after "<HTML>", or at the start of the text
        { "<HTML>\r\n<BODY>hi", "<HTML>\r\n<HEAD>new</HEAD>\r\n<BODY>hi" },
        { "<html lang=en><body>", "\r\n<HEAD>new</HEAD><html lang=en><body>" },
        { "<HTML>\r\n<BODY><header>top</header>",
          "<HTML>\r\n<HEAD>new</HEAD>\r\n<BODY><header>top</header>" },
        // HEAD without its closing tag: up to the BODY, or the opening tag alone; nothing after is lost
        { "<HTML><HEAD><TITLE>x</TITLE>\r\n<BODY>b</BODY>", "<HTML><HEAD>new</HEAD><BODY>b</BODY>" },
        { "<HTML><HEAD id=h>\r\n<P>text", "<HTML><HEAD>new</HEAD>\r\n<P>text" },
        { "<HTML><HEAD\r\n<P>text", "<HTML><HEAD>new</HEAD>\r\n<P>text" },
    };
    // Only the finished page is compared. How the replacement divides the change between start,
    // length and text is left open.
    for (const auto &c : cases)
        EXPECT_EQ(applied(L(c.page), HeaderTagReplacement(L(c.page), header)), L(c.expected)) << c.page;
}

TEST(ParseHtmlHeader, EmptyOrUntitledHeaders)
{
    // Empty input has a title placeholder of its own, different from the one for a header that
    // merely lacks a title. The loop count starts at "1" even when there is no BGSOUND.
    const HtmlHeader empty = ParseHtmlHeader(QString());
    EXPECT_EQ(empty.title, QStringLiteral("No title found"));
    EXPECT_EQ(empty.soundLoop, QStringLiteral("1"));
    EXPECT_TRUE(empty.metaRows.empty());

    EXPECT_EQ(ParseHtmlHeader(QStringLiteral("<HEAD><META NAME=\"a\" CONTENT=\"b\">")).title,
              QStringLiteral("Unknown page title"));
    // This title holds only blanks and tags. Once they are removed nothing is left, so it counts
    // as untitled.
    EXPECT_EQ(ParseHtmlHeader(QStringLiteral("<HEAD><TITLE> <B></B> </TITLE>")).title,
              QStringLiteral("Unknown page title"));
    // The title comes from the TITLE element only: a title attribute, or an og:title META, before
    // it once started the title at that word ("title=\"t\">Real", ":title\" content=...").
    EXPECT_EQ(ParseHtmlHeader(QStringLiteral("<HEAD><LINK REL=\"a\" title=\"t\"><TITLE>Real</TITLE>")).title,
              QStringLiteral("Real"));
    EXPECT_EQ(ParseHtmlHeader(L("<head>\r\n<meta property=\"og:title\" content=\"Social title\">\r\n"
                                "<title>\r\n    Bootstrap demo\r\n</title>"))
                  .title,
              QStringLiteral("Bootstrap demo"));
}

// An endless loop is kept in the flag, while the count stays at "1". A number goes into the count
// as text and leaves the flag false.
TEST(ParseHtmlHeader, BackgroundSoundAndBase)
{
    const struct {
        const char *element;
        const char *loop;
        bool infinite;
    } cases[] = {
        { "<BGSOUND src=\"a.wav\" loop=\"infinite\">", "1", true },
        { "<BGSOUND src=\"a.wav\" loop=\"INFINITE\">", "1", true },
        { "<BGSOUND src=\"a.wav\" loop=\"3\">", "3", false },
        { "<BGSOUND src=\"a.wav\" LOOP=\"3\">", "3", false }, // attribute names in any letter case
        { "<bgsound src=a.wav loop='3'>", "3", false },
    };
    for (const auto &c : cases) {
        const HtmlHeader h = ParseHtmlHeader(QStringLiteral("<HEAD>") + L(c.element));
        EXPECT_EQ(h.soundUrl, QStringLiteral("a.wav")) << c.element;
        EXPECT_EQ(h.soundLoop, L(c.loop)) << c.element;
        EXPECT_EQ(h.soundLoopInfinite, c.infinite) << c.element;
    }
    const HtmlHeader b = ParseHtmlHeader(QStringLiteral("<HEAD><base HREF=\"http://x/\" target=\"main\">"));
    EXPECT_EQ(b.baseLocation, QStringLiteral("http://x/"));
    EXPECT_EQ(b.targetFrame, QStringLiteral("main"));
}

// The first field of a row names the attribute that identifies the META, in upper case and with
// its "=", however the page spells it. The second field is that attribute's value and the third is
// the CONTENT. The og:title element shows that the order of the attributes in the tag does not
// matter.
TEST(ParseHtmlHeader, MetaRows)
{
    const HtmlHeader h = ParseHtmlHeader(
        L("<HEAD>\r\n<META NAME=\"keywords\" CONTENT=\"a b\">\r\n<meta name=Keys content=x>\r\n"
          "<META NAME=\"author\">\r\n<meta http-equiv=\"Refresh\" content=\"5\">\r\n"
          "<meta charset=\"utf-8\">\r\n<meta content=\"Title\" property=\"og:title\">\r\n"
          "<META NAME=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n<STYLE>.a {}</STYLE>\r\n"
          "<META NAME=\"broken\""));
    const std::vector<MetaTagRow> expected = {
        { L("NAME="), L("keywords"), L("a b") },
        { L("NAME="), L("Keys"), L("x") },
        { L("NAME="), L("author"), L("") }, // no CONTENT: empty, whatever the row before held
        { L("HTTP-EQUIV="), L("Refresh"), L("5") },
        { L("CHARSET="), L("utf-8"), L("") },
        { L("PROPERTY="), L("og:title"), L("Title") },
        { L("NAME="), L("Content-Style-Type"), L("text/css") },
        // the element without ">" ends the reading
    };
    // Comparing the whole vector also checks the order of the rows and that the unclosed last
    // element adds none.
    EXPECT_EQ(h.metaRows, expected);
    // words inside META elements do not start the style block
    EXPECT_EQ(h.styleBlock, QStringLiteral("<STYLE>.a {}</STYLE>"));
}

// The fields of a row are REL, HREF, type and title, in that order. The last LINK has no ">" and
// must not become a row.
TEST(ParseHtmlHeader, LinkRows)
{
    const HtmlHeader h = ParseHtmlHeader(
        L("<HEAD><LINK REL=\"stylesheet\" HREF=\"a.css\" TYPE=\"text/css\" TITLE=\"A\">"
          "<link href=\"b.css\"><LINK REL=\"next\" HREF=\"c.html\""));
    const std::vector<LinkRow> expected = {
        { L("stylesheet"), L("a.css"), L("text/css"), L("A") },
        { L("Link item"), L("b.css"), L(""), L("") }, // back to back, without REL
    };
    EXPECT_EQ(h.linkRows, expected);
}

TEST(ParseHtmlHeader, StyleAndScriptBlocksStartAtTheirOwnTags)
{
    // "stylesheet" and "JavaScript" stand before the blocks and must not start them
    const HtmlHeader h = ParseHtmlHeader(
        L("<HEAD><TITLE>JavaScript notes</TITLE><LINK REL=\"stylesheet\" HREF=\"a.css\">"
          "<STYLE>.a {}</STYLE><SCRIPT>var a;</SCRIPT><STYLE>.b {}</STYLE>"));
    // Both blocks include their opening and closing tags. Of the two STYLE elements only the first
    // is kept, so ".b {}" does not appear in the model.
    EXPECT_EQ(h.styleBlock, QStringLiteral("<STYLE>.a {}</STYLE>"));
    EXPECT_EQ(h.scriptBlock, QStringLiteral("<SCRIPT>var a;</SCRIPT>"));
}

// Fixes the order of the parts, the tabs and the line breaks. A META's first field is written as
// it stands, directly before the quoted value, which is why it carries the "=". With the endless
// flag set, the word "infinite" is written in place of the count. No line break follows the
// closing tag.
TEST(ComposeHtmlHeader, WritesTheExampleExactly)
{
    HtmlHeader h;
    h.title = QStringLiteral("Home");
    h.soundUrl = QStringLiteral("a.wav");
    h.soundLoopInfinite = true;
    h.metaRows = { { L("NAME="), L("Author"), L("Me") } };
    h.linkRows = { { L("stylesheet"), L("site.css"), L("text/css"), L("Main") } };
    EXPECT_EQ(ComposeHtmlHeader(h, 0, QString()),
              L("<HEAD>\r\n"
                "\t<TITLE>Home</TITLE>\r\n"
                "\t<BGSOUND src=\"a.wav\" loop=\"infinite\">\r\n"
                "\r\n"
                "\t<META NAME=\"Author\" CONTENT=\"Me\">\r\n"
                "\r\n"
                "\t<LINK REL=\"stylesheet\" HREF=\"site.css\" type=\"text/css\" title=\"Main\">\r\n"
                "</HEAD>"));
}

TEST(ComposeHtmlHeader, OptionalPartsAndTheirBlankLines)
{
    HtmlHeader h;
    // An empty title writes no TITLE line. The style text passed in is left out because the second
    // argument is 0.
    EXPECT_EQ(ComposeHtmlHeader(h, 0, QStringLiteral("<STYLE></STYLE>")), L("<HEAD>\r\n</HEAD>"));

    // A target frame alone is enough for a BASE element, which then has no href attribute.
    h.targetFrame = QStringLiteral("main");
    h.linkRows = { LinkRow {} }; // no title and no META rows: no blank line before the links
    h.metaRows.clear();
    h.scriptBlock = QStringLiteral("<SCRIPT>x</SCRIPT>");
    // With 1 as the second argument the style text is written, after a blank line. The script
    // block follows on the next line without a blank one between them.
    EXPECT_EQ(ComposeHtmlHeader(h, 1, QStringLiteral("<STYLE>\r\n</STYLE>")),
              L("<HEAD>\r\n"
                "\t<BASE target=\"main\">\r\n"
                "\t<LINK REL=\"Link item\" HREF=\"\" type=\"\" title=\"\">\r\n"
                "\r\n<STYLE>\r\n</STYLE>\r\n"
                "<SCRIPT>x</SCRIPT>\r\n"
                "</HEAD>"));
}

TEST(HtmlHeader, ComposingARealPagesHeaderIsStable)
{
    TextFileContents page;
    // The macro has to be a string literal, since it is joined with the rest of the path at
    // compile time. The test stops here if the page cannot be read, because everything below
    // depends on its text.
    ASSERT_FALSE(ReadTextFile(QStringLiteral(CORVANEL_TEST_DATA "/html/header_page.html"), page).failed());
    const HtmlHeader h = ParseHtmlHeader(ReadHeaderTagContents(page.text));
    EXPECT_EQ(h.title, QStringLiteral("Field notes"));

    const QString style = L(
        "<style type=\"text/css\">\r\n  <!--\r\n  .note { color: gray; }\r\n  -->\r\n  </style>");
    // The style block keeps the page's own indentation and line breaks. It is asserted because the
    // composer is handed this same text next.
    ASSERT_EQ(h.styleBlock, style);
    const QString composed = ComposeHtmlHeader(h, 1, h.styleBlock);
    // The composer writes a whole new header: gone are the comment, the HEAD tag's attributes,
    // the second STYLE block and the LINK's media attribute (the header dialog writes only what
    // changed; see HtmlHeadTextTest).
    EXPECT_EQ(composed,
              L("<HEAD>\r\n"
                "\t<TITLE>Field notes</TITLE>\r\n"
                "\t<BGSOUND src=\"intro.wav\" loop=\"3\">\r\n"
                "\t<BASE href=\"http://example.org/\" target=\"_top\">\r\n"
                "\r\n"
                "\t<META CHARSET=\"utf-8\">\r\n"
                "\t<META NAME=\"viewport\" CONTENT=\"width=device-width\">\r\n"
                "\t<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n"
                "\t<META NAME=\"robots\" CONTENT=\"\">\r\n"
                "\r\n"
                "\t<LINK REL=\"stylesheet\" HREF=\"css/site.css\" type=\"text/css\" title=\"Site\">\r\n"
                "\t<LINK REL=\"Link item\" HREF=\"print.css\" type=\"\" title=\"\">\r\n"
                "\r\n")
                  + style + L("\r\n<script type=\"text/javascript\">var a = 1;</script>\r\n</HEAD>"));

    // written into the page, read again and composed again: the same text, the rest of the page kept
    const QString rewritten = applied(page.text, HeaderTagReplacement(page.text, composed));
    // These two checks cover the text before and after the header, which the replacement must
    // leave untouched.
    EXPECT_TRUE(rewritten.startsWith(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<HEAD>\r\n")));
    EXPECT_TRUE(rewritten.endsWith(
        QStringLiteral("</HEAD>\r\n<body>\r\n<p class=\"note\">Hello</p>\r\n</body>\r\n</html>\r\n")));
    // The first round may drop parts of the page's header, so the second is compared with the
    // composed text and not with the original. Any difference would mean that the parser cannot
    // read back what the composer writes.
    const HtmlHeader again = ParseHtmlHeader(ReadHeaderTagContents(rewritten));
    EXPECT_EQ(ComposeHtmlHeader(again, 1, again.styleBlock), composed);
}

} // namespace

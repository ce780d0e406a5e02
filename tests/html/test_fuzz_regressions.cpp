// Inputs found by fuzzing the HTML header model, kept as tests.

#include "html/HtmlHeaderModel.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// The parts of a header that a row below names, one line each.
QString described(const HtmlHeader &h)
{
    QString out = QStringLiteral("title %1\n").arg(h.title);
    if (!h.soundUrl.isEmpty())
        out += QStringLiteral("sound %1\n").arg(h.soundUrl);
    if (!h.baseLocation.isEmpty())
        out += QStringLiteral("base %1\n").arg(h.baseLocation);
    for (const MetaTagRow &m : h.metaRows)
        out += QStringLiteral("meta [%1][%2][%3]\n").arg(m.MetaType, m.MetaVal, m.MetaContent);
    for (const LinkRow &l : h.linkRows)
        out += QStringLiteral("link [%1][%2]\n").arg(l.REL, l.HREF);
    if (!h.styleBlock.isEmpty())
        out += QStringLiteral("style %1\n").arg(h.styleBlock);
    if (!h.scriptBlock.isEmpty())
        out += QStringLiteral("script %1\n").arg(h.scriptBlock);
    return out;
}

} // namespace

// An attribute's name inside another attribute's value is not that attribute: the value of a
// LINK's type once took the place of its title, so a header written back read differently again.
TEST(HeaderFuzzRegression, AttributeNamesInsideValuesAreNotAttributesAndBlocksEndAtTheirMark)
{
    const struct {
        const char *element;
        LinkRow row;
    } cases[] = {
        { "<LINK REL=\"stylesheet\" HREF=\"get?type=css\" TYPE=\"text/css\">",
          { L("stylesheet"), L("get?type=css"), L("text/css"), L("") } },
        { "<LINK REL=\"Link item\" HREF=\"\" type=\"title=\" title=\"\">",
          { L("Link item"), L(""), L("title="), L("") } },
        { "<LINK HREF=\"a.css?rel=x\" title=\"A\"REL=\"next\">",
          { L("next"), L("a.css?rel=x"), L(""), L("A") } },
        // Values without quotes, or in single quotes, are read as a browser reads them; they once
        // gave the next quoted value ("REL=stylesheet" read as "a.css") or the text up to a blank.
        { "<LINK REL=stylesheet HREF=\"a.css\">", { L("stylesheet"), L("a.css"), L(""), L("") } },
        { "<link rel=icon href=\"favicon.ico\">", { L("icon"), L("favicon.ico"), L(""), L("") } },
        { "<link rel='stylesheet' href='a.css' title='A b c'>",
          { L("stylesheet"), L("a.css"), L(""), L("A b c") } },
    };
    for (const auto &c : cases) {
        const HtmlHeader h = ParseHtmlHeader(L("<HEAD>") + L(c.element));
        ASSERT_EQ(h.linkRows.size(), 1u) << c.element;
        EXPECT_EQ(h.linkRows.front(), c.row) << c.element;
    }

    const HtmlHeader base = ParseHtmlHeader(L("<HEAD><BASE href=\"go?target=x\" target=\"main\">"
                                              "<BGSOUND src=\"play?loop=2\" loop=\"3\">"));
    EXPECT_EQ(base.baseLocation, L("go?target=x"));
    EXPECT_EQ(base.targetFrame, L("main"));
    EXPECT_EQ(base.soundUrl, L("play?loop=2"));
    EXPECT_EQ(base.soundLoop, L("3"));

    HtmlHeader h;
    h.title = L("Home");
    h.linkRows = { { L("stylesheet"), L("x.css?title=1"), L("title="), L("Main") } };
    h.baseLocation = L("a?target=b");
    h.targetFrame = L("t");
    // Written back and read again, the header is the same text; the script block's closing tag
    // has no ">".
    h.scriptBlock = ParseHtmlHeader(L("<HEAD><script>f();</script")).scriptBlock;
    EXPECT_EQ(h.scriptBlock, L("<script>f();</script"));
    const QString written = ComposeHtmlHeader(h, 0, QString());
    EXPECT_EQ(ComposeHtmlHeader(ParseHtmlHeader(ReadHeaderTagContents(written)), 0, QString()), written);
}

// What stands inside an element, or inside the style or script block, is part of it: a "<LINK"
// in a script's text once became a LINK row of the header, a "<LINK" in a META's content an empty
// LINK row, and a META right after the script block cut the ">" off the script's closing tag. A
// META's CONTENT= or NAME= inside another attribute's value, or unquoted values on lines of their
// own, gave the wrong row; a title's closing tag written "</TITLE >" stayed in the title. Each header
// also reads back, once written, to the same header.
TEST(HeaderFuzzRegression, ElementsAreReadOnlyWhereTheyStandAsElements)
{
    const struct {
        const char *header;
        const char *read;
    } cases[] = {
        { "<SCRIPT>document.write('<link rel=\"stylesheet\" href=\"x.css\">');</SCRIPT>",
          "title Unknown page title\nscript <SCRIPT>document.write('<link rel=\"stylesheet\" "
          "href=\"x.css\">');</SCRIPT>\n" },
        { "<STYLE>.a { content: \"<link\" }</STYLE><LINK REL=\"next\" HREF=\"b.html\">",
          "title Unknown page title\nlink [next][b.html]\nstyle <STYLE>.a { content: \"<link\" }</STYLE>\n" },
        { "<SCRIPT>s = '<bgsound src=\"x.wav\"><base href=\"y/\">';</SCRIPT>",
          "title Unknown page title\nscript <SCRIPT>s = '<bgsound src=\"x.wav\"><base "
          "href=\"y/\">';</SCRIPT>\n" },
        { "<META NAME=\"a\" CONTENT=\"<LINK\"><META CONTENT=\"<style\" NAME=\"b\">x</style>",
          "title Unknown page title\nmeta [NAME=][a][<LINK]\nmeta [NAME=][b][<style]\n" },
        { "<SCRIPT>f();</SCRIPT><META NAME=\"a\" CONTENT=\"b\">",
          "title Unknown page title\nmeta [NAME=][a][b]\nscript <SCRIPT>f();</SCRIPT>\n" },
        // A tag name is read whole: "<METAu" is no META element.
        { "<METAu=content=m>", "title Unknown page title\n" },
        { "<META CONTENT=\"x NAME=y\" NAME=\"k\">", "title Unknown page title\nmeta [NAME=][k][x NAME=y]\n" },
        { "<meta\r\n  name=robots\r\n  content=none>",
          "title Unknown page title\nmeta [NAME=][robots][none]\n" },
        { "<TITLE>Home</TITLE >", "title Home\n" },
        // The title's text is text: a "<" in it is no tag.
        { "<TITLE>a<b</TITLE\r\n", "title a<b\n" },
    };
    for (const auto &c : cases) {
        const HtmlHeader h = ParseHtmlHeader(L("<HEAD>") + L(c.header));
        EXPECT_EQ(described(h).toStdString(), c.read) << c.header;
        const QString written = ComposeHtmlHeader(h, 0, QString());
        EXPECT_EQ(
            ComposeHtmlHeader(ParseHtmlHeader(ReadHeaderTagContents(written)), 0, QString()).toStdString(),
            written.toStdString())
            << c.header;
    }
}

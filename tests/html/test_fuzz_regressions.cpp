// Inputs found by fuzzing the HTML header model, kept as tests.

#include "html/HtmlHeaderModel.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString L(const char *text) { return QString::fromUtf8(text); }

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
        { "<LINK HREF=\"a.css?rel=x\" title=\"A\"REL=\"next\">", { L("next"), L("a.css?rel=x"), L(""), L("A") } },
        // An unquoted value still gives the next quoted one, as before.
        { "<LINK REL=stylesheet HREF=\"a.css\">", { L("a.css"), L("a.css"), L(""), L("") } },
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

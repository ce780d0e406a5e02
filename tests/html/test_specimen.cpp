#include "html/SpecimenPage.h"

#include "css/StyleSheetText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

colStyles entriesOf(const char *css)
{
    return StyleSheetText::Read(S(css)).Styles();
}

// The samples of the page, one a line, without the frame each stands in.
QStringList samples(const SpecimenPage &page)
{
    static const QRegularExpression sample(S("<corvanel-sample>(.*)</corvanel-sample>"));
    QStringList found;
    auto it = sample.globalMatch(page.html());
    while (it.hasNext())
        found.append(it.next().captured(1));
    return found;
}

TEST(SpecimenPage, OneSampleForEachSelectorItCanShowInTheOrderOfTheSheet)
{
    const SpecimenPage page(entriesOf("h1, H2 { color: red }\n"
                                      ".note { color: blue }\n"
                                      "p#top.big { margin: 0 }\n"
                                      "@media print { p { color: black } }\n"
                                      "a:hover, ul li, input[type], * { color: green }\n"
                                      "img, br, body, script, .a#b#c { color: gray }\n"
                                      "h1 { font-size: 2em }\n"
                                      "p.big#top { padding: 0 }\n"
                                      "a, li.on, td, option { color: teal }\n"),
                            S("corvanel-sheet:/s/1/site.css"), S("site.css"));
    EXPECT_EQ(samples(page),
              QStringList({
                  S("<h1>h1</h1>"),
                  S("<h2>H2</h2>"),
                  S("<div class=\"note\">.note</div>"),
                  S("<p id=\"top\" class=\"big\">p#top.big</p>"),
                  S("<a href=\"#\">a</a>"),
                  S("<ul><li class=\"on\">li.on</li></ul>"),
                  S("<table><tr><td>td</td></tr></table>"),
                  S("<select aria-label=\"option\"><option>option</option></select>"),
              }));
    EXPECT_EQ(page.shownSelectors(),
              QStringList({ S("h1"), S("H2"), S(".note"), S("p#top.big"), S("a"), S("li.on"), S("td"),
                            S("option") }));
    EXPECT_TRUE(page.html().contains(S("<link rel=\"stylesheet\" href=\"corvanel-sheet:/s/1/site.css\">")));
    EXPECT_TRUE(page.html().contains(S("<title>site.css</title>")));
}

TEST(SpecimenPage, TheUsersTextReachesTheMarkupOnlyEscaped)
{
    const SpecimenPage page(entriesOf(".a\\\"\\3c b\\>, #x\\26y { color: red }"), S("x.css?a=\"<&>"),
                            S("<b>&\"</b>"));
    EXPECT_EQ(samples(page),
              QStringList({
                  S("<div class=\"a&quot;&lt;b&gt;\">.a\\&quot;\\3c b\\&gt;</div>"),
                  S("<div id=\"x&amp;y\">#x\\26y</div>"),
              }));
    EXPECT_TRUE(page.html().contains(S("href=\"x.css?a=&quot;&lt;&amp;&gt;\"")));
    EXPECT_TRUE(page.html().contains(S("<title>&lt;b&gt;&amp;&quot;&lt;/b&gt;</title>")));
}

TEST(SpecimenPage, ASheetWithNothingToShowGivesAnEmptyBody)
{
    for (const char *css : { "", "@import url(x.css);", "a:hover { color: red }", "{ color: red }" }) {
        const SpecimenPage page(entriesOf(css), S("x.css"), S("x.css"));
        EXPECT_TRUE(samples(page).isEmpty()) << css;
        EXPECT_TRUE(page.html().contains(S("<body>\n</body>"))) << css;
    }
}

} // namespace

namespace {

TEST(SpecimenPage, ASheetWithoutAnAddressStandsInThePageAndCannotEndItsStyleElement)
{
    const char *css =
        "p::after { content: \"</style><script>x()</script>\" } /* </STYLE> */\np { color: red }";
    const SpecimenPage page(entriesOf(css), QString(), S("New file 1 (CSS)"), S(css));
    EXPECT_FALSE(page.html().contains(S("<link")));
    EXPECT_TRUE(page.html().contains(S("<style>\np::after { content: \"<\\/style><script>x()<\\/script>\" } "
                                       "/* <\\/STYLE> */\np { color: red }\n</style>")));
    EXPECT_EQ(page.html().count(S("</style")), 2); // Corvanel's own and the sheet's
    EXPECT_EQ(samples(page), QStringList({ S("<p>p</p>") }));
}

} // namespace

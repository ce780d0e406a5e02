#include "html/TagColouring.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// One letter per character of the page: K black, R dark red, M dark magenta, C dark cyan, G dark green.
QChar letterFor(const QColor &c)
{
    if (c == TagColours::ordinaryText())
        return QLatin1Char('K');
    if (c == TagColours::tableTag())
        return QLatin1Char('R');
    if (c == TagColours::anchorTag())
        return QLatin1Char('M');
    if (c == TagColours::declarationTag())
        return QLatin1Char('C');
    if (c == TagColours::otherTag())
        return QLatin1Char('G');
    return QLatin1Char('?');
}

// The runs as a colour map, checking on the way that they cover the text in order without gaps.
QString colourMap(const QString &text)
{
    QString map;
    qsizetype at = 0;
    for (const TagColourRun &run : colourTagRuns(text)) {
        EXPECT_EQ(run.start, at) << "runs must follow each other without gap or overlap";
        EXPECT_GT(run.length, 0);
        map += QString(run.length, letterFor(run.colour));
        at = run.start + run.length;
    }
    EXPECT_EQ(at, text.size());
    return map;
}

struct ColourCase {
    const char *text;
    const char *expected; // spaces in the expectation are for reading only
};

class TagColouringTest : public ::testing::TestWithParam<ColourCase> { };

TEST_P(TagColouringTest, GivesTheColoursOfEveryTag)
{
    const ColourCase &c = GetParam();
    QString expected = QString::fromLatin1(c.expected);
    expected.remove(QLatin1Char(' '));
    EXPECT_EQ(colourMap(QString::fromLatin1(c.text)), expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TagColouringTest,
    ::testing::Values(
        ColourCase { "<P>Hello <B>world</B>", "GGG KKKKKK GGG KKKKK GGGG" },
        ColourCase { "<table border=1><tr><td>x</td></tr></table>",
                     "RRRRRRRRRRRRRRRR RRRR RRRR K RRRRR RRRRR RRRRRRRR" },
        ColourCase { "<A HREF=x.html>link</A>", "MMMMMMMMMMMMMMM KKKK MMMM" },
        ColourCase { "<!-- note -->", "CCCCCCCCCCCCC" }, ColourCase { "<!DOCTYPE HTML>", "CCCCCCCCCCCCCCC" },
        // Only the listed names count; a tab does not end a tag name, a leading space leaves it empty.
        ColourCase { "<ABBR><THEAD><TBODY><td>", "GGGGGG GGGGGGG GGGGGGG RRRR" },
        ColourCase { "<TD\tWIDTH=1>< TD>", "GGGGGGGGGGGG GGGGG" },
        // A tag split over two lines: the first part stays black, the second is a tag from the
        // line's start whose name begins at its second character.
        ColourCase { "x <IMG\r\nSRC=a.gif> y", "KKKKKKK K GGGGGGGGGG KK" },
        // A "<" without ">" leaves the rest of its line black; the next line starts afresh.
        ColourCase { "a <b c\r\n<i>", "KKKKKKK K GGG" },
        // A ">" after a tag's ">" closes a tag that begins at that first ">".
        ColourCase { "<a>b>", "MM GGG" }, ColourCase { "<TR>\r\n<A>\r\n\r\n<!x>", "RRRR KK MMM KK KK CCCC" },
        ColourCase { "", "" }));

TEST(TagColouring, SelectCodeColourComparesWholeUpperCasedNames)
{
    EXPECT_EQ(selectCodeColour(QStringLiteral("</table>")), TagColours::tableTag());
    EXPECT_EQ(selectCodeColour(QStringLiteral("<Tr class=x>")), TagColours::tableTag());
    EXPECT_EQ(selectCodeColour(QStringLiteral("</a>")), TagColours::anchorTag());
    EXPECT_EQ(selectCodeColour(QStringLiteral("<AB>")), TagColours::otherTag());
    EXPECT_EQ(selectCodeColour(QStringLiteral(">")), TagColours::otherTag());
}

TEST(TagColouring, LongPagesAreColouredToTheEnd)
{
    // Well past the 16-bit range: the last tag of the page is still found.
    QString page;
    for (int i = 0; i < 5000; ++i)
        page += QStringLiteral("<TD>cell text</TD>\r\n");
    page += QStringLiteral("<A>");
    const std::vector<TagColourRun> runs = colourTagRuns(page);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().start, page.size() - 3);
    EXPECT_EQ(runs.back().colour, TagColours::anchorTag());
}

} // namespace

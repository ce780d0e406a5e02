#include "css/CascadeOrder.h"
#include "css/SelectorText.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

std::string str(const Specificity &s)
{
    return std::to_string(s.ids) + "," + std::to_string(s.classes) + "," + std::to_string(s.types);
}

TEST(SelectorText, SplitsAListOnlyAtItsOwnCommas)
{
    const struct {
        const char *list;
        QStringList selectors;
    } cases[] = {
        { "h1, h2", { S("h1"), S("h2") } },
        { " h1 ,\r\n\th2 ", { S("h1"), S("h2") } },
        { ":is(a, b) p, q", { S(":is(a, b) p"), S("q") } },
        { "a[title=\"x,y\"], b", { S("a[title=\"x,y\"]"), S("b") } },
        { "a[title='x,y'] , b", { S("a[title='x,y']"), S("b") } },
        { ".a\\,b, c", { S(".a\\,b"), S("c") } },
        { "p /* a, b */ em, i", { S("p   em"), S("i") } },
        { "h1,, ,h2,", { S("h1"), S("h2") } },
        { "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitSelectorList(S(c.list)), c.selectors) << c.list;
}

TEST(SelectorText, Specificity)
{
    const struct {
        const char *selector;
        const char *expected; // ids,classes,types
    } cases[] = {
        { "*", "0,0,0" },
        { "p", "0,0,1" },
        { "ul li", "0,0,2" },
        { "ul > li + li ~ p", "0,0,4" },
        { ".note", "0,1,0" },
        { "p.note.first", "0,2,1" },
        { "#top", "1,0,0" },
        { "h1#top.big", "1,1,1" },
        { "a[href^=\"http\"]:hover", "0,2,1" },
        { "input[type=text i]", "0,1,1" },
        { "p::first-line", "0,0,2" },
        { "p:first-line", "0,0,2" },
        { "a:BEFORE", "0,0,2" },
        { "li:nth-of-type(2n+1)", "0,1,1" },
        { "li:nth-child(2n of .x, #y)", "1,1,1" },
        { "p:not(.a, #b)", "1,0,1" },
        { ":is(h1, .title) span", "0,1,1" },
        { ":where(#a .b) p", "0,0,1" },
        { "div:has(> img)", "0,0,2" },
        { "svg|rect", "0,0,1" },
        { "*|*.x", "0,1,0" },
        { ".md\\:flex", "0,1,0" },
        { "#\\31 23", "1,0,0" },
        { "p /* .no #no */ em", "0,0,2" },
        { "[data-x] [lang|=en]", "0,2,0" },
        // Unfinished text weighs what it holds so far; nothing is read past its end.
        { ":is(.a, #b", "1,0,0" },
        { "p:not(", "0,0,1" },
        { "[title=\"x", "0,1,0" },
        { "a\\", "0,0,1" },
        { "\\", "0,0,0" },
        { "::", "0,0,1" },
        { ":", "0,1,0" },
        { ".#", "0,0,0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(SelectorSpecificity(S(c.selector))), c.expected) << c.selector;
}

TEST(SelectorText, ReadsOnlyTypesClassesAndIds)
{
    const struct {
        const char *selector;
        bool read;
        const char *type;
        QStringList classes;
        QStringList ids;
    } cases[] = {
        { "p", true, "p", {}, {} },
        { "H1", true, "h1", {}, {} },
        { ".note", true, "", { S("note") }, {} },
        { "*.note", true, "", { S("note") }, {} },
        { "h1#top", true, "h1", {}, { S("top") } },
        { "li.a.b#c", true, "li", { S("a"), S("b") }, { S("c") } },
        { ".md\\:flex", true, "", { S("md:flex") }, {} },
        { ".\\31 0", true, "", { S("10") }, {} },
        { ".a\\\"b", true, "", { S("a\"b") }, {} },
        { " p /* note */ ", true, "p", {}, {} },
        { "*", false, "", {}, {} },
        { "p em", false, "", {}, {} },
        { "a:hover", false, "", {}, {} },
        { "p::before", false, "", {}, {} },
        { "input[type]", false, "", {}, {} },
        { "svg|rect", false, "", {}, {} },
        { ".", false, "", {}, {} },
        { "p.", false, "", {}, {} },
        { "@media screen", false, "", {}, {} },
        { "", false, "", {}, {} },
    };
    for (const auto &c : cases) {
        const std::optional<SimpleCompound> compound = ReadSimpleCompound(S(c.selector));
        ASSERT_EQ(compound.has_value(), c.read) << c.selector;
        if (!compound)
            continue;
        EXPECT_EQ(compound->type, S(c.type)) << c.selector;
        EXPECT_EQ(compound->classes, c.classes) << c.selector;
        EXPECT_EQ(compound->ids, c.ids) << c.selector;
    }
}

TEST(CascadeOrder, HeaviestFirstThenLaterSheetThenLaterEntry)
{
    CascadeOrder order;
    // sheet 0: "p" (0), ".note, #top" (1, only .note matches), "p" (2)
    // sheet 1: "p" (0), "div p, p.note" (1, both match)
    order.add(0, 0, S("p"), { true });
    order.add(0, 1, S(".note, #top"), { true, false });
    order.add(0, 2, S("p"), { true });
    order.add(1, 0, S("p"), { true });
    order.add(1, 1, S("div p, p.note"), { true, true });
    order.add(1, 2, S("#other"), { false }); // does not match: not listed

    std::vector<std::pair<int, qsizetype>> got;
    for (const CascadeOrder::Match &m : order.ordered())
        got.emplace_back(m.sheet, m.entry);
    const std::vector<std::pair<int, qsizetype>> expected = {
        { 1, 1 }, // p.note 0,1,1
        { 0, 1 }, // .note 0,1,0
        { 1, 0 }, // p, the later sheet
        { 0, 2 }, // p, the later entry
        { 0, 0 },
    };
    EXPECT_EQ(got, expected);
}

TEST(CascadeOrder, AnEntryWeighsAsItsHeaviestMatchingSelector)
{
    CascadeOrder order;
    // "#a, p" matched only through "p" weighs as a type, below ".x".
    order.add(0, 0, S("#a, p"), { false, true });
    order.add(0, 1, S(".x"), { true });
    // More answers than selectors, or fewer: only the selectors answered for count.
    order.add(0, 2, S("em"), { true, true });
    order.add(0, 3, S("#b, b"), { false });
    const std::vector<CascadeOrder::Match> ordered = order.ordered();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].entry, 1);
    EXPECT_EQ(ordered[1].entry, 2);
    EXPECT_EQ(ordered[2].entry, 0);
    EXPECT_EQ(str(ordered[2].specificity), "0,0,1");
}

} // namespace

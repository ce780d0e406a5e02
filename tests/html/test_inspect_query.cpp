#include "html/InspectQuery.h"

#include "css/StyleSheetText.h"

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

QVariantList bools(std::initializer_list<bool> values)
{
    QVariantList list;
    for (bool v : values)
        list.append(v);
    return list;
}

TEST(InspectQuery, OrdersTheMatchesOfTheSheetsThePageUsesByTheCascade)
{
    const colStyles site = entriesOf(
        "p { color: red }\n@media print { p { color: black } }\n.note, #top { margin: 0 }");
    const colStyles theme = entriesOf("p.note { color: blue }\np { color: green }");
    const colStyles unused = entriesOf("p { color: gray }");
    const InspectQuery query({ { S("sheet:/theme.css"), theme },
                               { S("sheet:/unused.css"), unused },
                               { S("sheet:/site.css"), site } });

    // The page links site.css, then theme.css; the engine says which selectors match.
    QVariantMap result;
    result[S("at")] = 12.0;
    result[S("tag")] = S("p");
    result[S("sheets")] = QVariantList { S("sheet:/site.css"), S("sheet:/theme.css"), S("") };
    result[S("matched")] = QVariantList {
        bools({ true, false }), bools({ true }), // theme: p.note, p
        bools({ true }), // unused: p
        bools({ true }),        bools({}),       bools({ true, false }), // site: p, @media, .note / #top
    };
    const InspectQuery::Answer answer = InspectQuery::read(result);
    ASSERT_TRUE(answer.valid);
    EXPECT_EQ(answer.at, 12);
    EXPECT_EQ(answer.tagName, S("p"));

    const std::vector<InspectQuery::Hit> expected = {
        { 0, 0 }, // p.note 0,1,1
        { 2, 2 }, // .note 0,1,0
        { 0, 1 }, // p in theme.css, linked after site.css
        { 2, 0 }, // p in site.css
    };
    EXPECT_EQ(query.hits(answer), expected);
}

TEST(InspectQuery, AnAnswerOfAnotherFormIsNotValid)
{
    EXPECT_FALSE(InspectQuery::read(QVariant()).valid);
    EXPECT_FALSE(InspectQuery::read(QVariant(S("error"))).valid);
    EXPECT_FALSE(InspectQuery::read(QVariantMap { { S("tag"), S("p") } }).valid);
    // An element without a marked tag: no offset, the matches still count.
    const InspectQuery::Answer unmarked = InspectQuery::read(
        QVariantMap { { S("at"), -1.0 }, { S("tag"), S("div") }, { S("matched"), QVariantList {} } });
    EXPECT_TRUE(unmarked.valid);
    EXPECT_EQ(unmarked.at, -1);
}

TEST(InspectQuery, TheScriptCarriesTheSelectorsAsData)
{
    const colStyles sheet = entriesOf("a[title=\"x')\"], p { }\n@media print { p { } }");
    const InspectQuery query({ { S("s.css"), sheet } });
    const QString script = query.script(QPointF(10, 20.5));
    EXPECT_TRUE(script.endsWith(S("})(10, 20.5, [[\"a[title=\\\"x')\\\"]\",\"p\"],[]])")))
        << script.toStdString();
}

} // namespace

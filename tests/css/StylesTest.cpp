/*
 * Pins down how a style entry normalises its comment and classifies its definition, and how a
 * collection of entries handles names, positions and ownership. Two parameterised tables feed text
 * into an entry and compare what it reports afterwards. The collection tests start from a fixture
 * holding H1, P and H1 again, so the duplicate name shows which of two equal entries each lookup
 * picks. Positions count from 1, and entries are handles to shared objects, so a change made
 * through one collection is seen through another.
 */
#include "common/CoreTestSupport.h"
#include "css/colStyles.h"

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

struct CommentCase {
    const char *given;
    const char *stored;
};

class CommentTable : public ::testing::TestWithParam<CommentCase> { };

TEST_P(CommentTable, IsNormalisedOnAssignment)
{
    clsStyle style;
    style.SetComment(S(GetParam().given));
    EXPECT_EQ(style.Comment(), S(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CommentTable,
    ::testing::Values(CommentCase { "note", "/* note */" }, CommentCase { "/* note */", "/* note */" },
                      CommentCase { "  /* note", "/* note */" }, CommentCase { "note */", "/* note */" },
                      CommentCase { "/*note*/", "/*note*/" }, CommentCase { "a */ b", "/* a */ b" },
                      CommentCase { "", "" }, CommentCase { " ", "/*  */" },
                      CommentCase { "\tline\r\nnext", "/* \tline\r\nnext */" }));

TEST(Styles, ConstructorNormalisesTheCommentToo)
{
    EXPECT_EQ(clsStyle(S("P"), S("{ }"), S("x")).Comment(), S("/* x */"));
}

struct NestedCase {
    const char *definition;
    bool nested;
};

class NestedTable : public ::testing::TestWithParam<NestedCase> { };

TEST_P(NestedTable, FollowsTheDefinition)
{
    clsStyle style(S("P"), S(GetParam().definition));
    EXPECT_EQ(style.HoldsNestedRules(), GetParam().nested);
    // Swapping in a flat definition and then restoring the first one shows that the answer follows
    // the current text and is not fixed at construction.
    style.SetStyleText(S("{ x }"));
    EXPECT_FALSE(style.HoldsNestedRules());
    style.SetStyleText(S(GetParam().definition));
    EXPECT_EQ(style.HoldsNestedRules(), GetParam().nested);
    EXPECT_EQ(style.KeptAsRead(), GetParam().nested);
}

// Only a brace opened inside the outer block counts as nesting. Braces within strings, after an
// escaped quote, in comments or in url() are content, and "{ a: b } { c }" is two blocks side by
// side, neither inside the other.
INSTANTIATE_TEST_SUITE_P(Styles, NestedTable,
                         ::testing::Values(NestedCase { "{ a { b: c } }", true },
                                           NestedCase { "{ from { a: 0 } to { a: 1 } }", true },
                                           NestedCase { "{ color: red; }", false }, NestedCase { "", false },
                                           NestedCase { "{ content: \"{}\"; }", false },
                                           NestedCase { "{ content: '\\'{'; }", false },
                                           NestedCase { "{ /* { } */ a: b }", false },
                                           NestedCase { "{ a: url(data:x{y}) }", false },
                                           NestedCase { "{ a: b } { c }", false }));

TEST(Styles, StatementEntries)
{
    // A statement such as @import has no block, so its style text is empty, yet it is kept as read
    // like a nested definition. Its comment goes through the same normalisation.
    const auto statement = clsStyle::CreateStatement(S("@import url(\"a.css\");"), S("x"));
    EXPECT_TRUE(statement->IsStatement());
    EXPECT_TRUE(statement->KeptAsRead());
    EXPECT_EQ(statement->StyleText(), QString());
    EXPECT_EQ(statement->Comment(), S("/* x */"));
    EXPECT_FALSE(clsStyle(S("P"), S("{ }")).IsStatement());
}

class StyleCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = styles.Add(S("H1"), S("{ a }"));
        styles.Add(S("P"), S("{ b }"));
        second = styles.Add(S("H1"), S("{ c }"));
    }
    colStyles styles;
    colStyles::Entry first;
    colStyles::Entry second;
};

TEST_F(StyleCollection, NameLookupsTakeTheFirstAndPositionTheLast)
{
    EXPECT_EQ(styles.Count(), 3);
    EXPECT_EQ(styles.Item(S("H1")), first);
    EXPECT_EQ(styles.StyleListPosition(S("H1")), 3);
    EXPECT_EQ(styles.StyleListPosition(S("P")), 2);
    EXPECT_EQ(styles.Item(S("h1")), nullptr);
    EXPECT_EQ(styles.StyleListPosition(S("h1")), -1);

    // Removal by name takes out one entry, the first match, so the second H1 moves from position 3
    // to 2. An unknown name leaves the collection unchanged.
    styles.Remove(S("H1"));
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Item(1)->StyleName(), S("P"));
    EXPECT_EQ(styles.Item(2), second);
    styles.Remove(S("nothing"));
    EXPECT_EQ(styles.Count(), 2);
}

TEST_F(StyleCollection, Positions)
{
    EXPECT_EQ(styles.Item(1), first);
    EXPECT_EQ(styles.Item(3), second);
    // Zero and one past the end are the nearest invalid positions: Item answers them with null and
    // StyleListPosition with -1, without failing.
    EXPECT_EQ(styles.Item(0), nullptr);
    EXPECT_EQ(styles.Item(4), nullptr);
    EXPECT_EQ(styles.StyleListPosition(3), 3);
    EXPECT_EQ(styles.StyleListPosition(0), -1);
    EXPECT_EQ(styles.StyleListPosition(4), -1);

    styles.Remove(2);
    EXPECT_EQ(styles.Item(2), second);
    styles.Remove(9);
    EXPECT_EQ(styles.Count(), 2);
}

TEST_F(StyleCollection, EntriesAreShared)
{
    styles.Item(2)->SetStyleText(S("{ changed }"));
    colStyles other;
    // Adding an existing entry stores the same object, not a copy, which is why the comment set
    // through the other collection shows up here.
    other.Add(styles.Item(2));
    EXPECT_EQ(other.Item(S("P"))->StyleText(), S("{ changed }"));
    other.Item(1)->SetComment(S("c"));
    EXPECT_EQ(styles.Item(2)->Comment(), S("/* c */"));

    styles.Add(S("P"), S("{ d }"));
    EXPECT_EQ(styles.Count(), 4);
    EXPECT_EQ(styles.StyleListPosition(S("P")), 4);

    // Clearing drops only this collection's hold on its entries. The P entry stays alive because
    // the other collection still refers to it, and clearing an empty collection is harmless.
    styles.Clear();
    EXPECT_EQ(styles.Count(), 0);
    styles.Clear();
    EXPECT_EQ(styles.Count(), 0);
    EXPECT_EQ(other.Item(1)->StyleName(), S("P"));
}

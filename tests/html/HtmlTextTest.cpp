/*
 * Table-driven checks of three helpers that work on HTML text: one strips tags, one reads an
 * attribute's value from the inside of a tag, one cuts an element out of a page. Each table pairs
 * a struct of plain C strings with a parameterised fixture and a single test body, which passes
 * the strings through S and compares the result. A new case is therefore one more row, and the
 * bodies stay as they are.
 */
#include "html/HtmlText.h"
#include "common/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

struct StripCase {
    const char *text;
    const char *expected;
};

class StripTagsTable : public ::testing::TestWithParam<StripCase> { };

TEST_P(StripTagsTable, Strips)
{
    EXPECT_EQ(StripTags(S(GetParam().text)), S(GetParam().expected));
}

// A tag needs both its brackets, so the lone "<" in "a < b" and the unclosed "<c" stay as text. In
// "<<b>>" the first "<" pairs with the first ">", which removes "<<b>" and leaves the last ">".
// Blanks at both ends are trimmed.
INSTANTIATE_TEST_SUITE_P(HtmlText, StripTagsTable,
                         ::testing::Values(StripCase { "<b>Home</b> page", "Home page" },
                                           StripCase { "a < b", "a < b" }, StripCase { "  x  ", "x" },
                                           StripCase { "x > y <i>z</i>", "x > y z" },
                                           StripCase { "<a>b<c", "b<c" }, StripCase { "<<b>>", ">" }));

struct AttributeCase {
    const char *tag;
    const char *name;
    const char *expected;
};

class GetAttributeValueTable : public ::testing::TestWithParam<AttributeCase> { };

TEST_P(GetAttributeValueTable, Reads)
{
    EXPECT_EQ(GetAttributeValue(S(GetParam().tag), S(GetParam().name)), S(GetParam().expected));
}

// The tag is given without its angle brackets, and the name matches in either letter case. A
// missing attribute, an empty tag and a value whose closing quote is missing all read as empty
// text.
INSTANTIATE_TEST_SUITE_P(
    HtmlText, GetAttributeValueTable,
    ::testing::Values(AttributeCase { "BASE href=\"a.html\" target=\"main\"", "HREF", "a.html" },
                      AttributeCase { "BASE href=\"a.html\" target=\"main\"", "target", "main" },
                      AttributeCase { "BASE href=\"a.html\" target=\"main\"", "SRC", "" },
                      AttributeCase { "", "HREF", "" },
                      // An unquoted value is passed over for the next quoted one.
                      AttributeCase { "LINK REL=stylesheet HREF=\"s.css\"", "REL", "s.css" },
                      AttributeCase { "IMG src=\"a.gif", "SRC", "" },
                      AttributeCase { "IMG src", "SRC", "" }));

struct ElementCase {
    const char *text;
    const char *name;
    const char *expected;
};

class GetElementBlockTable : public ::testing::TestWithParam<ElementCase> { };

TEST_P(GetElementBlockTable, Cuts)
{
    EXPECT_EQ(GetElementBlock(S(GetParam().text), S(GetParam().name)), S(GetParam().expected));
}

// The result keeps both tags in the page's own spelling, although the name is matched in either
// case. Without an opening "<" or a closing tag there is no block, and the result is empty.
INSTANTIATE_TEST_SUITE_P(
    HtmlText, GetElementBlockTable,
    ::testing::Values(ElementCase { "<HEAD><TITLE>My page</TITLE></HEAD>", "TITLE",
                                    "<TITLE>My page</TITLE>" },
                      ElementCase { "<head><title>Mine</TITLE></head>", "TITLE", "<title>Mine</TITLE>" },
                      ElementCase { "<TITLE></TITLE>", "TITLE", "" }, ElementCase { "<B>x</B>", "B", "" },
                      ElementCase { "TITLE x </TITLE>", "TITLE", "" },
                      ElementCase { "<HEAD><TITLE>open", "TITLE", "" },
                      // Upper-casing "ß" must not shift the positions applied to the text.
                      ElementCase { "<P>ßßßß<TITLE>x</TITLE>", "TITLE", "<TITLE>x</TITLE>" }));


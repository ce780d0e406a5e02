#include "core/TextHelpers.h"
#include "common/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

TEST(TextHelpers, NewLineIsCrLf)
{
    EXPECT_EQ(NewLine(), S("\r\n"));
}

TEST(TextHelpers, TrimRemovesSpacesOnly)
{
    EXPECT_EQ(TrimSpaces(S("  x  ")), S("x"));
    EXPECT_EQ(TrimSpaces(S("\t x \r\n")), S("\t x \r\n"));
    EXPECT_EQ(TrimSpaces(S("   ")), QString());
    EXPECT_EQ(TrimSpacesView(u"  x y  "), QStringView(u"x y"));
    EXPECT_TRUE(TrimSpacesView(u"   ").isEmpty());
}

TEST(TextHelpers, SearchHelpersAreOneBased)
{
    EXPECT_EQ(InStr(S("abcabc"), S("c")), 3);
    EXPECT_EQ(InStr(4, S("abcabc"), S("c")), 6);
    EXPECT_EQ(InStr(7, S("abcabc"), S("c")), 0);
    EXPECT_EQ(InStr(S("abc"), S("x")), 0);
    EXPECT_EQ(InStrRev(S("abcabc"), S("b")), 5);
    EXPECT_EQ(InStrRev(S("abc"), S("x")), 0);
    EXPECT_EQ(Mid(S("abcdef"), 2, 3), S("bcd"));
    EXPECT_EQ(Mid(S("abcdef"), 5), S("ef"));
    EXPECT_EQ(Mid(S("abc"), 9, 2), QString());
}

TEST(TextHelpers, CountOccurrences)
{
    EXPECT_EQ(CountOccurrences(S("aaa"), S("aa")), 2);
    EXPECT_EQ(CountOccurrences(QString(), S("a")), 0);
    EXPECT_EQ(CountOccurrences(S("abc"), QString()), 0);
    EXPECT_EQ(CountOccurrences(S("Aa"), S("a")), 1);
}

struct RemoveCase {
    const char *text;
    const char *sought;
    bool all;
    const char *expected;
};

class RemoveOccurrencesTable : public ::testing::TestWithParam<RemoveCase> { };

TEST_P(RemoveOccurrencesTable, Removes)
{
    const RemoveCase &c = GetParam();
    EXPECT_EQ(RemoveOccurrences(S(c.text), S(c.sought), c.all), S(c.expected));
}

INSTANTIATE_TEST_SUITE_P(TextHelpers, RemoveOccurrencesTable,
                         ::testing::Values(RemoveCase { "/* note */", "/*", false, "note */" },
                                           RemoveCase { "note */", "*/", false, "note" },
                                           RemoveCase { "a-b-c", "-", false, "ab-c" },
                                           RemoveCase { "a-b-c", "-", true, "abc" },
                                           // Three counted occurrences of "aa" in "aaaa"; two cuts empty it.
                                           RemoveCase { "aaaa", "aa", true, "" },
                                           RemoveCase { " xyz ", "q", true, "xyz" }));

TEST(TextHelpers, IsNonNameChar)
{
    for (const char *c : { "-", " ", ":", "{", "*", "\t", "" })
        EXPECT_TRUE(IsNonNameChar(S(c))) << c;
    for (const char *c : { "_", "#", ".", "a", "Z", "0", "9", "ab-" })
        EXPECT_FALSE(IsNonNameChar(S(c))) << c;
}

struct HexCase {
    const char *text;
    qint32 expected;
};

class HexToColourTable : public ::testing::TestWithParam<HexCase> { };

TEST_P(HexToColourTable, Reads)
{
    EXPECT_EQ(HexToColour(S(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(TextHelpers, HexToColourTable,
                         ::testing::Values(HexCase { "#FF0000", 255 }, HexCase { "00ff00", 65280 },
                                           HexCase { "#0000FF", 16711680 }, HexCase { "#12", 1179648 },
                                           HexCase { "#1234", 3412480 }, HexCase { "#123456", 5649426 },
                                           HexCase { "#FFF", 4095 }, HexCase { "#12G456", 0 },
                                           HexCase { "", 0 }, HexCase { "#", 0 },
                                           HexCase { "  #ff0000  ", 255 },
                                           // Eight digits: the last one would pass the largest value.
                                           HexCase { "FFFFFFFF", 0x0FFFFFFF },
                                           HexCase { "7FFFFFFF", 0x7FFFFFFF }));

TEST(TextHelpers, InPlaceConversions)
{
    QString path = S("C:\\web\\a.gif");
    BackslashesToSlashes(path);
    EXPECT_EQ(path, S("C:/web/a.gif"));

    QString text = S("a\r\nb\tc");
    WhitespaceToSpaces(text);
    EXPECT_EQ(text, S("a  b c"));
}

TEST(TextHelpers, EscapeUrl)
{
    EXPECT_EQ(EscapeUrl(S("my file(1).gif")), S("my\\ file\\(1\\).gif"));
    EXPECT_EQ(EscapeUrl(S("a'\",() ")), S("a\\'\\\"\\,\\(\\)\\ "));
    // A backslash escapes itself and the next two characters stay unexamined.
    EXPECT_EQ(EscapeUrl(S("\\( (")), S("\\( \\("));
    EXPECT_EQ(EscapeUrl(QString()), QString());
}

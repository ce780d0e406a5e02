#include "core/TextFinder.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

FindOptions options(bool matchCase, bool wholeWord, bool wrap = true)
{
    FindOptions o;
    o.matchCase = matchCase;
    o.wholeWord = wholeWord;
    o.wrapAround = wrap;
    return o;
}

// Find next and find previous from a position, with each option. -1: nothing found.
TEST(TextFinder, FindsForwardsAndBackwardsWithTheOptions)
{
    struct Case {
        const char *text;
        const char *sought;
        FindOptions options;
        bool forwards;
        qsizetype from;
        qsizetype expected;
        bool wrapped;
    };
    const FindOptions plain = options(false, false);
    const Case cases[] = {
        { "P { } p { } P { }", "p", plain, true, 0, 0, false }, // letter case does not count
        { "P { } p { } P { }", "p", plain, true, 1, 6, false },
        { "P { } p { } P { }", "p", options(true, false), true, 0, 6, false },
        { "P { } p { } P { }", "P", options(true, false), true, 7, 12, false },
        { "P { } p { } P { }", "P", options(true, false), true, 13, 0, true }, // wraps to the start
        { "P { } p { } P { }", "P", options(true, false, false), true, 13, -1, false }, // no wrap
        { "P { } p { } P { }", "p", plain, false, 12, 6, false }, // backwards: starts before 12
        { "P { } p { } P { }", "p", plain, false, 0, 12, true }, // wraps to the end
        { "P { } p { } P { }", "p", options(false, false, false), false, 0, -1, false },
        { "P { } p { } P { }", "p", options(true, false), false, 6, 6, true }, // the only one, again
        // Whole words: no letter, digit or "_" just before or after; "-" and "." part words.
        { ".btn-primary .btn .btn_x btn2", "btn", options(false, true), true, 0, 1, false },
        { ".btn_x btn2 .btn", "btn", options(false, true), true, 0, 13, false },
        { ".btn_x btn2 .btn", "btn", options(false, true), false, 16, 13, false },
        { "btnbtn", "btn", options(false, true), true, 0, -1, false },
        { "btn", "btn", options(false, true), false, 3, 0, false }, // at both ends of the text
        { "BTN btn", "btn", options(true, true), true, 0, 4, false },
        // Searches outside the text are held to it; an empty text or sought text finds nothing.
        { "a b a", "a", plain, true, 99, 0, true },
        { "a b a", "a", plain, false, 99, 4, false },
        { "a b a", "a", plain, true, -5, 0, false },
        { "", "a", plain, true, 0, -1, false },
        { "a b a", "", plain, true, 0, -1, false },
        // Line breaks are characters like any other: positions count CR LF as two.
        { "a\r\nb\r\nb", "b", plain, true, 4, 6, false },
        // Letter case of letters beyond ASCII.
        { "\xc3\x89t\xc3\xa9", "\xc3\xa9", plain, true, 0, 0, false },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(std::string(c.text) + " / " + c.sought + " from " + std::to_string(c.from));
        const TextFinder finder(QString::fromUtf8(c.sought), c.options);
        const FindMatch match = c.forwards ? finder.findNext(text, c.from)
                                           : finder.findPrevious(text, c.from);
        EXPECT_EQ(match.start, c.expected);
        EXPECT_EQ(match.found(), c.expected >= 0);
        EXPECT_EQ(match.wrapped, c.wrapped);
        EXPECT_EQ(match.length, match.found() ? finder.sought().size() : 0);
    }
}

// Find next from the end of each match, as F3 does, visits every match once and then wraps.
TEST(TextFinder, FindNextFromEachMatchVisitsThemAllThenWraps)
{
    const QString text = QStringLiteral("aaaa a");
    const TextFinder finder(QStringLiteral("aa"), options(false, false));
    std::vector<qsizetype> starts;
    FindMatch match = finder.findNext(text, 0);
    while (match.found() && !match.wrapped) {
        starts.push_back(match.start);
        match = finder.findNext(text, match.end());
    }
    EXPECT_EQ(starts, (std::vector<qsizetype> { 0, 2 }));
    EXPECT_TRUE(match.wrapped);
    EXPECT_EQ(match.start, 0);
}

TEST(TextFinder, CountsMatchesThatDoNotOverlap)
{
    struct Case {
        const char *text;
        const char *sought;
        FindOptions options;
        qsizetype count;
    };
    const Case cases[] = {
        { "aaaa", "aa", options(false, false), 2 },
        { "aaa", "aa", options(false, false), 1 },
        { "H1 h1 h10 h1", "h1", options(false, false), 4 },
        { "H1 h1 h10 h1", "h1", options(true, false), 3 },
        { "H1 h1 h10 h1", "h1", options(false, true), 3 },
        { "H1 h1 h10 h1", "h1", options(true, true), 2 },
        { "", "h1", options(false, false), 0 },
        { "h1", "", options(false, false), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sought);
        const TextFinder finder(QString::fromUtf8(c.sought), c.options);
        EXPECT_EQ(finder.count(QString::fromUtf8(c.text)), c.count);
    }
    const TextFinder finder(QStringLiteral("h1"), options(false, true));
    const QString text = QStringLiteral("H1 h1 h10 h1");
    EXPECT_EQ(finder.countBefore(text, 0), 0);
    EXPECT_EQ(finder.countBefore(text, 3), 1); // the match at 3 is the second
    EXPECT_EQ(finder.countBefore(text, 4), 2);
    EXPECT_EQ(finder.countBefore(text, text.size()), 3);
}

TEST(TextFinder, TellsWhetherAStretchIsAMatch)
{
    const QString text = QStringLiteral("h1 H1 h10");
    const TextFinder anyCase(QStringLiteral("h1"), options(false, true));
    EXPECT_TRUE(anyCase.isMatchAt(text, 0, 2));
    EXPECT_TRUE(anyCase.isMatchAt(text, 3, 2));
    EXPECT_FALSE(anyCase.isMatchAt(text, 6, 2)); // "h1" of "h10" is no whole word
    EXPECT_FALSE(anyCase.isMatchAt(text, 0, 1));
    EXPECT_FALSE(anyCase.isMatchAt(text, 8, 2)); // runs past the end
    EXPECT_FALSE(anyCase.isMatchAt(text, -1, 2));
    const TextFinder exact(QStringLiteral("h1"), options(true, false));
    EXPECT_FALSE(exact.isMatchAt(text, 3, 2));
    EXPECT_TRUE(exact.isMatchAt(text, 6, 2));
}

// Replace all is one change from the first match to the end of the last; applied, it gives the
// text with every match replaced, and its inverse gives the text back.
TEST(TextFinder, ReplaceAllIsOneChangeOverEveryMatch)
{
    struct Case {
        const char *text;
        const char *sought;
        FindOptions options;
        const char *with;
        const char *expected;
        qsizetype count;
        qsizetype position;
    };
    const Case cases[] = {
        { "P { color: red } .a { color: red }", "red", options(false, false), "blue",
          "P { color: blue } .a { color: blue }", 2, 11 },
        { "Red red RED", "red", options(true, false), "x", "Red x RED", 1, 4 },
        { "red reddish red", "red", options(false, true), "", " reddish ", 2, 0 },
        { "aaaa", "aa", options(false, false), "a", "aa", 2, 0 }, // no match is replaced twice
        { "a.b", "a", options(false, false), "aa", "aa.b", 1, 0 }, // the replacement is not searched
        { "a\r\nb", "\r\n", options(false, false), " ", "a b", 1, 1 },
        { "nothing here", "red", options(false, false), "blue", "nothing here", 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sought);
        const QString text = QString::fromUtf8(c.text);
        const TextFinder finder(QString::fromUtf8(c.sought), c.options);
        const Replacement r = finder.replaceAll(text, QString::fromUtf8(c.with));
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.change.isEmpty(), c.count == 0);
        EXPECT_EQ(r.change.position, c.position);
        QString after = text;
        r.change.applyTo(after);
        EXPECT_EQ(after, QString::fromUtf8(c.expected));
        r.change.inverse().applyTo(after);
        EXPECT_EQ(after, text);
    }
}

} // namespace
} // namespace corvanel

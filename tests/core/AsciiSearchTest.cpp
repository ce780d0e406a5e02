#include "core/AsciiSearch.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

// The mark search stands in for a search of the upper-cased copy, so both must find the same place.
TEST(AsciiSearch, FindsTheMarksWhereTheUpperCasedCopyHasThem)
{
    struct Case {
        const char16_t *text;
        const char *mark;
        qsizetype from;
    };
    const Case cases[] = {
        { u"<style type=\"text/css\">", "<STYLE", 0 },
        { u"x <StYlE>", "<STYLE", 0 },
        { u"<\u017Ftyle>", "<STYLE", 0 }, // the long s upper-cases to S
        { u"<\u017F\u017Ftyle>", "<STYLE", 0 },
        { u"<styl\u00C9>", "<STYLE", 0 }, // accented E is no E
        { u"<html><head></head>", "</HEAD>", 6 },
        { u"</head> <head></head>", "</HEAD>", 1 }, // the search starts at from
        { u"<<<style", "<STYLE", 0 },
        { u"<styl", "<STYLE", 0 }, // cut off at the end
        { u"", "<HTML>", 0 },
        { u"<html>", "<HTML>", 7 },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const QString mark = QLatin1String(c.mark);
        EXPECT_EQ(IndexOfUpperMark(text, QLatin1String(c.mark), c.from),
                  UpperSameLength(text).indexOf(mark, c.from));
    }
}

} // namespace
} // namespace corvanel

#include "platform/FileDialogFilter.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

struct FilterCase {
    const char *filter;
    QStringList expected;
};

TEST(FileDialogNameFilters, TurnsPairsIntoNameFilters)
{
    const FilterCase cases[] = {
        { "Cascading Style Sheets (*.css)|*.css|HTML Files (*.html;*.htm)|*.html;*.htm|All files (*.*)|*.*",
          { QStringLiteral("Cascading Style Sheets (*.css)"), QStringLiteral("HTML Files (*.html *.htm)"),
            QStringLiteral("All files (*)") } },
        // The pair's patterns are what the dialog filters by, not the ones the description shows.
        { "Pages (*.htm)|*.html", { QStringLiteral("Pages (*.html)") } },
        // A closing parenthesis without a wildcard is part of the description.
        { "Sheets (old)|*.css", { QStringLiteral("Sheets (old) (*.css)") } },
        { "Text|*.txt ; *.log;", { QStringLiteral("Text (*.txt *.log)") } },
        // A description without patterns, and patterns without a description.
        { "Everything", { QStringLiteral("Everything (*)") } },
        { "Everything|", { QStringLiteral("Everything (*)") } },
        { "|*.css", { QStringLiteral("*.css") } },
        { "", {} },
        { "   ", {} },
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(FileDialogNameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

} // namespace
} // namespace corvanel

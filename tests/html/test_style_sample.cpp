#include "html/StyleSamplePage.h"

#include "css/StylePreview.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

TEST(StyleSamplePage, BothBlocksCarryTheDeclarationsWhichCannotLeaveTheAttribute)
{
    const QString page = StyleSamplePage(QStringLiteral("font-family: \"A&B\"; content: '\"><script>'"));
    const QString attribute = QStringLiteral(
        " style=\"font-family: &quot;A&amp;B&quot;; content: '&quot;&gt;&lt;script&gt;'\">");
    EXPECT_TRUE(
        page.contains(QStringLiteral("<h1") + attribute + StylePreview::headingText().toHtmlEscaped()));
    EXPECT_TRUE(
        page.contains(QStringLiteral("<p") + attribute + StylePreview::paragraphText().toHtmlEscaped()));
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    // Nothing to carry: the blocks stand bare.
    EXPECT_TRUE(StyleSamplePage(QString()).contains(QStringLiteral("<h1>")));
}

} // namespace

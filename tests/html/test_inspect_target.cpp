#include "html/InspectTarget.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The tags each mark names, as the page writes them up to the first blank or ">".
QStringList markedTags(const QString &page, const QString &marked)
{
    static const QRegularExpression attribute(S(" data-corvanel-at=\"(\\d+)\""));
    QStringList tags;
    auto it = attribute.globalMatch(marked);
    while (it.hasNext()) {
        const qsizetype at = it.next().captured(1).toLongLong();
        const InspectTarget::Span span = InspectTarget::tagAt(page, at);
        tags.append(span.isEmpty() ? S("?") : page.mid(span.start, span.end - span.start));
    }
    return tags;
}

TEST(InspectTarget, MarksEveryStartTagWithItsOffsetAndNothingElse)
{
    const struct {
        const char *page;
        QStringList tags;
    } cases[] = {
        { "<html><body><p class=x>a</p></body></html>", { S("<html>"), S("<body>"), S("<p class=x>") } },
        { "<P\r\nID=\"a\">x</P><br/><img src=a.gif/>",
          { S("<P\r\nID=\"a\">"), S("<br/>"), S("<img src=a.gif/>") } },
        { "<a title=\"1 > 0\" href='x>y'>a</a>", { S("<a title=\"1 > 0\" href='x>y'>") } },
        { "<!-- <p> --><!DOCTYPE html><?xml x?><div>", { S("<div>") } },
        { "<!--><p><!---><i>", { S("<p>"), S("<i>") } },
        { "a < b <3 <> </b> <em>", { S("<em>") } },
        { "<script>if (a<b) x='<p>';</SCRIPT ><b>", { S("<script>"), S("<b>") } },
        { "<style>p>a{}</style><title><i></title><textarea><b></textarea><u>",
          { S("<style>"), S("<title>"), S("<textarea>"), S("<u>") } },
        { "<script>no end <p>", { S("<script>") } },
        { "<plaintext><p>", { S("<plaintext>") } },
        { "<p", { S("<p") } },
        { "", {} },
    };
    for (const auto &c : cases) {
        const QString page = S(c.page);
        const QString marked = InspectTarget::mark(page);
        EXPECT_EQ(markedTags(page, marked), c.tags) << c.page;
        // The marks are all the copy adds.
        QString unmarked = marked;
        unmarked.remove(QRegularExpression(S(" data-corvanel-at=\"\\d+\"")));
        EXPECT_EQ(unmarked, page) << c.page;
    }
}

TEST(InspectTarget, TheMarkComesBeforeThePagesOwnAttributes)
{
    EXPECT_EQ(InspectTarget::mark(S("x<p data-corvanel-at=\"9\">")),
              S("x<p data-corvanel-at=\"1\" data-corvanel-at=\"9\">"));
}

TEST(InspectTarget, AnOffsetThatNoLongerHoldsAStartTagNamesNone)
{
    const QString page = S("<p>a</p> b");
    for (qsizetype offset : { -1, 1, 4, 5, 8, 10, 99 })
        EXPECT_TRUE(InspectTarget::tagAt(page, offset).isEmpty()) << offset;
    EXPECT_EQ(InspectTarget::tagAt(page, 0).end, 3);
}

} // namespace

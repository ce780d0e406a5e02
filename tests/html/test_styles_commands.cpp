#include "html/StyleCommands.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

struct ApplyCase {
    const char *tag;
    std::optional<const char *> chosen; // nothing: the dialog is cancelled
    const char *expected;
    const char *notice; // the style box notice the dialog is given ("" for none)
};

class ApplyStyleToTagTest : public ::testing::TestWithParam<ApplyCase> { };

TEST_P(ApplyStyleToTagTest, RewritesTheClassAttribute)
{
    const ApplyCase &c = GetParam();
    QString seenTag;
    QString seenNotice;
    const StyleChooser choose = [&](const QString &tag, const QString &notice) -> std::optional<QString> {
        seenTag = tag;
        seenNotice = notice;
        if (!c.chosen)
            return std::nullopt;
        return QString::fromLatin1(*c.chosen);
    };
    const QString tag = QString::fromLatin1(c.tag);
    EXPECT_EQ(ApplyStyleToTag(tag, true, 3, choose), QString::fromLatin1(c.expected));
    EXPECT_EQ(seenTag, tag) << "the dialog works on the unchanged tag";
    EXPECT_EQ(seenNotice, QString::fromLatin1(c.notice));
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ApplyStyleToTagTest,
    ::testing::Values(
        ApplyCase { "<P align=left class=\"old\">", "warn", "<P align=left class=\"warn\">", "" },
        ApplyCase { "<TD class=old width=5>", "warn", "<TD width=5 class=\"warn\">", "" },
        ApplyCase { "<TD class=old>", "warn", "<TD class=\"warn\">", "" },
        ApplyCase { "<P>", "warn", "<P class=\"warn\">", "Select a style" },
        ApplyCase { "<P class=\"old\" align=left>", "warn", "<P  align=left class=\"warn\">", "" },
        ApplyCase { "<P CLASS=\"old\">", "New", "<P CLASS=\"New\">", "" }, // the name as written
        ApplyCase { "<p class='old' id=x>", "new", "<p  id=x class=\"new\">", "" },
        // An attribute whose name merely holds "class" is another attribute: it once gave
        // <p data- class="y">.
        ApplyCase { "<p data-class=\"k\">", "y", "<p data-class=\"k\" class=\"y\">", "Select a style" },
        ApplyCase { "<DIV>", "#main", "<DIV id=\"#main\">", "Select a style" },
        ApplyCase { "<P class=\"old\" >", "", "<P>", "" },
        ApplyCase { "<P class=\"old\" >", std::nullopt, "<P class=\"old\" >", "" },
        // A quoted value without its closing quote is left in place.
        ApplyCase { "<P class=\"old>", "x", "<P class=\"old class=\"x\">", "Select a style" },
        // Whatever stands in the box is applied, the no-styles notice included.
        ApplyCase { "<B>", "Sorry, no styles found!", "<B class=\"Sorry, no styles found!\">",
                    "Select a style" }));

TEST(ApplyStyleToTag, NoticeTellsWhetherThePageHasNoStyleNames)
{
    EXPECT_EQ(StyleBoxNotice(true, 0), QStringLiteral("No style names found!"));
    EXPECT_EQ(StyleBoxNotice(false, 0), QStringLiteral("Select a style"));
    EXPECT_EQ(StyleBoxNotice(true, 2), QStringLiteral("Select a style"));
}

TEST(SelectStyle, FindsTheNearestTagBeforeTheCaret)
{
    const QString text = QStringLiteral("<B>bold</B> after");
    struct Case {
        qsizetype caret;
        std::optional<qsizetype> start;
        qsizetype length;
    };
    const Case cases[] = {
        { 14, 7, 4 }, // in the text after </B>: the nearest "<" is that of </B>
        { 5, 0, 3 }, // inside "bold": <B>
        { 1, 0, 3 }, // just after the "<"
        { 0, std::nullopt, 0 }, // nothing before the caret
        { 999, 7, 4 }, // a caret past the end is taken as the end
    };
    for (const Case &c : cases) {
        const std::optional<TagRange> found = FindTagAtCaret(text, c.caret);
        ASSERT_EQ(found.has_value(), c.start.has_value()) << c.caret;
        if (found) {
            EXPECT_EQ(found->start, *c.start) << c.caret;
            EXPECT_EQ(found->length, c.length) << c.caret;
        }
    }
    EXPECT_FALSE(FindTagAtCaret(QStringLiteral("text <B no close"), 10));
    EXPECT_FALSE(FindTagAtCaret(QStringLiteral("no tag"), 3));
}

TEST(SelectStyle, ReplacesTheTagAtTheCaretAlsoWhenUnchanged)
{
    const QString text = QStringLiteral("<P class=\"a\">Hi</P>");
    const auto pick = [](const QString &, const QString &) -> std::optional<QString> {
        return QStringLiteral("b");
    };
    const auto cancel = [](const QString &, const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    EXPECT_EQ(SelectStyleReplacement(text, 13, true, 1, pick),
              (TextReplacement { 0, 13, QStringLiteral("<P class=\"b\">") }));
    EXPECT_EQ(SelectStyleReplacement(text, 13, true, 1, cancel),
              (TextReplacement { 0, 13, QStringLiteral("<P class=\"a\">") }));
    EXPECT_FALSE(SelectStyleReplacement(QStringLiteral("plain"), 3, true, 1, pick));
}

TEST(InsertStyle, WrapsTheSelectionOrInsertsAtTheCaret)
{
    const QString text = QStringLiteral("a word here");
    EXPECT_EQ(InsertStyleReplacement(text, 2, 4, QStringLiteral("hl")),
              (TextReplacement { 2, 4, QStringLiteral("<SPAN class=\"hl\">word</SPAN>") }));
    EXPECT_EQ(InsertStyleReplacement(text, 2, 0, QStringLiteral("hl")),
              (TextReplacement { 2, 0, QStringLiteral("<SPAN class=\"hl\"></SPAN>") }));
}

// The tags written take the page's letter case: a page of lower-case tags once got
// <SPAN class="x"> among its own.
TEST(InsertStyle, WritesInThePagesLetterCase)
{
    const struct {
        const char *page;
        const char *span;
    } cases[] = {
        { "<p>a word here</p>", "<span class=\"hl\">word</span>" },
        { "<P>a word here</P>", "<SPAN class=\"hl\">word</SPAN>" },
        { "<P CLASS=X ALIGN=LEFT>a word here</P>", "<SPAN CLASS=\"hl\">word</SPAN>" },
    };
    for (const auto &c : cases) {
        const QString page = QString::fromLatin1(c.page);
        const qsizetype at = page.indexOf(QStringLiteral("word"));
        EXPECT_EQ(InsertStyleReplacement(page, at, 4, QStringLiteral("hl")).text, QString::fromLatin1(c.span))
            << c.page;
    }
    // Select style writes a new class attribute in the page's letter case too.
    const auto pick = [](const QString &, const QString &) -> std::optional<QString> {
        return QStringLiteral("b");
    };
    EXPECT_EQ(SelectStyleReplacement(QStringLiteral("<P ALIGN=LEFT>x</P><DIV ID=Y>"), 2, true, 1, pick)->text,
              QStringLiteral("<P ALIGN=LEFT CLASS=\"b\">"));
}

} // namespace

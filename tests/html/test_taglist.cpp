#include "html/SelectStyleModel.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// A page's collected styles: names in order, definitions by upper-cased name.
class FakeStyles : public StyleLookup {
public:
    FakeStyles(QStringList names, QHash<QString, QString> definitions = {})
        : m_names(std::move(names)), m_definitions(std::move(definitions))
    {
    }
    qsizetype StyleCount() const override { return m_names.size(); }
    QString StyleName(qsizetype i) const override { return m_names.value(i - 1); }
    QString StyleDefinition(const QString &name) const override
    {
        return m_definitions.value(name.toUpper());
    }

private:
    QStringList m_names;
    QHash<QString, QString> m_definitions;
};

const FakeStyles pageStyles({ QStringLiteral("P.intro"), QStringLiteral(".note"), QStringLiteral("H1.title"),
                              QStringLiteral("note"), QStringLiteral("SPAN.hl"), QStringLiteral(" p .lead") },
                            { { QStringLiteral("P.INTRO"), QStringLiteral("{ color: red; margin: 0 }") },
                              { QStringLiteral(".NOTE"), QStringLiteral("{ color: blue; }") } });

TEST(BuildTagList, OffersTheShortNamesThatApplyToTheTag)
{
    struct Case {
        const char *tag;
        const char *tagName;
        QStringList offered;
    };
    const Case cases[] = {
        { "<P align=left>",
          "P",
          { QStringLiteral("intro"), QStringLiteral("note"), QStringLiteral("lead") } },
        { "<p>", "p", { QStringLiteral("intro"), QStringLiteral("note"), QStringLiteral("lead") } },
        // " p .lead" is a class of any element inside a P.
        { "<SPAN>", "SPAN", { QStringLiteral("note"), QStringLiteral("hl"), QStringLiteral("lead") } },
        { "<H1 class=x>", "H1", { QStringLiteral("note"), QStringLiteral("title"), QStringLiteral("lead") } },
    };
    for (const Case &c : cases) {
        SelectStyleModel model;
        model.SetTag(QString::fromLatin1(c.tag));
        model.SetStyleBoxText(QStringLiteral("Select a style"));
        model.BuildTagList(pageStyles);
        EXPECT_EQ(model.TagName(), QString::fromLatin1(c.tagName)) << c.tag;
        EXPECT_EQ(model.StyleChoices(), c.offered) << c.tag;
    }
}

// Only real class names are offered, each once: "row > *" or a grouped selector over several lines
// once stood in the list as they were written.
TEST(BuildTagList, OffersTheClassNamesTheSelectorsHold)
{
    const struct {
        const char *selector;
        const char *tag;
        QStringList names;
    } cases[] = {
        { "row > *", "DIV", {} },
        { ".row > *", "DIV", { QStringLiteral("row") } },
        { ".btn-check:checked + .btn, .btn.active",
          "LABEL",
          { QStringLiteral("btn-check"), QStringLiteral("btn"), QStringLiteral("active") } },
        { "h1.title,\r\nh2.title,\r\n.lead", "H2", { QStringLiteral("title"), QStringLiteral("lead") } },
        { "div.note p", "P", {} },
        { "div.note p", "div", { QStringLiteral("note") } },
        { "a[href$=\".pdf\"].doc:not(.x)::after", "A", { QStringLiteral("doc") } },
        { "*.any #id", "B", { QStringLiteral("any") } },
        { "@media print", "P", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectStyleModel::ClassNamesFor(QString::fromUtf8(c.selector), QString::fromLatin1(c.tag)),
                  c.names)
            << c.selector << " " << c.tag;

    SelectStyleModel model;
    model.SetTag(QStringLiteral("<label>"));
    model.BuildTagList(FakeStyles({ QStringLiteral(".btn-check:checked + .btn"), QStringLiteral(".btn:hover"),
                                    QStringLiteral("row > *") }));
    EXPECT_EQ(model.StyleChoices(), (QStringList { QStringLiteral("btn-check"), QStringLiteral("btn") }));
}

TEST(BuildTagList, ShowsTheTagsCurrentStyleOrEmptiesTheBox)
{
    struct Case {
        const char *tag;
        const char *boxText;
    };
    const Case cases[] = {
        { "<P class=\"intro\">", "intro" }, { "<P CLASS=intro align=left>", "intro" },
        { "<P class=Intro>", "Intro" },     { "<DIV id=\"main\">", "main" },
        { "<DIV ID=main>", "main" },        { "<P align=left>", "" }, // the notice set before is emptied
    };
    for (const Case &c : cases) {
        SelectStyleModel model;
        model.SetTag(QString::fromLatin1(c.tag));
        model.SetStyleBoxText(QStringLiteral("Select a style"));
        model.BuildTagList(pageStyles);
        EXPECT_EQ(model.StyleBoxText(), QString::fromLatin1(c.boxText)) << c.tag;
    }
}

TEST(BuildTagList, TagWithoutNameChangesNothing)
{
    SelectStyleModel model;
    model.SetTag(QStringLiteral("<P>"));
    model.BuildTagList(pageStyles);
    model.SetStyleBoxText(QStringLiteral("No style names found!"));
    model.SetTag(QStringLiteral("<>"));
    model.BuildTagList(FakeStyles({ QStringLiteral(".other") }));
    EXPECT_EQ(model.TagName(), QStringLiteral("P"));
    EXPECT_EQ(model.StyleBoxText(), QStringLiteral("No style names found!"));
    EXPECT_EQ(model.StyleChoices().size(), 3);
}

TEST(BuildTagList, PageWithoutStylesSaysSo)
{
    SelectStyleModel model;
    model.SetTag(QStringLiteral("<P>"));
    model.BuildTagList(pageStyles);
    model.BuildTagList(FakeStyles({}));
    EXPECT_EQ(model.TagName(), QStringLiteral("P"));
    EXPECT_TRUE(model.StyleChoices().isEmpty());
    EXPECT_EQ(model.StyleBoxText(), QStringLiteral("Sorry, no styles found!"));
}

TEST(BuildTagList, ShortNamesAreDistinctWithoutRegardToCase)
{
    // Insert Style keeps its dialog: a later list reuses the earlier definitions, and a name offered
    // again in another letter case is neither listed twice nor given a second preview.
    SelectStyleModel model;
    model.AddStyleChoice(QStringLiteral("Note"));
    model.AddStyleChoice(QStringLiteral("note"));
    EXPECT_EQ(model.StyleChoices(), QStringList { QStringLiteral("Note") });

    const FakeStyles styles({ QStringLiteral(".note"), QStringLiteral("P.NOTE") },
                            { { QStringLiteral(".NOTE"), QStringLiteral("{ a: 1; }") },
                              { QStringLiteral("P.NOTE"), QStringLiteral("{ b: 2; }") } });
    model.SetTag(QStringLiteral("<P>"));
    model.BuildTagList(styles);
    ASSERT_EQ(model.StyleDefinitions().size(), 1u);
    // the later of ".note" and "P.NOTE" gives the preview
    EXPECT_EQ(model.PreviewFor(QStringLiteral("NOTE")),
              SelectStyleModel::FormatDefinition(QStringLiteral("{ b: 2; }")));
}

TEST(BuildTagList, PreviewShowsTheFormattedDefinition)
{
    SelectStyleModel model;
    model.SetTag(QStringLiteral("<P>"));
    model.BuildTagList(pageStyles);
    EXPECT_EQ(model.PreviewFor(QStringLiteral("Intro")),
              QStringLiteral("{\r\n\t color: red;\r\n\t margin: 0\r\n}"));
    EXPECT_EQ(model.PreviewFor(QStringLiteral("lead")), QString()); // defined without text
    EXPECT_EQ(model.PreviewFor(QStringLiteral("nothing")), QStringLiteral("Style definition not found"));
}

TEST(FormatDefinition, BreaksAfterBracesAndSemicolons)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        { "{ color: red; margin: 0 }", "{\r\n\t color: red;\r\n\t margin: 0\r\n}" },
        { "{ color: red; }", "{\r\n\t color: red;\r\n}" },
        { "{}", "{\r\n}" },
        { "", "" },
        { "  no braces; here  ", "no braces;\r\n\t here" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectStyleModel::FormatDefinition(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

} // namespace

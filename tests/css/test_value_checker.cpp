#include "css/CssColour.h"
#include "css/CssPropertyTable.h"
#include "css/CssValueChecker.h"
#include "css/NumberStep.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

const char *verdictName(CssCheckResult::Verdict v)
{
    switch (v) {
    case CssCheckResult::Valid: return "valid";
    case CssCheckResult::NotJudged: return "not judged";
    case CssCheckResult::UnknownProperty: return "unknown property";
    case CssCheckResult::InvalidValue: return "invalid";
    }
    return "?";
}

} // namespace

TEST(CssPropertyTable, HoldsEveryPropertyTheEditorsFieldsWrite)
{
    const CssPropertyTable &table = CssPropertyTable::standard();
    EXPECT_TRUE(table.source().startsWith(QLatin1String("mdn-data ")));
    for (const char *name : { "font-family",
                              "font-style",
                              "font-variant",
                              "font-weight",
                              "font-size",
                              "text-decoration",
                              "letter-spacing",
                              "text-transform",
                              "color",
                              "background-color",
                              "background-image",
                              "background-repeat",
                              "background-attachment",
                              "background-position",
                              "text-indent",
                              "text-align",
                              "line-height",
                              "word-spacing",
                              "vertical-align",
                              "display",
                              "white-space",
                              "list-style-type",
                              "list-style-image",
                              "list-style-position",
                              "float",
                              "clear",
                              "position",
                              "left",
                              "top",
                              "width",
                              "height",
                              "visibility",
                              "overflow",
                              "z-index",
                              "clip",
                              "margin",
                              "margin-top",
                              "padding",
                              "padding-left",
                              "border",
                              "border-width",
                              "border-style",
                              "border-color",
                              "border-top-width",
                              "border-right-style",
                              "border-bottom-color",
                              "font",
                              "background",
                              "list-style" })
        EXPECT_NE(table.property(QString::fromLatin1(name)), nullptr) << name;
}

TEST(CssPropertyTable, RecordsInheritanceInitialValuesShorthandsAndKeywords)
{
    const CssPropertyTable &table = CssPropertyTable::standard();
    const CssProperty *color = table.property(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->inherited);
    EXPECT_TRUE(color->keywords.contains(QStringLiteral("lightyellow")));

    const CssProperty *top = table.property(QStringLiteral("border-top-style"));
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->inherited);
    EXPECT_EQ(top->initial, QStringLiteral("none"));
    EXPECT_TRUE(top->shorthands.contains(QStringLiteral("border-style")));
    EXPECT_TRUE(top->keywords.contains(QStringLiteral("dashed")));

    const CssProperty *margin = table.property(QStringLiteral("margin"));
    ASSERT_NE(margin, nullptr);
    EXPECT_TRUE(margin->initial.isEmpty());
    EXPECT_EQ(margin->longhands.size(), 4);
    EXPECT_EQ(table.property(QStringLiteral("no-such-thing")), nullptr);

    EXPECT_NE(table.property(QStringLiteral("gap")), nullptr);
    EXPECT_NE(table.descriptor(QStringLiteral("@font-face"), QStringLiteral("src")), nullptr);
}

// Real declarations from framework style sheets, and mistakes seen in the wild.
TEST(CssValueChecker, JudgesRealValuesByTheirPropertysSyntax)
{
    struct Case {
        const char *name;
        const char *value;
        CssCheckResult::Verdict expected;
    };
    const auto V = CssCheckResult::Valid, I = CssCheckResult::InvalidValue, N = CssCheckResult::NotJudged,
               U = CssCheckResult::UnknownProperty;
    const Case cases[] = {
        // keywords, | and data types
        { "display", "flex", V },
        { "display", "inline flex", V }, // [ a || b ]
        { "display", "flex flex", I },
        { "display", "flexbox", I },
        { "position", "sticky", V },
        { "margin", "0", V },
        { "margin", "0 auto", V },
        { "margin", "1px 2px 3px 4px", V },
        { "margin", "1px 2px 3px 4px 5px", I }, // {1,4}
        { "margin", "-0.5rem", V },
        { "width", "calc(100% - 2rem)", V },
        { "width", "10", I }, // a length needs its unit
        { "width", "10pxx", I },
        { "opacity", ".65", V },
        { "z-index", "1030", V },
        { "z-index", "1.5", I }, // <integer>
        { "flex-basis", "content", V },
        { "aspect-ratio", "16 / 9", V },
        { "line-height", "1.5", V },
        { "font-weight", "bolder", V },
        { "font-size", "calc(1.375rem + 1.5vw)", V },
        // colours in every form
        { "color", "#ffcc00", V },
        { "color", "#fc0", V },
        { "color", "#ffcc0080", V },
        { "color", "#ffcc0", I },
        { "color", "lightyellow", V },
        { "color", "rgb(255, 204, 0)", V },
        { "color", "rgba(0, 0, 0, 0.175)", V },
        { "color", "rgb(0 0 0 / 50%)", V },
        { "color", "rgb(255, 204)", I },
        { "color", "hsl(210deg 17% 98%)", V },
        { "color", "currentcolor", V },
        { "background-color", "transparent", V },
        { "color", "bluish", I },
        // && and || and #
        { "border", "1px solid #dee2e6", V },
        { "border", "solid 1px", V },
        { "border", "1px 2px solid", I },
        { "box-shadow", "0 0.5rem 1rem rgba(0, 0, 0, 0.15)", V },
        { "box-shadow", "inset 0 1px 2px rgba(0, 0, 0, 0.075), 0 0 0 0.25rem rgba(13, 110, 253, 0.25)", V },
        { "box-shadow", "none", V },
        { "transition", "color 0.15s ease-in-out, background-color 0.15s ease-in-out", V },
        { "transition", "none", V },
        { "font-family", "system-ui, -apple-system, \"Segoe UI\", Roboto, sans-serif", V },
        { "font-family", "\"Helvetica Neue\",", I },
        { "font", "italic bold 12px/30px Georgia, serif", V },
        { "background", "url(\"data:image/svg+xml,%3csvg%3e\") no-repeat right 0.75rem center / 16px 12px",
          V },
        { "background-image", "linear-gradient(180deg, rgba(255, 255, 255, 0.15), rgba(255, 255, 255, 0))",
          V },
        { "grid-template-columns", "repeat(3, 1fr)", V },
        { "transform", "translate(-50%, -50%) rotate(45deg)", V },
        { "text-decoration", "underline dotted", V },
        { "cursor", "pointer", V },
        { "gap", "1rem 2rem", V },
        { "border-radius", "0.375rem", V },
        { "border-radius", "50% / 10%", V },
        { "content", "\"\"", V },
        { "content", "\"\\2014\\00A0\"", V },
        { "quotes", "none", V },
        // what is never judged, and what is always allowed
        { "color", "var(--bs-body-color)", N },
        { "margin", "var(--x) 0", N },
        { "filter", "alpha(opacity=50)", N },
        { "--bs-blue", "#0d6efd", N },
        { "-webkit-appearance", "button", V },
        { "-webkit-box-orient", "vertical", V },
        { "-webkit-tap-highlight-colour", "red", N },
        { "display", "inherit", V },
        { "position", "-webkit-sticky", N },
        { "margin-top", "4px \\9", I },
        { "width", "auto !important", V },
        { "width", "", I },
        { "colour", "red", U },
        { "width", "calc(100% - ", I },
    };
    const CssValueChecker checker;
    for (const Case &c : cases) {
        const CssCheckResult r = checker.checkDeclaration(QString::fromLatin1(c.name),
                                                          QString::fromLatin1(c.value));
        EXPECT_EQ(r.verdict, c.expected) << c.name << ": " << c.value << " was " << verdictName(r.verdict)
                                         << " " << r.message.toStdString();
    }
}

TEST(CssValueChecker, CombinatorsAndMultipliersOfTheDefinitionSyntax)
{
    struct Case {
        const char *syntax;
        const char *value;
        bool matches;
    };
    const Case cases[] = {
        { "a b", "a b", true },
        { "a b", "b a", false },
        { "a && b", "b a", true },
        { "a && b", "a", false },
        { "a || b", "b", true },
        { "a || b", "b a", true },
        { "a || b", "a a", false },
        { "a | b", "b", true },
        { "[ a | b ] c", "b c", true },
        { "a?", "", false },
        { "a? b", "b", true },
        { "a*", "a a a", true },
        { "a+", "a a", true },
        { "a#", "a, a, a", true },
        { "a#", "a a", false },
        { "a{2}", "a a", true },
        { "a{2,3}", "a", false },
        { "a{2,}", "a a a a", true },
        { "<integer>#{2}", "1, 2", true },
        { "[ a? b? ]!", "a", true },
        { "<number> , <number>?", "1", true },
        { "<length [0,∞]>", "-1px", false },
        { "<string> | <url>", "url(a.png)", true },
        { "<custom-ident>+", "a inherit", false },
        { "<custom-ident>", "slide-in", true },
    };
    const CssValueChecker checker;
    for (const Case &c : cases) {
        const auto v = checker.matchSyntax(QString::fromUtf8(c.syntax), QString::fromLatin1(c.value));
        EXPECT_EQ(v == CssCheckResult::Valid, c.matches) << c.syntax << " / " << c.value;
    }
}

TEST(CssValueChecker, DescriptorsOfAtRules)
{
    const CssValueChecker checker;
    EXPECT_EQ(checker
                  .checkDescriptor(
                      QStringLiteral("@font-face"), QStringLiteral("src"),
                      QStringLiteral("url(\"a.woff2\") format(\"woff2\"), url(a.woff) format(\"woff\")"))
                  .verdict,
              CssCheckResult::Valid);
    EXPECT_EQ(checker
                  .checkDescriptor(QStringLiteral("@font-face"), QStringLiteral("font-display"),
                                   QStringLiteral("soon"))
                  .verdict,
              CssCheckResult::InvalidValue);
    EXPECT_EQ(
        checker.checkDescriptor(QStringLiteral("@font-face"), QStringLiteral("colour"), QStringLiteral("x"))
            .verdict,
        CssCheckResult::UnknownProperty);
    EXPECT_EQ(
        checker.checkDescriptor(QStringLiteral("@page"), QStringLiteral("margin"), QStringLiteral("1cm"))
            .verdict,
        CssCheckResult::Valid);
}

TEST(CssValueChecker, MessagesSayWhatWasExpected)
{
    const CssValueChecker checker;
    const CssCheckResult r = checker.checkDeclaration(QStringLiteral("position"), QStringLiteral("middle"));
    EXPECT_EQ(r.verdict, CssCheckResult::InvalidValue);
    EXPECT_TRUE(r.message.contains(QLatin1String("'position'"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QLatin1String("sticky"))) << r.message.toStdString();
    EXPECT_EQ(checker.checkDeclaration(QStringLiteral("colour"), QStringLiteral("red")).message,
              QStringLiteral("unknown property 'colour'"));
}

TEST(CssColour, ReadsEveryFormOfColourValue)
{
    struct Case {
        const char *text;
        std::optional<QColor> expected;
    };
    const Case cases[] = {
        { "lightyellow", QColor(255, 255, 224) },
        { " RebeccaPurple ", QColor(102, 51, 153) },
        { "transparent", QColor(0, 0, 0, 0) },
        { "#ffcc00", QColor(255, 204, 0) },
        { "#FC0", QColor(255, 204, 0) },
        { "#ffcc0080", QColor(255, 204, 0, 128) },
        { "#fc08", QColor(255, 204, 0, 136) },
        { "rgb(255, 204, 0)", QColor(255, 204, 0) },
        { "rgba(0, 0, 0, 0.5)", QColor(0, 0, 0, 128) },
        { "rgb(100% 80% 0% / 50%)", QColor(255, 204, 0, 128) },
        { "hsl(120, 100%, 25%)", QColor(0, 128, 0) },
        { "hsl(0.5turn 100% 50%)", QColor(0, 255, 255) },
        { "hsla(240deg, 100%, 50%, 1)", QColor(0, 0, 255) },
        { "#ffcc0", std::nullopt },
        { "bluish", std::nullopt },
        { "currentcolor", std::nullopt },
        { "var(--bs-blue)", std::nullopt },
        { "rgb(1, 2)", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case &c : cases) {
        const std::optional<QColor> got = CssColour(QString::fromLatin1(c.text));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->rgba(), c.expected->rgba())
                << c.text << " gave " << got->name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(StepNumberAt, StepsTheNumberUnderTheCaretAndKeepsItsUnit)
{
    struct Case {
        const char *text;
        int caret;
        double step;
        const char *expected; // nullptr: nothing to step
    };
    const Case cases[] = {
        { "10px", 2, 1, "11px" },      { "10px", 0, 1, "11px" },
        { "10px", 4, 1, "11px" }, // on the unit
        { "10px", 3, 10, "20px" },     { "1.5rem", 3, 0.1, "1.6rem" },
        { "2px", 1, 0.1, "2.1px" },    { "0 0.5rem 1rem", 7, 1, "0 1.5rem 1rem" },
        { "0", 1, -1, "-1" },          { "-1px", 2, 1, "0px" },
        { "-0.1em", 3, 0.1, "0.0em" }, { "margin-1", 8, 1, nullptr },
        { "#ff0000", 3, 1, nullptr },  { "h1", 2, 1, nullptr },
        { "auto", 2, 1, nullptr },     { "", 0, 1, nullptr },
    };
    for (const Case &c : cases) {
        const auto got = StepNumberAt(QString::fromLatin1(c.text), c.caret, c.step);
        if (!c.expected) {
            EXPECT_FALSE(got.has_value()) << c.text << " gave " << (got ? got->text.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->text, QString::fromLatin1(c.expected)) << c.text;
    }
}

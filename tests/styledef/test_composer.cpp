/*
 * Checks the text that ComposeDefinition builds from a StyleValues record, and that this text
 * survives being parsed and composed again. Tables pair a record and a layout number with the
 * exact string expected, white space included, because the layouts differ mostly in white space.
 * Later tests look at a side effect: composing rewrites the record in a normalised form, so
 * reading the text also changes the values. The last test generates records from the property
 * catalogue and sends them through StyleDefinitionModel, comparing texts and not records for that
 * reason.
 */
#include "styledef/DefinitionComposer.h"
#include "styledef/DefinitionParser.h"
#include "styledef/PropertyCatalogue.h"
#include "styledef/StyleDefinitionModel.h"

#include "test_parser_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvanel;

namespace {

// Decodes the table strings as UTF-8. An empty literal compares equal to a null QString, so "" in
// a table matches either form of an empty result.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// The border style is optional because it changes more than its own declaration: with it, the
// space before the first declaration goes away. Layout 3 gives "{font-family" with it and "{
// font-family" without it.
StyleValues workedExample(bool withBorderStyle = true)
{
    StyleValues v;
    v.fonts = QStringList { QStringLiteral("Arial") };
    v.genericFamily = QStringLiteral("sans-serif");
    v.fontSize = QStringLiteral("12pt");
    v.color = QStringLiteral("navy");
    v.margin.Top = QStringLiteral("5px");
    if (withBorderStyle)
        v.borderStyle.Top = QStringLiteral("solid");
    return v;
}

} // namespace

TEST(DefinitionComposer, WorkedExampleInEachLayout)
{
    struct Case {
        bool borderStyle;
        int layout;
        const char *expected;
    };
    // Layout 1 puts each of these declarations on its own line, layout 2 keeps them on one line
    // between separate brace lines, and layout 3 puts everything on a single line. Layouts 0 and 7
    // both give the bare form: no braces and no space after a semicolon.
    const Case cases[] = {
        { true, 1,
          "{\t\t\r\n\t\tfont-family:\" 'Arial', 'sans-serif'\";\r\n\t\tfont-size: 12pt;\r\n\t\tcolor: navy;"
          "\r\n\t\tmargin-top: 5px;\r\n\t\tborder-style: solid;\r\n\t\t}" },
        { true, 2,
          "{\r\n\t\tfont-family:\" 'Arial', 'sans-serif'\"; font-size: 12pt; color: navy; margin-top: 5px;"
          " border-style: solid;\r\n\t\t}" },
        { true, 3,
          "{font-family:\" 'Arial', 'sans-serif'\"; font-size: 12pt; color: navy; margin-top: 5px;"
          " border-style: solid;}" },
        { false, 3, "{ font-family:\" 'Arial', 'sans-serif'\"; font-size: 12pt; color: navy; margin-top: 5px;}" },
        { false, 2,
          "{\r\n\t\t font-family:\" 'Arial', 'sans-serif'\"; font-size: 12pt; color: navy; margin-top: 5px;\r\n\t\t}" },
        { false, 0, "font-family:\" 'Arial', 'sans-serif'\";font-size: 12pt;color: navy;margin-top: 5px;" },
        { true, 7, "font-family:\" 'Arial', 'sans-serif'\";font-size: 12pt;color: navy;margin-top: 5px;border-style: solid;" },
    };
    for (const Case &c : cases) {
        // A new record is built for each case, so values normalised while composing one layout
        // can't leak into the next.
        StyleValues v = workedExample(c.borderStyle);
        EXPECT_EQ(ComposeDefinition(v, c.layout), q(c.expected)) << "layout " << c.layout;
    }
}

TEST(DefinitionComposer, SingleRules)
{
    struct Case {
        const char *what;
        int layout;
        // Starts from a default record and changes only the fields the case is about, so the
        // expected text also shows that untouched fields write nothing.
        std::function<void(StyleValues &)> set;
        const char *expected;
    };
    const std::vector<Case> cases = {
        { "nothing set", 1, [](StyleValues &) {}, "" },
        { "nothing set", 3, [](StyleValues &) {}, "" },
        { "nothing set", 0, [](StyleValues &) {}, "" },
        { "generic family alone shares the first line", 1,
          [](StyleValues &v) { v.genericFamily = QStringLiteral("serif"); }, "{\t\tfont-family: 'serif';\r\n\t\t}" },
        { "font list without quotes", 3,
          [](StyleValues &v) {
              v.fonts = QStringList { QStringLiteral("Arial"), QStringLiteral("Helvetica") };
              // The flag is on by default, as the worked example shows. Clearing it drops the
              // double quotes around the whole list and moves the space from inside them to after
              // the colon; the single quotes around the names stay.
              v.useFontListQuotes = false;
          },
          "{ font-family: 'Arial', 'Helvetica';}" },
        { "font list with quotes, no generic family", 3,
          [](StyleValues &v) { v.fonts = QStringList { QStringLiteral("Arial") }; }, "{ font-family:\" 'Arial'\";}" },
        { "placeholders are written as they stand", 3,
          [](StyleValues &v) { v.fontSize = QStringLiteral("<font point size: xxpt>"); },
          "{ font-size: <font point size: xxpt>;}" },
        { "layout 0", 0,
          [](StyleValues &v) {
              v.fontSize = QStringLiteral("12pt");
              v.color = QStringLiteral("navy");
          },
          "font-size: 12pt;color: navy;" },
        { "composite background, colour only", 3,
          [](StyleValues &v) {
              // The composite flag folds the background fields into one "background" declaration.
              // Unset parts are left out and not filled with a default, so a colour alone gives
              // just "red".
              v.compositeBackground = true;
              v.backgroundColor = QStringLiteral("red");
          },
          "{ background: red;}" },
        { "composite background", 3,
          [](StyleValues &v) {
              v.compositeBackground = true;
              v.backgroundColor = QStringLiteral("white");
              // The image is given as a bare name and gets its url( ) wrapper while composing, in
              // the composite form as well as in the separate one.
              v.backgroundImage = QStringLiteral("x.gif");
              v.backgroundRepeat = QStringLiteral("no-repeat");
              v.backgroundPosition = QStringLiteral("top left");
          },
          "{ background: white url(x.gif) no-repeat top left;}" },
        { "separate background", 3,
          [](StyleValues &v) {
              // With the composite flag left at its default, the same four values become four
              // declarations.
              v.backgroundColor = QStringLiteral("white");
              v.backgroundImage = QStringLiteral("x.gif");
              v.backgroundRepeat = QStringLiteral("no-repeat");
              v.backgroundPosition = QStringLiteral("top left");
          },
          "{ background-color: white; background-image: url(x.gif); background-repeat: no-repeat;"
          " background-position: top left;}" },
        { "border colour on the left only", 3,
          [](StyleValues &v) { v.borderColor.Left = QStringLiteral("red"); }, "{border-color: transparent red;}" },
        { "border style and colour trim the body's start in layout 2", 2,
          [](StyleValues &v) {
              v.color = QStringLiteral("red");
              // A border colour trims the leading space just as a border style does: the body
              // starts with "color" right after the two tabs, where layout 2 would otherwise have
              // a space.
              v.borderColor.Top = QStringLiteral("blue");
              v.width = QStringLiteral("5px");
          },
          "{\r\n\t\tcolor: red; border-color: blue; width: 5px;\r\n\t\t}" },
        { "clip rect fills empty edges with auto", 3,
          [](StyleValues &v) {
              // The lower-case word "rect" is what brings in the edges. Just the top is set, so
              // right, bottom and left are written as "auto".
              v.clip = QStringLiteral("rect");
              v.clipTop = QStringLiteral("10px");
          },
          "{ clip: rect (10px auto auto auto);}" },
        { "clip shape auto has no edges", 3,
          [](StyleValues &v) {
              v.clip = QStringLiteral("auto");
              // This edge is set on purpose and must not appear, since the shape isn't "rect". The
              // case below shows that the comparison is case-sensitive: "Rect" is written as a
              // plain word.
              v.clipTop = QStringLiteral("10px");
          },
          "{ clip: auto;}" },
        { "clip shape Rect has no edges", 3,
          [](StyleValues &v) { v.clip = QStringLiteral("Rect"); }, "{ clip: Rect;}" },
        { "edge sets as separate declarations", 3,
          [](StyleValues &v) {
              // Margin, padding and border width are not compacted as border style and colour are.
              // An edge that is set gets its own declaration and an empty one gets none, so no
              // filler word is needed.
              v.margin.Left = QStringLiteral("1px");
              v.padding.Top = QStringLiteral("2px");
              v.borderWidth.Bottom = QStringLiteral("thin");
          },
          "{ margin-left: 1px; padding-top: 2px; border-bottom-width: thin;}" },
        { "kept declarations follow the catalogue's", 3,
          [](StyleValues &v) {
              // These are assigned first but written last, so the order of output doesn't depend
              // on the order of assignment. "Padding" keeps its capital and is not merged into the
              // padding edge set.
              v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") },
                          { QStringLiteral("Padding"), QStringLiteral("5px") } };
              v.zIndex = QStringLiteral("2");
              v.clip = QStringLiteral("auto");
          },
          "{ z-index: 2; clip: auto; cursor: hand; Padding: 5px;}" },
        { "kept declarations in layout 1", 1,
          [](StyleValues &v) { v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") } }; },
          "{\t\t\r\n\t\tcursor: hand;\r\n\t\t}" },
        { "the pending font name is never written", 3,
          [](StyleValues &v) { v.pendingFontName = QStringLiteral("Arial"); }, "" },
    };
    for (const Case &c : cases) {
        StyleValues v;
        c.set(v);
        EXPECT_EQ(ComposeDefinition(v, c.layout), q(c.expected)) << c.what;
    }
}

TEST(DefinitionComposer, CompactEdgesTable)
{
    struct Case {
        const char *t, *r, *b, *l;
        const char *written;
    };
    // Values are written in the order top, right, bottom, left, and trailing ones that repeat
    // their opposite are dropped. An empty edge takes the value of its opposite: top "a" and left
    // "b" give "a b". Where both of a pair are empty, "none" fills the gap if a later value needs
    // it, as in "solid none double", while a single top or bottom value stands alone.
    const Case cases[] = {
        { "solid", "", "", "", "solid" },
        { "", "", "double", "", "double" },
        { "solid", "dotted", "", "", "solid dotted" },
        { "", "", "", "dashed", "none dashed" },
        { "solid", "", "double", "", "solid none double" },
        { "a", "b", "a", "b", "a b" },
        { "a", "b", "c", "b", "a b c" },
        { "a", "b", "a", "c", "a b a c" },
        { "a", "a", "a", "a", "a" },
        { "", "x", "", "", "none x" },
        { "a", "", "", "b", "a b" },
        { "", "", "", "", nullptr },
    };
    for (const Case &c : cases) {
        StyleValues v;
        // EdgeSet is initialised as left, right, top, bottom, while the table uses top, right,
        // bottom, left. Mixing up the two orders would still compile.
        v.borderStyle = EdgeSet { q(c.l), q(c.r), q(c.t), q(c.b) };
        // A null expectation means that nothing is written at all, not an empty pair of braces.
        const QString expected = c.written ? q("{border-style: ") + q(c.written) + q(";}") : QString();
        EXPECT_EQ(ComposeDefinition(v, 3), expected) << c.t << "," << c.r << "," << c.b << "," << c.l;
    }

    // The reduced values are stored back.
    EdgeSet e { QString(), QString(), QString(), QStringLiteral("double") };
    // The second argument is the filler for gaps. None is needed here: the lone bottom value moves
    // to the top edge, where a single value belongs, and the bottom is cleared.
    CompactEdges(e, QStringLiteral("none"));
    EXPECT_EQ(e, (EdgeSet { QString(), QString(), QStringLiteral("double"), QString() }));
}

TEST(DefinitionComposer, ReadingNormalisesTheRecordOnce)
{
    struct Case {
        const char *typed;
        const char *stored;
    };
    // Surrounding blanks are trimmed, a missing wrapper is added and a missing closing bracket is
    // supplied. A value that is already wrapped stays as it is, including the case of "URL".
    const Case images[] = {
        { " a.gif ", "url(a.gif)" },
        { "url(a.gif", "url(a.gif)" },
        { "URL(a.gif)", "URL(a.gif)" },
        { "x.gif", "url(x.gif)" },
    };
    for (const Case &c : images) {
        StyleDefinitionModel model;
        model.Flag_FormatStyle = 3;
        model.Values().backgroundImage = q(c.typed);
        model.Values().borderColor.Left = QStringLiteral("red");
        model.Values().clip = QStringLiteral("rect");
        // Reading the text is what normalises the values, so the stored fields can only be checked
        // after this call.
        const QString first = model.StyleText();
        EXPECT_EQ(model.Values().backgroundImage, q(c.stored)) << c.typed;
        // A second reading must give the same text. It would not if, for example, "url(a.gif)"
        // were wrapped again.
        EXPECT_EQ(model.StyleText(), first);
        // Left alone was set to red. Right takes over its value, top is filled with "transparent",
        // and left and bottom are cleared because they only repeat their opposites.
        EXPECT_EQ(model.Values().borderColor,
                  (EdgeSet { QString(), QStringLiteral("red"), QStringLiteral("transparent"), QString() }));
        EXPECT_EQ(model.Values().clipBottom, QStringLiteral("auto"));
    }
}

namespace {

// Records filled from the offered values: round k gives each field its offered value number k
// (wrapping), and each edge of an edge set a different one.
StyleValues offeredRecord(int k, bool composite, bool quotes)
{
    // The two flags are stored in the record because they decide how it is written. The caller
    // must give the same flags to the model that reads the text back.
    StyleValues v;
    v.compositeBackground = composite;
    v.useFontListQuotes = quotes;
    for (StyleField f : AllStyleFields()) {
        const QStringList &offered = PropertyCatalogue::offeredValues(f);
        // The index wraps, so with three offered values round 4 takes number 1. The pending font
        // name is left out because the composer doesn't write it.
        if (!offered.isEmpty() && f != StyleField::PendingFontName)
            v.field(f) = offered.at(k % offered.size());
    }
    // Set after the loop so that they replace whatever it may have put there.
    v.textIndent = QStringLiteral("2em");
    v.backgroundImage = QStringLiteral("images/b.gif");
    // Rounds 1, 4, 7 and so on have no image, so both background forms are also tried with that
    // part absent.
    if (k % 3 == 1)
        v.backgroundImage.clear();
    // Odd rounds use two names, one of them with spaces in it, to check that the parser splits the
    // list at commas and not at blanks.
    if (k % 2 == 1)
        v.fonts = QStringList { QStringLiteral("Times New Roman"), QStringLiteral("Arial") };
    if (k % 4 == 2)
        v.genericFamily.clear();
    for (EdgeSetId id : AllEdgeSets()) {
        QStringList offered = PropertyCatalogue::offeredEdgeValues(id);
        // "{X, Y}" holds a space, so in a border-style list it reads back as two values.
        offered.removeAll(QStringLiteral("{X, Y}"));
        int n = 0;
        for (Edge e : AllEdges()) {
            // With k = 4 the first edge stays empty and with k = 1 the fourth, while k = 0 fills
            // all four. The step between edges is k % 3: when k is a multiple of 3 all filled
            // edges share one value, otherwise they are one or two places apart. That covers both
            // sets that shrink and sets that don't. The offered list must not be empty here,
            // because its size is the divisor.
            if ((k + n) % 5 != 4) // leave an edge empty now and then
                v.edgeSet(id).edge(e) = offered.at((k + n * (k % 3)) % offered.size());
            ++n;
        }
    }
    // Even rounds carry declarations from outside the catalogue, including a name that starts with
    // a hyphen and a value with spaces, which must come back unchanged.
    if (k % 2 == 0)
        v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") },
                    { QStringLiteral("-webkit-box-shadow"), QStringLiteral("1px 1px #000") } };
    return v;
}

} // namespace

TEST(DefinitionComposer, OfferedValuesSurviveParseAndCompose)
{
    // Just the three layouts with braces are tried.
    for (int layout = 1; layout <= 3; ++layout) {
        for (int options = 0; options < 4; ++options) {
            // The two low bits of the counter stand for the two flags, so 0 to 3 covers all
            // combinations: 2 means separate background with font list quotes.
            const bool composite = options & 1;
            const bool quotes = options & 2;
            // Rounds 0 to 16 reach at most the first 17 offered values of a field. A longer list
            // in the catalogue needs a higher bound here to be fully covered.
            for (int k = 0; k < 17; ++k) {
                StyleValues v = offeredRecord(k, composite, quotes);
                const QString first = ComposeDefinition(v, layout);

                StyleDefinitionModel model;
                model.Flag_FormatStyle = static_cast<qint16>(layout);
                model.setCompositeBackground(composite);
                // Both flags and the layout are set before the text is handed over, so that
                // reading and writing use the form in which it was composed.
                model.setUseFontListQuotes(quotes);
                model.SetStyleText(first);
                ASSERT_EQ(model.StyleText(), first)
                    << "layout " << layout << " options " << options << " round " << k;
            }
        }
    }
}

#include "css/DefinitionComposer.h"
#include "css/DefinitionParser.h"
#include "css/PropertyCatalogue.h"
#include "css/StyleDefinitionModel.h"

#include "common/test_parser_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvanel;

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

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
    const Case cases[] = {
        { true, 1,
          "{\t\t\r\n\t\tfont-family: 'Arial', sans-serif;\r\n\t\tfont-size: 12pt;\r\n\t\tcolor: navy;"
          "\r\n\t\tmargin-top: 5px;\r\n\t\tborder-style: solid;\r\n\t\t}" },
        { true, 2,
          "{\r\n\t\tfont-family: 'Arial', sans-serif; font-size: 12pt; color: navy; margin-top: 5px;"
          " border-style: solid;\r\n\t\t}" },
        { true, 3,
          "{font-family: 'Arial', sans-serif; font-size: 12pt; color: navy; margin-top: 5px;"
          " border-style: solid;}" },
        { false, 3, "{ font-family: 'Arial', sans-serif; font-size: 12pt; color: navy; margin-top: 5px;}" },
        { false, 2,
          "{\r\n\t\t font-family: 'Arial', sans-serif; font-size: 12pt; color: navy; margin-top: "
          "5px;\r\n\t\t}" },
        { false, 0, "font-family: 'Arial', sans-serif;font-size: 12pt;color: navy;margin-top: 5px;" },
        { true, 7,
          "font-family: 'Arial', sans-serif;font-size: 12pt;color: navy;margin-top: 5px;border-style: "
          "solid;" },
    };
    for (const Case &c : cases) {
        StyleValues v = workedExample(c.borderStyle);
        EXPECT_EQ(ComposeDefinition(v, c.layout), q(c.expected)) << "layout " << c.layout;
    }
}

TEST(DefinitionComposer, SingleRules)
{
    struct Case {
        const char *what;
        int layout;
        std::function<void(StyleValues &)> set;
        const char *expected;
    };
    const std::vector<Case> cases = {
        { "nothing set", 1, [](StyleValues &) {}, "" },
        { "nothing set", 3, [](StyleValues &) {}, "" },
        { "nothing set", 0, [](StyleValues &) {}, "" },
        { "generic family alone shares the first line", 1,
          [](StyleValues &v) { v.genericFamily = QStringLiteral("serif"); },
          "{\t\tfont-family: serif;\r\n\t\t}" },
        { "font list without quotes", 3,
          [](StyleValues &v) {
              v.fonts = QStringList { QStringLiteral("Arial"), QStringLiteral("Helvetica") };
              v.useFontListQuotes = false;
          },
          "{ font-family: Arial, Helvetica;}" },
        { "font list with quotes, no generic family", 3,
          [](StyleValues &v) { v.fonts = QStringList { QStringLiteral("Arial") }; },
          "{ font-family: 'Arial';}" },
        { "placeholders are written as they stand", 3,
          [](StyleValues &v) { v.fontSize = QStringLiteral("<font point size: xxpt>"); },
          "{ font-size: <font point size: xxpt>;}" },
        { "layout 0", 0,
          [](StyleValues &v) {
              v.fontSize = QStringLiteral("12pt");
              v.color = QStringLiteral("navy");
          },
          "font-size: 12pt;color: navy;" },
        // A shorthand would reset the images, sizes and clips that other rules set: the composite
        // option writes one only where one was read.
        { "composite background, colour only", 3,
          [](StyleValues &v) {
              v.compositeBackground = true;
              v.backgroundColor = QStringLiteral("red");
          },
          "{ background-color: red;}" },
        { "composite background of fields without a shorthand read", 3,
          [](StyleValues &v) {
              v.compositeBackground = true;
              v.backgroundColor = QStringLiteral("white");
              v.backgroundImage = QStringLiteral("x.gif");
              v.backgroundRepeat = QStringLiteral("no-repeat");
              v.backgroundPosition = QStringLiteral("top left");
          },
          "{ background-color: white; background-image: url(x.gif); background-repeat: no-repeat;"
          " background-position: top left;}" },
        { "composite background of a shorthand read and changed", 3,
          [](StyleValues &v) {
              v.compositeBackground = true;
              ParseDefinition(v, QStringLiteral("{ background: white url(x.gif) !important }"));
              v.backgroundRepeat = QStringLiteral("no-repeat !important");
              v.backgroundPosition = QStringLiteral("top left !important");
          },
          "{ background: white url(x.gif) no-repeat top left !important;}" },
        { "separate background", 3,
          [](StyleValues &v) {
              v.backgroundColor = QStringLiteral("white");
              v.backgroundImage = QStringLiteral("x.gif");
              v.backgroundRepeat = QStringLiteral("no-repeat");
              v.backgroundPosition = QStringLiteral("top left");
          },
          "{ background-color: white; background-image: url(x.gif); background-repeat: no-repeat;"
          " background-position: top left;}" },
        { "border colour on the left only", 3,
          [](StyleValues &v) { v.borderColor.Left = QStringLiteral("red"); },
          "{border-color: transparent red;}" },
        { "border style and colour trim the body's start in layout 2", 2,
          [](StyleValues &v) {
              v.color = QStringLiteral("red");
              v.borderColor.Top = QStringLiteral("blue");
              v.width = QStringLiteral("5px");
          },
          "{\r\n\t\tcolor: red; border-color: blue; width: 5px;\r\n\t\t}" },
        { "clip rect fills empty edges with auto", 3,
          [](StyleValues &v) {
              v.clip = QStringLiteral("rect");
              v.clipTop = QStringLiteral("10px");
          },
          "{ clip: rect(10px auto auto auto);}" },
        { "clip shape auto has no edges", 3,
          [](StyleValues &v) {
              v.clip = QStringLiteral("auto");
              v.clipTop = QStringLiteral("10px");
          },
          "{ clip: auto;}" },
        { "clip shape Rect has no edges", 3, [](StyleValues &v) { v.clip = QStringLiteral("Rect"); },
          "{ clip: Rect;}" },
        { "edge sets as separate declarations", 3,
          [](StyleValues &v) {
              v.margin.Left = QStringLiteral("1px");
              v.padding.Top = QStringLiteral("2px");
              v.borderWidth.Bottom = QStringLiteral("thin");
          },
          "{ margin-left: 1px; padding-top: 2px; border-bottom-width: thin;}" },
        { "kept declarations follow the catalogue's", 3,
          [](StyleValues &v) {
              v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") },
                          { QStringLiteral("Padding"), QStringLiteral("5px") } };
              v.zIndex = QStringLiteral("2");
              v.clip = QStringLiteral("auto");
          },
          "{ z-index: 2; clip: auto; cursor: hand; Padding: 5px;}" },
        { "kept declarations in layout 1", 1,
          [](StyleValues &v) {
              v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") } };
          },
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
        v.borderStyle = EdgeSet { q(c.l), q(c.r), q(c.t), q(c.b) };
        const QString expected = c.written ? q("{border-style: ") + q(c.written) + q(";}") : QString();
        EXPECT_EQ(ComposeDefinition(v, 3), expected) << c.t << "," << c.r << "," << c.b << "," << c.l;
    }

    // The reduced values are stored back.
    EdgeSet e { QString(), QString(), QString(), QStringLiteral("double") };
    CompactEdges(e, QStringLiteral("none"));
    EXPECT_EQ(e, (EdgeSet { QString(), QString(), QStringLiteral("double"), QString() }));
}

TEST(DefinitionComposer, ReadingNormalisesTheRecordOnce)
{
    struct Case {
        const char *typed;
        const char *stored;
    };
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
        const QString first = model.StyleText();
        EXPECT_EQ(model.Values().backgroundImage, q(c.stored)) << c.typed;
        EXPECT_EQ(model.StyleText(), first);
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
    StyleValues v;
    v.compositeBackground = composite;
    v.useFontListQuotes = quotes;
    for (StyleField f : AllStyleFields()) {
        const QStringList &offered = PropertyCatalogue::offeredValues(f);
        if (!offered.isEmpty() && f != StyleField::PendingFontName)
            v.field(f) = offered.at(k % offered.size());
    }
    v.textIndent = QStringLiteral("2em");
    v.backgroundImage = QStringLiteral("images/b.gif");
    if (k % 3 == 1)
        v.backgroundImage.clear();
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
            if ((k + n) % 5 != 4) // leave an edge empty now and then
                v.edgeSet(id).edge(e) = offered.at((k + n * (k % 3)) % offered.size());
            ++n;
        }
    }
    if (k % 2 == 0)
        v.other = { { QStringLiteral("cursor"), QStringLiteral("hand") },
                    { QStringLiteral("-webkit-box-shadow"), QStringLiteral("1px 1px #000") } };
    return v;
}

} // namespace

TEST(DefinitionComposer, OfferedValuesSurviveParseAndCompose)
{
    for (int layout = 1; layout <= 3; ++layout) {
        for (int options = 0; options < 4; ++options) {
            const bool composite = options & 1;
            const bool quotes = options & 2;
            for (int k = 0; k < 17; ++k) {
                StyleValues v = offeredRecord(k, composite, quotes);
                const QString first = ComposeDefinition(v, layout);

                StyleDefinitionModel model;
                model.Flag_FormatStyle = static_cast<qint16>(layout);
                model.setCompositeBackground(composite);
                model.setUseFontListQuotes(quotes);
                model.SetStyleText(first);
                ASSERT_EQ(model.StyleText(), first)
                    << "layout " << layout << " options " << options << " round " << k;
            }
        }
    }
}

namespace {

QString reparsed(const char *definition, bool quotes = true)
{
    StyleValues v;
    v.useFontListQuotes = quotes;
    ParseDefinition(v, q(definition));
    return ComposeDefinition(v, 3);
}

struct BeforeAndNow {
    const char *definition;
    const char *before; // what a save wrote before, for the record
    const char *now;
};

void runBeforeAndNow(const std::vector<BeforeAndNow> &cases, bool quotes = true)
{
    for (const BeforeAndNow &c : cases)
        EXPECT_EQ(reparsed(c.definition, quotes), q(c.now)) << c.definition << "\nbefore: " << c.before;
}

} // namespace

TEST(DefinitionComposer, OverlappingShorthandsAndLonghandsKeepTheirOrder)
{
    runBeforeAndNow({
        { "{ padding: 0; padding-left: 2rem }", "{ padding-left: 2rem; padding: 0;}",
          "{ padding: 0; padding-left: 2rem;}" },
        { "{ padding-left: 2rem; padding: 0 }", "{ padding-left: 2rem; padding: 0;}",
          "{ padding-left: 2rem; padding: 0;}" },
        { "{ border: 0; border-top-width: 1px }", "{ border-top-width: 1px; border: 0;}",
          "{ border: 0; border-top-width: 1px;}" },
        { "{ font: 12px/1.5 a; font-weight: bold }", "{ font-weight: bold; font: 12px/1.5 a;}",
          "{ font: 12px/1.5 a; font-weight: bold;}" },
        // No place after font-size and before font-weight: font-size moves into the kept declarations.
        { "{ font-size: 10px; font: 12px a; font-weight: bold }",
          "{ font-weight: bold; font-size: 10px; font: 12px a;}",
          "{ font-size: 10px; font: 12px a; font-weight: bold;}" },
        { "{ text-decoration: underline; text-decoration-color: red; color: blue }",
          "{ color: blue; text-decoration: underline; text-decoration-color: red;}",
          "{ color: blue; text-decoration: underline; text-decoration-color: red;}" },
        // A kept declaration never passes a later one of its family.
        { "{ border-width: 1px; border: 0; border-style: solid }",
          "{border-style: solid; border-width: 1px; border: 0;}",
          "{border-width: 1px; border: 0; border-style: solid;}" },
        { "{ color: red; cursor: hand }", "{ color: red; cursor: hand;}", "{ color: red; cursor: hand;}" },
    });
}

TEST(DefinitionComposer, FallbacksStandRightBeforeTheCatalogueDeclaration)
{
    runBeforeAndNow({
        { "{ display: -webkit-box; display: flex }", "{ display: flex;}",
          "{ display: -webkit-box; display: flex;}" },
        { "{ background: red; background: linear-gradient(red, blue) }",
          "{ background-position: linear-gradient(red, blue);}",
          "{ background: red; background: linear-gradient(red, blue);}" },
        { "{ width: 1px; color: red; width: calc(100% - 1px) }", "{ color: red; width: calc(100% - 1px);}",
          "{ color: red; width: 1px; width: calc(100% - 1px);}" },
        { "{ margin: 4px 0 0; margin-top: 1px \\9 }",
          "{ margin-top: 1px \\9; margin-right: 0; margin-bottom: 0; margin-left: 0;}",
          "{ margin-top: 4px; margin-right: 0; margin-bottom: 0; margin-left: 0; margin-top: 1px \\9;}" },
        // A shorthand that a longhand of its own follows stays as written.
        { "{ margin: 4px 0 0; margin-top: 1px }",
          "{ margin-top: 1px; margin-right: 0; margin-bottom: 0; margin-left: 0;}",
          "{ margin: 4px 0 0; margin-top: 1px;}" },
    });
}

TEST(DefinitionComposer, ShorthandsAndPrioritiesAsRead)
{
    runBeforeAndNow({
        { "{ margin: 0 !important }",
          "{ margin-top: 0; margin-right: !important; margin-bottom: 0; margin-left: !important;}",
          "{ margin-top: 0 !important; margin-right: 0 !important; margin-bottom: 0 !important; margin-left: "
          "0 !important;}" },
        { "{ border-style: solid dotted !important }", "{border-style: solid dotted ! important;}",
          "{border-style: solid dotted !important;}" },
        { "{ clip: rect(0, 0, 0, 0) !important }", "{ clip: rect (0, 0, 0, 0) !importa);}",
          "{ clip: rect(0, 0, 0, 0) !important;}" },
        { "{ background: none }", "{ background-position: none;}", "{ background: none;}" },
        { "{ background: var(--bg) }", "{ background-position: var(--bg);}", "{ background: var(--bg);}" },
        { "{ list-style: none }", "{ list-style-type: none;}", "{ list-style: none;}" },
        { "{ background-image: none }", "{ background-image: url(none);}", "{ background-image: none;}" },
        { "{ background-image: linear-gradient(red, blue) }",
          "{ background-image: url(linear-gradient(red, blue));}",
          "{ background-image: linear-gradient(red, blue);}" },
        { "{ background-image: url(a.gif) /* rtl:url(b.gif) */ }",
          "{ background-image: url(a.gif) /* rtl:url(b.gif) */);}",
          "{ background-image: url(a.gif) /* rtl:url(b.gif) */;}" },
        // What was read is written as read, valid or not; a value typed in the editor becomes url().
        { "{ background-image: a.gif !important }", "{ background-image: url(a.gif !important));}",
          "{ background-image: a.gif !important;}" },
    });

    // A shorthand whose fields were changed afterwards is written from the fields.
    StyleValues v;
    ParseDefinition(v, q("{ background: white }"));
    v.backgroundRepeat = QStringLiteral("no-repeat");
    EXPECT_EQ(ComposeDefinition(v, 3), q("{ background-color: white; background-repeat: no-repeat;}"));
    v.clear();
    ParseDefinition(v, q("{ background-image: a.gif }"));
    v.backgroundImage = QStringLiteral("b.gif");
    EXPECT_EQ(ComposeDefinition(v, 3), q("{ background-image: url(b.gif);}"));
}

TEST(DefinitionComposer, FontFamilyIsWrittenAsCss)
{
    runBeforeAndNow({
        { "{ font-family: Arial, sans-serif }", "{ font-family:\" 'Arial', 'sans-serif'\";}",
          "{ font-family: Arial, sans-serif;}" },
        { "{ font-family: \"Segoe UI\", -apple-system, system-ui, 'Times', serif }",
          "{ font-family:\" 'Segoe UI', '-apple-system', 'system-ui', 'Times', 'serif'\";}",
          "{ font-family: \"Segoe UI\", -apple-system, system-ui, 'Times', serif;}" },
        { "{ font-family: monospace, monospace }", "{ font-family:\" 'monospace', 'monospace'\";}",
          "{ font-family: monospace, monospace;}" },
        { "{ font-family: inherit }", "{ font-family:\" 'inherit'\";}", "{ font-family: inherit;}" },
        { "{ font-family: serif }", "{font-family: 'serif';}", "{font-family: serif;}" },
        { "{ font-family:\" 'Arial', 'sans-serif'\"; }", "{ font-family:\" 'Arial', 'sans-serif'\";}",
          "{ font-family: 'Arial', sans-serif;}" },
    });

    // Names added in the editor follow the quoting option; a name that cannot stand bare is quoted.
    struct Added {
        const char *name;
        bool quotes;
        const char *written;
    };
    const Added added[] = {
        { "Arial", true, "'Arial'" },
        { "Arial", false, "Arial" },
        { "Times New Roman", false, "Times New Roman" },
        { "Font 2", false, "'Font 2'" },
        { "serif", false, "'serif'" },
        { "O'Neil", true, "'O\\'Neil'" },
    };
    for (const Added &a : added) {
        StyleValues v;
        v.useFontListQuotes = a.quotes;
        ParseDefinition(v, q("{ font-family: Verdana, sans-serif }"));
        v.fonts.append(q(a.name));
        EXPECT_EQ(ComposeDefinition(v, 0), q("font-family: Verdana, ") + q(a.written) + q(", sans-serif;"))
            << a.name;
    }
}

TEST(DefinitionComposer, EditedKeptDeclarationsKeepTheirPlace)
{
    StyleValues v;
    ParseDefinition(v, q("{ display: -webkit-box; display: flex; padding: 0; padding-left: 1px }"));
    QList<OtherDeclaration> edited = v.other; // as the editor's box gives them back: no anchors
    for (OtherDeclaration &d : edited)
        d.anchor = -1;
    edited.append({ QStringLiteral("display"), QStringLiteral("-ms-flexbox") });
    edited.append({ QStringLiteral("cursor"), QStringLiteral("hand") });
    v.setOtherDeclarations(edited);
    EXPECT_EQ(ComposeDefinition(v, 3),
              q("{ display: -webkit-box; display: -ms-flexbox; display: flex; padding: 0; padding-left: 1px; "
                "cursor: hand;}"));
}

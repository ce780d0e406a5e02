#include "css/DefinitionComposer.h"
#include "css/DefinitionParser.h"
#include "css/StylePreview.h"
#include "css/StyleValues.h"

#include "common/test_parser_support.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// What a record holds, one "name=value" per filled part, separated by " | ".
QString dump(const StyleValues &v)
{
    QStringList parts;
    for (const auto &[name, value] : FilledValues(v))
        parts.append(name + QLatin1Char('=') + value);
    return parts.join(QLatin1String(" | "));
}

QString parsed(const QString &definition)
{
    StyleValues v;
    ParseDefinition(v, definition);
    return dump(v);
}

struct Case {
    const char *definition;
    const char *expected;
};

void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(parsed(QString::fromUtf8(c.definition)), QString::fromUtf8(c.expected))
            << "definition: " << c.definition;
    }
}

} // namespace

TEST(DefinitionParser, CutsAndReadsDeclarations)
{
    runCases({
        { "{ color: red }", "cboColourForeground=red" },
        { "{}", "" },
        { "{ }", "" },
        { "", "" },
        { "color: red;", "" }, // nothing before the first "{" is read
        { "{ COLOR :Red ; }", "cboColourForeground=Red" },
        { "{\t\t\r\n\t\tcolor: navy;\r\n\t\tfont-size: 12pt;\r\n\t\t}",
          "cboSize=12pt | cboColourForeground=navy" },
        { "{ background-image: url(c:/pics/b.gif); }", "txtBackgroundImage=url(c:/pics/b.gif)" },
        { "{ color: red; color: blue; }",
          "cboColourForeground=blue | other[1]=color: red" }, // the fallback stays
        { "{ color:\tred\t blue ; }", "cboColourForeground=red  blue" }, // control characters become spaces
        { "{ junk; color: red; }", "cboColourForeground=red" },
        // A ";" without a "}" after it: the last piece runs to the end of the text.
        { "{ color: red; width: 5px", "cboColourForeground=red | cboWidth=5px" },
        { "{ top: 1px; left: 2px; z-index: 3; float: left; clear: both }",
          "cboFloat=left | cboClear=both | cboPosLeft=2px | cboPosTop=1px | cboZIndex=3" },
    });
}

TEST(DefinitionParser, KeepsDeclarationsNoFieldHolds)
{
    runCases({
        { "{ padding: 5px; cursor: hand; }", "other[1]=padding: 5px | other[2]=cursor: hand" },
        { "{\r\n\t\t-WebKit-Box-Shadow: 1px  2px #000;\r\n\t\tborder: 1px solid }",
          "other[1]=-WebKit-Box-Shadow: 1px  2px #000 | other[2]=border: 1px solid" },
        { "{ border-width: thin; border-top: none; font: bold 12px Arial; }",
          "cboFontList=bold 12px Arial | other[1]=border-width: thin | other[2]=border-top: none | "
          "other[3]=font: bold 12px Arial" },
        { "{ a: 1; a: 2 }", "other[1]=a: 1 | other[2]=a: 2" },
        { "{ : red; }", "" },
    });
}

TEST(DefinitionParser, FontFamily)
{
    runCases({
        { "{ font-family: 'Times New Roman', Arial, serif; }",
          "lstFonts[1]=Times New Roman | lstFonts[2]=Arial | cboGenericFamily=serif" },
        { "{ font-family: \"Times New Roman\", \"monospace\"; }",
          "lstFonts[1]=Times New Roman | cboGenericFamily=monospace" },
        { "{ font-family: Arial, Serif; }", "lstFonts[1]=Arial | lstFonts[2]=Serif" },
        { "{ font-family: Arial, , Verdana }", "lstFonts[1]=Arial | lstFonts[2]= | lstFonts[3]=Verdana" },
        { "{ font-family:\" 'Arial', 'sans-serif'\"; }", "lstFonts[1]=Arial | cboGenericFamily=sans-serif" },
    });

    // The generic family survives a list that names none, and an empty last piece empties it.
    StyleValues v;
    ParseDefinition(v, QStringLiteral("{ font-family: A, cursive }"));
    ParseDefinition(v, QStringLiteral("{ font-family: B }"));
    EXPECT_EQ(v.fonts, QStringList { QStringLiteral("B") });
    EXPECT_EQ(v.genericFamily, QStringLiteral("cursive"));
    ParseDefinition(v, QStringLiteral("{ font-family: C, }"));
    EXPECT_EQ(v.fonts, QStringList { QStringLiteral("C") });
    EXPECT_EQ(v.genericFamily, QString());
}

TEST(DefinitionParser, ShorthandReadings)
{
    runCases({
        { "{ background: url(back.gif) #00ff00 no-repeat fixed top left; }",
          "cboColourBackground=#00ff00 | txtBackgroundImage=url(back.gif) | cboBackgroundRepeat=no-repeat | "
          "cboBackgroundAttachment=fixed | cboBackgroundPosition=top left" },
        { "{ background: white; }", "cboColourBackground=white" },
        // A shorthand whose words do not all go into fields is kept as written.
        { "{ background: Fixed URL(a.gif) red; }", "other[1]=background: Fixed URL(a.gif) red" },
        { "{ background: url(a b.gif", "other[1]=background: url(a b.gif" },
        { "{ background: reddish repeat-xy; }", "other[1]=background: reddish repeat-xy" },
        { "{ background: URL(a.gif) red 0 -1.5em; }",
          "cboColourBackground=red | txtBackgroundImage=URL(a.gif) | cboBackgroundPosition=0 -1.5em" },
        { "{ list-style: square inside url(dot.gif); }",
          "cboListStyleType=square | cboListStyleImage=url(dot.gif) | cboListStylePosition=inside" },
        { "{ list-style: url(x.gif }", "other[1]=list-style: url(x.gif" },
        { "{ clip: rect (1px 2px 3px 4px); }",
          "cboClip=rect | cboClipTop=1px | cboClipRight=2px | cboClipBottom=3px | cboClipLeft=4px" },
        { "{ clip: auto; }", "cboClip=auto" },
        { "{ clip: circle; }", "other[1]=clip: circle" },
        { "{ clip: rect(1px) }", "other[1]=clip: rect(1px)" },
        { "{ clip: rect( 1px,2px , 3px,4px ) }",
          "cboClip=rect | cboClipTop=1px | cboClipRight=2px | cboClipBottom=3px | cboClipLeft=4px" },
        { "{ border-style: solid dotted; }", "border-style.top=solid | border-style.right=dotted" },
        { "{ border-color: red  blue; }", "border-color.top=red | border-color.right=blue" }, // bottom empty
        { "{ border-style: a b c d e; }",
          "border-style.top=a | border-style.right=b | border-style.bottom=c | border-style.left=d" },
        { "{ padding-left: 1px; border-top-width: thin; margin-bottom: auto }",
          "margin.bottom=auto | padding.left=1px | border-width.top=thin" },
    });

    // Shorthand pieces the text does not name keep what they held; a picked field with no match empties.
    StyleValues v;
    v.backgroundRepeat = QStringLiteral("repeat");
    v.borderColor.Bottom = QStringLiteral("red");
    ParseDefinition(v, QStringLiteral("{ background: white; border-color: blue  green }"));
    EXPECT_EQ(v.backgroundRepeat, QStringLiteral("repeat")); // nothing was left to pick from
    EXPECT_EQ(v.borderColor.Bottom, QString()); // a run of two spaces empties the bottom
    ParseDefinition(v, QStringLiteral("{ background: white scroll; list-style: inside }"));
    EXPECT_EQ(v.backgroundRepeat, QString());
    EXPECT_EQ(v.backgroundAttachment, QStringLiteral("scroll"));
}

TEST(DefinitionParser, MarginFollowsTheBoxRule)
{
    runCases({
        { "{ margin: 5px; }", "margin.top=5px | margin.right=5px | margin.bottom=5px | margin.left=5px" },
        { "{ margin: 1px   2px }",
          "margin.top=1px | margin.right=2px | margin.bottom=1px | margin.left=2px" },
        { "{ margin: 1px 2px 3px }",
          "margin.top=1px | margin.right=2px | margin.bottom=3px | margin.left=2px" },
        { "{ margin: 1px 2px 3px 4px 5px }",
          "margin.top=1px | margin.right=2px | margin.bottom=3px | margin.left=4px" },
        { "{ margin: 1px; margin-left: auto }", "margin.left=auto | other[1]=margin: 1px" },
        { "{ margin: ; }", "" },
    });
}

TEST(DefinitionParser, PickOfferedValueMatchesWholeWordsWithCase)
{
    struct PickCase {
        StyleField field;
        const char *text;
        const char *before;
        const char *expected;
    };
    const PickCase cases[] = {
        { StyleField::BackgroundAttachment, "Fixed", "scroll", "" },
        { StyleField::BackgroundAttachment, "a fixed b", "", "fixed" },
        { StyleField::BackgroundAttachment, "unfixed", "scroll", "" },
        { StyleField::BackgroundAttachment, "", "scroll", "scroll" },
        { StyleField::BackgroundRepeat, "no-repeat repeat-y", "", "repeat-y" }, // list order wins
        { StyleField::BackgroundPosition, "a top left", "", "top" },
    };
    for (const PickCase &c : cases) {
        StyleValues v;
        v.field(c.field) = QString::fromLatin1(c.before);
        PickOfferedValue(v, c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(v.field(c.field), QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST(DefinitionParser, UrlAndHashColour)
{
    EXPECT_EQ(FindUrl(QStringLiteral("red URL(a.gif) b)")), QStringLiteral("URL(a.gif)"));
    EXPECT_EQ(FindUrl(QStringLiteral("red url(a.gif")), QStringLiteral("url(a.gif"));
    EXPECT_EQ(FindUrl(QStringLiteral("red")), QString());
    EXPECT_EQ(FindHashColour(QStringLiteral("a #ff0 b")), QStringLiteral("#ff0"));
    EXPECT_EQ(FindHashColour(QStringLiteral("a#ff0")), QStringLiteral("#ff0"));
    EXPECT_EQ(FindHashColour(QStringLiteral("red")), QString());
}

TEST(DefinitionParser, ConsecutiveParsesAccumulate)
{
    StyleValues v;
    ParseDefinition(v, QStringLiteral("{ color: red; cursor: hand }"));
    ParseDefinition(v, QStringLiteral("{ font-size: 1px; color: blue }"));
    EXPECT_EQ(dump(v), QStringLiteral("cboSize=1px | cboColourForeground=blue | other[1]=cursor: hand"));
}

// Real style sheets: each row shows what the parser stored before it knew these cases and what it
// stores now.
struct BeforeAndNow {
    const char *definition;
    const char *before; // what was stored before, for the record
    const char *now;
};

void runBeforeAndNow(const std::vector<BeforeAndNow> &cases)
{
    for (const BeforeAndNow &c : cases) {
        EXPECT_EQ(parsed(QString::fromUtf8(c.definition)), QString::fromUtf8(c.now))
            << "definition: " << c.definition << "\nbefore: " << c.before;
    }
}

TEST(DefinitionParser, SemicolonsInsideQuotesBracketsAndCommentsDoNotCut)
{
    runBeforeAndNow({
        { "{ background-image: url(\"data:image/svg+xml;charset=utf8,%3Csvg%3E\"); color: red }",
          "txtBackgroundImage=url(\"data:image/svg+xml | other[1]=charset=utf8,%3Csvg%3E\"): ... (cut)",
          "cboColourForeground=red | txtBackgroundImage=url(\"data:image/svg+xml;charset=utf8,%3Csvg%3E\")" },
        { "{ content: \"a;b}\"; color: red }", "other[1]=content: \"a | color lost after the quoted }",
          "cboColourForeground=red | other[1]=content: \"a;b}\"" },
        { "{ content: 'x\\';y'; width: 1px }", "other[1]=content: 'x\\' | width lost",
          "cboWidth=1px | other[1]=content: 'x\\';y'" },
        { "{ color: red; /* a; b */ width: 1px }", "other[1]=b */ width: 1px",
          "cboColourForeground=red | cboWidth=1px | other[1]=/* a; b */" },
        // An unclosed bracket still ends at the definition's own "}".
        { "{ list-style: url(x.gif }", "cboListStyleImage=url(x.gif", "other[1]=list-style: url(x.gif" },
    });
}

// A comment is no part of the name after it (before: "/* note */ color: red" was kept as a
// property named "/* note */ color", listed as not shown in the preview and written as read). It is
// kept as a note in its place, the declaration after it is read, and composing writes the note
// right before that declaration again, once.
TEST(DefinitionParser, ACommentBeforeANameIsANoteOfItsOwn)
{
    struct Case {
        const char *definition;
        const char *stored;
        const char *composed; // layout 3
    } cases[] = {
        // Before the first declaration.
        { "{ /* note */ color: red; }", "cboColourForeground=red | other[1]=/* note */",
          "{ /* note */ color: red;}" },
        { "{\r\n\t/* a */\r\n\t/* b */ cursor: hand }", "other[1]=/* a */   /* b */ | other[2]=cursor: hand",
          "{ /* a */   /* b */ cursor: hand;}" },
        // Between declarations: the note goes with the one after it, wherever that is written.
        { "{ color: red; /* sizes */ font-size: 9pt; cursor: hand }",
          "cboSize=9pt | cboColourForeground=red | other[1]=/* sizes */ | other[2]=cursor: hand",
          "{ /* sizes */ font-size: 9pt; color: red; cursor: hand;}" },
        { "{ --a: 1; /* b */ --b: 2 }", "other[1]=--a: 1 | other[2]=/* b */ | other[3]=--b: 2",
          "{ --a: 1; /* b */ --b: 2;}" },
        // After the last declaration, and one that ends nothing: notes alone.
        { "{ color: red; /* end */ }", "cboColourForeground=red | other[1]=/* end */",
          "{ color: red; /* end */}" },
        { "{ /* just: this */ }", "other[1]=/* just: this */", "{ /* just: this */}" },
        // Inside a value it stays in the value, kept as written.
        { "{ margin: 0 /* top */ auto; color: red }",
          "cboColourForeground=red | other[1]=margin: 0 /* top */ auto",
          "{ color: red; margin: 0 /* top */ auto;}" },
        { "{ color: /* c */ red }", "cboColourForeground=/* c */ red", "{ color: /* c */ red;}" },
        // With nothing after it, a comment and a colon make no name: kept as read.
        { "{ /* x */: red }", "other[1]=/* x */: red", "{ /* x */: red;}" },
    };
    for (const Case &c : cases) {
        StyleValues v;
        ParseDefinition(v, QString::fromUtf8(c.definition));
        EXPECT_EQ(dump(v), QString::fromUtf8(c.stored)) << c.definition;
        for (const OtherDeclaration &d : v.other) {
            if (d.bare) {
                EXPECT_FALSE(StylePreview(v).unshownProperties().contains(d.name)) << c.definition;
            }
        }
        StyleValues copy = v;
        const QString composed = ComposeDefinition(copy, 3);
        EXPECT_EQ(composed, QString::fromUtf8(c.composed)) << c.definition;
        // In the first layout a note stays on the line of its declaration, and reads back the same.
        StyleValues again;
        StyleValues first = v;
        const QString layout1 = ComposeDefinition(first, 1);
        ParseDefinition(again, layout1);
        EXPECT_EQ(dump(again), dump(v)) << layout1.toStdString();
    }
    StyleValues v;
    ParseDefinition(v, QStringLiteral("{ /* note */ color: red; }"));
    EXPECT_EQ(ComposeDefinition(v, 1), QStringLiteral("{\t\t\r\n\t\t/* note */ color: red;\r\n\t\t}"));
}

TEST(DefinitionParser, ListsAreCutOutsideBracketsAndVariablesStayWhole)
{
    runBeforeAndNow({
        { "{ border-color: hsl(1, 2%, calc(3% + 4%)) red }",
          "border-color.top=hsl(1, | border-color.right=2%, | border-color.bottom=calc(3% | "
          "border-color.left=+",
          "border-color.top=hsl(1, 2%, calc(3% + 4%)) | border-color.right=red" },
        { "{ margin: calc(1px * 2) 0 }", "margin.top=calc(1px | margin.right=* | ...",
          "margin.top=calc(1px * 2) | margin.right=0 | margin.bottom=calc(1px * 2) | margin.left=0" },
        { "{ margin: var(--gap) }", "margin.top=var(--gap) | margin.right=var(--gap) | ...",
          "other[1]=margin: var(--gap)" },
        { "{ border-style: var(--s) solid }", "border-style.top=var(--s) | border-style.right=solid",
          "other[1]=border-style: var(--s) solid" },
    });
}

TEST(DefinitionParser, ImportantStaysWithEveryValueItAppliesTo)
{
    runBeforeAndNow({
        { "{ margin: 0 !important }",
          "margin.top=0 | margin.right=!important | margin.bottom=0 | margin.left=!important",
          "margin.top=0 !important | margin.right=0 !important | margin.bottom=0 !important | margin.left=0 "
          "!important" },
        { "{ border-style: solid dotted ! IMPORTANT }",
          "border-style.top=solid | ...right=dotted | ...bottom=! | ...left=IMPORTANT",
          "border-style.top=solid ! IMPORTANT | border-style.right=dotted ! IMPORTANT" },
        { "{ font-family: Arial, sans-serif !important }",
          "lstFonts[1]=Arial | lstFonts[2]=sans-serif !important",
          "lstFonts[1]=Arial | cboGenericFamily=sans-serif | font-family.priority=!important" },
        { "{ clip: rect(0, 0, 0, 0) !important }", "cboClipLeft=0) !importan",
          "cboClip=rect | cboClipTop=0 | cboClipRight=0 | cboClipBottom=0 | cboClipLeft=0 | "
          "clip.priority=!important" },
        { "{ background: url(a.gif) no-repeat !important }", "cboBackgroundPosition=!important",
          "txtBackgroundImage=url(a.gif) !important | cboBackgroundRepeat=no-repeat !important" },
        { "{ color: red !important }", "cboColourForeground=red !important",
          "cboColourForeground=red !important" },
        { "{ content: \"!important\" }", "other[1]=content: \"!important\"",
          "other[1]=content: \"!important\"" },
    });
}

TEST(DefinitionParser, RepeatedPropertiesKeepTheirFallbacks)
{
    runBeforeAndNow({
        { "{ display: -webkit-box; display: flex }", "cboDisplay=flex",
          "cboDisplay=flex | other[1]=display: -webkit-box" },
        { "{ background: red; background: linear-gradient(red, blue) }",
          "cboBackgroundPosition=linear-gradient(red, blue)",
          "other[1]=background: red | other[2]=background: linear-gradient(red, blue)" },
        // The second reading starts afresh: no edge of the first one leaks into it.
        { "{ border-style: a b c d; border-style: solid }",
          "border-style.top=solid | ...right=b | ...bottom=c | ...left=d",
          "border-style.top=solid | other[1]=border-style: a b c d" },
        // A shorthand that a longhand of its own overwrites stays as written before it.
        { "{ margin: 4px 0 0; margin-top: 1px }", "margin.top=1px | ...",
          "margin.top=1px | other[1]=margin: 4px 0 0" },
        // A field that a later declaration overwrites keeps its value as the fallback.
        { "{ margin-top: 4px; color: red; margin-top: 1px }", "margin.top=1px | cboColourForeground=red",
          "cboColourForeground=red | margin.top=1px | other[1]=margin-top: 4px" },
        // A value with an old browser's hack is for that browser alone (others drop "1px \9" and use
        // 4px): it is kept as written, after the declarations it overrides there.
        { "{ margin: 4px 0 0; margin-top: 1px \\9 }", "margin.top=1px \\9 | ...",
          "margin.top=4px | margin.right=0 | margin.bottom=0 | margin.left=0 | other[1]=margin-top: 1px "
          "\\9" },
    });
    // Across parses (without Initalise) a later value still simply replaces the earlier one.
    StyleValues v;
    ParseDefinition(v, QStringLiteral("{ display: block }"));
    ParseDefinition(v, QStringLiteral("{ display: flex }"));
    EXPECT_EQ(dump(v), QStringLiteral("cboDisplay=flex"));
}

TEST(DefinitionParser, FontNamesRememberHowTheyWereWritten)
{
    struct Case {
        const char *definition;
        std::vector<const char *> fonts;
        std::vector<const char *> spellings; // in font order; empty text: none remembered
    };
    const Case cases[] = {
        { "{ font-family: \"Segoe UI\", Arial, 'Times New Roman', -apple-system, serif }",
          { "Segoe UI", "Arial", "Times New Roman", "-apple-system" },
          { "\"Segoe UI\"", "Arial", "'Times New Roman'", "-apple-system" } },
        { "{ font-family: monospace, monospace }", { "monospace" }, { "monospace" } },
        { "{ font-family: \"A, B\", C }", { "A, B", "C" }, { "\"A, B\"", "C" } },
        // The whole-list quoting of earlier versions: the names inside, without a spelling.
        { "{ font-family:\" 'Arial', 'sans-serif'\"; }", { "Arial" }, { "'Arial'" } },
        { "{ font-family: 'Arial\" }", { "Arial" }, { "" } },
    };
    for (const Case &c : cases) {
        StyleValues v;
        ParseDefinition(v, QString::fromUtf8(c.definition));
        QStringList fonts;
        for (const char *f : c.fonts)
            fonts.append(QString::fromUtf8(f));
        EXPECT_EQ(v.fonts, fonts) << c.definition;
        for (size_t i = 0; i < c.fonts.size() && i < c.spellings.size(); ++i)
            EXPECT_EQ(v.fontSpellings.value(fonts.at(qsizetype(i))), QString::fromUtf8(c.spellings[i]))
                << c.definition;
    }
}

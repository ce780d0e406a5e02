// Composing a definition must leave a browser applying what it applied to the definition as read.
// Each row is a fault found on real style sheets: what Corvanel wrote before (condensed layout, for
// the record) and the declarations it writes now, checked in every layout, with the composite
// background option off and on, and composed a second time.

#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "css/DefinitionFormatter.h"
#include "css/StyleSheetText.h"
#include "css/clsStyleFile.h"

#include "common/test_parser_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvanel;

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// The definition the composer writes in a layout from its declarations (each with its ";").
QString inLayout(const std::vector<const char *> &declarations, int layout)
{
    QString body;
    for (const char *d : declarations)
        body += (layout == 1 ? q("\r\n\t\t") : q(" ")) + q(d);
    switch (layout) {
    case 1: return q("{\t\t") + body + q("\r\n\t\t}");
    case 2: return q("{\r\n\t\t") + body + q("\r\n\t\t}");
    default: return q("{") + body + q("}");
    }
}

struct Fault {
    const char *definition;
    const char *before; // layout 3, as written before; "" for nothing written
    std::vector<const char *> now;
    // With the composite background option, when it wrote something else before: what it wrote then;
    // the declarations are the same as without it now.
    const char *beforeComposite = nullptr;
};

const std::vector<Fault> &faults()
{
    static const std::vector<Fault> rows = {
        // 1. all resets every property: what stands after it must stay after it, and before it before.
        { "{ all: unset; display: block }",
          "{ display: block; all: unset;}",
          { "all: unset;", "display: block;" } },
        { "{ transition: x; all: unset; color: red; margin: 0 1px }",
          "{ color: red; margin-top: 0; margin-right: 1px; margin-bottom: 0; margin-left: 1px; transition: "
          "x; all: "
          "unset;}",
          { "transition: x;", "all: unset;", "color: red;", "margin: 0 1px;" } },
        // 2. A background shorthand resets size, clip and origin: they stay after it.
        { "{ background: url(a.png) no-repeat; background-size: cover }",
          "{ background-size: cover; background: url(a.png) no-repeat;}",
          { "background: url(a.png) no-repeat;", "background-size: cover;" } },
        { "{ background: url(a.png) no-repeat; background-clip: content-box !important }",
          "{ background-clip: content-box !important; background: url(a.png) no-repeat;}",
          { "background: url(a.png) no-repeat;", "background-clip: content-box !important;" } },
        { "{ background: linear-gradient(90deg, red, blue); -webkit-background-clip: text; color: "
          "transparent }",
          "{ color: transparent; -webkit-background-clip: text; background: linear-gradient(90deg, red, "
          "blue);}",
          { "color: transparent;", "background: linear-gradient(90deg, red, blue);",
            "-webkit-background-clip: text;" } },
        // 3. A fallback stays before what overrides it, and its comment with it, once.
        { "{ background: white; /* IE9 */ background: linear-gradient(red, blue) }",
          "{ /* IE9 */ background: linear-gradient(red, blue); background: white;}",
          { "background: white;", "/* IE9 */ background: linear-gradient(red, blue);" } },
        { "{ list-style: disc; /* old */ list-style: square inside }",
          "{ /* old */ list-style: square inside; list-style: disc;}",
          { "list-style: disc;", "/* old */ list-style: square inside;" } },
        // 4. A variable is no font name.
        { "{ font-family: var(--f, -apple-system, \"Segoe UI\", sans-serif) }",
          "{ font-family: 'var(--f, -apple-system,  Segoe UI , sans-serif)';}",
          { "font-family: var(--f, -apple-system, \"Segoe UI\", sans-serif);" } },
        // 5. clip as browsers read it, or as written; never padded with auto, never dropped.
        { "{ clip: rect(0,0,0,0) }", "{ clip: rect(0, 0, 0, 0);}", { "clip: rect(0,0,0,0);" } },
        { "{ clip: rect( 1px 2px 3px 4px) }",
          "{ clip: rect(auto 1px 2px 3px);}",
          { "clip: rect( 1px 2px 3px 4px);" } },
        { "{ clip: RECT(1px, 2px, 3px, 4px) }", "", { "clip: RECT(1px, 2px, 3px, 4px);" } },
        { "{ clip: inherit }", "", { "clip: inherit;" } },
        // 6, 7. A shorthand value the fields cannot hold stays whole, before the longhands after it.
        { "{ background: none; background-image: url(a.png); background-position: 0 50% }",
          "{ background-image: url(a.png); background-position: none; background-position: 0 50%;}",
          { "background: none;", "background-image: url(a.png);", "background-position: 0 50%;" },
          "{ background-position: none; background: url(a.png) 0 50%;}" },
        { "{ background: no-repeat center center/1.25rem; background-image: url(x.svg) }",
          "{ background-image: url(x.svg); background-repeat: no-repeat; background-position: center "
          "center/1.25rem;}",
          { "background: no-repeat center center/1.25rem;", "background-image: url(x.svg);" },
          "{ background: url(x.svg) no-repeat center center/1.25rem;}" },
        // 8. A longhand after a shorthand the fields hold: the shorthand's resets stay.
        { "{ background: #fff; background-image: none }",
          "{ background-color: #fff; background-image: none;}",
          { "background: #fff;", "background-image: none;" },
          "{ background: #fff none;}" },
        { "{ list-style: none; list-style-position: inside }",
          "{ list-style-type: none; list-style-position: inside;}",
          { "list-style: none;", "list-style-position: inside;" } },
        // 10. Strings are written byte for byte: an escaped line break, a tab, a NUL.
        { "{ content: \"ab\\\ncd\" }", "{ content: \"ab\\ cd\";}", { "content: \"ab\\\ncd\";" } },
        { "{ content: \"a\tb\"; color: red }",
          "{ color: red; content: \"a b\";}",
          { "color: red;", "content: \"a\tb\";" } },
        // 11. An invalid value stays invalid.
        { "{ background-image: '' }",
          "{ background-image: url('');}",
          { "background-image: '';" },
          "{ background: url('');}" },
        // 12. A comment inside a definition is written where it was, once.
        { "{ /* inside */ color: red }", "{ /* inside */ color: red;}", { "/* inside */ color: red;" } },
        { "{ color: red; /* end */ }", "{ color: red;}", { "color: red;", "/* end */" } },
        // 13. The composite option makes no shorthand out of longhands: it would reset what other
        // rules set, and a priority inside it makes it invalid.
        { "{ background-color: red !important }",
          "{ background-color: red !important;}",
          { "background-color: red !important;" },
          "{ background: red !important;}" },
        { "{ background-color: red; background-size: cover }",
          "{ background-color: red; background-size: cover;}",
          { "background-color: red;", "background-size: cover;" },
          "{ background-size: cover; background: red;}" },
        { "{ background-color: red }",
          "{ background-color: red;}",
          { "background-color: red;" },
          "{ background: red;}" },
    };
    return rows;
}

} // namespace

TEST(AppliedAsRead, FaultsFoundOnRealStyleSheets)
{
    // NUL inside a string, which reads as a character of its own.
    QString nul = q("{ content: \"a_b\" }");
    nul[13] = QChar(0);
    for (const Fault &f : faults()) {
        for (bool composite : { false, true }) {
            for (int layout = 1; layout <= 3; ++layout) {
                const DefinitionFormatter formatter(qint16(layout), { true, composite });
                const QString composed = formatter.Format(q(f.definition));
                EXPECT_EQ(composed, inLayout(f.now, layout))
                    << f.definition << "\nlayout " << layout << (composite ? ", composite" : "")
                    << "\nbefore: " << (composite && f.beforeComposite ? f.beforeComposite : f.before);
                EXPECT_EQ(formatter.Format(composed), composed) << f.definition << ", composed again";
            }
        }
    }
    EXPECT_EQ(DefinitionFormatter(3, {}).Format(nul), q("{ content: \"a") + QChar(0) + q("b\";}"));
}

// 9 and 12 in a whole style sheet: a block of statements alone is kept as read, and a comment
// inside the first definition is written once, both when the window saves the sheet and when every
// entry is reformatted.
TEST(AppliedAsRead, BlocksOfStatementsAndCommentsInAStyleSheet)
{
    const QString css = q("@layer base { @layer reset; }\n"
                          "@layer utilities { /* all */ @tailwind utilities; }\n"
                          "A { /* inside */ color: red }\n"
                          "B { color: blue; /* end */ }\n");
    for (int layout = 1; layout <= 3; ++layout) {
        const DefinitionFormatter formatter(qint16(layout), {});
        EXPECT_EQ(formatter.Format(q("{ @layer reset; }")), q("{ @layer reset; }"));
        EXPECT_EQ(formatter.Format(q("{ /* x */ @apply font-bold; color: red }")),
                  q("{ /* x */ @apply font-bold; color: red }"));

        const QString reformatted = ReformattedText(StyleSheetText::Read(css, true), formatter, false);
        MemorySettingsStore store;
        colSettings settings { store };
        settings.Add(SettingKeys::UseHiddenStyleEntry, SettingKeys::False);
        clsStyleFile file;
        file.SetFormatter(formatter);
        file.SetSettings(&settings);
        file.AcceptStyleEntries(q("<STYLE>\n<!--\n") + css + q("-->\n</STYLE>\n"));
        const QString saved = file.StyleDefs();
        for (const QString &text : { reformatted, saved }) {
            EXPECT_TRUE(text.contains(q("@layer base\r\n\t{ @layer reset; }"))
                        || text.contains(q("{ @layer reset; }")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(q("{ /* all */ @tailwind utilities; }"))) << text.toStdString();
            EXPECT_EQ(text.count(q("/* inside */")), 1) << text.toStdString();
            EXPECT_EQ(text.count(q("/* end */")), 1) << text.toStdString();
        }
    }
}

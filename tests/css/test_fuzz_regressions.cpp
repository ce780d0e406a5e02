// Inputs found by fuzzing the definition parser and composer, kept as tests.

#include "css/StyleDefinitionModel.h"

#include "common/test_parser_support.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString composedAgain(const QString &composed, bool quotes, qint16 layout = 3)
{
    StyleDefinitionModel again;
    again.Flag_FormatStyle = layout;
    again.setUseFontListQuotes(quotes);
    again.SetStyleText(composed);
    return again.StyleText();
}

struct Case {
    const char *definition;
    const char *composed; // layout 3
};

// Each case composes as given in layout 3, and in every layout with each quoting the composed text
// reads back to itself.
void expectComposedAndStable(const Case &c)
{
    for (const qint16 layout : { 1, 2, 3 }) {
        for (const bool quotes : { true, false }) {
            StyleDefinitionModel model;
            model.Flag_FormatStyle = layout;
            model.setUseFontListQuotes(quotes);
            model.SetStyleText(QString::fromUtf8(c.definition));
            const QString composed = model.StyleText();
            if (layout == 3) {
                EXPECT_EQ(composed, QString::fromUtf8(c.composed)) << c.definition << ", quotes " << quotes;
            }
            EXPECT_EQ(composedAgain(composed, quotes, layout), composed)
                << c.definition << ", layout " << layout << ", quotes " << quotes;
        }
    }
}

} // namespace

// Empty names at the end of a font list ("font-family: ,,") were written as "font-family: , ;",
// which reads back as nothing. They are not written; empty names before a written one stay.
TEST(DefinitionFuzzRegression, EmptyFontNamesReadBackAsWritten)
{
    const Case cases[] = {
        { "{font-family:,,}", "" },
        { "{font-family: Arial, ,}", "{ font-family: Arial;}" },
        { "{font-family: , Arial}", "{ font-family: , Arial;}" },
        { "{font-family: , , serif}", "{ font-family: , , serif;}" },
        { "{font-family: , ; color: red}", "{ color: red;}" },
    };
    for (const Case &c : cases) {
        for (const bool quotes : { true, false }) {
            StyleDefinitionModel model;
            model.Flag_FormatStyle = 3;
            model.setUseFontListQuotes(quotes);
            model.SetStyleText(QString::fromUtf8(c.definition));
            const QString composed = model.StyleText();
            EXPECT_EQ(composed, QString::fromUtf8(c.composed)) << c.definition << ", quotes " << quotes;
            EXPECT_EQ(model.HoldsAnyValue(), !composed.isEmpty()) << c.definition;
            EXPECT_EQ(composedAgain(composed, quotes), composed) << c.definition << ", quotes " << quotes;
        }
    }
}

// A declaration that gives its property no value ("color:") took the place of an earlier one, which
// was then kept as written ("coloR: gray") and read back into the field the next time, written in
// lower case. It is dropped, and the earlier value stays in its field. A clip the fields cannot hold
// ("circle") is kept as written after the one they hold.
TEST(DefinitionFuzzRegression, DeclarationWithoutValueLeavesTheEarlierOne)
{
    const Case cases[] = {
        { "{ coloR: gray; color: }", "{ color: gray;}" },
        { "{ cLip: auto; clip: circle }", "{ clip: auto; clip: circle;}" },
        { "{ bAckground: red; background: }", "{ background: red;}" },
        { "{ margin: 1px; margin-top: }",
          "{ margin-top: 1px; margin-right: 1px; margin-bottom: 1px; margin-left: 1px;}" },
        { "{ font-family: A, cursive; font-family: , }", "{ font-family: A, cursive;}" },
        { "{ coloR: ; color: }", "" },
    };
    for (const Case &c : cases) {
        StyleDefinitionModel model;
        model.Flag_FormatStyle = 3;
        model.SetStyleText(QString::fromUtf8(c.definition));
        const QString composed = model.StyleText();
        EXPECT_EQ(composed, QString::fromUtf8(c.composed)) << c.definition;
        EXPECT_EQ(composedAgain(composed, true), composed) << c.definition;
    }
}

// A list ending in a generic family's name and then an empty piece ("monospace,") is a font list
// without a generic family. It was written "font-family: monospace", which reads back as the generic
// family and, in layout 1, was then written with other spacing. It is written as it reads back.
TEST(DefinitionFuzzRegression, FontNamedLikeGenericFamilyReadsBackAsWritten)
{
    const Case cases[] = {
        { "{font-family: monospace,}", "{font-family: monospace;}" },
        { "{font-family: 'monospace' ,}", "{font-family: monospace;}" },
        { "{font-family: Arial, serif, ,}", "{ font-family: Arial, serif;}" },
        { "{font-family: , cursive,}", "{ font-family: , cursive;}" },
        { "{color: red; font-family: fantasy,}", "{font-family: fantasy; color: red;}" },
    };
    for (const Case &c : cases)
        expectComposedAndStable(c);
}

// A margin whose four edges later declarations all take over was written in pieces, one fallback
// per edge, when it came back as written by a repeated margin ("margin: X; margin: Y" is written
// "margin: X; margin-top: ...; margin-left: ..."). Read again, the text took another shape each time.
// It is kept whole, as when the same property follows it.
TEST(DefinitionFuzzRegression, OverriddenShorthandIsKeptWhole)
{
    const Case cases[] = {
        { "{ margin: 1px 2px; margin: 3px 4px 5px }",
          "{ margin: 1px 2px; margin-top: 3px; margin-right: 4px; margin-bottom: 5px; margin-left: 4px;}" },
        { "{ margin: 1px; margin-top: 2px; margin-right: 3px; margin-bottom: 4px; margin-left: 5px }",
          "{ margin: 1px; margin-top: 2px; margin-right: 3px; margin-bottom: 4px; margin-left: 5px;}" },
        { "{ margin: 0 auto; margin: 1px; margin: 2px }",
          "{ margin: 0 auto; margin: 1px; margin-top: 2px; margin-right: 2px; margin-bottom: 2px; "
          "margin-left: 2px;}" },
        // A longhand after it keeps it whole too.
        { "{ margin: 1px 2px; margin-top: 3px }", "{ margin: 1px 2px; margin-top: 3px;}" },
    };
    for (const Case &c : cases)
        expectComposedAndStable(c);
}

// Found by the checks that a kept declaration is written as read and that overlapping declarations
// keep their order. word-wrap (the old name of overflow-wrap) went after overflow; a font list with
// a control character, a name after form feeds and a string ended by a line break read back
// otherwise each time.
TEST(DefinitionFuzzRegression, KeptDeclarationsStayInPlaceAndAsRead)
{
    const Case cases[] = {
        { "{ word-wrap: normal; overflow: auto }", "{ word-wrap: normal; overflow: auto;}" },
        { "{ text-align-last: left; text-align: right }", "{ text-align-last: left; text-align: right;}" },
        { "{ font-family: \x01\"A\"; color: red }", "{ color: red; font-family: \x01\"A\";}" },
        { "{\f\f-x-y: 1; color: red }", "{ color: red; -x-y: 1;}" },
        { "{ content: \"a\n b; color: red }", "{ color: red; content: \"a\n b;}" },
    };
    for (const Case &c : cases)
        expectComposedAndStable(c);
}

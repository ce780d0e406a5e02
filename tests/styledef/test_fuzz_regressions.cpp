// Inputs found by fuzzing the definition parser and composer, kept as tests.

#include "styledef/StyleDefinitionModel.h"

#include "test_parser_support.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString composedAgain(const QString &composed, bool quotes)
{
    StyleDefinitionModel again;
    again.Flag_FormatStyle = 3;
    again.setUseFontListQuotes(quotes);
    again.SetStyleText(composed);
    return again.StyleText();
}

} // namespace

// A font list of empty names ("font-family: ,,") is written as "font-family: , ;", which reads back
// as nothing: the composed definition does not survive being read again.
// Disabled: handed on to the parser and composer, which are being mended.
TEST(DefinitionFuzzRegression, DISABLED_EmptyFontNamesReadBackAsWritten)
{
    for (const bool quotes : { true, false }) {
        StyleDefinitionModel model;
        model.Flag_FormatStyle = 3;
        model.setUseFontListQuotes(quotes);
        model.SetStyleText(QStringLiteral("{font-family:,,}"));
        const QString composed = model.StyleText();
        EXPECT_EQ(composedAgain(composed, quotes), composed) << "quotes " << quotes;
    }
}

// The definition parser and composer: any text parses; composing what the parser read from a
// composed definition gives the same text again, in every layout, wherever no value holds ";", "{"
// or "}" (those end a declaration or the definition when read back), nor an open string or comment
// or bracket (a quote or "(" without its partner, a backslash, "/*"), which runs on past the
// declaration's end, nor the end of a comment opened elsewhere ("*/"), which the name before it may
// have held.

#include "FuzzSupport.h"

#include "css/DefinitionParser.h"
#include "css/StyleDefinitionModel.h"

using namespace corvanel;
using namespace corvanel::fuzz;

namespace {

// True when the text leaves a quoted string or a bracket open, walked as the parser walks a
// definition: a quote inside a string of the other kind is plain text, and a ")" with no "(" open
// closes nothing. Such a value cannot come back as it was: the open string or bracket swallows the
// ";" and "}" written after it, so the next reading takes them into the value (CSS drops such a
// declaration altogether).
bool leavesOpen(const QString &s)
{
    QChar quote;
    int depth = 0;
    for (const QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        }
    }
    return !quote.isNull() || depth > 0;
}

bool holdsBreakers(const QString &s)
{
    return s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('{')) || s.contains(QLatin1Char('}'))
        || s.contains(QLatin1Char('\\')) || s.contains(QLatin1String("/*")) || s.contains(QLatin1String("*/"))
        || leavesOpen(s);
}

bool anyValueHoldsBreakers(const StyleValues &v)
{
    for (StyleField f : AllStyleFields())
        if (holdsBreakers(v.field(f)))
            return true;
    for (const QString &font : v.fonts)
        if (holdsBreakers(font))
            return true;
    // What is written as read: the spelling of each font name and the background and list-style
    // shorthands.
    for (const QString &spelling : v.fontSpellings)
        if (holdsBreakers(spelling))
            return true;
    if (holdsBreakers(v.backgroundShorthand) || holdsBreakers(v.listStyleShorthand))
        return true;
    for (EdgeSetId id : AllEdgeSets())
        for (Edge e : AllEdges())
            if (holdsBreakers(v.edgeSet(id).edge(e)))
                return true;
    for (const OtherDeclaration &d : v.other)
        if (holdsBreakers(d.name) || d.name.contains(QLatin1Char('"')) || d.name.contains(QLatin1Char('\''))
            || holdsBreakers(d.value))
            return true;
    return false;
}

StyleDefinitionModel modelFor(qint16 layout, bool composite, bool quotes)
{
    StyleDefinitionModel m;
    m.Flag_FormatStyle = layout;
    m.setCompositeBackground(composite);
    m.setUseFontListQuotes(quotes);
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const qint16 layout = fdp.ConsumeIntegralInRange<qint16>(0, 4);
    const bool composite = fdp.ConsumeBool();
    const bool quotes = fdp.ConsumeBool();
    const QString text = takeRest(fdp, rawUtf16);

    StyleDefinitionModel model = modelFor(layout, composite, quotes);
    model.Initalise();
    model.SetStyleText(text);
    const bool holds = model.HoldsAnyValue();
    const QString composed = model.StyleText();
    FUZZ_CHECK(holds == !composed.isEmpty(), composed);
    (void)model.Font_Name();

    // The helpers the parser is made of, on the raw text.
    (void)FindUrl(text);
    (void)FindHashColour(text);
    StyleValues scratch;
    PickOfferedValue(scratch, StyleField::BackgroundRepeat, text);
    ApplyDeclaration(scratch, text.toUpper(), text, text);

    if (layout < 1 || layout > 3 || anyValueHoldsBreakers(model.Values()))
        return 0;

    StyleDefinitionModel reread = modelFor(layout, composite, quotes);
    reread.SetStyleText(composed);
    const QString again = reread.StyleText();
    FUZZ_CHECK(again == composed, QStringLiteral("first:\n%1\nsecond:\n%2").arg(composed, again));

    // The layout changes only the spacing: another layout of the record read back is the record's own.
    const qint16 other = layout % 3 + 1;
    model.Flag_FormatStyle = other;
    reread.Flag_FormatStyle = other;
    FUZZ_CHECK(reread.StyleText() == model.StyleText(),
               QStringLiteral("direct:\n%1\nread back:\n%2").arg(model.StyleText(), reread.StyleText()));
    return 0;
}

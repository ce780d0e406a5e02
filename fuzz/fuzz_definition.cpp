// The definition parser and composer: any text parses; composing what the parser read from a
// composed definition gives the same text again, in every layout, wherever no value holds ";", "{"
// or "}" (those end a declaration or the definition when read back), nor an open string or comment
// or bracket (a quote or "(" without its partner, a backslash, "/*"), which runs on past the
// declaration's end, nor the end of a comment opened elsewhere ("*/"), which the name before it may
// have held. Two more checks hold what a browser applies: a declaration kept as written is written
// byte for byte (its strings and comments as they stand in the text read), and composing keeps the
// order of any two declarations that can set the same value (the round trip's rule).

#include "FuzzSupport.h"

#include "common/CssOverlap.h"
#include "css/CssScanner.h"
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
            // A line break ends a string, as the scanner ends it.
            if (c == quote || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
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

// The declarations of a definition as the parser cuts them: from the first "{", at each ";" outside
// comments, strings and parentheses, up to the "}" that closes it; each name and value with its
// blanks made single spaces, the name in lower case, so that a declaration written again in another
// layout is found. Pieces without ":" are left out.
struct Declaration {
    QString name;
    QString value;
    QString key; // the name without comments, for the overlap rule
};

QString collapsed(QStringView text)
{
    QString out;
    bool space = false;
    for (QChar c : text) {
        // White space as CSS reads it; other control characters are part of the text.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r') || c == QLatin1Char('\f')) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += QLatin1Char(' ');
        space = false;
        out += c;
    }
    return out;
}

QString withoutComments(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('*')) {
            const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

qsizetype colonOf(QStringView piece)
{
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] == QLatin1Char(':'))
            return i;
        if (piece[i] == QLatin1Char('/') && i + 1 < piece.size() && piece[i + 1] == QLatin1Char('*')) {
            const qsizetype close = piece.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return -1;
            i = close + 1;
        }
    }
    return -1;
}

std::vector<Declaration> declarationsOf(const QString &definition)
{
    std::vector<Declaration> out;
    const QStringView text(definition);
    qsizetype start = text.indexOf(QLatin1Char('{'));
    if (start < 0)
        return out;
    const auto add = [&](QStringView piece) {
        const qsizetype colon = colonOf(piece);
        if (colon < 0)
            return;
        QString name = collapsed(piece.left(colon));
        if (name.startsWith(QLatin1Char('{')))
            name = collapsed(QStringView(name).mid(1));
        if (name.isEmpty())
            return;
        Declaration d { name.toLower(), collapsed(piece.mid(colon + 1)), QString() };
        d.key = collapsed(withoutComments(d.name));
        out.push_back(d);
    };
    qsizetype end = text.size();
    constexpr unsigned marks = CssScanner::Parentheses | CssScanner::Braces | CssScanner::Semicolons;
    CssScanner scanner(text, start);
    for (CssScanner::Token token = scanner.next<marks>(); token != CssScanner::Token::End;
         token = scanner.next<marks>()) {
        if (scanner.isStatementEnd(token)) {
            add(text.mid(start, scanner.start() - start));
            start = scanner.end();
        } else if (token == CssScanner::Token::CloseBrace && scanner.parenDepth() == 0) {
            end = scanner.start();
            break;
        }
    }
    add(text.mid(start, end - start));
    return out;
}

// A value ending in an old browser's hack ("1px \9") is for that browser alone and stands after its
// family on purpose; other browsers drop it.
bool isBrowserHack(const QString &value)
{
    QString v = value;
    const qsizetype bang = v.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0 && v.mid(bang + 1).trimmed().compare(QLatin1String("important"), Qt::CaseInsensitive) == 0)
        v = v.left(bang).trimmed();
    return v.endsWith(QLatin1String("\\9")) || v.endsWith(QLatin1String("\\0"));
}

// Every pair of declarations of the text read that can set the same value, and that the composed
// text writes as they were read, stands in the composed text in the order it was read.
void checkOverlapOrder(const QString &text, const QString &composed)
{
    const std::vector<Declaration> read = declarationsOf(text);
    const std::vector<Declaration> written = declarationsOf(composed);
    std::vector<bool> used(written.size(), false);
    std::vector<qsizetype> at(read.size(), -1);
    for (size_t i = 0; i < read.size(); ++i) {
        if (isBrowserHack(read[i].value))
            continue;
        for (size_t k = 0; k < written.size(); ++k) {
            if (!used[k] && written[k].name == read[i].name && written[k].value == read[i].value) {
                used[k] = true;
                at[i] = qsizetype(k);
                break;
            }
        }
    }
    for (size_t i = 0; i < read.size(); ++i) {
        for (size_t j = i + 1; j < read.size(); ++j) {
            if (at[i] < 0 || at[j] < 0)
                continue;
            if (!test::overlap(test::propertyName(read[i].key), test::propertyName(read[j].key)))
                continue;
            FUZZ_CHECK(at[i] < at[j],
                       QStringLiteral("\"%1: %2\" now stands after \"%3: %4\"\nread:\n%5\ncomposed:\n%6")
                           .arg(read[i].name, read[i].value, read[j].name, read[j].value, text, composed));
        }
    }
}

// The strings and comments of a text, each whole, as written.
QStringList stringsAndComments(const QString &text)
{
    QStringList out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            for (; k < n && text.at(k) != c && text.at(k) != QLatin1Char('\n')
                 && text.at(k) != QLatin1Char('\r');
                 ++k) {
                if (text.at(k) == QLatin1Char('\\'))
                    ++k;
            }
            out.append(text.mid(i, qMin(k + 1, n) - i));
            i = k;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            out.append(text.mid(i, end - i));
            i = end - 1;
        }
    }
    return out;
}

// Each declaration that no field holds is written as it was kept, and its strings and comments
// stand in it as they stood in the text read.
void checkKeptAsWritten(const QString &text, const StyleValues &values, const QString &composed)
{
    for (const OtherDeclaration &d : values.other) {
        const QString written = d.bare ? d.name : d.name + QLatin1String(": ") + d.value + QLatin1Char(';');
        FUZZ_CHECK(composed.contains(written),
                   QStringLiteral("kept \"%1\" is not in\n%2").arg(written, composed));
        for (const QString &part : stringsAndComments(d.bare ? d.name : d.value))
            FUZZ_CHECK(
                text.contains(part),
                QStringLiteral("\"%1\" of \"%2\" was not read as such from\n%3").arg(part, written, text));
    }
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

    checkKeptAsWritten(text, model.Values(), composed);

    if (layout < 1 || layout > 3 || anyValueHoldsBreakers(model.Values()))
        return 0;

    checkOverlapOrder(text, composed);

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

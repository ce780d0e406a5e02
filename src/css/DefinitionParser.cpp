#include "css/DefinitionParser.h"

#include "css/PropertyCatalogue.h"

#include "core/AsciiSearch.h"
#include "core/TextHelpers.h"

#include "css/CssScanner.h"
#include "css/DefinitionComposer.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvanel {

namespace {

const QChar kSpace = QLatin1Char(' ');

// Plain ASCII comparisons for the short names the parser matches against its own literals; Qt's
// general ones cost more than the comparison itself on names this short.
bool startsAscii(QStringView s, const char *prefix)
{
    qsizetype i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size() || s[i].unicode() != char16_t(uchar(prefix[i])))
            return false;
    }
    return true;
}

bool equalsAscii(QStringView s, const char *text)
{
    return qsizetype(qstrlen(text)) == s.size() && startsAscii(s, text);
}

bool endsAscii(QStringView s, const char *suffix)
{
    const qsizetype n = qsizetype(qstrlen(suffix));
    return n <= s.size() && startsAscii(s.mid(s.size() - n), suffix);
}

bool containsAscii(QStringView s, const char *text)
{
    const qsizetype n = qsizetype(qstrlen(text));
    for (qsizetype i = 0; i + n <= s.size(); ++i) {
        if (s[i].unicode() == char16_t(uchar(text[0])) && startsAscii(s.mid(i), text))
            return true;
    }
    return false;
}

bool containsCommentStart(QStringView s)
{
    const char16_t *p = s.utf16();
    for (qsizetype i = 0, n = s.size(); i + 1 < n; ++i) {
        if (p[i] == u'/' && p[i + 1] == u'*')
            return true;
    }
    return false;
}

// Writes the ASCII upper case of the n characters of name to out. True when the name is plain: all
// ASCII, without a character below the space (a line break or tab to be turned into a space) or a
// "/" (perhaps a comment). Every declaration's name goes through here, eight characters at a time
// where the processor allows it.
bool upperPlainName(const char16_t *name, char16_t *out, qsizetype n)
{
    qsizetype i = 0;
    bool unusual = false;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i all = zero;
    __m128i odd = zero;
    for (; n - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(name + i));
        // c - 'a' < 26 (unsigned), as a signed comparison of both sides moved down by 0x8000.
        const __m128i fromA = _mm_sub_epi16(v, _mm_set1_epi16(short(u'a')));
        const __m128i lower = _mm_cmplt_epi16(_mm_xor_si128(fromA, _mm_set1_epi16(short(0x8000))),
                                              _mm_set1_epi16(short(0x8000 + 26)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_sub_epi16(v, _mm_and_si128(lower, _mm_set1_epi16(0x20))));
        all = _mm_or_si128(all, v);
        const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(31)), zero);
        odd = _mm_or_si128(odd, _mm_or_si128(control, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'/')))));
    }
    const __m128i outside = _mm_and_si128(all, _mm_set1_epi16(short(0xFF80)));
    unusual = _mm_movemask_epi8(odd) != 0 || _mm_movemask_epi8(_mm_cmpeq_epi16(outside, zero)) != 0xFFFF;
#endif
    char16_t all16 = 0;
    for (; i < n; ++i) {
        const char16_t c = name[i];
        all16 |= c;
        unusual |= (c < 0x20) | (c == u'/');
        out[i] = char16_t(c - u'a') < 26 ? char16_t(c - (u'a' - u'A')) : c;
    }
    return !unusual && all16 < 0x80;
}

// The text in upper case. Property names are nearly always ASCII, which is upper-cased here
// without Qt's general case tables; anything else goes through QString::toUpper.
QString upperCase(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const char16_t *p = s.utf16();
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80)
            return s.toString().toUpper();
        o[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    return out;
}

// The text in upper case. ASCII text is written into buffer and the view refers to it (it must not
// outlive buffer); other text is upper-cased by QString::toUpper into store. ascii tells which, and
// comment whether the text holds "/*".
QStringView upperCaseIn(QStringView s, QVarLengthArray<char16_t, 64> &buffer, QString &store, bool &ascii,
                        bool &comment)
{
    buffer.resize(s.size());
    char16_t *o = buffer.data();
    const char16_t *p = s.utf16();
    comment = false;
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80) {
            ascii = false;
            comment = containsCommentStart(s);
            store = s.toString().toUpper();
            return store;
        }
        comment = comment || (c == u'*' && i > 0 && p[i - 1] == u'/');
        o[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    ascii = true;
    return QStringView(buffer.constData(), s.size());
}

// Sets dst to text. A record is read again and again (every entry of a style sheet goes through the
// same one), so a buffer that dst alone holds is written over instead of allocating a new one.
void assignText(QString &dst, QStringView text)
{
    const qsizetype n = text.size();
    // Text that lies in dst's own buffer is copied before dst changes.
    const quintptr own = quintptr(dst.constData());
    const quintptr at = quintptr(text.utf16());
    if (at >= own && at < own + quintptr(dst.size()) * sizeof(QChar)) {
        dst = text.toString();
        return;
    }
    if (dst.isDetached() && n <= dst.capacity()) {
        dst.resize(n);
    } else if (n == 0) {
        dst.clear();
        return;
    } else {
        // Some room to spare, so that the next text written over it seldom needs a new buffer.
        QString fresh;
        fresh.reserve(qMax<qsizetype>(32, (n + 15) & ~qsizetype(15)));
        fresh.resize(n);
        dst = std::move(fresh);
    }
    if (n > 0)
        std::copy(text.utf16(), text.utf16() + n, reinterpret_cast<char16_t *>(dst.data()));
}

void trimSpacesInPlace(QString &s)
{
    const QStringView t = TrimSpacesView(s);
    if (t.size() != s.size())
        s = t.toString();
}

// Position (0-based) of the first occurrence of word in text that is bounded by the text's ends or
// by spaces; -1 when there is none. Letter case counts.
qsizetype findWord(QStringView text, QStringView word)
{
    if (word.isEmpty())
        return -1;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(word, from);
        if (at < 0)
            return -1;
        const qsizetype end = at + word.size();
        const bool startOk = at == 0 || text[at - 1] == kSpace;
        const bool endOk = end == text.size() || text[end] == kSpace;
        if (startOk && endOk)
            return at;
        from = at + 1;
    }
}

// Removes the first whole-word occurrence of word from v, then trims v.
void removeWord(QString &v, const QString &word)
{
    const qsizetype at = findWord(v, word);
    if (at >= 0)
        v.remove(at, word.size());
    trimSpacesInPlace(v);
}

// Position of the first space at or after from that stands outside brackets and quoted strings, so
// that "calc(1px + 2px)" and "hsl(1, 2%, 3%)" stay one value; -1 when there is none.
qsizetype topLevelSpace(QStringView v, qsizetype from = 0)
{
    QChar quote;
    int depth = 0;
    for (qsizetype i = from; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        } else if (c == kSpace && depth == 0) {
            return i;
        }
    }
    return -1;
}

qsizetype topLevelSpaceCount(QStringView v)
{
    qsizetype n = 0;
    for (qsizetype at = topLevelSpace(v); at >= 0; at = topLevelSpace(v, at + 1))
        ++n;
    return n;
}

// Cuts v into at most four parts the way box shorthands are read: at every single space, each part
// trimmed, the rest trimmed before the next cut. The number of cuts is the number of spaces plus one,
// so a run of spaces leaves empty parts at the end. Parts go to top, right, bottom, left. Spaces
// inside brackets and quoted strings do not cut.
void readEdgeParts(QStringView v, EdgeSet &edges)
{
    const qsizetype count = topLevelSpaceCount(v) + 1;
    static const Edge order[4] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
    for (qsizetype i = 0; i < count && i < 4; ++i) {
        const qsizetype space = topLevelSpace(v);
        QStringView part = space < 0 ? v : v.left(space);
        v = space < 0 ? QStringView() : TrimSpacesView(v.mid(space + 1));
        assignText(edges.edge(order[i]), TrimSpacesView(part));
    }
}

// Appends a priority (" !important") to an edge or field that the reading gave a value.
void withPriority(QString &value, QStringView priority)
{
    if (!priority.isEmpty() && !value.isEmpty()) {
        value += kSpace;
        value += priority;
    }
}

// The margin shorthand: one to four values separated by runs of spaces, spread by the CSS rule.
void readMargin(QStringView v, EdgeSet &edges, QStringView priority)
{
    QStringView parts[4];
    int n = 0;
    qsizetype i = 0;
    while (i < v.size() && n < 4) {
        while (i < v.size() && v[i] == kSpace)
            ++i;
        const qsizetype start = i;
        const qsizetype space = topLevelSpace(v, i);
        i = space < 0 ? v.size() : space;
        if (i > start)
            parts[n++] = v.mid(start, i - start);
    }
    if (n == 0)
        return;
    const QStringView top = parts[0];
    const QStringView right = n >= 2 ? parts[1] : top;
    const QStringView bottom = n >= 3 ? parts[2] : top;
    const QStringView left = n >= 4 ? parts[3] : right;
    assignText(edges.Top, top);
    assignText(edges.Right, right);
    assignText(edges.Bottom, bottom);
    assignText(edges.Left, left);
    for (Edge e : { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left })
        withPriority(edges.edge(e), priority);
}

// A font name or generic family as written in font-family: trimmed, quotes turned into spaces, trimmed.
QString cleanFontName(QStringView piece)
{
    QString s = TrimSpacesView(piece).toString();
    for (QChar &c : s) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            c = kSpace;
    }
    trimSpacesInPlace(s);
    return s;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// True when the piece is one quoted string, such as 'Times New Roman' or "Segoe UI".
bool isOneString(QStringView piece)
{
    if (piece.size() < 2 || !isQuote(piece[0]) || piece.back() != piece[0])
        return false;
    for (qsizetype i = 1; i + 1 < piece.size(); ++i) {
        if (piece[i] == QLatin1Char('\\'))
            ++i;
        else if (piece[i] == piece[0])
            return false;
    }
    return true;
}

// Remembers how a name was written: bare, or as one quoted string. A piece quoted in some other way
// (the old whole-list quoting) leaves the name to the quoting option.
void rememberSpelling(StyleValues &values, const QString &name, QStringView piece)
{
    const QStringView written = TrimSpacesView(piece);
    bool quoted = false;
    for (QChar c : written)
        quoted = quoted || isQuote(c);
    if (!quoted || isOneString(written))
        values.fontSpellings.insert(name, written.toString());
    else
        values.fontSpellings.remove(name);
}

void readFontFamily(StyleValues &values, QStringView v, QStringView priority)
{
    values.fonts.clear();
    values.fontFamilyPriority = priority.toString();
    // Files of earlier versions quote the whole list: " 'Arial', 'sans-serif'". Its names are read
    // from inside the outer double quotes.
    const QStringView whole = TrimSpacesView(v);
    if (whole.size() >= 2 && whole.front() == QLatin1Char('"') && whole.back() == QLatin1Char('"')
        && whole.contains(QLatin1Char('\'')))
        v = whole.mid(1, whole.size() - 2);
    const QStringList &generic = PropertyCatalogue::genericFamilies();
    // Names are cut at the commas outside quotes and brackets.
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= v.size(); ++i) {
        const bool atEnd = i == v.size();
        if (!atEnd) {
            const QChar c = v[i];
            if (c == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (isQuote(c)) {
                quote = c;
                continue;
            }
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth > 0)
                --depth;
            if (c != QLatin1Char(',') || depth > 0)
                continue;
        }
        const QStringView piece = v.mid(start, qMin(i, v.size()) - start);
        const QString name = cleanFontName(piece);
        if (atEnd && generic.contains(name)) {
            values.genericFamily = name;
        } else if (atEnd && name.isEmpty()) {
            values.genericFamily.clear();
        } else {
            values.fonts.append(name);
            rememberSpelling(values, name, piece);
        }
        start = i + 1;
    }
}

QStringList backgroundFields(const StyleValues &v)
{
    return { v.backgroundColor, v.backgroundImage, v.backgroundRepeat, v.backgroundAttachment,
             v.backgroundPosition };
}

void readBackground(StyleValues &values, const QString &whole, const QString &value, QStringView priority)
{
    QString v = value;
    values.backgroundImage = FindUrl(v);
    if (!values.backgroundImage.isEmpty()) {
        v.remove(v.indexOf(values.backgroundImage), values.backgroundImage.size());
        trimSpacesInPlace(v);
    }
    PickOfferedValue(values, StyleField::BackgroundColor, v);
    if (values.backgroundColor.isEmpty())
        values.backgroundColor = FindHashColour(v);
    if (!values.backgroundColor.isEmpty())
        removeWord(v, values.backgroundColor);
    PickOfferedValue(values, StyleField::BackgroundRepeat, v);
    if (!values.backgroundRepeat.isEmpty())
        removeWord(v, values.backgroundRepeat);
    PickOfferedValue(values, StyleField::BackgroundAttachment, v);
    if (!values.backgroundAttachment.isEmpty())
        removeWord(v, values.backgroundAttachment);
    values.backgroundPosition = v;
    for (StyleField f :
         { StyleField::BackgroundColor, StyleField::BackgroundImage, StyleField::BackgroundRepeat,
           StyleField::BackgroundAttachment, StyleField::BackgroundPosition })
        withPriority(values.field(f), priority);
    values.backgroundShorthand = whole;
    values.backgroundShorthandFields = backgroundFields(values);
}

void readListStyle(StyleValues &values, const QString &whole, const QString &v, QStringView priority)
{
    PickOfferedValue(values, StyleField::ListStyleType, v);
    PickOfferedValue(values, StyleField::ListStylePosition, v);
    values.listStyleImage = FindUrl(v);
    for (StyleField f :
         { StyleField::ListStyleType, StyleField::ListStyleImage, StyleField::ListStylePosition })
        withPriority(values.field(f), priority);
    values.listStyleShorthand = whole;
    values.listStyleShorthandFields = { values.listStyleType, values.listStyleImage,
                                        values.listStylePosition };
}

// The four edges of a clip's "rect(...)": cut at the commas when it has any, else at runs of spaces,
// each part trimmed. Inner spaces and letter case as browsers read them.
QStringList clipParts(QStringView inner)
{
    inner = TrimSpacesView(inner);
    QStringList parts;
    if (inner.contains(QLatin1Char(','))) {
        for (QStringView part : inner.split(QLatin1Char(',')))
            parts.append(TrimSpacesView(part).toString());
    } else {
        for (QStringView part : inner.split(kSpace, Qt::SkipEmptyParts))
            parts.append(part.toString());
    }
    return parts;
}

QStringList clipFields(const StyleValues &v)
{
    return { v.clip, v.clipTop, v.clipRight, v.clipBottom, v.clipLeft };
}

// clip: "rect(top right bottom left)", "rect(top, right, bottom, left)" or, as earlier versions wrote
// it, "rect (...)". The value as read is remembered with the fields it gave.
void readClip(StyleValues &values, const QString &v, QStringView priority, QStringView whole)
{
    values.clipPriority = priority.toString();
    const qsizetype open = v.indexOf(QLatin1Char('('));
    if (open < 0) {
        PickOfferedValue(values, StyleField::Clip, v);
    } else {
        const QString shape = TrimSpacesView(QStringView(v).left(open)).toString();
        qsizetype close = v.lastIndexOf(QLatin1Char(')'));
        if (close < open)
            close = v.size();
        const QStringList parts = clipParts(QStringView(v).mid(open + 1, close - open - 1));
        QString *edges[] = { &values.clipTop, &values.clipRight, &values.clipBottom, &values.clipLeft };
        for (qsizetype i = 0; i < 4 && i < parts.size(); ++i)
            *edges[i] = parts.at(i);
        PickOfferedValue(values, StyleField::Clip, shape);
    }
    values.clipAsRead = whole.toString();
    values.clipAsReadFields = clipFields(values);
}

bool isHexColour(QStringView s)
{
    if (s.size() != 4 && s.size() != 5 && s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != QLatin1Char('#'))
        return false;
    for (QChar c : s.mid(1)) {
        const char16_t h = c.unicode() | 0x20;
        if (!c.isDigit() && (h < u'a' || h > u'f'))
            return false;
    }
    return true;
}

// True when the text is "url(...)" with a plain address inside: one quoted string, or no quotes,
// brackets or spaces at all.
bool isPlainUrl(QStringView s)
{
    if (s.size() < 5 || !s.startsWith(QLatin1String("url("), Qt::CaseInsensitive)
        || s.back() != QLatin1Char(')'))
        return false;
    const QStringView inner = TrimSpacesView(s.mid(4, s.size() - 5));
    if (!inner.isEmpty() && (inner[0] == QLatin1Char('"') || inner[0] == QLatin1Char('\''))) {
        return inner.size() >= 2 && inner.back() == inner[0]
            && !inner.mid(1, inner.size() - 2).contains(inner[0]);
    }
    for (QChar c : inner) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"') || c == QLatin1Char('\'')
            || c == kSpace)
            return false;
    }
    return true;
}

// A number with a unit or "%", or none ("0", "-1.5em", "50%").
bool isLengthOrPercentage(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < t.size() && t[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < t.size() && t[i] == QLatin1Char('%'))
        return i + 1 == t.size();
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode() | 0x20;
        if (c < u'a' || c > u'z')
            return false;
    }
    return true;
}

// True when the text is a background position the background-position declaration takes as it
// stands: one to four keywords, lengths and percentages.
bool isPlainPosition(QStringView p)
{
    const QList<QStringView> tokens = p.split(kSpace, Qt::SkipEmptyParts);
    if (tokens.size() > 4)
        return false;
    static const char *const keywords[] = { "left", "right", "top", "bottom", "center" };
    for (QStringView t : tokens) {
        bool ok = isLengthOrPercentage(t);
        for (const char *k : keywords)
            ok = ok || t.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
        if (!ok)
            return false;
    }
    return true;
}

enum class Action {
    Field, // the value into one field
    EdgeValue, // the value into one edge of an edge set
    EdgeList, // border-style, border-color: one to four values cut at single spaces
    Margin, // the margin shorthand
    FontFamily,
    Font, // the font shorthand: pending font name, and kept as written
    Background,
    ListStyle,
    Clip,
};

struct Rule {
    Action action = Action::Field;
    StyleField field = StyleField::FontStyle;
    EdgeSetId set = EdgeSetId::Margin;
    Edge edge = Edge::Top;
    int id = 0; // its row number in the table
    quint64 slotMask = 0; // the composer's slots it writes (a bit per DefinitionSlot)
};

quint64 slotsOf(const Rule &r);

// The catalogue's properties by upper-case name. Every declaration is looked up once or twice, so the
// rows are grouped by name length and compared in place, instead of hashing a string built for the
// lookup.
class RuleTable {
public:
    RuleTable();

    const Rule *find(QStringView upperName) const
    {
        const qsizetype n = upperName.size();
        if (n <= 0 || n >= qsizetype(m_byLength.size()))
            return nullptr;
        const char16_t *name = upperName.utf16();
        const auto [from, to] = m_byLength[n];
        for (int i = from; i < to; ++i) {
            const char16_t *row = reinterpret_cast<const char16_t *>(m_names[i].constData());
            if (row[0] == name[0] && std::equal(row + 1, row + n, name + 1))
                return &m_rules[i];
        }
        return nullptr;
    }
    int size() const { return int(m_rules.size()); }

private:
    std::vector<QString> m_names;
    std::vector<Rule> m_rules;
    std::array<std::pair<int, int>, 32> m_byLength {}; // rows [first, end) of each name length
};

RuleTable::RuleTable()
{
    std::vector<std::pair<QString, Rule>> t;
    auto field = [&t](const char *name, StyleField f) {
        t.emplace_back(QString::fromLatin1(name), Rule { Action::Field, f, EdgeSetId::Margin, Edge::Top });
    };
    auto edge = [&t](const char *name, EdgeSetId set, Edge e) {
        t.emplace_back(QString::fromLatin1(name), Rule { Action::EdgeValue, StyleField::FontStyle, set, e });
    };
    auto special = [&t](const char *name, Action a, EdgeSetId set = EdgeSetId::Margin) {
        t.emplace_back(QString::fromLatin1(name), Rule { a, StyleField::FontStyle, set, Edge::Top });
    };
    special("FONT-FAMILY", Action::FontFamily);
    field("FONT-STYLE", StyleField::FontStyle);
    field("FONT-VARIANT", StyleField::FontVariant);
    field("FONT-WEIGHT", StyleField::FontWeight);
    field("FONT-SIZE", StyleField::FontSize);
    special("FONT", Action::Font);
    field("BACKGROUND-COLOR", StyleField::BackgroundColor);
    field("COLOR", StyleField::Color);
    field("BACKGROUND-IMAGE", StyleField::BackgroundImage);
    field("BACKGROUND-REPEAT", StyleField::BackgroundRepeat);
    field("BACKGROUND-ATTACHMENT", StyleField::BackgroundAttachment);
    field("BACKGROUND-POSITION", StyleField::BackgroundPosition);
    special("BACKGROUND", Action::Background);
    field("WORD-SPACING", StyleField::WordSpacing);
    field("LETTER-SPACING", StyleField::LetterSpacing);
    field("TEXT-DECORATION", StyleField::TextDecoration);
    field("VERTICAL-ALIGN", StyleField::VerticalAlign);
    field("TEXT-TRANSFORM", StyleField::TextTransform);
    field("TEXT-ALIGN", StyleField::TextAlign);
    field("TEXT-INDENT", StyleField::TextIndent);
    field("LINE-HEIGHT", StyleField::LineHeight);
    field("DISPLAY", StyleField::Display);
    field("WHITE-SPACE", StyleField::WhiteSpace);
    field("LIST-STYLE-TYPE", StyleField::ListStyleType);
    field("LIST-STYLE-IMAGE", StyleField::ListStyleImage);
    field("LIST-STYLE-POSITION", StyleField::ListStylePosition);
    special("LIST-STYLE", Action::ListStyle);
    edge("MARGIN-TOP", EdgeSetId::Margin, Edge::Top);
    edge("MARGIN-RIGHT", EdgeSetId::Margin, Edge::Right);
    edge("MARGIN-BOTTOM", EdgeSetId::Margin, Edge::Bottom);
    edge("MARGIN-LEFT", EdgeSetId::Margin, Edge::Left);
    special("MARGIN", Action::Margin);
    edge("PADDING-TOP", EdgeSetId::Padding, Edge::Top);
    edge("PADDING-RIGHT", EdgeSetId::Padding, Edge::Right);
    edge("PADDING-BOTTOM", EdgeSetId::Padding, Edge::Bottom);
    edge("PADDING-LEFT", EdgeSetId::Padding, Edge::Left);
    edge("BORDER-TOP-WIDTH", EdgeSetId::BorderWidth, Edge::Top);
    edge("BORDER-RIGHT-WIDTH", EdgeSetId::BorderWidth, Edge::Right);
    edge("BORDER-BOTTOM-WIDTH", EdgeSetId::BorderWidth, Edge::Bottom);
    edge("BORDER-LEFT-WIDTH", EdgeSetId::BorderWidth, Edge::Left);
    special("BORDER-COLOR", Action::EdgeList, EdgeSetId::BorderColour);
    special("BORDER-STYLE", Action::EdgeList, EdgeSetId::BorderStyle);
    field("WIDTH", StyleField::Width);
    field("HEIGHT", StyleField::Height);
    field("FLOAT", StyleField::Float);
    field("CLEAR", StyleField::Clear);
    field("POSITION", StyleField::Position);
    field("TOP", StyleField::Top);
    field("LEFT", StyleField::Left);
    field("VISIBILITY", StyleField::Visibility);
    field("OVERFLOW", StyleField::Overflow);
    field("Z-INDEX", StyleField::ZIndex);
    special("CLIP", Action::Clip);
    // Everything else (padding, border-width, border, border-top, ... and every property outside
    // the catalogue) is kept as written.
    std::stable_sort(t.begin(), t.end(),
                     [](const auto &a, const auto &b) { return a.first.size() < b.first.size(); });
    for (std::size_t i = 0; i < t.size(); ++i) {
        Rule r = t[i].second;
        r.id = int(i);
        r.slotMask = r.action == Action::Field ? quint64(1) << FallbackSlot(t[i].first) : slotsOf(r);
        const qsizetype n = t[i].first.size();
        Q_ASSERT(n > 0 && n < qsizetype(m_byLength.size()));
        if (m_byLength[n].first == m_byLength[n].second)
            m_byLength[n] = { int(i), int(i) };
        ++m_byLength[n].second;
        m_names.push_back(t[i].first);
        m_rules.push_back(r);
    }
}

const RuleTable &rules()
{
    static const RuleTable table;
    return table;
}

constexpr quint64 bit(int slot)
{
    return quint64(1) << slot;
}

constexpr quint64 range(int from, int to)
{
    quint64 m = 0;
    for (int s = from; s <= to; ++s)
        m |= bit(s);
    return m;
}

constexpr quint64 kAllSlots = range(0, SlotCount - 1);

// Calls f with each slot of mask, lowest first.
template <typename F>
void forEachSlot(quint64 mask, F f)
{
    for (mask &= kAllSlots; mask; mask &= mask - 1)
        f(int(qCountTrailingZeroBits(mask)));
}

int edgeIndex(Edge e)
{
    switch (e) {
    case Edge::Top: return 0;
    case Edge::Right: return 1;
    case Edge::Bottom: return 2;
    case Edge::Left: break;
    }
    return 3;
}

// The slots a catalogue declaration writes.
quint64 slotsOf(const Rule &r)
{
    switch (r.action) {
    case Action::Field: break; // by name, when the table is built
    case Action::EdgeValue: {
        const int base = r.set == EdgeSetId::Margin ? SlotMarginTop
            : r.set == EdgeSetId::Padding           ? SlotPaddingTop
                                                    : SlotBorderTopWidth;
        return bit(base + edgeIndex(r.edge));
    }
    case Action::EdgeList: return bit(r.set == EdgeSetId::BorderStyle ? SlotBorderStyle : SlotBorderColor);
    case Action::Margin: return range(SlotMarginTop, SlotMarginTop + 3);
    case Action::FontFamily: return bit(SlotFontFamily);
    case Action::Font: return 0;
    case Action::Background: return range(SlotBackgroundColor, SlotBackgroundPosition);
    case Action::ListStyle: return range(SlotListStyleType, SlotListStylePosition);
    case Action::Clip: return bit(SlotClip);
    }
    return 0;
}

// A property name as it counts for overlaps: comments dropped, a vendor prefix dropped, upper case.
QString propertyKey(QStringView written)
{
    QString name;
    if (!containsCommentStart(written)) {
        name = upperCase(written.trimmed());
        if (name.startsWith(QLatin1Char('-'))) {
            for (const char *prefix : { "-WEBKIT-", "-MOZ-", "-MS-", "-O-" }) {
                if (startsAscii(name, prefix)) {
                    name.remove(0, qstrlen(prefix));
                    break;
                }
            }
        }
        return name;
    }
    name.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == QLatin1Char('/') && i + 1 < written.size() && written[i + 1] == QLatin1Char('*')) {
            const qsizetype close = written.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        name += written[i];
    }
    name = name.trimmed().toUpper();
    for (const char *prefix : { "-WEBKIT-", "-MOZ-", "-MS-", "-O-" }) {
        if (name.startsWith(QLatin1String(prefix))) {
            name.remove(0, qstrlen(prefix));
            break;
        }
    }
    return name;
}

// The same key, written into chars (room for written.size() characters) when the name is ASCII
// without comments, and returned as a string that refers to them (no copy is made: it must not
// outlive chars or be stored); other names get a string of their own.
QString propertyKeyIn(QStringView written, char16_t *chars)
{
    if (containsCommentStart(written))
        return propertyKey(written);
    const QStringView t = written.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= 0x80)
            return propertyKey(written);
        chars[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    const QStringView name(chars, t.size());
    qsizetype skip = 0;
    if (name.startsWith(QLatin1Char('-'))) {
        for (const char *prefix : { "-WEBKIT-", "-MOZ-", "-MS-", "-O-" }) {
            if (startsAscii(name, prefix)) {
                skip = qsizetype(qstrlen(prefix));
                break;
            }
        }
    }
    return QString::fromRawData(reinterpret_cast<const QChar *>(chars) + skip, t.size() - skip);
}

// The catalogue slots a declaration of this (upper-cased, prefix-free) property sets in a browser:
// its own slotMask when the catalogue reads it, the slotMask under it for a shorthand, the shorthand slot
// over it for a longhand.
quint64 boxOverlapOf(QStringView key);

// The catalogue's simple fields by the family of their property's name ("TEXT" and "ALIGN" of
// TEXT-ALIGN), for the properties that share a family with one.
struct FamilyRow {
    QString family;
    QString rest;
    quint64 mask;
};

const std::vector<FamilyRow> &familyRows()
{
    static const std::vector<FamilyRow> rows = [] {
        std::vector<FamilyRow> out;
        for (const char *name : { "FONT-STYLE",
                                  "FONT-VARIANT",
                                  "FONT-WEIGHT",
                                  "FONT-SIZE",
                                  "FONT-FAMILY",
                                  "COLOR",
                                  "WORD-SPACING",
                                  "LETTER-SPACING",
                                  "TEXT-DECORATION",
                                  "VERTICAL-ALIGN",
                                  "TEXT-TRANSFORM",
                                  "TEXT-ALIGN",
                                  "TEXT-INDENT",
                                  "LINE-HEIGHT",
                                  "DISPLAY",
                                  "WHITE-SPACE",
                                  "FLOAT",
                                  "CLEAR",
                                  "POSITION",
                                  "VISIBILITY",
                                  "OVERFLOW",
                                  "Z-INDEX",
                                  "CLIP" }) {
            const QString n = QString::fromLatin1(name);
            const qsizetype dash = n.indexOf(QLatin1Char('-'));
            out.push_back({ dash > 0 ? n.left(dash) : n, dash > 0 ? n.mid(dash + 1) : QString(),
                            rules().find(n)->slotMask });
        }
        return out;
    }();
    return rows;
}

// The fields a property outside the catalogue can set the value of, by the family of its name: in
// the families named after a shorthand (font, text, word, ...) a name and the names that continue it
// (text-align and text-align-last, font-size and font-size-adjust); in the others every name of the
// family (overflow and overflow-wrap, clip and clip-path, color and color-scheme). A few names set a
// field under another family's name: word-wrap (overflow-wrap), text-wrap (white-space), the
// baseline properties (vertical-align), the logical sizes (width and height).
quint64 familyOverlapOf(QStringView k)
{
    // Custom properties and the vendor properties that keep their prefix share no family with a field.
    if (k.isEmpty() || k[0] == QLatin1Char('-'))
        return 0;
    qsizetype dash = 0;
    while (dash < k.size() && k[dash] != QLatin1Char('-'))
        ++dash;
    const QStringView family = k.left(dash);
    const QStringView rest = dash < k.size() ? k.mid(dash + 1) : QStringView();
    quint64 m = 0;
    int prefixRule = -1; // worked out at the first field of the family
    for (const FamilyRow &row : familyRows()) {
        if (row.family.size() != family.size() || row.family != family)
            continue;
        if (prefixRule < 0) {
            static const char *const named[] = { "FONT",       "BACKGROUND", "LIST", "OUTLINE", "TEXT",
                                                 "TRANSITION", "ANIMATION",  "WORD", "BOX",     "TRANSFORM" };
            prefixRule = 0;
            for (const char *n : named)
                prefixRule = prefixRule || equalsAscii(family, n);
        }
        const QStringView r(row.rest);
        const bool continues = rest.isEmpty() || r.isEmpty() || rest == r
            || (rest.startsWith(r) && rest.size() > r.size() && rest[r.size()] == QLatin1Char('-'))
            || (r.startsWith(rest) && r.size() > rest.size() && r[rest.size()] == QLatin1Char('-'));
        if (!prefixRule || continues)
            m |= row.mask;
    }
    if (m)
        return m;
    // A name, or a name that continues it after a "-".
    const auto startsWord = [k](const char *word) {
        const qsizetype n = qsizetype(qstrlen(word));
        return startsAscii(k, word) && (k.size() == n || k[n] == QLatin1Char('-'));
    };
    if (startsWord("WORD-WRAP"))
        return bit(SlotOverflow);
    if (startsWord("TEXT-WRAP"))
        return bit(SlotWhiteSpace);
    if (startsWord("ALIGNMENT-BASELINE") || startsWord("BASELINE-SHIFT"))
        return bit(SlotVerticalAlign);
    // Sizes and offsets other than the physical ones may stand for them, depending on the writing mode.
    if (startsWord("INLINE-SIZE") || startsWord("BLOCK-SIZE") || startsAscii(k, "WIDTH-")
        || startsAscii(k, "HEIGHT-"))
        return bit(SlotWidth) | bit(SlotHeight);
    if (startsAscii(k, "TOP-") || startsAscii(k, "RIGHT-") || startsAscii(k, "BOTTOM-")
        || startsAscii(k, "LEFT-"))
        return bit(SlotLeft) | bit(SlotTop);
    return 0;
}

quint64 overlapOf(QStringView key)
{
    const quint64 box = boxOverlapOf(key);
    return box ? box : familyOverlapOf(key);
}

quint64 boxOverlapOf(QStringView key)
{
    if (const Rule *rule = rules().find(key))
        return rule->action == Action::Font ? range(SlotFontFamily, SlotFontSize) | bit(SlotLineHeight)
                                            : rule->slotMask;
    const QStringView k(key);
    // The families below begin with different letters; most kept properties (custom properties,
    // flex, transition, ...) begin with none of them and are answered at once.
    switch (k.isEmpty() ? u'\0' : k[0].unicode()) {
    case u'F': return startsAscii(k, "FONT-VARIANT") ? bit(SlotFontVariant) : 0;
    case u'T': return startsAscii(k, "TEXT-DECORATION") ? bit(SlotTextDecoration) : 0;
    case u'L': return startsAscii(k, "LIST-STYLE") ? range(SlotListStyleType, SlotListStylePosition) : 0;
    case u'O': return startsAscii(k, "OVERFLOW") ? bit(SlotOverflow) : 0;
    case u'I': return startsAscii(k, "INSET") ? bit(SlotLeft) | bit(SlotTop) : 0;
    case u'M':
    case u'P':
    case u'B': break;
    default: return 0;
    }
    if (startsAscii(k, "BACKGROUND-POSITION"))
        return bit(SlotBackgroundPosition) | bit(SlotBackgroundColor);
    if (startsAscii(k, "BACKGROUND-"))
        return bit(SlotBackgroundColor);
    for (const auto &[prefix, base] : { std::pair<const char *, int> { "MARGIN", SlotMarginTop },
                                        std::pair<const char *, int> { "PADDING", SlotPaddingTop } }) {
        if (!startsAscii(k, prefix))
            continue;
        const QStringView rest = k.mid(qstrlen(prefix));
        if (rest.isEmpty())
            return range(base, base + 3);
        static const char *const sides[] = { "-TOP", "-RIGHT", "-BOTTOM", "-LEFT" };
        for (int i = 0; i < 4; ++i) {
            if (equalsAscii(rest, sides[i]))
                return bit(base + i);
        }
        // Logical edges (inline, block) stand for physical ones that depend on the writing mode.
        return startsAscii(rest, "-INLINE") || startsAscii(rest, "-BLOCK") ? range(base, base + 3) : 0;
    }
    if (startsAscii(k, "BORDER") && (k.size() == 6 || k[6] == QLatin1Char('-'))) {
        if (containsAscii(k, "RADIUS") || containsAscii(k, "IMAGE") || containsAscii(k, "COLLAPSE")
            || containsAscii(k, "SPACING"))
            return 0;
        quint64 sides = 0xF; // top, right, bottom, left
        static const char *const sideNames[] = { "-TOP", "-RIGHT", "-BOTTOM", "-LEFT" };
        for (int i = 0; i < 4; ++i) {
            if (containsAscii(k, sideNames[i]))
                sides = quint64(1) << i;
        }
        const bool width = endsAscii(k, "-WIDTH");
        const bool style = endsAscii(k, "-STYLE");
        const bool colour = endsAscii(k, "-COLOR");
        const bool all = !width && !style && !colour;
        quint64 m = 0;
        if (all || width)
            m |= sides << SlotBorderTopWidth;
        if (all || style)
            m |= bit(SlotBorderStyle);
        if (all || colour)
            m |= bit(SlotBorderColor);
        return m;
    }
    return 0;
}

// Declarations of one family may overlap one another (border and border-top-width, font and
// line-height); declarations of different families never do.
// The family is a view of the key, or of a literal.
QStringView familyOf(QStringView key)
{
    if (startsAscii(key, "--"))
        return key;
    if (equalsAscii(key, "LINE-HEIGHT"))
        return u"FONT";
    if (equalsAscii(key, "TOP") || equalsAscii(key, "RIGHT") || equalsAscii(key, "BOTTOM")
        || equalsAscii(key, "LEFT"))
        return u"INSET";
    const char16_t *p = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (p[i] == u'-')
            return key.left(i);
    }
    return key;
}

// Equal texts; most families differ in length, which is looked at first.
inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
}

// A quick hash of a family for the table in anchorKept: its length and last characters, which tell
// custom properties apart well enough (equal hashes are compared in full).
inline std::size_t familyHash(QStringView family)
{
    const char16_t *p = family.utf16();
    std::size_t h = std::size_t(family.size());
    for (qsizetype i = qMax<qsizetype>(0, family.size() - 8); i < family.size(); ++i)
        h = h * 31 + p[i];
    return h ^ (h >> 7);
}

// What one parse remembers to keep the composed order equivalent to the order it read.
struct ParseContext {
    struct Kept {
        qsizetype pos;
        OtherDeclaration declaration;
        // Its overlap key (see propertyKey) in keyChars when reading the declaration already gave it;
        // keyAt is -1 when it is worked out from the name.
        qsizetype keyAt = -1;
        qsizetype keyLength = 0;
    };
    // The raw text of a catalogue declaration: a view of the definition being read, cleaned again
    // only when a later declaration of the same property keeps it as a fallback.
    struct Seen {
        qsizetype pos = -1;
        QStringView rawName;
        QStringView rawValue;
        quint64 slotMask = 0;
    };
    qsizetype pos = 0; // number of the declaration being read
    std::array<qsizetype, SlotCount> lastPos; // the declaration that last set each slot, -1 for none
    // The last declaration of each catalogue property: seenAt holds, by rule, its place in seen or
    // -1. A definition names few of the properties, so only those get a record.
    QVarLengthArray<int, 128> seenAt;
    QVarLengthArray<Seen, 16> seen;
    QVarLengthArray<Kept, 16> kept;
    QVarLengthArray<char16_t, 512> keyChars;
    // Emptied kept declarations of the record, written over by the ones this parse keeps.
    QList<OtherDeclaration> spares;

    explicit ParseContext(qsizetype ruleCount) : seenAt(ruleCount, -1) { lastPos.fill(-1); }

    Seen &seenOf(int rule)
    {
        if (seenAt[rule] < 0) {
            seenAt[rule] = int(seen.size());
            seen.append(Seen());
        }
        return seen[seenAt[rule]];
    }

    // Keeps a declaration as read. upperKey is its name upper-cased when that name is ASCII without
    // comments, so its overlap key needs no second pass over the name; else it is null.
    void keepRead(qsizetype at, QStringView name, QStringView value, QStringView upperKey, bool bare = false)
    {
        Kept k { at, {} };
        if (!spares.isEmpty()) {
            k.declaration = std::move(spares.last());
            spares.removeLast();
        }
        k.declaration.bare = bare;
        assignText(k.declaration.name, name);
        assignText(k.declaration.value, value);
        if (!upperKey.isNull()) {
            // As propertyKey: trimmed (ASCII white space is all there can be), vendor prefix dropped.
            qsizetype b = 0;
            qsizetype e = upperKey.size();
            const char16_t *p = upperKey.utf16();
            while (b < e && (p[b] == u' ' || (p[b] >= u'\t' && p[b] <= u'\r')))
                ++b;
            while (e > b && (p[e - 1] == u' ' || (p[e - 1] >= u'\t' && p[e - 1] <= u'\r')))
                --e;
            QStringView key = upperKey.mid(b, e - b);
            if (key.startsWith(QLatin1Char('-'))) {
                for (const char *prefix : { "-WEBKIT-", "-MOZ-", "-MS-", "-O-" }) {
                    if (startsAscii(key, prefix)) {
                        key = key.mid(qsizetype(qstrlen(prefix)));
                        break;
                    }
                }
            }
            k.keyAt = keyChars.size();
            k.keyLength = key.size();
            keyChars.append(key.utf16(), key.size());
        }
        kept.append(std::move(k));
    }

    // Moves what a slot holds into a kept declaration at the place it was read.
    void demote(StyleValues &values, int slot)
    {
        const qsizetype at = lastPos[slot];
        quint64 cleared = 0;
        OtherDeclaration d = TakeSlotDeclaration(values, slot, cleared);
        forEachSlot(cleared, [this](int s) { lastPos[s] = -1; });
        if (!d.value.isEmpty()) {
            kept.append({ at, std::move(d) });
            demoted = true;
        }
    }

    bool demoted = false; // a slot's value was moved into the kept declarations
    bool holdsAll = false; // an "all" declaration was read
};

void keep(StyleValues &values, QStringView upperName, QStringView value, QStringView writtenName)
{
    values.other.append({ writtenName.isEmpty() ? upperName.toString().toLower() : writtenName.toString(),
                          value.toString() });
}

// The text without the spaces and the characters for which blank is true at its ends.
template <typename Blank>
QStringView trimBlanks(QStringView s, Blank blank)
{
    const char16_t *p = s.utf16();
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (p[b] == u' ' || blank(p[b])))
        ++b;
    while (e > b && (p[e - 1] == u' ' || blank(p[e - 1])))
        --e;
    return s.mid(b, e - b);
}

// True when the text holds a character below the space.
bool holdsControl(QStringView t)
{
    const char16_t *p = t.utf16();
    const qsizetype n = t.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // A character is below 32 when subtracting 31 with saturation leaves 0.
    const __m128i limit = _mm_set1_epi16(31);
    for (; n - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, limit), _mm_setzero_si128());
        if (_mm_movemask_epi8(low) != 0)
            return true;
    }
#endif
    bool any = false;
    for (; i < n; ++i)
        any |= p[i] < 32;
    return any;
}

// Function objects rather than functions, so that trimBlanks is compiled with the test inline.
// White space as CSS reads it, besides the space: tab, line feed, form feed, carriage return.
struct IsCssBlank {
    bool operator()(char16_t c) const { return (c == u'\t') | (c == u'\n') | (c == u'\f') | (c == u'\r'); }
};

// The text with each tab, line break and form feed turned into a space, except inside comments and
// quoted strings and right after a backslash: there they are part of what is written ("a\<line
// feed>b" in a string goes on to the next line, and a tab in a string is a tab). Other control
// characters stay as they are. t itself when nothing changes, else a copy made in store.
QStringView spacedOutsideText(QStringView t, QString &store)
{
    if (!holdsControl(t))
        return t;
    const char16_t *p = t.utf16();
    const qsizetype n = t.size();
    store = t.toString();
    char16_t *o = reinterpret_cast<char16_t *>(store.data());
    char16_t quote = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\\') {
            ++i; // the escaped character stays
        } else if (quote) {
            // A line break that is not escaped ends the string (which is then no string at all); it
            // stays, as what ends it.
            if (c == quote || c == u'\n' || c == u'\r')
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            const qsizetype close = t.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                break;
            i = close + 1;
        } else if (IsCssBlank()(c)) {
            o[i] = u' ';
        }
    }
    return store;
}

// Cleans the text in front of a declaration's ":" into its property name, letter case kept.
QStringView cleanedName(QStringView raw, QString &store)
{
    QStringView s = TrimSpacesView(raw);
    if (s.startsWith(QLatin1Char('{')))
        s = TrimSpacesView(s.mid(1));
    return spacedOutsideText(trimBlanks(s, IsCssBlank()), store);
}

// The value: white space at its ends dropped, and inside it turned into spaces where that changes
// nothing that is written (outside strings and comments).
QStringView cleanedValue(QStringView raw, QString &store)
{
    return spacedOutsideText(trimBlanks(raw, IsCssBlank()), store);
}

// The cleaned text as a string of its own: store itself when cleaning made one.
QString ownedText(QStringView cleaned, QString &store)
{
    return store.isNull() ? cleaned.toString() : std::move(store);
}

QString cleanName(QStringView raw)
{
    QString store;
    const QStringView name = cleanedName(raw, store);
    return ownedText(name, store);
}

QString cleanValue(QStringView raw)
{
    QString store;
    const QStringView value = cleanedValue(raw, store);
    return ownedText(value, store);
}

// True when the text is "important" in any letter case. No character outside ASCII folds to one of
// its letters, so comparing ASCII letters alone gives the same answer as a full case folding.
bool isImportant(QStringView s)
{
    static const char word[] = "important";
    if (s.size() != qsizetype(sizeof word - 1))
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if ((s[i].unicode() | 0x20) != char16_t(word[i]))
            return false;
    }
    return true;
}

// The last character that is not a space, or 0.
inline char16_t lastNonSpace(QStringView s)
{
    const char16_t *p = s.utf16();
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (p[i] != u' ')
            return p[i];
    }
    return 0;
}

// Splits "!important" off the end of a value: core gets the rest, trimmed; the result is the priority
// as written (a view of value), empty when there is none.
QStringView splitPriority(QStringView value, QStringView &core)
{
    core = value;
    const char16_t *p = value.utf16();
    qsizetype e = value.size();
    while (e > 0 && p[e - 1] == u' ')
        --e;
    // Only a value ending in the word can hold a priority; most do not, and are not searched.
    if (e < 9 || !isImportant(QStringView(p + e - 9, 9)))
        return QStringView();
    // The priority starts at the last "!", with nothing but spaces between it and the word.
    qsizetype bang = e - 10;
    while (bang >= 0 && p[bang] == u' ')
        --bang;
    if (bang < 0 || p[bang] != u'!')
        return QStringView();
    core = TrimSpacesView(value.left(bang));
    return QStringView(p + bang, e - bang);
}

// Stores one declaration the catalogue reads. A priority stays with every value it applies to.
void applyRule(StyleValues &values, const Rule &rule, QStringView upperName, QStringView value,
               QStringView writtenName)
{
    // A single field or edge holds the value as written, priority included.
    if (rule.action == Action::Field) {
        assignText(values.field(rule.field), value);
        if (rule.field == StyleField::BackgroundImage)
            assignText(values.backgroundImageAsRead, value);
        return;
    }
    if (rule.action == Action::EdgeValue) {
        assignText(values.edgeSet(rule.set).edge(rule.edge), value);
        return;
    }
    QStringView core;
    const QStringView priority = splitPriority(value, core);
    switch (rule.action) {
    case Action::Field:
    case Action::EdgeValue: break;
    case Action::EdgeList: {
        EdgeSet &edges = values.edgeSet(rule.set);
        readEdgeParts(core, edges);
        const qsizetype parts = qMin<qsizetype>(topLevelSpaceCount(core) + 1, 4);
        static const Edge order[4] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
        for (qsizetype i = 0; i < parts; ++i)
            withPriority(edges.edge(order[i]), priority);
        break;
    }
    case Action::Margin: readMargin(core, values.margin, priority); break;
    case Action::FontFamily: readFontFamily(values, core, priority); break;
    case Action::Font:
        values.pendingFontName = value.toString();
        keep(values, upperName, value, writtenName);
        break;
    case Action::Background: readBackground(values, value.toString(), core.toString(), priority); break;
    case Action::ListStyle: readListStyle(values, value.toString(), core.toString(), priority); break;
    case Action::Clip: readClip(values, core.toString(), priority, value); break;
    }
}

bool endsWithBrowserHack(QStringView value)
{
    // The hack ends in "9" or "0", or is followed by "!important": any other value is answered by
    // its last character.
    const char16_t last = lastNonSpace(value);
    if (last != u'9' && last != u'0' && (last | 0x20) != u't')
        return false;
    QStringView core;
    splitPriority(value, core);
    const qsizetype n = core.size();
    return n >= 2 && core[n - 2] == QLatin1Char('\\')
        && (core[n - 1] == QLatin1Char('9') || core[n - 1] == QLatin1Char('0'));
}

// True when the declaration gives at least one of its slots a value. Only a declaration that reads
// its value into fields can give none; it is read into an empty record to find out.
bool givesValue(const Rule &rule, QStringView upperName, QStringView value, QStringView writtenName)
{
    if (rule.action == Action::Field || rule.action == Action::EdgeValue)
        return !value.isEmpty();
    StyleValues scratch;
    applyRule(scratch, rule, upperName, value, writtenName);
    bool gives = false;
    forEachSlot(rule.slotMask, [&](int s) { gives = gives || SlotHoldsValue(scratch, s); });
    return gives;
}

// True when the value holds "var(" in any letter case.
bool containsVar(QStringView value)
{
    const char16_t *p = value.utf16();
    for (qsizetype i = 0, n = value.size(); i + 3 < n; ++i) {
        if ((p[i] | 0x20) == u'v' && (p[i + 1] | 0x20) == u'a' && (p[i + 2] | 0x20) == u'r'
            && p[i + 3] == u'(')
            return true;
    }
    return false;
}

// True when the shorthand reading gives the fields exactly what the background shorthand says: an
// image url(), a colour of the list or in hexadecimal, the repeat and attachment keywords, and a
// plain position. Anything else (a size after "/", a box keyword, "none", several layers, a
// gradient, a colour function) the fields cannot hold, and the shorthand is kept as written.
bool backgroundCarried(QStringView core)
{
    if (core.isEmpty())
        return true;
    // One record a thread for the trial reading: a StyleValues is too large to make for each
    // shorthand of a style sheet.
    thread_local StyleValues scratch;
    for (StyleField f :
         { StyleField::BackgroundColor, StyleField::BackgroundImage, StyleField::BackgroundRepeat,
           StyleField::BackgroundAttachment, StyleField::BackgroundPosition })
        scratch.field(f).clear();
    const QString v = core.toString();
    readBackground(scratch, v, v, QStringView());
    if (!scratch.backgroundImage.isEmpty() && !isPlainUrl(scratch.backgroundImage))
        return false;
    if (!scratch.backgroundColor.isEmpty() && !isHexColour(scratch.backgroundColor)
        && !PropertyCatalogue::offeredValues(StyleField::BackgroundColor).contains(scratch.backgroundColor))
        return false;
    return isPlainPosition(scratch.backgroundPosition);
}

// True when every word of a list-style shorthand went into a field: a type and a position of the
// offered ones and an image url(), each once.
bool listStyleCarried(QStringView core)
{
    if (core.isEmpty())
        return true;
    thread_local StyleValues scratch;
    for (StyleField f :
         { StyleField::ListStyleType, StyleField::ListStyleImage, StyleField::ListStylePosition })
        scratch.field(f).clear();
    const QString v = core.toString();
    readListStyle(scratch, v, v, QStringView());
    QStringList fields = { scratch.listStyleType, scratch.listStylePosition, scratch.listStyleImage };
    if (!scratch.listStyleImage.isEmpty() && !isPlainUrl(scratch.listStyleImage))
        return false;
    for (QStringView word : core.split(kSpace, Qt::SkipEmptyParts)) {
        const qsizetype at = fields.indexOf(word.toString());
        if (at < 0 || word.isEmpty())
            return false;
        fields[at].clear();
    }
    return true;
}

// True for "auto" and for "rect(...)" (or "rect (...)", as earlier versions wrote it) with four
// plain edges; anything else ("inherit", "RECT(...)", three edges, an edge that is a function) is
// kept as written.
bool clipCarried(QStringView core)
{
    if (core.isEmpty() || core == QLatin1String("auto"))
        return true;
    const qsizetype open = core.indexOf(QLatin1Char('('));
    if (open < 0 || TrimSpacesView(core.left(open)) != QLatin1String("rect")
        || core.back() != QLatin1Char(')'))
        return false;
    const QStringView inner = core.mid(open + 1, core.size() - open - 2);
    if (inner.contains(QLatin1Char('(')) || inner.contains(QLatin1Char(')')))
        return false;
    const QStringList parts = clipParts(inner);
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.contains(kSpace))
            return false;
    }
    return true;
}

// True when the fields hold exactly what the declaration says. A single field or edge holds any
// value as written; a value that a shorthand or list reading would cut into pieces is held only when
// the pieces say all of it: a variable, comment, escape or control character inside makes it opaque,
// and each shorthand
// has its own test above.
bool carriedExactly(const Rule &rule, QStringView value)
{
    switch (rule.action) {
    case Action::Field:
    case Action::EdgeValue:
    case Action::Font: return true;
    default: break;
    }
    // Control characters left in a value (a NUL, or a line break inside a string) are kept too.
    if (containsVar(value) || containsCommentStart(value) || value.contains(QLatin1Char('\\'))
        || holdsControl(value))
        return false;
    QStringView core;
    splitPriority(value, core);
    // A keyword for every longhand at once ("margin: initial") stays one declaration.
    const char16_t first = core.isEmpty() ? 0 : char16_t(core[0].unicode() | 0x20);
    if (first == u'i' || first == u'u' || first == u'r') {
        static const char *const wide[] = { "inherit", "initial", "unset", "revert", "revert-layer" };
        for (const char *keyword : wide) {
            if (core.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
                return rule.action == Action::FontFamily || rule.action == Action::EdgeList;
        }
    }
    switch (rule.action) {
    case Action::FontFamily: return !core.contains(QLatin1Char('('));
    case Action::Background: return backgroundCarried(core);
    case Action::ListStyle: return listStyleCarried(core);
    case Action::Clip: return clipCarried(core);
    default: return true;
    }
}

// The first ":" of a declaration that stands outside comments; -1 when there is none.
qsizetype colonOutsideComments(QStringView piece)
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

// Where the text after the comments that open a name starts (blanks between them skipped).
qsizetype afterLeadingComments(QStringView t)
{
    qsizetype at = 0;
    while (true) {
        qsizetype next = at;
        while (next < t.size() && (t[next] == QLatin1Char(' ') || IsCssBlank()(t[next].unicode())))
            ++next;
        if (!t.mid(next).startsWith(QLatin1String("/*")))
            return at;
        const qsizetype close = t.indexOf(QLatin1String("*/"), next + 2);
        if (close < 0)
            return at;
        at = close + 2;
    }
}

// A piece that is no declaration but holds a comment ("/* end */" before the "}") is kept as it
// stands, so that every comment of the definition is written again.
void keepBareComment(ParseContext &ctx, QStringView piece)
{
    QStringView t = trimBlanks(piece, IsCssBlank());
    if (t.startsWith(QLatin1Char('{')))
        t = trimBlanks(t.mid(1), IsCssBlank());
    if (!containsCommentStart(t))
        return;
    QString store;
    ctx.keepRead(ctx.pos++, spacedOutsideText(t, store), QStringView(), QStringView(), true);
}

int ruleId(const char *upperName)
{
    return rules().find(QString::fromLatin1(upperName))->id;
}

// A background, list-style or margin shorthand that the fields hold is written where the fields are
// written. A later declaration of its family (background-size, background-image,
// -webkit-background-clip, margin-top) must follow it, and the shorthand's resets must stay: it is
// kept as written, in its place, instead.
void demoteShorthandsUnder(StyleValues &values, ParseContext &ctx, quint64 mask)
{
    static const int background = ruleId("BACKGROUND");
    static const int listStyle = ruleId("LIST-STYLE");
    static const int margin = ruleId("MARGIN");
    // The margin shorthand, when all four edges still hold what it gave them.
    constexpr quint64 margins = range(SlotMarginTop, SlotMarginTop + 3);
    ParseContext::Seen &marginSeen = ctx.seenOf(margin);
    if ((mask & margins) && marginSeen.pos >= 0) {
        bool whole = true;
        forEachSlot(margins, [&](int s) { whole = whole && ctx.lastPos[s] == marginSeen.pos; });
        if (whole) {
            forEachSlot(margins, [&](int s) {
                quint64 cleared = 0;
                TakeSlotDeclaration(values, s, cleared);
                ctx.lastPos[s] = -1;
            });
            ctx.kept.append(
                { marginSeen.pos, { cleanName(marginSeen.rawName), cleanValue(marginSeen.rawValue) } });
            marginSeen.pos = -1;
        }
    }
    if ((mask & range(SlotBackgroundColor, SlotBackgroundPosition)) && ctx.lastPos[SlotBackgroundColor] >= 0
        && BackgroundShorthandApplies(values)) {
        ctx.demote(values, SlotBackgroundColor);
        ctx.seenOf(background).pos = -1;
    }
    if ((mask & range(SlotListStyleType, SlotListStylePosition)) && ctx.lastPos[SlotListStyleType] >= 0
        && ListStyleShorthandApplies(values)) {
        ctx.demote(values, SlotListStyleType);
        ctx.seenOf(listStyle).pos = -1;
    }
}

// With "all" in a definition every declaration before it is reset by it, and every one after it
// stands on top of it: the catalogue's order would change that, so all of them are kept as written,
// in the order they were read.
void keepEverythingAsWritten(StyleValues &values, ParseContext &ctx)
{
    for (int s = 0; s < SlotCount; ++s) {
        if (ctx.lastPos[s] >= 0 && SlotHoldsValue(values, s))
            ctx.demote(values, s);
    }
    for (const ParseContext::Seen &seen : ctx.seen) {
        if (seen.pos < 0)
            continue;
        const auto isPiece = [&](const ParseContext::Kept &k) { return k.pos == seen.pos; };
        ctx.kept.erase(std::remove_if(ctx.kept.begin(), ctx.kept.end(), isPiece), ctx.kept.end());
        ctx.kept.append({ seen.pos, { cleanName(seen.rawName), cleanValue(seen.rawValue) } });
    }
}

// Reads one declaration of a definition. A property read again keeps its earlier declaration as a
// fallback, and a field it overwrites keeps its earlier value as one; what the catalogue does not
// read is kept. All of them are anchored when the definition is done.
// Names and values stay views of the definition (or of a local cleaned copy) until they are stored:
// only what goes into the record becomes a string.
void readDeclaration(StyleValues &values, ParseContext &ctx, QStringView piece)
{
    qsizetype colon = IndexOfFirst<u':'>(piece);
    // A ":" inside a comment ("/* see: below */") separates nothing.
    if (colon > 0 && containsCommentStart(piece.left(colon)))
        colon = colonOutsideComments(piece);
    if (colon < 0) {
        keepBareComment(ctx, piece);
        return;
    }
    QStringView rawName = piece.left(colon);
    const QStringView rawValue = piece.mid(colon + 1);
    QStringView written = TrimSpacesView(rawName);
    if (written.startsWith(QLatin1Char('{')))
        written = TrimSpacesView(written.mid(1));
    written = trimBlanks(written, IsCssBlank());
    // A comment before the name ("/* note */ color: red") is no part of it: it is kept as a note of
    // its own in its place, and the declaration after it is read as if it stood alone.
    if (written.startsWith(QLatin1String("/*"))) {
        const qsizetype nameStart = afterLeadingComments(written);
        QStringView name = written.mid(nameStart);
        while (!name.isEmpty() && (name.front() == QLatin1Char(' ') || IsCssBlank()(name.front().unicode())))
            name = name.mid(1);
        if (!name.isEmpty()) {
            QString store;
            ctx.keepRead(ctx.pos++, spacedOutsideText(written.left(nameStart), store), QStringView(),
                         QStringView(), true);
            written = name;
            rawName = name;
        }
    }
    if (written.isEmpty())
        return;
    // One pass upper-cases a plain ASCII name and finds out whether it is one: a name with a line
    // break or tab inside, a comment or a character outside ASCII takes the general way.
    QVarLengthArray<char16_t, 64> upperBuffer(written.size());
    const bool plain = upperPlainName(written.utf16(), upperBuffer.data(), written.size());
    QString nameStore;
    QString upperStore;
    bool ascii = true;
    bool comment = false;
    QStringView upper(upperBuffer.constData(), written.size());
    if (!plain) {
        written = spacedOutsideText(written, nameStore);
        upper = upperCaseIn(written, upperBuffer, upperStore, ascii, comment);
    }
    QString valueStore;
    const QStringView value = cleanedValue(rawValue, valueStore);
    const qsizetype pos = ctx.pos++;
    const Rule *rule = rules().find(upper);
    // A value the fields cannot hold exactly is kept as written (a variable may stand for several
    // values, so a list holding one cannot be cut into edges).
    if (rule && !carriedExactly(*rule, value))
        rule = nullptr;
    // A value ending in an old browser's hack ("1px \9") is meant for that browser alone; others drop
    // the declaration. It is kept as written, after the declarations it would override there.
    if (rule && endsWithBrowserHack(value))
        rule = nullptr;
    if (!rule || rule->action == Action::Font) {
        if (rule)
            assignText(values.pendingFontName, value);
        const bool plainKey = ascii && !comment;
        if (!values.backgroundShorthand.isEmpty() || !values.listStyleShorthand.isEmpty())
            demoteShorthandsUnder(values, ctx, overlapOf(propertyKey(written)));
        if (plainKey ? equalsAscii(TrimSpacesView(upper), "ALL")
                     : propertyKey(written) == QLatin1String("ALL"))
            ctx.holdsAll = true;
        ctx.keepRead(pos, written, value, plainKey ? upper : QStringView());
        return;
    }
    // A declaration that gives its property no value ("color:", a clip shape the catalogue does not
    // offer) after the definition has already set that property is dropped, as a browser drops it:
    // the earlier value stays in its field.
    bool setEarlier = false;
    forEachSlot(rule->slotMask, [&](int s) { setEarlier = setEarlier || ctx.lastPos[s] >= 0; });
    if (setEarlier && !givesValue(*rule, upper, value, written))
        return;
    ParseContext::Seen &seen = ctx.seenOf(rule->id);
    if (seen.pos >= 0) {
        ctx.kept.append({ seen.pos, { cleanName(seen.rawName), cleanValue(seen.rawValue) } });
        forEachSlot(rule->slotMask, [&](int s) {
            if (ctx.lastPos[s] < 0 || !SlotHoldsValue(values, s))
                return;
            if (ctx.lastPos[s] != seen.pos) {
                ctx.demote(values, s); // set by another declaration in between
                return;
            }
            quint64 cleared = 0;
            TakeSlotDeclaration(values, s, cleared); // the earlier declaration is kept as written
            forEachSlot(cleared, [&](int c) { ctx.lastPos[c] = -1; });
        });
    }
    demoteShorthandsUnder(values, ctx, rule->slotMask);
    // A value this declaration overwrites (margin-top after margin) stays as its fallback.
    forEachSlot(rule->slotMask, [&](int s) {
        if (ctx.lastPos[s] >= 0 && SlotHoldsValue(values, s))
            ctx.demote(values, s);
    });
    applyRule(values, *rule, upper, value, written);
    forEachSlot(rule->slotMask, [&](int s) { ctx.lastPos[s] = pos; });
    seen = { pos, rawName, rawValue, rule->slotMask };
}

// A declaration of several fields ("margin: 1px 2px") whose every value later declarations took over
// ("margin-top: 3px", "margin-right: 4px" ...) is kept as written, as it is when the same property
// follows it. In pieces ("margin-top: 1px", "margin-right: 2px" ...) it would read back otherwise
// than it was read the first time, and the definition would be written differently each time.
void keepOverriddenWhole(StyleValues &values, ParseContext &ctx)
{
    if (!ctx.demoted)
        return;
    for (const ParseContext::Seen &seen : ctx.seen) {
        if (seen.pos < 0)
            continue;
        bool remains = false;
        forEachSlot(seen.slotMask, [&](int s) {
            remains = remains || (ctx.lastPos[s] == seen.pos && SlotHoldsValue(values, s));
        });
        const auto isPiece = [&](const ParseContext::Kept &k) { return k.pos == seen.pos; };
        if (remains || std::count_if(ctx.kept.begin(), ctx.kept.end(), isPiece) < 2)
            continue;
        ctx.kept.erase(std::remove_if(ctx.kept.begin(), ctx.kept.end(), isPiece), ctx.kept.end());
        ctx.kept.append({ seen.pos, { cleanName(seen.rawName), cleanValue(seen.rawValue) } });
    }
}

// Gives every kept declaration its place among the catalogue's: right before the first catalogue
// declaration it overlaps that was read after it, else right after the last one it overlaps, else
// after them all; never behind a later declaration of its own family. Where no place satisfies both
// sides, the catalogue declaration read before it moves into the kept ones, at its own place.
void anchorKept(StyleValues &values, ParseContext &ctx)
{
    if (ctx.kept.isEmpty())
        return;
    QVarLengthArray<int, 32> gaps;
    while (true) {
        const auto byPos = [](const ParseContext::Kept &a, const ParseContext::Kept &b) {
            return a.pos < b.pos;
        };
        if (!std::is_sorted(ctx.kept.begin(), ctx.kept.end(), byPos))
            std::stable_sort(ctx.kept.begin(), ctx.kept.end(), byPos);
        const qsizetype n = ctx.kept.size();
        QVarLengthArray<quint64, 32> masks(n);
        QVarLengthArray<QString, 32> keys(n);
        QVarLengthArray<QStringView, 32> families(n);
        qsizetype room = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (ctx.kept[i].keyAt < 0)
                room += ctx.kept[i].declaration.name.size();
        }
        QVarLengthArray<char16_t, 512> keyChars(room);
        qsizetype used = 0;
        gaps.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            const ParseContext::Kept &k = ctx.kept[i];
            QStringView key;
            if (k.keyAt >= 0) {
                key = QStringView(ctx.keyChars.constData() + k.keyAt, k.keyLength);
            } else {
                const QString &name = k.declaration.name;
                keys[i] = propertyKeyIn(name, keyChars.data() + used);
                used += name.size();
                key = keys[i];
            }
            families[i] = familyOf(key);
            // A hack for an old browser stands after its whole family, so the declarations it
            // overrides there stay together for every other browser.
            masks[i] = endsWithBrowserHack(k.declaration.value) ? overlapOf(families[i]) : overlapOf(key);
            int after = -1;
            int before = SlotCount;
            forEachSlot(masks[i], [&](int s) {
                if (ctx.lastPos[s] < 0 || !SlotHoldsValue(values, s))
                    return;
                if (ctx.lastPos[s] < k.pos)
                    after = s;
                else if (before == SlotCount)
                    before = s;
            });
            gaps[i] = before < SlotCount ? before : (after >= 0 ? after + 1 : int(SlotCount));
        }
        // No declaration stands behind a later one of its family: each gap is at most the gap of
        // the next declaration of its family, which already holds the least of those after it.
        if (n <= 8) {
            for (qsizetype i = n - 2; i >= 0; --i) {
                for (qsizetype j = i + 1; j < n; ++j) {
                    if (sameText(families[j], families[i])) {
                        gaps[i] = qMin(gaps[i], gaps[j]);
                        break;
                    }
                }
            }
        } else {
            // A definition can keep hundreds of declarations (custom properties): the next one of
            // each family is found in a small open-addressing table of positions.
            qsizetype cap = 16;
            while (cap < 2 * n)
                cap *= 2;
            QVarLengthArray<qsizetype, 64> nextOfFamily(cap, -1);
            for (qsizetype i = n - 1; i >= 0; --i) {
                std::size_t h = familyHash(families[i]) & std::size_t(cap - 1);
                while (nextOfFamily[h] >= 0 && !sameText(families[nextOfFamily[h]], families[i]))
                    h = (h + 1) & std::size_t(cap - 1);
                if (nextOfFamily[h] >= 0)
                    gaps[i] = qMin(gaps[i], gaps[nextOfFamily[h]]);
                nextOfFamily[h] = i;
            }
        }
        bool demoted = false;
        for (qsizetype i = 0; i < n; ++i) {
            forEachSlot(masks[i] & ~(bit(gaps[i]) - 1), [&](int s) {
                if (ctx.lastPos[s] >= 0 && ctx.lastPos[s] < ctx.kept[i].pos && SlotHoldsValue(values, s)) {
                    ctx.demote(values, s);
                    demoted = true;
                }
            });
        }
        if (!demoted)
            break;
    }
    // A note goes where the declaration right after it goes, just before it.
    for (qsizetype i = ctx.kept.size() - 1; i >= 0; --i) {
        const ParseContext::Kept &k = ctx.kept[i];
        if (!k.declaration.bare)
            continue;
        ctx.kept[i].declaration.leading = false;
        if (i + 1 < ctx.kept.size() && ctx.kept[i + 1].pos == k.pos + 1) {
            gaps[i] = gaps[i + 1];
            ctx.kept[i].declaration.leading = !ctx.kept[i + 1].declaration.bare;
            continue;
        }
        for (int s = 0; s < SlotCount; ++s) {
            if (ctx.lastPos[s] == k.pos + 1 && SlotHoldsValue(values, s)) {
                gaps[i] = s;
                ctx.kept[i].declaration.leading = true;
                break;
            }
        }
    }
    values.other.reserve(values.other.size() + ctx.kept.size());
    for (qsizetype i = 0; i < ctx.kept.size(); ++i) {
        OtherDeclaration &d = ctx.kept[i].declaration;
        d.anchor = gaps[i] < SlotCount ? gaps[i] : -1;
        values.other.append(std::move(d));
    }
}

} // namespace

void ParseDefinition(StyleValues &values, const QString &definition)
{
    const QStringView text(definition);
    qsizetype start = IndexOfFirst<u'{'>(text);
    if (start < 0)
        return;
    ParseContext ctx(rules().size());
    ctx.spares.swap(values.m_spareOther.items);
    // Declarations end at the semicolons outside comments, strings and parentheses; the definition
    // at the first "}" outside them.
    qsizetype end = text.size();
    constexpr unsigned marks = CssScanner::Parentheses | CssScanner::Braces | CssScanner::Semicolons;
    CssScanner scanner(text, start);
    for (CssScanner::Token token = scanner.next<marks>(); token != CssScanner::Token::End;
         token = scanner.next<marks>()) {
        if (scanner.isStatementEnd(token)) {
            readDeclaration(values, ctx, text.mid(start, scanner.start() - start));
            start = scanner.end();
        } else if (token == CssScanner::Token::CloseBrace && scanner.parenDepth() == 0) {
            end = scanner.start();
            break;
        }
    }
    if (end == text.size()) {
        // An unclosed quote or bracket ran to the end: the definition's own "}" still closes it.
        qsizetype last = text.size();
        while (last > start && text[last - 1].isSpace())
            --last;
        if (last > start && text[last - 1] == QLatin1Char('}'))
            end = last - 1;
    }
    readDeclaration(values, ctx, text.mid(start, end - start));
    if (ctx.holdsAll)
        keepEverythingAsWritten(values, ctx);
    else
        keepOverriddenWhole(values, ctx);
    anchorKept(values, ctx);
    values.m_spareOther.items.swap(ctx.spares);
}

void ApplyDeclaration(StyleValues &values, const QString &upperName, const QString &value,
                      const QString &writtenName)
{
    if (const Rule *rule = rules().find(upperName))
        applyRule(values, *rule, upperName, value, writtenName);
    else
        keep(values, upperName, value, writtenName);
}

void PickOfferedValue(StyleValues &values, StyleField field, const QString &text)
{
    for (const QString &offered : PropertyCatalogue::offeredValues(field)) {
        if (findWord(text, offered) >= 0) {
            values.field(field) = offered;
            return;
        }
    }
    if (!text.isEmpty())
        values.field(field).clear();
}

QString FindUrl(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("url"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(')'), at + 3);
    return close < 0 ? text.mid(at) : text.mid(at, close - at + 1);
}

QString FindHashColour(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('#'));
    if (at < 0)
        return QString();
    const qsizetype space = text.indexOf(kSpace, at);
    return space < 0 ? text.mid(at) : text.mid(at, space - at);
}

} // namespace corvanel

#include "styledef/DefinitionParser.h"

#include "styledef/PropertyCatalogue.h"

#include "styledef/DefinitionComposer.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>

namespace corvanel {

namespace {

const QChar kSpace = QLatin1Char(' ');

QStringView trimSpaces(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == kSpace)
        ++b;
    while (e > b && s[e - 1] == kSpace)
        --e;
    return s.mid(b, e - b);
}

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

// The text in upper case, written into buffer when it is ASCII and returned as a string that refers
// to it (no copy is made, so the result must not outlive buffer or be stored); other text is
// upper-cased into a string of its own.
QString upperCaseIn(QStringView s, QVarLengthArray<char16_t, 64> &buffer)
{
    buffer.resize(s.size());
    char16_t *o = buffer.data();
    const char16_t *p = s.utf16();
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80)
            return s.toString().toUpper();
        o[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    return QString::fromRawData(reinterpret_cast<const QChar *>(buffer.constData()), buffer.size());
}

void trimSpacesInPlace(QString &s)
{
    const QStringView t = trimSpaces(s);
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
        v = space < 0 ? QStringView() : trimSpaces(v.mid(space + 1));
        edges.edge(order[i]) = trimSpaces(part).toString();
    }
}

// Appends a priority (" !important") to an edge or field that the reading gave a value.
void withPriority(QString &value, const QString &priority)
{
    if (!priority.isEmpty() && !value.isEmpty()) {
        value += kSpace;
        value += priority;
    }
}

// The margin shorthand: one to four values separated by runs of spaces, spread by the CSS rule.
void readMargin(QStringView v, EdgeSet &edges, const QString &priority)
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
    edges.Top = top.toString();
    edges.Right = right.toString();
    edges.Bottom = bottom.toString();
    edges.Left = left.toString();
    for (Edge e : { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left })
        withPriority(edges.edge(e), priority);
}

// A font name or generic family as written in font-family: trimmed, quotes turned into spaces, trimmed.
QString cleanFontName(QStringView piece)
{
    QString s = trimSpaces(piece).toString();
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
    const QStringView written = trimSpaces(piece);
    bool quoted = false;
    for (QChar c : written)
        quoted = quoted || isQuote(c);
    if (!quoted || isOneString(written))
        values.fontSpellings.insert(name, written.toString());
    else
        values.fontSpellings.remove(name);
}

void readFontFamily(StyleValues &values, QStringView v, const QString &priority)
{
    values.fonts.clear();
    values.fontFamilyPriority = priority;
    // Files of earlier versions quote the whole list: " 'Arial', 'sans-serif'". Its names are read
    // from inside the outer double quotes.
    const QStringView whole = trimSpaces(v);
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

void readBackground(StyleValues &values, const QString &whole, const QString &value, const QString &priority)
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
    for (StyleField f : { StyleField::BackgroundColor, StyleField::BackgroundImage, StyleField::BackgroundRepeat,
                          StyleField::BackgroundAttachment, StyleField::BackgroundPosition })
        withPriority(values.field(f), priority);
    values.backgroundShorthand = whole;
    values.backgroundShorthandFields = backgroundFields(values);
}

void readListStyle(StyleValues &values, const QString &whole, const QString &v, const QString &priority)
{
    PickOfferedValue(values, StyleField::ListStyleType, v);
    PickOfferedValue(values, StyleField::ListStylePosition, v);
    values.listStyleImage = FindUrl(v);
    for (StyleField f : { StyleField::ListStyleType, StyleField::ListStyleImage, StyleField::ListStylePosition })
        withPriority(values.field(f), priority);
    values.listStyleShorthand = whole;
    values.listStyleShorthandFields = { values.listStyleType, values.listStyleImage, values.listStylePosition };
}

// clip: "rect(top right bottom left)" or, as earlier versions wrote it, "rect (...)".
void readClip(StyleValues &values, const QString &v, const QString &priority)
{
    values.clipPriority = priority;
    const qsizetype open = v.indexOf(QLatin1Char('('));
    if (open < 0) {
        PickOfferedValue(values, StyleField::Clip, v);
        return;
    }
    const QString shape = trimSpaces(QStringView(v).left(open)).toString();
    QStringView inner = QStringView(v).mid(open + 1);
    if (!inner.isEmpty())
        inner.chop(1);
    EdgeSet edges { values.clipLeft, values.clipRight, values.clipTop, values.clipBottom };
    readEdgeParts(inner, edges);
    values.clipTop = edges.Top;
    values.clipRight = edges.Right;
    values.clipBottom = edges.Bottom;
    values.clipLeft = edges.Left;
    PickOfferedValue(values, StyleField::Clip, shape);
}

enum class Action {
    Field,        // the value into one field
    EdgeValue,    // the value into one edge of an edge set
    EdgeList,     // border-style, border-color: one to four values cut at single spaces
    Margin,       // the margin shorthand
    FontFamily,
    Font,         // the font shorthand: pending font name, and kept as written
    Background,
    ListStyle,
    Clip,
};

struct Rule {
    Action action = Action::Field;
    StyleField field = StyleField::FontStyle;
    EdgeSetId set = EdgeSetId::Margin;
    Edge edge = Edge::Top;
    int id = 0;         // its row number in the table
    quint64 slotMask = 0;  // the composer's slots it writes (a bit per DefinitionSlot)
};

quint64 slotsOf(const Rule &r);

const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> table = [] {
        QHash<QString, Rule> t;
        auto field = [&t](const char *name, StyleField f) {
            t.insert(QString::fromLatin1(name), Rule { Action::Field, f, EdgeSetId::Margin, Edge::Top });
        };
        auto edge = [&t](const char *name, EdgeSetId set, Edge e) {
            t.insert(QString::fromLatin1(name), Rule { Action::EdgeValue, StyleField::FontStyle, set, e });
        };
        auto special = [&t](const char *name, Action a, EdgeSetId set = EdgeSetId::Margin) {
            t.insert(QString::fromLatin1(name), Rule { a, StyleField::FontStyle, set, Edge::Top });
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
        int id = 0;
        for (auto it = t.begin(); it != t.end(); ++it) {
            it->id = id++;
            it->slotMask = it->action == Action::Field ? quint64(1) << FallbackSlot(it.key()) : slotsOf(*it);
        }
        return t;
    }();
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
template<typename F>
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

// The catalogue slotMask a declaration of this (upper-cased, prefix-free) property sets in a browser:
// its own slotMask when the catalogue reads it, the slotMask under it for a shorthand, the shorthand slot
// over it for a longhand.
quint64 overlapOf(const QString &key)
{
    const auto it = rules().constFind(key);
    if (it != rules().constEnd()) {
        return it->action == Action::Font ? range(SlotFontFamily, SlotFontSize) | bit(SlotLineHeight)
                                          : it->slotMask;
    }
    const QStringView k(key);
    if (startsAscii(k, "FONT-VARIANT"))
        return bit(SlotFontVariant);
    if (startsAscii(k, "BACKGROUND-POSITION"))
        return bit(SlotBackgroundPosition) | bit(SlotBackgroundColor);
    if (startsAscii(k, "BACKGROUND-"))
        return bit(SlotBackgroundColor);
    if (startsAscii(k, "TEXT-DECORATION"))
        return bit(SlotTextDecoration);
    if (startsAscii(k, "LIST-STYLE"))
        return range(SlotListStyleType, SlotListStylePosition);
    if (startsAscii(k, "OVERFLOW"))
        return bit(SlotOverflow);
    if (startsAscii(k, "INSET"))
        return bit(SlotLeft) | bit(SlotTop);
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
        return startsAscii(rest, "-INLINE") || startsAscii(rest, "-BLOCK")
            ? range(base, base + 3)
            : 0;
    }
    if (startsAscii(k, "BORDER") && (k.size() == 6 || k[6] == QLatin1Char('-'))) {
        if (containsAscii(k, "RADIUS") || containsAscii(k, "IMAGE")
            || containsAscii(k, "COLLAPSE") || containsAscii(k, "SPACING"))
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
    const qsizetype dash = key.indexOf(QLatin1Char('-'));
    return dash < 0 ? key : key.left(dash);
}

// What one parse remembers to keep the composed order equivalent to the order it read.
struct ParseContext {
    struct Kept {
        qsizetype pos;
        OtherDeclaration declaration;
    };
    struct Seen {
        qsizetype pos = -1;
        QString written;
        QString value;
    };
    qsizetype pos = 0;                  // number of the declaration being read
    std::array<qsizetype, SlotCount> lastPos; // the declaration that last set each slot, -1 for none
    // The last declaration of each catalogue property: seenAt holds, by rule, its place in seen or
    // -1. A definition names few of the properties, so only those get a record.
    QVarLengthArray<int, 128> seenAt;
    QVarLengthArray<Seen, 16> seen;
    QVarLengthArray<Kept, 16> kept;

    explicit ParseContext(qsizetype ruleCount)
        : seenAt(ruleCount, -1)
    {
        lastPos.fill(-1);
    }

    Seen &seenOf(int rule)
    {
        if (seenAt[rule] < 0) {
            seenAt[rule] = int(seen.size());
            seen.append(Seen());
        }
        return seen[seenAt[rule]];
    }

    // Moves what a slot holds into a kept declaration at the place it was read.
    void demote(StyleValues &values, int slot)
    {
        const qsizetype at = lastPos[slot];
        quint64 cleared = 0;
        OtherDeclaration d = TakeSlotDeclaration(values, slot, cleared);
        forEachSlot(cleared, [this](int s) { lastPos[s] = -1; });
        if (!d.value.isEmpty())
            kept.append({ at, d });
    }
};

void keep(StyleValues &values, const QString &upperName, const QString &value, const QString &writtenName)
{
    values.other.append({ writtenName.isEmpty() ? upperName.toLower() : writtenName, value });
}

// Cleans the text in front of a declaration's ":" into its property name, letter case kept.
// The text with the characters for which blank is true turned into spaces, and those at its ends
// dropped; the copy is made once, of what is left.
template<typename Blank>
QString blanksToSpaces(QStringView s, Blank blank)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == kSpace || blank(s[b].unicode())))
        ++b;
    while (e > b && (s[e - 1] == kSpace || blank(s[e - 1].unicode())))
        --e;
    QString out = s.mid(b, e - b).toString();
    for (QChar &c : out) {
        if (blank(c.unicode()))
            c = kSpace;
    }
    return out;
}

QString cleanName(QStringView raw)
{
    QStringView s = trimSpaces(raw);
    if (s.startsWith(QLatin1Char('{')))
        s = trimSpaces(s.mid(1));
    return blanksToSpaces(s, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
}

QString cleanValue(QStringView raw)
{
    return blanksToSpaces(raw, [](char16_t c) { return c < 32; });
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

// Splits "!important" off the end of a value: core gets the rest, trimmed; the result is the priority
// as written, empty when there is none.
QString splitPriority(const QString &value, QStringView &core)
{
    core = value;
    // Only a value ending in the word can hold a priority; most do not, and are not searched.
    const QStringView trimmed = trimSpaces(value);
    if (trimmed.size() < 9 || !isImportant(trimmed.right(9)))
        return QString();
    qsizetype bang = value.size() - 1;
    const QChar *p = value.constData();
    while (bang >= 0 && p[bang] != u'!')
        --bang;
    if (bang < 0)
        return QString();
    const QStringView rest = trimSpaces(QStringView(value).mid(bang + 1));
    if (!isImportant(rest))
        return QString();
    core = trimSpaces(QStringView(value).left(bang));
    return trimSpaces(QStringView(value).mid(bang)).toString();
}

// Stores one declaration the catalogue reads. A priority stays with every value it applies to.
void applyRule(StyleValues &values, const Rule &rule, const QString &upperName, const QString &value,
               const QString &writtenName)
{
    QStringView core;
    const QString priority = splitPriority(value, core);
    switch (rule.action) {
    case Action::Field:
        values.field(rule.field) = value;
        break;
    case Action::EdgeValue:
        values.edgeSet(rule.set).edge(rule.edge) = value;
        break;
    case Action::EdgeList: {
        EdgeSet &edges = values.edgeSet(rule.set);
        readEdgeParts(core, edges);
        const qsizetype parts = qMin<qsizetype>(topLevelSpaceCount(core) + 1, 4);
        static const Edge order[4] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
        for (qsizetype i = 0; i < parts; ++i)
            withPriority(edges.edge(order[i]), priority);
        break;
    }
    case Action::Margin:
        readMargin(core, values.margin, priority);
        break;
    case Action::FontFamily:
        readFontFamily(values, core, priority);
        break;
    case Action::Font:
        values.pendingFontName = value;
        keep(values, upperName, value, writtenName);
        break;
    case Action::Background:
        readBackground(values, value, core.toString(), priority);
        break;
    case Action::ListStyle:
        readListStyle(values, value, core.toString(), priority);
        break;
    case Action::Clip:
        readClip(values, core.toString(), priority);
        break;
    }
}

bool endsWithBrowserHack(const QString &value)
{
    QStringView core;
    splitPriority(value, core);
    return core.endsWith(QLatin1String("\\9")) || core.endsWith(QLatin1String("\\0"));
}

// True when the declaration gives at least one of its slots a value. Only a declaration that reads
// its value into fields can give none; it is read into an empty record to find out.
bool givesValue(const Rule &rule, const QString &upperName, const QString &value, const QString &writtenName)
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
        if ((p[i] | 0x20) == u'v' && (p[i + 1] | 0x20) == u'a' && (p[i + 2] | 0x20) == u'r' && p[i + 3] == u'(')
            return true;
    }
    return false;
}

// Reads one declaration of a definition. A property read again keeps its earlier declaration as a
// fallback, and a field it overwrites keeps its earlier value as one; what the catalogue does not
// read is kept. All of them are anchored when the definition is done.
void readDeclaration(StyleValues &values, ParseContext &ctx, QStringView piece)
{
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString written = cleanName(piece.left(colon));
    if (written.isEmpty())
        return;
    QVarLengthArray<char16_t, 64> upperBuffer;
    const QString upper = upperCaseIn(written, upperBuffer);
    const QString value = cleanValue(piece.mid(colon + 1));
    const qsizetype pos = ctx.pos++;
    const QHash<QString, Rule> &table = rules();
    auto it = table.constFind(upper);
    // A variable may stand for several values, so a list holding one cannot be cut into edges: it is
    // kept as written.
    if (it != table.constEnd()
        && (it->action == Action::Margin || it->action == Action::EdgeList || it->action == Action::Clip)
        && containsVar(value))
        it = table.constEnd();
    // A value ending in an old browser's hack ("1px \9") is meant for that browser alone; others drop
    // the declaration. It is kept as written, after the declarations it would override there.
    if (it != table.constEnd() && endsWithBrowserHack(value))
        it = table.constEnd();
    if (it == table.constEnd() || it->action == Action::Font) {
        if (it != table.constEnd())
            values.pendingFontName = value;
        ctx.kept.append({ pos, { written, value } });
        return;
    }
    const Rule &rule = it.value();
    // A declaration that gives its property no value ("color:", a clip shape the catalogue does not
    // offer) after the definition has already set that property is dropped, as a browser drops it:
    // the earlier value stays in its field.
    bool setEarlier = false;
    forEachSlot(rule.slotMask, [&](int s) { setEarlier = setEarlier || ctx.lastPos[s] >= 0; });
    if (setEarlier && !givesValue(rule, upper, value, written))
        return;
    ParseContext::Seen &seen = ctx.seenOf(rule.id);
    if (seen.pos >= 0) {
        ctx.kept.append({ seen.pos, { seen.written, seen.value } });
        forEachSlot(rule.slotMask, [&](int s) {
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
    // A value this declaration overwrites (margin-top after margin) stays as its fallback.
    forEachSlot(rule.slotMask, [&](int s) {
        if (ctx.lastPos[s] >= 0 && SlotHoldsValue(values, s))
            ctx.demote(values, s);
    });
    applyRule(values, rule, upper, value, written);
    forEachSlot(rule.slotMask, [&](int s) { ctx.lastPos[s] = pos; });
    seen = { pos, written, value };
}

// Gives every kept declaration its place among the catalogue's: right before the first catalogue
// declaration it overlaps that was read after it, else right after the last one it overlaps, else
// after them all; never behind a later declaration of its own family. Where no place satisfies both
// sides, the catalogue declaration read before it moves into the kept ones, at its own place.
void anchorKept(StyleValues &values, ParseContext &ctx)
{
    if (ctx.kept.isEmpty())
        return;
    QList<int> gaps;
    while (true) {
        const auto byPos = [](const ParseContext::Kept &a, const ParseContext::Kept &b) { return a.pos < b.pos; };
        if (!std::is_sorted(ctx.kept.begin(), ctx.kept.end(), byPos))
            std::stable_sort(ctx.kept.begin(), ctx.kept.end(), byPos);
        const qsizetype n = ctx.kept.size();
        QVarLengthArray<quint64, 32> masks(n);
        QVarLengthArray<QString, 32> keys(n);
        QVarLengthArray<QStringView, 32> families(n);
        qsizetype room = 0;
        for (qsizetype i = 0; i < n; ++i)
            room += ctx.kept[i].declaration.name.size();
        QVarLengthArray<char16_t, 512> keyChars(room);
        qsizetype used = 0;
        gaps.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            const QString &name = ctx.kept[i].declaration.name;
            keys[i] = propertyKeyIn(name, keyChars.data() + used);
            used += name.size();
            const QString &key = keys[i];
            families[i] = familyOf(key);
            // A hack for an old browser stands after its whole family, so the declarations it
            // overrides there stay together for every other browser.
            masks[i] = endsWithBrowserHack(ctx.kept[i].declaration.value) ? overlapOf(families[i].toString())
                                                                           : overlapOf(key);
            int after = -1;
            int before = SlotCount;
            forEachSlot(masks[i], [&](int s) {
                if (ctx.lastPos[s] < 0 || !SlotHoldsValue(values, s))
                    return;
                if (ctx.lastPos[s] < ctx.kept[i].pos)
                    after = s;
                else if (before == SlotCount)
                    before = s;
            });
            gaps[i] = before < SlotCount ? before : (after >= 0 ? after + 1 : int(SlotCount));
        }
        // No declaration stands behind a later one of its family: each gap is at most the gap of
        // the next declaration of its family, which already holds the least of those after it.
        if (n <= 32) {
            for (qsizetype i = n - 2; i >= 0; --i) {
                for (qsizetype j = i + 1; j < n; ++j) {
                    if (families[j] == families[i]) {
                        gaps[i] = qMin(gaps[i], gaps[j]);
                        break;
                    }
                }
            }
        } else {
            QHash<QStringView, int> familyGap;
            for (qsizetype i = n - 1; i >= 0; --i) {
                auto f = familyGap.find(families[i]);
                if (f == familyGap.end()) {
                    familyGap.insert(families[i], gaps[i]);
                } else {
                    gaps[i] = qMin(gaps[i], f.value());
                    f.value() = gaps[i];
                }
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
    for (qsizetype i = 0; i < ctx.kept.size(); ++i) {
        OtherDeclaration d = ctx.kept[i].declaration;
        d.anchor = gaps[i] < SlotCount ? gaps[i] : -1;
        values.other.append(d);
    }
}

// The characters the walk over a definition acts on outside comments and strings.
inline bool countsInDefinition(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'/':
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u';':
    case u'}': return true;
    default: return false;
    }
}

} // namespace

void ParseDefinition(StyleValues &values, const QString &definition)
{
    const QStringView text(definition);
    qsizetype start = text.indexOf(QLatin1Char('{'));
    if (start < 0)
        return;
    ParseContext ctx(rules().size());
    // Declarations end at the semicolons outside comments, quoted strings and brackets; the definition
    // at the first "}" outside them.
    QChar quote;
    bool comment = false;
    int depth = 0;
    qsizetype end = text.size();
    const char16_t *const chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = start; i < size; ++i) {
        // Most characters change nothing; they are passed over in a tight loop.
        if (comment) {
            while (i < size && chars[i] != u'*')
                ++i;
        } else if (!quote.isNull()) {
            while (i < size && chars[i] != u'\\' && chars[i] != u'"' && chars[i] != u'\'')
                ++i;
        } else {
            while (i < size && !countsInDefinition(chars[i]))
                ++i;
        }
        if (i >= size)
            break;
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (comment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                comment = false;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            comment = true;
            ++i;
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        } else if (depth == 0 && c == QLatin1Char(';')) {
            readDeclaration(values, ctx, text.mid(start, i - start));
            start = i + 1;
        } else if (depth == 0 && c == QLatin1Char('}')) {
            end = i;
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
    anchorKept(values, ctx);
}

void ApplyDeclaration(StyleValues &values, const QString &upperName, const QString &value,
                      const QString &writtenName)
{
    const auto it = rules().constFind(upperName);
    if (it == rules().constEnd())
        keep(values, upperName, value, writtenName);
    else
        applyRule(values, it.value(), upperName, value, writtenName);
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

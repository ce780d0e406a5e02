#include "styledef/DefinitionParser.h"

#include "styledef/PropertyCatalogue.h"

#include <QHash>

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

// Cuts v into at most four parts the way box shorthands are read: at every single space, each part
// trimmed, the rest trimmed before the next cut. The number of cuts is the number of spaces plus one,
// so a run of spaces leaves empty parts at the end. Parts go to top, right, bottom, left.
void readEdgeParts(QStringView v, EdgeSet &edges)
{
    const qsizetype count = v.count(kSpace) + 1;
    static const Edge order[4] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
    for (qsizetype i = 0; i < count && i < 4; ++i) {
        const qsizetype space = v.indexOf(kSpace);
        QStringView part = space < 0 ? v : v.left(space);
        v = space < 0 ? QStringView() : trimSpaces(v.mid(space + 1));
        edges.edge(order[i]) = trimSpaces(part).toString();
    }
}

// The margin shorthand: one to four values separated by runs of spaces, spread by the CSS rule.
void readMargin(QStringView v, EdgeSet &edges)
{
    QStringView parts[4];
    int n = 0;
    qsizetype i = 0;
    while (i < v.size() && n < 4) {
        while (i < v.size() && v[i] == kSpace)
            ++i;
        const qsizetype start = i;
        while (i < v.size() && v[i] != kSpace)
            ++i;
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

void readFontFamily(StyleValues &values, QStringView v)
{
    values.fonts.clear();
    const QStringList &generic = PropertyCatalogue::genericFamilies();
    qsizetype start = 0;
    while (true) {
        const qsizetype comma = v.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        values.fonts.append(cleanFontName(v.mid(start, comma - start)));
        start = comma + 1;
    }
    const QString last = cleanFontName(v.mid(start));
    if (generic.contains(last))
        values.genericFamily = last;
    else if (last.isEmpty())
        values.genericFamily.clear();
    else
        values.fonts.append(last);
}

void readBackground(StyleValues &values, const QString &value)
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
}

void readListStyle(StyleValues &values, const QString &v)
{
    PickOfferedValue(values, StyleField::ListStyleType, v);
    PickOfferedValue(values, StyleField::ListStylePosition, v);
    values.listStyleImage = FindUrl(v);
}

void readClip(StyleValues &values, const QString &v)
{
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
};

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
        return t;
    }();
    return table;
}

void keep(StyleValues &values, const QString &upperName, const QString &value, const QString &writtenName)
{
    values.other.append({ writtenName.isEmpty() ? upperName.toLower() : writtenName, value });
}

// Cleans the text in front of a declaration's ":" into its property name, letter case kept.
QString cleanName(QStringView raw)
{
    QStringView s = trimSpaces(raw);
    if (s.startsWith(QLatin1Char('{')))
        s = trimSpaces(s.mid(1));
    QString name = s.toString();
    for (QChar &c : name) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = kSpace;
    }
    trimSpacesInPlace(name);
    return name;
}

QString cleanValue(QStringView raw)
{
    QString value = trimSpaces(raw).toString();
    for (QChar &c : value) {
        if (c.unicode() < 32)
            c = kSpace;
    }
    trimSpacesInPlace(value);
    return value;
}

void readDeclaration(StyleValues &values, QStringView piece)
{
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString written = cleanName(piece.left(colon));
    if (written.isEmpty())
        return;
    ApplyDeclaration(values, written.toUpper(), cleanValue(piece.mid(colon + 1)), written);
}

} // namespace

void ParseDefinition(StyleValues &values, const QString &definition)
{
    const QStringView text(definition);
    qsizetype start = text.indexOf(QLatin1Char('{'));
    if (start < 0)
        return;
    while (true) {
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), start);
        if (semicolon < 0)
            break;
        readDeclaration(values, text.mid(start, semicolon - start));
        start = semicolon + 1;
    }
    qsizetype close = text.indexOf(QLatin1Char('}'), start);
    if (close < 0)
        close = text.size();
    readDeclaration(values, text.mid(start, close - start));
}

void ApplyDeclaration(StyleValues &values, const QString &upperName, const QString &value,
                      const QString &writtenName)
{
    const auto it = rules().constFind(upperName);
    if (it == rules().constEnd()) {
        keep(values, upperName, value, writtenName);
        return;
    }
    const Rule &rule = it.value();
    switch (rule.action) {
    case Action::Field:
        values.field(rule.field) = value;
        break;
    case Action::EdgeValue:
        values.edgeSet(rule.set).edge(rule.edge) = value;
        break;
    case Action::EdgeList:
        readEdgeParts(value, values.edgeSet(rule.set));
        break;
    case Action::Margin:
        readMargin(value, values.margin);
        break;
    case Action::FontFamily:
        readFontFamily(values, value);
        break;
    case Action::Font:
        values.pendingFontName = value;
        keep(values, upperName, value, writtenName);
        break;
    case Action::Background:
        readBackground(values, value);
        break;
    case Action::ListStyle:
        readListStyle(values, value);
        break;
    case Action::Clip:
        readClip(values, value);
        break;
    }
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

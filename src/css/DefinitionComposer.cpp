#include "css/DefinitionComposer.h"

#include "css/PropertyCatalogue.h"

#include "core/TextHelpers.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QVarLengthArray>

namespace corvanel {

namespace {

const QChar kSpace = QLatin1Char(' ');

// The slots that write one simple field each, with the property name they write.
struct FieldSlot {
    int slot;
    const char *name;
    StyleField field;
};

const FieldSlot kFieldSlots[] = {
    { SlotFontStyle, "font-style", StyleField::FontStyle },
    { SlotFontVariant, "font-variant", StyleField::FontVariant },
    { SlotFontWeight, "font-weight", StyleField::FontWeight },
    { SlotFontSize, "font-size", StyleField::FontSize },
    { SlotColor, "color", StyleField::Color },
    { SlotBackgroundColor, "background-color", StyleField::BackgroundColor },
    { SlotBackgroundImage, "background-image", StyleField::BackgroundImage },
    { SlotBackgroundRepeat, "background-repeat", StyleField::BackgroundRepeat },
    { SlotBackgroundAttachment, "background-attachment", StyleField::BackgroundAttachment },
    { SlotBackgroundPosition, "background-position", StyleField::BackgroundPosition },
    { SlotWordSpacing, "word-spacing", StyleField::WordSpacing },
    { SlotLetterSpacing, "letter-spacing", StyleField::LetterSpacing },
    { SlotTextDecoration, "text-decoration", StyleField::TextDecoration },
    { SlotVerticalAlign, "vertical-align", StyleField::VerticalAlign },
    { SlotTextTransform, "text-transform", StyleField::TextTransform },
    { SlotTextAlign, "text-align", StyleField::TextAlign },
    { SlotTextIndent, "text-indent", StyleField::TextIndent },
    { SlotLineHeight, "line-height", StyleField::LineHeight },
    { SlotDisplay, "display", StyleField::Display },
    { SlotWhiteSpace, "white-space", StyleField::WhiteSpace },
    { SlotListStyleType, "list-style-type", StyleField::ListStyleType },
    { SlotListStyleImage, "list-style-image", StyleField::ListStyleImage },
    { SlotListStylePosition, "list-style-position", StyleField::ListStylePosition },
    { SlotWidth, "width", StyleField::Width },
    { SlotHeight, "height", StyleField::Height },
    { SlotFloat, "float", StyleField::Float },
    { SlotClear, "clear", StyleField::Clear },
    { SlotPosition, "position", StyleField::Position },
    { SlotLeft, "left", StyleField::Left },
    { SlotTop, "top", StyleField::Top },
    { SlotVisibility, "visibility", StyleField::Visibility },
    { SlotOverflow, "overflow", StyleField::Overflow },
    { SlotZIndex, "z-index", StyleField::ZIndex },
};

const FieldSlot *fieldSlot(int slot)
{
    static const std::array<const FieldSlot *, SlotCount> bySlot = [] {
        std::array<const FieldSlot *, SlotCount> a {};
        for (const FieldSlot &f : kFieldSlots)
            a[f.slot] = &f;
        return a;
    }();
    return slot >= 0 && slot < SlotCount ? bySlot[slot] : nullptr;
}

const Edge kEdgeOrder[4] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
const char *const kEdgeNames[4] = { "top", "right", "bottom", "left" };

// The edge set, edge and property name of the twelve single-edge slots.
struct EdgeSlot {
    EdgeSetId set;
    Edge edge;
    QString name;
};

// The single-edge slot's description; nullptr for every other slot.
const EdgeSlot *edgeSlot(int slot)
{
    static const std::array<EdgeSlot, SlotBorderStyle - SlotMarginTop> table = [] {
        std::array<EdgeSlot, SlotBorderStyle - SlotMarginTop> t;
        for (int k = 0; k < int(t.size()); ++k) {
            const int group = k / 4;
            const int i = k % 4;
            EdgeSlot &e = t[size_t(k)];
            e.edge = kEdgeOrder[i];
            if (group == 0) {
                e.set = EdgeSetId::Margin;
                e.name = QLatin1String("margin-") + QLatin1String(kEdgeNames[i]);
            } else if (group == 1) {
                e.set = EdgeSetId::Padding;
                e.name = QLatin1String("padding-") + QLatin1String(kEdgeNames[i]);
            } else {
                e.set = EdgeSetId::BorderWidth;
                e.name = QLatin1String("border-") + QLatin1String(kEdgeNames[i]) + QLatin1String("-width");
            }
        }
        return t;
    }();
    if (slot < SlotMarginTop || slot >= SlotBorderStyle)
        return nullptr;
    return &table[size_t(slot - SlotMarginTop)];
}

// "!important" at the end of a value, as written; empty when there is none.
QStringView priorityOf(QStringView v)
{
    const qsizetype bang = v.lastIndexOf(QLatin1Char('!'));
    if (bang < 0)
        return {};
    QStringView rest = v.mid(bang + 1).trimmed();
    if (rest.compare(QLatin1String("important"), Qt::CaseInsensitive) != 0)
        return {};
    return v.mid(bang).trimmed();
}

// The border-style / border-color list: the reduced edges joined by single spaces. When every edge
// that holds a value carries the same priority, the priority is written once, after the list.
QString edgeListValue(EdgeSet &edges, const QString &filler)
{
    if (edges.isEmpty())
        return QString();
    QString priority;
    bool shared = true;
    bool first = true;
    for (Edge e : kEdgeOrder) {
        const QString &value = edges.edge(e);
        if (value.isEmpty())
            continue;
        const QStringView p = priorityOf(value);
        if (first)
            priority = p.toString();
        else if (p != priority)
            shared = false;
        first = false;
    }
    shared = shared && !priority.isEmpty();
    if (shared) {
        for (Edge e : kEdgeOrder) {
            QString &value = edges.edge(e);
            if (!value.isEmpty())
                value = TrimSpaces(value.left(value.size() - priority.size()));
        }
    }
    CompactEdges(edges, filler);
    if (edges.isEmpty())
        return QString();
    QString out = edges.Top + kSpace + edges.Right + kSpace + edges.Bottom + kSpace + edges.Left;
    if (shared) {
        for (Edge e : kEdgeOrder) {
            QString &value = edges.edge(e);
            if (!value.isEmpty())
                value += kSpace + priority;
        }
        out = TrimSpaces(out) + kSpace + priority;
    }
    return out;
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || c.isDigit() || c == QLatin1Char('-');
}

// True when a font name may stand bare: a sequence of CSS identifiers, none of them a keyword that
// would change the meaning of the list.
bool mayStandBare(const QString &name)
{
    static const QStringList keywords = { QStringLiteral("serif"),     QStringLiteral("sans-serif"),
                                          QStringLiteral("cursive"),   QStringLiteral("fantasy"),
                                          QStringLiteral("monospace"), QStringLiteral("system-ui"),
                                          QStringLiteral("inherit"),   QStringLiteral("initial"),
                                          QStringLiteral("unset"),     QStringLiteral("revert"),
                                          QStringLiteral("default") };
    if (name.isEmpty())
        return false;
    for (QStringView word : QStringView(name).split(kSpace)) {
        if (word.isEmpty())
            return false;
        qsizetype i = 0;
        if (word[0] == QLatin1Char('-'))
            ++i;
        if (i >= word.size() || !isIdentStart(word[i]))
            return false;
        for (; i < word.size(); ++i) {
            if (!isIdentChar(word[i]))
                return false;
        }
        for (const QString &k : keywords) {
            if (word.compare(k, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}

QString quotedFontName(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// A typed image name becomes url(...); a value that already is a CSS image (none, a keyword, a function
// such as linear-gradient() or var()) stays as it is, and a priority stays after the url.
QString normalisedImage(const QString &typed)
{
    if (typed.isEmpty())
        return typed;
    QString image = TrimSpaces(typed);
    const QStringView priority = priorityOf(image);
    QString core = TrimSpaces(image.left(image.size() - priority.size()));
    // Comments after the value stay after it.
    qsizetype end = core.size();
    while (end >= 4 && core.left(end).endsWith(QLatin1String("*/"))) {
        const qsizetype open = core.lastIndexOf(QLatin1String("/*"), end - 3);
        if (open < 0)
            break;
        end = open;
        while (end > 0 && core[end - 1] == kSpace)
            --end;
    }
    const QString trailing = core.mid(end);
    core.truncate(end);
    if (core.isEmpty())
        return image;
    static const QStringList keywords = { QStringLiteral("none"), QStringLiteral("inherit"),
                                          QStringLiteral("initial"), QStringLiteral("unset"),
                                          QStringLiteral("revert") };
    for (const QString &k : keywords) {
        if (core.compare(k, Qt::CaseInsensitive) == 0)
            return image;
    }
    const bool hasUrl = core.contains(QLatin1String("url("), Qt::CaseInsensitive);
    if (!hasUrl && core.contains(QLatin1Char('(')))
        return image;
    if (!hasUrl)
        core.prepend(QLatin1String("url("));
    if (!core.endsWith(QLatin1Char(')')))
        core += QLatin1Char(')');
    core += trailing;
    return priority.isEmpty() ? core : core + kSpace + priority.toString();
}

// True when the text is nothing but comments and spaces.
bool onlyComments(QStringView t)
{
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i].isSpace()) {
            ++i;
            continue;
        }
        if (!t.mid(i).startsWith(QLatin1String("/*")))
            return false;
        const qsizetype close = t.indexOf(QLatin1String("*/"), i + 2);
        if (close < 0)
            return true;
        i = close + 2;
    }
    return true;
}

QStringList clipFields(const StyleValues &v)
{
    return { v.clip, v.clipTop, v.clipRight, v.clipBottom, v.clipLeft };
}

// The background image to write: a value typed in the editor is made a url(); the value read from
// the definition is written as it was read, even when it is no image at all.
QString imageToWrite(const StyleValues &v)
{
    return v.backgroundImage == v.backgroundImageAsRead ? v.backgroundImage
                                                        : normalisedImage(v.backgroundImage);
}

QString clipValue(StyleValues &v)
{
    if (v.clip.isEmpty())
        return QString();
    // The value as read while the fields hold what it gave them, spacing and priority included.
    if (!v.clipAsRead.isEmpty() && clipFields(v) == v.clipAsReadFields)
        return v.clipAsRead;
    QString out = v.clip;
    if (v.clip == QLatin1String("rect")) {
        QString *edges[] = { &v.clipTop, &v.clipRight, &v.clipBottom, &v.clipLeft };
        out += QLatin1Char('(');
        for (int i = 0; i < 4; ++i) {
            if (edges[i]->isEmpty())
                *edges[i] = QStringLiteral("auto");
            if (i > 0)
                out += kSpace;
            out += *edges[i];
        }
        out += QLatin1Char(')');
    }
    if (!v.clipPriority.isEmpty())
        out += kSpace + v.clipPriority;
    return out;
}

QStringList backgroundFields(const StyleValues &v)
{
    return { v.backgroundColor, v.backgroundImage, v.backgroundRepeat, v.backgroundAttachment,
             v.backgroundPosition };
}

QStringList listStyleFields(const StyleValues &v)
{
    return { v.listStyleType, v.listStyleImage, v.listStylePosition };
}

bool sameFields(const QStringList &now, const QStringList &snapshot)
{
    return now == snapshot;
}

// The number of names of the font list that are written. An empty name at the end of the list
// would read back as the list's end ("Arial, " is the list "Arial"), so empty names there are not
// written unless a generic family follows them.
qsizetype writtenFontCount(const StyleValues &v)
{
    qsizetype n = v.fonts.size();
    if (v.genericFamily.isEmpty()) {
        while (n > 0 && v.fonts.at(n - 1).isEmpty())
            --n;
    }
    return n;
}

// A list without a generic family whose last name is a generic family's ("Arial, monospace" read from
// "Arial, monospace,") is written as the text reads back: its last name is the generic family, written
// bare. Written any other way it would compose differently the next time it is read.
bool lastFontReadsAsGeneric(const StyleValues &v)
{
    const qsizetype n = writtenFontCount(v);
    return v.genericFamily.isEmpty() && n > 0
        && PropertyCatalogue::genericFamilies().contains(v.fonts.at(n - 1));
}

// The names of the list that read back as fonts and not as the generic family.
qsizetype fontsReadBack(const StyleValues &v)
{
    return writtenFontCount(v) - (lastFontReadsAsGeneric(v) ? 1 : 0);
}

// Builds the definition in one buffer: the opening brace of the layout, the declarations, and the
// closing brace, so the finished text is never copied into a second string.
class Writer {
public:
    explicit Writer(int layout)
    {
        const DefinitionLayout wrapping = LayoutOf(layout);
        m_separator = wrapping.separator;
        m_close = wrapping.close;
        // Room for a usual definition, so the body is not regrown declaration by declaration.
        m_body.reserve(256);
        m_body += wrapping.open;
        m_bodyStart = m_body.size();
    }

    bool bodyIsEmpty() const { return m_body.size() == m_bodyStart; }

    // The definition in its layout; empty when no declaration was written.
    QString finish()
    {
        if (bodyIsEmpty())
            return QString();
        m_body += m_close;
        return std::move(m_body);
    }

    void declaration(QStringView name, const QString &value)
    {
        if (value.isEmpty())
            return;
        write(name, value);
    }

    void declaration(QLatin1String name, const QString &value)
    {
        if (value.isEmpty())
            return;
        m_body += separator();
        m_body += name;
        m_body += QLatin1String(": ");
        m_body += value;
        m_body += QLatin1Char(';');
    }

    void kept(const OtherDeclaration &d)
    {
        if (!d.bare) {
            write(d.name, d.value);
            return;
        }
        // Text kept as it stands: a comment alone, or text with a comment that was no declaration,
        // which a ";" keeps apart from the next declaration.
        m_body += separator();
        m_body += d.name;
        if (!onlyComments(d.name))
            m_body += QLatin1Char(';');
        // A note of the declaration after it stays on its line.
        else if (d.leading)
            m_joinNext = true;
    }

    // font-family: with neither a font list nor anything written before it, without a separator.
    void fontFamily(const StyleValues &v)
    {
        const QString value = ComposeFontFamily(v);
        if (value.isEmpty())
            return;
        if (fontsReadBack(v) > 0 || !bodyIsEmpty())
            m_body += separator();
        m_body += QLatin1String("font-family: ");
        m_body += value;
        m_body += QLatin1Char(';');
    }

    // border-style and border-color: the reduced list, and the trim that drops the blanks of empty edges.
    void edgeList(QLatin1String name, EdgeSet &edges, const QString &filler)
    {
        const QString value = edgeListValue(edges, filler);
        if (value.isEmpty())
            return;
        m_body += separator();
        m_body += name;
        m_body += QLatin1String(": ");
        m_body += value;
        trimBodySpaces();
        m_body += QLatin1Char(';');
    }

private:
    // Trims spaces at both ends of the declarations written so far (the opening brace stays).
    void trimBodySpaces()
    {
        qsizetype end = m_body.size();
        while (end > m_bodyStart && m_body.at(end - 1) == kSpace)
            --end;
        m_body.truncate(end);
        qsizetype lead = m_bodyStart;
        while (lead < end && m_body.at(lead) == kSpace)
            ++lead;
        if (lead > m_bodyStart)
            m_body.remove(m_bodyStart, lead - m_bodyStart);
    }

    // Appends separator, "name: value;" with one growth of the body at most.
    void write(QStringView name, QStringView value)
    {
        const qsizetype at = m_body.size();
        const QStringView before = separator();
        m_body.resize(at + before.size() + name.size() + value.size() + 3);
        QChar *o = m_body.data() + at;
        const auto put = [&o](QStringView part) {
            std::copy(part.begin(), part.end(), o);
            o += part.size();
        };
        put(before);
        put(name);
        *o++ = QLatin1Char(':');
        *o++ = QLatin1Char(' ');
        put(value);
        *o = QLatin1Char(';');
    }

    QString m_separator;
    bool m_joinNext = false; // the next declaration follows its note after a space

    // The separator in front of the next declaration.
    QStringView separator()
    {
        if (!m_joinNext)
            return m_separator;
        m_joinNext = false;
        return u" ";
    }
    QLatin1String m_close;
    QString m_body;
    qsizetype m_bodyStart = 0;
};

// The composite background: the fields in one shorthand, the priority they share written once.
void writeCompositeBackground(Writer &w, const StyleValues &v)
{
    const QString *parts[] = { &v.backgroundColor, &v.backgroundImage, &v.backgroundRepeat,
                               &v.backgroundAttachment, &v.backgroundPosition };
    QString value;
    QStringView priority;
    for (const QString *p : parts) {
        if (p->isEmpty())
            continue;
        priority = priorityOf(*p);
        if (!value.isEmpty())
            value += kSpace;
        value += TrimSpaces(p->left(p->size() - priority.size()));
    }
    if (!priority.isEmpty())
        value += kSpace + priority.toString();
    w.declaration(u"background", value);
}

// The composite background option writes one shorthand only where one shorthand was read: it then
// replaces exactly the longhands that shorthand set (it resets the size, origin and clip as the one
// read did). The fields must share one priority (a shorthand carries only one).
bool compositeApplies(const StyleValues &v)
{
    if (!v.compositeBackground || v.backgroundShorthand.isEmpty())
        return false;
    const QString *parts[] = { &v.backgroundColor, &v.backgroundImage, &v.backgroundRepeat,
                               &v.backgroundAttachment, &v.backgroundPosition };
    bool any = false;
    QString priority;
    for (const QString *p : parts) {
        if (p->isEmpty())
            continue;
        const QString own = priorityOf(*p).toString();
        if (any && own != priority)
            return false;
        priority = own;
        any = true;
    }
    return any;
}

} // namespace

QString ComposeFontFamily(const StyleValues &v)
{
    QString out;
    const qsizetype count = fontsReadBack(v);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = v.fonts.at(i);
        if (i > 0)
            out += QLatin1String(", ");
        const auto spelling = v.fontSpellings.constFind(name);
        if (spelling != v.fontSpellings.constEnd())
            out += spelling.value();
        else if (!v.useFontListQuotes && mayStandBare(name))
            out += name;
        else
            out += quotedFontName(name);
    }
    if (!v.genericFamily.isEmpty()) {
        if (!v.fonts.isEmpty())
            out += QLatin1String(", ");
        out += v.genericFamily;
    } else if (lastFontReadsAsGeneric(v)) {
        if (count > 0)
            out += QLatin1String(", ");
        out += v.fonts.at(count);
    }
    if (!out.isEmpty() && !v.fontFamilyPriority.isEmpty())
        out += kSpace + v.fontFamilyPriority;
    return out;
}

bool BackgroundShorthandApplies(const StyleValues &v)
{
    return !v.backgroundShorthand.isEmpty() && sameFields(backgroundFields(v), v.backgroundShorthandFields);
}

bool ListStyleShorthandApplies(const StyleValues &v)
{
    return !v.listStyleShorthand.isEmpty() && sameFields(listStyleFields(v), v.listStyleShorthandFields);
}

bool SlotHoldsValue(const StyleValues &v, int slot)
{
    if ((slot == SlotBackgroundColor && BackgroundShorthandApplies(v))
        || (slot == SlotListStyleType && ListStyleShorthandApplies(v)))
        return true;
    if (const FieldSlot *f = fieldSlot(slot))
        return !v.field(f->field).isEmpty();
    if (const EdgeSlot *e = edgeSlot(slot))
        return !v.edgeSet(e->set).edge(e->edge).isEmpty();
    switch (slot) {
    case SlotFontFamily: return writtenFontCount(v) > 0 || !v.genericFamily.isEmpty();
    case SlotBorderStyle: return !v.borderStyle.isEmpty();
    case SlotBorderColor: return !v.borderColor.isEmpty();
    case SlotClip: return !v.clip.isEmpty();
    default: return false;
    }
}

OtherDeclaration TakeSlotDeclaration(StyleValues &v, int slot, quint64 &cleared)
{
    auto clearRange = [&cleared](int from, int to) {
        for (int s = from; s <= to; ++s)
            cleared |= quint64(1) << s;
    };
    if (slot >= SlotBackgroundColor && slot <= SlotBackgroundPosition && BackgroundShorthandApplies(v)) {
        OtherDeclaration d { QStringLiteral("background"), v.backgroundShorthand };
        for (int s = SlotBackgroundColor; s <= SlotBackgroundPosition; ++s)
            v.field(fieldSlot(s)->field).clear();
        v.backgroundShorthand.clear();
        v.backgroundShorthandFields.clear();
        clearRange(SlotBackgroundColor, SlotBackgroundPosition);
        return d;
    }
    if (slot >= SlotListStyleType && slot <= SlotListStylePosition && ListStyleShorthandApplies(v)) {
        OtherDeclaration d { QStringLiteral("list-style"), v.listStyleShorthand };
        for (int s = SlotListStyleType; s <= SlotListStylePosition; ++s)
            v.field(fieldSlot(s)->field).clear();
        v.listStyleShorthand.clear();
        v.listStyleShorthandFields.clear();
        clearRange(SlotListStyleType, SlotListStylePosition);
        return d;
    }
    clearRange(slot, slot);
    if (const FieldSlot *f = fieldSlot(slot)) {
        OtherDeclaration d { QLatin1String(f->name), v.field(f->field) };
        if (slot == SlotBackgroundImage)
            d.value = imageToWrite(v);
        v.field(f->field).clear();
        return d;
    }
    if (const EdgeSlot *e = edgeSlot(slot)) {
        OtherDeclaration d { e->name, v.edgeSet(e->set).edge(e->edge) };
        v.edgeSet(e->set).edge(e->edge).clear();
        return d;
    }
    switch (slot) {
    case SlotFontFamily: {
        OtherDeclaration d { QStringLiteral("font-family"), ComposeFontFamily(v) };
        v.fonts.clear();
        v.genericFamily.clear();
        v.fontFamilyPriority.clear();
        return d;
    }
    case SlotBorderStyle:
    case SlotBorderColor: {
        const bool style = slot == SlotBorderStyle;
        EdgeSet &edges = style ? v.borderStyle : v.borderColor;
        EdgeSet copy = edges;
        OtherDeclaration d { style ? QStringLiteral("border-style") : QStringLiteral("border-color"),
                             edgeListValue(copy,
                                           style ? QStringLiteral("none") : QStringLiteral("transparent")) };
        edges.clear();
        return d;
    }
    case SlotClip: {
        OtherDeclaration d { QStringLiteral("clip"), clipValue(v) };
        v.clip.clear();
        v.clipTop.clear();
        v.clipRight.clear();
        v.clipBottom.clear();
        v.clipLeft.clear();
        v.clipPriority.clear();
        return d;
    }
    default: return {};
    }
}

int FallbackSlot(const QString &propertyName)
{
    const QString name = propertyName.trimmed().toLower();
    if (name == QLatin1String("font-family"))
        return SlotFontFamily;
    if (name == QLatin1String("background"))
        return SlotBackgroundColor;
    if (name == QLatin1String("list-style"))
        return SlotListStyleType;
    if (name == QLatin1String("margin"))
        return SlotMarginTop;
    if (name == QLatin1String("border-style"))
        return SlotBorderStyle;
    if (name == QLatin1String("border-color"))
        return SlotBorderColor;
    if (name == QLatin1String("clip"))
        return SlotClip;
    for (const FieldSlot &f : kFieldSlots) {
        if (name == QLatin1String(f.name))
            return f.slot;
    }
    for (int s = SlotMarginTop; s < SlotBorderStyle; ++s) {
        if (name == edgeSlot(s)->name)
            return s;
    }
    return -1;
}

DefinitionLayout LayoutOf(int layout)
{
    switch (layout) {
    case 1: return { QLatin1String("{\t\t"), QLatin1String("\r\n\t\t"), QLatin1String("\r\n\t\t}") };
    case 2: return { QLatin1String("{\r\n\t\t"), QLatin1String(" "), QLatin1String("\r\n\t\t}") };
    case 3: return { QLatin1String("{"), QLatin1String(" "), QLatin1String("}") };
    default: return { QLatin1String(""), QLatin1String(""), QLatin1String("") };
    }
}

QString ComposeDefinition(StyleValues &v, int layout)
{
    Writer w(layout);

    // Where each slot's declaration goes when a shorthand writes several slots at once.
    const bool backgroundAsRead = BackgroundShorthandApplies(v);
    const bool listStyleAsRead = ListStyleShorthandApplies(v);
    const bool backgroundInOne = backgroundAsRead || compositeApplies(v);
    auto effectiveAnchor = [&](int anchor) {
        if (anchor < 0 || anchor >= SlotCount)
            return int(SlotCount);
        if (backgroundInOne && anchor > SlotBackgroundColor && anchor <= SlotBackgroundPosition)
            return int(SlotBackgroundColor);
        if (listStyleAsRead && anchor > SlotListStyleType && anchor <= SlotListStylePosition)
            return int(SlotListStyleType);
        return anchor;
    };
    // Kept declarations in the order they are written: by anchor, and in their own order within an
    // anchor. They usually stand in that order already; otherwise a counting sort puts them there
    // (one pass each way).
    const qsizetype keptCount = v.other.size();
    QVarLengthArray<const OtherDeclaration *, 32> kept;
    kept.reserve(keptCount);
    {
        bool ordered = true;
        int previous = 0;
        for (const OtherDeclaration &d : v.other) {
            const int anchor = effectiveAnchor(d.anchor);
            ordered = ordered && anchor >= previous;
            previous = anchor;
            kept.append(&d);
        }
        if (!ordered) {
            std::array<qsizetype, SlotCount + 2> next {};
            for (const OtherDeclaration &d : v.other)
                ++next[effectiveAnchor(d.anchor) + 1];
            for (int s = 1; s < SlotCount + 2; ++s)
                next[s] += next[s - 1];
            for (const OtherDeclaration &d : v.other)
                kept[next[effectiveAnchor(d.anchor)]++] = &d;
        }
    }
    qsizetype nextKept = 0;
    int nextKeptAnchor = keptCount > 0 ? effectiveAnchor(kept[0]->anchor) : int(SlotCount) + 1;
    auto keptBefore = [&](int slot) {
        while (nextKeptAnchor == slot) {
            w.kept(*kept[nextKept]);
            ++nextKept;
            nextKeptAnchor = nextKept < keptCount ? effectiveAnchor(kept[nextKept]->anchor)
                                                  : int(SlotCount) + 1;
        }
    };

    // Each slot's field or edge description, looked up once for all definitions.
    // A simple slot writes one field or edge under its own name when it holds a value; group tells
    // whether a shorthand written as read (background 1, list-style 2) writes it instead.
    struct SlotInfo {
        const FieldSlot *field;
        const EdgeSlot *edge;
        QLatin1String fieldName;
        QString fieldText;
        QString StyleValues::*member = nullptr;
        EdgeSet StyleValues::*edgeSet = nullptr;
        QString EdgeSet::*edgeMember = nullptr;
        int group = 0;
    };
    static const std::array<SlotInfo, SlotCount> slotInfo = [] {
        std::array<SlotInfo, SlotCount> a {};
        for (int s = 0; s < SlotCount; ++s) {
            SlotInfo &info = a[size_t(s)];
            info.field = fieldSlot(s);
            info.edge = edgeSlot(s);
            if (info.field) {
                info.fieldName = QLatin1String(info.field->name);
                info.fieldText = info.fieldName;
            }
            // The first slot of each shorthand writes the shorthand itself, so it takes the full path.
            if (info.field && s != SlotBackgroundColor && s != SlotListStyleType) {
                info.member = StyleValues::fieldMember(info.field->field);
                if (s > SlotBackgroundColor && s <= SlotBackgroundPosition)
                    info.group = 1;
                else if (s > SlotListStyleType && s <= SlotListStylePosition)
                    info.group = 2;
            }
            if (info.edge) {
                switch (info.edge->set) {
                case EdgeSetId::Margin: info.edgeSet = &StyleValues::margin; break;
                case EdgeSetId::Padding: info.edgeSet = &StyleValues::padding; break;
                case EdgeSetId::BorderWidth: info.edgeSet = &StyleValues::borderWidth; break;
                case EdgeSetId::BorderStyle: info.edgeSet = &StyleValues::borderStyle; break;
                case EdgeSetId::BorderColour: info.edgeSet = &StyleValues::borderColor; break;
                }
                switch (info.edge->edge) {
                case Edge::Top: info.edgeMember = &EdgeSet::Top; break;
                case Edge::Right: info.edgeMember = &EdgeSet::Right; break;
                case Edge::Bottom: info.edgeMember = &EdgeSet::Bottom; break;
                case Edge::Left: info.edgeMember = &EdgeSet::Left; break;
                }
            }
        }
        return a;
    }();

    for (int slot = 0; slot < SlotCount; ++slot) {
        if (nextKeptAnchor == slot)
            keptBefore(slot);
        const SlotInfo &info = slotInfo[size_t(slot)];
        if (info.member) {
            const QString &value = v.*info.member;
            if (!value.isEmpty() && !(info.group == 1 && backgroundInOne)
                && !(info.group == 2 && listStyleAsRead))
                w.declaration(info.fieldText, value);
            continue;
        }
        if (info.edgeSet) {
            const QString &value = (v.*info.edgeSet).*info.edgeMember;
            if (!value.isEmpty())
                w.declaration(info.edge->name, value);
            continue;
        }
        if (const FieldSlot *f = info.field) {
            if (slot >= SlotBackgroundColor && slot <= SlotBackgroundPosition) {
                if (slot == SlotBackgroundColor) {
                    // The image is normalised after the shorthand check, so a shorthand read with an
                    // image keeps its own writing.
                    v.backgroundImage = imageToWrite(v);
                    if (backgroundAsRead) {
                        v.backgroundShorthandFields = backgroundFields(v);
                        w.declaration(u"background", v.backgroundShorthand);
                    } else if (backgroundInOne) {
                        writeCompositeBackground(w, v);
                    }
                }
                if (backgroundInOne)
                    continue;
            }
            if (listStyleAsRead && slot >= SlotListStyleType && slot <= SlotListStylePosition) {
                if (slot == SlotListStyleType)
                    w.declaration(u"list-style", v.listStyleShorthand);
                continue;
            }
            w.declaration(info.fieldName, v.field(f->field));
            continue;
        }
        if (const EdgeSlot *e = info.edge) {
            w.declaration(e->name, v.edgeSet(e->set).edge(e->edge));
            continue;
        }
        switch (slot) {
        case SlotFontFamily: w.fontFamily(v); break;
        case SlotBorderStyle:
            w.edgeList(QLatin1String("border-style"), v.borderStyle, QStringLiteral("none"));
            break;
        case SlotBorderColor:
            w.edgeList(QLatin1String("border-color"), v.borderColor, QStringLiteral("transparent"));
            break;
        case SlotClip: w.declaration(u"clip", clipValue(v)); break;
        default: break;
        }
    }
    keptBefore(SlotCount);

    return w.finish();
}

void CompactEdges(EdgeSet &e, const QString &filler)
{
    QString &T = e.Top;
    QString &R = e.Right;
    QString &B = e.Bottom;
    QString &L = e.Left;
    if (T == B && R == L && B == L) {
        R.clear();
        B.clear();
        L.clear();
        return;
    }
    if (T.isEmpty() && !B.isEmpty())
        T = B;
    else if (B.isEmpty() && !T.isEmpty())
        B = T;
    if (R.isEmpty() && !L.isEmpty())
        R = L;
    else if (L.isEmpty() && !R.isEmpty())
        L = R;
    if (L == R)
        L.clear();
    if (T == B && L.isEmpty())
        B.clear();
    if (B.isEmpty() && !L.isEmpty())
        B = filler;
    if (R.isEmpty() && !B.isEmpty())
        R = filler;
    if (T.isEmpty() && !R.isEmpty())
        T = filler;
}

} // namespace corvanel

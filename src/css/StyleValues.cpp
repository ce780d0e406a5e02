#include "css/StyleValues.h"

#include "css/DefinitionComposer.h"

#include <QHash>

#include <algorithm>

namespace corvanel {

QString &EdgeSet::edge(Edge e)
{
    switch (e) {
    case Edge::Top: return Top;
    case Edge::Right: return Right;
    case Edge::Bottom: return Bottom;
    case Edge::Left: break;
    }
    return Left;
}

const QString &EdgeSet::edge(Edge e) const
{
    return const_cast<EdgeSet *>(this)->edge(e);
}

bool EdgeSet::isEmpty() const
{
    return Left.isEmpty() && Right.isEmpty() && Top.isEmpty() && Bottom.isEmpty();
}

namespace {

// Empties a text, keeping its buffer when this record alone holds it: the parser writes the next
// definition's values into it instead of allocating again (one record is read once per style sheet
// entry). A large buffer is given back rather than held on to.
bool keepsBuffer(const QString &s)
{
    constexpr qsizetype kKeptCapacity = 256;
    return s.isDetached() && s.capacity() <= kKeptCapacity;
}

void emptyKeepingBuffer(QString &s)
{
    if (s.isEmpty())
        return;
    if (keepsBuffer(s))
        s.resize(0);
    else
        s.clear();
}

} // namespace

void EdgeSet::clear()
{
    emptyKeepingBuffer(Left);
    emptyKeepingBuffer(Right);
    emptyKeepingBuffer(Top);
    emptyKeepingBuffer(Bottom);
}

bool EdgeSet::operator==(const EdgeSet &other) const
{
    return Left == other.Left && Right == other.Right && Top == other.Top && Bottom == other.Bottom;
}

namespace {

struct FieldRow {
    StyleField field;
    const char *controlName;
    QString StyleValues::*member;
};

// One row per field, in StyleField order.
const FieldRow kFields[StyleFieldCount] = {
    { StyleField::GenericFamily, "cboGenericFamily", &StyleValues::genericFamily },
    { StyleField::PendingFontName, "cboFontList", &StyleValues::pendingFontName },
    { StyleField::FontStyle, "cboFontStyle", &StyleValues::fontStyle },
    { StyleField::FontVariant, "cboFontVariant", &StyleValues::fontVariant },
    { StyleField::FontWeight, "cboFontWeight", &StyleValues::fontWeight },
    { StyleField::FontSize, "cboSize", &StyleValues::fontSize },
    { StyleField::TextDecoration, "cboTextDecoration", &StyleValues::textDecoration },
    { StyleField::LetterSpacing, "cboLetterSpacing", &StyleValues::letterSpacing },
    { StyleField::TextTransform, "cboTextTransform", &StyleValues::textTransform },
    { StyleField::Color, "cboColourForeground", &StyleValues::color },
    { StyleField::BackgroundColor, "cboColourBackground", &StyleValues::backgroundColor },
    { StyleField::BackgroundImage, "txtBackgroundImage", &StyleValues::backgroundImage },
    { StyleField::BackgroundRepeat, "cboBackgroundRepeat", &StyleValues::backgroundRepeat },
    { StyleField::BackgroundAttachment, "cboBackgroundAttachment", &StyleValues::backgroundAttachment },
    { StyleField::BackgroundPosition, "cboBackgroundPosition", &StyleValues::backgroundPosition },
    { StyleField::TextIndent, "txtTextIndent", &StyleValues::textIndent },
    { StyleField::TextAlign, "cboTextAlign", &StyleValues::textAlign },
    { StyleField::LineHeight, "cboLineHeight", &StyleValues::lineHeight },
    { StyleField::WordSpacing, "cboWordSpacing", &StyleValues::wordSpacing },
    { StyleField::VerticalAlign, "cboVerticalAlign", &StyleValues::verticalAlign },
    { StyleField::Display, "cboDisplay", &StyleValues::display },
    { StyleField::WhiteSpace, "cboWhitespace", &StyleValues::whiteSpace },
    { StyleField::ListStyleType, "cboListStyleType", &StyleValues::listStyleType },
    { StyleField::ListStyleImage, "cboListStyleImage", &StyleValues::listStyleImage },
    { StyleField::ListStylePosition, "cboListStylePosition", &StyleValues::listStylePosition },
    { StyleField::Float, "cboFloat", &StyleValues::cssFloat },
    { StyleField::Clear, "cboClear", &StyleValues::cssClear },
    { StyleField::Position, "cboPosition", &StyleValues::position },
    { StyleField::Left, "cboPosLeft", &StyleValues::left },
    { StyleField::Top, "cboPosTop", &StyleValues::top },
    { StyleField::Width, "cboWidth", &StyleValues::width },
    { StyleField::Height, "cboHeight", &StyleValues::height },
    { StyleField::Visibility, "cboVisibility", &StyleValues::visibility },
    { StyleField::Overflow, "cboOverflow", &StyleValues::overflow },
    { StyleField::ZIndex, "cboZIndex", &StyleValues::zIndex },
    { StyleField::Clip, "cboClip", &StyleValues::clip },
    { StyleField::ClipTop, "cboClipTop", &StyleValues::clipTop },
    { StyleField::ClipRight, "cboClipRight", &StyleValues::clipRight },
    { StyleField::ClipBottom, "cboClipBottom", &StyleValues::clipBottom },
    { StyleField::ClipLeft, "cboClipLeft", &StyleValues::clipLeft },
};

const FieldRow &row(StyleField f)
{
    return kFields[static_cast<int>(f)];
}

} // namespace

void StyleValues::clear()
{
    for (const FieldRow &r : kFields)
        emptyKeepingBuffer(this->*r.member);
    fonts.clear();
    margin.clear();
    padding.clear();
    borderWidth.clear();
    borderStyle.clear();
    borderColor.clear();
    // The kept declarations become spares as they are: the parser sets both texts of a spare before
    // it shows. Texts that other records share or that are large are let go, and so are spares
    // beyond what a large definition keeps (clearing without reading in between adds up).
    constexpr qsizetype kMaxSpares = 1024;
    if (other.isDetached()) {
        for (OtherDeclaration &d : other) {
            if (m_spareOther.items.size() >= kMaxSpares)
                break;
            if (!keepsBuffer(d.name))
                d.name.clear();
            if (!keepsBuffer(d.value))
                d.value.clear();
            if (!d.name.isNull() || !d.value.isNull())
                m_spareOther.items.append(std::move(d));
        }
    }
    other.clear();
    fontSpellings.clear();
    fontFamilyPriority.clear();
    clipPriority.clear();
    backgroundShorthand.clear();
    backgroundShorthandFields.clear();
    listStyleShorthand.clear();
    listStyleShorthandFields.clear();
    backgroundImageAsRead.clear();
    clipAsRead.clear();
    clipAsReadFields.clear();
}

bool StyleValues::isEmpty() const
{
    for (const FieldRow &r : kFields) {
        if (!(this->*r.member).isEmpty())
            return false;
    }
    return fonts.isEmpty() && margin.isEmpty() && padding.isEmpty() && borderWidth.isEmpty()
        && borderStyle.isEmpty() && borderColor.isEmpty() && other.isEmpty();
}

void StyleValues::setOtherDeclarations(const QList<OtherDeclaration> &edited)
{
    // Each old declaration can lend its anchor once, matched in order.
    QList<bool> used(other.size(), false);
    QList<OtherDeclaration> next;
    next.reserve(edited.size());
    qsizetype from = 0;
    for (OtherDeclaration d : edited) {
        qsizetype match = -1;
        for (qsizetype n = 0; n < other.size() && match < 0; ++n) {
            const qsizetype i = (from + n) % other.size();
            if (!used[i] && other[i] == d)
                match = i;
        }
        if (match >= 0) {
            used[match] = true;
            d.anchor = other[match].anchor;
            d.leading = other[match].leading;
            from = match + 1;
        } else {
            d.anchor = FallbackSlot(d.name);
        }
        next.append(d);
    }
    other = next;
}

QString &StyleValues::field(StyleField f)
{
    return this->*row(f).member;
}

const QString &StyleValues::field(StyleField f) const
{
    return this->*row(f).member;
}

QString StyleValues::*StyleValues::fieldMember(StyleField f)
{
    return row(f).member;
}

EdgeSet &StyleValues::edgeSet(EdgeSetId id)
{
    switch (id) {
    case EdgeSetId::Margin: return margin;
    case EdgeSetId::Padding: return padding;
    case EdgeSetId::BorderWidth: return borderWidth;
    case EdgeSetId::BorderStyle: return borderStyle;
    case EdgeSetId::BorderColour: break;
    }
    return borderColor;
}

const EdgeSet &StyleValues::edgeSet(EdgeSetId id) const
{
    return const_cast<StyleValues *>(this)->edgeSet(id);
}

bool StyleValues::operator==(const StyleValues &o) const
{
    for (const FieldRow &r : kFields) {
        if (this->*r.member != o.*r.member)
            return false;
    }
    return fonts == o.fonts && margin == o.margin && padding == o.padding && borderWidth == o.borderWidth
        && borderStyle == o.borderStyle && borderColor == o.borderColor && other == o.other
        && std::equal(
               other.begin(), other.end(), o.other.begin(),
               [](const OtherDeclaration &a, const OtherDeclaration &b) { return a.anchor == b.anchor; })
        && fontSpellings == o.fontSpellings && fontFamilyPriority == o.fontFamilyPriority
        && clipPriority == o.clipPriority && backgroundShorthand == o.backgroundShorthand
        && backgroundShorthandFields == o.backgroundShorthandFields
        && listStyleShorthand == o.listStyleShorthand
        && listStyleShorthandFields == o.listStyleShorthandFields
        && backgroundImageAsRead == o.backgroundImageAsRead && clipAsRead == o.clipAsRead
        && clipAsReadFields == o.clipAsReadFields && compositeBackground == o.compositeBackground
        && useFontListQuotes == o.useFontListQuotes;
}

QString StyleFieldControlName(StyleField f)
{
    return QLatin1String(row(f).controlName);
}

std::optional<StyleField> StyleFieldFromControlName(const QString &controlName)
{
    for (const FieldRow &r : kFields) {
        if (controlName == QLatin1String(r.controlName))
            return r.field;
    }
    return std::nullopt;
}

QString EdgeSetName(EdgeSetId id)
{
    switch (id) {
    case EdgeSetId::Margin: return QStringLiteral("margin");
    case EdgeSetId::Padding: return QStringLiteral("padding");
    case EdgeSetId::BorderWidth: return QStringLiteral("border-width");
    case EdgeSetId::BorderStyle: return QStringLiteral("border-style");
    case EdgeSetId::BorderColour: break;
    }
    return QStringLiteral("border-color");
}

QString EdgeName(Edge e)
{
    switch (e) {
    case Edge::Top: return QStringLiteral("top");
    case Edge::Right: return QStringLiteral("right");
    case Edge::Bottom: return QStringLiteral("bottom");
    case Edge::Left: break;
    }
    return QStringLiteral("left");
}

const QList<StyleField> &AllStyleFields()
{
    static const QList<StyleField> fields = [] {
        QList<StyleField> list;
        for (const FieldRow &r : kFields)
            list.append(r.field);
        return list;
    }();
    return fields;
}

const QList<EdgeSetId> &AllEdgeSets()
{
    static const QList<EdgeSetId> sets = { EdgeSetId::Margin, EdgeSetId::Padding, EdgeSetId::BorderWidth,
                                           EdgeSetId::BorderStyle, EdgeSetId::BorderColour };
    return sets;
}

const QList<Edge> &AllEdges()
{
    static const QList<Edge> edges = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };
    return edges;
}

QList<std::pair<QString, QString>> FilledValues(const StyleValues &values)
{
    QList<std::pair<QString, QString>> out;
    for (qsizetype i = 0; i < values.fonts.size(); ++i)
        out.append({ QStringLiteral("lstFonts[%1]").arg(i + 1), values.fonts.at(i) });
    for (const FieldRow &r : kFields) {
        const QString &value = values.*r.member;
        if (!value.isEmpty())
            out.append({ QLatin1String(r.controlName), value });
    }
    for (EdgeSetId id : AllEdgeSets()) {
        const EdgeSet &set = values.edgeSet(id);
        for (Edge e : AllEdges()) {
            if (!set.edge(e).isEmpty())
                out.append({ EdgeSetName(id) + QLatin1Char('.') + EdgeName(e), set.edge(e) });
        }
    }
    if (!values.fontFamilyPriority.isEmpty())
        out.append({ QStringLiteral("font-family.priority"), values.fontFamilyPriority });
    if (!values.clipPriority.isEmpty())
        out.append({ QStringLiteral("clip.priority"), values.clipPriority });
    for (qsizetype i = 0; i < values.other.size(); ++i) {
        const OtherDeclaration &d = values.other.at(i);
        out.append({ QStringLiteral("other[%1]").arg(i + 1),
                     d.bare ? d.name : d.name + QLatin1String(": ") + d.value });
    }
    return out;
}

} // namespace corvanel

#include "css/StylePreview.h"

#include <QCoreApplication>

#include "css/PropertyCatalogue.h"

#include <QColor>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace corvanel {

namespace {

QString L(const char *text)
{
    return QString::fromLatin1(text);
}

bool oneOf(const QString &lowered, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (lowered == QLatin1String(w))
            return true;
    }
    return false;
}

// A CSS length or number: the number and its unit in lower case ("" for a bare number).
struct Length {
    double number = 0;
    QString unit;
};

std::optional<Length> parseLength(const QString &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))([a-zA-Z%]*)$"));
    const QRegularExpressionMatch m = pattern.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    return Length { m.captured(1).toDouble(), m.captured(2).toLower() };
}

// Pixels in one unit of an absolute length, at the 96 pixels an inch that CSS defines.
std::optional<double> pixelsPerUnit(const QString &unit)
{
    if (unit == QLatin1String("px"))
        return 1.0;
    if (unit == QLatin1String("pt"))
        return 96.0 / 72.0;
    if (unit == QLatin1String("pc"))
        return 16.0;
    if (unit == QLatin1String("in"))
        return 96.0;
    if (unit == QLatin1String("cm"))
        return 96.0 / 2.54;
    if (unit == QLatin1String("mm"))
        return 96.0 / 25.4;
    return std::nullopt;
}

QString number(double n)
{
    return QString::number(std::round(n * 100.0) / 100.0, 'g', 10);
}

// An absolute length in pixels ("0" counts as one); nothing for a relative or malformed length.
std::optional<QString> pixels(const QString &value)
{
    const std::optional<Length> length = parseLength(value);
    if (!length)
        return std::nullopt;
    if (length->unit.isEmpty())
        return length->number == 0 ? std::optional<QString>(QStringLiteral("0px")) : std::nullopt;
    const std::optional<double> perUnit = pixelsPerUnit(length->unit);
    if (!perUnit)
        return std::nullopt;
    return number(length->number * *perUnit) + QStringLiteral("px");
}

QString colour(const QString &value)
{
    static const QRegularExpression functional(QStringLiteral("^rgba?\\([^()]*\\)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (QColor::isValidColorName(value) || functional.match(value).hasMatch())
        return value;
    return QString();
}

QString fontSize(const QString &value)
{
    const QString lowered = value.toLower();
    if (oneOf(lowered, { "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large" }))
        return lowered;
    const std::optional<Length> length = parseLength(value);
    if (!length || length->number <= 0)
        return QString();
    if (length->unit == QLatin1String("pt"))
        return number(length->number) + QStringLiteral("pt");
    // The rich text reads whole pixels only; anything else becomes points.
    if (length->unit == QLatin1String("px") && length->number == std::floor(length->number))
        return number(length->number) + QStringLiteral("px");
    const std::optional<double> perUnit = pixelsPerUnit(length->unit);
    if (!perUnit)
        return QString(); // em, ex, %: relative to a size the sample does not know
    return number(length->number * *perUnit * 0.75) + QStringLiteral("pt");
}

QString textDecoration(const QString &value)
{
    const QStringList words = value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        if (!oneOf(w, { "none", "underline", "overline", "line-through" }))
            return QString(); // blink
    }
    return words.join(QLatin1Char(' '));
}

QString keyword(const QString &value, std::initializer_list<const char *> words)
{
    const QString lowered = value.toLower();
    return oneOf(lowered, words) ? lowered : QString();
}

QString spacing(const QString &value, bool emToo)
{
    if (value.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("normal");
    if (emToo) {
        const std::optional<Length> length = parseLength(value);
        if (length && length->unit == QLatin1String("em"))
            return number(length->number) + QStringLiteral("em");
    }
    return pixels(value).value_or(QString());
}

QString lineHeight(const QString &value)
{
    if (value.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("normal");
    const std::optional<Length> length = parseLength(value);
    if (!length || length->number < 0)
        return QString();
    if (length->unit.isEmpty() || length->unit == QLatin1String("%"))
        return number(length->number) + length->unit;
    if (length->unit == QLatin1String("em"))
        return number(length->number); // a multiple of the font size, as a bare number is
    return pixels(value).value_or(QString());
}

QString cssName(StyleField f)
{
    switch (f) {
    case StyleField::GenericFamily: return L("font-family");
    case StyleField::PendingFontName: return QString();
    case StyleField::FontStyle: return L("font-style");
    case StyleField::FontVariant: return L("font-variant");
    case StyleField::FontWeight: return L("font-weight");
    case StyleField::FontSize: return L("font-size");
    case StyleField::TextDecoration: return L("text-decoration");
    case StyleField::LetterSpacing: return L("letter-spacing");
    case StyleField::TextTransform: return L("text-transform");
    case StyleField::Color: return L("color");
    case StyleField::BackgroundColor: return L("background-color");
    case StyleField::BackgroundImage: return L("background-image");
    case StyleField::BackgroundRepeat: return L("background-repeat");
    case StyleField::BackgroundAttachment: return L("background-attachment");
    case StyleField::BackgroundPosition: return L("background-position");
    case StyleField::TextIndent: return L("text-indent");
    case StyleField::TextAlign: return L("text-align");
    case StyleField::LineHeight: return L("line-height");
    case StyleField::WordSpacing: return L("word-spacing");
    case StyleField::VerticalAlign: return L("vertical-align");
    case StyleField::Display: return L("display");
    case StyleField::WhiteSpace: return L("white-space");
    case StyleField::ListStyleType: return L("list-style-type");
    case StyleField::ListStyleImage: return L("list-style-image");
    case StyleField::ListStylePosition: return L("list-style-position");
    case StyleField::Float: return L("float");
    case StyleField::Clear: return L("clear");
    case StyleField::Position: return L("position");
    case StyleField::Left: return L("left");
    case StyleField::Top: return L("top");
    case StyleField::Width: return L("width");
    case StyleField::Height: return L("height");
    case StyleField::Visibility: return L("visibility");
    case StyleField::Overflow: return L("overflow");
    case StyleField::ZIndex: return L("z-index");
    case StyleField::Clip:
    case StyleField::ClipTop:
    case StyleField::ClipRight:
    case StyleField::ClipBottom:
    case StyleField::ClipLeft: return L("clip");
    }
    return QString();
}

// What the rich text makes of a field's safe value: the value to place, or empty when it cannot
// show it.
QString shownValue(StyleField f, const QString &value)
{
    switch (f) {
    case StyleField::Color:
    case StyleField::BackgroundColor: return colour(value);
    case StyleField::FontStyle: return keyword(value, { "normal", "italic", "oblique" });
    case StyleField::FontVariant: return keyword(value, { "normal", "small-caps" });
    case StyleField::FontWeight:
        return keyword(value,
                       { "normal", "bold", "100", "200", "300", "400", "500", "600", "700", "800", "900" });
    case StyleField::FontSize: return fontSize(value);
    case StyleField::TextDecoration: return textDecoration(value);
    case StyleField::LetterSpacing: return spacing(value, true);
    case StyleField::TextTransform: return keyword(value, { "none", "uppercase", "lowercase" });
    case StyleField::TextIndent: return pixels(value).value_or(QString());
    case StyleField::LineHeight: return lineHeight(value);
    case StyleField::WordSpacing: return spacing(value, false);
    case StyleField::VerticalAlign:
        return keyword(value, { "baseline", "sub", "super", "middle", "top", "bottom" });
    case StyleField::WhiteSpace: return keyword(value, { "normal", "pre", "nowrap", "pre-wrap" });
    default: return QString();
    }
}

} // namespace

StylePreview::StylePreview(const StyleValues &values)
{
    placeFontFamily(values);
    for (StyleField f : AllStyleFields()) {
        if (f == StyleField::GenericFamily || f == StyleField::PendingFontName)
            continue;
        const QString &raw = values.field(f);
        if (f == StyleField::TextAlign) {
            // The rich text takes "justify" only as the block's attribute, so alignment goes there.
            m_align = keyword(safeCssValue(raw), { "left", "right", "center", "justify" });
            if (m_align.isEmpty() && !raw.trimmed().isEmpty())
                leaveOut(cssName(f));
            continue;
        }
        place(cssName(f), raw, shownValue(f, safeCssValue(raw)));
    }
    placeMargins(values);
    for (EdgeSetId id : AllEdgeSets()) {
        if (id != EdgeSetId::Margin && !values.edgeSet(id).isEmpty())
            leaveOut(EdgeSetName(id)); // padding and borders belong to table cells in the rich text
    }
    for (const OtherDeclaration &d : values.other) {
        if (!d.bare) // a note is no property
            leaveOut(d.name.trimmed().toLower());
    }

    m_css = m_declarations.join(QStringLiteral("; "));
    QString attributes;
    if (!m_align.isEmpty())
        attributes += QStringLiteral(" align=\"") + m_align + QLatin1Char('"');
    if (!m_css.isEmpty())
        attributes += QStringLiteral(" style=\"") + m_css.toHtmlEscaped() + QLatin1Char('"');
    m_html = QStringLiteral("<html><body><h3") + attributes + QLatin1Char('>') + headingText().toHtmlEscaped()
        + QStringLiteral("</h3><p") + attributes + QLatin1Char('>') + paragraphText().toHtmlEscaped()
        + QStringLiteral("</p></body></html>");
}

QString StylePreview::safeCssValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    for (QChar c : trimmed) {
        switch (c.unicode()) {
        case '"':
        case '<':
        case '>':
        case ';':
        case '{':
        case '}':
        case '\\': return QString();
        default: break;
        }
    }
    if (trimmed.contains(QLatin1String("/*")) || trimmed.contains(QLatin1String("*/")))
        return QString();
    return trimmed;
}

QString StylePreview::headingText()
{
    return QCoreApplication::translate("StylePreview", "Sample heading");
}

QString StylePreview::paragraphText()
{
    return QStringLiteral("A sample paragraph in this style, long enough to run onto a second line.");
}

void StylePreview::place(const QString &name, const QString &value, const QString &shown)
{
    if (value.trimmed().isEmpty())
        return;
    if (shown.isEmpty())
        leaveOut(name);
    else
        m_declarations.append(name + QStringLiteral(": ") + shown);
}

void StylePreview::placeFontFamily(const StyleValues &values)
{
    QStringList families;
    bool safe = true;
    for (const QString &font : values.fonts) {
        const QString name = safeCssValue(font);
        if (name.isEmpty() || name.contains(QLatin1Char('\''))) {
            safe = safe && font.trimmed().isEmpty();
            continue;
        }
        families.append(QLatin1Char('\'') + name + QLatin1Char('\''));
    }
    const QString generic = safeCssValue(values.genericFamily);
    if (PropertyCatalogue::genericFamilies().contains(generic, Qt::CaseInsensitive))
        families.append(generic.toLower());
    else if (!generic.isEmpty() && !generic.contains(QLatin1Char('\'')))
        families.append(QLatin1Char('\'') + generic + QLatin1Char('\''));
    else if (!values.genericFamily.trimmed().isEmpty())
        safe = false;

    // A name that cannot be placed leaves the whole list out: drawing the others would show a
    // different choice of font than the one made.
    if (!safe)
        leaveOut(QStringLiteral("font-family"));
    else if (!families.isEmpty())
        m_declarations.append(QStringLiteral("font-family: ") + families.join(QStringLiteral(", ")));
}

void StylePreview::placeMargins(const StyleValues &values)
{
    for (Edge e : AllEdges()) {
        const QString &raw = values.margin.edge(e);
        place(QStringLiteral("margin-") + EdgeName(e), raw, pixels(safeCssValue(raw)).value_or(QString()));
    }
}

void StylePreview::leaveOut(const QString &name)
{
    if (!name.isEmpty() && !m_unshown.contains(name))
        m_unshown.append(name);
}

} // namespace corvanel

#include "css/PropertyCatalogue.h"

#include "core/TextHelpers.h"

namespace corvanel {

namespace {

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const char *item : items)
        out.append(QString::fromLatin1(item));
    return out;
}

struct Catalogue {
    QStringList fields[StyleFieldCount];
    QStringList edges[5];
    QStringList edgeSelector;
    QStringList colours;
    QList<NamedColour> named;

    Catalogue()
    {
        colours = list({ "transparent", "aqua", "black", "blue", "fuchsia", "gray", "green", "lime", "maroon",
                         "navy", "olive", "purple", "red", "silver", "teal", "white", "yellow" });
        const QStringList positionLength = list({ "auto", "<length>", "<percentage>" });

        set(StyleField::GenericFamily, list({ "serif", "sans-serif", "cursive", "fantasy", "monospace" }));
        set(StyleField::FontStyle, list({ "normal", "italic", "oblique" }));
        set(StyleField::FontVariant, list({ "normal", "Small-Caps" }));
        set(StyleField::FontWeight,
            list({ "Normal", "Bold", "Bolder", "Lighter", "100", "200", "300", "400", "500", "600", "700",
                   "800", "900" }));
        set(StyleField::FontSize,
            list({ "<font point size: xxpt>", "<percentage: xx%>", "xx-small", "x-small", "small", "medium",
                   "large", "x-large", "xx-large", "larger", "smaller" }));
        set(StyleField::TextDecoration, list({ "None", "UnderLine", "OverLine", "Line-through", "Blink" }));
        set(StyleField::LetterSpacing, list({ "Normal", "<lenght>" }));
        set(StyleField::TextTransform, list({ "None", "Capitalize", "Uppercase", "Lowercase" }));

        set(StyleField::Color, colours);
        set(StyleField::BackgroundColor, colours);
        set(StyleField::BackgroundRepeat, list({ "repeat-x", "repeat-y", "repeat", "no-repeat" }));
        set(StyleField::BackgroundAttachment, list({ "scroll", "fixed" }));
        set(StyleField::BackgroundPosition,
            list({ "<percentage>", "<length>", "XX, YY", "top", "bottom", "center", "left", "right",
                   "top left", "top right", "top center", "left center", "right center", "bottom left",
                   "bottom center", "bottom right" }));

        set(StyleField::TextAlign, list({ "Left", "Right", "Center", "Justify" }));
        set(StyleField::LineHeight, list({ "Normal", "<number>", "<length>", "<percentage>" }));
        set(StyleField::WordSpacing, list({ "normal", "<length>" }));
        set(StyleField::VerticalAlign,
            list({ "baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom",
                   "100%" }));

        set(StyleField::Display, list({ "block", "inline", "list-item", "none" }));
        set(StyleField::WhiteSpace, list({ "normal", "pre", "nowrap" }));
        set(StyleField::ListStyleType,
            list({ "disc", "circle", "square", "decimal", "lower-roman", "upper-roman", "lower-alpha",
                   "upper-alpha", "none" }));
        set(StyleField::ListStyleImage, list({ "url( http:// )", "none" }));
        set(StyleField::ListStylePosition, list({ "inside", "outside" }));

        set(StyleField::Float, list({ "left", "right", "none" }));
        set(StyleField::Clear, list({ "none", "left", "right", "both" }));

        set(StyleField::Position, list({ "absolute", "relative", "static", "fixed", "sticky" }));
        set(StyleField::Left, positionLength);
        set(StyleField::Top, positionLength);
        set(StyleField::Width, positionLength);
        set(StyleField::Height, list({ "auto", "<length>" }));
        set(StyleField::Visibility, list({ "inherit", "visible", "hidden" }));
        set(StyleField::Overflow, list({ "none", "clip", "scroll" }));
        set(StyleField::ZIndex, list({ "auto", "<integer>" }));
        set(StyleField::Clip, list({ "rect", "auto" }));
        const QStringList clipEdge = list({ "auto", "<length>" });
        set(StyleField::ClipTop, clipEdge);
        set(StyleField::ClipRight, clipEdge);
        set(StyleField::ClipBottom, clipEdge);
        set(StyleField::ClipLeft, clipEdge);

        edge(EdgeSetId::Margin, list({ "<length>", "<percentage>", "auto" }));
        edge(EdgeSetId::Padding, list({ "<length>", "<percentage>" }));
        edge(EdgeSetId::BorderWidth, list({ "thin", "medium", "thick", "<length>" }));
        edge(EdgeSetId::BorderStyle,
             list({ "none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset",
                    "{X, Y}" }));
        edge(EdgeSetId::BorderColour, colours);
        edgeSelector = list({ "Top", "Right", "Bottom", "Left" });

        static const char *const table[][2] = {
            { "black", "#000000" }, { "navy", "#000080" },    { "green", "#008000" },
            { "teal", "#008080" },  { "maroon", "#800000" },  { "purple", "#800080" },
            { "olive", "#808000" }, { "silver", "#c0c0c0" },  { "gray", "#808080" },
            { "blue", "#0000ff" },  { "lime", "#00ff00" },    { "aqua", "#00ffff" },
            { "red", "#ff0000" },   { "fuchsia", "#ff00ff" }, { "yellow", "#ffff00" },
            { "white", "#ffffff" },
        };
        for (const auto &r : table)
            named.append({ QString::fromLatin1(r[0]), QString::fromLatin1(r[1]) });
    }

    void set(StyleField f, const QStringList &values) { fields[static_cast<int>(f)] = values; }
    void edge(EdgeSetId id, const QStringList &values) { edges[static_cast<int>(id)] = values; }
};

const Catalogue &catalogue()
{
    static const Catalogue c;
    return c;
}

} // namespace

const QStringList &PropertyCatalogue::offeredValues(StyleField f)
{
    return catalogue().fields[static_cast<int>(f)];
}

const QStringList &PropertyCatalogue::offeredEdgeValues(EdgeSetId id)
{
    return catalogue().edges[static_cast<int>(id)];
}

const QStringList &PropertyCatalogue::edgeSelectorValues()
{
    return catalogue().edgeSelector;
}

const QStringList &PropertyCatalogue::genericFamilies()
{
    return offeredValues(StyleField::GenericFamily);
}

const QStringList &PropertyCatalogue::colourList()
{
    return catalogue().colours;
}

const QList<NamedColour> &PropertyCatalogue::namedColours()
{
    return catalogue().named;
}

QString PropertyCatalogue::edgeFiller(EdgeSetId id)
{
    switch (id) {
    case EdgeSetId::BorderStyle: return QStringLiteral("none");
    case EdgeSetId::BorderColour: return QStringLiteral("transparent");
    default: return QString();
    }
}

QColor SwatchColour(const QString &text)
{
    const QString key = TrimSpaces(text).toLower();
    QString hex = key;
    for (const NamedColour &c : PropertyCatalogue::namedColours()) {
        if (key == c.name || key == c.value) {
            hex = c.value;
            break;
        }
    }
    // HexToColour packs red in the low byte, then green, then blue.
    const qint32 packed = HexToColour(hex);
    return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff);
}

} // namespace corvanel

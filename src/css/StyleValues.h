#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace corvanel {

// The four edges of a box. Single declarations list them in this order: top, right, bottom, left.
enum class Edge { Top, Right, Bottom, Left };

// The four values of one box property (margin, padding, border width, border style, border colour).
struct EdgeSet {
    QString Left;
    QString Right;
    QString Top;
    QString Bottom;

    QString &edge(Edge e);
    const QString &edge(Edge e) const;
    bool isEmpty() const; // all four edges empty
    void clear();
    bool operator==(const EdgeSet &other) const;
    bool operator!=(const EdgeSet &other) const { return !(*this == other); }
};

// The five edge sets of a StyleValues record.
enum class EdgeSetId { Margin, Padding, BorderWidth, BorderStyle, BorderColour };

// Every single-text field of a StyleValues record, in the order in which Corvanel lists them.
enum class StyleField {
    // Font and text
    GenericFamily, // cboGenericFamily
    PendingFontName, // cboFontList: typed or picked but not yet added to the font list; never written
    FontStyle, // cboFontStyle
    FontVariant, // cboFontVariant
    FontWeight, // cboFontWeight
    FontSize, // cboSize
    TextDecoration, // cboTextDecoration
    LetterSpacing, // cboLetterSpacing
    TextTransform, // cboTextTransform
    // Background and colour
    Color, // cboColourForeground
    BackgroundColor, // cboColourBackground
    BackgroundImage, // txtBackgroundImage
    BackgroundRepeat, // cboBackgroundRepeat
    BackgroundAttachment, // cboBackgroundAttachment
    BackgroundPosition, // cboBackgroundPosition
    // Text position
    TextIndent, // txtTextIndent
    TextAlign, // cboTextAlign
    LineHeight, // cboLineHeight
    WordSpacing, // cboWordSpacing
    VerticalAlign, // cboVerticalAlign
    // Classification
    Display, // cboDisplay
    WhiteSpace, // cboWhitespace
    ListStyleType, // cboListStyleType
    ListStyleImage, // cboListStyleImage
    ListStylePosition, // cboListStylePosition
    // Box
    Float, // cboFloat
    Clear, // cboClear
    // Position
    Position, // cboPosition
    Left, // cboPosLeft
    Top, // cboPosTop
    Width, // cboWidth
    Height, // cboHeight
    Visibility, // cboVisibility
    Overflow, // cboOverflow
    ZIndex, // cboZIndex
    Clip, // cboClip (the shape)
    ClipTop, // cboClipTop
    ClipRight, // cboClipRight
    ClipBottom, // cboClipBottom
    ClipLeft, // cboClipLeft
};
constexpr int StyleFieldCount = static_cast<int>(StyleField::ClipLeft) + 1;

// A declaration that no field holds ("cursor: hand", "padding: 5px", "font: ..."), kept as written.
// A declaration that overlaps a catalogue declaration (a shorthand over a field, an earlier declaration of
// the same property kept as a fallback) carries an anchor: the number of the catalogue declaration it is
// written right before (DefinitionSlot in DefinitionComposer.h), so that a browser applies the composed
// definition as it applied the one that was read. -1 writes it after all catalogue declarations.
// A piece of the definition that is no declaration but holds a comment ("/* note */" before the
// closing brace) is kept too, as bare text in name: it is written as it stands, without ": " and ";".
struct OtherDeclaration {
    QString name; // as written (spacing and line breaks outside comments cleaned, letter case kept)
    QString value;
    int anchor = -1;
    bool bare = false; // text kept as it stands (a comment), not a declaration
    // A note that stood right before a declaration ("/* note */ color: red"): written just before it,
    // with a space between them.
    bool leading = false;
    // Name, value and kind only: the anchor is where it goes, not what it says.
    bool operator==(const OtherDeclaration &o) const
    {
        return name == o.name && value == o.value && bare == o.bare;
    }
};

// The property values of one style definition. The empty text means "not set". Values are never
// checked against the offered values: whatever a field holds is written as it stands.
struct StyleValues {
    // Simple fields (the control that shows each one is named beside it in StyleField).
    QString genericFamily;
    QString pendingFontName;
    QString fontStyle;
    QString fontVariant;
    QString fontWeight;
    QString fontSize;
    QString textDecoration;
    QString letterSpacing;
    QString textTransform;
    QString color;
    QString backgroundColor;
    QString backgroundImage;
    QString backgroundRepeat;
    QString backgroundAttachment;
    QString backgroundPosition;
    QString textIndent;
    QString textAlign;
    QString lineHeight;
    QString wordSpacing;
    QString verticalAlign;
    QString display;
    QString whiteSpace;
    QString listStyleType;
    QString listStyleImage;
    QString listStylePosition;
    QString cssFloat;
    QString cssClear;
    QString position;
    QString left;
    QString top;
    QString width;
    QString height;
    QString visibility;
    QString overflow;
    QString zIndex;
    QString clip;
    QString clipTop;
    QString clipRight;
    QString clipBottom;
    QString clipLeft;

    // lstFonts: font family names, most preferred first (the generic family comes after them).
    QStringList fonts;

    EdgeSet margin;
    EdgeSet padding;
    EdgeSet borderWidth;
    EdgeSet borderStyle;
    EdgeSet borderColor;

    // Declarations that no field holds, in the order they were read.
    QList<OtherDeclaration> other;

    // How each font name was written when it was read ("Arial", "'Times New Roman'", "\"Segoe UI\"",
    // "var(--font)"); a name without an entry is written by the quoting option.
    QHash<QString, QString> fontSpellings;
    // "!important" (as written) when the font-family or clip declaration carried it, else empty.
    QString fontFamilyPriority;
    QString clipPriority;
    // A background or list-style shorthand as read, with the values its reading gave the fields
    // (colour, image, repeat, attachment, position / type, image, position). While the fields still
    // hold exactly those values the shorthand is written back as it was read.
    QString backgroundShorthand;
    QStringList backgroundShorthandFields;
    QString listStyleShorthand;
    QStringList listStyleShorthandFields;
    // A background-image or clip declaration as read (the clip's value with its priority, and the
    // shape and four edges it gave the fields). While the fields still hold what was read, the value
    // is written as it was read: neither made into url() nor respaced.
    QString backgroundImageAsRead;
    QString clipAsRead;
    QStringList clipAsReadFields;

    // Composition options; clear() leaves them as they are.
    bool compositeBackground = false; // chkCompositeBackground
    bool useFontListQuotes = true; // chkUseFontListQuotes

    // Empties every field, the font list, the edge sets and the kept declarations.
    void clear();
    // True when a field (the pending font name included), the font list, an edge or a kept
    // declaration holds something.
    bool isEmpty() const;

    // Replaces the kept declarations with an edited list. A declaration that was there before keeps its
    // anchor; a new one whose property the catalogue writes stands right before that declaration (a
    // fallback), any other one after the catalogue's declarations.
    void setOtherDeclarations(const QList<OtherDeclaration> &edited);

    QString &field(StyleField f);
    const QString &field(StyleField f) const;
    // The member that holds a field, for callers that visit many records the same way.
    static QString StyleValues::*fieldMember(StyleField f);
    EdgeSet &edgeSet(EdgeSetId id);
    const EdgeSet &edgeSet(EdgeSetId id) const;

    bool operator==(const StyleValues &o) const;
    bool operator!=(const StyleValues &o) const { return !(*this == o); }

private:
    // Kept declarations that clear() took out of the record, with their buffers: reading the next
    // definition into the record writes its kept declarations into them instead of allocating. A
    // copy of the record starts without any.
    struct SpareDeclarations {
        QList<OtherDeclaration> items;
        SpareDeclarations() = default;
        SpareDeclarations(const SpareDeclarations &) { }
        SpareDeclarations &operator=(const SpareDeclarations &) { return *this; }
    };
    SpareDeclarations m_spareOther;
    friend void ParseDefinition(StyleValues &values, const QString &definition);
};

// Names of fields and edges as the dialog and corvanel-format show them.
// The control name of a field: "cboFontStyle", "txtBackgroundImage", "cboFontList", ...
QString StyleFieldControlName(StyleField f);
// The field whose control carries this name (exact), or nothing.
std::optional<StyleField> StyleFieldFromControlName(const QString &controlName);
// "margin", "padding", "border-width", "border-style", "border-color".
QString EdgeSetName(EdgeSetId id);
// "top", "right", "bottom", "left".
QString EdgeName(Edge e);
// All fields, edge sets and edges in their listing order.
const QList<StyleField> &AllStyleFields();
const QList<EdgeSetId> &AllEdgeSets();
const QList<Edge> &AllEdges(); // top, right, bottom, left

// The parts of a record that hold something, as name and value: lstFonts[1], lstFonts[2], ...; the
// fields by control name; the edges as SET.EDGE ("margin.top", "border-color.left"); the priorities
// as font-family.priority and clip.priority; the kept declarations as other[1], ... with the value
// "name: value".
QList<std::pair<QString, QString>> FilledValues(const StyleValues &values);

} // namespace corvanel

#pragma once

#include "css/StyleValues.h"

#include <QString>

namespace corvanel {

// The declarations the composer writes, in the order it writes them. Kept declarations are anchored to
// these numbers (OtherDeclaration::anchor).
enum DefinitionSlot : int {
    SlotFontFamily,
    SlotFontStyle,
    SlotFontVariant,
    SlotFontWeight,
    SlotFontSize,
    SlotColor,
    SlotBackgroundColor, // also the composite background and a background shorthand as read
    SlotBackgroundImage,
    SlotBackgroundRepeat,
    SlotBackgroundAttachment,
    SlotBackgroundPosition,
    SlotWordSpacing,
    SlotLetterSpacing,
    SlotTextDecoration,
    SlotVerticalAlign,
    SlotTextTransform,
    SlotTextAlign,
    SlotTextIndent,
    SlotLineHeight,
    SlotDisplay,
    SlotWhiteSpace,
    SlotListStyleType, // also a list-style shorthand as read
    SlotListStyleImage,
    SlotListStylePosition,
    SlotMarginTop, // margin top, right, bottom, left
    SlotPaddingTop = SlotMarginTop + 4,
    SlotBorderTopWidth = SlotPaddingTop + 4,
    SlotBorderStyle = SlotBorderTopWidth + 4,
    SlotBorderColor,
    SlotWidth,
    SlotHeight,
    SlotFloat,
    SlotClear,
    SlotPosition,
    SlotLeft,
    SlotTop,
    SlotVisibility,
    SlotOverflow,
    SlotZIndex,
    SlotClip,
    SlotCount
};

// How a layout wraps a definition: the text before the body, the separator in front of each
// declaration, and the text after the body. Layouts other than 1, 2 and 3 write the bare body.
struct DefinitionLayout {
    QLatin1String open;
    QLatin1String separator;
    QLatin1String close;
};
DefinitionLayout LayoutOf(int layout);

// Writes a StyleValues record as definition text in a layout (1, 2, 3; any other number gives the
// bare body). Empty when nothing is written. Normalises the background image, the border style and
// border colour edge sets and, for the clip shape "rect", the empty clip edges in place.
QString ComposeDefinition(StyleValues &values, int layout);

// Reduces an edge set to the shortest top/right/bottom/left list that CSS reads back as the same
// edges, putting filler where a position must be present but holds nothing.
void CompactEdges(EdgeSet &edges, const QString &filler);

// The font-family value the composer writes (names by their spelling or the quoting option, the
// generic family bare, the priority last); empty when neither a font nor a generic family is set.
QString ComposeFontFamily(const StyleValues &values);

// True when the record holds something that the declaration of this slot writes.
bool SlotHoldsValue(const StyleValues &values, int slot);
// True when the background (list-style) shorthand is written as it was read.
bool BackgroundShorthandApplies(const StyleValues &values);
bool ListStyleShorthandApplies(const StyleValues &values);
// The declaration this slot writes, taken out of the record: the fields it writes are emptied and the
// slots emptied with them are added to clearedSlots (a bit per slot). A shorthand written as read is
// taken whole.
OtherDeclaration TakeSlotDeclaration(StyleValues &values, int slot, quint64 &clearedSlots);
// The slot a catalogue property is written in (its first one), by name in any letter case; -1 for a
// property the catalogue does not write.
int FallbackSlot(const QString &propertyName);

} // namespace corvanel

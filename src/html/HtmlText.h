#pragma once

#include <QString>

// Small text helpers shared by the HTML logic. Offsets here are 0-based (QString's own), unlike the
// 1-based helpers of core/TextHelpers.h.
namespace corvanel {

// Lower-cases character by character with the simple case mapping, so the result has the length of
// the text and every offset found in it applies to the text itself (the counterpart of
// UpperSameLength in core/TextHelpers.h).
QString LowerSameLength(const QString &text);

// The value of an attribute whose first character is at `start` in `text`: a value opening with a
// double quote runs to the next double quote (or to `end` when there is none); any other value runs
// to the first space at or after `start`, or, without one, to the first ">" at or after `start` (or
// to `end`). The search never passes `end` (exclusive; -1 means the text's length).
QString ReadAttributeValueAt(const QString &text, qsizetype start, qsizetype end = -1);

// The text with every "<...>" cut out, trimmed of spaces.
QString StripTags(const QString &text);
// The value between the double quotes after the first "=" that follows the first occurrence of name
// (any letter case) in a tag's text; empty when there is none.
QString GetAttributeValue(const QString &tagText, const QString &name);
// From the character before the first occurrence of name (any letter case) through its closing tag
// "</NAME" and the character after it; empty when either is missing.
QString GetElementBlock(const QString &text, const QString &name);

} // namespace corvanel

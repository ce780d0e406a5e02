#pragma once

#include "html/HtmlTag.h"
#include "html/TextReplacement.h"

#include <QString>
#include <functional>
#include <optional>

namespace corvanel {

// The tag the Select style command works on: the nearest "<" before the caret through the first ">"
// after it (0-based offset and length). Nothing when no "<" stands before the caret or no ">"
// follows it. Also found when the caret stands in the text after that tag's ">".
struct TagRange {
    qsizetype start = 0;
    qsizetype length = 0;
};
std::optional<TagRange> FindTagAtCaret(const QString &text, qsizetype caret);

// Asks the user for a style for `tag` (the Select Style dialog). presetText, when not empty, is the
// notice to put into the style box before the list is built. Returns the style box's text when the
// user pressed OK, nothing when the dialog was cancelled or closed.
using StyleChooser = std::function<std::optional<QString>(const QString &tag, const QString &presetText)>;

// The notice put into the style box for a tag without a class: "No style names found!" when the
// page's style names have been collected and there are none, else "Select a style".
QString StyleBoxNotice(bool namesCollected, qsizetype styleCount);

// The tag rewritten with the chosen style: its class attribute (the attribute named "class", in
// any letter case and quotes; never one whose name merely holds the word, such as data-class) is
// taken out, and the chosen style written at the end as class="..." (or id="..." for a name
// beginning with "#"); an empty choice leaves the tag without a class. A cancelled choice gives the
// tag unchanged. The attribute is written with the name the old one had, else in the page's letter
// case.
QString ApplyStyleToTag(const QString &tag, bool namesCollected, qsizetype styleCount,
                        const StyleChooser &choose, const PageLetterCase &letterCase = {});

// The replacement Select style makes in the page text, or nothing when there is no tag at the caret.
// The replacement is given also when the tag did not change.
std::optional<TextReplacement> SelectStyleReplacement(const QString &text, qsizetype caret,
                                                      bool namesCollected, qsizetype styleCount,
                                                      const StyleChooser &choose);

// The SPAN element Insert Style writes around the selected text, in the page's letter case
// ("<SPAN class=" by default, "<span class=" for a page of lower-case tags).
QString ComposeStyledSpan(const QString &style, const QString &selectedText,
                          const PageLetterCase &letterCase = {});
// Insert Style's replacement of the selection (an empty selection inserts at the caret).
TextReplacement InsertStyleReplacement(const QString &text, qsizetype selStart, qsizetype selLength,
                                       const QString &style);

} // namespace corvanel

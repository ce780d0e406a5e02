#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace corvanel {

// One stretch of the page text in one colour. Offsets are 0-based offsets into the editor's CR LF text.
struct TagColourRun {
    qsizetype start = 0;
    qsizetype length = 0;
    QColor colour;

    friend bool operator==(const TagColourRun &a, const TagColourRun &b)
    {
        return a.start == b.start && a.length == b.length && a.colour == b.colour;
    }
};

namespace TagColours {
QColor ordinaryText(); // black
QColor tableTag(); // TABLE, TD, TR and their closing tags: dark red
QColor anchorTag(); // A and /A: dark magenta
QColor declarationTag(); // names beginning with "!": dark cyan
QColor otherTag(); // every other tag: dark green
} // namespace TagColours

// The colour for the text of one tag, from its "<" to its ">" (trimmed of spaces by the caller).
// The tag name runs from the second character to the first space (a tab or line break does not end
// it) or, without a space, to just before the last character.
QColor selectCodeColour(const QString &tagText);

// The colours of the whole page after "Apply color coding": runs in ascending order, without gaps or
// overlaps, covering [0, text.size()). Each line (text between carriage returns, with its closing
// CR) is handled on its own: a "<" starts a tag, a ">" ends the tag begun at the last "<" of the
// line, or at the line's start, or at the previous ">" of the line when a ">" came after that "<".
// Time and memory are linear in the text.
std::vector<TagColourRun> colourTagRuns(const QString &text);

} // namespace corvanel

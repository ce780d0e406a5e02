#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

namespace corvanel {

// Colours the text of a style sheet while the user types: selectors, property names, values,
// strings, comments, at-rules and the HTML markup around the rules (the STYLE tags and the "<!--"
// and "-->" marks). Spaces, braces, colons and semicolons keep the text's own colour.
//
// Each line is coloured from its own text and the state the line before it ended in (inside a
// comment, a tag, an at-rule, a declaration block, a value, a string, and how many grouping blocks
// such as @media are open), so colouring is linear in the text and a change re-colours only the lines
// whose state it changes. Colours live in the document's layout, not in its text: they are no edit,
// they never reach the text or the undo history, and they are not saved.
//
// Reading rules:
// - Comments, strings and escapes are those of the CSS scanner that the style sheet reader and the
//   definition parser read with (CssScanner): a comment runs from "/*" to the next "*/"; a string
//   ends at its closing quote or with its line, unless the line ends in an escaping "\"; a "\"
//   outside strings makes the character after it part of the name or value it stands in.
// - "<" followed by a letter, "/" or "!" outside a declaration block starts a tag, which ends at the
//   first ">" (it may span lines); comments and strings mean nothing inside it. A closing "</style"
//   tag ends the style block wherever it stands, even inside an unclosed comment, string or block:
//   what follows starts afresh.
// - "@name" outside a declaration block is an at-rule; its prelude, up to ";" or "{", is coloured as
//   a value. The blocks of @media, @supports, @document, @layer, @container and @keyframes hold
//   rules; the block of any other at-rule holds declarations.
// - Inside a declaration block, a property name runs up to ":", its value up to ";" or "}".
//   Parentheses hide nothing here: a line is coloured before the lines after it are known, and a
//   "(" left open would otherwise colour the rest of the text as one value.
class CssHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    enum class Kind {
        Plain, // spaces and punctuation: no format of its own
        Markup, // HTML tags and the "<!--" and "-->" marks
        Comment,
        AtRule, // the at-keyword, "@media"
        Selector,
        Property,
        Value,
        String,
    };

    // Colours the document's present text at once and then follows every change of it. The
    // highlighter belongs to the document, as its child.
    explicit CssHighlighter(QTextDocument *document);

    // Colours the whole text again. Prefer it to rehighlight(): a text box lays out every line again
    // after each line is coloured that way, which takes time that grows with the square of the text.
    void recolourAll();

    // The format each kind is drawn in (an empty format for Plain).
    static QTextCharFormat format(Kind kind);
    // The text colour of each kind (invalid for Plain). Every other kind has a colour of its own.
    static QColor colour(Kind kind);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace corvanel

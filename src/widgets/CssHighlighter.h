#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>

class QPlainTextEdit;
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
// A text of any length is coloured: the start of the text (or, in a text box, the lines it shows)
// at once, and the rest line after line while the program waits for the user, a few milliseconds
// at a time. A line is coloured before a text box draws it.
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
class CssHighlighter : public QObject {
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

    // Colours the document's present text and then follows every change of it. The highlighter
    // belongs to the document, as its child.
    explicit CssHighlighter(QTextDocument *document);
    // The same for the document of a text box, whose lines are coloured before the box shows them.
    explicit CssHighlighter(QPlainTextEdit *view);

    // Colours the whole text again.
    void recolourAll();
    // Colours at once every line not coloured yet.
    void colourAll();
    // True once every line is coloured.
    bool allColoured() const;

    // The format each kind is drawn in (an empty format for Plain).
    static QTextCharFormat format(Kind kind);
    // The text colour of each kind (invalid for Plain). Every other kind has a colour of its own.
    static QColor colour(Kind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onContentsChange(int from, int charsRemoved, int charsAdded);
    // Colours one line from the state the line before it ended in; true when the state the line
    // ends in changed.
    bool colourLine(QTextBlock block);
    // Colours the lines from the first one not coloured through the given line.
    void colourThrough(int blockNumber);
    // Colours the next lines for a few milliseconds, and comes back while lines are left.
    void colourSlice();
    // Tells the layout that the lines from position on changed their formats.
    void formatsChanged(int from, int to);

    // Colours the text of one line: format runs by setFormat(), the state the line ends in by
    // setCurrentBlockState().
    void highlightBlock(const QString &text);
    int previousBlockState() const { return m_previousState; }
    void setCurrentBlockState(int state) { m_currentState = state; }
    void setFormat(int start, int count, const QTextCharFormat &format);

    QTextDocument *m_document;
    QPointer<QPlainTextEdit> m_view;
    int m_coloured = 0; // the lines from the first on whose colours and states are right
    int m_blockCount = 0;
    QTimer m_slices;
    QList<QTextLayout::FormatRange> m_formats; // of the line being coloured
    int m_previousState = -1;
    int m_currentState = -1;
};

} // namespace corvanel

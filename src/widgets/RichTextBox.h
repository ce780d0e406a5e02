#pragma once

#include "widgets/ColourRun.h"

#include <QColor>
#include <QList>
#include <QPlainTextEdit> // the type of editor(), whose users need all of it
#include <QString>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace corvanel {

// A plain-text editor for page and style sheet text, with coloured stretches.
//
// Its text is always plain text: it is never read as HTML or rich text, whatever it holds. Offsets
// (the selection, the runs to colour, find) are 0-based offsets into text(), whose line breaks are
// CR LF, so a line break counts as two. An offset that falls between the CR and the LF of a break
// stands for the start of the next line. Offsets outside the text are clamped to it. Looking offsets
// up takes logarithmic time after a linear pass over the lines, which is repeated only after the text
// changes.
//
// The editor lays out only the lines it shows, so a long text opens, scrolls and takes keys as fast as
// a short one. Colours are kept line by line as format ranges, the way a syntax highlighter keeps
// them, and each line's layout takes them when the line is shown: they are no part of the text and
// no edit of it. A change of the
// text moves the colours of the lines it touches with their characters; text put in takes the colour
// of the character before it (or the colour set for typing at the caret).
//
// A long text goes into the editor in two steps: setText() puts in the start of it, more than a
// screen shows, and the rest follows a few milliseconds at a time while the program waits for the
// user, each piece appended at the end, so that the lines shown do not move. Only the view runs
// ahead of it (drawing, scrolling within the lines already in): every call of this class answers
// as if the whole text were in, and whatever needs the rest (an offset beyond it, an edit, a key,
// a drop, editor()) puts the rest in first. Putting the text in is no change by the user and no
// step of the undo history.
//
// Font and visibility are the widget's own: font(), setFont(), hide(), show().
class RichTextBox : public QWidget {
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The whole text with CR LF line breaks.
    QString text() const;
    // Replaces the whole text; line breaks may be CR LF, LF or CR. Clears colours, the undo history
    // and the selection (the caret goes to the start). Leaves modified() as it is.
    void setText(const QString &text);
    // True when text() gives back exactly this text after setText(text): its line breaks are all
    // CR LF, and it holds none of the characters the document reads as a line break.
    static bool keepsTextAsIs(const QString &text);
    // The length of text(), without building it.
    qsizetype textLength() const;
    // True while the end of the text given to setText() is still to go into the editor.
    bool filling() const;
    // Puts the rest of the text into the editor at once.
    void finishFilling();

    // The selection: its start (the caret when it is empty) and its length.
    qsizetype selStart() const;
    // Puts the caret at the offset; the selection becomes empty.
    void setSelStart(qsizetype offset);
    qsizetype selLength() const;
    // Selects length characters from selStart() on (a negative length counts as 0).
    void setSelLength(qsizetype length);
    // Selects length characters from start on.
    void setSelection(qsizetype start, qsizetype length);
    // The selected text, with CR LF line breaks.
    QString selText() const;
    // Replaces the selection with text (an empty selection inserts at the caret); the caret ends after
    // it. Line breaks may be CR LF, LF or CR.
    void setSelText(const QString &text);

    // Colouring is no edit of the text: it does not count as a change, it is no step of the undo
    // history, and it leaves that history as it was.
    //
    // Colours the selected text; with an empty selection, sets the colour of the text typed next.
    void setSelColor(const QColor &colour);
    // Colours every run, keeping the selection and the place the view is scrolled to. Runs may come
    // in any order and may overlap (a later run wins); parts outside the text are ignored.
    void applyColourRuns(const std::vector<ColourRun> &runs);
    // The colour of the character at the offset (the text colour when it was never coloured).
    QColor colourAt(qsizetype offset) const;

    // The 0-based display line on which the offset lies, counting each wrapped piece of a long line.
    // A line break lies on the line it ends.
    qsizetype lineFromChar(qsizetype offset) const;

    // The width in pixels at which lines wrap; 0 wraps them at the box's own width.
    void setRightMargin(int pixels);
    int rightMargin() const;

    // Searches from the offset start to the end of the text. Whole words: the match has no letter,
    // digit or "_" just before or after it. Selects and returns the offset of the first match, or
    // returns -1 and leaves the selection when there is none (or text is empty).
    qsizetype find(const QString &text, qsizetype start, bool wholeWord, bool matchCase);

    // True once the user has changed the text (typing, deleting, cutting, pasting, dropping, undoing);
    // changes made through this class's own setters leave it alone.
    bool modified() const;
    void setModified(bool modified);

    // Whether the box keeps its own undo history (the default). A box whose document keeps the
    // history has none: the Undo and Redo keys are left to the window's actions, and every change
    // the user makes is reported by textEditedByUser.
    void setOwnUndoHistory(bool own);
    bool ownUndoHistory() const { return m_ownUndo; }

    // Whether the selection disappears while the box has no focus (false: it stays visible).
    bool hideSelection() const;
    void setHideSelection(bool hide);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // The editor inside, for focus, geometry and event filters, with the whole text in it (a text
    // still going in is finished first). Never give it text through its own setters (appendHtml()
    // would read markup).
    QPlainTextEdit *editor() const;

signals:
    // The text changed, by the user or through the setters (colouring does not count).
    void textChanged();
    // The user changed the text; modified() is now true.
    void textChangedByUser();
    // The user changed the text: at the offset position of text(), removedUnits characters of the
    // text before the change gave way to inserted (CR LF line breaks). removedUnits counts a CR LF
    // line break as one: the document that holds the text before the change knows its length in
    // text() (see TextChangeFromBox). Not emitted for changes made through this class's setters.
    void textEditedByUser(qsizetype position, qsizetype removedUnits, const QString &inserted);
    // The user double-clicked in the text.
    void doubleClicked();
    // The user asked for a context menu (right mouse button or menu key), at a global position.
    void contextMenuRequested(const QPoint &globalPos);
    // The editor received the keyboard focus.
    void focusEntered();

private:
    class Editor;

    // The colours of one line: its format ranges, the line's length when they were set, and whether
    // its layout has them (a line takes them when it is shown).
    struct LineColours {
        QList<QTextLayout::FormatRange> ranges;
        int length = 0;
        bool shown = true;
    };

    // Runs given while the text goes in, for the part of it still to come: applied in order as
    // their characters arrive. carried holds the runs that reach beyond the text put in so far.
    struct LaterRuns {
        std::vector<ColourRun> runs; // by their starts
        size_t next = 0; // the first run none of whose characters are in yet
        std::vector<ColourRun> carried;
    };

    void onContentsChange(int from, int charsRemoved, int charsAdded);
    // The length of the text the editor holds so far (all of text() unless filling()).
    qsizetype filledLength() const;
    // Puts the rest of the text in first when the offset lies beyond the text put in so far.
    void fillThrough(qsizetype offset) const;
    // Appends the text still to go in, piece after piece, until the offset end of it or until the
    // time is up (negative: no limit).
    void appendPieces(qsizetype end, int milliseconds);
    // One slice of putting the text in, while the program waits.
    void fillSlice();
    // Gives the characters that came in between the two offsets of text() the runs meant for them.
    void applyLaterRuns(qsizetype from, qsizetype to);
    // Colours the runs over the text the editor holds.
    void colourRuns(const std::vector<ColourRun> &runs);
    // Adds the colours of the lines appended at the end (they have none).
    void addAppendedLines();
    // Moves the colours of the lines a change touched with their characters.
    void moveColours(int from, int charsRemoved, int charsAdded);
    // Starts keeping colours of the box's own, one entry per line.
    void startColours();
    void dropColours();
    // Gives the lines about to be drawn the colours their layouts do not have yet.
    void showColours(const QTextBlock &first, int lines);
    const std::vector<int> &blockStarts() const;
    // The document position of a text offset; one between a CR and its LF goes to the next line's
    // start, or with towardLineEnd to the end of its own line.
    int toDocument(qsizetype offset, bool towardLineEnd = false) const;
    // toDocument() for offsets that mostly grow: the search goes on from the line given, which it
    // updates (any other value starts a new search). characterCount is the document's.
    int toDocumentFrom(qsizetype offset, size_t &line, int characterCount, bool towardLineEnd = false) const;
    qsizetype fromDocument(int position) const;
    void applySelectionPalette();

    Editor *m_editor;
    mutable std::vector<int> m_blockStarts; // document position of each line; empty when stale
    // The colours given to the box, line by line; empty while it has none of its own (a highlighter
    // may colour the lines then). Kept beside the layouts: a change that joins lines deletes the
    // layouts of all but the first before the box hears of it.
    std::vector<LineColours> m_lines;
    bool m_hasColours = false;
    QColor m_typingColour; // the colour of text typed next at m_typingAt (invalid: none)
    int m_typingAt = -1;
    int m_programmatic = 0; // > 0 while this class changes the document itself
    bool m_programmaticTextChange = false;
    bool m_modified = false;
    bool m_ownUndo = true;
    bool m_hideSelection = false;
    int m_rightMargin = 0;

    // While filling(): the whole text with LF breaks, of which m_fillAt characters are in the editor.
    QString m_pending;
    qsizetype m_fillAt = 0;
    mutable qsizetype m_pendingBreaks = -1; // line breaks in the whole of m_pending; -1 until counted
    std::vector<LaterRuns> m_laterRuns;
    QTimer m_fillTimer;
    bool m_appending = false; // a piece of the text is going in
};

} // namespace corvanel

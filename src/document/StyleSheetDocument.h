#pragma once

#include "core/IoError.h"
#include "css/DefinitionFormatter.h"
#include "css/clsStyleFile.h"
#include "document/Document.h"
#include "document/TextChange.h"

#include <QString>

namespace corvanel {

class colSettings;

// How the line breaks of a file were written when it was read.
enum class LineBreakStyle {
    None, // the text holds no line break (also a new style sheet)
    CrLf,
    Lf,
    Mixed,
};

// The style sheet as it stood before or after one step of the history: entries, header, the text
// the entries were read from, the text shown, and whether that text changed since the entries were
// read from it.
struct StyleSheetState {
    clsStyleFile sheet;
    QString text;
    bool textChanged = false;
};

// One style sheet: its entries and header (kept in a clsStyleFile that is the document's storage;
// its file name and encoding are the document's own, held once, in Document), the text the text pane
// shows and whether that text changed since the entries were last read from it, the layout its
// definitions are written in, and its history. Every change a user makes goes through one of the
// commands below and becomes one step of the undo stack; views listen to the change signals and
// hold no copy of the data.
//
// List and text are kept in step by two rules that the views apply: text that changed is read into
// the entries (rebuildEntriesFromText) before the entries are used again; every change of an entry
// or of the header puts the entries' composed text into the text.
class StyleSheetDocument : public Document {
    Q_OBJECT

public:
    explicit StyleSheetDocument(QObject *parent = nullptr);
    ~StyleSheetDocument() override;

    // The settings the writer reads "Use Hidden Style entry" from (not owned; may be null).
    void setSettings(colSettings *settings);
    colSettings *settings() const { return m_settings; }
    // The composition options shared with the entry editor (not owned; null: the defaults).
    void setCompositionOptions(const CompositionOptions *options) { m_options = options; }
    // The layout (1, 2 or 3) definitions are written in.
    qint16 formatStyle() const { return m_formatStyle; }
    void setFormatStyle(qint16 layout) { m_formatStyle = layout; }
    // How definitions are read and written now: the layout and the shared options.
    DefinitionFormatter formatter() const;

    // Reads the style sheet from a file: its entries, header and encoding; the text becomes the
    // composed style sheet (or, without entries, the text read). The history is emptied and the
    // document is unmodified. A file that cannot be read is returned as an error and changes
    // nothing. An empty path starts a new style sheet.
    IoError load(const QString &path);
    // A new, empty style sheet without a file.
    void startNew();
    // Reads entries and header from a text (a page's STYLE block) as a new content, without history.
    // Empty text changes nothing.
    void readFromText(const QString &text);

    const clsStyleFile &styleSheet() const { return m_sheet; }
    const colStyles &entries() const { return m_sheet.m_Styles; }
    qsizetype entryCount() const { return m_sheet.m_Styles.Count(); }
    // The entry at a 0-based index; nullptr outside the entries.
    colStyles::Entry entryAt(qsizetype index) const { return m_sheet.m_Styles.Item(index + 1); }
    // The 0-based index of the first entry whose name equals the name exactly; -1 when none does.
    qsizetype indexOfName(const QString &name) const;
    QString header() const { return m_sheet.Header(); }
    QString rawFileContents() const { return m_sheet.RawFileContents(); }
    // The whole style sheet composed from header and entries, as it would be written.
    QString composedText() const;
    LineBreakStyle lineBreaks() const { return m_lineBreaks; }

    // The text the text pane shows.
    QString text() const { return m_text; }
    // True when the text changed since the entries were last read from it or composed into it.
    bool isTextChanged() const { return m_textChanged; }
    // The text pane could not hold the text exactly (its line breaks) and shows this instead: the
    // document takes it as its text, outside the history.
    void setShownText(const QString &text);

    // Reads the text into the entries when it changed since they were last read (or always, with
    // force). Not a step of the history: it only brings the entries up to the text; undoing the typing
    // before it brings the entries back as well.
    void rebuildEntriesFromText(bool force = false);

    // The user's changes, each one undoable step. Indexes are 0-based; an index outside the entries
    // changes nothing. Every step puts the composed text into the text.
    // "Edit H1": the entry's name, definition and comment (without its marks, or with them).
    void editEntry(qsizetype index, const QString &name, const QString &definition, const QString &comment);
    // "New style .note": appends an entry.
    void newEntry(const QString &name, const QString &definition, const QString &comment);
    // "Remove .btn".
    void removeEntry(qsizetype index);
    // "Rename P to p".
    void renameEntry(qsizetype index, const QString &newName);
    // "Change style sheet header".
    void changeHeader(const QString &header);
    // "Typing": a change the user made in the text pane, which already shows it.
    void typeText(const TextChange &change);
    // A change of the text made by a command of the text pane (the find bar's Replace and Replace
    // all), not shown there yet: one step of its own, named stepName.
    void replaceText(const TextChange &change, const QString &stepName);

    // Writes the entries: when the text differs from the composed style sheet it is read into the
    // entries first. It asks first (see SaveQuestions) when the file changed on disk since it was
    // read or saved, and when the encoding cannot hold the text; a No cancels the save
    // (IoErrorNumber::Cancelled). On success the document takes the path as its file name and is
    // unmodified; a failure is returned and the file on disk is as it was.
    IoError saveEntries(const QString &path, const SaveQuestions &ask = {});
    // Writes the text as it stands, ended by one line break; as saveEntries otherwise.
    IoError saveText(const QString &path, const SaveQuestions &ask = {});
    // Writes the text so, and changes nothing in the document.
    IoError writeText(const QString &path) const;

signals:
    // Entries were added at first (0-based), count of them.
    void entriesInserted(qsizetype first, qsizetype count);
    void entriesRemoved(qsizetype first, qsizetype count);
    // The entry at the index has another name, definition or comment.
    void entryChanged(qsizetype index);
    void headerChanged();
    // The text changed: `change` turns the text before into the text now.
    void textChanged(const TextChange &change);
    // Everything may have changed (read anew, or the entries read from the text).
    void reset();

protected:
    IoError reloadFromDisk() override;

private:
    friend class StyleSheetCommand;
    friend class StyleSheetTypingCommand;

    // Takes what was read from the file: entries, header, text, encoding and line breaks.
    void takeContents(const TextFileContents &contents);
    StyleSheetState state() const;
    void restore(const StyleSheetState &state);
    // The sheet with the formatter and settings the writer uses now.
    void prepareWriter() const;
    // Pushes the step that turns the state now into `after`.
    void pushChange(const QString &text, StyleSheetState after, int kind, qsizetype index);
    void applyTextChange(const TextChange &change);
    // The entries are about to change outside the history: the typing step the document stands
    // after keeps what they were, so that undoing it brings them back.
    void entriesLeaveHistory();

    mutable clsStyleFile m_sheet;
    QString m_text;
    bool m_textChanged = false;
    LineBreakStyle m_lineBreaks = LineBreakStyle::None;
    qint16 m_formatStyle = 1;
    const CompositionOptions *m_options = nullptr;
    colSettings *m_settings = nullptr;
};

} // namespace corvanel

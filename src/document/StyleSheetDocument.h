#pragma once

#include "core/IoError.h"
#include "css/DefinitionFormatter.h"
#include "css/StyleSheetText.h"
#include "css/colStyles.h"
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

// One style sheet: its text, which is what a save writes, and the entries read from that text
// (StyleSheetText), kept in step after every change by reading again only the entries around it, so
// that a key typed into a large sheet costs little. Every change a user makes (an edit through the list or the
// entry editor, a rename, a removal, a new entry, the header, Reformat all entries, typing) is a
// change of the text, one step of the undo stack: undoing and redoing put the text back exactly, and
// the entries follow it. An edit changes only the text of the entry it names.
//
// The text is kept in the form the text pane shows it: every line break a CR LF. The file's own line
// break (LF or CR LF) is written back on save; a file whose line breaks the text pane cannot hold
// as they are (mixed breaks, a lone CR) is written back exactly as it was read as long as its text
// is unchanged. Views listen to the change signals and hold no copy of the data.
class StyleSheetDocument : public Document {
    Q_OBJECT

public:
    explicit StyleSheetDocument(QObject *parent = nullptr);
    ~StyleSheetDocument() override;

    // The settings "Use Hidden Style entry" and "CSS file extension" are read from (not owned; may be
    // null).
    void setSettings(colSettings *settings);
    colSettings *settings() const { return m_settings; }
    // The composition options shared with the entry editor (not owned; null: the defaults).
    void setCompositionOptions(const CompositionOptions *options) { m_options = options; }
    // The layout (1, 2 or 3) definitions are written in.
    qint16 formatStyle() const { return m_formatStyle; }
    void setFormatStyle(qint16 layout) { m_formatStyle = layout; }
    // How definitions are read and written now: the layout and the shared options.
    DefinitionFormatter formatter() const;

    // Reads the style sheet from a file: its text as written, its encoding and line breaks, and the
    // entries read from it. A file without a STYLE block whose extension is not the style sheet
    // extension is read as CSS only after the user said so ("File validation", asked once per file
    // in a session); otherwise its whole text is one entry kept as read. The history is emptied and
    // the document is unmodified. A file that cannot be read is returned as an error and changes
    // nothing. An empty path starts a new style sheet.
    IoError load(const QString &path);
    // A new, empty style sheet without a file: plain CSS with LF line breaks, or a STYLE block when
    // the setting "New style sheet as STYLE block" says so.
    void startNew();
    // A new, empty style sheet without a file, as an HTML STYLE block (a page's style sheet).
    void startNewStyleBlock();
    // Takes a text (a page's STYLE block) as a new content, without history. Empty text changes
    // nothing.
    void readFromText(const QString &text);

    // The text read into entries, with their places.
    const StyleSheetText &sheetText() const { return m_sheet; }
    const colStyles &entries() const { return m_styles; }
    qsizetype entryCount() const { return m_styles.Count(); }
    // The entry at a 0-based index; nullptr outside the entries.
    colStyles::Entry entryAt(qsizetype index) const { return m_styles.Item(index + 1); }
    // The 0-based index of the first entry whose name equals the name exactly; -1 when none does.
    qsizetype indexOfName(const QString &name) const;
    // The STYLE tag; the default header for plain CSS.
    QString header() const;
    SheetForm form() const { return m_sheet.form; }
    LineBreakStyle lineBreaks() const { return m_lineBreaks; }

    // The text, in the text pane's form (CR LF line breaks).
    const QString &text() const { return m_sheet.text; }
    // The text as a save writes it: the file's line breaks, or the file's text as it was read while
    // the text is as it was read.
    QString fileText() const;
    // The text pane could not hold the text exactly (its line breaks) and shows this instead: the
    // document takes it as its text, outside the history. A save without a change still writes the
    // file as it was read.
    void setShownText(const QString &text);

    // The user's changes, each one undoable step. Indexes are 0-based; an index outside the entries,
    // or a change that changes nothing, makes no step.
    // "Edit H1": the entry's name, definition and comment. A definition that differs from the
    // entry's is composed in the layout of now; only what differs is written.
    void editEntry(qsizetype index, const QString &name, const QString &definition, const QString &comment);
    // "New style .note": an entry after the last one.
    void newEntry(const QString &name, const QString &definition, const QString &comment);
    // "Remove .btn".
    void removeEntry(qsizetype index);
    // "Rename P to p".
    void renameEntry(qsizetype index, const QString &newName);
    // "Change style sheet header"; a plain CSS text is put inside a STYLE block with that header.
    void changeHeader(const QString &header);
    // "Reformat all entries": every entry the editor composes is composed in the layout of now.
    void reformatAll();
    // "Typing": a change the user made in the text pane, which already shows it.
    void typeText(const TextChange &change);
    // A change of the text made by a command of the text pane (the find bar's Replace and Replace
    // all), not shown there yet: one step of its own, named stepName.
    void replaceText(const TextChange &change, const QString &stepName);

    // Writes fileText() to the path. It asks first (see SaveQuestions) when the file changed on disk
    // since it was read or saved, and when the encoding cannot hold the text; a No cancels the save
    // (IoErrorNumber::Cancelled). On success the document takes the path as its file name and is
    // unmodified; a failure is returned and the file on disk is as it was.
    IoError save(const QString &path, const SaveQuestions &ask = {});
    // Writes fileText() so, and changes nothing in the document.
    IoError writeText(const QString &path) const;

    // The "File validation" answers of this session, forgotten (for tests).
    static void forgetValidationAnswers();

signals:
    // Entries were added at first (0-based), count of them.
    void entriesInserted(qsizetype first, qsizetype count);
    void entriesRemoved(qsizetype first, qsizetype count);
    // The entry at the index has another name, definition or comment.
    void entryChanged(qsizetype index);
    void headerChanged();
    // The text changed: `change` turns the text before into the text now.
    void textChanged(const TextChange &change);
    // Everything may have changed (read anew, or many entries at once).
    void reset();

protected:
    IoError reloadFromDisk() override;

private:
    // A definition as the document writes it: in the layout of now (the declarations in the order
    // the user arranged them, when only that order differs from Corvanel's).
    QString inLayout(const QString &definition) const;
    // Takes what was read from the file: text, encoding and line breaks; the entries are read.
    void takeContents(const TextFileContents &contents, bool readAsCss);
    // Whether a text read from the path is read as CSS (it may ask the user).
    bool readsAsCss(const QString &path, const QString &text) const;
    // Takes a whole new text (outside the history): the file form and the text pane's form.
    void takeText(const QString &fileText, bool readAsCss);
    // Reads the entries from a whole new text.
    void readEntries(const QString &text);
    // Pushes a step for a change of the text (nothing for an empty change).
    void pushChange(const QString &caption, const TextChange &change);
    // Puts a change into the text, reads the entries again and tells the views what changed.
    void applyTextChange(const TextChange &change);

    StyleSheetText m_sheet; // the text (CR LF line breaks) and its entries
    colStyles m_styles;
    QString m_readText; // the text pane's form of the text as read
    QString m_fileTextAsRead; // the file's text as read
    QString m_fileLineBreak = QStringLiteral("\n");
    bool m_readAsCss = true;
    LineBreakStyle m_lineBreaks = LineBreakStyle::None;
    qint16 m_formatStyle = 1;
    const CompositionOptions *m_options = nullptr;
    colSettings *m_settings = nullptr;
};

} // namespace corvanel

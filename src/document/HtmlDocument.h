#pragma once

#include "core/IoError.h"
#include "document/Document.h"
#include "document/TextChange.h"
#include "html/StyleCollection.h"
#include "html/StyleCommands.h"

#include <QString>

namespace corvanel {

// A page text with the line breaks the text box gives back: every CR LF, lone CR, lone LF and
// every other character the box reads as a line break (U+2029, U+FDD0, U+FDD1) becomes one CR LF.
QString PageTextWithCrLfBreaks(const QString &text);

// An HTML page: its text as the HTML window's text box holds it (CR LF line breaks), its file,
// encoding and line-break style, the style sheets it uses, and the history of its changes. Each
// change is one step of the undo stack: the user's typing ("Typing", merged while typing on) and the
// page commands ("Change page header", "Apply class <name>", "Insert SPAN"). Views show text() and
// follow textChanged and textReset; they change the page only through this class.
class HtmlDocument : public Document {
    Q_OBJECT

public:
    // loader reads the style sheets the page uses (see StyleCollection).
    explicit HtmlDocument(StyleSheetLoader loader = LoadStyleSheetEntries, QObject *parent = nullptr);
    ~HtmlDocument() override;

    // The page text, CR LF line breaks.
    const QString &text() const { return m_text; }

    // The line breaks the page is written with: LF only for a page read so, else CR LF.
    bool writesLfOnly() const { return m_lfOnly; }
    // Sets the line breaks the next save writes (a page taken back from a recovery copy).
    void setWritesLfOnly(bool lfOnly) { m_lfOnly = lfOnly; }

    // Reads the page: its text, encoding and line-break style, with no history; the document is then
    // clean and named after the path. On failure the document stays as it was.
    IoError load(const QString &path);
    // Writes the page to path in its encoding and line-break style, ending with one line break. It
    // asks first (see SaveQuestions) when the file changed on disk since it was read or saved, and
    // when the encoding cannot hold the text; a No cancels the save (IoErrorNumber::Cancelled). After
    // a Yes to writing UTF-8 it offers to make the page declare UTF-8 (updateCharset); a Yes there
    // is one step of the history, "Change page charset", made before the page is written. On
    // success the path becomes the file name and the document is clean; on failure the file on
    // disk and the document stay as they were (still modified when they were).
    IoError save(const QString &path, const SaveQuestions &ask = {});
    // The bytes' text that save writes: the page in its line-break style with the final line break
    // added when it is missing (saving again never grows the file).
    QString textToWrite() const;

    // Puts a whole new text in place (line breaks as PageTextWithCrLfBreaks gives them). The
    // history is cleared; a modified document stays modified, a clean one clean.
    void resetText(const QString &text);

    // The user changed the text in a view, which already shows the change; the document takes it
    // as a "Typing" step.
    void typed(const TextChange &change);
    // A change of the text made by a command of the view (the find bar's Replace and Replace all),
    // not shown there yet: one step of its own, named stepName.
    void replaceText(const TextChange &change, const QString &stepName);

    // The page's HEAD element without its closing tag (empty when there is none).
    QString HeaderTagContents() const;
    // "Change page header": puts header in place of the HEAD element (or inserts it), then collects
    // the page's styles again. Undoing and redoing it collect them again too.
    void changeHeader(const QString &header);
    // "Change page header" as one change of the text (see HtmlHeadText::changeTo), then collects
    // the page's styles again.
    void changeHeader(const TextReplacement &change);
    // Select style on the tag at the caret: asks choose for the style and, when the user chose one,
    // rewrites the tag as "Apply class <name>" ("Remove class" for an empty choice), also when the
    // tag stays as it was. Returns false when there is no tag at the caret or the choice was
    // cancelled; the text is then unchanged.
    bool applyClassAtCaret(qsizetype caret, const StyleChooser &choose);
    // "Insert SPAN": wraps length characters from start (an empty selection: inserts at start) in a
    // SPAN of the class style.
    void insertSpan(qsizetype start, qsizetype length, const QString &style);

    // The styles collected from the page's style sheets.
    const StyleCollection &Styles() const { return m_styles; }
    // Collects them again from the page text and the files it names.
    void ExamineStyles();
    // Drops the style sheets read (the window closes).
    void dropStyles();

signals:
    // A command (or its undo) changed the text: change.removed at change.position gave way to
    // change.inserted. Also emitted for typing, which the view that reported it already shows.
    void textChanged(const TextChange &change);
    // The whole text was replaced (read from a file, or resetText).
    void textReset();

protected:
    IoError reloadFromDisk() override;

private:
    void pushCommand(const QString &text, const TextChange &change, bool examineStyles = false);
    void apply(const TextChange &change);

    StyleSheetLoader m_loader;
    QString m_text;
    bool m_lfOnly = false;
    StyleCollection m_styles;
};

} // namespace corvanel

#pragma once

#include "core/TextChange.h"
#include "css/DefinitionFormatter.h"
#include "css/clsStyle.h"
#include "css/colStyles.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace corvanel {

// How a style sheet's text is laid out around its rules.
enum class SheetForm {
    Css, // plain CSS: the whole text is rules
    StyleBlock, // an HTML STYLE block (alone or in a page): rules between the header and "</style>"
};

// One entry of a style sheet text: its kind and where its own text stands, its selector (or
// statement) through "}" (or ";"), as [start, end) 0-based in the text read. Everything else about
// it follows from the text: its pieces (SpansOf) and the entry as the list shows it (StyleOf) are
// worked out when asked for, so that a sheet of millions of small rules takes little beside its
// text. Positions stay below 2^53.
struct SheetEntry {
    enum Kind : quint8 {
        Rule, // a selector and its definition, composed by the editor
        Nested, // a block holding blocks (@media, @keyframes, nested rules), kept as read
        Statement, // @charset, @import...: the statement through its ";", kept as read
        Unread, // text the reader could not cut into entries, kept as read
    };
    SheetEntry() : commented(false), end(0) { }
    SheetEntry(Kind k, qsizetype from, qsizetype to) : start(from), kind(k), commented(false), end(to) { }

    qsizetype start = 0;
    Kind kind = Rule;
    // The list shows the first comment after the entry with it (it starts before the next entry's
    // "{" or ";").
    bool commented : 1;
    qsizetype end : 54; // shares its eight bytes with the kind and the mark
};
static_assert(sizeof(SheetEntry) == 16, "a sheet entry is two words");

// Where the pieces of an entry stand; every span is [start, end).
struct EntrySpans {
    qsizetype start = 0; // the entry's own text
    qsizetype end = 0;
    qsizetype nameStart = 0; // the selector as written, spaces at both ends left out
    qsizetype nameEnd = 0;
    qsizetype definitionStart = 0; // "{" through "}"; empty for statements and unread text
    qsizetype definitionEnd = 0;
    qsizetype commentStart = -1; // the comment the list shows, "/*" through "*/"; -1 without one
    qsizetype commentEnd = -1;
};

// A comment the list shows with an entry, found elsewhere than after it: the entry is the one that
// starts at entryStart; the comment runs from its "/*" at start through the first "*/" after it.
struct EntryComment {
    qsizetype entryStart = -1;
    qsizetype start = -1;
};

// Which entries an edit of the text replaced: `removed` entries from `first` on gave way to
// `inserted` new ones.
struct EntrySplice {
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

// A style sheet's text read into entries with their places, and the form of the text around them.
// Reading is linear in the text and changes nothing: the text stays exactly as given.
struct StyleSheetText {
    QString text;
    SheetForm form = SheetForm::Css;
    QString lineBreak = QStringLiteral("\n"); // the line break the text uses: "\n" or "\r\n"
    QString header; // the STYLE tag as written (StyleBlock form)
    qsizetype headerStart = -1;
    qsizetype headerEnd = -1;
    qsizetype rulesStart = 0; // the rules stand here: after the header and "<!--", before "-->"
    qsizetype rulesEnd = 0;
    std::deque<SheetEntry> entries; // in the order of the text, without the hidden entry
    // The comment of the text's first entry when it stands before the entry's name or inside its
    // definition (the first entry takes one there when none follows it).
    EntryComment leadComment;
    qsizetype hiddenStart = -1; // the hidden placeholder entry, when the text holds one
    qsizetype hiddenEnd = -1;
    bool bracesMatch = true;
    qsizetype problemLine = 0; // 1-based line where an unmatched brace stands; 0 when they match
    // How the text was read, for Apply.
    bool readAsCss = true;
    bool parenthesesHide = true; // false when an unclosed "(" made braces inside parentheses count
    qsizetype strayAt = -1; // the first "}" without its "{"
    qsizetype unclosedAt = -1; // the entry whose block is never closed, and its "{"
    qsizetype unclosedOpen = -1;

    // Reads a style sheet text. A text without a STYLE block is read as CSS when readAsCss is true;
    // otherwise it becomes one entry kept as read.
    static StyleSheetText Read(const QString &text, bool readAsCss = true);
    // Makes the change in the text and reads the entries again as Read would, but only those around
    // the change where it can: the others are kept, moved by the change's length. Besides reading
    // those entries it only moves the places of the later ones (and, while a "(" is never closed,
    // counts the parentheses once); a change that could make or end a STYLE block, or that opens or
    // closes the last unclosed "(", reads everything again. Returns which entries were replaced.
    EntrySplice Apply(const TextChange &change);
    // True when the text holds a STYLE block (the form Read gives it).
    static bool HoldsStyleBlock(const QString &text);

    // The places of the pieces of an entry (0-based index in entries).
    EntrySpans SpansOf(qsizetype index) const;
    // The entry as the list shows it: its name, definition and comment, made from the text.
    std::shared_ptr<clsStyle> StyleOf(qsizetype index) const;
    // The entry's name as the list shows it (the StyleName of StyleOf).
    QString NameOf(qsizetype index) const;

    // Every entry as StyleOf makes it.
    colStyles Styles() const;
    // The 0-based index of the first entry of that name (as the list shows it); -1 when none has it.
    qsizetype IndexOfName(const QString &name) const;
};

// The line break a text mostly uses: "\r\n" when its first line break is one, else "\n".
QString LineBreakOf(QStringView text);

// The edits of a style sheet text. Each returns the change of sheet.text that makes it and touches
// nothing outside what it names; the definitions given are written as they stand (compose them
// first), their line breaks turned into the text's own. An index outside the entries gives an empty
// change.

// The entry's name, definition and comment: only the pieces that differ from what the list shows are
// replaced (a changed definition rewrites the whole entry in the composed form, where it stood).
TextChange EditEntryChange(const StyleSheetText &sheet, qsizetype index, const QString &name,
                           const QString &definition, const QString &comment);
// Only the selector.
TextChange RenameEntryChange(const StyleSheetText &sheet, qsizetype index, const QString &name);
// The entry's own text, with its line and line break when it stood alone on its lines.
TextChange RemoveEntryChange(const StyleSheetText &sheet, qsizetype index);
// A new entry after the last one.
TextChange NewEntryChange(const StyleSheetText &sheet, const QString &name, const QString &definition,
                          const QString &comment);
// The STYLE tag; a plain CSS text is put inside a STYLE block with that header.
TextChange HeaderChange(const StyleSheetText &sheet, const QString &header);
// Every entry the editor composes, composed in place through the formatter; everything between the
// entries (comments, blank lines) and the entries kept as read stay as they are. In a STYLE block
// the hidden entry is put before the first rule when hiddenEntry is true and the block has none, and
// taken out when it is false.
QString ReformattedText(const StyleSheetText &sheet, const DefinitionFormatter &formatter, bool hiddenEntry);
// The same text handed to `write` piece by piece, in order, as it is composed; stops and returns
// false as soon as `write` returns false.
bool WriteReformattedText(const StyleSheetText &sheet, const DefinitionFormatter &formatter, bool hiddenEntry,
                          const std::function<bool(QStringView)> &write);

// The message shown when the braces of a text do not match, naming the line of the problem.
QString BraceProblemMessage(qsizetype line);

// The "File validation" question, asked before a text without a STYLE block is read as CSS, and its
// title; the question names the file.
QString FileValidationQuestion(const QString &fileName);
QString FileValidationTitle();

// The text of a new, empty style sheet in the STYLE block form, with the hidden entry or without it.
QString NewStyleBlockText(const QString &header, bool hiddenEntry, const QString &lineBreak);

} // namespace corvanel

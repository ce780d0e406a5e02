#pragma once

#include "core/IoError.h"
#include "core/TextFile.h"
#include "css/DefinitionFormatter.h"
#include "css/colStyles.h"

#include <QString>

#include <optional>

namespace corvanel {

class colSettings;

// One style sheet in memory: the file it came from, its header (the opening STYLE tag), the text its
// entries were read from, and the entries. The file format is an HTML STYLE block whose rules stand
// inside an HTML comment; the reader also takes the block out of an HTML page's HEAD and, after
// asking, takes a bare CSS file.
class clsStyleFile {
public:
    clsStyleFile();

    // The entries, in the order in which they stand in the text.
    colStyles m_Styles;

    // Reads the whole file and its entries; FileName becomes the path. An empty path changes
    // nothing. A file that cannot be read is returned as an error and leaves the object as it was.
    IoError LoadFile(const QString &path);
    // Reads the entries from a text (typed or pasted); FileName and Encoding do not change.
    void AcceptStyleEntries(const QString &text);

    QString Header() const { return m_header; }
    void SetHeader(const QString &header) { m_header = header; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // The text the entries were last read from, after the STYLE block was taken out of it.
    QString RawFileContents() const { return m_rawFileContents; }
    // The value of the title attribute of the header, or empty text.
    QString FileTitle() const;
    // Back to the state of a new object (the formatter and settings stay set).
    void Initialise();

    // The encoding the file was read in; Save writes in it. Utf8 for a style sheet never read.
    TextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // The whole style sheet as text: header, "<!--", the placeholder entry when the setting
    // "Use Hidden Style entry" is "-1" (after the statements that lead the sheet), every entry with
    // its definition composed through the formatter, "-->" and "</style>", each line ended by CR LF.
    // Entries kept as read (nested blocks, statements) are written unchanged; a statement stands
    // on its own line with its comment after it.
    QString StyleDefs() const;
    // Writes StyleDefs and one more line break to the path (FileName when the path is empty)
    // atomically, in Encoding(). With neither path nor FileName nothing is written. On success
    // FileName becomes the path; a failed write is returned as an error, FileName keeps its value
    // and the file on disk is as it was.
    IoError Save(const QString &path = QString());

    // How the writer reads and writes every definition (layout and options). With none, each
    // StyleText is written as it stands.
    void SetFormatter(std::optional<DefinitionFormatter> formatter) { m_formatter = std::move(formatter); }
    const std::optional<DefinitionFormatter> &Formatter() const { return m_formatter; }
    // The settings the writer reads "Use Hidden Style entry" from (not owned). With none, the
    // setting's default "-1" holds.
    void SetSettings(colSettings *settings) { m_settings = settings; }
    colSettings *Settings() const { return m_settings; }

    static QString DefaultHeader();
    static QString HiddenPlaceholderName(); // ".StyleSheetHiddenPlaceHolder"
    static QString HiddenPlaceholderText(); // "{ display: none; }"

    // The selector of a name piece: comments removed (an unclosed "/*" drops the rest), then the
    // HTML comment marks "<!--", "-->" and tags, then spaces, tabs and line breaks at both ends.
    // Every other character stays ("UL > LI", "*", "a[href]", ":not(.x)").
    static QString CleanStyleName(const QString &namePiece);

private:
    void ParseRawContents();
    void IsolateStyleBlock();
    void ReadHeader();
    void ReadStyleEntries();
    void RemoveHiddenPlaceholder();

    QString m_fileName;
    QString m_header;
    QString m_rawFileContents;
    TextEncoding m_encoding = TextEncoding::Utf8;
    std::optional<DefinitionFormatter> m_formatter;
    colSettings *m_settings = nullptr;
};

} // namespace corvanel

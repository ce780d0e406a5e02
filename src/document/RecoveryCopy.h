#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace corvanel {

// The kind of document a recovery copy was taken of.
enum class RecoveryKind {
    StyleSheet = 1,
    Html = 2,
};

// What Corvanel keeps of a document with unsaved changes, so that a crash or a power cut loses
// nothing typed: the text as the document held it, its file (empty for a document never saved) and
// its caption, how it is written (encoding and line breaks), when the copy was taken, and what the
// file on disk was when the document last read or saved it.
struct RecoveryCopy {
    RecoveryKind kind = RecoveryKind::StyleSheet;
    QString fileName;
    QString caption;
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    QString lineBreaks; // "crlf", "lf", "mixed" or "none"
    QDateTime time; // UTC
    FileStamp diskStamp; // exists is false for a document without a file on disk
};

// The format a copy is written in: a header of "name: value" lines behind a first line that names
// the format and its version, an empty line, then the text in UTF-8. The header holds the length
// and a SHA-256 of the text, so that a copy cut short or damaged on the disk is told from a whole
// one. A later Corvanel that changes the format raises the version; this one reads only its own.
namespace RecoveryFormat {
constexpr int Version = 1;
// The first line of every copy (without its line break).
QByteArray Signature();
// The extension of the copies' files.
QString Extension();
} // namespace RecoveryFormat

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy);

struct RecoveryRead {
    enum class Problem {
        None,
        NotACopy, // not a recovery copy at all
        Truncated, // shorter than its header says
        Damaged, // the header or the text is not as written
        NewerFormat, // written by a later Corvanel
    };
    Problem problem = Problem::None;
    QString reason; // for the user; empty when the copy is whole
    RecoveryCopy copy;

    bool ok() const { return problem == Problem::None; }
};

// Reads a copy; a copy that is not whole says why and gives no text.
RecoveryRead DecodeRecoveryCopy(const QByteArray &bytes);

// The text a document of the kind would hold on opening the file now (for a style sheet, written
// in the given layout); `ok` is false when the file cannot be read.
QString TextAsOpened(RecoveryKind kind, const QString &path, qint16 layout, bool *ok);

// The lines in which `copy` differs from `disk`, each group behind a line that says where it stands:
// "@@ file line 3, copy line 3 @@", then "- " before each line of the file and "+ " before each line
// of the copy. Both texts may use CR LF, LF or CR line breaks. Empty when the lines are the same.
QStringList DifferingLines(const QString &disk, const QString &copy);

} // namespace corvanel

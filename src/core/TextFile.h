#pragma once

#include "core/IoError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace corvanel {

// How a file's bytes were decoded, so that it can be written back the same way.
enum class TextEncoding {
    Utf8, // valid UTF-8 without a byte-order mark (also new files)
    Utf8Bom, // valid UTF-8 that began with a byte-order mark
    Windows1252, // anything else: the Western ANSI code page, every byte kept
    Utf16LeBom, // UTF-16, little-endian, after the byte-order mark FF FE
    Utf16BeBom, // UTF-16, big-endian, after FE FF
    Utf32LeBom, // UTF-32, little-endian, after FF FE 00 00
    Utf32BeBom, // UTF-32, big-endian, after 00 00 FE FF
};

// The name of an encoding as the user knows it ("Windows-1252", "UTF-16 LE").
QString EncodingName(TextEncoding encoding);

// What a file on disk was when it was read or written, to tell later whether someone else changed
// it: its size and modification time (cheap to compare), its identity, and a hash of its bytes (for
// the times when the size or time differ but the bytes do not).
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    quint64 hash = 0; // of the bytes; 0 when not known
    qint64 takenNs = 0; // when the stamp was taken

    bool sameStat(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
            && device == other.device && inode == other.inode;
    }
    // A file changed again within the clock's resolution of the time it was stamped may show the
    // same time: such a stamp is checked by the bytes' hash.
    bool recent() const { return modifiedNs + 2000000000LL >= takenNs; }
};

// A cheap hash of a file's bytes (not for security).
quint64 HashBytes(const QByteArray &bytes);
// The stamp of the file at the path (following symbolic links), without its hash.
FileStamp StatFile(const QString &path);
// True when the file at the path holds other bytes than the ones `stamp` was taken of (or is gone
// while it existed then). Reads the file only when its size and time differ from the stamp's.
// `now`, when given, receives the file's stamp as it is now (with its hash when it was read).
bool FileDiffersFrom(const QString &path, const FileStamp &stamp, FileStamp *now = nullptr);
// True when both paths name the same file (the same canonical path, or the same device and inode,
// as two hard links are). Paths of files that do not exist compare by their absolute, clean form.
bool IsSameFile(const QString &a, const QString &b);

struct TextFileContents {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    FileStamp stamp; // the file as it was read
};

// Reads a whole file. A folder, a FIFO, a device or a socket is refused at once (a FIFO is never
// opened for reading). On failure returns an error and leaves `out` untouched. The bytes are decoded
// a block at a time as they are read, so that they and the text are not both held whole (a file
// marked as UTF-16 or UTF-32 is read whole first); the text is what DecodeText gives for them.
IoError ReadTextFile(const QString &path, TextFileContents &out);

// Writes a whole file in the given encoding (UTF-8 when the encoding cannot hold the text; callers
// that must not change the encoding silently check EncodingFor first). On failure the file on disk
// is as it was, and the error says why.
//
// What the file was stays: a symbolic link keeps pointing to the file it names and that file is
// written; the permission bits, and the owner and group where the process may set them, are kept.
// A file with one link is replaced atomically by a complete new copy written beside it. A file with
// several hard links is written in place, so that every link sees the new text: the complete new
// text is first written beside it, then copied over it, and removed when that succeeded; a failure
// while copying over leaves the new copy beside the file and says where it is. A folder, a FIFO, a
// device or a socket is refused. `written`, when given, receives the stamp of the file written.
IoError WriteTextFile(const QString &path, const QString &text, TextEncoding encoding,
                      FileStamp *written = nullptr);

// A text handed over piece by piece, in order: a source calls the sink with each piece and stops,
// returning false, as soon as the sink returns false. Calling a source again gives the same text.
// A long text is written this way without ever being held whole, in characters or in bytes.
using TextSink = std::function<bool(QStringView piece)>;
using TextSource = std::function<bool(const TextSink &sink)>;

// WriteTextFile for the text of a source, with the same guarantees. The source is called once, and
// once more before that for Windows-1252 (to see whether the encoding can hold the text).
IoError WriteTextFile(const QString &path, const TextSource &source, TextEncoding encoding,
                      FileStamp *written = nullptr);
// Encodes the text of a source exactly as EncodeText encodes the whole text, handing the bytes to
// `out` a block at a time; false as soon as `out` returns false. Called as WriteTextFile calls it.
bool EncodeTextPieces(const TextSource &source, TextEncoding encoding,
                      const std::function<bool(QByteArrayView bytes)> &out);

// Writes bytes as a file that only the user may read and write (mode 0600): the complete new file
// is written beside it and then takes its place, so that a failure (a full disk, a crash while
// writing) leaves the file that stood there whole. The folder must exist.
IoError WritePrivateFile(const QString &path, const QByteArray &bytes);

// Decodes bytes: after a UTF-32 or UTF-16 byte-order mark in that encoding, when the bytes come
// back unchanged from it; else UTF-8 when they are valid UTF-8 (after a byte-order mark, which sets
// Utf8Bom); else Windows-1252. `encoding` (may be null) receives the encoding found.
QString DecodeText(const QByteArray &bytes, TextEncoding *encoding);
// Encodes text, with the byte-order mark of the encoding; a text that Windows-1252 cannot hold is
// encoded as UTF-8 (see EncodingFor).
QByteArray EncodeText(const QString &text, TextEncoding encoding);
// The encoding that EncodeText and WriteTextFile really use for the text: `wanted`, or Utf8 when
// `wanted` is Windows1252 and the text holds a character outside it.
TextEncoding EncodingFor(const QString &text, TextEncoding wanted);
// The first character of the text that Windows-1252 cannot hold (for a message); empty when none.
QString FirstCharacterOutside(const QString &text, TextEncoding encoding);

} // namespace corvanel

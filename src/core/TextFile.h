#pragma once

#include "core/IoError.h"

#include <QString>

namespace corvanel {

// How a file's bytes were decoded, so that it can be written back the same way.
enum class TextEncoding {
    Utf8, // valid UTF-8 without a byte-order mark (also new files)
    Utf8Bom, // valid UTF-8 that began with a byte-order mark
    Windows1252, // anything else: the Western ANSI code page, every byte kept
};

struct TextFileContents {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Reads a whole file. On failure returns an error and leaves `out` untouched.
IoError ReadTextFile(const QString &path, TextFileContents &out);
// Writes a whole file atomically in the given encoding (UTF-8 when the encoding cannot hold the text).
// On failure the file on disk is as it was.
IoError WriteTextFile(const QString &path, const QString &text, TextEncoding encoding);

// Decodes bytes: UTF-8 when they are valid UTF-8 (after a byte-order mark, which sets Utf8Bom), else
// Windows-1252. `encoding` (may be null) receives the encoding found.
QString DecodeText(const QByteArray &bytes, TextEncoding *encoding);
// Encodes text; a text that Windows-1252 cannot hold is encoded as UTF-8 (see EncodingFor).
QByteArray EncodeText(const QString &text, TextEncoding encoding);
// The encoding that EncodeText and WriteTextFile really use for the text: `wanted`, or Utf8 when
// `wanted` is Windows1252 and the text holds a character outside it.
TextEncoding EncodingFor(const QString &text, TextEncoding wanted);

} // namespace corvanel

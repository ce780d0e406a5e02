#include "core/TextFile.h"

#include "core/PathHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace corvanel {

namespace {

// Windows-1252: bytes 0x00-0x7F and 0xA0-0xFF are the Latin-1 characters of the same code; the row
// 0x80-0x9F holds the typographic characters, and its five bytes without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 controls of the same code, so every byte reads back unchanged.
constexpr std::array<char16_t, 32> kRow80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kRow80[i];
    return table;
}

constexpr std::array<char16_t, 256> kWindows1252 = makeTable();

// The byte for a character, -1 when Windows-1252 has none.
int windows1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kRow80[i] == u)
            return 0x80 + i;
    return -1;
}

const char kBom[] = "\xEF\xBB\xBF";

bool startsWithBom(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

// Decodes bytes as UTF-8; false when they are not valid UTF-8 (they would not come back unchanged).
bool decodeUtf8(QByteArrayView bytes, QString &out)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    if (text.toUtf8() != bytes)
        return false;
    out = std::move(text);
    return true;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        p[i] = QChar(kWindows1252[static_cast<unsigned char>(bytes.at(i))]);
    return out;
}

QString describe(const QString &what, const QString &path, const QString &reason)
{
    if (reason.isEmpty())
        return QStringLiteral("%1: %2").arg(what, path);
    return QStringLiteral("%1: %2 (%3)").arg(what, path, reason);
}

} // namespace

TextEncoding EncodingFor(const QString &text, TextEncoding wanted)
{
    if (wanted != TextEncoding::Windows1252)
        return wanted;
    for (QChar c : text)
        if (windows1252Byte(c.unicode()) < 0)
            return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

QString DecodeText(const QByteArray &bytes, TextEncoding *encoding)
{
    QString text;
    TextEncoding found = TextEncoding::Windows1252;
    if (startsWithBom(bytes)) {
        if (decodeUtf8(QByteArrayView(bytes).sliced(3), text))
            found = TextEncoding::Utf8Bom;
    } else if (decodeUtf8(bytes, text)) {
        found = TextEncoding::Utf8;
    }
    if (found == TextEncoding::Windows1252)
        text = decodeWindows1252(bytes);
    if (encoding)
        *encoding = found;
    return text;
}

QByteArray EncodeText(const QString &text, TextEncoding encoding)
{
    switch (EncodingFor(text, encoding)) {
    case TextEncoding::Utf8: return text.toUtf8();
    case TextEncoding::Utf8Bom: return QByteArray(kBom, 3) + text.toUtf8();
    case TextEncoding::Windows1252: break;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        p[i] = static_cast<char>(windows1252Byte(text.at(i).unicode()));
    return out;
}

IoError ReadTextFile(const QString &path, TextFileContents &out)
{
    const QString native = ToNativeSeparators(path);
    if (QFileInfo(native).isDir())
        return { IoErrorNumber::PathFileAccess,
                 describe(QStringLiteral("Path/File access error"), path, QStringLiteral("it is a folder")) };
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(native))
            return { IoErrorNumber::FileNotFound,
                     describe(QStringLiteral("File not found"), path, file.errorString()) };
        return { IoErrorNumber::PathFileAccess,
                 describe(QStringLiteral("Path/File access error"), path, file.errorString()) };
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { IoErrorNumber::DeviceIo,
                 describe(QStringLiteral("Device I/O error"), path, file.errorString()) };
    file.close();
    TextFileContents read;
    read.text = DecodeText(bytes, &read.encoding);
    out = std::move(read);
    return {};
}

IoError WriteTextFile(const QString &path, const QString &text, TextEncoding encoding)
{
    const QString native = ToNativeSeparators(path);
    const QFileInfo info(native);
    if (info.isDir())
        return { IoErrorNumber::PathFileAccess,
                 describe(QStringLiteral("Path/File access error"), path, QStringLiteral("it is a folder")) };
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return { IoErrorNumber::PathNotFound,
                 describe(QStringLiteral("Path not found"), path,
                          QStringLiteral("the folder does not exist")) };
    if (!folder.isDir())
        return { IoErrorNumber::PathNotFound,
                 describe(QStringLiteral("Path not found"), path,
                          QStringLiteral("%1 is not a folder").arg(info.absolutePath())) };

    QSaveFile file(native);
    if (!file.open(QIODevice::WriteOnly))
        return { IoErrorNumber::PathFileAccess,
                 describe(QStringLiteral("Path/File access error"), path, file.errorString()) };
    const QByteArray bytes = EncodeText(text, encoding);
    // The flush is checked here: QSaveFile's commit() does not notice a flush that fails (a disk that
    // fills), and would put a cut-off file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return { IoErrorNumber::DeviceIo, describe(QStringLiteral("Device I/O error"), path, reason) };
    }
    if (!file.commit())
        return { IoErrorNumber::DeviceIo,
                 describe(QStringLiteral("Device I/O error"), path, file.errorString()) };
    return {};
}

} // namespace corvanel

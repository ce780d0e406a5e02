#include "core/TextFile.h"

#include "core/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The encodings that a byte-order mark announces, the mark, and Qt's converter for the rest.
struct BomEncoding {
    TextEncoding encoding;
    QByteArrayView bom;
    QStringConverter::Encoding converter;
};

// UTF-32 LE first: its mark begins with UTF-16 LE's.
const BomEncoding kBomEncodings[] = {
    { TextEncoding::Utf32LeBom, QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE },
    { TextEncoding::Utf32BeBom, QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE },
    { TextEncoding::Utf16LeBom, QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE },
    { TextEncoding::Utf16BeBom, QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE },
};

const BomEncoding *bomEncoding(TextEncoding encoding)
{
    for (const BomEncoding &e : kBomEncodings)
        if (e.encoding == encoding)
            return &e;
    return nullptr;
}

QByteArray encodeWithBom(const QString &text, const BomEncoding &e)
{
    // The mark is written here; a U+FEFF at the start of the text is the text's own.
    QStringEncoder encoder(e.converter, QStringConverter::Flag::Stateless);
    QByteArray out = e.bom.toByteArray();
    out += QByteArray(encoder.encode(text));
    return out;
}

// Decodes the bytes after a mark; false when they would not come back unchanged.
bool decodeWithBom(const QByteArray &bytes, const BomEncoding &e, QString &out)
{
    if (!bytes.startsWith(e.bom))
        return false;
    QStringDecoder decoder(e.converter,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(e.bom.size()));
    if (decoder.hasError() || encodeWithBom(text, e) != bytes)
        return false;
    out = std::move(text);
    return true;
}

QString describe(const QString &what, const QString &path, const QString &reason)
{
    if (reason.isEmpty())
        return QStringLiteral("%1: %2").arg(what, path);
    return QStringLiteral("%1: %2 (%3)").arg(what, path, reason);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.takenNs = qint64(now.tv_sec) * 1000000000 + qint64(now.tv_nsec);
    return stamp;
}

// What a file is, for the message that refuses anything but a regular file; empty for a regular one.
QString notAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

IoError accessError(const QString &path, const QString &reason)
{
    return { IoErrorNumber::PathFileAccess,
             describe(QStringLiteral("Path/File access error"), path, reason) };
}

IoError deviceError(const QString &path, const QString &reason)
{
    return { IoErrorNumber::DeviceIo, describe(QStringLiteral("Device I/O error"), path, reason) };
}

// FNV-1a, 64 bits, over bytes given a block at a time: one pass, no seed, the same in every run.
class ByteHash {
public:
    void add(QByteArrayView bytes)
    {
        quint64 hash = m_hash;
        for (const char c : bytes) {
            hash ^= quint64(static_cast<unsigned char>(c));
            hash *= 1099511628211ULL;
        }
        m_hash = hash;
    }
    quint64 value() const { return m_hash == 0 ? 1 : m_hash; }

private:
    quint64 m_hash = 14695981039346656037ULL;
};

// Files are read, decoded and written this many bytes (or characters) at a time.
constexpr qsizetype kBlock = qsizetype(1) << 20;

// Reads up to `want` bytes, fewer only at the end of the file; the error number on failure, 0 on
// success, with `got` the bytes read.
int readBlock(int fd, char *to, qsizetype want, qsizetype &got)
{
    got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, to + got, size_t(want - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    return 0;
}

// Reads everything from a descriptor, appended to `bytes`; the error number on failure, 0 on success.
int readAll(int fd, QByteArray &bytes, qint64 sizeHint)
{
    if (sizeHint > 0)
        bytes.reserve(qsizetype(sizeHint) + 1);
    char buffer[64 * 1024];
    for (;;) {
        qsizetype got = 0;
        if (const int error = readBlock(fd, buffer, qsizetype(sizeof buffer), got))
            return error;
        bytes.append(buffer, got);
        if (got < qsizetype(sizeof buffer))
            return 0;
    }
}

// Writes all bytes from the current position; the error number on failure, 0 on success.
int writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= qsizetype(n);
    }
    return 0;
}

// Opens a regular file for reading without ever blocking on something that is not one, and lets
// `read` read it from its descriptor (given the size the file has) and return an error number.
// Returns the error number (0 on success); `kind` receives the refusal for something that is not a
// file; `stamp` the file's stamp, with the hash `read` sets.
int readRegularFile(const QString &native, const std::function<int(int fd, qint64 size, quint64 &hash)> &read,
                    FileStamp &stamp, QString &kind)
{
    const QByteArray name = encodedPath(native);
    struct stat st;
    // Looked at before it is opened: opening a FIFO for reading waits for a writer, and opening
    // some devices does something.
    if (::stat(name.constData(), &st) != 0)
        return errno;
    kind = notAFile(st.st_mode);
    if (!kind.isEmpty())
        return 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    quint64 hash = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else {
        kind = notAFile(st.st_mode); // replaced in between
        if (kind.isEmpty())
            error = read(fd, qint64(st.st_size), hash);
    }
    ::close(fd);
    if (!error && kind.isEmpty()) {
        stamp = stampOf(st);
        stamp.hash = hash;
    }
    return error;
}

// Reads a file as Windows-1252 from its start, a block at a time.
int readWindows1252(int fd, qint64 sizeHint, QString &text, quint64 &hash)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return errno;
    ByteHash bytesHash;
    QString out(qsizetype(sizeHint), Qt::Uninitialized);
    qsizetype length = 0;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        qsizetype got = 0;
        if (const int error = readBlock(fd, block.data(), kBlock, got))
            return error;
        bytesHash.add(QByteArrayView(block.constData(), got));
        if (length + got > out.size())
            out.resize(std::max(out.size() * 2, length + got)); // the file grew meanwhile
        QChar *p = out.data() + length;
        for (qsizetype i = 0; i < got; ++i)
            p[i] = QChar(kWindows1252[static_cast<unsigned char>(block.at(i))]);
        length += got;
        if (got < kBlock)
            break;
    }
    out.resize(length);
    text = std::move(out);
    hash = bytesHash.value();
    return 0;
}

// How many bytes at the end of a block begin a UTF-8 sequence that the block does not finish (they
// are decoded with the next block); 0 when the block ends whole.
qsizetype unfinishedSequence(const char *bytes, qsizetype size)
{
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead byte stands before it
        if (b < 0xC0)
            return 0;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return back < length ? back : 0;
    }
    return 0;
}

// Reads and decodes a file as DecodeText decodes its bytes, a block at a time: as UTF-8 while the
// bytes are UTF-8 that comes back unchanged, else again from the start as Windows-1252. A file marked
// as UTF-16 or UTF-32 is read whole and given to DecodeText.
int readAndDecode(int fd, qint64 sizeHint, QString &text, TextEncoding &encoding, quint64 &hash)
{
    QByteArray block(kBlock + 4, Qt::Uninitialized);
    qsizetype got = 0;
    if (const int error = readBlock(fd, block.data(), kBlock, got))
        return error;
    const QByteArrayView head(block.constData(), got);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")
        || head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))) {
        QByteArray bytes(head.data(), head.size());
        if (got == kBlock)
            if (const int error = readAll(fd, bytes, sizeHint))
                return error;
        hash = HashBytes(bytes);
        text = DecodeText(bytes, &encoding);
        return 0;
    }

    ByteHash bytesHash;
    QString out(qsizetype(std::max<qint64>(sizeHint, got)), Qt::Uninitialized);
    qsizetype length = 0;
    qsizetype carried = 0; // bytes of an unfinished sequence at the start of the block
    qsizetype skip = 0;
    bool valid = true;
    const bool bom = head.startsWith(QByteArrayView(kBom, 3));
    if (bom) {
        skip = 3;
        // A second mark after the first is not read as UTF-8: the decoder would drop it.
        valid = !head.sliced(3).startsWith(QByteArrayView(kBom, 3));
    }
    for (;;) {
        bytesHash.add(QByteArrayView(block.constData() + carried, got));
        const bool last = got < kBlock;
        const qsizetype size = carried + got;
        const qsizetype keep = last ? 0 : unfinishedSequence(block.constData(), size);
        const QByteArrayView bytes(block.constData() + skip, size - keep - skip);
        if (valid) {
            if (length + bytes.size() > out.size())
                out.resize(std::max(out.size() * 2, length + bytes.size())); // the file grew meanwhile
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            QChar *const begin = out.data() + length;
            QChar *const end = decoder.appendToBuffer(begin, bytes);
            valid = !decoder.hasError() && QStringView(begin, end).toUtf8() == bytes;
            length = end - out.data();
        }
        if (!valid || last)
            break;
        std::memmove(block.data(), block.constData() + size - keep, size_t(keep));
        carried = keep;
        skip = 0;
        if (const int error = readBlock(fd, block.data() + carried, kBlock, got))
            return error;
    }
    if (!valid) {
        out = QString();
        encoding = TextEncoding::Windows1252;
        return readWindows1252(fd, sizeHint, text, hash);
    }
    out.resize(length);
    // Characters of several bytes leave room unused.
    if (out.capacity() - length > length / 8 + 4096)
        out.squeeze();
    text = std::move(out);
    encoding = bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
    hash = bytesHash.value();
    return 0;
}

// The file that writing to the path writes: the path itself, or, for a symbolic link, the file it
// names at the end of its chain (also when that file does not exist yet).
QString writeTarget(const QString &native)
{
    QFileInfo info(native);
    if (!info.isSymLink())
        return native;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString target = native;
    for (int i = 0; i < 40 && QFileInfo(target).isSymLink(); ++i)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// A new file beside the target, opened for writing with the given permission bits (the process's
// umask applies). Returns the descriptor, or -1 with errno set.
int createBeside(const QString &target, mode_t mode, QString &tempPath)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = info.absolutePath() + QLatin1Char('/') + info.fileName()
            + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                            QLatin1Char('0'));
        const int fd = ::open(encodedPath(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Writes the text (`write` returns an error number) into the new file and makes it what the old one was: permission bits, owner and
// group where the process may. Closes the descriptor. Returns the error number, 0 on success.
int fillNewFile(int fd, const std::function<int(int fd)> &write, const struct stat *old)
{
    int error = write(fd);
    // The data must be on the disk before the file takes the old one's place: a disk that fills
    // shows here, not after the old file is gone.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (!error && old) {
        // The owner first: changing it may clear the set-user-ID bits that fchmod then puts back.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), old->st_gid); // a group of the user's own may still be kept
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            error = errno;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

void syncFolderOf(const QString &path)
{
    const int fd = ::open(encodedPath(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Copies the complete new copy (`size` bytes) over the file in place (its inode, links, owner and
// mode stay). Returns the error number, 0 on success; `touched` tells whether the file may have been
// changed by then.
int overwriteInPlace(const QString &target, const QString &copy, qint64 size, bool &touched)
{
    touched = false;
    const int from = ::open(encodedPath(copy).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return errno;
    const int fd = ::open(encodedPath(target).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ::close(from);
        return error;
    }
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    // Room for a longer text is asked for before anything is written over, so that a full disk
    // leaves the old text whole. A file system that cannot reserve room says so, and the copy goes on.
    if (!error && size > st.st_size) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            error = reserved;
    }
    if (!error) {
        touched = true;
        QByteArray block(kBlock, Qt::Uninitialized);
        qint64 copied = 0;
        for (qsizetype got = kBlock; !error && got == kBlock;) {
            error = readBlock(from, block.data(), kBlock, got);
            if (!error) {
                error = writeAll(fd, QByteArrayView(block.constData(), got));
                copied += got;
            }
        }
        if (!error && copied != size)
            error = EIO; // the copy beside the file changed meanwhile
    }
    ::close(from);
    if (!error && ::ftruncate(fd, off_t(size)) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

// The error of a failed write: a full disk or a failing device is a device error, the rest is access.
IoError writeError(const QString &path, int error, const QString &extra = QString())
{
    QString reason = systemReason(error);
    if (!extra.isEmpty())
        reason += QStringLiteral("; ") + extra;
    if (error == ENOSPC || error == EFBIG || error == EIO || error == EDQUOT)
        return deviceError(path, reason);
    return accessError(path, reason);
}

} // namespace

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 with byte order mark");
    case TextEncoding::Windows1252: return QStringLiteral("Windows-1252");
    case TextEncoding::Utf16LeBom: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BeBom: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Utf32LeBom: return QStringLiteral("UTF-32 LE");
    case TextEncoding::Utf32BeBom: return QStringLiteral("UTF-32 BE");
    }
    return QString();
}

quint64 HashBytes(const QByteArray &bytes)
{
    ByteHash hash;
    hash.add(bytes);
    return hash.value();
}

FileStamp StatFile(const QString &path)
{
    struct stat st;
    if (::stat(encodedPath(ToNativeSeparators(path)).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

bool FileDiffersFrom(const QString &path, const FileStamp &stamp, FileStamp *now)
{
    FileStamp current = StatFile(path);
    if (current.sameStat(stamp) && (!stamp.recent() || !stamp.exists)) {
        current.hash = stamp.hash;
        if (now)
            *now = current;
        return false;
    }
    bool differs = current.exists != stamp.exists;
    if (current.exists) {
        QString kind;
        FileStamp read;
        const auto hashOnly = [](int fd, qint64, quint64 &hash) {
            ByteHash bytesHash;
            QByteArray block(kBlock, Qt::Uninitialized);
            for (qsizetype got = kBlock; got == kBlock;) {
                if (const int error = readBlock(fd, block.data(), kBlock, got))
                    return error;
                bytesHash.add(QByteArrayView(block.constData(), got));
            }
            hash = bytesHash.value();
            return 0;
        };
        if (readRegularFile(ToNativeSeparators(path), hashOnly, read, kind) == 0 && kind.isEmpty()) {
            current = read;
            differs = !stamp.exists || read.size != stamp.size || read.hash != stamp.hash;
        } else {
            differs = true; // no longer a file that can be read
        }
    }
    if (now)
        *now = current;
    return differs;
}

bool IsSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(ToNativeSeparators(a));
    const QFileInfo second(ToNativeSeparators(b));
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && canonicalA == canonicalB)
        return true;
    if (canonicalA.isEmpty() != canonicalB.isEmpty())
        return false;
    if (canonicalA.isEmpty())
        return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
    const FileStamp stampA = StatFile(canonicalA);
    const FileStamp stampB = StatFile(canonicalB);
    return stampA.exists && stampB.exists && stampA.device == stampB.device && stampA.inode == stampB.inode;
}

TextEncoding EncodingFor(const QString &text, TextEncoding wanted)
{
    if (wanted != TextEncoding::Windows1252)
        return wanted;
    return FirstCharacterOutside(text, wanted).isEmpty() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

QString FirstCharacterOutside(const QString &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252)
        return QString();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (windows1252Byte(text.at(i).unicode()) >= 0)
            continue;
        // A character beyond U+FFFF is both halves of its pair.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return QString();
}

QString DecodeText(const QByteArray &bytes, TextEncoding *encoding)
{
    QString text;
    TextEncoding found = TextEncoding::Windows1252;
    for (const BomEncoding &e : kBomEncodings) {
        if (decodeWithBom(bytes, e, text)) {
            if (encoding)
                *encoding = e.encoding;
            return text;
        }
    }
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
    const TextEncoding used = EncodingFor(text, encoding);
    if (const BomEncoding *e = bomEncoding(used))
        return encodeWithBom(text, *e);
    switch (used) {
    case TextEncoding::Utf8: return text.toUtf8();
    case TextEncoding::Utf8Bom: return QByteArray(kBom, 3) + text.toUtf8();
    default: break;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        p[i] = static_cast<char>(windows1252Byte(text.at(i).unicode()));
    return out;
}

namespace {

// Encodes text given piece by piece as EncodeText encodes it whole (in an encoding it can hold),
// and hands the bytes on a block at a time. The characters of a pair are encoded together.
class BlockEncoder {
public:
    BlockEncoder(TextEncoding used, const std::function<bool(QByteArrayView)> &out) : m_used(used), m_out(out)
    {
        m_buffer.reserve(kBlock + 1);
    }

    bool write(QStringView piece)
    {
        while (!piece.isEmpty()) {
            const qsizetype take = std::min(kBlock - m_buffer.size(), piece.size());
            m_buffer.append(piece.left(take));
            piece = piece.sliced(take);
            if (m_buffer.size() >= kBlock && !flush(false))
                return false;
        }
        return true;
    }
    bool finish() { return flush(true); }

private:
    bool flush(bool all)
    {
        qsizetype count = m_buffer.size();
        if (!all && count > 0 && m_buffer.at(count - 1).isHighSurrogate())
            --count;
        const QStringView part = QStringView(m_buffer).left(count);
        QByteArray bytes;
        if (const BomEncoding *e = bomEncoding(m_used)) {
            if (m_first)
                bytes = e->bom.toByteArray();
            QStringEncoder encoder(e->converter, QStringConverter::Flag::Stateless);
            bytes += QByteArray(encoder.encode(part));
        } else if (m_used == TextEncoding::Utf8 || m_used == TextEncoding::Utf8Bom) {
            if (m_first && m_used == TextEncoding::Utf8Bom)
                bytes = QByteArray(kBom, 3);
            bytes += part.toUtf8();
        } else {
            bytes.resize(count);
            char *p = bytes.data();
            for (qsizetype i = 0; i < count; ++i)
                p[i] = static_cast<char>(windows1252Byte(part.at(i).unicode()));
        }
        m_first = false;
        m_buffer.remove(0, count);
        return bytes.isEmpty() || m_out(bytes);
    }

    TextEncoding m_used;
    const std::function<bool(QByteArrayView)> &m_out;
    QString m_buffer;
    bool m_first = true;
};

// EncodingFor over the text of a source: the source is read only for Windows-1252.
TextEncoding encodingFor(const TextSource &source, TextEncoding wanted)
{
    if (wanted != TextEncoding::Windows1252)
        return wanted;
    bool fits = true;
    source([&fits](QStringView piece) {
        for (const QChar c : piece)
            if (windows1252Byte(c.unicode()) < 0)
                fits = false;
        return fits;
    });
    return fits ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

} // namespace

bool EncodeTextPieces(const TextSource &source, TextEncoding encoding,
                      const std::function<bool(QByteArrayView bytes)> &out)
{
    BlockEncoder encoder(encodingFor(source, encoding), out);
    return source([&encoder](QStringView piece) { return encoder.write(piece); }) && encoder.finish();
}

IoError ReadTextFile(const QString &path, TextFileContents &out)
{
    const QString native = ToNativeSeparators(path);
    TextFileContents read;
    FileStamp stamp;
    QString kind;
    const int error = readRegularFile(
        native,
        [&read](int fd, qint64 size, quint64 &hash) {
            return readAndDecode(fd, size, read.text, read.encoding, hash);
        },
        stamp, kind);
    if (!kind.isEmpty())
        return accessError(path, kind);
    if (error == ENOENT)
        return { IoErrorNumber::FileNotFound,
                 describe(QStringLiteral("File not found"), path, systemReason(error)) };
    if (error == EACCES || error == EPERM || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
        return accessError(path, systemReason(error));
    if (error)
        return deviceError(path, systemReason(error));
    read.stamp = stamp;
    out = std::move(read);
    return {};
}

IoError WriteTextFile(const QString &path, const QString &text, TextEncoding encoding, FileStamp *written)
{
    return WriteTextFile(
        path, [&text](const TextSink &sink) { return sink(text); }, encoding, written);
}

IoError WriteTextFile(const QString &path, const TextSource &source, TextEncoding encoding,
                      FileStamp *written)
{
    const QString native = ToNativeSeparators(path);
    const QString target = writeTarget(native);
    const QFileInfo info(target);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return { IoErrorNumber::PathNotFound,
                 describe(QStringLiteral("Path not found"), path,
                          QStringLiteral("the folder does not exist")) };
    if (!folder.isDir())
        return { IoErrorNumber::PathNotFound,
                 describe(QStringLiteral("Path not found"), path,
                          QStringLiteral("%1 is not a folder").arg(info.absolutePath())) };

    struct stat old;
    const bool exists = ::stat(encodedPath(target).constData(), &old) == 0;
    if (exists) {
        const QString kind = notAFile(old.st_mode);
        if (!kind.isEmpty())
            return accessError(path, kind);
        // A file the user may not write is not replaced either, although its folder would allow it.
        if (::access(encodedPath(target).constData(), W_OK) != 0)
            return accessError(path, systemReason(errno));
    }

    QString temp;
    // A new file gets the usual permission bits (less the umask); a copy gets the old file's.
    const int fd = createBeside(target, exists ? (old.st_mode & 0777) | S_IWUSR : 0666, temp);
    if (fd < 0)
        return accessError(path, systemReason(errno));
    const QByteArray tempName = encodedPath(temp);
    const bool severalLinks = exists && old.st_nlink > 1;
    ByteHash bytesHash;
    qint64 size = 0;
    const auto write = [&](int out) {
        int error = 0;
        const bool whole = EncodeTextPieces(source, encoding, [&](QByteArrayView bytes) {
            bytesHash.add(bytes);
            size += bytes.size();
            error = writeAll(out, bytes);
            return error == 0;
        });
        // A text that stopped short never takes the file's place.
        return whole || error ? error : EIO;
    };
    if (const int error = fillNewFile(fd, write, exists && !severalLinks ? &old : nullptr)) {
        ::unlink(tempName.constData());
        return writeError(path, error);
    }

    if (severalLinks) {
        // Every link must see the new text: the file is written in place, from the whole copy.
        bool touched = false;
        if (const int error = overwriteInPlace(target, temp, size, touched)) {
            if (!touched) {
                ::unlink(tempName.constData());
                return writeError(path, error);
            }
            return writeError(path, error, QStringLiteral("the new text is kept in %1").arg(temp));
        }
        ::unlink(tempName.constData());
    } else if (::rename(tempName.constData(), encodedPath(target).constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return writeError(path, error);
    }
    syncFolderOf(target);

    if (written) {
        *written = StatFile(target);
        written->hash = bytesHash.value();
    }
    return {};
}

IoError WritePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QString target = ToNativeSeparators(path);
    QString temp;
    const int fd = createBeside(target, S_IRUSR | S_IWUSR, temp);
    if (fd < 0)
        return writeError(path, errno);
    const QByteArray tempName = encodedPath(temp);
    // The mode is set explicitly: the umask may only take bits away, and a copy must have none for others.
    int error = ::fchmod(fd, S_IRUSR | S_IWUSR) != 0 ? errno : 0;
    if (error)
        ::close(fd);
    else
        error = fillNewFile(
            fd, [&bytes](int out) { return writeAll(out, bytes); }, nullptr);
    if (!error && ::rename(tempName.constData(), encodedPath(target).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(tempName.constData());
        return writeError(path, error);
    }
    syncFolderOf(target);
    return {};
}

} // namespace corvanel

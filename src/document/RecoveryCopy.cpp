#include "document/RecoveryCopy.h"

#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace corvanel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("corvanel::RecoveryCopy", text);
}

// A header larger than this is not one that Corvanel wrote.
constexpr qsizetype MaximumHeaderSize = 64 * 1024;

const struct {
    TextEncoding encoding;
    const char *name;
} Encodings[] = {
    { TextEncoding::Utf8, "utf-8" },
    { TextEncoding::Utf8Bom, "utf-8-bom" },
    { TextEncoding::Windows1252, "windows-1252" },
    { TextEncoding::Utf16LeBom, "utf-16le-bom" },
    { TextEncoding::Utf16BeBom, "utf-16be-bom" },
    { TextEncoding::Utf32LeBom, "utf-32le-bom" },
    { TextEncoding::Utf32BeBom, "utf-32be-bom" },
};

QByteArray encodingName(TextEncoding encoding)
{
    for (const auto &e : Encodings)
        if (e.encoding == encoding)
            return e.name;
    return "utf-8";
}

bool encodingFromName(const QByteArray &name, TextEncoding &encoding)
{
    for (const auto &e : Encodings) {
        if (name == e.name) {
            encoding = e.encoding;
            return true;
        }
    }
    return false;
}

QByteArray field(const char *name, const QByteArray &value)
{
    return QByteArray(name) + ": " + value + '\n';
}

QByteArray textField(const char *name, const QString &value)
{
    // Percent-encoded, so that no line break or other byte of a file name can end the header.
    return field(name, QUrl::toPercentEncoding(value));
}

QByteArray numberField(const char *name, qint64 value)
{
    return field(name, QByteArray::number(value));
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

RecoveryRead problem(RecoveryRead::Problem kind, const QString &reason)
{
    RecoveryRead read;
    read.problem = kind;
    read.reason = reason;
    return read;
}

// The lines of a text, without their breaks (CR LF, LF or CR).
std::vector<QString> linesOf(const QString &text)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.push_back(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.mid(start));
    return lines;
}

} // namespace

namespace RecoveryFormat {

QByteArray Signature()
{
    return QByteArrayLiteral("Corvanel recovery copy");
}

QString Extension()
{
    return QStringLiteral(".recovery");
}

} // namespace RecoveryFormat

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy)
{
    const QByteArray text = copy.text.toUtf8();
    QByteArray out = RecoveryFormat::Signature() + '\n';
    out += numberField("format", RecoveryFormat::Version);
    out += field("kind", copy.kind == RecoveryKind::Html ? "html" : "stylesheet");
    out += textField("file", copy.fileName);
    out += textField("caption", copy.caption);
    out += field("encoding", encodingName(copy.encoding));
    out += textField("line-breaks", copy.lineBreaks);
    out += field("time", copy.time.toUTC().toString(Qt::ISODateWithMs).toLatin1());
    if (copy.diskStamp.exists) {
        out += numberField("disk-size", copy.diskStamp.size);
        out += numberField("disk-modified-ns", copy.diskStamp.modifiedNs);
        out += field("disk-hash", QByteArray::number(copy.diskStamp.hash));
        out += field("disk-device", QByteArray::number(copy.diskStamp.device));
        out += field("disk-inode", QByteArray::number(copy.diskStamp.inode));
        out += numberField("disk-stamped-ns", copy.diskStamp.takenNs);
    }
    out += numberField("text-length", text.size());
    out += field("text-sha256", sha256(text));
    out += '\n';
    out += text;
    return out;
}

RecoveryRead DecodeRecoveryCopy(const QByteArray &bytes)
{
    using Problem = RecoveryRead::Problem;
    const QByteArray signature = RecoveryFormat::Signature() + '\n';
    if (!bytes.startsWith(signature))
        return problem(bytes.isEmpty() ? Problem::Truncated : Problem::NotACopy,
                       bytes.isEmpty() ? tr("The copy is empty.") : tr("The file is not a recovery copy."));
    const qsizetype end = bytes.indexOf("\n\n", signature.size() - 1);
    if (end < 0 || end > MaximumHeaderSize)
        return problem(end < 0 && bytes.size() < MaximumHeaderSize ? Problem::Truncated : Problem::Damaged,
                       tr("The copy ends within its header."));

    if (end < signature.size())
        return problem(Problem::Damaged, tr("The header of the copy is damaged."));
    QHash<QByteArray, QByteArray> fields;
    const QList<QByteArray> lines = bytes.mid(signature.size(), end - signature.size()).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(": ");
        if (colon <= 0)
            return problem(Problem::Damaged, tr("The header of the copy is damaged."));
        fields.insert(line.left(colon), line.mid(colon + 2));
    }

    bool numeric = false;
    const int format = fields.value("format").toInt(&numeric);
    if (!numeric || format < 1)
        return problem(Problem::Damaged, tr("The header of the copy is damaged."));
    if (format > RecoveryFormat::Version)
        return problem(Problem::NewerFormat,
                       tr("The copy was written by a later version of Corvanel (format %1; this version "
                          "reads format %2).")
                           .arg(format)
                           .arg(RecoveryFormat::Version));

    RecoveryRead read;
    RecoveryCopy &copy = read.copy;
    const QByteArray kind = fields.value("kind");
    const qint64 length = fields.value("text-length").toLongLong(&numeric);
    if ((kind != "html" && kind != "stylesheet") || !numeric || length < 0
        || !encodingFromName(fields.value("encoding"), copy.encoding) || !fields.contains("file")
        || !fields.contains("text-sha256"))
        return problem(Problem::Damaged, tr("The header of the copy is damaged."));
    copy.kind = kind == "html" ? RecoveryKind::Html : RecoveryKind::StyleSheet;
    copy.fileName = QUrl::fromPercentEncoding(fields.value("file"));
    copy.caption = QUrl::fromPercentEncoding(fields.value("caption"));
    copy.lineBreaks = QUrl::fromPercentEncoding(fields.value("line-breaks"));
    copy.time = QDateTime::fromString(QString::fromLatin1(fields.value("time")), Qt::ISODateWithMs);
    if (fields.contains("disk-size")) {
        copy.diskStamp.exists = true;
        copy.diskStamp.size = fields.value("disk-size").toLongLong();
        copy.diskStamp.modifiedNs = fields.value("disk-modified-ns").toLongLong();
        copy.diskStamp.hash = fields.value("disk-hash").toULongLong();
        copy.diskStamp.device = fields.value("disk-device").toULongLong();
        copy.diskStamp.inode = fields.value("disk-inode").toULongLong();
        copy.diskStamp.takenNs = fields.value("disk-stamped-ns").toLongLong();
    }

    const QByteArray text = bytes.mid(end + 2);
    if (text.size() < length)
        return problem(Problem::Truncated,
                       tr("The copy is cut short: it holds %1 of the %2 bytes of its text.")
                           .arg(text.size())
                           .arg(length));
    if (text.size() > length || sha256(text) != fields.value("text-sha256"))
        return problem(Problem::Damaged,
                       tr("The text of the copy is damaged (its checksum does not match)."));
    copy.text = QString::fromUtf8(text);
    return read;
}

QString TextAsOpened(RecoveryKind kind, const QString &path, qint16 layout, bool *ok)
{
    IoError error;
    QString text;
    if (kind == RecoveryKind::StyleSheet) {
        StyleSheetDocument document;
        document.setWatching(false);
        document.setFormatStyle(layout);
        error = document.load(path);
        text = document.text();
    } else {
        // Only the text matters here: the style sheets the page names are not read.
        HtmlDocument document([](const QString &, std::vector<StyleSheetEntry> &) { return false; });
        document.setWatching(false);
        error = document.load(path);
        text = document.text();
    }
    if (ok)
        *ok = !error.failed();
    return error.failed() ? QString() : text;
}

QStringList DifferingLines(const QString &disk, const QString &copy)
{
    const std::vector<QString> a = linesOf(disk);
    const std::vector<QString> b = linesOf(copy);
    // The lines both begin and end with are the same; the search runs between them.
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix
           && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const int n = int(a.size() - prefix - suffix);
    const int m = int(b.size() - prefix - suffix);
    if (n == 0 && m == 0)
        return {};
    std::vector<size_t> ha(n), hb(m);
    for (int i = 0; i < n; ++i)
        ha[i] = qHash(a[prefix + i]);
    for (int j = 0; j < m; ++j)
        hb[j] = qHash(b[prefix + j]);
    const auto same = [&](int x, int y) { return ha[x] == hb[y] && a[prefix + x] == b[prefix + y]; };

    // The shortest edit script (Myers), up to a number of edits; beyond it the whole middle part is
    // shown as changed, which keeps the time and memory bounded for texts that differ everywhere.
    enum class Op { Same, Removed, Added };
    std::vector<std::pair<Op, int>> ops; // the line's index in a (Removed, Same) or b (Added)
    const int limit = std::min(n + m, 2000);
    const int offset = limit + 1;
    std::vector<int> v(2 * limit + 3, 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y))
                ++x, ++y;
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        for (int i = 0; i < n; ++i)
            ops.emplace_back(Op::Removed, i);
        for (int j = 0; j < m; ++j)
            ops.emplace_back(Op::Added, j);
    } else {
        int x = n, y = m;
        for (int d = found; d > 0; --d) {
            const std::vector<int> &w = trace[d];
            const int k = x - y;
            const bool down = k == -d || (k != d && w[offset + k - 1] < w[offset + k + 1]);
            const int prevK = down ? k + 1 : k - 1;
            const int prevX = w[offset + prevK];
            const int prevY = prevX - prevK;
            while (x > prevX && y > prevY)
                ops.emplace_back(Op::Same, --x), --y;
            if (down)
                ops.emplace_back(Op::Added, --y);
            else
                ops.emplace_back(Op::Removed, --x);
        }
        while (x > 0 && y > 0)
            ops.emplace_back(Op::Same, --x), --y;
        std::reverse(ops.begin(), ops.end());
    }

    QStringList out;
    int lineA = 0, lineB = 0; // within the middle part
    bool inGroup = false;
    for (const auto &[op, index] : ops) {
        if (op == Op::Same) {
            ++lineA, ++lineB;
            inGroup = false;
            continue;
        }
        if (!inGroup) {
            out.push_back(QStringLiteral("@@ file line %1, copy line %2 @@")
                              .arg(prefix + lineA + 1)
                              .arg(prefix + lineB + 1));
            inGroup = true;
        }
        if (op == Op::Removed) {
            out.push_back(QStringLiteral("- ") + a[prefix + index]);
            ++lineA;
        } else {
            out.push_back(QStringLiteral("+ ") + b[prefix + index]);
            ++lineB;
        }
    }
    return out;
}

} // namespace corvanel

#include "BenchSupport.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace corvanel::bench {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool writeWhole(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

} // namespace

QString ScratchFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

QString GeneratedStyleSheet(int entries)
{
    // Definitions as real sheets hold them: known properties, shorthands, declarations outside the
    // catalogue, and now and then a comment.
    static const char *const definitions[] = {
        "{ font-family: Arial, Helvetica, sans-serif; font-size: 12pt; color: #1A2B3C; }",
        "{ margin: 0 auto; padding: 4px 8px; background-color: #FFFFFF; text-decoration: underline; }",
        "{ display: flex; align-items: center; justify-content: space-between; flex-wrap: wrap; }",
        "{ border: 1px solid #DEE2E6; border-radius: 0.375rem; transition: color .15s ease-in-out; }",
        "{ font-weight: bold; line-height: 1.5; text-align: center; vertical-align: middle; }",
        "{ background: url(\"images/bg.gif\") no-repeat; width: 100%; height: 2.5em; }",
        "{ position: absolute; top: 0; left: 0; z-index: 1050; visibility: hidden; }",
        "{ --bs-gutter-x: 1.5rem; --bs-gutter-y: 0; margin-top: calc(-1 * var(--bs-gutter-y)); }",
    };
    const int kinds = int(sizeof definitions / sizeof definitions[0]);
    QString text;
    text.reserve(qsizetype(entries) * 110 + 64);
    text += QStringLiteral("<STYLE type=\"text/css\">") + Crlf + QStringLiteral("<!--") + Crlf;
    for (int i = 0; i < entries; ++i) {
        text += QLatin1Char('\t');
        switch (i % 4) {
        case 0: text += QStringLiteral(".item-%1").arg(i); break;
        case 1: text += QStringLiteral("DIV.box-%1 P").arg(i); break;
        case 2: text += QStringLiteral("#section-%1 > UL LI A:hover").arg(i); break;
        default: text += QStringLiteral("H%1.title-%2").arg(i % 6 + 1).arg(i); break;
        }
        text += Crlf + QLatin1Char('\t') + QLatin1String(definitions[i % kinds]);
        if (i % 5 == 0)
            text += QStringLiteral("/* entry %1 */").arg(i);
        text += Crlf + Crlf;
    }
    text += QStringLiteral("-->") + Crlf + QStringLiteral("</style>") + Crlf;
    return text;
}

QString GeneratedPage(qsizetype bytes)
{
    const QString block = QStringLiteral(
        "<!-- section -->\r\n<H2 class=\"title\">Heading</H2>\r\n"
        "<P>Some text with <A HREF=\"page.html\">a link</A> and <B>bold</B> words.</P>\r\n"
        "<TABLE><TR><TD>cell</TD><TD>cell</TD></TR></TABLE>\r\n");
    QString page;
    page.reserve(bytes + block.size());
    while (page.size() < bytes)
        page += block;
    return page;
}

QString GeneratedHead()
{
    QString head = QStringLiteral("<HEAD>") + Crlf;
    head += QStringLiteral("<TITLE>A page with a large header</TITLE>") + Crlf;
    head += QStringLiteral("<BGSOUND src=\"sounds/intro.wav\" loop=\"3\">") + Crlf;
    head += QStringLiteral("<BASE href=\"http://example.org/site/\" target=\"main\">") + Crlf;
    for (int i = 0; i < 500; ++i) {
        head += QStringLiteral("<META NAME=\"keyword%1\" CONTENT=\"word %1, another word, a third\">").arg(i)
            + Crlf;
        head += QStringLiteral("<META HTTP-EQUIV=\"X-Header-%1\" CONTENT=\"value %1\">").arg(i) + Crlf;
    }
    for (int i = 0; i < 500; ++i) {
        head += QStringLiteral(
                    "<LINK REL=\"stylesheet\" HREF=\"css/part%1.css\" type=\"text/css\" title=\"Part %1\">")
                    .arg(i)
            + Crlf;
    }
    QString sheet = GeneratedStyleSheet(2000);
    sheet.chop(2); // the STYLE block ends the line itself
    head += sheet + Crlf;
    head += QStringLiteral("<SCRIPT language=\"JavaScript\">") + Crlf;
    for (int i = 0; i < 2000; ++i)
        head += QStringLiteral("function f%1(x) { return x + %1; }").arg(i) + Crlf;
    head += QStringLiteral("</SCRIPT>") + Crlf + QStringLiteral("</HEAD>");
    return head;
}

const std::vector<BenchFile> &BenchFiles()
{
    static const std::vector<BenchFile> files = [] {
        std::vector<BenchFile> out;
        const QString list = qEnvironmentVariable("CORVANEL_BENCH_FILES");
        for (const QString &path : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            BenchFile file;
            file.path = path;
            file.name = QFileInfo(path).fileName();
            file.text = readWhole(path);
            if (file.text.isEmpty()) {
                std::fprintf(stderr, "corvanel_bench: cannot read %s, skipped\n", qPrintable(path));
                continue;
            }
            out.push_back(file);
        }
        for (int entries : { 1000, 10000, 100000 }) {
            BenchFile file;
            file.name = QStringLiteral("generated-%1").arg(entries);
            file.path = ScratchFolder() + QStringLiteral("/") + file.name + QStringLiteral(".css");
            file.text = GeneratedStyleSheet(entries);
            if (!writeWhole(file.path, file.text))
                std::fprintf(stderr, "corvanel_bench: cannot write %s\n", qPrintable(file.path));
            out.push_back(file);
        }
        return out;
    }();
    return files;
}

long PeakResidentKb()
{
    std::unique_ptr<FILE, int (*)(FILE *)> status(std::fopen("/proc/self/status", "r"), &std::fclose);
    if (!status)
        return -1;
    char line[256];
    while (std::fgets(line, sizeof line, status.get())) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            return std::strtol(line + 6, nullptr, 10);
    }
    return -1;
}

} // namespace corvanel::bench

// corvanel-format --check: the lines it prints, where it finds declarations, and its exit codes.

#include "css/StyleSheetChecker.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// An exit code of -1 stands for a run that did not end normally, which keeps it apart from the
// tool's own 0, 1 and 2.
struct CheckRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program as a separate process and collects both output streams once it has ended.
// If it cannot be started or takes over a minute, the default result comes back and the caller's
// exit code check fails.
CheckRun check(const QStringList &files)
{
    QProcess p;
    p.start(QStringLiteral(CORVANEL_BINARY_DIR "/corvanel-format"),
            QStringList { QStringLiteral("--check") } + files);
    CheckRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits for the killed process to go, because a QProcess should not be destroyed while its
        // program is still running.
        p.waitForFinished();
        return r;
    }
    // exitCode() means something only after a normal exit; a crash is reported as -1 instead.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The file is closed as f goes out of scope, which flushes the bytes before the program under
    // test opens the path.
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SheetDeclarations, FindsDeclarationsInNestedBlocksAndAtRulesWithTheirPlace)
{
    // Each line sets a trap: a declaration inside a comment, a semicolon inside url(), the colon
    // of "&:hover" in a nested selector, and a brace inside a string. The "\r\n" must count as one
    // line break, or everything from @media on would be reported a line too low.
    const QString text = QStringLiteral("@charset \"utf-8\";\n"
                                        "/* a: b; */ .a { color: red; background: url(data:x;y) }\r\n"
                                        "@media (min-width: 1px) {\n"
                                        "  .b{margin:0 !important;.c &:hover { top : 1px } }\n"
                                        "}\n"
                                        "@font-face { src: url(a.woff) }\n"
                                        ".d { content: \"}\"; width: 1px; }");
    const std::vector<SheetDeclaration> d = SheetDeclarations(text);
    struct Expected {
        int line, column;
        const char *name, *value, *atRule;
    };
    const Expected expected[] = {
        { 2, 18, "color", "red", "" },
        { 2, 30, "background", "url(data:x;y)", "" },
        { 4, 6, "margin", "0 !important", "" },
        { 4, 39, "top", "1px", "" },
        { 6, 14, "src", "url(a.woff)", "@font-face" },
        { 7, 6, "content", "\"}\"", "" },
        { 7, 20, "width", "1px", "" },
    };
    // Stops here on a wrong count, since the loop indexes expected by the size of d.
    ASSERT_EQ(d.size(), std::size(expected));
    for (size_t k = 0; k < d.size(); ++k) {
        EXPECT_EQ(d[k].line, expected[k].line) << k;
        EXPECT_EQ(d[k].column, expected[k].column) << k;
        EXPECT_EQ(d[k].name, QString::fromLatin1(expected[k].name)) << k;
        EXPECT_EQ(d[k].value, QString::fromLatin1(expected[k].value)) << k;
        EXPECT_EQ(d[k].atRule, QString::fromLatin1(expected[k].atRule)) << k;
    }
}

TEST(CorvanelFormatCheck, PrintsOneLinePerFindingAndChangesNoFile)
{
    QTemporaryDir dir;
    // Three of the five declarations are at fault. The var() value and sticky draw no warning, so
    // exactly three lines are due.
    const QByteArray bad = ".a {\n  colour: red;\n  display: flexbox;\n  color: var(--x);\n}\n"
                           "@media print { .b { position: sticky; z-index: 1.5 } }\n";
    const QString badFile = writeFile(dir, QStringLiteral("bad.css"), bad);
    const QString goodFile = writeFile(dir, QStringLiteral("good.css"), ".a { margin: 0 auto; gap: 1rem }\n");

    const CheckRun r = check({ goodFile, badFile });
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines.at(0), badFile + QStringLiteral(":2:3: warning: unknown property 'colour'"));
    // Only the start is compared, leaving the wording of the expected values free to change.
    EXPECT_TRUE(lines.at(1).startsWith(
        badFile + QStringLiteral(":3:3: warning: invalid value for 'display': expected ")))
        << lines.at(1).toStdString();
    EXPECT_TRUE(
        lines.at(2).startsWith(badFile + QStringLiteral(":6:39: warning: invalid value for 'z-index'")))
        << lines.at(2).toStdString();
    EXPECT_EQ(readFile(badFile), bad);

    const CheckRun clean = check({ goodFile });
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_TRUE(clean.out.isEmpty());
}

TEST(CorvanelFormatCheck, AFileThatCannotBeReadExitsTwoAndTheOthersAreStillChecked)
{
    QTemporaryDir dir;
    const QString badFile = writeFile(dir, QStringLiteral("bad.css"), ".a { colour: red }");
    // The missing file comes first, so a finding in the second proves the run went on. Exit code 2
    // for the unreadable file outranks the 1 that findings alone would give.
    const CheckRun r = check({ dir.filePath(QStringLiteral("missing.css")), badFile });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("corvanel-format: "))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("unknown property 'colour'")));

    // Being given no files at all is also an error, not an empty success.
    EXPECT_EQ(check({}).exitCode, 2);
}

// Agreement of corvanel-format --check with a peer, css-tree's lexer (installed by
// scripts/fetch-corpus.sh; used by this test alone), over the real style sheets of tests/data: the
// declarations the two flag are the same, apart from the differences listed below with their reasons.

#include "css/StyleSheetChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include "core/TextFile.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

struct KnownDifference {
    bool flaggedByCorvanel; // true: only Corvanel flags it; false: only css-tree does
    const char *name; // the property, as a regular expression
    const char *value; // the value, as a regular expression
    const char *reason;
};

const KnownDifference kDifferences[] = {
    { true, "^(margin-top|border-top|border-bottom|background-color)$", "\\\\9$",
      "the \\9 hack of old Internet Explorer: css-tree drops it before matching; no standard value ends in "
      "\\9, so Corvanel reports it" },
    { false, "^-webkit-margin-end$", "",
      "a vendor's own property: css-tree reports the prefixed name it does not know; Corvanel leaves "
      "properties of a vendor it has no syntax for to that vendor's browsers" },
    { false, "^-moz-user-select$", "^auto",
      "css-tree's own syntax for -moz-user-select lacks auto, which Firefox takes; Corvanel judges it as "
      "user-select" },
    { false, "", "(^|[\\s,(])-(ms|webkit|moz|o)-[a-z-]+",
      "a vendor's own keyword (display: -ms-flexbox, text-align: -webkit-match-parent), which that vendor's "
      "browsers take: "
      "Corvanel leaves vendor keywords to them; css-tree's lexer knows only some of them" },
    { true, "^[_*]", "",
      "the star and underscore hacks of old Internet Explorer (*zoom, _display): css-tree passes over "
      "such names; no property begins with _ or *, so Corvanel reports them" },
    { false, "^margin$", "",
      "margin inside @page: css-tree's table of @page descriptors lacks margin, which the page margin "
      "box takes; Corvanel judges it as the margin property" },
    { false, "^border", "(?i)windowframe",
      "WindowFrame, a deprecated system colour that browsers still take: mdn-data's syntax of "
      "<deprecated-system-color> lists it, css-tree's lexer does not" },
    { false, "^width$", "^device-width$",
      "a descriptor of @-ms-viewport, an at-rule of one old browser that Corvanel has no table for" },
};

QString peerScript()
{
    return QStringLiteral(CORVANEL_TEST_DATA "/../css/csstree-findings.js");
}

bool havePeer()
{
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
        && QFileInfo::exists(QStringLiteral(CORVANEL_TEST_DATA "/node_modules/css-tree/package.json"));
}

QStringList run(const QString &program, const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit) << program.toStdString();
    QStringList places;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        places.append(line.section(QLatin1Char(':'), 0, 2));
    return places;
}

} // namespace

TEST(CheckAgreement, FlagsWhatCssTreesLexerFlagsOverRealStyleSheets)
{
    if (!havePeer()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "node or css-tree is missing: run scripts/fetch-corpus.sh";
        GTEST_SKIP() << "node or css-tree absent (scripts/fetch-corpus.sh installs css-tree)";
    }
    const QString dir = QStringLiteral(CORVANEL_TEST_DATA "/frameworks");
    const QStringList files = QDir(dir).entryList({ QStringLiteral("*.css") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());

    const QStringList peer = run(QStringLiteral("node"), QStringList { peerScript() } + files, dir);
    const QStringList ours = run(QStringLiteral(CORVANEL_BINARY_DIR "/corvanel-format"),
                                 QStringList { QStringLiteral("--check") } + files, dir);
    const QSet<QString> peerSet(peer.begin(), peer.end());
    const QSet<QString> ourSet(ours.begin(), ours.end());
    EXPECT_FALSE(ourSet.isEmpty()); // the real sheets hold mistakes, and both sides find them

    QSet<const KnownDifference *> used;
    for (const QString &file : files) {
        TextFileContents contents;
        ASSERT_FALSE(ReadTextFile(QDir(dir).filePath(file), contents).failed()) << file.toStdString();
        for (const SheetDeclaration &d : SheetDeclarations(contents.text)) {
            const QString place = file + QLatin1Char(':') + QString::number(d.line) + QLatin1Char(':')
                + QString::number(d.column);
            const bool byUs = ourSet.contains(place), byPeer = peerSet.contains(place);
            if (byUs == byPeer)
                continue;
            const KnownDifference *known = nullptr;
            for (const KnownDifference &k : kDifferences) {
                if (k.flaggedByCorvanel == byUs
                    && QRegularExpression(QString::fromLatin1(k.name)).match(d.name).hasMatch()
                    && QRegularExpression(QString::fromLatin1(k.value)).match(d.value).hasMatch())
                    known = &k;
            }
            if (known)
                used.insert(known);
            else
                ADD_FAILURE() << place.toStdString() << " " << d.name.toStdString() << ": "
                              << d.value.toStdString()
                              << (byUs ? " is flagged by Corvanel only" : " is flagged by css-tree only");
        }
    }
    // Every place either side flags is a declaration both read.
    for (const QString &place : peerSet + ourSet) {
        bool found = false;
        const QString file = place.section(QLatin1Char(':'), 0, 0);
        TextFileContents contents;
        ReadTextFile(QDir(dir).filePath(file), contents);
        for (const SheetDeclaration &d : SheetDeclarations(contents.text))
            found = found
                || place
                    == file + QLatin1Char(':') + QString::number(d.line) + QLatin1Char(':')
                        + QString::number(d.column);
        EXPECT_TRUE(found) << place.toStdString() << " is no declaration Corvanel reads";
    }
    // A difference that no longer shows is taken off the list.
    for (const KnownDifference &k : kDifferences)
        EXPECT_TRUE(used.contains(&k)) << "listed difference not seen: " << k.reason;
}

#include "html/StyleCollection.h"

#include "common/FakePrompts.h"
#include "core/PathHelpers.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

QString fixturePage()
{
    return QStringLiteral(CORVANEL_TEST_DATA "/html/styled_page/index.html");
}

QString readFixture(const QString &path)
{
    TextFileContents contents;
    EXPECT_FALSE(ReadTextFile(path, contents).failed()) << path.toStdString();
    return contents.text;
}

// A loader that must not be reached: the paths of these pages name no existing file.
bool unexpectedLoad(const QString &path, std::vector<StyleSheetEntry> &)
{
    ADD_FAILURE() << "loaded " << path.toStdString();
    return false;
}

TEST(ExamineStyles, FindsTheLinkedStyleSheetPaths)
{
    struct Case {
        QString page;
        QString fileName;
        QStringList paths; // before turning separators into the platform's
    };
    const QString site = QStringLiteral(
        "<LINK REL=\"stylesheet\" HREF=\"css/site.css\" type=\"text/css\" title=\"x\">");
    const Case cases[] = {
        // the HREF value keeps its letter case and is joined to the page's folder
        { site, QStringLiteral("C:\\web\\index.html"), { QStringLiteral("C:\\web\\css/site.css") } },
        // attributes in any order and quoting, rel a list of words (before: REL had to come first,
        // in double quotes, so a page written today gave no path)
        { QStringLiteral(
              "<link href=\"a.css\" rel=\"stylesheet\"><link rel='alternate stylesheet' href='b.css'>"
              "<link rel=icon href=c.css><LINKS rel=stylesheet href=d.css>"),
          QStringLiteral("/w/p.html"),
          { QStringLiteral("/w/a.css"), QStringLiteral("/w/b.css") } },
        // the mark in any letter case; an unquoted value ends at a space or the ">"
        { QStringLiteral(
              "<link rel=\"StyleSheet\" href=a.css title=\"t\"><LINK REL=\"STYLESHEET\" HREF=b.css>"),
          QStringLiteral("/w/p.html"),
          { QStringLiteral("/w/a.css"), QStringLiteral("/w/b.css") } },
        // two links back to back; a link without ">" ends the search
        { QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"a.css\"><LINK REL=\"stylesheet\" HREF=\"b.css\""),
          QStringLiteral("/w/p.html"),
          { QStringLiteral("/w/a.css") } },
        // the page itself comes last when it holds a STYLE block
        { site + QStringLiteral("<style>\r\n</style>"),
          QStringLiteral("/w/p.html"),
          { QStringLiteral("/w/css/site.css"), QStringLiteral("/w/p.html") } },
        // a page never saved: no folder, and an empty path for its own block
        { site + QStringLiteral("<STYLE>"), QString(), { QStringLiteral("css/site.css"), QString() } },
        // a link without HREF gives no path
        { QStringLiteral("<LINK REL=\"stylesheet\" title=\"t\">"), QStringLiteral("/w/p.html"), {} },
    };
    for (const Case &c : cases) {
        StyleCollection styles(unexpectedLoad);
        styles.ExamineStyles(c.page, c.fileName);
        QStringList expected;
        for (const QString &p : c.paths)
            expected << ToNativeSeparators(p);
        EXPECT_EQ(styles.StyleSheetPaths(), expected) << c.page.toStdString();
    }
}

TEST(ExamineStyles, ReadsTheLinkedSheetsAndThePagesOwnBlock)
{
    test::InstalledFakePrompts prompts;
    StyleCollection styles;
    EXPECT_FALSE(styles.StyleNamesCollected());
    EXPECT_EQ(styles.StyleCount(), 0);

    const QString page = fixturePage();
    styles.ExamineStyles(readFixture(page), page);

    const QString folder = QFileInfo(page).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(styles.StyleSheetPaths(),
              (QStringList { folder + QStringLiteral("css/Site.css"), folder + QStringLiteral("missing.css"),
                             folder + QStringLiteral("extra.css"), page }));
    // names in order of first appearance, distinct by exact comparison; the missing sheet is
    // skipped without a message
    EXPECT_EQ(styles.StyleNames(),
              (QStringList { QStringLiteral("P.intro"), QStringLiteral(".note"), QStringLiteral("H1"),
                             QStringLiteral(".NOTE"), QStringLiteral(".empty"), QStringLiteral(".page") }));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(styles.StyleName(2), QStringLiteral(".note"));
    EXPECT_EQ(styles.StyleName(0), QString());
    EXPECT_EQ(styles.StyleName(7), QString());

    // definitions: letter case ignored, the first sheet that has the name wins
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral(".Note")), QStringLiteral("{ font-weight: bold; }"));
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral("p.INTRO")), QStringLiteral("{ color: red; }"));
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral(".page")), QStringLiteral("{ margin: 0; }"));
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral("P")), QString());
}

TEST(ExamineStyles, ThePagesOwnBlockIsReadAsSavedOnDisk)
{
    test::InstalledFakePrompts prompts;
    StyleCollection styles;
    const QString page = fixturePage();
    QString edited = readFixture(page);
    edited.replace(QStringLiteral(".page"), QStringLiteral(".changed"));
    styles.ExamineStyles(edited, page);
    EXPECT_TRUE(styles.StyleNames().contains(QStringLiteral(".page")));
    EXPECT_FALSE(styles.StyleNames().contains(QStringLiteral(".changed")));
}

TEST(ExamineStyles, PageWithoutLinksOrStyleKeepsTheEarlierNames)
{
    test::InstalledFakePrompts prompts;
    StyleCollection styles;
    const QString page = fixturePage();
    styles.ExamineStyles(readFixture(page), page);
    const QStringList before = styles.StyleNames();
    ASSERT_FALSE(before.isEmpty());

    styles.ExamineStyles(QStringLiteral("<HTML><HEAD><TITLE>x</TITLE></HEAD></HTML>"), page);
    EXPECT_TRUE(styles.StyleSheetPaths().isEmpty());
    EXPECT_EQ(styles.StyleNames(), before);
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral(".note")), QStringLiteral("{ font-weight: bold; }"));
}

TEST(ExamineStyles, NeverSavedPageWithOnlyAStyleBlockHasNoNames)
{
    StyleCollection styles(unexpectedLoad);
    styles.ExamineStyles(QStringLiteral("<HEAD><STYLE>.a {}</STYLE></HEAD>"), QString());
    EXPECT_TRUE(styles.StyleNamesCollected());
    EXPECT_EQ(styles.StyleCount(), 0);
}

TEST(StyleDefinition, AnEmptyDefinitionPassesTheSearchToTheNextSheet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : { "a.css", "b.css", "bad.css" }) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto loader = [](const QString &path, std::vector<StyleSheetEntry> &entries) {
        const QString name = QFileInfo(path).fileName();
        if (name == QLatin1String("a.css"))
            entries = { { QStringLiteral("X"), QString() },
                        { QStringLiteral("x"), QStringLiteral("{ a }") } };
        else if (name == QLatin1String("b.css"))
            entries = { { QStringLiteral("x"), QStringLiteral("{ b }") } };
        else
            return false; // a read failure: the sheet is left out
        return true;
    };
    StyleCollection styles(loader);
    const QString page = QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"bad.css\">"
                                        "<LINK REL=\"stylesheet\" HREF=\"a.css\">"
                                        "<LINK REL=\"stylesheet\" HREF=\"b.css\">");
    styles.ExamineStyles(page, dir.filePath(QStringLiteral("page.html")));
    EXPECT_EQ(styles.StyleNames(), (QStringList { QStringLiteral("X"), QStringLiteral("x") }));
    EXPECT_EQ(styles.StyleDefinition(QStringLiteral("x")), QStringLiteral("{ b }"));
}

} // namespace

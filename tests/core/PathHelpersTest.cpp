#include "core/PathHelpers.h"
#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

struct SplitCase {
    const char *path;
    qsizetype last;
    const char *name;
    const char *folder;
};

class PathSplitTable : public ::testing::TestWithParam<SplitCase> { };

TEST_P(PathSplitTable, Splits)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(LastBackslash(S(c.path)), c.last);
    EXPECT_EQ(GetFileName(S(c.path)), S(c.name));
    EXPECT_EQ(GetFilePath(S(c.path)), S(c.folder));
}

INSTANTIATE_TEST_SUITE_P(PathHelpers, PathSplitTable,
                         ::testing::Values(SplitCase { "C:\\a\\b.txt", 5, "b.txt", "C:\\a\\" },
                                           SplitCase { "b.txt", 0, "b.txt", "" }, SplitCase { "", 0, "", "" },
                                           SplitCase { "/home/u/x.css", 8, "x.css", "/home/u/" },
                                           SplitCase { "C:\\web/sub\\", 11, "", "C:\\web/sub\\" }));

TEST(PathHelpers, GetFileExtension)
{
    test::InstalledFakePrompts prompts;
    EXPECT_EQ(GetFileExtension(S("C:\\web\\site.css")), S(".css"));
    EXPECT_EQ(GetFileExtension(S("C:\\web.old\\readme")), S("readme"));
    EXPECT_EQ(GetFileExtension(S("/srv/a.tar.gz")), S(".gz"));
    EXPECT_EQ(prompts.beeps, 0);

    EXPECT_EQ(GetFileExtension(QString()), QString());
    EXPECT_EQ(GetFileExtension(S("   ")), QString());
    EXPECT_EQ(prompts.beeps, 2);
    EXPECT_TRUE(prompts.messages.empty());
}

struct RelativeCase {
    const char *file;
    const char *base;
    const char *expected;
};

class GetRelativePathTable : public ::testing::TestWithParam<RelativeCase> { };

TEST_P(GetRelativePathTable, Builds)
{
    EXPECT_EQ(GetRelativePath(S(GetParam().file), S(GetParam().base)), S(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    PathHelpers, GetRelativePathTable,
    ::testing::Values(
        RelativeCase { "C:\\web\\img\\logo.gif", "C:\\web\\index.html", "img/logo.gif" },
        RelativeCase { "C:\\web\\img\\logo.gif", "C:\\web\\pages\\index.html", "../img/logo.gif" },
        RelativeCase { "C:\\web\\img\\logo.gif", "C:\\webs\\sub\\x.html", "../../web/img/logo.gif" },
        RelativeCase { "C:\\web\\img\\logo.gif", "D:\\site\\index.html", "C:/web/img/logo.gif" },
        RelativeCase { "C:\\web\\img\\logo.gif", "", "C:/web/img/logo.gif" },
        RelativeCase { "/home/u/web/img/a.gif", "/home/u/web/pages/i.html", "../img/a.gif" },
        RelativeCase { "/home/u/web/img/a.gif", "/srv/x.html", "../home/u/web/img/a.gif" },
        RelativeCase { "/a/b/c.gif", "/a/d/e.html", "../b/c.gif" },
        // Names are compared exactly.
        RelativeCase { "C:\\Web\\a.gif", "C:\\web\\b.html", "../Web/a.gif" }));

TEST(PathHelpers, FileExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.css"));
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(test::writeBytes(file, "x"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    // Either separator reaches the file system.
    QString backslashed = file;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_TRUE(FileExists(backslashed));
}

TEST(PathHelpers, ToNativeSeparators)
{
    const QString sep = QString(QDir::separator());
    EXPECT_EQ(ToNativeSeparators(S("a\\b/c")), S("a") + sep + S("b") + sep + S("c"));
}

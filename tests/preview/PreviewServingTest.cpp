#include "PreviewTestSupport.h"

#include "preview/PreviewEngine.h"
#include "preview/PreviewRequests.h"
#include "preview/PreviewSite.h"

#include <QDir>
#include <QLabel>

#include <unistd.h>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

using Kind = PreviewRequests::Kind;

TEST(PreviewRequestsTest, EachSchemeIsOfItsKind)
{
    const struct {
        const char *url;
        Kind kind;
    } cases[] = {
        { "corvanel-preview://page1/home/a.css", Kind::Preview },
        { "data:text/css,p{}", Kind::Inline },
        { "about:blank", Kind::Inline },
        { "file:///home/a.css", Kind::LocalFile },
        { "http://example.org/a.css", Kind::Remote },
        { "HTTPS://example.org/a.css", Kind::Remote },
        { "ws://example.org/", Kind::Remote },
        { "wss://example.org/", Kind::Remote },
        { "ftp://example.org/a.css", Kind::Remote },
        { "qrc:/icons/corvanel.svg", Kind::Other },
        { "chrome://gpu", Kind::Other },
        { "javascript:alert(1)", Kind::Other },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewRequests::classify(QUrl(QString::fromLatin1(c.url))), c.kind) << c.url;
}

TEST(PreviewRequestsTest, APathIsMadeCleanAndNeverClimbsAboveTheRoot)
{
    const struct {
        const char *url;
        const char *path; // "" for none
    } cases[] = {
        { "corvanel-preview://page3/site/css/../img/a.png", "/site/img/a.png" },
        { "corvanel-preview://page3/site//css/./a.css?v=2#top", "/site/css/a.css" },
        { "corvanel-preview://page3/site/my%20page.html", "/site/my page.html" },
        { "file:///site/a.css", "/site/a.css" },
        { "file://localhost/site/a.css", "/site/a.css" },
        { "file://server/share/a.css", "" }, // another machine's file
        { "http://example.org/a.css", "" },
        { "data:text/css,p{}", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewRequests::localPath(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.path))
            << c.url;
    // However the engine spells it, ".." stops at the root.
    QUrl climbing(QStringLiteral("corvanel-preview://page3/"));
    climbing.setPath(QStringLiteral("/../../etc/passwd"), QUrl::DecodedMode);
    EXPECT_EQ(PreviewRequests::localPath(climbing), QStringLiteral("/etc/passwd"));
}

TEST(PreviewRequestsTest, APageUrlNamesItsPreviewAndFile)
{
    const QUrl url = PreviewRequests::pageUrl(7, QStringLiteral("/site/my page.html"));
    EXPECT_EQ(PreviewRequests::pageIdOf(url), 7);
    EXPECT_EQ(PreviewRequests::localPath(url), QStringLiteral("/site/my page.html"));
    EXPECT_EQ(PreviewRequests::pageIdOf(QUrl(QStringLiteral("corvanel-preview://elsewhere/a"))), 0);
    EXPECT_EQ(PreviewRequests::pageIdOf(QUrl(QStringLiteral("file:///a"))), 0);
}

// The page shown, then the open documents, then the disk.
TEST(PreviewSiteTest, ThePageAndOpenDocumentsStandInForTheirFiles)
{
    QTemporaryDir dir;
    const QString onDisk = WriteFile(dir, QStringLiteral("disk.css"), "p { color: red }");
    const QString open = WriteFile(dir, QStringLiteral("open.css"), "p { color: red }");
    const QString page = WriteFile(dir, QStringLiteral("page.php"), "<p>old</p>");
    FakeSources sources;
    sources.texts.insert(open, QStringLiteral("p { content: \"\u00e9\" }"));
    PreviewSite site;
    site.setSources(&sources);
    site.setPage(page, QStringLiteral("<p>new</p>"));

    PreviewSite::Response r = site.respond(page);
    EXPECT_EQ(r.status, PreviewSite::Response::Status::Text);
    EXPECT_EQ(r.body, QByteArray("<p>new</p>"));
    EXPECT_EQ(r.contentType, QByteArray("text/html;charset=utf-8")); // whatever the page's extension

    r = site.respond(open);
    EXPECT_EQ(r.status, PreviewSite::Response::Status::Text);
    EXPECT_EQ(r.body, QStringLiteral("p { content: \"\u00e9\" }").toUtf8());
    EXPECT_EQ(r.contentType, QByteArray("text/css;charset=utf-8"));

    r = site.respond(onDisk);
    EXPECT_EQ(r.status, PreviewSite::Response::Status::File);
    EXPECT_EQ(r.filePath, onDisk);
    EXPECT_EQ(r.contentType, QByteArray("text/css"));

    EXPECT_EQ(site.respond(dir.filePath(QStringLiteral("missing.css"))).status,
              PreviewSite::Response::Status::NotFound);
    EXPECT_EQ(site.respond(dir.path()).status, PreviewSite::Response::Status::NotFound);

    EXPECT_TRUE(site.uses(open));
    EXPECT_TRUE(site.uses(onDisk));
    EXPECT_FALSE(site.uses(dir.filePath(QStringLiteral("other.css"))));
    site.forgetUsed();
    EXPECT_FALSE(site.uses(open));
}

TEST(PreviewSiteTest, AFileReachedByALinkIsTheSameFile)
{
    QTemporaryDir dir;
    const QString sheet = WriteFile(dir, QStringLiteral("site.css"), "p {}");
    const QString link = dir.filePath(QStringLiteral("link.css"));
    ASSERT_TRUE(QFile::link(sheet, link));
    PreviewSite site;
    site.respond(link);
    EXPECT_TRUE(site.uses(sheet));
}

} // namespace

namespace {

TEST(PreviewEngineTest, AsRootTheEngineStartsOnlyWhenItsSandboxWasTurnedOffOnPurpose)
{
    const struct {
        bool root;
        const char *disableSandbox;
        const char *flags;
        bool starts;
    } cases[] = {
        { false, "", "", true },
        { true, "", "", false },
        { true, "1", "", true },
        { true, "", "--disable-gpu --no-sandbox", true },
        { true, "", "--no-sandboxing", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewEngine::StartProblemFor(c.root, c.disableSandbox, c.flags).isEmpty(), c.starts)
            << c.root << " " << c.disableSandbox << " " << c.flags;
}

TEST(PreviewEngineTest, APreviewThatCannotStartTheEngineSaysWhyInItsPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the root user's engine refuses to start";
    const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    PagePreview preview(nullptr, nullptr);
    preview.SetPage(QStringLiteral("<p>Text</p>"), QString());
    preview.show();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
    EXPECT_EQ(preview.View(), nullptr);
    auto *problem = preview.findChild<QLabel *>(QStringLiteral("lblPreviewProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("root")));
}

} // namespace

#include "PreviewTestSupport.h"

#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "preview/PreviewEngine.h"

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace corvanel;
using namespace corvanel::testing;

namespace {

const QByteArray sheetOnDisk = "p { color: rgb(255, 0, 0); }\n";
const QString pageText = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"site.css\"></head>"
                                        "<body><p id=\"x\">Text</p></body></html>");

class PagePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sheetPath = WriteFile(dir, QStringLiteral("site.css"), sheetOnDisk);
        pagePath = dir.filePath(QStringLiteral("page.html"));
        preview.resize(500, 400);
    }

    QTemporaryDir dir;
    QString sheetPath;
    QString pagePath;
    MemorySettingsStore store;
    colSettings settings { store };
    FakeSources sources;
    PagePreview preview { &settings, &sources };
};

TEST_F(PagePreviewTest, ShowsALinkedSheetFromDiskAndItsOpenDocumentsUnsavedChange)
{
    preview.SetPage(pageText, pagePath);
    EXPECT_EQ(preview.View(), nullptr); // no engine before the preview is shown
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(255, 0, 0)"));

    // The sheet is opened and changed in Corvanel; the file on disk still says red.
    sources.change(sheetPath, QStringLiteral("p { color: rgb(0, 128, 0); }"));
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(0, 128, 0)"));
}

TEST_F(PagePreviewTest, AnOpenDocumentStandsInForAFileUrlToo)
{
    const QString other = WriteFile(dir, QStringLiteral("other.css"), "#y { color: rgb(255, 0, 0); }");
    sources.texts.insert(other, QStringLiteral("#y { color: rgb(0, 0, 255); }"));
    preview.SetPage(QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><p id=\"y\">Text</p>")
                        .arg(QUrl::fromLocalFile(other).toString()),
                    pagePath);
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("y")), QStringLiteral("rgb(0, 0, 255)"));
}

TEST_F(PagePreviewTest, ChangesOfThePageAreShownOnceTheyStopAndTheScrollPositionStays)
{
    QString tall = QStringLiteral(
        "<body><div style=\"height: 5000px\"></div><p id=\"x\" style=\"color: rgb(1, 2, "
        "3)\">Text</p></body>");
    preview.SetPage(tall, pagePath);
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(Evaluate(preview, QStringLiteral("window.scrollTo(0, 1200); window.scrollY")).toInt(), 1200);

    QSignalSpy loads(&preview, &PagePreview::pageLoaded);
    // Three keys in a row: one update, after the last.
    for (const char *colour : { "4, 5, 6", "7, 8, 9", "10, 11, 12" }) {
        tall.replace(QRegularExpression(QStringLiteral("rgb\\([^)]*\\)")),
                     QStringLiteral("rgb(%1)").arg(QLatin1String(colour)));
        preview.SetPage(tall, pagePath);
    }
    ASSERT_TRUE(loads.wait(15000));
    QTest::qWait(2 * PagePreview::UpdateDelayMs);
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(10, 11, 12)"));
    EXPECT_EQ(Evaluate(preview, QStringLiteral("window.scrollY")).toInt(), 1200);
}

TEST_F(PagePreviewTest, RemoteContentLoadsOnlyWhenAllowed)
{
    // A web server on this machine, counting what it is asked for; it serves one style sheet.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QStringList asked;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&asked, socket] {
            const QByteArray request = socket->readAll();
            asked << QString::fromLatin1(request.left(request.indexOf('\r')));
            const QByteArray body = request.contains("remote.css") ? "#x { color: rgb(0, 0, 255); }" : "";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    preview.SetPage(QStringLiteral("<link rel=\"stylesheet\" href=\"%1/remote.css\">"
                                   "<img src=\"%1/picture.png\"><img src=\"qrc:/icons/corvanel.svg\">"
                                   "<img src=\"corvanel-preview://page999%2\">"
                                   "<p id=\"x\">Text</p>")
                        .arg(origin, sheetPath),
                    pagePath);
    EXPECT_FALSE(preview.LoadsRemoteContent());
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    QTest::qWait(200);
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(0, 0, 0)"));

    // Allowed, the page reaches the network; Corvanel's own resources stay out of reach.
    preview.chkLoadRemote->click();
    EXPECT_EQ(settings.Item(SettingKeys::PreviewLoadsRemoteContent), SettingKeys::True);
    ASSERT_TRUE(WaitForLoad(preview));
    asked.sort();
    EXPECT_EQ(asked,
              QStringList({ QStringLiteral("GET /picture.png HTTP/1.1"),
                            QStringLiteral("GET /remote.css HTTP/1.1") }));
    EXPECT_EQ(ColourOf(preview, QStringLiteral("x")), QStringLiteral("rgb(0, 0, 255)"));
    // Nor another preview's files.
    QStringList blocked;
    for (const QUrl &url : preview.BlockedRequests())
        blocked << url.scheme() + QLatin1Char(':') + url.host();
    blocked.sort();
    EXPECT_EQ(blocked, QStringList({ QStringLiteral("corvanel-preview:page999"), QStringLiteral("qrc:") }));
}

TEST_F(PagePreviewTest, ThePagesScriptsRunOnlyWhenAllowed)
{
    preview.SetPage(QStringLiteral("<p id=\"x\">Text</p><script>document.getElementById('x').dataset.ran = "
                                   "'yes';</script>"),
                    pagePath);
    EXPECT_FALSE(preview.RunsScripts());
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    const QString ran = QStringLiteral("String(document.getElementById('x').dataset.ran)");
    EXPECT_EQ(Evaluate(preview, ran).toString(), QStringLiteral("undefined"));
    // Corvanel's own scripts run all the same, and can speak through the console.
    QSignalSpy messages(&preview, &PagePreview::consoleMessage);
    Evaluate(preview, QStringLiteral("console.log('from Corvanel')"));
    ASSERT_TRUE(messages.size() > 0 || messages.wait(5000));
    EXPECT_EQ(messages.first().first().toString(), QStringLiteral("from Corvanel"));

    preview.chkRunScripts->click();
    EXPECT_EQ(settings.Item(SettingKeys::PreviewRunsScripts), SettingKeys::True);
    ASSERT_TRUE(WaitForLoad(preview));
    EXPECT_EQ(Evaluate(preview, ran).toString(), QStringLiteral("yes"));

    // The next preview starts as the user left the last one.
    PagePreview next(&settings, &sources);
    EXPECT_TRUE(next.RunsScripts());
    EXPECT_FALSE(next.LoadsRemoteContent());
}

TEST_F(PagePreviewTest, TheEngineKeepsNothingOnDisk)
{
    preview.SetPage(pageText, pagePath);
    preview.show();
    ASSERT_TRUE(WaitForLoad(preview));
    const QWebEngineProfile *profile = preview.Page()->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_NE(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    EXPECT_EQ(profile, PreviewEngine::instance().profile()); // one profile for every preview
    // Nothing was written beside the page.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList { QStringLiteral("site.css") });
}

} // namespace

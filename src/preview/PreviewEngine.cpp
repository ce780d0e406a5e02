#include "preview/PreviewEngine.h"

#include "preview/PreviewRequests.h"
#include "preview/PreviewSite.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

namespace corvanel {

namespace {

QPointer<PreviewEngine> theEngine;

} // namespace

class PreviewEngine::SchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    SchemeHandler(PreviewEngine &engine) : QWebEngineUrlSchemeHandler(&engine), m_engine(engine) { }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // The preview only reads.
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrl url = job->requestUrl();
        PreviewSite *site = m_engine.site(PreviewRequests::pageIdOf(url));
        const QString path = PreviewRequests::localPath(url);
        if (!site || path.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlInvalid);
            return;
        }
        const PreviewSite::Response response = site->respond(path);
        switch (response.status) {
        case PreviewSite::Response::Status::Text: {
            auto *body = new QBuffer(job);
            body->setData(response.body);
            body->open(QIODevice::ReadOnly);
            job->reply(response.contentType, body);
            return;
        }
        case PreviewSite::Response::Status::File: {
            auto *file = new QFile(response.filePath, job);
            if (!file->open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            job->reply(response.contentType, file);
            return;
        }
        case PreviewSite::Response::Status::Denied: job->fail(QWebEngineUrlRequestJob::RequestDenied); return;
        case PreviewSite::Response::Status::NotFound: job->fail(QWebEngineUrlRequestJob::UrlNotFound); return;
        }
    }

private:
    PreviewEngine &m_engine;
};

void PreviewEngine::RegisterScheme()
{
    QWebEngineUrlScheme scheme(PreviewRequests::SchemeName());
    // A host (the preview's number) and a path (the file's); every preview is an origin of its own.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    // Local, as file: is. Not marked secure: a secure page would refuse the http: style sheets and
    // pictures that many pages still name, when the user lets the preview load them.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The engine shares its drawing context with the widgets. Its view draws through Qt's scene
    // graph, which would keep the shaders it compiles in a cache folder: the preview writes nothing.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}

QString PreviewEngine::StartProblemFor(bool root, const QByteArray &disableSandbox,
                                       const QByteArray &chromiumFlags)
{
    if (!root || !disableSandbox.isEmpty()
        || chromiumFlags.split(' ').contains(QByteArrayLiteral("--no-sandbox")))
        return {};
    return QCoreApplication::translate(
        "PreviewEngine",
        "The preview does not run for the root user: its browser engine refuses to "
        "start outside its sandbox. Start Corvanel as an ordinary user to see it.");
}

QString PreviewEngine::StartProblem()
{
    return StartProblemFor(geteuid() == 0, qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

PreviewEngine &PreviewEngine::instance()
{
    if (!theEngine) {
        theEngine = new PreviewEngine;
        // The engine's own context goes in a routine of the application's end; ours, added after
        // it, runs before it, while the profile can still be let go.
        qAddPostRoutine([] { delete theEngine; });
    }
    return *theEngine;
}

bool PreviewEngine::exists()
{
    return !theEngine.isNull();
}

PreviewEngine::PreviewEngine() : QObject(QCoreApplication::instance())
{
    // A profile without a storage name is off the record: cookies, cache and storage stay in memory.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    // Nothing the page offers for download is saved.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    m_handler = new SchemeHandler(*this);
    m_profile->installUrlSchemeHandler(PreviewRequests::SchemeName(), m_handler);
}

PreviewEngine::~PreviewEngine()
{
    m_profile->removeAllUrlSchemeHandlers();
    delete m_profile;
}

void PreviewEngine::addSite(int pageId, PreviewSite *site)
{
    m_sites.insert(pageId, site);
}

void PreviewEngine::removeSite(int pageId)
{
    m_sites.remove(pageId);
}

} // namespace corvanel

#pragma once

#include <QHash>
#include <QObject>

class QWebEngineProfile;

namespace corvanel {

class PreviewSite;

// The one browser engine of every page preview: a profile of its own that keeps nothing on disk (off
// the record: no disk cache, no persistent cookies, no downloads) and the handler of Corvanel's URL
// scheme, which answers each preview's requests from its PreviewSite. Made when the first preview
// is shown, so that a start without a preview never starts the engine.
class PreviewEngine : public QObject {
    Q_OBJECT

public:
    // Registers Corvanel's URL scheme with the engine; main() calls it before the QApplication is made.
    static void RegisterScheme();

    // Why the engine cannot start here, for the user; empty when it can. Run by the root user, the
    // engine refuses to start without its sandbox (and ends the program), unless the sandbox was
    // turned off on purpose (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in
    // QTWEBENGINE_CHROMIUM_FLAGS).
    static QString StartProblem();
    static QString StartProblemFor(bool root, const QByteArray &disableSandbox,
                                   const QByteArray &chromiumFlags);

    // The engine, made on the first call (a QApplication must exist; StartProblem() empty).
    static PreviewEngine &instance();
    // Whether the engine has been made in this run.
    static bool exists();

    QWebEngineProfile *profile() const { return m_profile; }

    // The preview numbered pageId answers from site (not owned) until it is removed.
    void addSite(int pageId, PreviewSite *site);
    void removeSite(int pageId);
    PreviewSite *site(int pageId) const { return m_sites.value(pageId, nullptr); }

private:
    PreviewEngine();
    ~PreviewEngine() override;

    class SchemeHandler;

    QWebEngineProfile *m_profile = nullptr;
    SchemeHandler *m_handler = nullptr;
    QHash<int, PreviewSite *> m_sites;
};

} // namespace corvanel

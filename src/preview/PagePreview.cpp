#include "preview/PagePreview.h"

#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "preview/PreviewEngine.h"
#include "preview/PreviewRequests.h"
#include "preview/PreviewSources.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace corvanel {

namespace {

int nextPageId = 1;

const QString untitledPath = QStringLiteral("/untitled.html");

bool settingOn(const colSettings *settings, QLatin1String key)
{
    return settings && settings->Item(key) == SettingKeys::True;
}

} // namespace

// Decides every request of the page before the engine makes it.
class PagePreview::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(PagePreview &preview) : QWebEngineUrlRequestInterceptor(&preview), m_preview(preview)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        switch (PreviewRequests::classify(url)) {
        case PreviewRequests::Kind::Preview:
            // Only this preview's own addresses.
            if (PreviewRequests::pageIdOf(url) == m_preview.m_pageId)
                return;
            break;
        case PreviewRequests::Kind::Inline: return;
        case PreviewRequests::Kind::LocalFile: {
            // A file is read as every other local file is, so that an open document stands in for it.
            const QString path = PreviewRequests::localPath(url);
            if (!path.isEmpty()) {
                info.redirect(PreviewRequests::pageUrl(m_preview.m_pageId, path));
                return;
            }
            break;
        }
        case PreviewRequests::Kind::Remote:
            if (m_preview.LoadsRemoteContent())
                return;
            break;
        case PreviewRequests::Kind::Other: break;
        }
        info.block(true);
        m_preview.noteBlocked(url);
    }

private:
    PagePreview &m_preview;
};

// The page stays the page given: a link followed or a form sent inside it is not shown.
class PagePreview::EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile *profile, PagePreview &preview)
        : QWebEnginePage(profile, &preview), m_preview(preview)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        (void)level;
        (void)line;
        (void)source;
        emit m_preview.consoleMessage(message);
    }

    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        (void)type;
        if (!isMainFrame)
            return true; // frames of the page load through the same checks
        return url.adjusted(QUrl::RemoveFragment) == m_preview.m_loadedUrl;
    }

private:
    PagePreview &m_preview;
};

PagePreview::PagePreview(colSettings *settings, PreviewSources *sources, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_sources(sources), m_pageId(nextPageId++)
{
    setObjectName(QStringLiteral("PagePreview"));
    m_site.setSources(sources);
    m_site.setPage(untitledPath, QString());

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    m_options = new QWidget(this);
    auto *options = new QHBoxLayout(m_options);
    options->setContentsMargins(4, 2, 4, 0);
    chkLoadRemote = new QCheckBox(tr("Load remote content"), m_options);
    chkLoadRemote->setObjectName(QStringLiteral("chkLoadRemote"));
    chkLoadRemote->setToolTip(tr("Let the preview fetch style sheets, pictures and fonts from the network"));
    chkRunScripts = new QCheckBox(tr("Run scripts"), m_options);
    chkRunScripts->setObjectName(QStringLiteral("chkRunScripts"));
    chkRunScripts->setToolTip(tr("Run the page's scripts in the preview"));
    options->addWidget(chkLoadRemote);
    options->addWidget(chkRunScripts);
    options->addStretch(1);
    m_layout->addWidget(m_options);
    m_layout->addStretch(1); // where the engine's view goes once it is made

    chkLoadRemote->setChecked(settingOn(settings, SettingKeys::PreviewLoadsRemoteContent));
    chkRunScripts->setChecked(settingOn(settings, SettingKeys::PreviewRunsScripts));
    connect(chkLoadRemote, &QCheckBox::toggled, this, &PagePreview::optionToggled);
    connect(chkRunScripts, &QCheckBox::toggled, this, &PagePreview::optionToggled);

    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(UpdateDelayMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &PagePreview::load);
    if (sources)
        connect(sources, &PreviewSources::documentChanged, this, &PagePreview::sourceChanged);
}

PagePreview::~PagePreview()
{
    if (PreviewEngine::exists())
        PreviewEngine::instance().removeSite(m_pageId);
    // The page goes before the view that shows it.
    delete m_page;
    m_page = nullptr;
}

QString PagePreview::PagePath() const
{
    return m_path;
}

QString PagePreview::servedPath() const
{
    return m_path.isEmpty() ? untitledPath : QDir::cleanPath(QFileInfo(m_path).absoluteFilePath());
}

QUrl PagePreview::PageUrl() const
{
    return PreviewRequests::pageUrl(m_pageId, servedPath());
}

void PagePreview::SetPage(const QString &html, const QString &filePath)
{
    m_html = html;
    m_path = filePath;
    scheduleUpdate();
}

void PagePreview::UpdateNow()
{
    m_updateTimer.stop();
    load();
}

bool PagePreview::LoadsRemoteContent() const
{
    return chkLoadRemote->isChecked();
}

void PagePreview::SetLoadsRemoteContent(bool on)
{
    chkLoadRemote->setChecked(on);
}

bool PagePreview::RunsScripts() const
{
    return chkRunScripts->isChecked();
}

void PagePreview::SetRunsScripts(bool on)
{
    chkRunScripts->setChecked(on);
}

void PagePreview::SetOptionsShown(bool shown)
{
    m_options->setVisible(shown);
}

void PagePreview::RunScript(const QString &script, const std::function<void(const QVariant &)> &result)
{
    if (!m_page) {
        if (result)
            result(QVariant());
        return;
    }
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [result](const QVariant &value) {
        if (result)
            result(value);
    });
}

void PagePreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_view) {
        createView();
        UpdateNow();
    }
}

void PagePreview::createView()
{
    if (const QString problem = PreviewEngine::StartProblem(); !problem.isEmpty()) {
        // Told once, in the preview's place; the engine is never started.
        if (!m_problem) {
            m_problem = new QLabel(problem, this);
            m_problem->setObjectName(QStringLiteral("lblPreviewProblem"));
            m_problem->setWordWrap(true);
            m_problem->setAlignment(Qt::AlignCenter);
            m_problem->setMargin(12);
            delete m_layout->takeAt(m_layout->count() - 1);
            m_layout->addWidget(m_problem, 1);
            m_problem->show();
        }
        return;
    }
    PreviewEngine &engine = PreviewEngine::instance();
    engine.addSite(m_pageId, &m_site);

    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webPreview"));
    m_view->setAccessibleName(tr("Page preview"));
    // The engine's own menu offers saving the page and other browser commands.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new EnginePage(engine.profile(), *this);
    m_interceptor = new Interceptor(*this);
    m_page->setUrlRequestInterceptor(m_interceptor);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // A reload never takes the keyboard from the text beside it.
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    applySettings();
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &PagePreview::loadFinished);

    // In place of the stretch that kept its room.
    delete m_layout->takeAt(m_layout->count() - 1);
    m_layout->addWidget(m_view, 1);
    m_view->show();
    emit viewCreated();
}

void PagePreview::applySettings()
{
    if (!m_page)
        return;
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, RunsScripts());
    // A page of Corvanel's scheme is local content: the engine lets it reach the network only so.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, LoadsRemoteContent());
}

void PagePreview::optionToggled()
{
    if (m_settings) {
        m_settings->Add(SettingKeys::PreviewLoadsRemoteContent,
                        LoadsRemoteContent() ? SettingKeys::True : SettingKeys::False);
        m_settings->Add(SettingKeys::PreviewRunsScripts,
                        RunsScripts() ? SettingKeys::True : SettingKeys::False);
    }
    applySettings();
    if (m_view)
        UpdateNow();
}

void PagePreview::scheduleUpdate()
{
    // Before the engine is made there is nothing to update: the first show loads the page.
    if (m_view)
        m_updateTimer.start();
}

void PagePreview::sourceChanged(const QString &path)
{
    if (m_view && m_site.uses(path))
        scheduleUpdate();
}

void PagePreview::load()
{
    if (!m_page)
        return;
    const QUrl url = PageUrl();
    m_site.setPage(servedPath(), m_html);
    m_site.forgetUsed();
    m_blocked.clear();
    if (url == m_loadedUrl) {
        // The same page again: the engine puts the scroll position back; loadFinished makes sure.
        m_scroll = m_page->scrollPosition();
        m_restoreScroll = true;
        m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        return;
    }
    m_restoreScroll = false;
    m_loadedUrl = url;
    m_page->load(url);
}

void PagePreview::loadFinished(bool ok)
{
    if (m_restoreScroll && ok && m_page->scrollPosition() != m_scroll) {
        m_page->runJavaScript(QStringLiteral("window.scrollTo(%1, %2)")
                                  .arg(m_scroll.x() / m_page->zoomFactor())
                                  .arg(m_scroll.y() / m_page->zoomFactor()),
                              QWebEngineScript::ApplicationWorld);
    }
    m_restoreScroll = false;
    emit pageLoaded(ok);
}

void PagePreview::noteBlocked(const QUrl &url)
{
    m_blocked.append(url);
    emit requestBlocked(url);
}

} // namespace corvanel

#pragma once

#include "preview/PreviewSite.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QVBoxLayout;
class QWebEnginePage;
class QWebEngineView;

namespace corvanel {

class PreviewSources;
class colSettings;

// A page rendered by the browser engine, beside the text it is made of. It is given the page's HTML
// and the path of its file; relative addresses of the page (style sheets, pictures, frames) are
// read from disk, or from the open document of that file when Corvanel has it open. It follows
// changes of the page and of every open document it uses, PagePreview::UpdateDelayMs after the
// last one, and keeps its scroll position when it reloads.
//
// The browser engine is made only when the preview is first shown. The preview loads nothing from
// the network unless "Load remote content" is ticked and runs the page's scripts only when "Run
// scripts" is ticked (both off until the user ticks them; the settings keep the choice). It never
// writes a file: the engine keeps everything in memory and downloads are refused.
class PagePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int UpdateDelayMs = 300;

    // settings keeps the two check boxes (may be null); sources are the open documents (may be
    // null: only the disk). Both must outlive the preview.
    explicit PagePreview(colSettings *settings, PreviewSources *sources, QWidget *parent = nullptr);
    ~PagePreview() override;

    // The page to show: its HTML and the path it is served at (its file; it need not exist on
    // disk). An empty path serves the page as "untitled.html" in the root folder. Shown
    // UpdateDelayMs after the last call, or when the preview is first shown.
    void SetPage(const QString &html, const QString &filePath);
    // Shows the page given last at once (and reloads what it uses).
    void UpdateNow();
    QString PageHtml() const { return m_html; }
    QString PagePath() const;
    // The address the engine loads the page from.
    QUrl PageUrl() const;

    bool LoadsRemoteContent() const;
    void SetLoadsRemoteContent(bool on);
    bool RunsScripts() const;
    void SetRunsScripts(bool on);
    // Whether the two check boxes are shown (they are, unless a caller shows its own preview).
    void SetOptionsShown(bool shown);

    // The engine's view and page; nullptr until the preview was first shown.
    QWebEngineView *View() const { return m_view; }
    QWebEnginePage *Page() const { return m_page; }
    // Runs script in Corvanel's own world of the page, which runs while the page's own scripts are
    // off, and gives its result (an invalid QVariant when there is no page yet).
    void RunScript(const QString &script, const std::function<void(const QVariant &)> &result);
    // The requests the preview refused since the page was last loaded: other schemes' (qrc:,
    // chrome:, ...) and, should the engine ask, remote ones while remote content is off (the engine
    // itself refuses those of a local page before they are made).
    QList<QUrl> BlockedRequests() const { return m_blocked; }
    // The number that tells this preview's requests from the others'.
    int PageId() const { return m_pageId; }

    QCheckBox *chkLoadRemote = nullptr;
    QCheckBox *chkRunScripts = nullptr;

signals:
    // The engine's view was made (the preview was first shown).
    void viewCreated();
    // A load of the page finished: the first one, or one after a change; ok is false when it failed.
    void pageLoaded(bool ok);
    // A request of the page was refused.
    void requestBlocked(const QUrl &url);
    // A script of the page, or one run by RunScript, wrote message to the console.
    void consoleMessage(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Interceptor;
    class EnginePage;

    void createView();
    void scheduleUpdate();
    void load();
    void loadFinished(bool ok);
    void applySettings();
    void optionToggled();
    void sourceChanged(const QString &path);
    void noteBlocked(const QUrl &url);
    QString servedPath() const;

    colSettings *m_settings;
    PreviewSources *m_sources;
    int m_pageId;
    PreviewSite m_site;
    QString m_html;
    QString m_path;
    QUrl m_loadedUrl; // the address the engine shows; empty before the first load
    QPointF m_scroll; // where the page stood when a reload began
    bool m_restoreScroll = false;
    QList<QUrl> m_blocked;
    QTimer m_updateTimer;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_options = nullptr;
    QWebEngineView *m_view = nullptr;
    QLabel *m_problem = nullptr; // in the view's place when the engine cannot start
    QWebEnginePage *m_page = nullptr;
    Interceptor *m_interceptor = nullptr;
};

} // namespace corvanel

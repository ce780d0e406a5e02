#pragma once

#include "shell/DocumentList.h"
#include "ui/HostServices.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QShortcut;
class QTabBar;
class QToolBar;

namespace corvanel {

class DocumentWindowFactory;
class OpenDocumentSources;
class RecentFiles;
class SettingsStore;

// The host window: the document area with every document window, the shared toolbar, the file
// selector bar with one tab per document, and the host's own menus, which the active document's
// menus replace. It owns the settings (created on first use, stored when the host unloads), the
// one style entry editor (hidden) and the list of open documents.
class frmHost : public QMainWindow, public HostServices {
    Q_OBJECT

public:
    // `store` and `factory` must outlive the host.
    frmHost(SettingsStore &store, DocumentWindowFactory &factory, QWidget *parent = nullptr);
    ~frmHost() override;

    // HostServices
    colSettings &Settings() override;
    frmEditor &Editor() override;
    int NextFileIDCounter() const override { return m_documents.NextFileIDCounter(); }
    QString DialogFilter() const override;
    void NewFile(const QString &fName, int fMode) override;
    void OpenFile() override;
    void RenameFile(const QString &OldName, const QString &NewName) override;
    void Closeform(const QString &fTag) override;
    void UpdateToolBar() override;
    bool ToolbarVisible() const override;
    void SetToolbarVisible(bool visible) override;
    bool FileBarVisible() const override;
    void SetFileBarVisible(bool visible) override;
    void ArrangeWindows(WindowArrangement arrangement) override;
    void ShowOptions() override;
    void ShowHelp() override;
    void ShowHelpPage(const QString &page) override;
    void ShowAbout() override;
    void Exit() override;
    QWidget *DialogOwner() override { return this; }
    QMenu *RecentFilesMenu() override { return m_recentMenu; }
    PreviewSources *PreviewDocuments() override;
    std::vector<OpenStyleSheet> OpenStyleSheets() const override;
    void EditStyleSheetEntry(const QString &path, qsizetype index, const QString &name) override;

    // Opens each file as the Open command does, the kind of window chosen by the extension (the
    // command line, a drop, files handed over by a second start).
    void OpenFiles(const QStringList &paths);
    // A second start handed these files over: they open, and the host comes to the front.
    void FilesHandedOver(const QStringList &paths);
    // File, Recent files: opens a file of the list; a file that is gone is taken off it with a message.
    void OpenRecentFile(const QString &path);
    RecentFiles &Recent() { return *m_recent; }

    // Saves the active document, when one is open.
    void SaveActiveDocument();
    bool AnyFormsLoaded() const { return m_documents.AnyFormsLoaded(); }
    void OpenStyleSheetWindow(const QString &fName);
    void OpenHtmlWindow(const QString &fName);
    // Opens a document window of the kind for the file (empty: a new document) as NewFile does, but
    // always in a window of its own, also when the file is open already (a recovered copy stands
    // beside the open document). Returns the window, or nullptr when none could be opened.
    DocumentWindow *OpenDocumentWindow(DocumentKind kind, const QString &fName);
    // The active document window among the open documents; nullptr when there is none.
    DocumentWindow *ActiveDocument() const;
    // Brings a document window to the front and activates it.
    void BringToFront(DocumentWindow *window);
    // Asks every document its close question and closes it; false when one refuses.
    bool CloseAllDocuments();
    // True once the settings have been created in this run (and not yet stored).
    bool SettingsLoaded() const { return m_settings != nullptr; }

    const DocumentList &Documents() const { return m_documents; }
    QToolBar *Toolbar1() const { return m_toolbar; }
    QWidget *picFileBar() const { return m_fileBar; }
    QTabBar *tabFiles() const { return m_tabs; }
    QMdiArea *DocumentArea() const { return m_area; }
    // A toolbar button (or the spacer) by its key, such as "btnSave".
    QAction *ToolButton(const QString &key) const;
    // The toolbar button that stands for a document command (btnSave for Save, btnViewReport for
    // ViewDetails, ...).
    QAction *CommandButton(DocumentCommand command) const;
    // The host's own menus: File, View, Help.
    QList<QMenu *> HostMenus() const { return m_hostMenus; }
    // A host menu item by its name, such as "mnuFile_Open".
    QAction *MenuItem(const QString &name) const;
    // The sub-window that holds a document window.
    QMdiSubWindow *SubWindowOf(const DocumentWindow *window) const;

signals:
    // A document window was opened and listed.
    void DocumentOpened(DocumentWindow *window);
    // The host is about to close its documents to end the program (they are all still open).
    void ClosingForExit();
    // Every document closed for the end of the program; the host unloads next.
    void ClosedForExit();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildImageList();
    void buildToolbar();
    void buildMenus();
    void buildFileBar();
    QAction *addButton(const char *key, const QString &toolTip, int image);
    // A button that stands for the active document window's action for `command`. With no document
    // open it is disabled, and shown when `shownWithoutDocument`.
    QAction *addCommandButton(const char *key, const QString &toolTip, int image, DocumentCommand command,
                              bool shownWithoutDocument);

    // Runs a command of the active document with errors ignored.
    void triggerCommand(DocumentCommand command);
    // Follows the command actions of `window` (nullptr: none) with the command buttons.
    void bindCommands(DocumentWindow *window);
    void showCommand(int index);
    void autoStyle();

    QMdiSubWindow *showDocument(DocumentWindow *window);
    void finishOpening(DocumentWindow *window);
    void documentDestroyed(DocumentWindow *window, QMdiSubWindow *sub);
    DocumentWindow *documentOf(const QMdiSubWindow *sub) const;
    void subWindowActivated(QMdiSubWindow *sub);
    void refreshMenus();
    void buildFallbackKeys();
    // The host's keys for a document window that has none of its own for them.
    void updateFallbackKeys();
    void fillWindowMenu(QMenu *menu);
    void updateWindowList();
    // The caption with the unsaved sign while the window holds unsaved changes.
    static QString SignedCaption(const QString &caption, DocumentWindow *window);
    void syncTabs();
    void tabClicked(int index);
    void layoutFileBar();
    void fillRecentMenu();
    // Files opened or saved go to the top of the recent files.
    void rememberFile(const QString &path);
    void Unload();

    SettingsStore &m_store;
    DocumentWindowFactory &m_factory;
    std::unique_ptr<colSettings> m_settings;
    std::unique_ptr<RecentFiles> m_recent;
    QMenu *m_recentMenu = nullptr;
    frmEditor *m_editor = nullptr;
    DocumentList m_documents;
    OpenDocumentSources *m_previewSources = nullptr; // a child; with the page preview only
    QHash<const DocumentWindow *, QMdiSubWindow *> m_subWindows;
    QHash<const QMdiSubWindow *, DocumentWindow *> m_windowsBySub;
    QHash<const QObject *, DocumentWindow *> m_windowsByWidget;
    struct WindowListItem {
        QPointer<QAction> action;
        DocumentWindow *window = nullptr;
        int number = 0;
    };
    QList<WindowListItem> m_windowListActions;
    bool m_syncingTabs = false;
    bool m_unloaded = false;

    QVector<QIcon> ImageList1;
    QToolBar *m_toolbar = nullptr;
    QMdiArea *m_area = nullptr;
    QWidget *m_fileBar = nullptr;
    QTabBar *m_tabs = nullptr;
    QList<QMenu *> m_hostMenus;
    QList<QShortcut *> m_fallbackKeys;
    QMenu *mnuFileNew = nullptr;
    QAction *mnuViewToolbar = nullptr;
    QAction *mnuViewSelector = nullptr;
    QActionGroup *m_viewGroup = nullptr;

    struct CommandButtonEntry {
        QAction *button = nullptr;
        DocumentCommand command = DocumentCommand::Save;
        bool shownWithoutDocument = true;
    };
    QList<CommandButtonEntry> m_commandButtons;
    // The document window whose actions the command buttons follow, and the connections to them.
    // Only compared, never called through: the window may be on its way out.
    DocumentWindow *m_boundWindow = nullptr;
    QList<QPointer<QAction>> m_boundActions; // one for each command button
    QList<QMetaObject::Connection> m_boundConnections;

    QAction *btnNew = nullptr;
    QAction *btnOpen = nullptr;
    QAction *btnSave = nullptr;
    QAction *btnUndo = nullptr;
    QAction *btnRedo = nullptr;
    QAction *btnProperties = nullptr;
    QAction *btnInsertStyle = nullptr;
    QAction *btnSelectStyle = nullptr;
    QAction *btnNewStyle = nullptr;
    QAction *btnEditStyle = nullptr;
    QAction *btnRemoveStyle = nullptr;
    QAction *m_spacer = nullptr;
    QAction *btnViewList = nullptr;
    QAction *btnViewReport = nullptr;
    QAction *btnPreview = nullptr; // with the page preview only
    QAction *btnAutoStyle = nullptr;
    QAction *btnHelp = nullptr;
};

} // namespace corvanel

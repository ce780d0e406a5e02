#include "shell/frmHost.h"

#include "core/PathHelpers.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "platform/ModalRunner.h"
#include "platform/Twips.h"
#include "shell/AppVersion.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/HelpWindow.h"
#include "shell/Logo.h"
#include "shell/OpenDocumentSources.h"
#include "shell/RecentFiles.h"
#include "shell/WindowArrangements.h"
#include "shell/frmAbout.h"
#include "shell/frmOptions.h"
#include "ui/frmEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace corvanel {

frmHost::frmHost(SettingsStore &store, DocumentWindowFactory &factory, QWidget *parent)
    : QMainWindow(parent), m_store(store), m_factory(factory), m_recent(std::make_unique<RecentFiles>(store))
{
#ifdef CORVANEL_HAVE_PREVIEW
    m_previewSources = new OpenDocumentSources(m_documents, this);
#endif
    setObjectName(QStringLiteral("frmHost"));
    setWindowTitle(AppVersion::ProductName());
    setWindowIcon(CorvanelIcon());

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("DocumentArea"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_area, &QMdiArea::subWindowActivated, this, &frmHost::subWindowActivated);
    // Files dropped anywhere on the host that does not take them itself open as documents.
    setAcceptDrops(true);

    buildImageList();
    buildMenus();
    buildFallbackKeys();
    buildToolbar();
    buildFileBar();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_fileBar);
    setCentralWidget(central);
    resize(TwipsToPixelsX(12000), TwipsToPixelsY(9000));

    // Loading the host: the toolbar; no file tabs. The style entry editor is made when first needed.
    UpdateToolBar();
    m_documents.ClearTabs();
    syncTabs();
    refreshMenus();
}

frmHost::~frmHost()
{
    // The document area and its windows outlive this part of the host; they must not call back.
    bindCommands(nullptr);
    m_area->disconnect(this);
    m_tabs->disconnect(this);
    for (auto it = m_windowsBySub.constBegin(); it != m_windowsBySub.constEnd(); ++it) {
        auto *sub = const_cast<QMdiSubWindow *>(it.key());
        if (QWidget *widget = sub->widget())
            widget->disconnect(this);
        sub->disconnect(this);
    }
    if (!m_unloaded) {
        // Destroyed without closing: the documents go without being asked.
        for (QMdiSubWindow *sub : m_area->subWindowList()) {
            if (DocumentWindow *window = documentOf(sub))
                m_documents.Forget(window);
            delete sub;
        }
        Unload();
    }
#ifdef CORVANEL_HAVE_PREVIEW
    // It reads the document list, which goes with this part of the host.
    delete m_previewSources;
    m_previewSources = nullptr;
#endif
}

// ---------------------------------------------------------------------------------------------
// Building the window

void frmHost::buildImageList()
{
    // The pictures of the toolbar, from the icon theme where it has them.
    const struct {
        const char *theme;
        QStyle::StandardPixmap fallback;
    } images[] = {
        { "document-new", QStyle::SP_FileIcon }, // 1
        { "document-open", QStyle::SP_DialogOpenButton }, // 2
        { "document-save", QStyle::SP_DialogSaveButton }, // 3
        { "list-add", QStyle::SP_FileDialogNewFolder }, // 4 insert / new style
        { "document-edit", QStyle::SP_FileDialogContentsView }, // 5 select / edit style
        { "list-remove", QStyle::SP_TrashIcon }, // 6
        { "view-list-icons", QStyle::SP_FileDialogListView }, // 7
        { "view-list-details", QStyle::SP_FileDialogDetailedView }, // 8
        { "document-properties", QStyle::SP_FileDialogInfoView }, // 9
        { "tools-wizard", QStyle::SP_CommandLink }, // 10
        { "help-contents", QStyle::SP_DialogHelpButton }, // 11
        { "edit-undo", QStyle::SP_ArrowBack }, // 12
        { "edit-redo", QStyle::SP_ArrowForward }, // 13
        { "view-preview", QStyle::SP_DesktopIcon }, // 14
    };
    for (const auto &image : images)
        ImageList1.push_back(
            QIcon::fromTheme(QLatin1String(image.theme), style()->standardIcon(image.fallback)));
}

QAction *frmHost::addButton(const char *key, const QString &toolTip, int image)
{
    QAction *action = m_toolbar->addAction(ImageList1.at(image - 1), toolTip);
    action->setObjectName(QLatin1String(key));
    action->setToolTip(toolTip);
    return action;
}

QAction *frmHost::addCommandButton(const char *key, const QString &toolTip, int image,
                                   DocumentCommand command, bool shownWithoutDocument)
{
    QAction *button = addButton(key, toolTip, image);
    m_commandButtons.push_back({ button, command, shownWithoutDocument });
    connect(button, &QAction::triggered, this, [this, command] { triggerCommand(command); });
    return button;
}

void frmHost::buildToolbar()
{
    m_toolbar = addToolBar(tr("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->toggleViewAction()->setEnabled(false);

    // With no document open, the buttons of the style sheet window stand disabled and those of the
    // HTML window are hidden.
    btnNew = addButton("btnNew", tr("New"), 1);
    connect(btnNew, &QAction::triggered, this, [this] { mnuFileNew->popup(QCursor::pos()); });
    btnOpen = addButton("btnOpen", tr("Open"), 2);
    connect(btnOpen, &QAction::triggered, this, &frmHost::OpenFile);
    btnSave = addCommandButton("btnSave", tr("Save"), 3, DocumentCommand::Save, true);
    btnUndo = addCommandButton("btnUndo", tr("Undo"), 12, DocumentCommand::Undo, true);
    btnRedo = addCommandButton("btnRedo", tr("Redo"), 13, DocumentCommand::Redo, true);
    m_toolbar->addSeparator();
    btnProperties = addCommandButton("btnProperties", tr("Properties"), 9, DocumentCommand::Properties, true);
    m_toolbar->addSeparator();
    btnInsertStyle = addCommandButton("btnInsertStyle", tr("Insert Style"), 4, DocumentCommand::InsertStyle,
                                      false);
    btnSelectStyle = addCommandButton("btnSelectStyle", tr("Select style"), 5, DocumentCommand::SelectStyle,
                                      false);
    btnNewStyle = addCommandButton("btnNewStyle", tr("New style"), 4, DocumentCommand::NewStyle, true);
    btnEditStyle = addCommandButton("btnEditStyle", tr("Edit style"), 5, DocumentCommand::EditStyle, true);
    btnRemoveStyle = addCommandButton("btnRemoveStyle", tr("Remove Style"), 6, DocumentCommand::RemoveStyle,
                                      true);

    // The spacer stands with the style sheet window's buttons.
    auto *spacer = new QWidget(m_toolbar);
    spacer->setFixedSize(TwipsToPixelsX(150), 1);
    m_spacer = m_toolbar->addWidget(spacer);
    m_spacer->setObjectName(QStringLiteral("spacer"));

    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    btnViewList = addCommandButton("btnViewList", tr("List view"), 7, DocumentCommand::ViewList, true);
    btnViewReport = addCommandButton("btnViewReport", tr("Details View"), 8, DocumentCommand::ViewDetails,
                                     true);
    for (QAction *view : { btnViewList, btnViewReport }) {
        view->setCheckable(true);
        m_viewGroup->addAction(view);
    }
    btnViewList->setChecked(true);
#ifdef CORVANEL_HAVE_PREVIEW
    // The page preview, shown by the windows that have one.
    btnPreview = addCommandButton("btnPreview", tr("Preview"), 14, DocumentCommand::Preview, false);
    btnPreview->setCheckable(true);
#endif

    // The wizard's button is always there, whatever the active document.
    btnAutoStyle = addButton("btnAutoStyle", tr("Auto Style wizard"), 10);
    connect(btnAutoStyle, &QAction::triggered, this, &frmHost::autoStyle);
    m_toolbar->addSeparator();
    btnHelp = addButton("btnHelp", tr("Help"), 11);
    connect(btnHelp, &QAction::triggered, this, &frmHost::ShowHelp);
}

void frmHost::buildMenus()
{
    auto *mnuFile = new QMenu(tr("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = mnuFile->addMenu(tr("&New"));
    mnuFileNew->setObjectName(QStringLiteral("mnuFileNew"));
    QAction *item = mnuFileNew->addAction(tr("&Style sheet"), this, [this] { NewFile(QString(), 1); });
    item->setObjectName(QStringLiteral("mnuFileNew_Style"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    item = mnuFileNew->addAction(tr("&HTML file"), this, [this] { NewFile(QString(), 2); });
    item->setObjectName(QStringLiteral("mnuFileNew_HTML"));
    item = mnuFile->addAction(tr("&Open"), this, &frmHost::OpenFile);
    item->setObjectName(QStringLiteral("mnuFile_Open"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The one list of recent files; every document window's File menu holds this same menu.
    m_recentMenu = new QMenu(tr("&Recent files"), this);
    m_recentMenu->setObjectName(QStringLiteral("mnuFile_Recent"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("mnuFile_Recent"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &frmHost::fillRecentMenu);
    fillRecentMenu();
    mnuFile->addMenu(m_recentMenu);
    mnuFile->addSeparator();
    item = mnuFile->addAction(tr("&Options"), this, &frmHost::ShowOptions);
    item->setObjectName(QStringLiteral("mnuFile_Options"));
    mnuFile->addSeparator();
    item = mnuFile->addAction(tr("E&xit"), this, &frmHost::Exit);
    item->setObjectName(QStringLiteral("mnuFile_Exit"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    auto *mnuView = new QMenu(tr("&View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = mnuView->addAction(tr("&Toolbar"));
    mnuViewToolbar->setObjectName(QStringLiteral("mnuViewToolbar"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    connect(mnuViewToolbar, &QAction::triggered, this,
            [this](bool checked) { m_toolbar->setVisible(checked); });
    mnuViewSelector = mnuView->addAction(tr("&File selector bar"));
    mnuViewSelector->setObjectName(QStringLiteral("mnuViewSelector"));
    mnuViewSelector->setCheckable(true);
    mnuViewSelector->setChecked(true);
    connect(mnuViewSelector, &QAction::triggered, this,
            [this](bool checked) { m_fileBar->setVisible(checked); });

    auto *mnuHelp = new QMenu(tr("&Help"), this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    item = mnuHelp->addAction(tr("&Contents"), this,
                              [this] { ShowHelpPage(QStringLiteral("windows.html")); });
    item->setObjectName(QStringLiteral("mnuHelp_Contents"));
    item->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelp->addSeparator();
    item = mnuHelp->addAction(tr("&About"), this, &frmHost::ShowAbout);
    item->setObjectName(QStringLiteral("mnuAbout"));

    m_hostMenus = { mnuFile, mnuView, mnuHelp };
}

void frmHost::buildFileBar()
{
    m_fileBar = new QWidget(this);
    m_fileBar->setObjectName(QStringLiteral("picFileBar"));
    m_tabs = new QTabBar(m_fileBar);
    m_tabs->setObjectName(QStringLiteral("tabFiles"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setDocumentMode(true);

    // The bar is as high as its tabs need, and at least its own 375 twips.
    QTabBar measure;
    measure.setDocumentMode(true);
    measure.addTab(QStringLiteral("Xg"));
    m_fileBar->setFixedHeight(qMax(TwipsToPixelsY(375), measure.sizeHint().height() + 2));
    m_fileBar->installEventFilter(this);
    connect(m_tabs, &QTabBar::currentChanged, this, &frmHost::tabClicked);
}

void frmHost::layoutFileBar()
{
    m_tabs->setGeometry(0, 0, qMax(0, m_fileBar->width() - TwipsToPixelsX(120)), m_fileBar->height());
}

bool frmHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fileBar && event->type() == QEvent::Resize)
        layoutFileBar();
    if (event->type() == QEvent::ModifiedChange) {
        if (DocumentWindow *window = m_windowsByWidget.value(watched, nullptr);
            window && m_documents.Contains(window)) {
            syncTabs();
            updateWindowList();
            // Saved: the file goes to the top of the recent files.
            if (!window->Widget()->isWindowModified() && !window->FileName().isEmpty())
                rememberFile(window->FileName());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Settings, editor, dialogs

PreviewSources *frmHost::PreviewDocuments()
{
#ifdef CORVANEL_HAVE_PREVIEW
    return m_previewSources;
#else
    return nullptr;
#endif
}

colSettings &frmHost::Settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<colSettings>(m_store);
        // Beside the four settings, the choices of reopening the last session at start and of the
        // page preview: each held only once the user has made it (off until then), so that it is
        // stored only then.
        for (const QLatin1String key : { SettingKeys::ReopenLastSession, SettingKeys::ShowPagePreview,
                                         SettingKeys::PreviewLoadsRemoteContent,
                                         SettingKeys::PreviewRunsScripts, SettingKeys::PreviewPages }) {
            const QString value = m_store.read(SettingKeys::Application, SettingKeys::Section, key,
                                               QString());
            if (!value.isEmpty())
                m_settings->Add(key, value);
        }
    }
    return *m_settings;
}

frmEditor &frmHost::Editor()
{
    if (!m_editor) {
        m_editor = new frmEditor(Composition(), this);
        m_editor->hide();
#ifdef CORVANEL_HAVE_PREVIEW
        // Its sample drawn by the browser engine, which starts when the editor is first shown.
        m_editor->UseEngineSample();
#endif
    }
    return *m_editor;
}

QString frmHost::DialogFilter() const
{
    colSettings &settings = const_cast<frmHost *>(this)->Settings();
    return DocumentList::DialogFilter(settings.Item(SettingKeys::CssFileExtension),
                                      settings.Item(SettingKeys::WebFileExtension));
}

void frmHost::ShowOptions()
{
    frmOptions dialog(Settings(), this);
    RunModal(dialog);
}

void frmHost::ShowHelp()
{
    corvanel::ShowHelp();
}

void frmHost::ShowHelpPage(const QString &page)
{
    corvanel::ShowHelpPage(page);
}

void frmHost::ShowAbout()
{
    frmAbout dialog(this);
    RunModal(dialog);
}

void frmHost::autoStyle()
{
    Prompts().beep();
    Prompts().message(tr("Feature not yet implemented."), tr("Sorry"), PromptIcon::Information,
                      PromptButtons::Ok);
}

// ---------------------------------------------------------------------------------------------
// Toolbar

QAction *frmHost::ToolButton(const QString &key) const
{
    for (QAction *action : m_toolbar->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

QAction *frmHost::MenuItem(const QString &name) const
{
    for (QMenu *menu : m_hostMenus)
        if (QAction *found = menu->findChild<QAction *>(name))
            return found;
    for (QMenu *menu : m_hostMenus)
        for (QMenu *sub : menu->findChildren<QMenu *>())
            for (QAction *action : sub->actions())
                if (action->objectName() == name)
                    return action;
    for (QMenu *menu : m_hostMenus)
        for (QAction *action : menu->actions())
            if (action->objectName() == name)
                return action;
    return nullptr;
}

QAction *frmHost::CommandButton(DocumentCommand command) const
{
    for (const CommandButtonEntry &entry : m_commandButtons)
        if (entry.command == command)
            return entry.button;
    return nullptr;
}

void frmHost::UpdateToolBar()
{
    DocumentWindow *active = ActiveDocument();
    bindCommands(active);
    m_spacer->setVisible(!active || active->Kind() == DocumentKind::StyleSheet);
    m_spacer->setEnabled(active != nullptr);
    for (int i = 0; i < m_commandButtons.size(); ++i)
        showCommand(i);
    if (active) {
        const int selected = m_documents.SelectTab(DocumentList::TabKey(active->Tag()));
        if (selected >= 0)
            syncTabs();
    }
    m_toolbar->update();
}

void frmHost::bindCommands(DocumentWindow *window)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_boundConnections))
        disconnect(connection);
    m_boundConnections.clear();
    m_boundActions.clear();
    m_boundWindow = window;
    // The actions are asked for once here: a window that is going away may still change its
    // actions, and is not asked anything then.
    for (int i = 0; i < m_commandButtons.size(); ++i) {
        QAction *action = window ? window->CommandAction(m_commandButtons[i].command) : nullptr;
        m_boundActions.push_back(action);
        if (action)
            m_boundConnections.push_back(
                connect(action, &QAction::changed, this, [this, i] { showCommand(i); }));
    }
}

void frmHost::showCommand(int index)
{
    const CommandButtonEntry &entry = m_commandButtons.at(index);
    QAction *button = entry.button;
    if (!m_boundWindow) {
        button->setEnabled(false);
        button->setVisible(entry.shownWithoutDocument);
        return;
    }
    // A command the window does not offer has no button.
    const QAction *action = m_boundActions.value(index);
    button->setVisible(action && action->isVisible());
    button->setEnabled(action && action->isEnabled());
    if (button->isCheckable())
        button->setChecked(action && action->isChecked());
}

bool frmHost::ToolbarVisible() const
{
    return !m_toolbar->isHidden();
}

void frmHost::SetToolbarVisible(bool visible)
{
    m_toolbar->setVisible(visible);
    mnuViewToolbar->setChecked(visible);
}

bool frmHost::FileBarVisible() const
{
    return !m_fileBar->isHidden();
}

void frmHost::SetFileBarVisible(bool visible)
{
    m_fileBar->setVisible(visible);
    mnuViewSelector->setChecked(visible);
}

void frmHost::triggerCommand(DocumentCommand command)
{
    // Toolbar commands run with errors ignored: nothing happens without a document or when the
    // active window does not offer the command.
    DocumentWindow *active = ActiveDocument();
    if (QAction *action = active ? active->CommandAction(command) : nullptr; action && action->isEnabled()) {
        try {
            action->trigger();
        } catch (const std::exception &) {
        }
    }
    // A checkable button that was clicked stands again as the window's action does.
    for (int i = 0; i < m_commandButtons.size(); ++i)
        if (m_commandButtons[i].command == command)
            showCommand(i);
}

void frmHost::SaveActiveDocument()
{
    if (AnyFormsLoaded())
        triggerCommand(DocumentCommand::Save);
}

// ---------------------------------------------------------------------------------------------
// Documents

DocumentWindow *frmHost::documentOf(const QMdiSubWindow *sub) const
{
    return sub ? m_windowsBySub.value(sub, nullptr) : nullptr;
}

QMdiSubWindow *frmHost::SubWindowOf(const DocumentWindow *window) const
{
    return m_subWindows.value(window, nullptr);
}

DocumentWindow *frmHost::ActiveDocument() const
{
    DocumentWindow *window = documentOf(m_area->currentSubWindow());
    return window && m_documents.Contains(window) ? window : nullptr;
}

void frmHost::NewFile(const QString &fName, int fMode)
{
    m_documents.IncreaseFileIDCounter();
    // A file that is open already is not opened twice: its window comes to the front.
    if (DocumentWindow *open = m_documents.DocumentForFile(fName)) {
        BringToFront(open);
        return;
    }
    if (fMode == int(DocumentKind::StyleSheet))
        OpenStyleSheetWindow(fName);
    else if (fMode == int(DocumentKind::Html))
        OpenHtmlWindow(fName);
    // A file that could not be read is not one to come back to.
    if (m_documents.DocumentForFile(fName))
        rememberFile(fName);
}

void frmHost::OpenFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const DocumentKind kind = DocumentList::KindForPath(file,
                                                            Settings().Item(SettingKeys::CssFileExtension));
        NewFile(file, int(kind));
    }
}

void frmHost::FilesHandedOver(const QStringList &paths)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    OpenFiles(paths);
}

void frmHost::OpenRecentFile(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_recent->Remove(path);
        fillRecentMenu();
        Prompts().beep();
        Prompts().message(tr("The file %1 cannot be found. It has been taken off the list of recent files.")
                              .arg(QDir::toNativeSeparators(path)),
                          tr("Recent files"), PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    OpenFiles({ path });
}

void frmHost::rememberFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_recent->Add(path);
    fillRecentMenu();
}

void frmHost::fillRecentMenu()
{
    // Taken down later: the item that asked for this may still be at work.
    for (QAction *old : m_recentMenu->actions()) {
        m_recentMenu->removeAction(old);
        old->deleteLater();
    }
    const QStringList &files = m_recent->Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString mnemonic = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QAction *item = m_recentMenu->addAction(mnemonic + QLatin1Char(' ') + shown);
        item->setObjectName(QStringLiteral("mnuRecent_File"));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->addSeparator();
    QAction *clear = m_recentMenu->addAction(tr("&Clear"));
    clear->setObjectName(QStringLiteral("mnuRecent_Clear"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        m_recent->Clear();
        fillRecentMenu();
    });
}

void frmHost::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    QMainWindow::dragEnterEvent(event);
}

void frmHost::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                files.push_back(url.toLocalFile());
    if (files.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    OpenFiles(files);
}

void frmHost::OpenFile()
{
    FileChooserRequest request;
    request.title = tr("Open");
    request.filter = DialogFilter();
    request.filterIndex = 1;
    const FileChooserResult chosen = Prompts().chooseOpenFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    const DocumentKind kind = DocumentList::KindForPath(chosen.path,
                                                        Settings().Item(SettingKeys::CssFileExtension));
    NewFile(chosen.path, int(kind));
}

void frmHost::OpenStyleSheetWindow(const QString &fName)
{
    DocumentWindow *window = m_factory.CreateStyleSheetWindow(*this);
    if (!window)
        return;
    window->LoadFile(fName); // sets the caption and reports read errors itself
    showDocument(window);
    window->SetTag(m_documents.AddFileTab(window->Caption()));
    syncTabs();
    m_documents.Append(window);
    finishOpening(window);
}

DocumentWindow *frmHost::OpenDocumentWindow(DocumentKind kind, const QString &fName)
{
    m_documents.IncreaseFileIDCounter();
    const size_t before = m_documents.OpenDocuments().size();
    if (kind == DocumentKind::StyleSheet)
        OpenStyleSheetWindow(fName);
    else
        OpenHtmlWindow(fName);
    const auto &open = m_documents.OpenDocuments();
    return open.size() > before ? open.back() : nullptr;
}

void frmHost::OpenHtmlWindow(const QString &fName)
{
    DocumentWindow *window = m_factory.CreateHtmlWindow(*this);
    if (!window)
        return;
    const IoError error = window->LoadFile(fName);
    window->SetCaption(fName.isEmpty() ? tr("New file %1 (HTML)").arg(m_documents.NextFileIDCounter())
                                       : GetFileName(fName));
    QMdiSubWindow *sub = showDocument(window);
    window->SetTag(m_documents.AddFileTab(window->Caption()));
    syncTabs();
    if (!error.failed()) {
        m_documents.Append(window);
        finishOpening(window);
        return;
    }
    Prompts().beep();
    Prompts().message(tr("An error occured while trying to read the HTML file.") + NewLine()
                          + error.description,
                      tr("Error # %1").arg(error.number), PromptIcon::Critical, PromptButtons::Ok);
    // Closing the window reports its closing, which removes its tab again.
    const QString tag = window->Tag();
    sub->close();
    m_documents.RemoveFileTab(DocumentList::TabKey(tag));
    syncTabs();
    UpdateToolBar();
}

QMdiSubWindow *frmHost::showDocument(DocumentWindow *window)
{
    QWidget *widget = window->Widget();
    QMdiSubWindow *sub = m_area->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    m_subWindows.insert(window, sub);
    m_windowsBySub.insert(sub, window);
    // The tab and the Window menu follow the window's unsaved state.
    m_windowsByWidget.insert(widget, window);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, [this, window, sub] { documentDestroyed(window, sub); });
    connect(sub, &QObject::destroyed, this, [this, window, sub] { documentDestroyed(window, sub); });
    if (QMenu *windowMenu = window->WindowMenu())
        connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] { fillWindowMenu(windowMenu); });

    // A new window takes most of the document area, below and right of the previous one.
    const QSize area = m_area->viewport()->size();
    if (area.width() > 200 && area.height() > 150) {
        const QSize wanted(area.width() * 3 / 4, area.height() * 3 / 4);
        sub->resize(wanted.expandedTo(sub->minimumSizeHint()).boundedTo(area));
        const int step = 24 * (m_area->subWindowList().size() - 1) % qMax(1, area.height() / 4);
        sub->move(step, step);
    }
    sub->show();
    m_area->setActiveSubWindow(sub);
    return sub;
}

void frmHost::finishOpening(DocumentWindow *window)
{
    // The window was activated while it was shown, before it was listed; now that it is, the
    // toolbar follows its actions and the window hears of its activation again.
    UpdateToolBar();
    if (documentOf(m_area->currentSubWindow()) == window)
        window->Activated();
    // The keyboard goes to the new window (to the control it chose itself, when it chose one), so
    // that its keys work at once.
    QWidget *widget = window->Widget();
    if (QWidget *inner = widget->focusWidget(); !inner || (inner != widget && !widget->isAncestorOf(inner)))
        widget->setFocus(Qt::OtherFocusReason);
    syncTabs(); // now listed, the tab shows the window's unsaved state
    refreshMenus();
#ifdef CORVANEL_HAVE_PREVIEW
    m_previewSources->Watch(window);
#endif
    emit DocumentOpened(window);
}

void frmHost::documentDestroyed(DocumentWindow *window, QMdiSubWindow *sub)
{
    if (!m_subWindows.contains(window))
        return;
    m_subWindows.remove(window);
    m_windowsBySub.remove(sub);
    for (auto it = m_windowsByWidget.begin(); it != m_windowsByWidget.end();)
        it = it.value() == window ? m_windowsByWidget.erase(it) : std::next(it);
    if (window == m_boundWindow) {
        bindCommands(nullptr);
        if (!m_unloaded)
            UpdateToolBar();
    }
    if (m_documents.Forget(window)) {
        // Gone without reporting its closing; the number is not known any more, so the tabs are
        // kept only for the documents still open.
        std::vector<QString> keys;
        for (const DocumentWindow *open : m_documents.OpenDocuments())
            keys.push_back(DocumentList::TabKey(open->Tag()));
        for (const auto &tab : std::vector<DocumentList::FileTab>(m_documents.Tabs()))
            if (std::find(keys.begin(), keys.end(), tab.key) == keys.end())
                m_documents.RemoveFileTab(tab.key);
        syncTabs();
    }
    if (!m_unloaded)
        refreshMenus();
}

void frmHost::Closeform(const QString &fTag)
{
    DocumentWindow *closed = m_documents.Closeform(fTag);
#ifdef CORVANEL_HAVE_PREVIEW
    if (closed)
        m_previewSources->Closed(closed);
#endif
    syncTabs();
    // A window that closed itself (its own Close item) takes its frame in the document area along.
    if (QMdiSubWindow *sub = closed ? SubWindowOf(closed) : nullptr; sub && sub->isVisible())
        sub->close();
    UpdateToolBar();
}

void frmHost::RenameFile(const QString &OldName, const QString &NewName)
{
    const int index = m_documents.RenameFile(OldName, NewName);
    if (index >= 0)
        syncTabs();
    // Saved under a new name: the window saving it is the active one.
    if (DocumentWindow *active = ActiveDocument())
        rememberFile(active->FileName());
}

void frmHost::BringToFront(DocumentWindow *window)
{
    QMdiSubWindow *sub = SubWindowOf(window);
    if (!sub)
        return;
    sub->raise();
    m_area->setActiveSubWindow(sub);
}

void frmHost::syncTabs()
{
    const QSignalBlocker block(m_tabs);
    m_syncingTabs = true;
    const auto &tabs = m_documents.Tabs();
    while (m_tabs->count() > int(tabs.size()))
        m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < int(tabs.size()))
        m_tabs->addTab(QString());
    std::vector<QString> captions;
    std::vector<QString> paths;
    for (const auto &tab : tabs) {
        const DocumentWindow *window = m_documents.DocumentForKey(tab.key);
        captions.push_back(tab.caption);
        paths.push_back(window ? window->FileName() : QString());
    }
    // Tabs of files with the same name say which folder each file is in.
    const std::vector<QString> folders = DocumentList::DistinguishingFolders(captions, paths);
    for (int i = 0; i < int(tabs.size()); ++i) {
        const size_t at = size_t(i);
        QString text = SignedCaption(tabs[at].caption, m_documents.DocumentForKey(tabs[at].key));
        if (!folders[at].isEmpty())
            text += QStringLiteral(" \u2014 ") + folders[at];
        m_tabs->setTabText(i, text);
        m_tabs->setTabToolTip(i,
                              paths[at].isEmpty() ? tabs[at].caption : QDir::toNativeSeparators(paths[at]));
        m_tabs->setTabData(i, tabs[at].key);
    }
    if (m_documents.SelectedTab() >= 0)
        m_tabs->setCurrentIndex(m_documents.SelectedTab());
    m_syncingTabs = false;
}

void frmHost::tabClicked(int index)
{
    if (m_syncingTabs || index < 0)
        return;
    const QString key = m_tabs->tabData(index).toString();
    m_documents.SelectTab(key);
    if (DocumentWindow *window = m_documents.DocumentForKey(key))
        BringToFront(window);
}

void frmHost::subWindowActivated(QMdiSubWindow *sub)
{
    refreshMenus();
    DocumentWindow *window = documentOf(sub);
    // The toolbar follows the window that is active now, whatever the window does itself.
    UpdateToolBar();
    if (window)
        window->Activated();
}

void frmHost::buildFallbackKeys()
{
    // While a document window is active, its menus stand in place of the host's and so do its keys.
    // For a key the window does not offer itself, the host's command still answers it.
    const struct {
        QKeySequence key;
        std::function<void()> command;
    } keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewFile(QString(), 1); } },
        { QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenFile(); } },
        { QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Exit(); } },
        { QKeySequence(Qt::Key_F1),
          [this] {
              const DocumentWindow *active = ActiveDocument();
              ShowHelpPage(!active ? QStringLiteral("windows.html")
                               : active->Kind() == DocumentKind::StyleSheet
                               ? QStringLiteral("stylesheets.html")
                               : QStringLiteral("htmlpages.html"));
          } },
    };
    for (const auto &key : keys) {
        auto *shortcut = new QShortcut(key.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, key.command);
        m_fallbackKeys.push_back(shortcut);
    }
}

void frmHost::updateFallbackKeys()
{
    DocumentWindow *active = ActiveDocument();
    QList<QKeySequence> taken;
    if (active) {
        for (const QAction *action : active->Widget()->findChildren<QAction *>())
            taken += action->shortcuts();
        for (const QMenu *menu : active->Menus())
            if (menu)
                for (const QAction *action : menu->actions())
                    taken += action->shortcuts();
    }
    for (QShortcut *shortcut : std::as_const(m_fallbackKeys))
        shortcut->setEnabled(active && !taken.contains(shortcut->key()));
}

void frmHost::refreshMenus()
{
    // The active document's menus stand in the menu bar; with none, the host's own.
    const DocumentWindow *window = ActiveDocument();
    const QList<QMenu *> menus = window ? window->Menus() : m_hostMenus;
    QMenuBar *bar = menuBar();
    bar->clear();
    for (QMenu *menu : menus)
        if (menu)
            bar->addAction(menu->menuAction());
    updateFallbackKeys();
}

QString frmHost::SignedCaption(const QString &caption, DocumentWindow *window)
{
    const QWidget *widget = window ? window->Widget() : nullptr;
    return widget && widget->isWindowModified() ? caption + QLatin1Char('*') : caption;
}

void frmHost::fillWindowMenu(QMenu *menu)
{
    for (const WindowListItem &item : std::as_const(m_windowListActions))
        delete item.action.data();
    m_windowListActions.clear();
    const auto &open = m_documents.OpenDocuments();
    if (open.empty())
        return;
    m_windowListActions.push_back({ menu->addSeparator(), nullptr, 0 });
    const DocumentWindow *active = ActiveDocument();
    int number = 1;
    for (DocumentWindow *window : open) {
        QAction *action = menu->addAction(QString());
        action->setCheckable(true);
        action->setChecked(window == active);
        connect(action, &QAction::triggered, this, [this, window] {
            if (m_documents.Contains(window))
                BringToFront(window);
        });
        m_windowListActions.push_back({ action, window, number++ });
    }
    updateWindowList();
}

void frmHost::updateWindowList()
{
    for (const WindowListItem &item : std::as_const(m_windowListActions))
        if (item.action && item.window && m_documents.Contains(item.window))
            item.action->setText(QStringLiteral("&%1 %2")
                                     .arg(item.number)
                                     .arg(SignedCaption(item.window->Caption(), item.window)));
}

void frmHost::ArrangeWindows(WindowArrangement arrangement)
{
    if (arrangement == WindowArrangement::Cascade) {
        m_area->cascadeSubWindows();
        return;
    }
    const QRect area = m_area->viewport()->rect();
    QList<QMdiSubWindow *> normal;
    QList<QMdiSubWindow *> minimised;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden())
            continue;
        (sub->isMinimized() ? minimised : normal).push_back(sub);
    }
    if (arrangement == WindowArrangement::ArrangeIcons) {
        if (minimised.isEmpty())
            return;
        const auto places = WindowArrangements::ArrangeIcons(area, minimised.first()->size(),
                                                             int(minimised.size()));
        for (int i = 0; i < minimised.size(); ++i)
            minimised[i]->move(places[size_t(i)].topLeft());
        return;
    }
    const auto places = arrangement == WindowArrangement::TileHorizontal
        ? WindowArrangements::TileHorizontal(area, int(normal.size()))
        : WindowArrangements::TileVertical(area, int(normal.size()));
    for (int i = 0; i < normal.size(); ++i) {
        if (normal[i]->isMaximized())
            normal[i]->showNormal();
        normal[i]->setGeometry(places[size_t(i)]);
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

void frmHost::Exit()
{
    // Closing takes the documents along, among them perhaps the one whose menu asked; so the host
    // closes once that menu's work is done.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

namespace {

// Stands in for the user's prompts while a window whose save question was answered No closes: the
// window asks its question again as it closes, and gets the same No without the user seeing it.
// Everything else reaches the user.
class AnsweredSaveQuestion : public UserPrompts {
public:
    explicit AnsweredSaveQuestion(UserPrompts &user) : m_user(user) { }

    PromptAnswer message(const QString &text, const QString &title, PromptIcon icon,
                         PromptButtons buttons) override
    {
        if (!m_answered && icon == PromptIcon::Question && buttons == PromptButtons::YesNoCancel) {
            m_answered = true;
            return PromptAnswer::No;
        }
        return m_user.message(text, title, icon, buttons);
    }
    void beep() override
    {
        if (m_answered) // the question's own beep was heard when it was first asked
            m_user.beep();
    }
    FileChooserResult chooseOpenFile(const FileChooserRequest &request) override
    {
        return m_user.chooseOpenFile(request);
    }
    FileChooserResult chooseSaveFile(const FileChooserRequest &request) override
    {
        return m_user.chooseSaveFile(request);
    }

private:
    UserPrompts &m_user;
    bool m_answered = false;
};

} // namespace

bool frmHost::CloseAllDocuments()
{
    // Every document with unsaved changes is asked first; only when none said Cancel (or failed to
    // save) do they close, all of them. Until then nothing is closed or thrown away.
    std::vector<QPointer<QMdiSubWindow>> subs;
    std::vector<bool> answeredNo;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        DocumentWindow *window = documentOf(sub);
        bool no = false;
        if (window && m_documents.Contains(window) && !window->Saved()) {
            BringToFront(window);
            if (!window->QueryClose())
                return false;
            no = !window->Saved();
        }
        subs.push_back(sub);
        answeredNo.push_back(no);
    }
    for (size_t i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs[i];
        if (!sub)
            continue; // went with another
        bool closed = false;
        if (answeredNo[i]) {
            AnsweredSaveQuestion answered(Prompts());
            const ScopedPrompts installed(&answered);
            closed = sub->close();
        } else {
            closed = sub->close();
        }
        if (!closed)
            return false;
    }
    return true;
}

void frmHost::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    emit ClosingForExit();
    if (!CloseAllDocuments()) {
        event->ignore();
        return;
    }
    emit ClosedForExit();
    event->accept();
    Unload();
}

void frmHost::Unload()
{
    m_unloaded = true;
    m_settings.reset(); // stores the settings, when they were used
    delete m_editor;
    m_editor = nullptr;
    CloseHelp();
    QCoreApplication::quit();
}

} // namespace corvanel

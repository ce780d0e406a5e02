#include "ui/frmFile.h"

#include "core/PathHelpers.h"
#include "core/PreviewPageChoices.h"
#include "core/SaveFailure.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "document/StyleSheetDocument.h"
#include "platform/BusyCursor.h"
#include "platform/ModalRunner.h"
#include "platform/WindowHelpers.h"
#include "ui/HostServices.h"
#include "ui/frmEditor.h"
#include "ui/frmFileProperties.h"
#include "widgets/CssHighlighter.h"
#include "widgets/FindBar.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleListFilter.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace corvanel {

namespace {

QAction *addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The key works while the keyboard is anywhere in the window, so that two open windows never compete
// for one key; the menu shows it.
QAction *withKey(QWidget *window, QAction *action, const QKeySequence &key)
{
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    return action;
}

QAction *addCheckItem(QMenu *menu, const QString &name, const QString &caption, bool checked)
{
    QAction *action = addItem(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// Half of a length, rounded to the nearest whole unit, a half to the even neighbour.
int half(int length)
{
    return int(std::nearbyint(length / 2.0));
}

} // namespace

frmFile::frmFile(HostServices &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmFile"));
    SetCaption(tr("Style Sheet Editor"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_document = new StyleSheetDocument(this);
    m_document->setSettings(&host.Settings());
    m_document->setCompositionOptions(&host.Composition());

    m_outer = new QSplitter(Qt::Horizontal, this);
    m_outer->setObjectName(QStringLiteral("splPreview"));
    m_outer->setChildrenCollapsible(false);
    m_splitter = new QSplitter(Qt::Vertical, m_outer);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    lvwStyles = new StyleSheetList(*m_document, HostEntryEditor(host), m_splitter);
    lvwStyles->setObjectName(QStringLiteral("lvwStyles"));
    rchFileData = new RichTextBox(m_splitter);
    rchFileData->setObjectName(QStringLiteral("rchFileData"));
    rchFileData->editor()->setAccessibleName(tr("Style sheet text"));
    rchFileData->setHideSelection(false);
    // The document keeps the history of the text; Undo and Redo are the window's actions.
    rchFileData->setOwnUndoHistory(false);
    // Definitions are indented with tabs: four characters keep the layouts readable.
    rchFileData->editor()->setTabStopDistance(
        4 * rchFileData->editor()->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    m_highlighter = new CssHighlighter(rchFileData->editor());
    m_splitter->addWidget(lvwStyles);
    m_splitter->addWidget(rchFileData);
    // The find bar stands under the text box (under both parts in the vertical layout); the filter
    // box above the list.
    m_findBar = new FindBar(
        *rchFileData,
        [this](const TextChange &change, const QString &stepName) {
            m_document->replaceText(change, stepName);
        },
        this);
    lvwStyles->filterBox()->show();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_outer->addWidget(m_splitter);
    layout->addWidget(m_outer);
    layout->addWidget(m_findBar);

    buildMenus();

    connect(rchFileData, &RichTextBox::textEditedByUser, this, &frmFile::boxEdited);
    connect(rchFileData, &RichTextBox::textChanged, this, [this] { boxReplaced(); });
    connect(rchFileData, &RichTextBox::focusEntered, this, [this] { RefreshCommands(); });

    connect(m_document, &StyleSheetDocument::textChanged, this, &frmFile::showTextChange);
    connect(m_document, &StyleSheetDocument::reset, this, [this] {
        showDocumentText();
        EnableEditMenu();
    });
    connect(m_document, &StyleSheetDocument::entriesInserted, this, [this] { EnableEditMenu(); });
    connect(m_document, &StyleSheetDocument::entriesRemoved, this, [this] { EnableEditMenu(); });
    connect(m_document, &Document::fileNameChanged, this, [this] { previewFileNameChanged(); });
    connect(m_document, &Document::modifiedChanged, this, [this](bool modified) {
        setWindowModified(modified);
        mnuFileSave->setEnabled(modified);
    });

    connect(lvwStyles, &StyleSheetList::GotFocus, this, [this] { RefreshCommands(); });
    connect(lvwStyles, &StyleSheetList::DblClick, this, [this] { EditStyle(); });
    connect(lvwStyles, &StyleSheetList::EditRequested, this, [this] { EditStyle(); });
    connect(lvwStyles, &StyleSheetList::RemoveRequested, this, [this] { RemoveStyle(); });
    // An entry the editor cannot hold (nested rules, a statement) is shown in the text instead.
    connect(lvwStyles, &StyleSheetList::EditInTextRequested, this, [this] { FindEntryInText(); });
    connect(lvwStyles, &StyleSheetList::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                if (button == Qt::RightButton)
                    mnuEdit->popup(QCursor::pos());
            });

    // On load: Cut, Copy and Paste never act; nothing is unsaved.
    mnuEditCut->setEnabled(false);
    mnuEditCopy->setEnabled(false);
    mnuEditPaste->setEnabled(false);
    mnuFileSave->setEnabled(false);

    resize(640, 440);
}

frmFile::~frmFile()
{
    // The box's signals must not reach the document while the window is taken apart, nor the
    // document's (its history is cleared as it goes) the window.
    rchFileData->disconnect(this);
    m_document->disconnect(this);
}

QAction *frmFile::CommandAction(DocumentCommand command) const
{
    switch (command) {
    case DocumentCommand::Save: return mnuFileSave;
    case DocumentCommand::Undo: return mnuEditUndo;
    case DocumentCommand::Redo: return mnuEditRedo;
    case DocumentCommand::Properties: return mnuFileProperties;
    case DocumentCommand::NewStyle: return mnuEditNew;
    case DocumentCommand::EditStyle: return mnuEdit_Edit;
    case DocumentCommand::RemoveStyle: return mnuEdit_Remove;
    case DocumentCommand::ViewList: return mnuViewList;
    case DocumentCommand::ViewDetails: return mnuViewDetails;
    case DocumentCommand::Preview: return mnuViewPreview;
    default: return nullptr;
    }
}

void frmFile::buildMenus()
{
    mnuFile = new QMenu(tr("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu *mnuFile_New = mnuFile->addMenu(tr("&New"));
    mnuFile_New->setObjectName(QStringLiteral("mnuFile_New"));
    connect(withKey(this, addItem(mnuFile_New, QStringLiteral("mnuFileNew_Style"), tr("&Style sheet")),
                    QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 1); });
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_HTML"), tr("&HTML File")), &QAction::triggered,
            this, [this] { m_host.NewFile(QString(), 2); });
    connect(withKey(this, addItem(mnuFile, QStringLiteral("mnuFile_Open"), tr("&Open")),
                    QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { m_host.OpenFile(); });
    if (QMenu *recent = m_host.RecentFilesMenu())
        mnuFile->addMenu(recent);
    QAction *save = mnuFileSave = addItem(mnuFile, QStringLiteral("mnuFile_Save_1"), tr("&Save"));
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(save);
    connect(save, &QAction::triggered, this, [this] { SaveFile(1); });
    connect(withKey(this, addItem(mnuFile, QStringLiteral("mnuFile_Save_2"), tr("Save &As")),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, [this] { SaveFile(2); });
    connect(withKey(this, addItem(mnuFile, QStringLiteral("mnuFile_Close"), tr("&Close")),
                    QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, [this] { close(); });
    mnuFile->addSeparator();
    mnuFileProperties = addItem(mnuFile, QStringLiteral("mnuFile_Properties"), tr("&Properties"));
    connect(mnuFileProperties, &QAction::triggered, this, [this] { EditProperties(); });
    mnuFile->addSeparator();
    connect(withKey(this, addItem(mnuFile, QStringLiteral("mnuFile_Exit"), tr("&Exit")),
                    QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, [this] { m_host.Exit(); });

    mnuEdit = new QMenu(tr("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUndo = m_document->undoStack().createUndoAction(this, tr("&Undo"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcut(QKeySequence::Undo);
    mnuEditRedo = m_document->undoStack().createRedoAction(this, tr("&Redo"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    mnuEditRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction *action : { mnuEditUndo, mnuEditRedo }) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        mnuEdit->addAction(action);
    }
    mnuEdit->addSeparator();
    mnuEditCut = addItem(mnuEdit, QStringLiteral("mnuEditCut"), tr("Cut"));
    mnuEditCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    mnuEditCopy = addItem(mnuEdit, QStringLiteral("mnuEditCopy"), tr("Copy"));
    mnuEditCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste = addItem(mnuEdit, QStringLiteral("mnuEditPaste"), tr("Paste"));
    mnuEditPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    mnuEdit->addSeparator();
    mnuEditNew = addItem(mnuEdit, QStringLiteral("mnuEdit_New"), tr("&New Entry"));
    connect(mnuEditNew, &QAction::triggered, this, [this] { NewStyle(); });
    mnuEdit_Edit = addItem(mnuEdit, QStringLiteral("mnuEdit_Edit"), tr("&Edit entry"));
    connect(mnuEdit_Edit, &QAction::triggered, this, [this] { EditStyle(); });
    mnuEdit_Remove = addItem(mnuEdit, QStringLiteral("mnuEdit_Remove"), tr("&Remove entry"));
    connect(mnuEdit_Remove, &QAction::triggered, this, [this] { RemoveStyle(); });
    mnuEditReformat = addItem(mnuEdit, QStringLiteral("mnuEditReformat"), tr("Reformat all entries"));
    connect(mnuEditReformat, &QAction::triggered, this, [this] { ReformatAll(); });
    mnuEdit->addSeparator();
    mnuEditFind = withKey(this, addItem(mnuEdit, QStringLiteral("mnuEditFind"), tr("&Find")),
                          QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(mnuEditFind, &QAction::triggered, this, [this] { OpenFindBar(); });
    for (QAction *action : { m_findBar->findNextAction(), m_findBar->findPreviousAction() }) {
        addAction(action);
        mnuEdit->addAction(action);
        // A match is found in the text: the text is shown.
        connect(action, &QAction::triggered, this, [this] {
            if (!ShowTextEditor()) {
                mnuView_Editor->setChecked(true);
                Layout();
            }
        });
    }
    QAction *filter = withKey(this, addItem(mnuEdit, QStringLiteral("mnuEditFilter"), tr("Fi&lter the list")),
                              QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(filter, &QAction::triggered, this, [this] { FocusListFilter(); });
    mnuEditStyleInText = addItem(mnuEdit, QStringLiteral("mnuEditStyleInText"),
                                 tr("Edit style in te&xt editor"));
    connect(mnuEditStyleInText, &QAction::triggered, this, [this] { FindEntryInText(); });
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { EnableEditMenu(); });

    mnuView = new QMenu(tr("&View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = addCheckItem(mnuView, QStringLiteral("mnuViewToolbar"), tr("Tool bar"), true);
    connect(mnuViewToolbar, &QAction::triggered, this, [this](bool on) { m_host.SetToolbarVisible(on); });
    mnuViewFileSelector = addCheckItem(mnuView, QStringLiteral("mnuViewFileSelector"),
                                       tr("File selector bar"), true);
    connect(mnuViewFileSelector, &QAction::triggered, this,
            [this](bool on) { m_host.SetFileBarVisible(on); });
    mnuView->addSeparator();
    mnuViewList = addCheckItem(mnuView, QStringLiteral("mnuViewOpt_2"), tr("&List View"), false);
    connect(mnuViewList, &QAction::triggered, this, [this] { SetViewMode(2); });
    mnuViewDetails = addCheckItem(mnuView, QStringLiteral("mnuViewOpt_3"), tr("&Details view"), true);
    connect(mnuViewDetails, &QAction::triggered, this, [this] { SetViewMode(3); });
    mnuView->addSeparator();
    mnuView_Styles = addCheckItem(mnuView, QStringLiteral("mnuView_Styles"), tr("Show Style list"), true);
    connect(mnuView_Styles, &QAction::triggered, this, [this] { toggleStyleList(); });
    mnuView_Editor = addCheckItem(mnuView, QStringLiteral("mnuView_Editor"), tr("Show Text editor"), true);
    connect(mnuView_Editor, &QAction::triggered, this, [this] { toggleTextEditor(); });
    mnuView->addSeparator();
    auto *layouts = new QActionGroup(this);
    mnuViewHorizontal = addCheckItem(mnuView, QStringLiteral("mnuViewLayout_1"), tr("Horizontal"), true);
    mnuViewVertical = addCheckItem(mnuView, QStringLiteral("mnuViewLayout_2"), tr("Vertical"), false);
    layouts->addAction(mnuViewHorizontal);
    layouts->addAction(mnuViewVertical);
    connect(mnuViewHorizontal, &QAction::triggered, this, [this] { Layout(); });
    connect(mnuViewVertical, &QAction::triggered, this, [this] { Layout(); });
    buildPreviewMenu();
    mnuView->addSeparator();
    connect(addItem(mnuView, QStringLiteral("mnuView_Options"), tr("&Options")), &QAction::triggered, this,
            [this] { m_host.ShowOptions(); });
    connect(mnuView, &QMenu::aboutToShow, this, [this] { UpdateViewMenu(); });

    mnuWindow = new QMenu(tr("&Window"), this);
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    const QString arrangements[] = { tr("Cascade"), tr("Tile Horizontal"), tr("Tile Vertical"),
                                     tr("Arrange icons") };
    for (int i = 0; i < 4; ++i) {
        connect(addItem(mnuWindow, QStringLiteral("mnuWindowOpt_") + QString::number(i), arrangements[i]),
                &QAction::triggered, this,
                [this, i] { m_host.ArrangeWindows(static_cast<WindowArrangement>(i)); });
    }

    mnuHeil = new QMenu(tr("&Help"), this);
    mnuHeil->setObjectName(QStringLiteral("mnuHeil"));
    // F1: the help on style sheets.
    connect(withKey(this, addItem(mnuHeil, QStringLiteral("mnuHelp_Contents"), tr("&Contents")),
                    QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [this] { m_host.ShowHelpPage(QStringLiteral("stylesheets.html")); });
    mnuHeil->addSeparator();
    connect(addItem(mnuHeil, QStringLiteral("mnuHelp_About"), tr("&About Corvanel")), &QAction::triggered,
            this, [this] { m_host.ShowAbout(); });
}

QList<QMenu *> frmFile::Menus() const
{
    return { mnuFile, mnuEdit, mnuView, mnuWindow, mnuHeil };
}

QString frmFile::Caption() const
{
    return m_caption;
}

void frmFile::SetCaption(const QString &caption)
{
    m_caption = caption;
    // "[*]" stands for the unsaved sign; a caption's own "[*]" is written doubled.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));
}

QString frmFile::FileName() const
{
    return m_document->fileName();
}

bool frmFile::Saved() const
{
    return !m_document->isModified();
}

IoError frmFile::LoadFile(const QString &fName)
{
    {
        BusyCursor busy;
        const IoError error = m_document->load(fName);
        if (error) {
            Prompts().beep();
            Prompts().message(tr("A error occurred while loading the file:") + NewLine() + error.description,
                              tr("Error # ") + QString::number(error.number), PromptIcon::Critical,
                              PromptButtons::Ok);
            // The window stays named after the file, and saves to it.
            m_document->setFileName(fName);
        }

        QString caption = GetFileName(fName);
        if (caption.isEmpty())
            caption = tr("New file %1 (CSS)").arg(m_host.NextFileIDCounter());
        SetCaption(caption);
        EnableEditMenu();
    }
    EnableEditMenu(); // the rows now stand
    // The page the user chose to preview this sheet with, if any.
    m_previewSheetPath = m_document->fileName();
    m_previewPage = PreviewPageChoices::PageFor(m_host.Settings(), m_previewSheetPath);
    schedulePreviewPage();
    return {};
}

void frmFile::showDocumentText()
{
    const QString text = m_document->text();
    if (rchFileData->textLength() == text.size() && rchFileData->text() == text)
        return;
    setBoxText(text);
    // A text the box cannot hold exactly (lone line breaks) is taken as the box shows it.
    if (!RichTextBox::keepsTextAsIs(text)) {
        ++m_updatingBox;
        m_document->setShownText(rchFileData->text());
        --m_updatingBox;
    }
}

void frmFile::showTextChange(const TextChange &change)
{
    if (m_updatingBox)
        return;
    ++m_updatingBox;
    if (change.position == 0 && change.removed.size() == rchFileData->textLength()) {
        setBoxText(change.inserted);
    } else {
        // Only the changed range is replaced; the caret and the selection stay on the text they stood
        // on, and the view does not scroll.
        QPlainTextEdit *editor = rchFileData->editor();
        const int vertical = editor->verticalScrollBar()->value();
        const int horizontal = editor->horizontalScrollBar()->value();
        qsizetype start = rchFileData->selStart();
        qsizetype end = start + rchFileData->selLength();
        const qsizetype changeEnd = change.position + change.removed.size();
        const qsizetype delta = change.inserted.size() - change.removed.size();
        const auto moved = [&](qsizetype at) {
            if (at >= changeEnd)
                return at + delta;
            return at > change.position ? change.position : at;
        };
        start = moved(start);
        end = moved(end);
        rchFileData->setSelection(change.position, change.removed.size());
        rchFileData->setSelText(change.inserted);
        rchFileData->setSelection(start, end - start);
        editor->verticalScrollBar()->setValue(vertical);
        editor->horizontalScrollBar()->setValue(horizontal);
    }
    --m_updatingBox;
}

void frmFile::boxEdited(qsizetype position, qsizetype removedUnits, const QString &inserted)
{
    if (m_updatingBox)
        return;
    // Told by the next change of the box whether it was the user's (see boxReplaced).
    rchFileData->setModified(false);
    ++m_updatingBox;
    // Made first, so that nothing shares the document's text while the change goes into it.
    const TextChange change = TextChangeFromBox(m_document->text(), position, removedUnits, inserted);
    m_document->typeText(change);
    --m_updatingBox;
}

void frmFile::boxReplaced()
{
    // A change the user makes is reported by textEditedByUser right after; the box is then marked
    // modified. A change through the box's setters (by another part of the program) is found by
    // comparing the box with the document.
    if (m_updatingBox || rchFileData->modified())
        return;
    const QString now = rchFileData->text();
    const QString before = m_document->text();
    if (now == before)
        return;
    qsizetype start = 0;
    const qsizetype common = std::min(now.size(), before.size());
    while (start < common && now.at(start) == before.at(start))
        ++start;
    qsizetype tail = 0;
    while (tail < common - start && now.at(now.size() - 1 - tail) == before.at(before.size() - 1 - tail))
        ++tail;
    ++m_updatingBox;
    m_document->typeText({ start, before.mid(start, before.size() - start - tail),
                           now.mid(start, now.size() - start - tail) });
    --m_updatingBox;
}

void frmFile::setBoxText(const QString &text)
{
    ++m_updatingBox;
    rchFileData->setText(text); // the highlighter colours the new text, what the box shows first
    --m_updatingBox;
}

void frmFile::RefreshCommands()
{
    m_host.UpdateToolBar();
    UpdateViewMenu(); // the toolbar's view buttons follow the two view items
    const QWidget *active = focusWidget();
    const bool textActive = active && (active == rchFileData || rchFileData->isAncestorOf(active));
    // Find works on the text from either part, so it stays in the menu.
    mnuEditStyleInText->setVisible(!textActive);
    EnableEditMenu();
}

void frmFile::EnableEditMenu()
{
    // The host's Edit and Remove buttons follow these actions.
    const bool any = lvwStyles->Count() >= 1;
    mnuEdit_Remove->setEnabled(any);
    mnuEdit_Edit->setEnabled(any);
    mnuEditStyleInText->setEnabled(any);
    mnuEditReformat->setEnabled(any);
}

void frmFile::UpdateViewMenu()
{
    mnuViewList->setChecked(lvwStyles->ViewMode() == 2);
    mnuViewDetails->setChecked(lvwStyles->ViewMode() == 3);
    mnuViewToolbar->setChecked(m_host.ToolbarVisible());
    mnuViewFileSelector->setChecked(m_host.FileBarVisible());
}

void frmFile::applySettingsToList()
{
    colSettings &settings = m_host.Settings();
    bool ok = false;
    int layout = settings.Item(SettingKeys::CssFileFormatStyle).toInt(&ok);
    if (!ok || layout < 1 || layout > 3)
        layout = 1;
    lvwStyles->SetFormatStyle(qint16(layout));
    lvwStyles->SetUseHiddenStyle(settings.Item(SettingKeys::UseHiddenStyleEntry) == SettingKeys::True);
}

void frmFile::NewStyle()
{
    applySettingsToList();
    lvwStyles->NewStyle();
    RefreshCommands();
}

void frmFile::EditStyle()
{
    applySettingsToList();
    if (lvwStyles->Count() != 0)
        lvwStyles->EditStyle();
}

void frmFile::ReformatAll()
{
    applySettingsToList(); // the layout of the settings
    m_document->reformatAll();
}

void frmFile::RemoveStyle()
{
    lvwStyles->RemoveStyle();
}

int frmFile::ViewMode() const
{
    return lvwStyles->ViewMode();
}

void frmFile::SetViewMode(int mode)
{
    lvwStyles->SetViewMode(mode);
    // The host's two view buttons follow these marks.
    mnuViewList->setChecked(mode == 2);
    mnuViewDetails->setChecked(mode == 3);
    RefreshCommands();
}

void frmFile::OpenFindBar()
{
    if (!ShowTextEditor()) {
        mnuView_Editor->setChecked(true);
        Layout();
    }
    m_findBar->Open();
}

void frmFile::FocusListFilter()
{
    if (!ShowStyleList()) {
        mnuView_Styles->setChecked(true);
        Layout();
    }
    lvwStyles->filterBox()->Focus();
}

void frmFile::FindEntryInText()
{
    const QTreeWidgetItem *row = lvwStyles->SelectedStyle();
    if (!row)
        return;
    const QString name = row->text(0);
    if (name.isEmpty())
        return;
    rchFileData->find(name, 0, true, false);
}

void frmFile::SaveFile(int index)
{
    const QString path = (index == 1 && !FileName().isEmpty()) ? FileName() : AskSaveAsPath();
    if (path.isEmpty())
        return;

    // The questions before writing: a file changed on disk since it was read, a text the file's
    // encoding cannot hold.
    const SaveQuestions ask = AskTheUser();
    const IoError error = m_document->save(path, ask);
    if (error.cancelled())
        return;
    if (error) {
        ReportSaveFailure(error);
        return;
    }

    const QString name = GetFileName(path);
    m_host.RenameFile(Caption(), name);
    SetCaption(name);
}

QString frmFile::AskSaveAsPath()
{
    FileChooserRequest request;
    request.title = tr("Save As");
    request.filter = m_host.DialogFilter();
    request.filterIndex = 1;
    request.fileName = FileName();
    const FileChooserResult chosen = Prompts().chooseSaveFile(request);
    if (!chosen.accepted)
        return QString();
    // A name typed without an extension gets the style sheet extension.
    return PathWithExtension(chosen.path, m_host.Settings().Item(SettingKeys::CssFileExtension));
}

IoError frmFile::WriteTextAsIs(const QString &path)
{
    return m_document->writeText(path);
}

void frmFile::EditProperties()
{
    frmFileProperties dialog(m_host.DialogOwner());
    dialog.Intialise(lvwStyles->Count());
    dialog.SetStyleHeader(m_document->header());
    // OK without a change of the fields changes nothing (a plain CSS file stays plain CSS).
    const QString shown = dialog.StyleHeader();
    RunModal(dialog);
    if (!dialog.Result() || dialog.StyleHeader() == shown)
        return;
    m_document->changeHeader(dialog.StyleHeader());
}

bool frmFile::QueryClose()
{
    if (Saved())
        return true;
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(tr("This file has not been saved, do you wish to save it?"),
                                                  tr("Save file - ") + GetFileName(FileName())
                                                      + QStringLiteral("?"),
                                                  PromptIcon::Question, PromptButtons::YesNoCancel);
    switch (answer) {
    case PromptAnswer::Yes: SaveFile(1); return Saved();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void frmFile::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_closed = true;
    m_host.Closeform(m_tag);
    m_host.UpdateToolBar();
}

bool frmFile::ShowStyleList() const
{
    return mnuView_Styles->isChecked();
}

bool frmFile::ShowTextEditor() const
{
    return mnuView_Editor->isChecked();
}

bool frmFile::HorizontalLayout() const
{
    return mnuViewHorizontal->isChecked();
}

void frmFile::toggleStyleList()
{
    // The action has toggled its own mark already.
    if (!mnuView_Styles->isChecked() && !mnuView_Editor->isChecked())
        mnuView_Editor->setChecked(true);
    Layout();
}

void frmFile::toggleTextEditor()
{
    if (!mnuView_Editor->isChecked() && !mnuView_Styles->isChecked())
        mnuView_Styles->setChecked(true);
    Layout();
}

void frmFile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panes share the window evenly at first; later the splitter keeps what the user made of
    // them.
    if (!m_laidOut && isVisible())
        Layout();
}

void frmFile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_laidOut) {
        Layout();
        // A newly opened style sheet has the keyboard in its list, ready for the list's keys.
        if (ShowStyleList() && mayTakeFocus())
            lvwStyles->setFocus();
    }
}

bool frmFile::mayTakeFocus() const
{
    // Arranging the host's windows resizes every document window; only the one that holds the
    // focus (or a window that is not active at all) takes it.
    const QWidget *focused = QApplication::focusWidget();
    return !focused || focused == this || isAncestorOf(focused) || !window()->isActiveWindow();
}

void frmFile::Layout()
{
    if (window()->isMinimized() || (parentWidget() && parentWidget()->isMinimized()))
        return;
    m_laidOut = true;
    const bool showList = ShowStyleList();
    const bool showText = ShowTextEditor();

    // Horizontal: the list above the text; vertical: the list left of the text.
    m_splitter->setOrientation(HorizontalLayout() ? Qt::Vertical : Qt::Horizontal);
    lvwStyles->setVisible(showList);
    rchFileData->setVisible(showText);
    m_splitter->refresh(); // the shown panes take the room at once
    if (showList && showText) {
        // The splitter fills the window, or its part beside the preview (it may not have been given
        // the window's new size yet).
        int across = width();
        if (PreviewShown() && m_outer->sizes().size() > 1)
            across = m_outer->sizes().constFirst();
        const int extent = (HorizontalLayout() ? height() : across) - m_splitter->handleWidth();
        const int first = half(qMax(0, extent));
        m_splitter->setSizes({ first, qMax(0, extent - first) });
    }

    // The list first, then the text box: the text box ends up with the focus when it is shown.
    if (mayTakeFocus()) {
        if (showList)
            lvwStyles->setFocus();
        if (showText)
            rchFileData->setFocus();
    }
}

} // namespace corvanel

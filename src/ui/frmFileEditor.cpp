#include "ui/frmFileEditor.h"

#include "core/PathHelpers.h"
#include "core/SaveFailure.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "document/LinkedStyleSheet.h"
#include "html/InspectTarget.h"
#include "html/StyleCommands.h"
#include "html/TagColouring.h"
#include "platform/BusyCursor.h"
#include "platform/FontChooser.h"
#include "platform/ModalRunner.h"
#include "platform/Twips.h"
#include "ui/HostServices.h"
#include "ui/frmHTMLHeaderProperties.h"
#include "ui/frmSelectStyle.h"
#include "widgets/FindBar.h"
#include "widgets/RichTextBox.h"
#ifdef CORVANEL_HAVE_PREVIEW
#include "preview/InspectablePreview.h"
#include "preview/PagePreview.h"
#endif

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSplitter>

namespace corvanel {

namespace {

std::vector<ColourRun> ToColourRuns(const std::vector<TagColourRun> &runs, qsizetype offset)
{
    std::vector<ColourRun> out;
    out.reserve(runs.size());
    for (const TagColourRun &run : runs)
        out.push_back(ColourRun { run.start + offset, run.length, run.colour });
    return out;
}

} // namespace

frmFileEditor::frmFileEditor(HostServices &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_page(new HtmlDocument(LinkedStyleSheetLoader(&host.Settings()), this))
{
    setObjectName(QStringLiteral("frmFileEditor"));

    splEditor = new QSplitter(Qt::Horizontal, this);
    splEditor->setObjectName(QStringLiteral("splEditor"));
    splEditor->setChildrenCollapsible(false);
    splEditor->move(0, 0);
    rchEditor = new RichTextBox(splEditor);
    rchEditor->setObjectName(QStringLiteral("rchEditor"));
    splEditor->addWidget(rchEditor);
    rchEditor->setAccessibleName(tr("Page text"));
    // The page keeps the history; the box's Undo and Redo keys reach the window's actions.
    rchEditor->setOwnUndoHistory(false);
    setFocusProxy(rchEditor);
    showTabsAsFourCharacters();
    // Replacements are steps of the page's history, as typing is.
    m_findBar = new FindBar(
        *rchEditor,
        [this](const TextChange &change, const QString &stepName) { m_page->replaceText(change, stepName); },
        this);
    connect(m_findBar, &FindBar::shownChanged, this, [this] { placeEditor(); });

    buildMenus();

    // Every change the user makes (typing, Delete, cut, paste, drop) is a step of the page's
    // history; the box follows every change the page makes.
    connect(rchEditor, &RichTextBox::textEditedByUser, this, &frmFileEditor::boxEdited);
    connect(m_page, &HtmlDocument::textChanged, this, &frmFileEditor::pageChanged);
    connect(m_page, &HtmlDocument::textReset, this, &frmFileEditor::pageReset);
    connect(m_page, &Document::modifiedChanged, this, &frmFileEditor::modifiedChanged);
    connect(rchEditor, &RichTextBox::doubleClicked, this, [this] { SelectStyle(); });
    connect(rchEditor, &RichTextBox::contextMenuRequested, this, &frmFileEditor::showEditContextMenu);
    connect(rchEditor, &RichTextBox::focusEntered, this, [this] { m_host.UpdateToolBar(); });
    // The editor's right margin follows its width beside the preview.
    connect(splEditor, &QSplitter::splitterMoved, this, [this] { placeEditor(); });
#ifdef CORVANEL_HAVE_PREVIEW
    connect(m_page, &HtmlDocument::textChanged, this, &frmFileEditor::showPageInPreview);
    connect(m_page, &HtmlDocument::textReset, this, &frmFileEditor::showPageInPreview);
    connect(m_page, &Document::fileNameChanged, this, &frmFileEditor::showPageInPreview);
#endif

    resize(640, 480);
    showTitle();
    modifiedChanged(m_page->isModified());
#ifdef CORVANEL_HAVE_PREVIEW
    // As the last window left it; the engine starts when the window is shown.
    if (m_host.Settings().Item(SettingKeys::ShowPagePreview) == SettingKeys::True)
        SetPreviewShown(true);
#endif
}

frmFileEditor::~frmFileEditor() = default;

QAction *frmFileEditor::CommandAction(DocumentCommand command) const
{
    switch (command) {
    case DocumentCommand::Save: return MenuItem(QStringLiteral("mnuFile_Save"), 1);
    case DocumentCommand::Properties: return MenuItem(QStringLiteral("mnuFile_Properties"));
    case DocumentCommand::SelectStyle: return MenuItem(QStringLiteral("mnuEdit_SelectStyle"));
    case DocumentCommand::InsertStyle: return mnuInsertStyle;
    case DocumentCommand::Undo: return mnuEditUndo;
    case DocumentCommand::Redo: return mnuEditRedo;
    case DocumentCommand::Preview: return mnuViewPreview;
    default: return nullptr;
    }
}

QAction *frmFileEditor::addItem(QMenu *menu, const QString &name, const QString &caption, int index)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (index >= 0)
        item->setProperty("index", index);
    return item;
}

void frmFileEditor::buildMenus()
{
    mnuInsertStyle = new QAction(tr("Insert Style"), this);
    mnuInsertStyle->setObjectName(QStringLiteral("mnuInsertStyle"));
    connect(mnuInsertStyle, &QAction::triggered, this, [this] { InsertStyle(); });

    mnuFile = new QMenu(tr("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile_New = mnuFile->addMenu(tr("&New"));
    mnuFile_New->setObjectName(QStringLiteral("mnuFile_New"));
    mnuFile_New->menuAction()->setObjectName(QStringLiteral("mnuFile_New"));
    // The window's keys work while the focus is in it, so that two open windows never compete for
    // one key; the menus show them.
    const auto withKey = [this](QAction *item, const QKeySequence &key) {
        item->setShortcut(key);
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
        return item;
    };
    connect(withKey(addItem(mnuFile_New, QStringLiteral("mnuFileNew_Style"), tr("Style sheet")),
                    QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 1); });
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_HTML"), tr("HTML File")), &QAction::triggered,
            this, [this] { m_host.NewFile(QString(), 2); });
    connect(withKey(addItem(mnuFile, QStringLiteral("mnuFile_Open"), tr("&Open")),
                    QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { m_host.OpenFile(); });
    if (QMenu *recent = m_host.RecentFilesMenu())
        mnuFile->addMenu(recent);
    connect(withKey(addItem(mnuFile, QStringLiteral("mnuFile_Save"), tr("&Save"), 1),
                    QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { mnuFile_Save_Click(1); });
    connect(withKey(addItem(mnuFile, QStringLiteral("mnuFile_Save"), tr("Save &As.."), 2),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, [this] { mnuFile_Save_Click(2); });
    connect(withKey(addItem(mnuFile, QStringLiteral("mnuFile_Close"), tr("&Close")),
                    QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, [this] { close(); });
    mnuFile->addSeparator();
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Properties"), tr("&Properties")), &QAction::triggered,
            this, [this] { EditProperties(); });
    mnuFile->addSeparator();
    connect(withKey(addItem(mnuFile, QStringLiteral("mnuFile_Exit"), tr("E&xit")),
                    QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, [this] { m_host.Exit(); });

    mnuEdit = new QMenu(tr("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // Undo and Redo walk the page's history; their texts name the step ("&Undo Typing"). Their keys
    // work while the focus is in this window, so that each open page undoes its own steps.
    mnuEditUndo = m_page->undoStack().createUndoAction(this, tr("&Undo"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = m_page->undoStack().createRedoAction(this, tr("&Redo"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    mnuEditRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction *action : { mnuEditUndo, mnuEditRedo }) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        mnuEdit->addAction(action);
    }
    mnuEdit->addSeparator();
    connect(withKey(addItem(mnuEdit, QStringLiteral("mnuEditFind"), tr("&Find")),
                    QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { m_findBar->Open(); });
    for (QAction *action : { m_findBar->findNextAction(), m_findBar->findPreviousAction() }) {
        addAction(action);
        mnuEdit->addAction(action);
    }
    mnuEdit->addSeparator();
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_SelectStyle"), tr("Select style")), &QAction::triggered,
            this, [this] { SelectStyle(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Examine"), tr("Get styles")), &QAction::triggered, this,
            [this] { ExamineStyles(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_ColCode"), tr("Apply color coding")),
            &QAction::triggered, this, [this] { colourCodeFile(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Font"), tr("Change Font")), &QAction::triggered, this,
            [this] { ChangeFont(); });
    mnuEdit->addSeparator();
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Options"), tr("&Options")), &QAction::triggered, this,
            [this] { m_host.ShowOptions(); });

    mnuView = new QMenu(tr("&View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = addItem(mnuView, QStringLiteral("mnuViewToolbar"), tr("Tool bar"));
    mnuViewToolbar->setCheckable(true);
    mnuViewFileSelector = addItem(mnuView, QStringLiteral("mnuViewFileSelector"), tr("File selector bar"));
    mnuViewFileSelector->setCheckable(true);
    connect(mnuView, &QMenu::aboutToShow, this, &frmFileEditor::viewMenuOpening);
    // triggered() has already reversed the tick.
    connect(mnuViewToolbar, &QAction::triggered, this,
            [this](bool checked) { m_host.SetToolbarVisible(checked); });
    connect(mnuViewFileSelector, &QAction::triggered, this,
            [this](bool checked) { m_host.SetFileBarVisible(checked); });
#ifdef CORVANEL_HAVE_PREVIEW
    mnuView->addSeparator();
    mnuViewPreview = addItem(mnuView, QStringLiteral("mnuViewPreview"), tr("&Preview"));
    mnuViewPreview->setCheckable(true);
    mnuViewPreview->setToolTip(tr("Show the page as a browser shows it, beside its text"));
    connect(withKey(mnuViewPreview, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)), &QAction::triggered,
            this, [this](bool checked) {
                SetPreviewShown(checked);
                m_host.Settings().Add(SettingKeys::ShowPagePreview,
                                      checked ? SettingKeys::True : SettingKeys::False);
            });
#endif

    mnuWindow = new QMenu(tr("&Window"), this);
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    const QString arrangements[] = { tr("Cascade"), tr("Tile Horizontal"), tr("Tile Vertical"),
                                     tr("Arrange icons") };
    for (int i = 0; i < 4; ++i) {
        connect(addItem(mnuWindow, QStringLiteral("mnuWindowOpt"), arrangements[i], i), &QAction::triggered,
                this, [this, i] { m_host.ArrangeWindows(static_cast<WindowArrangement>(i)); });
    }

    mnuHelp = new QMenu(tr("&Help"), this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    // F1: the help on pages.
    connect(withKey(addItem(mnuHelp, QStringLiteral("mnuHelp_Contents"), tr("Contents")),
                    QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [this] { m_host.ShowHelpPage(QStringLiteral("htmlpages.html")); });
    mnuHelp->addSeparator();
    connect(addItem(mnuHelp, QStringLiteral("mnuHelp_About"), tr("About Corvanel")), &QAction::triggered,
            this, [this] { m_host.ShowAbout(); });
}

QList<QMenu *> frmFileEditor::Menus() const
{
    return { mnuFile, mnuEdit, mnuView, mnuWindow, mnuHelp };
}

QAction *frmFileEditor::MenuItem(const QString &name, int index) const
{
    for (QAction *item : findChildren<QAction *>()) {
        if (item->objectName() != name)
            continue;
        if (index < 0 || item->property("index").toInt() == index)
            return item;
    }
    return nullptr;
}

QString frmFileEditor::Caption() const
{
    return m_caption;
}

void frmFileEditor::SetCaption(const QString &caption)
{
    m_caption = caption;
    showTitle();
}

void frmFileEditor::showTitle()
{
    // The caption as it stands (a "[*]" in a file name is shown, not taken for the unsaved sign),
    // then the sign.
    QString title = m_caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));
}

void frmFileEditor::modifiedChanged(bool modified)
{
    setWindowModified(modified);
    if (QAction *save = MenuItem(QStringLiteral("mnuFile_Save"), 1))
        save->setEnabled(modified);
}

void frmFileEditor::SetFileSaved(bool saved)
{
    if (saved)
        m_page->setClean();
    else
        m_page->setModifiedWithoutHistory();
}

void frmFileEditor::boxEdited(qsizetype position, qsizetype removedUnits, const QString &inserted)
{
    const TextChange change = TextChangeFromBox(m_page->text(), position, removedUnits, inserted);
    const QScopedValueRollback<bool> reporting(m_boxEditing, true);
    m_page->typed(change);
}

void frmFileEditor::pageChanged(const TextChange &change)
{
    if (m_boxEditing)
        return; // the box shows it already
    // The change goes into its own range; the caret ends after the text put in.
    rchEditor->setSelection(change.position, change.removed.size());
    rchEditor->setSelText(change.inserted);
    if (rchEditor->textLength() != m_page->text().size())
        rchEditor->setText(m_page->text()); // the box was given a text of its own: show the page again
}

void frmFileEditor::pageReset()
{
    rchEditor->setText(m_page->text());
}

IoError frmFileEditor::LoadFile(const QString &fName)
{
    m_page->setClean();
    if (fName.isEmpty())
        return {};

    BusyCursor busy;
    rchEditor->hide();

    const IoError error = m_page->load(fName);
    if (error) {
        Prompts().beep();
        Prompts().message(
            tr("An error occurred whilst trying to read the file") + NewLine() + error.description,
            tr("Error # ") + QString::number(error.number), PromptIcon::Critical, PromptButtons::Ok);
        emit ErrorInFile(error.number, error.description);
        rchEditor->show();
        return {};
    }

    ExamineStyles();

    rchEditor->show();
    m_host.UpdateToolBar();
    return {};
}

void frmFileEditor::Save()
{
    mnuFile_Save_Click(1);
}

void frmFileEditor::mnuFile_Save_Click(int index)
{
    QString path = m_page->fileName();
    if (path.isEmpty() || index == 2) {
        FileChooserRequest request;
        request.filter = m_host.DialogFilter();
        request.filterIndex = 2;
        request.fileName = m_page->fileName();
        const FileChooserResult chosen = Prompts().chooseSaveFile(request);
        if (!chosen.accepted || chosen.path.isEmpty())
            return;
        // A name typed without an extension gets ".html".
        path = PathWithExtension(chosen.path, QStringLiteral(".html"));
        if (path.isEmpty())
            return;
    }

    // A failed save leaves the file, the name, the caption and the unsaved state as they were. The
    // page asks first when the file changed on disk since it was read, and when its encoding cannot
    // hold the text.
    const IoError error = m_page->save(path, AskTheUser());
    if (error.cancelled())
        return;
    if (error) {
        ReportSaveFailure(error);
        return;
    }

    const QString newCaption = GetFileName(path);
    m_host.RenameFile(m_caption, newCaption);
    SetCaption(newCaption);
}

void frmFileEditor::EditProperties()
{
    frmHTMLHeaderProperties dialog(*m_page, m_host, this);
    dialog.SetHtmlFileRef(m_page->fileName());
    RunModal(dialog);
    rchEditor->editor()->setFocus();
}

bool frmFileEditor::QueryClose()
{
    if (Saved())
        return true;
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(tr("This file has not been saved, do you wish to save it?"),
                                                  tr("Save file - ") + GetFileName(m_page->fileName())
                                                      + QLatin1Char('?'),
                                                  PromptIcon::Question, PromptButtons::YesNoCancel);
    switch (answer) {
    case PromptAnswer::Yes: Save(); return Saved();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void frmFileEditor::closeEvent(QCloseEvent *event)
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
    m_page->dropStyles();
    m_insertDialog.reset();
    m_host.Closeform(m_tag);
    m_host.UpdateToolBar();
}

void frmFileEditor::Activated()
{
    m_host.UpdateToolBar();
}

frmFileEditor::EditorGeometry frmFileEditor::EditorGeometryFor(int outerWidth, int outerHeight,
                                                               int innerWidth)
{
    EditorGeometry g;
    g.width = qMax(0, outerWidth - TwipsToPixelsX(120));
    g.height = qMax(0, outerHeight - TwipsToPixelsY(400));
    g.rightMargin = qMax(0, innerWidth - TwipsToPixelsX(1000));
    return g;
}

void frmFileEditor::placeEditor()
{
    // The outer size is the window frame's: the MDI child window's when the window sits in the host,
    // else its own frame.
    QSize outer = frameGeometry().size();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        outer = frame->size();
    const EditorGeometry g = EditorGeometryFor(outer.width(), outer.height(), width());
    // Where the frame is thinner than the allowance, the editor still stays inside the window. The
    // find bar, while it is open, takes its height from the editor's foot.
    const int width = qMin(g.width, this->width());
    int height = qMin(g.height, this->height());
    if (m_findBar && m_findBar->isVisibleTo(this)) {
        const int bar = qMin(m_findBar->sizeHint().height(), height);
        height -= bar;
        m_findBar->setGeometry(0, height, width, bar);
    }
    splEditor->setGeometry(0, 0, width, height);
    // Beside the preview the editor is narrower by the preview's share, and wraps earlier by as much.
    const int besideEditor = PreviewShown() ? width - rchEditor->width() : 0;
    rchEditor->setRightMargin(qMax(0, g.rightMargin - besideEditor));
}

bool frmFileEditor::PreviewShown() const
{
#ifdef CORVANEL_HAVE_PREVIEW
    return m_inspector && !m_inspector->isHidden();
#else
    return false;
#endif
}

void frmFileEditor::SetPreviewShown(bool shown)
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (shown == PreviewShown())
        return;
    if (shown && !m_preview) {
        // The page first: in a splitter on the screen the preview shows (and loads) as it is added.
        m_inspector = new InspectablePreview(&m_host.Settings(), m_host.PreviewDocuments(), splEditor);
        m_preview = m_inspector->preview();
        connectInspector();
        showPageInPreview();
        splEditor->addWidget(m_inspector);
    }
    m_inspector->setVisible(shown);
    if (shown) {
        // Half and half, also for a window not laid out yet (the sizes weigh the room there is).
        const int half = qMax(splEditor->width(), 1000);
        splEditor->setSizes({ half, half });
    }
    if (mnuViewPreview)
        mnuViewPreview->setChecked(shown);
    placeEditor();
#else
    (void)shown;
#endif
}

void frmFileEditor::showPageInPreview()
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (m_inspector)
        m_inspector->SetPage(m_page->text(), m_page->fileName());
#endif
}

void frmFileEditor::connectInspector()
{
#ifdef CORVANEL_HAVE_PREVIEW
    m_inspector->SetSheetsProvider([this] {
        std::vector<InspectablePreview::OpenSheet> sheets;
        for (HostServices::OpenStyleSheet &sheet : m_host.OpenStyleSheets())
            sheets.push_back({ sheet.path, std::move(sheet.entries) });
        return sheets;
    });
    // The element clicked: its start tag is selected in the text (the text and the copy the
    // preview marked hold the same offsets).
    connect(m_inspector, &InspectablePreview::tagInspected, this, [this](qsizetype offset) {
        const InspectTarget::Span tag = InspectTarget::tagAt(m_page->text(), offset);
        if (tag.isEmpty())
            return;
        rchEditor->setSelection(tag.start, tag.end - tag.start);
        rchEditor->editor()->ensureCursorVisible();
    });
    connect(m_inspector, &InspectablePreview::entryChosen, this,
            [this](const QString &path, qsizetype index, const QString &name) {
                m_host.EditStyleSheetEntry(path, index, name);
            });
#endif
}

void frmFileEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeEditor();
}

void frmFileEditor::viewMenuOpening()
{
    mnuViewToolbar->setChecked(m_host.ToolbarVisible());
    mnuViewFileSelector->setChecked(m_host.FileBarVisible());
}

void frmFileEditor::showEditContextMenu(const QPoint &globalPos)
{
    mnuEdit->popup(globalPos);
}

void frmFileEditor::ExamineStyles()
{
    BusyCursor busy;
    m_page->ExamineStyles();
}

void frmFileEditor::colourCodeFile()
{
    BusyCursor busy;
    const bool wasVisible = rchEditor->isVisibleTo(this);
    rchEditor->hide();
    const qsizetype caret = rchEditor->selStart();
    rchEditor->applyColourRuns(ToColourRuns(colourTagRuns(rchEditor->text()), 0));
    rchEditor->setSelStart(caret);
    // Text typed at the caret afterwards starts black.
    rchEditor->setSelColor(TagColours::ordinaryText());
    if (wasVisible)
        rchEditor->show();
}

void frmFileEditor::SelectLine(qsizetype n)
{
    if (n < 0)
        return;
    const QString text = rchEditor->text();
    qsizetype start = 0;
    for (qsizetype line = 0; line < n; ++line) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0)
            return; // no such line: the selection stays
        start = cr + 1;
        if (start < text.size() && text.at(start) == QLatin1Char('\n'))
            ++start;
    }
    const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
    const qsizetype end = cr < 0 ? text.size() : cr + 1;
    if (end - start <= 0)
        return;
    rchEditor->setSelection(start, end - start);
}

void frmFileEditor::ColourTagsInSelection()
{
    const QString selected = rchEditor->selText();
    if (selected.isEmpty())
        return;
    const qsizetype start = rchEditor->selStart();
    const qsizetype length = rchEditor->selLength();
    rchEditor->applyColourRuns(ToColourRuns(colourTagRuns(selected), start));
    rchEditor->setSelection(start, length);
}

void frmFileEditor::ChangeFont()
{
    const std::optional<QFont> chosen = ChooseFont(rchEditor->font(), this);
    if (!chosen)
        return;
    QFont font = rchEditor->font();
    font.setFamily(chosen->family());
    if (chosen->pointSizeF() > 0)
        font.setPointSizeF(chosen->pointSizeF());
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    rchEditor->setFont(font);
    showTabsAsFourCharacters();
}

void frmFileEditor::showTabsAsFourCharacters()
{
    // A page's header is indented with tabs: four characters wide, as in the style sheet window.
    rchEditor->editor()->setTabStopDistance(
        4 * rchEditor->editor()->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void frmFileEditor::SelectStyle()
{
    const StyleChooser choose = [this](const QString &tag, const QString &notice) -> std::optional<QString> {
        // A new dialog for every use: its previews do not carry over.
        frmSelectStyle dialog(*m_page, this);
        if (!notice.isEmpty())
            dialog.SetStyleText(notice);
        dialog.SetTag(tag);
        dialog.BuildTagList();
        RunModal(dialog);
        if (!dialog.Result())
            return std::nullopt;
        return dialog.StyleText();
    };
    // One "Apply class" step when the user chose a style; the box follows the page.
    m_page->applyClassAtCaret(rchEditor->selStart(), choose);
    rchEditor->editor()->setFocus();
}

frmSelectStyle &frmFileEditor::insertStyleDialog()
{
    if (!m_insertDialog)
        m_insertDialog = std::make_unique<frmSelectStyle>(*m_page, this);
    return *m_insertDialog;
}

void frmFileEditor::InsertStyle()
{
    frmSelectStyle &dialog = insertStyleDialog();
    dialog.SetTag(QStringLiteral("<SPAN>"));
    dialog.BuildTagList();
    RunModal(dialog);
    const bool accepted = dialog.Result();
    const QString style = dialog.StyleText();
    if (dialog.ClosedByCloseBox())
        m_insertDialog.reset(); // the close box discards it
    if (!accepted)
        return;
    m_page->insertSpan(rchEditor->selStart(), rchEditor->selLength(), style);
}

} // namespace corvanel

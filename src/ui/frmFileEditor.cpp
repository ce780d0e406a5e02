#include "ui/frmFileEditor.h"

#include "core/PathHelpers.h"
#include "core/SaveFailure.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "html/HtmlHeaderModel.h"
#include "html/StyleCommands.h"
#include "html/TagColouring.h"
#include "platform/BusyCursor.h"
#include "platform/FontChooser.h"
#include "platform/ModalRunner.h"
#include "platform/Twips.h"
#include "ui/HostServices.h"
#include "ui/frmHTMLHeaderProperties.h"
#include "ui/frmSelectStyle.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextEdit>

namespace corvanel {

namespace {

const QLatin1String CrLf("\r\n");

// A page whose line breaks are all a bare LF is written back that way.
bool HasLfOnlyBreaks(const QString &text)
{
    return text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

std::vector<ColourRun> ToColourRuns(const std::vector<TagColourRun> &runs, qsizetype offset)
{
    std::vector<ColourRun> out;
    out.reserve(runs.size());
    for (const TagColourRun &run : runs)
        out.push_back(ColourRun { run.start + offset, run.length, run.colour });
    return out;
}

} // namespace

frmFileEditor::frmFileEditor(HostServices &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmFileEditor"));

    rchEditor = new RichTextBox(this);
    rchEditor->setObjectName(QStringLiteral("rchEditor"));
    rchEditor->move(0, 0);
    setFocusProxy(rchEditor);

    buildMenus();

    // The saved flag follows every change the user makes: typing, Delete, cut, paste, drop, undo.
    connect(rchEditor, &RichTextBox::textChangedByUser, this, [this] { m_saved = false; });
    connect(rchEditor, &RichTextBox::doubleClicked, this, [this] { SelectStyle(); });
    connect(rchEditor, &RichTextBox::contextMenuRequested, this, &frmFileEditor::showEditContextMenu);
    connect(rchEditor, &RichTextBox::focusEntered, this, [this] { m_host.UpdateToolBar(); });

    resize(640, 480);
}

frmFileEditor::~frmFileEditor() = default;

QAction *frmFileEditor::CommandAction(DocumentCommand command) const
{
    switch (command) {
    case DocumentCommand::Save: return MenuItem(QStringLiteral("mnuFile_Save"), 1);
    case DocumentCommand::Properties: return MenuItem(QStringLiteral("mnuFile_Properties"));
    case DocumentCommand::SelectStyle: return MenuItem(QStringLiteral("mnuEdit_SelectStyle"));
    case DocumentCommand::InsertStyle: return mnuInsertStyle;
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
    mnuInsertStyle = new QAction(QStringLiteral("Insert Style"), this);
    mnuInsertStyle->setObjectName(QStringLiteral("mnuInsertStyle"));
    connect(mnuInsertStyle, &QAction::triggered, this, [this] { InsertStyle(); });

    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile_New = mnuFile->addMenu(QStringLiteral("&New"));
    mnuFile_New->setObjectName(QStringLiteral("mnuFile_New"));
    mnuFile_New->menuAction()->setObjectName(QStringLiteral("mnuFile_New"));
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_Style"), QStringLiteral("Style sheet")),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 1); });
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_HTML"), QStringLiteral("HTML File")),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 2); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Open"), QStringLiteral("&Open")), &QAction::triggered,
            this, [this] { m_host.OpenFile(); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Save"), QStringLiteral("&Save"), 1), &QAction::triggered,
            this, [this] { mnuFile_Save_Click(1); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Save"), QStringLiteral("Save &As.."), 2),
            &QAction::triggered, this, [this] { mnuFile_Save_Click(2); });
    mnuFile->addSeparator();
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Properties"), QStringLiteral("&Properties")),
            &QAction::triggered, this, [this] { EditProperties(); });
    mnuFile->addSeparator();
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Exit"), QStringLiteral("E&xit")), &QAction::triggered,
            this, [this] { m_host.Exit(); });

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_SelectStyle"), QStringLiteral("Select style")),
            &QAction::triggered, this, [this] { SelectStyle(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Examine"), QStringLiteral("Get styles")),
            &QAction::triggered, this, [this] { ExamineStyles(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_ColCode"), QStringLiteral("Apply color coding")),
            &QAction::triggered, this, [this] { colourCodeFile(); });
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Font"), QStringLiteral("Change Font")),
            &QAction::triggered, this, [this] { ChangeFont(); });
    mnuEdit->addSeparator();
    connect(addItem(mnuEdit, QStringLiteral("mnuEdit_Options"), QStringLiteral("&Options")),
            &QAction::triggered, this, [this] { m_host.ShowOptions(); });

    mnuView = new QMenu(QStringLiteral("&View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = addItem(mnuView, QStringLiteral("mnuViewToolbar"), QStringLiteral("Tool bar"));
    mnuViewToolbar->setCheckable(true);
    mnuViewFileSelector = addItem(mnuView, QStringLiteral("mnuViewFileSelector"),
                                  QStringLiteral("File selector bar"));
    mnuViewFileSelector->setCheckable(true);
    connect(mnuView, &QMenu::aboutToShow, this, &frmFileEditor::viewMenuOpening);
    // triggered() has already reversed the tick.
    connect(mnuViewToolbar, &QAction::triggered, this,
            [this](bool checked) { m_host.SetToolbarVisible(checked); });
    connect(mnuViewFileSelector, &QAction::triggered, this,
            [this](bool checked) { m_host.SetFileBarVisible(checked); });

    mnuWindow = new QMenu(QStringLiteral("&Window"), this);
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    const QString arrangements[] = { QStringLiteral("Cascade"), QStringLiteral("Tile Horizontal"),
                                     QStringLiteral("Tile Vertical"), QStringLiteral("Arrange icons") };
    for (int i = 0; i < 4; ++i) {
        connect(addItem(mnuWindow, QStringLiteral("mnuWindowOpt"), arrangements[i], i), &QAction::triggered,
                this, [this, i] { m_host.ArrangeWindows(static_cast<WindowArrangement>(i)); });
    }

    mnuHelp = new QMenu(QStringLiteral("&Help"), this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(mnuHelp, QStringLiteral("mnuHelp_Contents"), QStringLiteral("Contents")),
            &QAction::triggered, this, [this] { m_host.ShowHelp(); });
    mnuHelp->addSeparator();
    connect(addItem(mnuHelp, QStringLiteral("mnuHelp_About"), QStringLiteral("About Corvanel")),
            &QAction::triggered, this, [this] { m_host.ShowAbout(); });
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
    setWindowTitle(caption);
}

void frmFileEditor::SetFileSaved(bool saved)
{
    m_saved = saved;
}

IoError frmFileEditor::LoadFile(const QString &fName)
{
    m_saved = true;
    if (fName.isEmpty())
        return {};

    BusyCursor busy;
    rchEditor->hide();

    TextFileContents contents;
    const IoError error = ReadTextFile(fName, contents);
    if (error) {
        Prompts().beep();
        Prompts().message(QStringLiteral("An error occurred whilst trying to read the file") + NewLine()
                              + error.description,
                          QStringLiteral("Error # ") + QString::number(error.number), PromptIcon::Critical,
                          PromptButtons::Ok);
        emit ErrorInFile(error.number, error.description);
        rchEditor->show();
        return {};
    }

    m_lfOnly = HasLfOnlyBreaks(contents.text);
    m_encoding = contents.encoding;
    rchEditor->setText(contents.text);
    rchEditor->setModified(false);
    m_FileName = fName;
    m_saved = true;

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
    QString path = m_FileName;
    if (path.isEmpty() || index == 2) {
        FileChooserRequest request;
        request.filter = m_host.DialogFilter();
        request.filterIndex = 2;
        request.fileName = m_FileName;
        const FileChooserResult chosen = Prompts().chooseSaveFile(request);
        if (!chosen.accepted || chosen.path.isEmpty())
            return;
        path = chosen.path;
    }

    // The page ends with one line break; saving again does not add another.
    QString text = rchEditor->text();
    if (m_lfOnly) {
        text.replace(CrLf, QStringLiteral("\n"));
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    } else if (!text.endsWith(CrLf)) {
        text += CrLf;
    }

    const IoError error = WriteTextFile(path, text, m_encoding);
    if (error) {
        ReportSaveFailure(error);
        return;
    }

    m_FileName = path;
    const QString newCaption = GetFileName(path);
    m_host.RenameFile(m_caption, newCaption);
    SetCaption(newCaption);
    m_saved = true;
    rchEditor->setModified(false);
}

void frmFileEditor::EditProperties()
{
    frmHTMLHeaderProperties dialog(*this, m_host, this);
    dialog.SetHtmlFileRef(m_FileName);
    RunModal(dialog);
    rchEditor->editor()->setFocus();
}

bool frmFileEditor::QueryClose()
{
    if (m_saved)
        return true;
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        QStringLiteral("This file has not been saved, do you wish to save it?"),
        QStringLiteral("Save file - ") + GetFileName(m_FileName) + QLatin1Char('?'), PromptIcon::Question,
        PromptButtons::YesNoCancel);
    switch (answer) {
    case PromptAnswer::Yes: Save(); return m_saved;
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
    m_styles = StyleCollection();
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
    // Where the frame is thinner than the allowance, the editor still stays inside the window.
    rchEditor->setGeometry(0, 0, qMin(g.width, width()), qMin(g.height, height()));
    rchEditor->setRightMargin(g.rightMargin);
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
    m_styles.ExamineStyles(rchEditor->text(), m_FileName);
}

QString frmFileEditor::HeaderTagContents() const
{
    return ReadHeaderTagContents(rchEditor->text());
}

void frmFileEditor::SetHeaderTagContents(const QString &header)
{
    const TextReplacement replacement = HeaderTagReplacement(rchEditor->text(), header);
    rchEditor->setSelection(replacement.start, replacement.length);
    rchEditor->setSelText(replacement.text);
    ExamineStyles();
    m_saved = false;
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
}

void frmFileEditor::SelectStyle()
{
    const StyleChooser choose = [this](const QString &tag, const QString &notice) -> std::optional<QString> {
        // A new dialog for every use: its previews do not carry over.
        frmSelectStyle dialog(*this, this);
        if (!notice.isEmpty())
            dialog.SetStyleText(notice);
        dialog.SetTag(tag);
        dialog.BuildTagList();
        RunModal(dialog);
        if (!dialog.Result())
            return std::nullopt;
        return dialog.StyleText();
    };
    const std::optional<TextReplacement> replacement = SelectStyleReplacement(
        rchEditor->text(), rchEditor->selStart(), m_styles.StyleNamesCollected(), m_styles.StyleCount(),
        choose);
    if (replacement) {
        rchEditor->setSelection(replacement->start, replacement->length);
        rchEditor->setSelText(replacement->text);
    }
    rchEditor->editor()->setFocus();
}

frmSelectStyle &frmFileEditor::insertStyleDialog()
{
    if (!m_insertDialog)
        m_insertDialog = std::make_unique<frmSelectStyle>(*this, this);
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
    const TextReplacement replacement = InsertStyleReplacement(rchEditor->text(), rchEditor->selStart(),
                                                               rchEditor->selLength(), style);
    rchEditor->setSelection(replacement.start, replacement.length);
    rchEditor->setSelText(replacement.text);
}

} // namespace corvanel

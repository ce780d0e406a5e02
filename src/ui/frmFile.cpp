#include "ui/frmFile.h"

#include "core/PathHelpers.h"
#include "core/SaveFailure.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "platform/BusyCursor.h"
#include "platform/ModalRunner.h"
#include "platform/WindowHelpers.h"
#include "ui/HostServices.h"
#include "ui/StyleSheetList.h"
#include "ui/frmFileProperties.h"
#include "widgets/CssHighlighter.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <cmath>

namespace corvanel {

namespace {

QAction *addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction *addCheckItem(QMenu *menu, const QString &name, const QString &caption, bool checked)
{
    QAction *action = addItem(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// The longest text (in characters) the text box colours. Colouring takes about a tenth of a
// second per megabyte, at once on loading and again for every line after a change that carries on
// (an opened comment); longer sheets are shown in the text's own colour.
constexpr qsizetype ColourLimit = 2 * 1024 * 1024;

// Half of a length, rounded to the nearest whole unit, a half to the even neighbour.
int half(int length)
{
    return int(std::nearbyint(length / 2.0));
}

} // namespace

frmFile::frmFile(HostServices &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmFile"));
    setWindowTitle(QStringLiteral("Style Sheet Editor"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    lvwStyles = new StyleSheetList(host.Editor(), &host.Settings(), this);
    lvwStyles->setObjectName(QStringLiteral("lvwStyles"));
    rchFileData = new RichTextBox(this);
    rchFileData->setObjectName(QStringLiteral("rchFileData"));
    rchFileData->setHideSelection(false);
    // Definitions are indented with tabs: four characters keep the layouts readable.
    rchFileData->editor()->setTabStopDistance(
        4 * rchFileData->editor()->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    m_highlighter = new CssHighlighter(rchFileData->editor()->document());

    buildMenus();

    connect(rchFileData, &RichTextBox::textChanged, this, [this] {
        m_textChanged = true;
        m_saved = false;
    });
    connect(rchFileData, &RichTextBox::focusEntered, this, [this] { RefreshCommands(); });

    connect(lvwStyles, &StyleSheetList::NewStyleCreated, this, [this] { PutListIntoText(); });
    connect(lvwStyles, &StyleSheetList::StyleEdited, this, [this] { PutListIntoText(); });
    connect(lvwStyles, &StyleSheetList::GotFocus, this, [this] {
        RefreshCommands();
        RebuildListFromText();
    });
    connect(lvwStyles, &StyleSheetList::DblClick, this, [this] { EditStyle(); });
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
    mnuEditFind->setVisible(false); // nothing is active yet: the list's commands are offered
    m_saved = true;

    resize(640, 440);
}

frmFile::~frmFile() = default;

QAction *frmFile::CommandAction(DocumentCommand command) const
{
    switch (command) {
    case DocumentCommand::Save: return mnuFileSave;
    case DocumentCommand::Properties: return mnuFileProperties;
    case DocumentCommand::NewStyle: return mnuEditNew;
    case DocumentCommand::EditStyle: return mnuEdit_Edit;
    case DocumentCommand::RemoveStyle: return mnuEdit_Remove;
    case DocumentCommand::ViewList: return mnuViewList;
    case DocumentCommand::ViewDetails: return mnuViewDetails;
    default: return nullptr;
    }
}

void frmFile::buildMenus()
{
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu *mnuFile_New = mnuFile->addMenu(QStringLiteral("&New"));
    mnuFile_New->setObjectName(QStringLiteral("mnuFile_New"));
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_Style"), QStringLiteral("&Style sheet")),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 1); });
    connect(addItem(mnuFile_New, QStringLiteral("mnuFileNew_HTML"), QStringLiteral("&HTML File")),
            &QAction::triggered, this, [this] { m_host.NewFile(QString(), 2); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Open"), QStringLiteral("&Open")), &QAction::triggered,
            this, [this] { m_host.OpenFile(); });
    QAction *save = mnuFileSave = addItem(mnuFile, QStringLiteral("mnuFile_Save_1"), QStringLiteral("&Save"));
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(save);
    connect(save, &QAction::triggered, this, [this] { SaveFile(1); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Save_2"), QStringLiteral("Save &As")),
            &QAction::triggered, this, [this] { SaveFile(2); });
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Close"), QStringLiteral("&Close")), &QAction::triggered,
            this, [this] { close(); });
    mnuFile->addSeparator();
    mnuFileProperties = addItem(mnuFile, QStringLiteral("mnuFile_Properties"), QStringLiteral("&Properties"));
    connect(mnuFileProperties, &QAction::triggered, this, [this] { EditProperties(); });
    mnuFile->addSeparator();
    connect(addItem(mnuFile, QStringLiteral("mnuFile_Exit"), QStringLiteral("&Exit")), &QAction::triggered,
            this, [this] { m_host.Exit(); });

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCut = addItem(mnuEdit, QStringLiteral("mnuEditCut"), QStringLiteral("Cut"));
    mnuEditCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    mnuEditCopy = addItem(mnuEdit, QStringLiteral("mnuEditCopy"), QStringLiteral("Copy"));
    mnuEditCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste = addItem(mnuEdit, QStringLiteral("mnuEditPaste"), QStringLiteral("Paste"));
    mnuEditPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    mnuEdit->addSeparator();
    mnuEditNew = addItem(mnuEdit, QStringLiteral("mnuEdit_New"), QStringLiteral("&New Entry"));
    connect(mnuEditNew, &QAction::triggered, this, [this] { NewStyle(); });
    mnuEdit_Edit = addItem(mnuEdit, QStringLiteral("mnuEdit_Edit"), QStringLiteral("&Edit entry"));
    connect(mnuEdit_Edit, &QAction::triggered, this, [this] { EditStyle(); });
    mnuEdit_Remove = addItem(mnuEdit, QStringLiteral("mnuEdit_Remove"), QStringLiteral("&Remove entry"));
    connect(mnuEdit_Remove, &QAction::triggered, this, [this] { RemoveStyle(); });
    mnuEdit->addSeparator();
    mnuEditFind = addItem(mnuEdit, QStringLiteral("mnuEditFind"), QStringLiteral("&Find"));
    connect(mnuEditFind, &QAction::triggered, this, [] { NotDoneYet(); });
    mnuEditStyleInText = addItem(mnuEdit, QStringLiteral("mnuEditStyleInText"),
                                 QStringLiteral("Edit style in te&xt editor"));
    connect(mnuEditStyleInText, &QAction::triggered, this, [this] { FindEntryInText(); });
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { EnableEditMenu(); });

    mnuView = new QMenu(QStringLiteral("&View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = addCheckItem(mnuView, QStringLiteral("mnuViewToolbar"), QStringLiteral("Tool bar"),
                                  true);
    connect(mnuViewToolbar, &QAction::triggered, this, [this](bool on) { m_host.SetToolbarVisible(on); });
    mnuViewFileSelector = addCheckItem(mnuView, QStringLiteral("mnuViewFileSelector"),
                                       QStringLiteral("File selector bar"), true);
    connect(mnuViewFileSelector, &QAction::triggered, this,
            [this](bool on) { m_host.SetFileBarVisible(on); });
    mnuView->addSeparator();
    mnuViewList = addCheckItem(mnuView, QStringLiteral("mnuViewOpt_2"), QStringLiteral("&List View"), false);
    connect(mnuViewList, &QAction::triggered, this, [this] { SetViewMode(2); });
    mnuViewDetails = addCheckItem(mnuView, QStringLiteral("mnuViewOpt_3"), QStringLiteral("&Details view"),
                                  true);
    connect(mnuViewDetails, &QAction::triggered, this, [this] { SetViewMode(3); });
    mnuView->addSeparator();
    mnuView_Styles = addCheckItem(mnuView, QStringLiteral("mnuView_Styles"),
                                  QStringLiteral("Show Style list"), true);
    connect(mnuView_Styles, &QAction::triggered, this, [this] { toggleStyleList(); });
    mnuView_Editor = addCheckItem(mnuView, QStringLiteral("mnuView_Editor"),
                                  QStringLiteral("Show Text editor"), true);
    connect(mnuView_Editor, &QAction::triggered, this, [this] { toggleTextEditor(); });
    mnuView->addSeparator();
    auto *layouts = new QActionGroup(this);
    mnuViewHorizontal = addCheckItem(mnuView, QStringLiteral("mnuViewLayout_1"), QStringLiteral("Horizontal"),
                                     true);
    mnuViewVertical = addCheckItem(mnuView, QStringLiteral("mnuViewLayout_2"), QStringLiteral("Vertical"),
                                   false);
    layouts->addAction(mnuViewHorizontal);
    layouts->addAction(mnuViewVertical);
    connect(mnuViewHorizontal, &QAction::triggered, this, [this] { Layout(); });
    connect(mnuViewVertical, &QAction::triggered, this, [this] { Layout(); });
    mnuView->addSeparator();
    connect(addItem(mnuView, QStringLiteral("mnuView_Options"), QStringLiteral("&Options")),
            &QAction::triggered, this, [this] { m_host.ShowOptions(); });
    connect(mnuView, &QMenu::aboutToShow, this, [this] { UpdateViewMenu(); });

    mnuWindow = new QMenu(QStringLiteral("&Window"), this);
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    const QString arrangements[] = { QStringLiteral("Cascade"), QStringLiteral("Tile Horizontal"),
                                     QStringLiteral("Tile Vertical"), QStringLiteral("Arrange icons") };
    for (int i = 0; i < 4; ++i) {
        connect(addItem(mnuWindow, QStringLiteral("mnuWindowOpt_") + QString::number(i), arrangements[i]),
                &QAction::triggered, this,
                [this, i] { m_host.ArrangeWindows(static_cast<WindowArrangement>(i)); });
    }

    mnuHeil = new QMenu(QStringLiteral("&Help"), this);
    mnuHeil->setObjectName(QStringLiteral("mnuHeil"));
    connect(addItem(mnuHeil, QStringLiteral("mnuHelp_Contents"), QStringLiteral("&Contents")),
            &QAction::triggered, this, [this] { m_host.ShowHelp(); });
    mnuHeil->addSeparator();
    connect(addItem(mnuHeil, QStringLiteral("mnuHelp_About"), QStringLiteral("&About Corvanel")),
            &QAction::triggered, this, [this] { m_host.ShowAbout(); });
}

QList<QMenu *> frmFile::Menus() const
{
    return { mnuFile, mnuEdit, mnuView, mnuWindow, mnuHeil };
}

QString frmFile::Caption() const
{
    return windowTitle();
}

void frmFile::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

IoError frmFile::LoadFile(const QString &fName)
{
    {
        BusyCursor busy;
        // The rows are made once, when the list is rebuilt from the composed text below; until
        // then the style sheet's entries stand for them.
        const IoError error = lvwStyles->ReadFile(fName);
        if (error) {
            Prompts().beep();
            Prompts().message(QStringLiteral("A error occurred while loading the file:") + NewLine()
                                  + error.description,
                              QStringLiteral("Error # ") + QString::number(error.number),
                              PromptIcon::Critical, PromptButtons::Ok);
        }
        m_encoding = lvwStyles->Encoding();
        const bool anyEntries = lvwStyles->styleFile().m_Styles.Count() >= 1;
        const QString text = anyEntries ? lvwStyles->Data() : lvwStyles->RawFileContents();
        if (!text.isEmpty() && RichTextBox::keepsTextAsIs(text)) {
            // The box will hold exactly this text: the list is rebuilt from it while the box is
            // filled.
            lvwStyles->Initialise();
            lvwStyles->SetDataWhile(text, [&] { setBoxText(text); });
            m_textChanged = rchFileData->text() != text; // then it is read once more below
        } else {
            setBoxText(text);
        }

        QString caption = GetFileName(fName);
        if (caption.isEmpty()) {
            caption = QStringLiteral("New file ") + QString::number(m_host.NextFileIDCounter())
                + QStringLiteral(" (CSS)");
        }
        SetCaption(caption);
        EnableEditMenu();
    }
    RebuildListFromText();
    EnableEditMenu(); // the rows now stand
    m_fileName = fName;
    m_saved = true;
    return {};
}

void frmFile::RebuildListFromText()
{
    if (!m_textChanged)
        return;
    lvwStyles->Initialise();
    lvwStyles->SetData(rchFileData->text());
    m_textChanged = false;
}

void frmFile::PutListIntoText()
{
    // The text box then holds exactly what the list composes: there is nothing to read back, and
    // reading it back would drop the list's selection and order.
    setBoxText(lvwStyles->Data());
    m_textChanged = false;
    m_saved = false;
}

void frmFile::setBoxText(const QString &text)
{
    QTextDocument *document = rchFileData->editor()->document();
    if (text.size() > ColourLimit) {
        delete m_highlighter; // takes its colours off the old text
        m_highlighter = nullptr;
        rchFileData->setText(text);
        return;
    }
    if (m_highlighter) {
        rchFileData->setText(text); // the highlighter colours the new text at once
        return;
    }
    rchFileData->setText(text);
    m_highlighter = new CssHighlighter(document);
}

void frmFile::RefreshCommands()
{
    m_host.UpdateToolBar();
    UpdateViewMenu(); // the toolbar's view buttons follow the two view items
    const QWidget *active = focusWidget();
    const bool textActive = active && (active == rchFileData || rchFileData->isAncestorOf(active));
    mnuEditFind->setVisible(textActive);
    mnuEditStyleInText->setVisible(!textActive);
    EnableEditMenu();
}

void frmFile::EnableEditMenu()
{
    const bool any = lvwStyles->Count() >= 1;
    mnuEdit_Remove->setEnabled(any);
    mnuEdit_Edit->setEnabled(any);
    mnuEditStyleInText->setEnabled(any);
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
    // Text typed in the box is read into the list first, so that the list's text put back into the
    // box afterwards holds it.
    RebuildListFromText();
    applySettingsToList();
    lvwStyles->NewStyle();
    RefreshCommands();
}

void frmFile::EditStyle()
{
    RebuildListFromText();
    applySettingsToList();
    if (lvwStyles->Count() != 0)
        lvwStyles->EditStyle();
}

void frmFile::RemoveStyle()
{
    RebuildListFromText();
    lvwStyles->RemoveStyle();
}

int frmFile::ViewMode() const
{
    return lvwStyles->ViewMode();
}

void frmFile::SetViewMode(int mode)
{
    lvwStyles->SetViewMode(mode);
    RefreshCommands();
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
    const QString text = rchFileData->text();
    const QString data = lvwStyles->Data();

    PromptAnswer answer = PromptAnswer::Yes;
    if (text != data) {
        Prompts().beep();
        answer = Prompts().message(
            QStringLiteral("The style definitons in the text editor do NOT match those in the list.")
                + NewLine()
                + QStringLiteral("Do you want to update the list, and then save the style definitons?  "
                                 "Answering NO will cause the text in the editor to be saved instead"),
            QStringLiteral("File inconsistancy"), PromptIcon::Exclamation, PromptButtons::YesNoCancel);
    }
    if (answer == PromptAnswer::Cancel)
        return;

    const QString path = (index == 1 && !m_fileName.isEmpty()) ? m_fileName : AskSaveAsPath();
    if (path.isEmpty())
        return;

    IoError error;
    if (answer == PromptAnswer::Yes) {
        lvwStyles->Initialise();
        lvwStyles->SetData(text);
        m_textChanged = false;
        lvwStyles->SetEncoding(m_encoding);
        error = lvwStyles->Save(path);
    } else {
        error = WriteTextAsIs(path);
    }
    if (error) {
        ReportSaveFailure(error);
        return;
    }

    const QString name = GetFileName(path);
    m_host.RenameFile(Caption(), name);
    m_fileName = path;
    SetCaption(name);
    m_saved = true;
}

QString frmFile::AskSaveAsPath()
{
    FileChooserRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = m_host.DialogFilter();
    request.filterIndex = 1;
    request.fileName = m_fileName;
    const FileChooserResult chosen = Prompts().chooseSaveFile(request);
    return chosen.accepted ? chosen.path : QString();
}

IoError frmFile::WriteTextAsIs(const QString &path)
{
    QString text = rchFileData->text();
    if (!text.endsWith(NewLine()))
        text += NewLine();
    return WriteTextFile(ToNativeSeparators(path), text, m_encoding);
}

void frmFile::EditProperties()
{
    RebuildListFromText();
    frmFileProperties dialog(m_host.DialogOwner());
    dialog.Intialise(lvwStyles->Count());
    dialog.SetStyleHeader(lvwStyles->Header());
    RunModal(dialog);
    if (!dialog.Result())
        return;
    lvwStyles->SetHeader(dialog.StyleHeader());
    PutListIntoText();
}

bool frmFile::QueryClose()
{
    if (m_saved)
        return true;
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        QStringLiteral("This file has not been saved, do you wish to save it?"),
        QStringLiteral("Save file - ") + GetFileName(m_fileName) + QStringLiteral("?"), PromptIcon::Question,
        PromptButtons::YesNoCancel);
    switch (answer) {
    case PromptAnswer::Yes: SaveFile(1); return m_saved;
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
    Layout();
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
    const int H = qMax(0, height());
    const int W = qMax(0, width());
    const bool showList = ShowStyleList();
    const bool showText = ShowTextEditor();
    const bool both = showList && showText;

    QRect listRect;
    QRect textRect;
    if (HorizontalLayout()) {
        const int h = both ? half(H) : H;
        listRect = QRect(0, 0, W, h);
        textRect = QRect(0, showList ? h : 0, W, h);
    } else {
        const int w = both ? half(W) : W;
        listRect = QRect(0, 0, w, H);
        textRect = QRect(showList ? w : 0, 0, w, H);
    }

    const bool takeFocus = mayTakeFocus();
    lvwStyles->setGeometry(listRect);
    lvwStyles->setVisible(showList);
    if (showList && takeFocus)
        lvwStyles->setFocus();
    rchFileData->setGeometry(textRect);
    rchFileData->setVisible(showText);
    if (showText && takeFocus)
        rchFileData->setFocus();
}

} // namespace corvanel

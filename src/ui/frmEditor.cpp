#include "ui/frmEditor.h"

#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "css/BoxShorthand.h"
#include "css/CssColour.h"
#include "css/PropertyCatalogue.h"
#include "platform/ColourChooser.h"
#include "platform/InstalledFonts.h"
#include "platform/ModalRunner.h"
#include "platform/Twips.h"
#include "platform/WindowHelpers.h"
#include "ui/BoxModelPanel.h"
#include "ui/HostServices.h"
#include "widgets/EditorHostList.h"
#include "widgets/StylePreviewPane.h"
#ifdef CORVANEL_HAVE_PREVIEW
#include "preview/EngineStylePreview.h"
#endif

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace corvanel {

namespace {

constexpr int WidthTwips = 5640;
constexpr int HeightTwips = 6750;

const QColor BackgroundSampleReset = Qt::white;
const QColor ForegroundSampleReset = Qt::black;

} // namespace

frmEditor::frmEditor(QWidget *parent) : frmEditor(m_ownOptions, parent)
{
}

frmEditor::frmEditor(CompositionOptions &options, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_options(&options)
{
    m_model.SetOptions(options);
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(tr("Style Entry editor"));
    buildWindow();
    connectPreview();

    connect(cboStyleName, &QComboBox::editTextChanged, this, [this] { applyNameRule(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    watchCompletionLists();
    assistOtherDeclarations();
    // A control that shows no text of its own (the arrow buttons) is named by its tool tip.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->accessibleName().isEmpty() && !w->toolTip().isEmpty()
            && qobject_cast<QToolButton *>(w))
            w->setAccessibleName(w->toolTip());
    }
    // Typing in a drop-down box goes to its line, and its list opens apart from it: both carry the
    // box's name (its label's text), which is what a screen reader reads where the focus is.
    QHash<const QWidget *, QString> labelled;
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (label->buddy())
            labelled.insert(label->buddy(), label->text().remove(QLatin1Char('&')));
    }
    for (QComboBox *box : findChildren<QComboBox *>()) {
        QString name = box->accessibleName();
        if (name.isEmpty())
            name = labelled.value(box);
        if (name.isEmpty()) {
            if (const auto *group = qobject_cast<const QGroupBox *>(box->parentWidget()))
                name = group->title();
        }
        if (name.isEmpty())
            continue;
        if (QLineEdit *line = box->lineEdit(); line && line->accessibleName().isEmpty())
            line->setAccessibleName(name);
        if (box->view()->accessibleName().isEmpty())
            box->view()->setAccessibleName(name);
    }

    setSample(lblForeGround, ForegroundSampleReset);
    setSample(lblBackGround, BackgroundSampleReset);
    setSample(lblBorderColor, SwatchColour(QString()));
    ++m_refreshing;
    chkUseFontListQuotes->setChecked(m_model.UseFontListQuotes());
    chkCompositeBackground->setChecked(m_model.CompositeBackground());
    --m_refreshing;
    applyNameRule();
    applyPositionRules();
    applyMoveButtonsRule();

    tabOptions->setCurrentIndex(0);
    GetFonts();
    // The window's own size, widened or heightened where the fonts of this desktop need more room;
    // the sample below the pages adds its own height, so the pages keep theirs.
    const int previewHeight = m_preview->sizeHint().height() + picStyleEditor->layout()->spacing();
    const QSize designed(TwipsToPixelsX(WidthTwips), TwipsToPixelsY(HeightTwips) + previewHeight);
    setFixedSize(designed.expandedTo(minimumSizeHint()));
    CentreWindow(this);
}

void frmEditor::watchCompletionLists()
{
    // A completion list is a pop-up: while it is open the desktop sends it every key, and it hands
    // them to the field it completes. When the user goes on to another field (a click, Tab), the
    // list closes, so what is typed next goes to that field and nothing merges into the last one.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        if (QCompleter *completer = box->completer()) {
            completer->popup()->installEventFilter(this);
            m_completers.append(completer);
        }
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (const QPointer<QCompleter> &completer : std::as_const(m_completers)) {
            if (completer && completer->popup()->isVisible() && now != completer->popup()
                && now != completer->widget())
                completer->popup()->hide();
        }
    });
}

bool frmEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Over a declaration of the "Other declarations" box that a check found fault with, the tool
    // tip says what was expected.
    if (watched == txtOtherDeclarations->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString finding = otherDeclarationFindingAt(
            txtOtherDeclarations->cursorForPosition(help->pos()).position());
        if (!finding.isEmpty()) {
            QToolTip::showText(help->globalPos(), finding, txtOtherDeclarations->viewport());
            return true;
        }
    }
    // In the box's completion list, Enter takes the word chosen there. The list hands every other
    // key to the box, which would take Enter as a new line; with no word chosen it does.
    if (m_otherCompleter && watched == m_otherCompleter->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex chosen = m_otherCompleter->popup()->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && chosen.isValid()) {
            m_otherCompleter->popup()->hide();
            insertOtherCompletion(chosen.data().toString());
            return true;
        }
    }
    auto *popup = qobject_cast<QAbstractItemView *>(watched);
    if (popup && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (!popup->rect().contains(popup->mapFromGlobal(global))) {
            // A click beside the list closes it and goes to the control clicked.
            QWidget *target = QApplication::widgetAt(global);
            popup->hide();
            if (target && target->window() == this && target->focusPolicy() != Qt::NoFocus)
                target->setFocus(Qt::MouseFocusReason);
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmEditor::~frmEditor()
{
    // The controls are destroyed after this body, by QWidget's destructor, and some of them signal
    // as they go (a list's model resets): none of that may reach the half-destroyed editor.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    disconnect(qApp, nullptr, this, nullptr);
}

// ---- public members --------------------------------------------------------------------------

void frmEditor::takeOptions()
{
    m_model.SetOptions(*m_options);
}

std::optional<StyleEntryFields> frmEditor::EditEntry(const StyleEntryFields *entry, qint16 layout,
                                                     const EditorHostList &names, QWidget *owner)
{
    Initalise();
    SetHostFileRef(QString());
    SetFlag_FormatStyle(layout);
    SetHostListRef(&names);
    // A style sheet list offers its sheet's custom properties for completion.
    const auto *sheet = dynamic_cast<const StyleSheetList *>(&names);
    SetSheetCustomProperties(sheet ? sheet->Data() : QString());
    if (entry) {
        SetStyleName(entry->name);
        SetStyleText(entry->definition);
        SetStyleComment(entry->comment);
    }
    ShowModal(owner);
    // The list may go before the editor does: the editor must not keep pointing at it.
    ReleaseHostListRef(&names);
    if (!m_result)
        return std::nullopt;
    return StyleEntryFields { StyleName(), StyleText(), StyleComment() };
}

StyleEntryEditor HostEntryEditor(HostServices &host)
{
    return [&host](const StyleEntryFields *entry, const DefinitionFormatter &formatter,
                   const EditorHostList &names,
                   QWidget *owner) { return host.Editor().EditEntry(entry, formatter.layout, names, owner); };
}

void frmEditor::Initalise()
{
    m_model.Initalise();
    takeOptions();
    m_declarationOrder.clear();
    ++m_refreshing;
    cboStyleName->setEditText(QString());
    m_comment.clear();
    txtComment->clear();
    Text1->clear();
    for (const EdgePair &pair : std::as_const(m_edges))
        pair.selector->setCurrentIndex(0);
    --m_refreshing;
    refreshFromModel();
    showFontList(-1);
    setSample(lblBackGround, BackgroundSampleReset);
    setSample(lblForeGround, ForegroundSampleReset);
    applyNameRule();
    applyPositionRules();
    if (tabOptions->currentWidget() == fraDeclarations)
        showDeclarations();
}

QString frmEditor::StyleName() const
{
    return cboStyleName->currentText();
}

void frmEditor::SetStyleName(const QString &name)
{
    cboStyleName->setEditText(name);
}

QString frmEditor::StyleText()
{
    takeOptions();
    QString text = m_model.StyleText();
    // In the order the Declarations page shows: the rule's as written, or as the user arranged it
    // there. A new entry, or a rule written in Corvanel's order, is the composed text itself.
    if (!m_declarationOrder.isEmpty())
        text = ArrangeDeclarations(text, ReadDeclarationRows(m_declarationOrder), m_model.Flag_FormatStyle);
    // Composing normalises the image, the border edges and the clip edges: show what it made.
    refreshFromModel();
    return text;
}

void frmEditor::SetStyleText(const QString &definition)
{
    // The foreground sample follows a colour that the parse stores, even one equal to the field's
    // previous text; a marker no definition can hold tells whether the parse stored one.
    QString &colour = m_model.Values().color;
    const QString previous = colour;
    const QString marker(QChar(0xFFFF));
    colour = marker;
    const bool fromOutside = !m_refreshing;
    if (fromOutside)
        m_declarationOrder = definition;
    m_model.SetStyleText(definition);
    KeepWrittenShorthands(m_model.Values(), definition);
    const bool colourStored = colour != marker;
    if (!colourStored)
        colour = previous;

    refreshFromModel();
    if (!m_model.Values().fonts.isEmpty())
        showFontList(0);
    if (colourStored)
        setSample(lblForeGround, SampleColour(colour));
    // The Declarations page, when it is the page shown, shows a definition read from outside at
    // once; one that its own rows made is what it shows already.
    if (fromOutside && tabOptions->currentWidget() == fraDeclarations)
        showDeclarations();
}

QString frmEditor::StyleComment() const
{
    return m_comment;
}

void frmEditor::SetStyleComment(const QString &comment)
{
    m_comment = TrimSpaces(RemoveOccurrences(RemoveOccurrences(comment, QStringLiteral("/*"), false),
                                             QStringLiteral("*/"), false));
    ++m_refreshing;
    txtComment->setPlainText(m_comment);
    --m_refreshing;
}

void frmEditor::GetFonts()
{
    QStringList names = InstalledFonts();
    names.removeAll(QString());
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Replacing the list must not touch the pending font name the field holds.
    ++m_refreshing;
    const QString pending = cboFontList->currentText();
    cboFontList->clear();
    cboFontList->addItems(names);
    cboFontList->setCurrentIndex(-1);
    cboFontList->setEditText(pending);
    --m_refreshing;
}

bool frmEditor::ShowModal(QWidget *owner)
{
    m_result = false;
    if (owner) {
        winId();
        QWidget *ownerWindow = owner->window();
        ownerWindow->winId();
        if (windowHandle())
            windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    RunModal(*this);
    return m_result;
}

QString frmEditor::ChooseImageUrl()
{
    FileChooserRequest request;
    request.initialDir = GetFilePath(m_hostFile);
    const FileChooserResult chosen = Prompts().chooseOpenFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return QString();
    const QString relative = GetRelativePath(chosen.path, m_hostFile);
    return QStringLiteral("url(\"") + EscapeUrl(relative) + QStringLiteral("\")");
}

QColor frmEditor::SampleColour(const QString &text)
{
    if (text.trimmed().compare(QLatin1String("transparent"), Qt::CaseInsensitive) != 0) {
        if (const std::optional<QColor> colour = CssColour(text))
            return *colour;
    }
    return SwatchColour(text);
}

QString frmEditor::DialogColourText(const QColor &colour)
{
    return QString::asprintf("#%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

void frmEditor::reject()
{
    m_result = false;
    QDialog::reject();
}

void frmEditor::showEvent(QShowEvent *event)
{
    // Show what the record holds now, with the options as they stand. Showing never changes the
    // values.
    refreshFromModel();
    if (tabOptions->currentWidget() == fraDeclarations)
        showDeclarations();
    m_previewStale = false;
    drawSample();
    QDialog::showEvent(event);
    // The name is highlighted, so typing replaces it.
    cboStyleName->lineEdit()->selectAll();
}

// ---- showing the record ----------------------------------------------------------------------

void frmEditor::refreshFromModel()
{
    takeOptions();
    const StyleValues &values = m_model.Values();
    ++m_refreshing;
    for (const FieldControl &control : std::as_const(m_fields))
        setControlText(control, values.field(control.field));
    for (const EdgePair &pair : std::as_const(m_edges))
        showEdge(pair);
    chkUseFontListQuotes->setChecked(m_model.UseFontListQuotes());
    chkCompositeBackground->setChecked(m_model.CompositeBackground());
    showOtherDeclarations();
    m_boxModel->showValues(values);
    --m_refreshing;

    const QList<QListWidgetItem *> selected = lstFonts->selectedItems();
    showFontList(selected.isEmpty() ? -1 : lstFonts->row(selected.first()));
    applyPositionRules();
    if (m_previewStale)
        updatePreview();
}

namespace {

// A value set from the record shows its start, however long it is (not its end, where setting the
// text leaves the caret), unless the user is typing in the field.
void showStart(QLineEdit *line)
{
    if (line && !line->hasFocus())
        line->setCursorPosition(0);
}

} // namespace

void frmEditor::setControlText(const FieldControl &control, const QString &text)
{
    if (control.combo) {
        if (control.combo->currentText() != text) {
            control.combo->setEditText(text);
            showStart(control.combo->lineEdit());
        }
    } else if (control.line->text() != text) {
        control.line->setText(text);
        showStart(control.line);
    }
}

void frmEditor::showEdge(const EdgePair &pair)
{
    const QString text = SideValue(m_model.Values(), pair.set, selectedEdge(pair.selector));
    if (pair.value->currentText() != text) {
        ++m_refreshing;
        pair.value->setEditText(text);
        showStart(pair.value->lineEdit());
        --m_refreshing;
    }
}

void frmEditor::showFontList(qsizetype selectRow)
{
    const QStringList &fonts = m_model.Values().fonts;
    QStringList shown;
    for (int i = 0; i < lstFonts->count(); ++i)
        shown.append(lstFonts->item(i)->text());
    {
        const QSignalBlocker blocker(lstFonts);
        if (shown != fonts) {
            lstFonts->clear();
            lstFonts->addItems(fonts);
        }
        if (selectRow >= 0 && selectRow < fonts.size()) {
            lstFonts->setCurrentRow(static_cast<int>(selectRow));
            lstFonts->item(static_cast<int>(selectRow))->setSelected(true);
        } else {
            lstFonts->clearSelection();
        }
    }
    applyMoveButtonsRule();
}

void frmEditor::showOtherDeclarations()
{
    const QList<OtherDeclaration> &other = m_model.Values().other;
    if (otherDeclarationsFromBox() == other)
        return;
    QStringList lines;
    for (const OtherDeclaration &d : other)
        lines.append(d.bare ? d.name : d.name + QStringLiteral(": ") + d.value);
    ++m_refreshing;
    txtOtherDeclarations->setPlainText(lines.join(QLatin1Char('\n')));
    --m_refreshing;
}

QList<OtherDeclaration> frmEditor::otherDeclarationsFromBox() const
{
    // One declaration a line; a ";" also ends one, as it does in a definition. A piece without ":"
    // or without a name is no declaration and is passed over, as the parser passes it over, unless it
    // holds a comment, which is kept as it stands (a switched-off declaration among them).
    QList<OtherDeclaration> out;
    for (const DeclarationPiece &piece : LinePieces(txtOtherDeclarations->toPlainText())) {
        QString name;
        QString value;
        if (SplitDeclaration(piece, name, value)) {
            out.append({ name, value });
        } else if (piece.text.contains(QLatin1String("/*"))) {
            OtherDeclaration bare { piece.text, QString() };
            bare.bare = true;
            out.append(bare);
        }
    }
    return out;
}

const frmEditor::EdgePair &frmEditor::pairOf(EdgeSetId set) const
{
    for (const EdgePair &pair : m_edges) {
        if (pair.set == set)
            return pair;
    }
    Q_UNREACHABLE();
}

Edge frmEditor::selectedEdge(const QComboBox *selector)
{
    switch (selector->currentIndex()) {
    case 1: return Edge::Right;
    case 2: return Edge::Bottom;
    case 3: return Edge::Left;
    default: return Edge::Top;
    }
}

// ---- events ----------------------------------------------------------------------------------

void frmEditor::fieldEdited(StyleField field, const QString &text)
{
    if (!m_refreshing)
        m_model.Values().field(field) = text;
    switch (field) {
    case StyleField::BackgroundColor: setSample(lblBackGround, SampleColour(text)); break;
    case StyleField::Color:
        // The sample follows what the user types; a definition read in sets it itself.
        if (!m_refreshing)
            setSample(lblForeGround, SampleColour(text));
        break;
    case StyleField::Position: applyPositionRules(); break;
    case StyleField::Clip: applyClipRule(); break;
    default: break;
    }
}

void frmEditor::edgeValueEdited(const EdgePair &pair, const QString &text)
{
    if (!m_refreshing) {
        // A side of a box kept as its shorthand spreads the shorthand over the four sides first.
        SetSide(m_model.Values(), pair.set, selectedEdge(pair.selector), text);
        m_boxModel->showValues(m_model.Values());
    }
    if (pair.set == EdgeSetId::BorderColour && !m_refreshing)
        setSample(lblBorderColor, SampleColour(text));
}

void frmEditor::boxModelEdited()
{
    ++m_refreshing;
    for (const EdgePair &pair : std::as_const(m_edges))
        showEdge(pair);
    showOtherDeclarations();
    m_boxModel->showValues(m_model.Values());
    --m_refreshing;
    updatePreview();
}

void frmEditor::edgePicked(const EdgePair &pair)
{
    showEdge(pair);
    if (pair.set == EdgeSetId::BorderColour)
        setSample(lblBorderColor, SampleColour(pair.value->currentText()));
}

void frmEditor::applyNameRule()
{
    const bool import = cboStyleName->currentText().compare(QLatin1String("@import"), Qt::CaseInsensitive)
        == 0;
    auto *middle = static_cast<QStackedWidget *>(picStyleEditor->parentWidget());
    middle->setCurrentWidget(import ? picImportSource : picStyleEditor);
}

void frmEditor::applyPositionRules()
{
    const QString position = cboPosition->currentText();
    const auto is = [&position](const char *name) {
        return position.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // A fixed box is placed and clipped as an absolute one is; a sticky box is offset as a relative one.
    const bool absolute = is("absolute") || is("fixed");
    const bool placed = absolute || is("relative") || is("sticky");
    cboPosLeft->setEnabled(placed);
    cboPosTop->setEnabled(placed);
    cboOverflow->setEnabled(placed);
    cboZIndex->setEnabled(placed);
    fraPositionClip->setEnabled(absolute);
    cboClip->setEnabled(absolute);
    applyClipRule();
}

void frmEditor::applyClipRule()
{
    const bool edges = cboClip->currentText() == QLatin1String("rect") && cboClip->isEnabledTo(this);
    for (QComboBox *edge : std::as_const(m_clipEdges))
        edge->setEnabled(edges);
}

void frmEditor::applyMoveButtonsRule()
{
    const QList<QListWidgetItem *> selected = lstFonts->selectedItems();
    const int row = selected.isEmpty() ? -1 : lstFonts->row(selected.first());
    const int count = lstFonts->count();
    cmdMoveUp->setEnabled(row > 0);
    cmdMoveDown->setEnabled(row >= 0 && row < count - 1);
}

void frmEditor::setSample(QLabel *sample, const QColor &colour)
{
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, colour);
    sample->setPalette(palette);
}

void frmEditor::chooseColour(QComboBox *field, QLabel *sample)
{
    const std::optional<QColor> chosen = ChooseColour(m_lastDialogColour, this);
    if (!chosen || !chosen->isValid())
        return;
    m_lastDialogColour = *chosen;
    // Setting the field stores the value; for the border colour it goes into the selected edge.
    field->setEditText(DialogColourText(*chosen));
    setSample(sample, *chosen);
}

void frmEditor::chooseImage(StyleField field)
{
    const QString url = ChooseImageUrl();
    for (const FieldControl &control : std::as_const(m_fields)) {
        if (control.field == field) {
            if (control.combo)
                control.combo->setEditText(url);
            else
                control.line->setText(url);
            return;
        }
    }
}

void frmEditor::addFont()
{
    QStringList &fonts = m_model.Values().fonts;
    const QString name = m_model.Values().pendingFontName;
    if (name.isEmpty() || fonts.contains(name, Qt::CaseSensitive))
        return;
    fonts.append(name);
    showFontList(0);
}

void frmEditor::removeFont()
{
    const QList<QListWidgetItem *> selected = lstFonts->selectedItems();
    if (selected.isEmpty())
        return;
    QStringList &fonts = m_model.Values().fonts;
    fonts.removeAt(lstFonts->row(selected.first()));
    showFontList(fonts.isEmpty() ? -1 : 0);
}

void frmEditor::moveFont(int step)
{
    const QList<QListWidgetItem *> selected = lstFonts->selectedItems();
    if (selected.isEmpty())
        return;
    QStringList &fonts = m_model.Values().fonts;
    const int row = lstFonts->row(selected.first());
    const int target = row + step;
    if (target < 0 || target >= fonts.size())
        return;
    fonts.swapItemsAt(row, target);
    showFontList(target);
}

void frmEditor::okClicked()
{
    const QString name = StyleName();
    // A name of spaces alone would be written as an entry without a selector.
    if (TrimSpaces(name).isEmpty()) {
        Prompts().beep();
        Prompts().message(tr("Please enter a style name"), tr("User Error"), PromptIcon::Exclamation,
                          PromptButtons::Ok);
        return;
    }
    if (StyleText().isEmpty()) {
        Prompts().beep();
        Prompts().message(tr("You havent selected any style values."), tr("User Error"),
                          PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    if (m_hostList && m_hostList->EntryCount() > 0) {
        const std::optional<QString> selected = m_hostList->SelectedEntryName();
        const bool renamed = !selected || *selected != name;
        if (renamed && m_hostList->HasEntryNamed(name)) {
            Prompts().beep();
            Prompts().message(tr("Sorry, that style name has already been taken!"), tr("Error"),
                              PromptIcon::Information, PromptButtons::Ok);
            return;
        }
    }
    m_result = true;
    accept();
}

// ---- the sample ------------------------------------------------------------------------------

void frmEditor::connectPreview()
{
    // Every control of the pages edits the record, so any change of any of them redraws the sample.
    // Connected after the controls' own handlers, which store the change first.
    const auto redraw = [this] { updatePreview(); };
    for (QComboBox *box : picStyleEditor->findChildren<QComboBox *>()) {
        if (box->isEditable())
            connect(box, &QComboBox::editTextChanged, this, redraw);
        else
            connect(box, &QComboBox::currentIndexChanged, this, redraw);
    }
    for (QLineEdit *line : picStyleEditor->findChildren<QLineEdit *>()) {
        if (!qobject_cast<QComboBox *>(line->parentWidget())) // a combo box's own editor
            connect(line, &QLineEdit::textChanged, this, redraw);
    }
    for (QPlainTextEdit *box : picStyleEditor->findChildren<QPlainTextEdit *>())
        connect(box, &QPlainTextEdit::textChanged, this, redraw);
    for (QCheckBox *check : picStyleEditor->findChildren<QCheckBox *>())
        connect(check, &QCheckBox::toggled, this, redraw);
    const QAbstractItemModel *fonts = lstFonts->model();
    connect(fonts, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(fonts, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(fonts, &QAbstractItemModel::rowsMoved, this, redraw);
    connect(fonts, &QAbstractItemModel::dataChanged, this, redraw);
    connect(fonts, &QAbstractItemModel::modelReset, this, redraw);
}

void frmEditor::updatePreview()
{
    // Hidden, the editor parses and composes for the list and the writer: the sample is drawn when
    // it is next shown. While the controls are being set from the record, it is drawn once at the end.
    if (!isVisible() || m_refreshing) {
        m_previewStale = true;
        return;
    }
    m_previewStale = false;
    drawSample();
}

void frmEditor::drawSample()
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (m_engineSample) {
        m_engineSample->showValues(m_model.Values(), m_hostFile);
        return;
    }
#endif
    m_preview->showValues(m_model.Values());
}

void frmEditor::UseEngineSample()
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (m_engineSample)
        return;
    // As tall as the rich text sample, so the pages keep their room.
    m_engineSample = new EngineStylePreview(picStyleEditor);
    m_engineSample->setFixedHeight(m_preview->sizeHint().height());
    delete picStyleEditor->layout()->replaceWidget(m_preview, m_engineSample); // the item that held it
    m_preview->hide();
    if (isVisible())
        drawSample();
#endif
}

} // namespace corvanel

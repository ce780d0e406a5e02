// The Declarations page of the style entry editor: every declaration of the entry in its order,
// as a browser's style inspector lists them, with completion from the CSS property table and the
// value checks.
#include "ui/frmEditor.h"

#include "css/CssColour.h"
#include "css/CssPropertyTable.h"
#include "css/NumberStep.h"
#include "css/StyleSheetChecker.h"
#include "platform/ColourChooser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>

#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace corvanel {

namespace {

enum Column { OnColumn, NameColumn, ValueColumn, ImportantColumn, ColumnCount };

// The editor of a name or value cell: a line with completion offered in a pop-up list, never filled
// in: what the user types stays as typed.
class DeclarationDelegate : public QStyledItemDelegate {
public:
    using Check = std::function<CssCheckResult(const QString &name, const QString &value)>;
    using Words = std::function<QStringList(bool inValue, const QString &property)>;

    DeclarationDelegate(Words words, Check check, QObject *parent)
        : QStyledItemDelegate(parent), m_words(std::move(words)), m_check(std::move(check))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *line = new QLineEdit(parent);
        line->setAccessibleName(index.column() == NameColumn ? QStringLiteral("Property")
                                                             : QStringLiteral("Value"));
        const QStringList words = m_words(index.column() == ValueColumn,
                                          index.sibling(index.row(), NameColumn).data().toString());
        auto *completer = new QCompleter(words, line);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        line->setCompleter(completer);
        Q_UNUSED(option);

        // Checked while typing: a warning sign at the end of the line, its tool tip what was expected.
        QAction *warning = line->addAction(line->style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                           QLineEdit::TrailingPosition);
        warning->setVisible(false);
        const int column = index.column();
        const QModelIndex sibling = index.sibling(index.row(),
                                                  column == NameColumn ? ValueColumn : NameColumn);
        const QPersistentModelIndex other(sibling);
        connect(line, &QLineEdit::textChanged, line,
                [this, line, warning, column, other](const QString &text) {
                    const QString otherText = other.isValid() ? other.data().toString() : QString();
                    const CssCheckResult r = text.trimmed().isEmpty() && column == NameColumn
                        ? CssCheckResult()
                        : (column == NameColumn ? m_check(text, otherText) : m_check(otherText, text));
                    // A new row's value is judged once it has a name; an empty name says nothing yet.
                    const bool show = r.isFinding()
                        && !(column == NameColumn && r.verdict == CssCheckResult::InvalidValue);
                    warning->setVisible(show);
                    warning->setToolTip(show ? r.message : QString());
                    line->setToolTip(show ? r.message : QString());
                });
        return line;
    }

    // In a value, Up and Down step the number under the caret: by 1, with Shift by 10, with Alt by
    // 0.1. With the completion list open they move in the list instead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (line && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool up = key->key() == Qt::Key_Up, down = key->key() == Qt::Key_Down;
            const bool listOpen = line->completer() && line->completer()->popup()->isVisible();
            if ((up || down) && !listOpen && line->accessibleName() == QLatin1String("Value")) {
                double step = key->modifiers() & Qt::ShiftModifier ? 10
                    : key->modifiers() & Qt::AltModifier           ? 0.1
                                                                   : 1;
                if (down)
                    step = -step;
                if (const auto stepped = StepNumberAt(line->text(), line->cursorPosition(), step)) {
                    line->setText(stepped->text);
                    line->setCursorPosition(int(stepped->caret));
                }
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    Words m_words;
    Check m_check;
};

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A colour that lets through what lies below it (transparent, rgb(0 0 0 / 50%)) shows over a
    // chequer board, not over white as if it were white.
    if (colour.alpha() < 255) {
        for (int y = 0; y < 14; y += 4)
            for (int x = 0; x < 14; x += 4)
                painter.fillRect(x, y, 4, 4, ((x + y) / 4) % 2 ? Qt::lightGray : Qt::white);
    }
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

QTableWidgetItem *checkItem(bool checked, const QString &accessibleText)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::AccessibleTextRole, accessibleText);
    return item;
}

} // namespace

QWidget *frmEditor::buildDeclarationsPage()
{
    fraDeclarations = new QWidget(this);
    fraDeclarations->setObjectName(QStringLiteral("fraDeclarations"));
    auto *layout = new QVBoxLayout(fraDeclarations);

    grdDeclarations = new QTableWidget(0, ColumnCount, fraDeclarations);
    grdDeclarations->setObjectName(QStringLiteral("grdDeclarations"));
    grdDeclarations->setAccessibleName(tr("Declarations"));
    grdDeclarations->setHorizontalHeaderLabels({ tr("On"), tr("Property"), tr("Value"), tr("!important") });
    grdDeclarations->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDeclarations->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDeclarations->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    grdDeclarations->setItemDelegate(new DeclarationDelegate(
        [this](bool inValue, const QString &property) { return completionWords(inValue, property); },
        [this](const QString &name, const QString &value) {
            return name.trimmed().isEmpty() ? CssCheckResult() : m_checker.checkDeclaration(name, value);
        },
        grdDeclarations));
    grdDeclarations->verticalHeader()->hide();
    QHeaderView *header = grdDeclarations->horizontalHeader();
    header->setSectionResizeMode(OnColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NameColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ImportantColumn, QHeaderView::ResizeToContents);
    grdDeclarations->setColumnWidth(NameColumn, 150);
    grdDeclarations->setWordWrap(false);
    grdDeclarations->verticalHeader()->setDefaultSectionSize(grdDeclarations->fontMetrics().height() + 8);
    layout->addWidget(grdDeclarations, 1);

    auto *buttons = new QHBoxLayout;
    cmdAddDeclaration = new QPushButton(tr("&Add"), fraDeclarations);
    cmdAddDeclaration->setObjectName(QStringLiteral("cmdAddDeclaration"));
    cmdAddDeclaration->setAccessibleName(tr("Add declaration"));
    cmdAddDeclaration->setAutoDefault(false);
    cmdRemoveDeclaration = new QPushButton(tr("&Remove"), fraDeclarations);
    cmdRemoveDeclaration->setObjectName(QStringLiteral("cmdRemoveDeclaration"));
    cmdRemoveDeclaration->setAccessibleName(tr("Remove declaration"));
    cmdRemoveDeclaration->setAutoDefault(false);
    cmdDeclarationUp = new QToolButton(fraDeclarations);
    cmdDeclarationUp->setObjectName(QStringLiteral("cmdDeclarationUp"));
    cmdDeclarationUp->setArrowType(Qt::UpArrow);
    cmdDeclarationUp->setAccessibleName(tr("Move declaration up"));
    cmdDeclarationUp->setToolTip(tr("Move declaration up"));
    cmdDeclarationDown = new QToolButton(fraDeclarations);
    cmdDeclarationDown->setObjectName(QStringLiteral("cmdDeclarationDown"));
    cmdDeclarationDown->setArrowType(Qt::DownArrow);
    cmdDeclarationDown->setAccessibleName(tr("Move declaration down"));
    cmdDeclarationDown->setToolTip(tr("Move declaration down"));
    buttons->addWidget(cmdAddDeclaration);
    buttons->addWidget(cmdRemoveDeclaration);
    cmdDeclarationColour = new QPushButton(tr("&Colour..."), fraDeclarations);
    cmdDeclarationColour->setObjectName(QStringLiteral("cmdDeclarationColour"));
    cmdDeclarationColour->setAccessibleName(tr("Choose the colour of the value"));
    cmdDeclarationColour->setAutoDefault(false);
    buttons->addWidget(cmdDeclarationColour);
    buttons->addStretch(1);
    buttons->addWidget(cmdDeclarationUp);
    buttons->addWidget(cmdDeclarationDown);
    layout->addLayout(buttons);

    connect(grdDeclarations, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_refreshing)
            return;
        // A declaration holding "*/" cannot be kept as a comment: its tick comes back, and says why.
        if (item->column() == OnColumn && item->checkState() == Qt::Unchecked
            && !CanSwitchOff(declarationRowsFromTable().value(item->row()))) {
            ++m_refreshing;
            item->setCheckState(Qt::Checked);
            item->setToolTip(tr("This declaration holds \"*/\", which would end its comment: it stays on."));
            --m_refreshing;
            QToolTip::showText(QCursor::pos(), item->toolTip(), grdDeclarations);
            return;
        }
        markDeclaration(item->row());
        declarationsEdited();
        applyDeclarationButtonsRule();
    });
    connect(grdDeclarations, &QTableWidget::itemSelectionChanged, this,
            [this] { applyDeclarationButtonsRule(); });
    connect(cmdAddDeclaration, &QPushButton::clicked, this, [this] { addDeclaration(); });
    connect(cmdRemoveDeclaration, &QPushButton::clicked, this, [this] { removeDeclaration(); });
    connect(cmdDeclarationColour, &QPushButton::clicked, this, [this] { chooseDeclarationColour(); });
    // A click on a value's colour swatch opens the chooser too.
    connect(grdDeclarations, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QTableWidgetItem *value = grdDeclarations->item(row, ValueColumn);
        if (column != ValueColumn || !value || value->icon().isNull())
            return;
        const QRect cell = grdDeclarations->visualItemRect(value);
        const QPoint at = grdDeclarations->viewport()->mapFromGlobal(QCursor::pos());
        const int swatchEnd = cell.left() + grdDeclarations->iconSize().width()
            + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4;
        if (at.x() <= std::max(swatchEnd, cell.left() + 20))
            chooseDeclarationColour();
    });
    connect(cmdDeclarationUp, &QToolButton::clicked, this, [this] { moveDeclaration(-1); });
    connect(cmdDeclarationDown, &QToolButton::clicked, this, [this] { moveDeclaration(1); });
    connect(tabOptions, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabOptions->widget(index) == fraDeclarations)
            showDeclarations();
    });
    applyDeclarationButtonsRule();
    return fraDeclarations;
}

void frmEditor::showDeclarations()
{
    takeOptions();
    // The record's declarations, in the order the entry was written in (or the user last gave them).
    const QList<DeclarationRow> rows = InOrderOf(ReadDeclarationRows(m_model.StyleText()),
                                                 ReadDeclarationRows(m_declarationOrder));
    ++m_refreshing;
    grdDeclarations->setRowCount(0);
    grdDeclarations->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DeclarationRow &row = rows.at(r);
        grdDeclarations->setItem(r, OnColumn, checkItem(row.enabled, tr("On")));
        grdDeclarations->setItem(r, NameColumn, new QTableWidgetItem(row.name));
        grdDeclarations->setItem(r, ValueColumn, new QTableWidgetItem(row.value));
        grdDeclarations->setItem(r, ImportantColumn, checkItem(row.important, tr("!important")));
        markDeclaration(r);
    }
    --m_refreshing;
    // The names show whole, up to two fifths of the table (custom properties can be long).
    grdDeclarations->resizeColumnToContents(NameColumn);
    const int widest = std::max(150, grdDeclarations->width() * 2 / 5);
    grdDeclarations->setColumnWidth(NameColumn,
                                    std::clamp(grdDeclarations->columnWidth(NameColumn), 150, widest));
    applyDeclarationButtonsRule();
}

QList<DeclarationRow> frmEditor::declarationRowsFromTable() const
{
    QList<DeclarationRow> rows;
    const auto text = [this](int r, int c) {
        const QTableWidgetItem *item = grdDeclarations->item(r, c);
        return item ? item->text() : QString();
    };
    const auto checked = [this](int r, int c) {
        const QTableWidgetItem *item = grdDeclarations->item(r, c);
        return item && item->checkState() == Qt::Checked;
    };
    for (int r = 0; r < grdDeclarations->rowCount(); ++r)
        rows.append(
            { checked(r, OnColumn), text(r, NameColumn), text(r, ValueColumn), checked(r, ImportantColumn) });
    return rows;
}

void frmEditor::declarationsEdited()
{
    // The rows are the definition: the record is read anew from them, and the other pages show it.
    // The notes of the entry (comments the page shows no row for) stay with their declarations.
    takeOptions();
    const QString definition = WriteDeclarationRows(declarationRowsFromTable(), m_model.StyleText());
    m_declarationOrder = definition;
    m_model.Initalise();
    takeOptions();
    ++m_refreshing; // the table shows what the user made; it is read again when the page is next shown
    SetStyleText(definition);
    --m_refreshing;
    updatePreview();
}

void frmEditor::markDeclaration(int row)
{
    QTableWidgetItem *name = grdDeclarations->item(row, NameColumn);
    QTableWidgetItem *value = grdDeclarations->item(row, ValueColumn);
    const QTableWidgetItem *on = grdDeclarations->item(row, OnColumn);
    if (!name || !value)
        return;
    ++m_refreshing;
    CssCheckResult result;
    if (on && on->checkState() == Qt::Checked && !name->text().trimmed().isEmpty())
        result = m_checker.checkDeclaration(name->text(), value->text());
    const QIcon warning = result.isFinding() ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon();
    name->setIcon(warning);
    // What the check found, else the whole text of a cell too narrow for it.
    name->setToolTip(result.message.isEmpty() ? name->text() : result.message);
    value->setToolTip(result.message.isEmpty() ? value->text() : result.message);
    name->setData(Qt::UserRole, result.isFinding());
    // A colour value shows its swatch; the Colour button opens the chooser on it.
    const std::optional<QColor> colour = CssColour(value->text());
    value->setIcon(colour ? swatch(*colour) : QIcon());
    --m_refreshing;
}

void frmEditor::addDeclaration()
{
    const QList<QTableWidgetItem *> selected = grdDeclarations->selectedItems();
    const int row = selected.isEmpty() ? grdDeclarations->rowCount() : selected.first()->row() + 1;
    ++m_refreshing;
    grdDeclarations->insertRow(row);
    grdDeclarations->setItem(row, OnColumn, checkItem(true, tr("On")));
    grdDeclarations->setItem(row, NameColumn, new QTableWidgetItem);
    grdDeclarations->setItem(row, ValueColumn, new QTableWidgetItem);
    grdDeclarations->setItem(row, ImportantColumn, checkItem(false, tr("!important")));
    --m_refreshing;
    grdDeclarations->setCurrentCell(row, NameColumn);
    // A row without a name writes nothing: the record changes when the name is typed.
    if (isVisible())
        grdDeclarations->editItem(grdDeclarations->item(row, NameColumn));
    applyDeclarationButtonsRule();
}

void frmEditor::removeDeclaration()
{
    const QList<QTableWidgetItem *> selected = grdDeclarations->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    grdDeclarations->removeRow(row);
    if (grdDeclarations->rowCount() > 0)
        grdDeclarations->selectRow(std::min(row, grdDeclarations->rowCount() - 1));
    declarationsEdited();
    applyDeclarationButtonsRule();
}

void frmEditor::moveDeclaration(int step)
{
    const QList<QTableWidgetItem *> selected = grdDeclarations->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    const int target = row + step;
    if (target < 0 || target >= grdDeclarations->rowCount())
        return;
    ++m_refreshing;
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem *a = grdDeclarations->takeItem(row, c);
        QTableWidgetItem *b = grdDeclarations->takeItem(target, c);
        grdDeclarations->setItem(row, c, b);
        grdDeclarations->setItem(target, c, a);
    }
    --m_refreshing;
    grdDeclarations->selectRow(target);
    declarationsEdited();
    applyDeclarationButtonsRule();
}

void frmEditor::chooseDeclarationColour()
{
    const QList<QTableWidgetItem *> selected = grdDeclarations->selectedItems();
    if (selected.isEmpty())
        return;
    QTableWidgetItem *value = grdDeclarations->item(selected.first()->row(), ValueColumn);
    if (!value)
        return;
    const std::optional<QColor> now = CssColour(value->text());
    const std::optional<QColor> chosen = ChooseColour(now ? *now : m_lastDialogColour, this);
    if (!chosen || !chosen->isValid())
        return;
    m_lastDialogColour = *chosen;
    value->setText(chosen->alpha() == 255 ? DialogColourText(*chosen) : chosen->name(QColor::HexArgb));
}

QStringList frmEditor::customPropertyNames() const
{
    QStringList names = m_sheetCustomProperties;
    const auto add = [&names](const QString &name) {
        if (name.startsWith(QLatin1String("--")) && !names.contains(name))
            names.append(name);
    };
    for (const DeclarationRow &row : declarationRowsFromTable())
        add(row.name);
    for (const OtherDeclaration &d : m_model.Values().other)
        add(d.name);
    names.sort();
    return names;
}

QStringList frmEditor::completionWords(bool inValue, const QString &property) const
{
    if (!inValue)
        return CssPropertyTable::standard().propertyNames();
    QStringList words;
    if (const CssProperty *p = CssPropertyTable::standard().property(property.trimmed()))
        words = p->keywords;
    words << QStringLiteral("inherit") << QStringLiteral("initial") << QStringLiteral("unset")
          << QStringLiteral("revert");
    // The custom properties of the whole style sheet, inside var().
    for (const QString &custom : customPropertyNames())
        words << QStringLiteral("var(") + custom + QLatin1Char(')');
    return words;
}

// ---- the "Other declarations" box of the Style Settings page ---------------------------------
// The same completion and checks as the Declarations page, in a box of one declaration a line.

void frmEditor::assistOtherDeclarations()
{
    m_otherCompleter = new QCompleter(this);
    m_otherCompleter->setModel(new QStringListModel(m_otherCompleter));
    m_otherCompleter->setWidget(txtOtherDeclarations);
    m_otherCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_otherCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_otherCompleter->setFilterMode(Qt::MatchStartsWith);
    // Like the drop-down boxes' lists, it closes when the user goes on to another control.
    m_otherCompleter->popup()->installEventFilter(this);
    m_completers.append(m_otherCompleter);
    connect(m_otherCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &word) { insertOtherCompletion(word); });
    connect(txtOtherDeclarations, &QPlainTextEdit::textChanged, this, [this] {
        checkOtherDeclarations();
        if (!m_refreshing && !m_insertingCompletion && txtOtherDeclarations->hasFocus())
            offerOtherCompletion();
    });
    txtOtherDeclarations->viewport()->installEventFilter(this);
}

void frmEditor::offerOtherCompletion()
{
    const QTextCursor cursor = txtOtherDeclarations->textCursor();
    const TypedWord typed = TypedWordAt(cursor.block().text(), cursor.positionInBlock());
    QAbstractItemView *popup = m_otherCompleter->popup();
    if (typed.word.isEmpty()) {
        popup->hide();
        return;
    }
    static_cast<QStringListModel *>(m_otherCompleter->model())
        ->setStringList(completionWords(typed.inValue, typed.property));
    m_otherCompleter->setCompletionPrefix(typed.word);
    // Nothing is filled in: a word is taken only when the user picks it from the list.
    const int count = m_otherCompleter->completionCount();
    if (count == 0
        || (count == 1
            && m_otherCompleter->currentCompletion().compare(typed.word, Qt::CaseInsensitive) == 0)) {
        popup->hide();
        return;
    }
    popup->setCurrentIndex(QModelIndex());
    QRect at = txtOtherDeclarations->cursorRect();
    at.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    m_otherCompleter->complete(at);
}

void frmEditor::insertOtherCompletion(const QString &word)
{
    QTextCursor cursor = txtOtherDeclarations->textCursor();
    const TypedWord typed = TypedWordAt(cursor.block().text(), cursor.positionInBlock());
    cursor.setPosition(cursor.block().position() + typed.start, QTextCursor::KeepAnchor);
    ++m_insertingCompletion;
    cursor.insertText(word);
    --m_insertingCompletion;
    txtOtherDeclarations->setTextCursor(cursor);
}

void frmEditor::checkOtherDeclarations()
{
    m_otherFindings.clear();
    QList<QTextEdit::ExtraSelection> marks;
    QStringList messages;
    const QString text = txtOtherDeclarations->toPlainText();
    for (const DeclarationPiece &piece : LinePieces(text)) {
        QString name;
        QString value;
        if (!SplitDeclaration(piece, name, value))
            continue;
        const CssCheckResult result = m_checker.checkDeclaration(name, value);
        if (!result.isFinding())
            continue;
        m_otherFindings.append({ piece.start, piece.length, result.message });
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(txtOtherDeclarations->document());
        mark.cursor.setPosition(int(piece.start));
        mark.cursor.setPosition(int(piece.start + piece.length), QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(QColor(0xd0, 0x80, 0x00));
        marks.append(mark);
        messages.append(result.message);
    }
    txtOtherDeclarations->setExtraSelections(marks);
    lblOtherDeclarationsCheck->setVisible(!messages.isEmpty());
    lblOtherDeclarationsCheck->setToolTip(messages.join(QLatin1Char('\n')));
    lblOtherDeclarationsCheck->setAccessibleDescription(messages.join(QStringLiteral("; ")));
}

QString frmEditor::otherDeclarationFindingAt(qsizetype position) const
{
    for (const OtherFinding &finding : m_otherFindings) {
        if (position >= finding.start && position <= finding.start + finding.length)
            return finding.message;
    }
    return QString();
}

void frmEditor::SetSheetCustomProperties(const QString &styleSheetText)
{
    m_sheetCustomProperties.clear();
    QSet<QString> seen;
    for (const SheetDeclaration &d : SheetDeclarations(styleSheetText)) {
        if (d.name.startsWith(QLatin1String("--")) && !seen.contains(d.name)) {
            seen.insert(d.name);
            m_sheetCustomProperties.append(d.name);
        }
    }
}

void frmEditor::applyDeclarationButtonsRule()
{
    const QList<QTableWidgetItem *> selected = grdDeclarations->selectedItems();
    const int row = selected.isEmpty() ? -1 : selected.first()->row();
    bool colour = false;
    if (row >= 0) {
        const QTableWidgetItem *name = grdDeclarations->item(row, NameColumn);
        const QTableWidgetItem *value = grdDeclarations->item(row, ValueColumn);
        const CssProperty *p = name ? CssPropertyTable::standard().property(name->text()) : nullptr;
        colour = (value && CssColour(value->text())) || (p && p->syntax.contains(QLatin1String("<color>")));
    }
    cmdDeclarationColour->setEnabled(colour);
    cmdRemoveDeclaration->setEnabled(row >= 0);
    cmdDeclarationUp->setEnabled(row > 0);
    cmdDeclarationDown->setEnabled(row >= 0 && row < grdDeclarations->rowCount() - 1);
}

} // namespace corvanel

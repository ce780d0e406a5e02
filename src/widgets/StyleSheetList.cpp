#include "widgets/StyleSheetList.h"

#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "css/clsStyleFile.h"
#include "document/StyleSheetDocument.h"
#include "widgets/StyleListFilter.h"

#include <QCoreApplication>

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace corvanel {

namespace {

enum Column { ColName = 0, ColFontFamily, ColFontSize, ColDecoration, ColComment, ColumnCount };

// Edits the first column in place; the new text is committed only when the list accepts it.
class RenameDelegate : public QStyledItemDelegate {
public:
    RenameDelegate(StyleSheetList *list, QTreeWidget *view)
        : QStyledItemDelegate(view), m_list(list), m_view(view)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != ColName)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        Q_UNUSED(model);
        auto *line = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *row = m_view->topLevelItem(index.row());
        if (!m_list || !line || !row || index.column() != ColName)
            return;
        m_list->CommitRename(row, line->text());
    }

    // The list is taken apart: nothing is committed to it any more.
    void detach() { m_list = nullptr; }

private:
    StyleSheetList *m_list;
    QTreeWidget *m_view;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("corvanel::StyleSheetList", text);
}

QString NestedRulesNote()
{
    return tr("This entry holds nested rules; change it in the text editor.");
}

QString StatementNote()
{
    return tr("This entry is a statement; change it in the text editor.");
}

QString UnreadNote()
{
    return tr("This entry is text Corvanel could not read as rules, kept as written; change it in the "
              "text editor.");
}

// True when a block of nested rules written under the name reads back as one entry of exactly that
// name and definition. Braces, semicolons, comment marks, line breaks and unbalanced parentheses
// would cut the style sheet differently; HTML marks and edge spaces would be dropped on reading.
bool NestedNameReadsBack(const QString &name, const QString &definition)
{
    if (name.isEmpty() || name.contains(QLatin1String("/*")) || name.contains(QLatin1String("*/")))
        return false;
    int parens = 0;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('{') || ch == QLatin1Char('}') || ch == QLatin1Char(';')
            || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return false;
        if (ch == QLatin1Char('('))
            ++parens;
        else if (ch == QLatin1Char(')') && --parens < 0)
            return false;
    }
    if (parens != 0)
        return false;

    const QString nl = NewLine();
    clsStyleFile probe;
    probe.AcceptStyleEntries(QStringLiteral("<style>") + nl + QStringLiteral("<!--") + nl + QLatin1Char('\t')
                             + name + nl + QLatin1Char('\t') + definition + nl + QStringLiteral("-->") + nl
                             + QStringLiteral("</style>"));
    if (probe.m_Styles.Count() != 1)
        return false;
    const colStyles::Entry read = probe.m_Styles.Item(1);
    return read->StyleName() == name && read->StyleText() == definition && read->HoldsNestedRules();
}

void RefuseRename(const QString &text)
{
    Prompts().beep();
    Prompts().message(text, tr("User Error"), PromptIcon::Exclamation, PromptButtons::Ok);
}

// The comment as the entry editor shows it: without its first "/*" and first "*/", trimmed.
QString EditorComment(const QString &comment)
{
    if (comment.isEmpty())
        return QString();
    return TrimSpaces(RemoveOccurrences(RemoveOccurrences(comment, QStringLiteral("/*"), false),
                                        QStringLiteral("*/"), false));
}

// The 0-based index of the entry a row stands for.
constexpr int IndexRole = Qt::UserRole + 1;

// What the further columns of one row show.
struct RowColumns {
    QString fontFamily;
    QString fontSize;
    QString decoration;
    QString comment;
};

RowColumns ColumnsOf(const clsStyle &entry, const DefinitionFormatter &formatter, StyleValues &scratch)
{
    // Nested blocks, statements and text kept as read have no single font or size: their name and
    // comment are listed.
    if (entry.KeptAsRead())
        return { QString(), QString(), QString(), EditorComment(entry.Comment()) };
    formatter.Parse(entry.StyleText(), scratch);
    return { scratch.fonts.join(QLatin1String(", ")), scratch.fontSize, scratch.textDecoration,
             EditorComment(entry.Comment()) };
}

// Reads the definitions of entries [from, to) for their columns, with a record of its own. Reads the
// entries only.
void readColumns(const DefinitionFormatter &formatter, const std::vector<const clsStyle *> &entries,
                 std::vector<RowColumns> &columns, size_t from, size_t to)
{
    StyleValues scratch;
    for (size_t i = from; i < to; ++i)
        columns[i] = ColumnsOf(*entries[i], formatter, scratch);
}

// Entries per reading thread below which one more thread does not pay for itself.
constexpr size_t EntriesPerThread = 2000;

} // namespace

StyleSheetList::StyleSheetList(StyleSheetDocument &document, StyleEntryEditor editor, QWidget *parent)
    : QWidget(parent), m_document(document), m_editor(std::move(editor))
{
    lvwStyles = new QTreeWidget(this);
    lvwStyles->setObjectName(QStringLiteral("lvwStyles"));
    lvwStyles->setAccessibleName(tr("Style list"));
    lvwStyles->setRootIsDecorated(false);
    lvwStyles->setUniformRowHeights(true);
    lvwStyles->setAllColumnsShowFocus(true);
    lvwStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwStyles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwStyles->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    lvwStyles->setItemDelegate(new RenameDelegate(this, lvwStyles));
    lvwStyles->setColumnCount(ColumnCount);

    auto *heading = new QTreeWidgetItem;
    heading->setText(ColName, tr("Style Name"));
    heading->setText(ColFontFamily, tr("Font Family"));
    heading->setText(ColFontSize, tr("Font Size"));
    heading->setText(ColDecoration, tr("Decoration"));
    heading->setText(ColComment, tr("Comments"));
    heading->setData(ColComment, Qt::UserRole, QStringLiteral("colComment")); // the column's key
    lvwStyles->setHeaderItem(heading);

    QHeaderView *header = lvwStyles->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });

    connect(lvwStyles, &QAbstractItemView::clicked, this, [this] {
        if (QTreeWidgetItem *row = SelectedItem())
            emit Click(row->text(ColName));
    });

    lvwStyles->installEventFilter(this);
    lvwStyles->viewport()->installEventFilter(this);

    m_filter = new StyleListFilter(lvwStyles, this);
    m_filter->hide();

    // The list view fills the whole control, below the filter box when that is shown.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filter);
    layout->addWidget(lvwStyles);
    setFocusProxy(lvwStyles);

    connect(&m_document, &StyleSheetDocument::reset, this, [this] { FillList(); });
    connect(&m_document, &StyleSheetDocument::entriesInserted, this, &StyleSheetList::entriesInserted);
    connect(&m_document, &StyleSheetDocument::entriesRemoved, this, &StyleSheetList::entriesRemoved);
    connect(&m_document, &StyleSheetDocument::entryChanged, this, &StyleSheetList::entryChanged);
    FillList();
}

StyleSheetList::~StyleSheetList()
{
    // A name still edited in place is dropped: taking the list apart closes its editor, and the
    // list may no longer act on what it commits.
    if (auto *renames = dynamic_cast<RenameDelegate *>(lvwStyles->itemDelegate()))
        renames->detach();
}

qint16 StyleSheetList::FormatStyle() const
{
    return m_document.formatStyle();
}

void StyleSheetList::SetFormatStyle(qint16 layout)
{
    m_document.setFormatStyle(layout);
}

QString StyleSheetList::Data() const
{
    return m_document.text();
}

void StyleSheetList::SetData(const QString &text)
{
    m_document.readFromText(text);
}

void StyleSheetList::FillList()
{
    const DefinitionFormatter formatter = m_document.formatter();
    std::vector<const clsStyle *> entries;
    entries.reserve(size_t(m_document.entryCount()));
    for (const colStyles::Entry &entry : m_document.entries())
        entries.push_back(entry.get());

    // The definitions are read on other threads, in slices. Reading a definition touches nothing but
    // the entry and the slice's own record and columns.
    std::vector<RowColumns> columns(entries.size());
    const size_t slices = std::clamp<size_t>(entries.size() / EntriesPerThread, 0,
                                             size_t(std::max(QThread::idealThreadCount(), 1)));
    std::vector<std::unique_ptr<QThread>> readers;
    for (size_t s = 0; s < slices; ++s) {
        const size_t from = entries.size() * s / slices;
        const size_t to = entries.size() * (s + 1) / slices;
        readers.emplace_back(QThread::create([&formatter, &entries, &columns, from, to] {
            readColumns(formatter, entries, columns, from, to);
        }));
        readers.back()->start();
    }
    if (readers.empty())
        readColumns(formatter, entries, columns, 0, entries.size());
    for (const std::unique_ptr<QThread> &reader : readers)
        reader->wait();

    lvwStyles->setUpdatesEnabled(false);
    lvwStyles->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        auto *row = new QTreeWidgetItem;
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        row->setText(ColName, entries[i]->StyleName());
        row->setData(ColName, IndexRole, qsizetype(i));
        const RowColumns &values = columns[i];
        row->setText(ColFontFamily, values.fontFamily);
        row->setText(ColFontSize, values.fontSize);
        row->setText(ColDecoration, values.decoration);
        row->setText(ColComment, values.comment);
        rows.append(row);
    }
    // One insertion for all rows: the view hears of them once.
    lvwStyles->addTopLevelItems(rows);
    resortIfSorted();
    lvwStyles->setUpdatesEnabled(true);
}

void StyleSheetList::setRowColumns(QTreeWidgetItem *row, qsizetype index) const
{
    const colStyles::Entry entry = m_document.entryAt(index);
    if (!entry)
        return;
    StyleValues scratch;
    const RowColumns values = ColumnsOf(*entry, m_document.formatter(), scratch);
    row->setText(ColName, entry->StyleName());
    row->setData(ColName, IndexRole, index);
    row->setText(ColFontFamily, values.fontFamily);
    row->setText(ColFontSize, values.fontSize);
    row->setText(ColDecoration, values.decoration);
    row->setText(ColComment, values.comment);
}

QTreeWidgetItem *StyleSheetList::makeRow(qsizetype index) const
{
    auto *row = new QTreeWidgetItem;
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    setRowColumns(row, index);
    return row;
}

QTreeWidgetItem *StyleSheetList::rowOf(qsizetype index) const
{
    const int count = lvwStyles->topLevelItemCount();
    // Unsorted, the row of an entry stands at its index.
    if (index >= 0 && index < count) {
        QTreeWidgetItem *row = lvwStyles->topLevelItem(int(index));
        if (row->data(ColName, IndexRole).toLongLong() == index)
            return row;
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *row = lvwStyles->topLevelItem(i);
        if (row->data(ColName, IndexRole).toLongLong() == index)
            return row;
    }
    return nullptr;
}

void StyleSheetList::entriesInserted(qsizetype first, qsizetype count)
{
    const int rows = lvwStyles->topLevelItemCount();
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem *row = lvwStyles->topLevelItem(i);
        const qsizetype index = row->data(ColName, IndexRole).toLongLong();
        if (index >= first)
            row->setData(ColName, IndexRole, index + count);
    }
    // Unsorted, the rows stand in the order of the entries.
    for (qsizetype k = 0; k < count; ++k)
        lvwStyles->insertTopLevelItem(int(std::min<qsizetype>(first + k, lvwStyles->topLevelItemCount())),
                                      makeRow(first + k));
    resortIfSorted();
}

void StyleSheetList::entriesRemoved(qsizetype first, qsizetype count)
{
    for (int i = lvwStyles->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = lvwStyles->topLevelItem(i);
        const qsizetype index = row->data(ColName, IndexRole).toLongLong();
        if (index >= first + count)
            row->setData(ColName, IndexRole, index - count);
        else if (index >= first)
            delete row;
    }
}

void StyleSheetList::entryChanged(qsizetype index)
{
    if (QTreeWidgetItem *row = rowOf(index))
        setRowColumns(row, index);
    resortIfSorted();
}

void StyleSheetList::NewStyle()
{
    if (!m_editor)
        return;
    const std::optional<StyleEntryFields> made = m_editor(nullptr, m_document.formatter(), *this, window());
    if (!made)
        return;
    m_document.newEntry(made->name, made->definition, made->comment);
    emit NewStyleCreated();
}

void StyleSheetList::EditStyle()
{
    if (Count() == 0)
        return;
    const QTreeWidgetItem *row = SelectedItem();
    if (!row)
        return;
    const QString name = row->text(ColName);
    const qsizetype index = m_document.indexOfName(name);
    const colStyles::Entry entry = m_document.entryAt(index);
    if (!entry)
        return;
    if (entry->KeptAsRead()) {
        // Written back as read: the editor's fields cannot hold it, so it is changed in the text.
        const bool unread = m_document.sheetText().entries[std::size_t(index)].kind == SheetEntry::Unread;
        Prompts().message(unread                     ? UnreadNote()
                              : entry->IsStatement() ? StatementNote()
                                                     : NestedRulesNote(),
                          tr("Edit entry"), PromptIcon::Information, PromptButtons::Ok);
        emit EditInTextRequested();
        return;
    }
    if (!m_editor)
        return;
    const StyleEntryFields fields { entry->StyleName(), entry->StyleText(), entry->Comment() };
    const std::optional<StyleEntryFields> edited = m_editor(&fields, m_document.formatter(), *this, window());
    if (!edited)
        return;
    m_document.editEntry(index, edited->name, edited->definition, edited->comment);
    emit StyleEdited();
}

void StyleSheetList::RemoveStyle()
{
    if (Count() == 0)
        return;
    const QTreeWidgetItem *row = SelectedItem();
    if (!row)
        return;
    const QString name = row->text(ColName);
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        tr("Are you sure you wish to remove this style entry : \"%1\"").arg(name), tr("Remove Style"),
        PromptIcon::Question, PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes)
        return;
    const qsizetype index = m_document.indexOfName(name);
    if (index < 0)
        return;
    m_document.removeEntry(index);
    emit StyleEdited();
}

bool StyleSheetList::CommitRename(QTreeWidgetItem *row, const QString &newText)
{
    if (!row)
        return false;
    // The row is rewritten when the entry changes: its name is taken first.
    const QString oldName = row->text(ColName);
    // An edit left as it was is no rename (and no clash with the entry's own name).
    if (newText == oldName)
        return false;
    if (m_document.indexOfName(newText) != -1) {
        Prompts().beep();
        Prompts().message(tr("Sorry, the style name you entered has already be entered into the list."),
                          tr("User Error"), PromptIcon::Exclamation, PromptButtons::Ok);
        return false;
    }
    const qsizetype index = m_document.indexOfName(oldName);
    const colStyles::Entry entry = m_document.entryAt(index);
    if (!entry)
        return false;
    if (m_document.sheetText().entries[std::size_t(index)].kind == SheetEntry::Unread) {
        RefuseRename(UnreadNote());
        return false;
    }
    if (entry->IsStatement()) {
        RefuseRename(StatementNote());
        return false;
    }
    if (entry->HoldsNestedRules() && !NestedNameReadsBack(newText, entry->StyleText())) {
        RefuseRename(NestedRulesNote());
        return false;
    }
    m_document.renameEntry(index, newText);
    emit StyleEdited();
    return true;
}

void StyleSheetList::SetViewMode(int mode)
{
    m_viewMode = mode;
    const bool details = (mode == 3);
    lvwStyles->setHeaderHidden(!details);
    for (int column = ColFontFamily; column < ColumnCount; ++column)
        lvwStyles->setColumnHidden(column, !details);
    sizeColumns();
}

qsizetype StyleSheetList::Count() const
{
    return lvwStyles->topLevelItemCount();
}

QTreeWidgetItem *StyleSheetList::SelectedItem() const
{
    const QList<QTreeWidgetItem *> selected = lvwStyles->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QList<QTreeWidgetItem *> StyleSheetList::ListItems() const
{
    QList<QTreeWidgetItem *> rows;
    const int count = lvwStyles->topLevelItemCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(lvwStyles->topLevelItem(i));
    return rows;
}

QString StyleSheetList::StyleDef(const QString &name) const
{
    const colStyles::Entry entry = m_document.entryAt(m_document.indexOfName(name));
    return entry ? entry->StyleText() : QString();
}

void StyleSheetList::SortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    if (m_sortColumn == column) {
        m_sortOrder = (m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_sorted = true;
    lvwStyles->sortItems(m_sortColumn, m_sortOrder);
}

void StyleSheetList::resortIfSorted()
{
    if (m_sorted)
        lvwStyles->sortItems(m_sortColumn, m_sortOrder);
}

qsizetype StyleSheetList::EntryCount() const
{
    return Count();
}

bool StyleSheetList::HasEntryNamed(const QString &name) const
{
    const int count = lvwStyles->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        if (lvwStyles->topLevelItem(i)->text(ColName) == name)
            return true;
    }
    return false;
}

std::optional<QString> StyleSheetList::SelectedEntryName() const
{
    if (QTreeWidgetItem *row = SelectedItem())
        return row->text(ColName);
    return std::nullopt;
}

bool StyleSheetList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwStyles && event->type() == QEvent::FocusIn) {
        emit GotFocus();
    } else if (watched == lvwStyles && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        QTreeWidgetItem *row = SelectedItem();
        const bool rowKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2;
        // While no row is selected (a list just opened), these keys act on the row the keyboard
        // stands on, which they select.
        if (!row && plain && rowKey && lvwStyles->hasFocus()) {
            QTreeWidgetItem *current = lvwStyles->currentItem();
            if (current && !current->isHidden()) {
                current->setSelected(true);
                row = SelectedItem();
            }
        }
        if (plain && row && lvwStyles->hasFocus()) { // not while a name is edited in place
            // Enter and Delete are the owner's when it listens for them; else they go on as before.
            const bool edits = isSignalConnected(QMetaMethod::fromSignal(&StyleSheetList::EditRequested));
            const bool removes = isSignalConnected(QMetaMethod::fromSignal(&StyleSheetList::RemoveRequested));
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!edits)
                    break;
                emit EditRequested();
                return true;
            case Qt::Key_Delete:
                if (!removes)
                    break;
                emit RemoveRequested();
                return true;
            case Qt::Key_F2: lvwStyles->editItem(row, ColName); return true; // the name, whatever the column
            default: break;
            }
        }
    } else if (watched == lvwStyles->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            emit MouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            emit DblClick();
        } else if (event->type() == QEvent::Resize) {
            sizeColumns();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StyleSheetList::sizeColumns()
{
    const int width = lvwStyles->viewport()->width();
    if (m_viewMode == 3) {
        const int each = width / ColumnCount;
        for (int column = 0; column < ColumnCount; ++column)
            lvwStyles->setColumnWidth(column, each);
    } else {
        lvwStyles->setColumnWidth(ColName, width);
    }
}

} // namespace corvanel

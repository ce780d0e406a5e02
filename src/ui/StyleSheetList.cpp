#include "ui/StyleSheetList.h"

#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "ui/frmEditor.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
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
        if (!line || !row || index.column() != ColName)
            return;
        m_list->CommitRename(row, line->text());
    }

private:
    StyleSheetList *m_list;
    QTreeWidget *m_view;
};

const QString NestedRulesNote = QStringLiteral(
    "This entry holds nested rules; change it in the text editor.");
const QString StatementNote = QStringLiteral("This entry is a statement; change it in the text editor.");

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
    Prompts().message(text, QStringLiteral("User Error"), PromptIcon::Exclamation, PromptButtons::Ok);
}

// The comment as the entry editor shows it: without its first "/*" and first "*/", trimmed.
QString EditorComment(const QString &comment)
{
    if (comment.isEmpty())
        return QString();
    return TrimSpaces(RemoveOccurrences(RemoveOccurrences(comment, QStringLiteral("/*"), false),
                                        QStringLiteral("*/"), false));
}

} // namespace

StyleSheetList::StyleSheetList(frmEditor &editor, colSettings *settings, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_settings(settings)
{
    lvwStyles = new QTreeWidget(this);
    lvwStyles->setObjectName(QStringLiteral("lvwStyles"));
    lvwStyles->setRootIsDecorated(false);
    lvwStyles->setUniformRowHeights(true);
    lvwStyles->setAllColumnsShowFocus(true);
    lvwStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwStyles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwStyles->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    lvwStyles->setItemDelegate(new RenameDelegate(this, lvwStyles));
    lvwStyles->setColumnCount(ColumnCount);

    auto *heading = new QTreeWidgetItem;
    heading->setText(ColName, QStringLiteral("Style Name"));
    heading->setText(ColFontFamily, QStringLiteral("Font Family"));
    heading->setText(ColFontSize, QStringLiteral("Font Size"));
    heading->setText(ColDecoration, QStringLiteral("Decoration"));
    heading->setText(ColComment, QStringLiteral("Comments"));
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

    // The list view fills the whole control.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvwStyles);
    setFocusProxy(lvwStyles);
}

StyleSheetList::~StyleSheetList() = default;

clsStyleFile &StyleSheetList::styleFile()
{
    return const_cast<clsStyleFile &>(static_cast<const StyleSheetList *>(this)->styleFile());
}

const clsStyleFile &StyleSheetList::styleFile() const
{
    if (!m_styleFile) {
        m_styleFile = std::make_unique<clsStyleFile>();
        m_styleFile->SetFormatter(&m_editor.Model());
        m_styleFile->SetSettings(m_settings);
    }
    return *m_styleFile;
}

void StyleSheetList::SetFormatStyle(qint16 layout)
{
    m_formatStyle = layout;
    m_editor.SetFlag_FormatStyle(layout);
}

QString StyleSheetList::Data() const
{
    return styleFile().StyleDefs();
}

void StyleSheetList::SetData(const QString &text)
{
    SetDataWhile(text, {});
}

void StyleSheetList::SetDataWhile(const QString &text, const std::function<void()> &meanwhile)
{
    if (text.isEmpty()) {
        if (meanwhile)
            meanwhile();
        return;
    }
    styleFile().AcceptStyleEntries(text);
    FillList(meanwhile);
}

namespace {

// What the further columns of one row show.
struct RowColumns {
    QString fontFamily;
    QString fontSize;
    QString decoration;
    QString comment;
};

// Reads the definitions of entries [from, to) for their columns, with a parser of its own made like
// the editor's. Reads the entries only.
void readColumns(const StyleDefinitionModel &like, const std::vector<const clsStyle *> &entries,
                 std::vector<RowColumns> &columns, size_t from, size_t to)
{
    StyleDefinitionModel model = like;
    for (size_t i = from; i < to; ++i) {
        const clsStyle &entry = *entries[i];
        // Nested blocks and statements have no single font or size: their name alone is listed.
        if (entry.KeptAsRead())
            continue;
        model.Initalise();
        model.SetStyleText(entry.StyleText());
        RowColumns &row = columns[i];
        row.fontFamily = model.Font_Name();
        row.fontSize = model.Font_Size();
        row.decoration = model.Text_Decoration();
        row.comment = EditorComment(entry.Comment());
    }
}

// Entries per reading thread below which one more thread does not pay for itself.
constexpr size_t EntriesPerThread = 2000;

} // namespace

void StyleSheetList::FillList(const std::function<void()> &meanwhile)
{
    // The columns come from the editor's parser alone: the hidden dialog's controls are not
    // refreshed for every entry (the editor refreshes them whenever it is prepared for a use).
    StyleDefinitionModel &model = m_editor.Model();
    m_editor.SetHostFileRef(QString());
    m_editor.SetFlag_FormatStyle(m_formatStyle);
    const colStyles &styles = styleFile().m_Styles;
    std::vector<const clsStyle *> entries;
    entries.reserve(size_t(styles.Count()));
    for (const colStyles::Entry &entry : styles)
        entries.push_back(entry.get());

    // The definitions are read on other threads, in slices, while meanwhile runs here. Reading a
    // definition touches nothing but the entry and the slice's own parser and columns.
    std::vector<RowColumns> columns(entries.size());
    const size_t slices = std::clamp<size_t>(entries.size() / EntriesPerThread, meanwhile ? 1 : 0,
                                             size_t(std::max(QThread::idealThreadCount(), 1)));
    std::vector<std::unique_ptr<QThread>> readers;
    for (size_t s = 0; s < slices; ++s) {
        const size_t from = entries.size() * s / slices;
        const size_t to = entries.size() * (s + 1) / slices;
        readers.emplace_back(QThread::create(
            [&model, &entries, &columns, from, to] { readColumns(model, entries, columns, from, to); }));
        readers.back()->start();
    }
    if (meanwhile)
        meanwhile();
    if (readers.empty())
        readColumns(model, entries, columns, 0, entries.size());
    for (const std::unique_ptr<QThread> &reader : readers)
        reader->wait();

    // The editor's parser is left as reading the entries one by one here would leave it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!(*it)->KeptAsRead()) {
            model.Initalise();
            model.SetStyleText((*it)->StyleText());
            break;
        }
    }

    lvwStyles->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        auto *row = new QTreeWidgetItem;
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        row->setText(ColName, entries[i]->StyleName());
        if (!entries[i]->KeptAsRead()) {
            const RowColumns &values = columns[i];
            row->setText(ColFontFamily, values.fontFamily);
            row->setText(ColFontSize, values.fontSize);
            row->setText(ColDecoration, values.decoration);
            row->setText(ColComment, values.comment);
        }
        rows.append(row);
    }
    // One insertion for all rows: the view hears of them once.
    lvwStyles->addTopLevelItems(rows);
    resortIfSorted();
    lvwStyles->setUpdatesEnabled(true);
}

QTreeWidgetItem *StyleSheetList::appendRow(const QString &name)
{
    auto *row = new QTreeWidgetItem(lvwStyles);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(ColName, name);
    return row;
}

void StyleSheetList::setRowFromEditor(QTreeWidgetItem *row)
{
    row->setText(ColFontFamily, m_editor.Font_Name());
    row->setText(ColFontSize, m_editor.Font_Size());
    row->setText(ColDecoration, m_editor.Text_Decoration());
    row->setText(ColComment, m_editor.StyleComment());
}

void StyleSheetList::NewStyle()
{
    m_editor.Initalise();
    m_editor.SetHostListRef(this);
    m_editor.ShowModal(window());
    // The editor is shared and outlives this list: it must not keep pointing at it.
    m_editor.ReleaseHostListRef(this);
    if (!m_editor.Result())
        return;

    auto entry = std::make_shared<clsStyle>();
    entry->SetStyleName(m_editor.StyleName());
    entry->SetStyleText(m_editor.StyleText());
    entry->SetComment(m_editor.StyleComment());
    styleFile().m_Styles.Add(entry);

    setRowFromEditor(appendRow(entry->StyleName()));
    resortIfSorted();

    m_fileSaved = false;
    emit NewStyleCreated();
}

void StyleSheetList::EditStyle()
{
    if (Count() == 0)
        return;
    QTreeWidgetItem *row = SelectedItem();
    if (!row)
        return;
    colStyles::Entry entry = styleFile().m_Styles.Item(row->text(ColName));
    if (!entry)
        return;
    if (entry->KeptAsRead()) {
        // Written back as read: the editor's fields cannot hold it, so it is changed in the text.
        Prompts().message(entry->IsStatement() ? StatementNote : NestedRulesNote,
                          QStringLiteral("Edit entry"), PromptIcon::Information, PromptButtons::Ok);
        emit EditInTextRequested();
        return;
    }

    m_editor.Initalise();
    m_editor.SetHostListRef(this);
    m_editor.SetStyleName(entry->StyleName());
    m_editor.SetStyleText(entry->StyleText());
    m_editor.SetStyleComment(entry->Comment());
    m_editor.ShowModal(window());
    m_editor.ReleaseHostListRef(this);
    if (!m_editor.Result())
        return;

    entry->SetStyleName(m_editor.StyleName());
    entry->SetStyleText(m_editor.StyleText());
    entry->SetComment(m_editor.StyleComment());
    row->setText(ColName, entry->StyleName());
    setRowFromEditor(row);
    resortIfSorted();

    m_fileSaved = false;
    emit StyleEdited();
}

void StyleSheetList::RemoveStyle()
{
    if (Count() == 0)
        return;
    QTreeWidgetItem *row = SelectedItem();
    if (!row)
        return;
    const QString name = row->text(ColName);
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        QStringLiteral("Are you sure you wish to remove this style entry : \"") + name + QStringLiteral("\""),
        QStringLiteral("Remove Style"), PromptIcon::Question, PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes)
        return;
    delete row;
    styleFile().m_Styles.Remove(name);

    m_fileSaved = false;
    emit StyleEdited();
}

bool StyleSheetList::CommitRename(QTreeWidgetItem *row, const QString &newText)
{
    if (!row)
        return false;
    colStyles &styles = styleFile().m_Styles;
    if (styles.StyleListPosition(newText) != -1) {
        Prompts().beep();
        Prompts().message(
            QStringLiteral("Sorry, the style name you entered has already be entered into the list."),
            QStringLiteral("User Error"), PromptIcon::Exclamation, PromptButtons::Ok);
        return false;
    }
    colStyles::Entry entry = styles.Item(row->text(ColName));
    if (!entry)
        return false;
    if (entry->IsStatement()) {
        RefuseRename(StatementNote);
        return false;
    }
    if (entry->HoldsNestedRules() && !NestedNameReadsBack(newText, entry->StyleText())) {
        RefuseRename(NestedRulesNote);
        return false;
    }
    entry->SetStyleName(newText);
    row->setText(ColName, newText);
    resortIfSorted();

    m_fileSaved = false;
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

IoError StyleSheetList::LoadFile(const QString &path)
{
    const IoError error = styleFile().LoadFile(path);
    FillList();
    return error;
}

IoError StyleSheetList::ReadFile(const QString &path)
{
    m_editor.SetFlag_FormatStyle(m_formatStyle);
    return styleFile().LoadFile(path);
}

QString StyleSheetList::Header() const
{
    return styleFile().Header();
}

void StyleSheetList::SetHeader(const QString &header)
{
    styleFile().SetHeader(header);
}

IoError StyleSheetList::Save(const QString &path)
{
    return styleFile().Save(path);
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

void StyleSheetList::Initialise()
{
    lvwStyles->clear();
    styleFile().Initialise();
}

QString StyleSheetList::StyleDef(const QString &name) const
{
    const colStyles::Entry entry = styleFile().m_Styles.Item(name);
    return entry ? entry->StyleText() : QString();
}

QString StyleSheetList::RawFileContents() const
{
    return styleFile().RawFileContents();
}

QString StyleSheetList::FileName() const
{
    return styleFile().FileName();
}

TextEncoding StyleSheetList::Encoding() const
{
    return styleFile().Encoding();
}

void StyleSheetList::SetEncoding(TextEncoding encoding)
{
    styleFile().SetEncoding(encoding);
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

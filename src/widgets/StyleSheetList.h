#pragma once

#include "css/DefinitionFormatter.h"
#include "widgets/EditorHostList.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvanel {

class StyleListFilter;
class StyleSheetDocument;

// An entry as the style entry editor shows it and gives it back: name, definition ("{ ... }") and
// comment (the editor drops and the entry restores its "/*" and "*/").
struct StyleEntryFields {
    QString name;
    QString definition;
    QString comment;
};

// Shows the style entry editor for an entry, or for a new one when entry is null. The definition it
// gives back is composed with the formatter; names is what it consults to refuse a taken name, owner
// the window it is shown above. Returns what the user confirmed with OK; nothing when cancelled.
using StyleEntryEditor = std::function<std::optional<StyleEntryFields>(
    const StyleEntryFields *entry, const DefinitionFormatter &formatter, const EditorHostList &names,
    QWidget *owner)>;

// The list of a style sheet's entries: a view of a StyleSheetDocument, one row per entry with its name,
// font family, font size, decoration and comment, in details or list view. The rows follow the
// document's signals; the list holds no copy of the style sheet. New, Edit, Remove and the in-place
// rename ask the user (the entry editor, a question) and send the document one command each.
//
// A command on a row acts on the first entry whose StyleName equals the row's text. Sorting
// reorders the rows, never the entries.
class StyleSheetList : public QWidget, public EditorHostList {
    Q_OBJECT

public:
    // The document must outlive the list.
    StyleSheetList(StyleSheetDocument &document, StyleEntryEditor editor, QWidget *parent = nullptr);
    ~StyleSheetList() override;

    StyleSheetDocument &document() const { return m_document; }

    // Kept for the owner; the list itself does not use it.
    bool UseHiddenStyle() const { return m_useHiddenStyle; }
    void SetUseHiddenStyle(bool use) { m_useHiddenStyle = use; }

    // The document's definition layout (1, 2 or 3).
    qint16 FormatStyle() const;
    void SetFormatStyle(qint16 layout);

    // The document's whole text.
    QString Data() const;
    // Makes a non-empty text the document's text, as a new content.
    void SetData(const QString &text);

    void NewStyle();
    // Edits the selected row's entry in the entry editor. An entry kept as read (one that holds
    // nested rules, or a statement such as @import) is not opened in the editor: a message says to
    // change it in the text, and EditInTextRequested is raised.
    void EditStyle();
    void RemoveStyle();

    // 2 list view (names only), 3 details view (all columns).
    int ViewMode() const { return m_viewMode; }
    void SetViewMode(int mode);

    // The number of rows.
    qsizetype Count() const;

    // The selected row; nullptr when none is.
    QTreeWidgetItem *SelectedItem() const;
    QTreeWidgetItem *SelectedStyle() const { return SelectedItem(); }
    // Every row, in display order.
    QList<QTreeWidgetItem *> ListItems() const;

    // The StyleText of the first entry whose name equals the name exactly; empty when none does.
    QString StyleDef(const QString &name) const;

    // The in-place rename of a row: refused (with the "User Error" message when the name is taken)
    // or sent to the document. Returns true when the entry took the new name. The list view's editor
    // commits through here. A statement is never renamed here; a block of nested rules only to a
    // name that reads back as the same block (no braces, semicolons, comments or line breaks).
    bool CommitRename(QTreeWidgetItem *row, const QString &newText);

    // A click on a column heading: the same column again reverses the order, another column sorts
    // ascending. Columns count from 0 ("Style Name").
    void SortByColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    bool Sorted() const { return m_sorted; }

    // The list view itself, lvwStyles.
    QTreeWidget *listView() const { return lvwStyles; }
    // The filter box above the list view; hidden unless the owner shows it.
    StyleListFilter *filterBox() const { return m_filter; }

    // EditorHostList: what the editor consults to refuse a taken name.
    qsizetype EntryCount() const override;
    bool HasEntryNamed(const QString &name) const override;
    std::optional<QString> SelectedEntryName() const override;

signals:
    // The user clicked the list while a row is selected; the row's text.
    void Click(const QString &text);
    // A mouse button went down over the list.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DblClick();
    void NewStyleCreated();
    // An entry was edited, renamed in place or removed.
    void StyleEdited();
    // Edit entry was asked for an entry kept as read: the owner shows the selected entry in its text.
    void EditInTextRequested();
    // The list view received the keyboard focus.
    void GotFocus();
    // Enter, and Delete, on the selected row: the owner edits, and removes, its entry. Unheard, the
    // keys go on to the list's window as they did.
    void EditRequested();
    void RemoveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rows made anew from the document's entries.
    void FillList();
    QTreeWidgetItem *makeRow(qsizetype index) const;
    void setRowColumns(QTreeWidgetItem *row, qsizetype index) const;
    QTreeWidgetItem *rowOf(qsizetype index) const;
    void entriesInserted(qsizetype first, qsizetype count);
    void entriesRemoved(qsizetype first, qsizetype count);
    void entryChanged(qsizetype index);
    void resortIfSorted();
    void sizeColumns();

    StyleSheetDocument &m_document;
    StyleEntryEditor m_editor;
    QTreeWidget *lvwStyles;
    StyleListFilter *m_filter;
    bool m_useHiddenStyle = true;
    int m_viewMode = 3;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
};

} // namespace corvanel

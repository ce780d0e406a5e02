#pragma once

#include "core/IoError.h"
#include "core/TextFile.h"
#include "css/clsStyleFile.h"
#include "ui/EditorHostList.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvanel {

class colSettings;
class frmEditor;

// The list of a style sheet's entries: one row per entry with its name, font family, font size,
// decoration and comment, in details or list view. It owns the style sheet, and creates, edits,
// renames (in place) and removes entries through the one style entry editor, which also reads each
// definition for the columns.
//
// Rows and entries are tied by name only: a row stands for the first entry whose StyleName equals
// the row's text. Sorting reorders the rows, never the entries.
class StyleSheetList : public QWidget, public EditorHostList {
    Q_OBJECT

public:
    // The editor must outlive the list. settings (may be null) is what the style sheet writer reads
    // "Use Hidden Style entry" from.
    StyleSheetList(frmEditor &editor, colSettings *settings, QWidget *parent = nullptr);
    ~StyleSheetList() override;

    // Kept for the owner; the list itself does not use it.
    bool UseHiddenStyle() const { return m_useHiddenStyle; }
    void SetUseHiddenStyle(bool use) { m_useHiddenStyle = use; }

    // The definition layout (1, 2 or 3); writing it selects the layout in the composer at once.
    qint16 FormatStyle() const { return m_formatStyle; }
    void SetFormatStyle(qint16 layout);

    // Reading: the whole style sheet composed as text. Writing a non-empty text reads the entries
    // from it and appends their rows; rows already there stay (call Initialise first to replace).
    QString Data() const;
    void SetData(const QString &text);
    // SetData, with meanwhile run on this thread while the definitions are read for the columns on
    // others. meanwhile must leave the list, its style sheet and the entry editor alone.
    void SetDataWhile(const QString &text, const std::function<void()> &meanwhile);

    // False after every change the list makes; only the owner sets it true.
    bool FileSaved() const { return m_fileSaved; }
    void SetFileSaved(bool saved) { m_fileSaved = saved; }

    void NewStyle();
    // Edits the selected row's entry in the entry editor. An entry kept as read (one that holds
    // nested rules, or a statement such as @import) is not opened in the editor: a message says to
    // change it in the text, and EditInTextRequested is raised.
    void EditStyle();
    void RemoveStyle();

    // 2 list view (names only), 3 details view (all columns).
    int ViewMode() const { return m_viewMode; }
    void SetViewMode(int mode);

    // The number of rows (not entries).
    qsizetype Count() const;

    // Reads the style sheet from a file, then appends its rows. A read failure is returned.
    IoError LoadFile(const QString &path);
    // Reads the style sheet from a file and selects the list's layout in the composer, without
    // adding rows: for an owner that rebuilds the list from the composed text at once.
    IoError ReadFile(const QString &path);
    QString Header() const;
    void SetHeader(const QString &header);
    // Writes the style sheet; a failure is returned and the file on disk is as it was.
    IoError Save(const QString &path);

    // The selected row; nullptr when none is.
    QTreeWidgetItem *SelectedItem() const;
    QTreeWidgetItem *SelectedStyle() const { return SelectedItem(); }
    // Every row, in display order.
    QList<QTreeWidgetItem *> ListItems() const;

    // Removes every row and resets the style sheet.
    void Initialise();

    // The StyleText of the first entry whose name equals the name exactly; empty when none does.
    QString StyleDef(const QString &name) const;
    QString RawFileContents() const;
    QString FileName() const;

    // The encoding the style sheet is written in (the one it was read in).
    TextEncoding Encoding() const;
    void SetEncoding(TextEncoding encoding);

    // The in-place rename of a row: refused (with the "User Error" message when the name is taken)
    // or carried into the entry. Returns true when the row took the new text. The list view's editor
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
    // The style sheet itself.
    clsStyleFile &styleFile();
    const clsStyleFile &styleFile() const;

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList(const std::function<void()> &meanwhile = {});
    // Reads the editor's current values into the four further columns of a row.
    void setRowFromEditor(QTreeWidgetItem *row);
    QTreeWidgetItem *appendRow(const QString &name);
    void resortIfSorted();
    void sizeColumns();

    frmEditor &m_editor;
    colSettings *m_settings;
    mutable std::unique_ptr<clsStyleFile> m_styleFile; // created on first use
    QTreeWidget *lvwStyles;
    bool m_useHiddenStyle = true;
    qint16 m_formatStyle = 1;
    bool m_fileSaved = false;
    int m_viewMode = 3;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
};

} // namespace corvanel

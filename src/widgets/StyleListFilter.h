#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvanel {

// The filter box above a list of style entries: while it holds a text, the list shows only the rows
// whose name (first column) contains it, whatever the letter case. Rows are hidden, never removed or
// moved, so the list keeps its order, its sort and every row's place; rows that come later (a new
// entry, the list filled again) are filtered as they come. The selected row stays selected while it is
// shown. A selected row the filter hides is selected for nothing (the list's commands and keys pass
// it by) until the filter shows it again, selected as before.
//
// Escape clears the box (a second Escape, or Down or Enter, goes to the list).
class StyleListFilter : public QWidget {
    Q_OBJECT

public:
    StyleListFilter(QTreeWidget *view, QWidget *parent = nullptr);
    ~StyleListFilter() override;

    QString Text() const;
    void SetText(const QString &text);
    void Clear() { SetText(QString()); }
    // Puts the keyboard in the box, its text selected.
    void Focus();

    // True when the row's name passes the filter.
    bool Passes(const QTreeWidgetItem *row) const;
    // The number of rows shown.
    int ShownCount() const;

    QLineEdit *field() const { return txtFilter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void applyToRows(int first, int last);
    void keepSelectionShown();
    void goToList();

    QTreeWidget *m_view;
    QLabel *lblFilter;
    QLineEdit *txtFilter;
};

} // namespace corvanel

#include "widgets/StyleListFilter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

namespace corvanel {

StyleListFilter::StyleListFilter(QTreeWidget *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("StyleListFilter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblFilter = new QLabel(tr("Fil&ter:"), this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setAccessibleName(tr("Filter the style list"));
    txtFilter->setPlaceholderText(tr("Part of a style name (Ctrl+L)"));
    txtFilter->setClearButtonEnabled(true);
    lblFilter->setBuddy(txtFilter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(6);
    layout->addWidget(lblFilter);
    layout->addWidget(txtFilter, 1);

    connect(txtFilter, &QLineEdit::textChanged, this, [this] { apply(); });
    // Rows that come later pass the filter as they come; a renamed row is looked at again.
    QAbstractItemModel *model = m_view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid() && !Text().isEmpty()) {
                    applyToRows(first, last);
                    keepSelectionShown();
                }
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (!topLeft.parent().isValid() && topLeft.column() == 0 && !Text().isEmpty()) {
                    applyToRows(topLeft.row(), bottomRight.row());
                    keepSelectionShown();
                }
            });
    txtFilter->installEventFilter(this);
}

StyleListFilter::~StyleListFilter() = default;

QString StyleListFilter::Text() const
{
    return txtFilter->text();
}

void StyleListFilter::SetText(const QString &text)
{
    txtFilter->setText(text);
}

void StyleListFilter::Focus()
{
    txtFilter->setFocus(Qt::ShortcutFocusReason);
    txtFilter->selectAll();
}

bool StyleListFilter::Passes(const QTreeWidgetItem *row) const
{
    const QString text = Text();
    return text.isEmpty() || row->text(0).contains(text, Qt::CaseInsensitive);
}

int StyleListFilter::ShownCount() const
{
    int shown = 0;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        shown += m_view->isRowHidden(i, QModelIndex()) ? 0 : 1;
    return shown;
}

void StyleListFilter::applyToRows(int first, int last)
{
    // Rows go by their numbers: asking a row for its own number (as QTreeWidgetItem::isHidden and
    // setHidden do) can search the whole list the first time.
    last = std::min(last, m_view->topLevelItemCount() - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
        const bool hide = !Passes(m_view->topLevelItem(i));
        if (m_view->isRowHidden(i, QModelIndex()) != hide)
            m_view->setRowHidden(i, QModelIndex(), hide);
    }
}

void StyleListFilter::apply()
{
    applyToRows(0, m_view->topLevelItemCount() - 1);
    keepSelectionShown();
}

void StyleListFilter::keepSelectionShown()
{
    // A hidden row stays selected in the view but counts as selected nowhere (the list's commands
    // pass it by); shown again, it is the selected row once more.
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    if (!selected.isEmpty())
        m_view->scrollToItem(selected.first());
}

void StyleListFilter::goToList()
{
    m_view->setFocus(Qt::OtherFocusReason);
    // A row shown is selected for the list's keys (the list's own focus may have filled it again).
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    if (!selected.isEmpty() && !selected.first()->isHidden())
        return;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        if (!m_view->isRowHidden(i, QModelIndex())) {
            m_view->setCurrentItem(m_view->topLevelItem(i));
            return;
        }
    }
}

bool StyleListFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFilter && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            if (Text().isEmpty())
                goToList();
            else
                Clear();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter: goToList(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanel

#include "ui/BoxModelPanel.h"

#include "css/BoxShorthand.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace corvanel {

namespace {

const EdgeSetId kSets[] = { EdgeSetId::Margin, EdgeSetId::BorderWidth, EdgeSetId::Padding };
const char *const kCaptions[] = { QT_TRANSLATE_NOOP("corvanel::BoxModelPanel", "margin"),
                                  QT_TRANSLATE_NOOP("corvanel::BoxModelPanel", "border"),
                                  QT_TRANSLATE_NOOP("corvanel::BoxModelPanel", "padding") };
const char *const kNames[] = { "Margin", "BorderWidth", "Padding" };
const char *const kEdgeNames[] = { "Top", "Right", "Bottom", "Left" };
const Edge kEdges[] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };

} // namespace

BoxModelPanel::BoxModelPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picBoxModel"));
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(2);
    m_grid->setContentsMargins(4, 4, 4, 4);
    // Room for a length with its unit or a short variable ("var(--gap-x)"); longer values show whole
    // in the tool tip.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("var(--gap-x)")) + 12;

    // Nested boxes in a 7 x 7 grid: box k (0 margin, 1 border, 2 padding) has its top field in row k,
    // its bottom field in row 6 - k, its left field in column k and its right field in column 6 - k;
    // the content is the middle cell. Each box's caption and all-sides field stand in its top row.
    for (int k = 0; k < 3; ++k) {
        Box &box = m_boxes[k];
        box.set = kSets[k];
        const QString caption = tr(kCaptions[k]);
        for (int e = 0; e < 4; ++e) {
            auto *field = new QLineEdit(this);
            field->setObjectName(
                QStringLiteral("txtBox%1%2").arg(QLatin1String(kNames[k]), QLatin1String(kEdgeNames[e])));
            field->setAccessibleName(tr("%1 %2").arg(caption, tr(kEdgeNames[e]).toLower()));
            field->setToolTip(field->accessibleName());
            field->setFixedWidth(width);
            field->setAlignment(Qt::AlignCenter);
            box.sides[e] = field;
            const Edge edge = kEdges[e];
            const EdgeSetId set = box.set;
            connect(field, &QLineEdit::textEdited, this, [this, set, edge](const QString &text) {
                if (sideEdited)
                    sideEdited(set, edge, text);
            });
        }
        m_grid->addWidget(box.sides[0], k, 3, Qt::AlignCenter);
        m_grid->addWidget(box.sides[1], 3, 6 - k, Qt::AlignCenter);
        m_grid->addWidget(box.sides[2], 6 - k, 3, Qt::AlignCenter);
        m_grid->addWidget(box.sides[3], 3, k, Qt::AlignCenter);

        auto *label = new QLabel(caption, this);
        m_grid->addWidget(label, k, k, 1, 3 - k, Qt::AlignLeft | Qt::AlignVCenter);
        box.all = new QLineEdit(this);
        box.all->setObjectName(QStringLiteral("txtBox%1All").arg(QLatin1String(kNames[k])));
        box.all->setPlaceholderText(tr("all sides"));
        box.all->setAccessibleName(tr("%1, all sides").arg(caption));
        box.all->setToolTip(box.all->accessibleName());
        box.all->setFixedWidth(width);
        box.all->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(box.all, k, 4, 1, 3 - k, Qt::AlignRight | Qt::AlignVCenter);
        const EdgeSetId set = box.set;
        connect(box.all, &QLineEdit::textEdited, this, [this, set](const QString &text) {
            if (allSidesEdited)
                allSidesEdited(set, text);
        });
    }
    auto *content = new QLabel(tr("content"), this);
    content->setAlignment(Qt::AlignCenter);
    content->setMinimumWidth(fontMetrics().horizontalAdvance(content->text()) + 16);
    m_grid->addWidget(content, 3, 3);
}

QLineEdit *BoxModelPanel::sideField(EdgeSetId set, Edge edge) const
{
    for (const Box &box : m_boxes)
        if (box.set == set)
            return box.sides[int(edge == Edge::Top          ? 0
                                     : edge == Edge::Right  ? 1
                                     : edge == Edge::Bottom ? 2
                                                            : 3)];
    return nullptr;
}

QLineEdit *BoxModelPanel::allSidesField(EdgeSetId set) const
{
    for (const Box &box : m_boxes)
        if (box.set == set)
            return box.all;
    return nullptr;
}

void BoxModelPanel::showValues(const StyleValues &values)
{
    for (const Box &box : m_boxes) {
        for (int e = 0; e < 4; ++e) {
            const QString text = SideValue(values, box.set, kEdges[e]);
            if (!box.sides[e]->hasFocus() && box.sides[e]->text() != text) {
                box.sides[e]->setText(text);
                box.sides[e]->setCursorPosition(0); // a long value shows its start
            }
            showWholeValue(box.sides[e]);
        }
        const QString all = AllSidesValue(values, box.set).value_or(QString());
        if (!box.all->hasFocus() && box.all->text() != all) {
            box.all->setText(all);
            box.all->setCursorPosition(0);
        }
        showWholeValue(box.all);
    }
}

void BoxModelPanel::showWholeValue(QLineEdit *field)
{
    // The fields are small: a value longer than its field is shown whole in the tool tip.
    const QString text = field->text();
    field->setToolTip(text.isEmpty() ? field->accessibleName()
                                     : field->accessibleName() + QStringLiteral(": ") + text);
}

void BoxModelPanel::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The colours a browser's inspector gives the three boxes and the content.
    const QColor fills[] = { QColor(249, 204, 157), QColor(253, 221, 155), QColor(195, 208, 139),
                             QColor(139, 182, 192) };
    for (int k = 0; k <= 3; ++k) {
        const QRect from = m_grid->cellRect(k, k);
        const QRect to = m_grid->cellRect(6 - k, 6 - k);
        if (!from.isValid() || !to.isValid())
            continue;
        QRect area = from.united(to).adjusted(-1, -1, 1, 1);
        if (k == 0)
            area = rect().adjusted(0, 0, -1, -1);
        painter.setPen(k == 1 ? QPen(Qt::black, 1) : QPen(Qt::DashLine));
        painter.setBrush(fills[k]);
        painter.drawRect(area);
    }
}

} // namespace corvanel

#include "preview/InspectablePreview.h"

#include "html/HtmlTag.h"
#include "html/InspectQuery.h"
#include "html/InspectTarget.h"
#include "preview/PagePreview.h"
#include "preview/PreviewRequests.h"
#include "preview/PreviewSite.h"

#include <QChildEvent>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace corvanel {

namespace {

enum ItemRole {
    ListedIndexRole = Qt::UserRole + 1,
};

} // namespace

InspectablePreview::InspectablePreview(colSettings *settings, PreviewSources *sources, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InspectablePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_commandRow = new QHBoxLayout;
    m_commandRow->setContentsMargins(4, 2, 4, 0);
    btnInspect = new QToolButton(this);
    btnInspect->setObjectName(QStringLiteral("btnInspect"));
    btnInspect->setText(tr("&Inspect"));
    btnInspect->setAccessibleName(tr("Inspect"));
    btnInspect->setToolTip(tr("While pressed, a click on the page selects the element's tag and lists the "
                              "entries that style it"));
    btnInspect->setCheckable(true);
    btnInspect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_commandRow->addWidget(btnInspect);
    m_commandRow->addStretch(1);
    layout->addLayout(m_commandRow);

    m_preview = new PagePreview(settings, sources, this);
    layout->addWidget(m_preview, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("picInspect"));
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(4, 0, 4, 2);
    panel->setSpacing(2);
    lblMatches = new QLabel(m_panel);
    lblMatches->setObjectName(QStringLiteral("lblMatches"));
    lblMatches->setTextFormat(Qt::PlainText);
    lblMatches->setWordWrap(true);
    lblMatches->setText(tr("Click an element of the page."));
    lstMatches = new QListWidget(m_panel);
    lstMatches->setObjectName(QStringLiteral("lstMatches"));
    lstMatches->setAccessibleName(tr("Entries that style the element"));
    lstMatches->setToolTip(tr("Enter or a double click opens the entry in its style sheet"));
    lblMatches->setBuddy(lstMatches);
    panel->addWidget(lblMatches);
    panel->addWidget(lstMatches);
    m_panel->setMaximumHeight(fontMetrics().height() * 9);
    m_panel->hide();
    layout->addWidget(m_panel);

    connect(btnInspect, &QToolButton::toggled, this, &InspectablePreview::inspectingToggled);
    connect(lstMatches, &QListWidget::itemActivated, this, &InspectablePreview::chooseItem);
    connect(m_preview, &PagePreview::viewCreated, this, &InspectablePreview::watchView);
}

InspectablePreview::~InspectablePreview() = default;

void InspectablePreview::SetPage(const QString &html, const QString &filePath)
{
    m_pageText = html;
    m_preview->SetPage(InspectTarget::mark(html), filePath);
}

bool InspectablePreview::Inspecting() const
{
    return btnInspect->isChecked();
}

void InspectablePreview::SetInspecting(bool on)
{
    btnInspect->setChecked(on);
}

void InspectablePreview::inspectingToggled(bool on)
{
    m_pressed = false;
    m_panel->setVisible(on);
}

void InspectablePreview::watchView()
{
    QWebEngineView *view = m_preview->View();
    if (!view)
        return;
    view->installEventFilter(this);
    // The engine draws into a child widget of the view, which takes the mouse; it can be made anew
    // (after its renderer stopped), so the view is watched for new children too.
    const QList<QWidget *> children = view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    watchSurface(view->focusProxy() ? view->focusProxy() : children.isEmpty() ? nullptr : children.last());
}

void InspectablePreview::watchSurface(QWidget *surface)
{
    if (!surface || surface == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = surface;
    surface->installEventFilter(this);
}

bool InspectablePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (m_preview->View() && watched == m_preview->View()) {
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child && child->isWidgetType())
                watchSurface(static_cast<QWidget *>(child));
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_watched || !Inspecting())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            InspectAt(mouse->position().toPoint());
        }
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

void InspectablePreview::InspectAt(const QPoint &viewPoint)
{
    std::vector<InspectQuery::Sheet> sheets;
    std::vector<QString> paths;
    if (m_sheets) {
        for (OpenSheet &sheet : m_sheets()) {
            // A style sheet never saved has no address a page could link.
            if (sheet.path.isEmpty())
                continue;
            paths.push_back(sheet.path);
            sheets.push_back({ PreviewSite::fileKey(sheet.path), std::move(sheet.entries) });
        }
    }
    const auto query = std::make_shared<const InspectQuery>(std::move(sheets));
    const qreal zoom = m_preview->Page() ? m_preview->Page()->zoomFactor() : 1.0;
    QPointer<InspectablePreview> self(this);
    m_preview->RunScript(query->script(QPointF(viewPoint) / (zoom > 0 ? zoom : 1.0)),
                         [self, query, paths](const QVariant &result) {
                             if (self)
                                 self->answered(*query, paths, result);
                         });
}

void InspectablePreview::answered(const InspectQuery &query, const std::vector<QString> &paths,
                                  const QVariant &result)
{
    m_listed.clear();
    InspectQuery::Answer answer = InspectQuery::read(result);
    // The engine names the sheets by their addresses; the query by their files.
    for (QString &url : answer.sheetUrls) {
        const QString path = PreviewRequests::localPath(QUrl(url));
        url = path.isEmpty() ? QString() : PreviewSite::fileKey(path);
    }
    for (const InspectQuery::Hit &hit : query.hits(answer)) {
        const colStyles::Entry entry = query.sheets()[hit.sheet].entries.Item(hit.entry + 1);
        m_listed.push_back({ paths[hit.sheet], hit.entry, entry ? entry->StyleName() : QString() });
    }
    showAnswer(answer);
    if (answer.valid) {
        // The tag, when the text still holds it where the copy shown had it.
        qsizetype offset = -1;
        const InspectTarget::Span span = InspectTarget::tagAt(m_pageText, answer.at);
        if (!span.isEmpty()) {
            const HtmlTag tag = ReadHtmlTag(QStringView(m_pageText).mid(span.start, span.end - span.start));
            if (tag.name.compare(answer.tagName, Qt::CaseInsensitive) == 0)
                offset = answer.at;
        }
        emit tagInspected(offset);
    }
    emit inspected();
}

void InspectablePreview::showAnswer(const InspectQuery::Answer &answer)
{
    lstMatches->clear();
    if (!answer.valid)
        lblMatches->setText(tr("The page could not be inspected: it is not shown yet."));
    else if (answer.tagName.isEmpty())
        lblMatches->setText(tr("There is no element at that point of the page."));
    else if (m_listed.empty())
        lblMatches->setText(tr("No entry of an open style sheet styles this <%1>.").arg(answer.tagName));
    else
        lblMatches->setText(tr("Entries that style this <%1>, the one that wins first:").arg(answer.tagName));
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
        const Listed &listed = m_listed[i];
        auto *item = new QListWidgetItem(
            tr("%1    (%2)").arg(listed.name.simplified(), QFileInfo(listed.path).fileName()), lstMatches);
        item->setData(ListedIndexRole, int(i));
        item->setToolTip(listed.path);
    }
    if (lstMatches->count() > 0)
        lstMatches->setCurrentRow(0);
}

void InspectablePreview::chooseItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const int index = item->data(ListedIndexRole).toInt();
    if (index < 0 || std::size_t(index) >= m_listed.size())
        return;
    const Listed listed = m_listed[std::size_t(index)];
    emit entryChosen(listed.path, listed.entry, listed.name);
}

} // namespace corvanel

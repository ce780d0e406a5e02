#include "shell/HelpWindow.h"

#include "platform/Twips.h"
#include "platform/WindowHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace corvanel {

namespace {

QPointer<HelpWindow> &helpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow(const QString &indexPath, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Corvanel Help"));
    const QFileInfo index(indexPath);
    m_folder = index.absolutePath();

    QFile file(indexPath);
    if (file.open(QIODevice::ReadOnly))
        m_entries = HelpContents::ReadContents(QString::fromUtf8(file.readAll()));

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("lstContents"));
    auto *start = new QListWidgetItem(tr("Corvanel Help"), m_contents);
    start->setData(Qt::UserRole, index.fileName());
    for (const auto &entry : m_entries) {
        auto *item = new QListWidgetItem(entry.title, m_contents);
        item->setData(Qt::UserRole, entry.file);
    }

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelpPage"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({ m_folder });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 200, 560 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_contents, &QListWidget::currentRowChanged, this, &HelpWindow::ShowEntry);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);

    resize(TwipsToPixelsX(12000), TwipsToPixelsY(9000));
    m_contents->setCurrentRow(0);
}

void HelpWindow::ShowEntry(int row)
{
    const QListWidgetItem *item = m_contents->item(row);
    if (!item)
        return;
    const QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(item->data(Qt::UserRole).toString()));
    if (m_browser->source().adjusted(QUrl::RemoveFragment) != url)
        m_browser->setSource(url);
}

bool HelpWindow::ShowPage(const QString &file)
{
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(Qt::UserRole).toString() == file) {
            m_contents->setCurrentRow(row);
            ShowEntry(row);
            return true;
        }
    }
    return false;
}

void HelpWindow::pageChanged(const QUrl &url)
{
    // Keep the contents in step when a link inside a page leads to another page.
    const QString file = QFileInfo(url.toLocalFile()).fileName();
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(Qt::UserRole).toString() == file) {
            const QSignalBlocker block(m_contents);
            m_contents->setCurrentRow(row);
            return;
        }
    }
}

void ShowHelp()
{
    HelpWindow *open = helpWindow();
    if (!open) {
        const QString index = HelpContents::Locate(QCoreApplication::applicationDirPath());
        if (index.isEmpty())
            return;
        open = new HelpWindow(index);
        open->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow() = open;
        open->show();
        CentreForm(open);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void ShowHelpPage(const QString &file)
{
    ShowHelp();
    if (HelpWindow *open = helpWindow(); open && !file.isEmpty())
        open->ShowPage(file);
}

HelpWindow *OpenHelpWindow()
{
    return helpWindow();
}

void CloseHelp()
{
    // A closed window goes later, when the event loop deletes it; it is no longer the open one now.
    if (HelpWindow *open = helpWindow()) {
        helpWindow() = nullptr;
        open->close();
    }
}

} // namespace corvanel

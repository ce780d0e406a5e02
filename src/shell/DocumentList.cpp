#include "shell/DocumentList.h"

#include "core/PathHelpers.h"
#include "core/TextFile.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <set>

namespace corvanel {

QString DocumentList::DialogFilter(const QString &cssExtension, const QString &webExtension)
{
    // Only the descriptions are for translation; the patterns stay as they are.
    return tr("Cascading Style Sheets") + QStringLiteral(" (*") + cssExtension + QStringLiteral(")|*")
        + cssExtension + QLatin1Char('|') + tr("HTML Files") + QStringLiteral(" (*") + webExtension
        + QStringLiteral(";*.htm") + QStringLiteral(")|*") + webExtension + QStringLiteral(";*.htm")
        + QLatin1Char('|') + tr("All files") + QStringLiteral(" (*.*)|*.*");
}

DocumentKind DocumentList::KindForPath(const QString &path, const QString &cssExtension)
{
    // GetFileExtension beeps for an empty path; a chosen file always has a name.
    if (!path.isEmpty() && GetFileExtension(path) == cssExtension)
        return DocumentKind::StyleSheet;
    return DocumentKind::Html;
}

std::vector<QString> DocumentList::DistinguishingFolders(const std::vector<QString> &captions,
                                                         const std::vector<QString> &paths)
{
    std::vector<QString> result(captions.size());
    // The folders of each file from the innermost out.
    std::vector<QStringList> folders(captions.size());
    for (size_t i = 0; i < captions.size() && i < paths.size(); ++i) {
        if (paths[i].isEmpty())
            continue;
        QStringList parts = QDir::cleanPath(QDir::fromNativeSeparators(paths[i])).split(QLatin1Char('/'));
        parts.removeLast(); // the file's own name
        std::reverse(parts.begin(), parts.end());
        folders[i] = parts;
    }
    for (size_t i = 0; i < captions.size(); ++i) {
        if (folders[i].isEmpty())
            continue;
        std::vector<size_t> same;
        for (size_t j = 0; j < captions.size(); ++j)
            if (j != i && !folders[j].isEmpty() && captions[j].compare(captions[i], Qt::CaseInsensitive) == 0
                && folders[j] != folders[i])
                same.push_back(j);
        if (same.empty())
            continue;
        // The fewest innermost folders in which this file's path differs from every other's.
        qsizetype depth = 1;
        for (; depth <= folders[i].size(); ++depth) {
            bool apart = true;
            for (size_t j : same)
                if (folders[j].mid(0, depth) == folders[i].mid(0, depth))
                    apart = false;
            if (apart)
                break;
        }
        QStringList shown = folders[i].mid(0, qMin(depth, folders[i].size()));
        std::reverse(shown.begin(), shown.end());
        QString text = shown.join(QLatin1Char('/'));
        if (text.isEmpty()) // the root folder
            text = QStringLiteral("/");
        else if (!text.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        result[i] = text;
    }
    return result;
}

QString DocumentList::TabKey(const QString &tag)
{
    return QStringLiteral("K ") + tag;
}

void DocumentList::Append(DocumentWindow *window)
{
    m_documents.push_back(window);
}

DocumentWindow *DocumentList::DocumentForKey(const QString &key) const
{
    for (DocumentWindow *window : m_documents)
        if (TabKey(window->Tag()) == key)
            return window;
    return nullptr;
}

bool DocumentList::Contains(const DocumentWindow *window) const
{
    return std::find(m_documents.begin(), m_documents.end(), window) != m_documents.end();
}

DocumentWindow *DocumentList::DocumentForFile(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    for (DocumentWindow *window : m_documents) {
        const QString open = window->FileName();
        if (!open.isEmpty() && IsSameFile(open, path))
            return window;
    }
    return nullptr;
}

QString DocumentList::AddFileTab(const QString &caption)
{
    std::set<long long> taken;
    for (const DocumentWindow *window : m_documents) {
        bool ok = false;
        const long long number = window->Tag().toLongLong(&ok);
        if (ok)
            taken.insert(number);
    }
    long long n = 1;
    while (taken.count(n))
        ++n;
    const QString tag = QString::number(n);
    m_tabs.push_back(FileTab { TabKey(tag), caption });
    m_selectedTab = int(m_tabs.size()) - 1;
    return tag;
}

DocumentWindow *DocumentList::Closeform(const QString &fTag)
{
    DocumentWindow *removed = nullptr;
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [&](const DocumentWindow *w) { return w->Tag() == fTag; });
    if (it != m_documents.end()) {
        removed = *it;
        m_documents.erase(it);
    }
    RemoveFileTab(TabKey(fTag));
    return removed;
}

bool DocumentList::Forget(const DocumentWindow *window)
{
    const auto it = std::find(m_documents.begin(), m_documents.end(), window);
    if (it == m_documents.end())
        return false;
    m_documents.erase(it);
    return true;
}

void DocumentList::RemoveFileTab(const QString &key)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].key != key)
            continue;
        m_tabs.erase(m_tabs.begin() + qsizetype(i));
        const int index = int(i);
        if (m_selectedTab > index || m_selectedTab >= int(m_tabs.size()))
            --m_selectedTab;
        return;
    }
}

int DocumentList::RenameFile(const QString &OldName, const QString &NewName)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].caption.compare(OldName, Qt::CaseInsensitive) == 0) {
            m_tabs[i].caption = NewName;
            return int(i);
        }
    }
    return -1;
}

int DocumentList::SelectTab(const QString &key)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].key == key) {
            m_selectedTab = int(i);
            return m_selectedTab;
        }
    }
    return -1;
}

void DocumentList::ClearTabs()
{
    m_tabs.clear();
    m_selectedTab = -1;
}

} // namespace corvanel

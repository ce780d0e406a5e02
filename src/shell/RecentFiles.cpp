#include "shell/RecentFiles.h"

#include "core/SettingsStore.h"
#include "shell/AppVersion.h"

#include <QDir>
#include <QFileInfo>

namespace corvanel {

namespace {

QString normalised(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(SettingsStore &store) : m_store(store)
{
    for (int number = 1; number <= MaximumCount; ++number) {
        const QString path = normalised(
            m_store.read(AppVersion::ProductName(), Section(), Key(number), QString()));
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.push_back(path);
    }
    m_stored = m_files;
}

void RecentFiles::Add(const QString &path)
{
    const QString file = normalised(path);
    if (file.isEmpty())
        return;
    m_files.removeAll(file);
    m_files.prepend(file);
    while (m_files.size() > MaximumCount)
        m_files.removeLast();
    store();
}

void RecentFiles::Remove(const QString &path)
{
    if (m_files.removeAll(normalised(path)) > 0)
        store();
}

void RecentFiles::Clear()
{
    m_files.clear();
    store();
}

void RecentFiles::store()
{
    // Only the keys whose file changed are written; a shorter list empties the keys it no longer uses.
    for (int number = 1; number <= MaximumCount; ++number) {
        const QString file = m_files.value(number - 1);
        if (file != m_stored.value(number - 1))
            m_store.write(AppVersion::ProductName(), Section(), Key(number), file);
    }
    m_stored = m_files;
}

} // namespace corvanel

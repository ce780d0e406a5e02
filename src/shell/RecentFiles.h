#pragma once

#include <QString>
#include <QStringList>

namespace corvanel {

class SettingsStore;

// The files last opened or saved, newest first, at most ten. The list lives in the settings store
// under Corvanel's application name, section "Recent files", keys "File1" to "File10"; it is read
// when made and written back on every change, so it survives a program that ends without closing
// its host window.
class RecentFiles {
public:
    static constexpr int MaximumCount = 10;

    explicit RecentFiles(SettingsStore &store);

    const QStringList &Files() const { return m_files; }
    // Puts the file first (an entry for the same path moves up instead of standing twice) and drops
    // the oldest beyond ten. Relative paths are taken from the current folder.
    void Add(const QString &path);
    // Takes the file off the list; a path that is not listed is no error.
    void Remove(const QString &path);
    void Clear();

    static QString Section() { return QStringLiteral("Recent files"); }
    static QString Key(int number) { return QStringLiteral("File%1").arg(number); }

private:
    void store();

    SettingsStore &m_store;
    QStringList m_files;
    QStringList m_stored; // as the store holds it
};

} // namespace corvanel

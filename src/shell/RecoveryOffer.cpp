#include "shell/RecoveryOffer.h"

#include "core/PathHelpers.h"
#include "document/RecoveryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace corvanel {

namespace {

// The text a file holds now, with its line breaks as the document would hold them.
bool sameAsFile(const RecoveryCopy &copy, qint16 layout)
{
    bool ok = false;
    const QString opened = TextAsOpened(copy.kind, copy.fileName, layout, &ok);
    if (ok && opened == copy.text)
        return true;
    TextFileContents contents;
    return !ReadTextFile(copy.fileName, contents).failed() && contents.text == copy.text;
}

} // namespace

QString RecoveryOffer::Offered::fileNameShown() const
{
    const RecoveryCopy &copy = read.copy;
    if (!read.ok())
        return QFileInfo(path).fileName();
    if (copy.fileName.isEmpty())
        return copy.caption.isEmpty() ? tr("New document") : copy.caption;
    return QFileInfo(copy.fileName).fileName();
}

QString RecoveryOffer::Offered::folderShown() const
{
    if (!read.ok())
        return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (read.copy.fileName.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(read.copy.fileName).absolutePath());
}

QString RecoveryOffer::Offered::timeShown() const
{
    const QDateTime time = read.ok() ? read.copy.time : QFileInfo(path).lastModified();
    if (!time.isValid())
        return QString();
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString RecoveryOffer::Offered::stateShown() const
{
    if (!read.ok())
        return read.problem == RecoveryRead::Problem::NewerFormat ? tr("Newer format") : tr("Damaged");
    QString text;
    switch (disk) {
    case DiskState::NewDocument: text = tr("Never saved"); break;
    case DiskState::Unchanged: text = tr("Unchanged"); break;
    case DiskState::Changed: text = tr("Changed since"); break;
    case DiskState::Missing: text = tr("Gone"); break;
    }
    if (openNow)
        text += tr(", open now");
    return text;
}

RecoveryOffer::RecoveryOffer(RecoveryStore &store, qint16 layout, std::function<bool(const QString &)> isOpen)
    : m_store(store), m_layout(layout)
{
    for (RecoveryStore::FoundCopy &found : store.takeOrphanedCopies(&m_problems)) {
        Offered offered;
        offered.path = found.path;
        offered.read = std::move(found.read);
        const RecoveryCopy &copy = offered.read.copy;
        if (offered.read.ok() && !copy.fileName.isEmpty()) {
            const QString native = ToNativeSeparators(copy.fileName);
            if (!QFileInfo(native).isFile()) {
                offered.disk = DiskState::Missing;
            } else if (sameAsFile(copy, layout)) {
                // Nothing in it that the file does not hold.
                QString error;
                if (store.removeOrphanedCopy(found.path, &error))
                    ++m_removedUnchanged;
                else
                    m_problems.push_back(error);
                continue;
            } else {
                const bool changed = !copy.diskStamp.exists || FileDiffersFrom(native, copy.diskStamp);
                offered.disk = changed ? DiskState::Changed : DiskState::Unchanged;
            }
            offered.openNow = isOpen && isOpen(copy.fileName);
        }
        m_copies.push_back(std::move(offered));
    }
    // The newest copy first, the copies that cannot be read last.
    std::stable_sort(m_copies.begin(), m_copies.end(), [](const Offered &a, const Offered &b) {
        if (a.read.ok() != b.read.ok())
            return a.read.ok();
        return a.read.ok() && a.read.copy.time > b.read.copy.time;
    });
}

QStringList RecoveryOffer::Differences(size_t index) const
{
    if (index >= m_copies.size())
        return {};
    const Offered &offered = m_copies[index];
    if (!offered.read.ok())
        return { tr("The copy %1 cannot be read: %2")
                     .arg(QDir::toNativeSeparators(offered.path), offered.read.reason) };
    const RecoveryCopy &copy = offered.read.copy;
    QString disk;
    if (offered.disk == DiskState::Changed || offered.disk == DiskState::Unchanged) {
        bool ok = false;
        disk = TextAsOpened(copy.kind, copy.fileName, m_layout, &ok);
        if (!ok)
            return { tr("The file %1 cannot be read to compare it with the copy.")
                         .arg(QDir::toNativeSeparators(copy.fileName)) };
    }
    QStringList lines = DifferingLines(disk, copy.text);
    if (offered.disk == DiskState::NewDocument)
        lines.prepend(tr("The document was never saved; every line of the copy is new."));
    else if (offered.disk == DiskState::Missing)
        lines.prepend(tr("The file %1 is no longer on disk; every line of the copy is new.")
                          .arg(QDir::toNativeSeparators(copy.fileName)));
    if (lines.isEmpty())
        lines.push_back(tr("The copy holds the same lines as the file."));
    return lines;
}

QStringList RecoveryOffer::Recover(const std::vector<size_t> &indexes, const Opener &open)
{
    QStringList failures;
    std::vector<bool> remove(m_copies.size(), false);
    for (size_t index : indexes) {
        if (index >= m_copies.size() || !m_copies[index].recoverable())
            continue;
        QString error;
        if (open(m_copies[index].read.copy, &error))
            remove[index] = true;
        else
            failures.push_back(
                tr("%1 could not be recovered: %2").arg(m_copies[index].fileNameShown(), error));
    }
    failures += takeOff(indexes, remove);
    return failures;
}

QStringList RecoveryOffer::Discard(const std::vector<size_t> &indexes)
{
    std::vector<bool> remove(m_copies.size(), false);
    for (size_t index : indexes)
        if (index < m_copies.size())
            remove[index] = true;
    return takeOff(indexes, remove);
}

QStringList RecoveryOffer::takeOff(std::vector<size_t> indexes, const std::vector<bool> &remove)
{
    QStringList failures;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it >= m_copies.size() || !remove[*it])
            continue;
        QString error;
        if (!m_store.removeOrphanedCopy(m_copies[*it].path, &error)) {
            failures.push_back(error);
            continue;
        }
        m_copies.erase(m_copies.begin() + qsizetype(*it));
    }
    return failures;
}

} // namespace corvanel

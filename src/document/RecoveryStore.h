#pragma once

#include "document/RecoveryCopy.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

namespace corvanel {

// Where the recovery copies of unsaved work live, and who owns them. Each running Corvanel has a
// session in the recovery folder: a lock file (a QLockFile, held while the program runs) and a
// folder of the same name with one copy per document. A session whose lock no running Corvanel
// holds was left by a Corvanel that stopped without exiting normally; its copies are offered back.
// A second Corvanel never takes the copies of one that is still running.
//
// Copies are written in the order they are asked for, by a thread of their own: the caller hands
// over the copy (its text is shared, not copied), and the encoding and writing happen off the
// calling thread. A copy is written beside the old one and takes its place (mode 0600), so that a
// crash while writing leaves the previous copy whole.
class RecoveryStore : public QObject {
    Q_OBJECT

public:
    // `folder` is the recovery folder (DefaultFolder() in the program, a temporary one in tests).
    explicit RecoveryStore(const QString &folder, QObject *parent = nullptr);
    // Finishes the writes asked for, then removes this session's folder when no copy is left in
    // it, and gives up the lock.
    ~RecoveryStore() override;

    // The "recovery" folder in Corvanel's folder of the user's data.
    static QString DefaultFolder();
    QString folder() const { return m_folder; }

    // Makes the recovery folder (mode 0700) when it is missing and takes this process's session.
    // False, with the reason, when either fails; copies are then not kept until it succeeds (each
    // write tries again).
    bool open(QString *error = nullptr);
    bool isOpen() const;
    // This session's name and its folder of copies.
    QString sessionName() const { return m_session; }
    QString sessionFolder() const;
    // The file of the copy with this id in this session.
    QString copyPath(const QString &id) const;

    // Writes the copy with this id (replacing the one written before). A failure is told by
    // writeFailed, a success by written; both arrive on this object's thread.
    void write(const QString &id, const RecoveryCopy &copy);
    // Removes the copy with this id (after every write asked for before).
    void remove(const QString &id);
    // Waits until every write and removal asked for is done.
    void waitForWrites();

    // A copy found in the session of a Corvanel that no longer runs.
    struct FoundCopy {
        QString path;
        RecoveryRead read;
    };
    // Takes over the sessions of Corvanels that no longer run (they stay locked for this process
    // until releaseOrphans) and reads their copies. Folders that cannot be read are reported in
    // `problems`, each naming the folder; their copies stay where they are.
    std::vector<FoundCopy> takeOrphanedCopies(QStringList *problems = nullptr);
    // Deletes a copy of a session taken over (the user discarded or recovered it). False, with the
    // reason, when it cannot be deleted.
    bool removeOrphanedCopy(const QString &path, QString *error = nullptr);
    // Gives the sessions taken over back: a session left without copies is removed; one with copies
    // stays for the next start.
    void releaseOrphans();

signals:
    void writeFailed(const QString &id, const QString &reason);
    void written(const QString &id);

private:
    class Worker;
    struct Orphan;

    bool ensureSessionFolder(QString *error) const;

    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Worker> m_worker;
    std::vector<std::unique_ptr<Orphan>> m_orphans;
};

} // namespace corvanel

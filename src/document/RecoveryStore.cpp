#include "document/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace corvanel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("corvanel::RecoveryStore", text);
}

QString lockName(const QString &session)
{
    return session + QStringLiteral(".lock");
}

// A folder of the user's alone (mode 0700): the copies may hold what the user has not decided to keep.
bool makePrivateFolder(const QString &path, QString *error)
{
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        if (error)
            *error = tr("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
    return true;
}

QLockFile *newLock(const QString &path)
{
    auto *lock = new QLockFile(path);
    // A lock is stale only when the process that took it is gone, never because it is old: a
    // Corvanel may run for weeks.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

// The thread that writes and removes the copies, one job after another in the order asked for. A
// write that a later write of the same copy replaces before it started is skipped.
class RecoveryStore::Worker {
public:
    explicit Worker(RecoveryStore *store) : m_store(store), m_thread([this] { run(); }) { }

    ~Worker()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void post(const QString &id, const QString &path, const QString &folder, bool remove, RecoveryCopy copy)
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            Job job { id, path, folder, remove, std::move(copy), ++m_serial };
            m_latest[id] = job.serial;
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_idle.wait(hold, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    struct Job {
        QString id;
        QString path;
        QString folder;
        bool remove = false;
        RecoveryCopy copy;
        quint64 serial = 0;
    };

    void run()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        for (;;) {
            m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                if (m_stopping)
                    return;
                continue;
            }
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            const bool superseded = !job.remove && m_latest[job.id] != job.serial;
            m_busy = true;
            hold.unlock();
            if (!superseded)
                perform(job);
            hold.lock();
            m_busy = false;
            if (m_jobs.empty())
                m_idle.notify_all();
        }
    }

    void perform(const Job &job)
    {
        if (job.remove) {
            QFile::remove(job.path);
            return;
        }
        QString reason;
        IoError error;
        if (makePrivateFolder(job.folder, &reason))
            error = WritePrivateFile(job.path, EncodeRecoveryCopy(job.copy));
        else
            error = { IoErrorNumber::PathNotFound, reason };
        const QString id = job.id;
        RecoveryStore *store = m_store;
        if (error.failed()) {
            const QString description = error.description;
            QMetaObject::invokeMethod(
                store, [store, id, description] { emit store->writeFailed(id, description); },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                store, [store, id] { emit store->written(id); }, Qt::QueuedConnection);
        }
    }

    RecoveryStore *m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::map<QString, quint64> m_latest;
    quint64 m_serial = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts running when constructed
};

struct RecoveryStore::Orphan {
    QString session;
    std::unique_ptr<QLockFile> lock;
};

RecoveryStore::RecoveryStore(const QString &folder, QObject *parent)
    : QObject(parent),
      m_folder(QDir::cleanPath(folder)),
      m_session(QStringLiteral("%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))),
      m_worker(std::make_unique<Worker>(this))
{
}

RecoveryStore::~RecoveryStore()
{
    m_worker.reset(); // finishes every job asked for
    releaseOrphans();
    if (m_lock && m_lock->isLocked()) {
        // Only an empty folder goes: copies still in it belong to documents that were not dealt with.
        QDir().rmdir(sessionFolder());
        m_lock->unlock();
    }
}

QString RecoveryStore::DefaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("recovery"));
}

bool RecoveryStore::open(QString *error)
{
    if (isOpen())
        return true;
    if (!makePrivateFolder(m_folder, error))
        return false;
    m_lock.reset(newLock(QDir(m_folder).filePath(lockName(m_session))));
    if (!m_lock->tryLock(0)) {
        if (error)
            *error = tr("The lock file %1 cannot be made.")
                         .arg(QDir::toNativeSeparators(QDir(m_folder).filePath(lockName(m_session))));
        m_lock.reset();
        return false;
    }
    return ensureSessionFolder(error);
}

bool RecoveryStore::isOpen() const
{
    return m_lock && m_lock->isLocked();
}

QString RecoveryStore::sessionFolder() const
{
    return QDir(m_folder).filePath(m_session);
}

QString RecoveryStore::copyPath(const QString &id) const
{
    return QDir(sessionFolder()).filePath(id + RecoveryFormat::Extension());
}

bool RecoveryStore::ensureSessionFolder(QString *error) const
{
    return makePrivateFolder(sessionFolder(), error);
}

void RecoveryStore::write(const QString &id, const RecoveryCopy &copy)
{
    if (!isOpen()) {
        // The folder could not be made at start: try again, and tell the caller when it still fails.
        QString error;
        if (!open(&error)) {
            QMetaObject::invokeMethod(
                this, [this, id, error] { emit writeFailed(id, error); }, Qt::QueuedConnection);
            return;
        }
    }
    m_worker->post(id, copyPath(id), sessionFolder(), false, copy);
}

void RecoveryStore::remove(const QString &id)
{
    m_worker->post(id, copyPath(id), sessionFolder(), true, RecoveryCopy());
}

void RecoveryStore::waitForWrites()
{
    m_worker->waitIdle();
}

std::vector<RecoveryStore::FoundCopy> RecoveryStore::takeOrphanedCopies(QStringList *problems)
{
    std::vector<FoundCopy> found;
    const QDir root(m_folder);
    if (!root.exists())
        return found;
    if (!QFileInfo(m_folder).isReadable()) {
        if (problems)
            problems->push_back(
                tr("The recovery folder %1 cannot be read.").arg(QDir::toNativeSeparators(m_folder)));
        return found;
    }
    // Every session that has a folder or a lock file; the own one and those taken already are passed.
    QStringList sessions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &lock : root.entryList({ QStringLiteral("*.lock") }, QDir::Files | QDir::Hidden)) {
        const QString session = lock.chopped(5);
        if (!sessions.contains(session))
            sessions.push_back(session);
    }
    for (const QString &session : sessions) {
        if (session == m_session || session.endsWith(QStringLiteral(".rmlock")))
            continue;
        bool taken = false;
        for (const auto &orphan : m_orphans)
            taken = taken || orphan->session == session;
        if (taken)
            continue;
        std::unique_ptr<QLockFile> lock(newLock(root.filePath(lockName(session))));
        if (!lock->tryLock(0))
            continue; // its Corvanel still runs (or its lock cannot be taken)
        const QString folder = root.filePath(session);
        const QDir dir(folder);
        if (dir.exists() && !QFileInfo(folder).isReadable()) {
            if (problems)
                problems->push_back(
                    tr("The recovery folder %1 cannot be read.").arg(QDir::toNativeSeparators(folder)));
            continue;
        }
        for (const QString &name : dir.entryList({ QStringLiteral("*") + RecoveryFormat::Extension() },
                                                 QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString path = dir.filePath(name);
            QFile file(path);
            FoundCopy copy;
            copy.path = path;
            if (!file.open(QIODevice::ReadOnly)) {
                copy.read.problem = RecoveryRead::Problem::Damaged;
                copy.read.reason = tr("The copy cannot be read: %1").arg(file.errorString());
            } else {
                copy.read = DecodeRecoveryCopy(file.readAll());
            }
            found.push_back(std::move(copy));
        }
        // A copy that was being written when its Corvanel stopped is incomplete; the copy it was to
        // replace is whole beside it.
        for (const QString &name : dir.entryList({ QStringLiteral("*.new") }, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        auto orphan = std::make_unique<Orphan>();
        orphan->session = session;
        orphan->lock = std::move(lock);
        m_orphans.push_back(std::move(orphan));
    }
    return found;
}

bool RecoveryStore::removeOrphanedCopy(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error =
            tr("The copy %1 cannot be deleted: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void RecoveryStore::releaseOrphans()
{
    for (auto &orphan : m_orphans) {
        QDir().rmdir(QDir(m_folder).filePath(orphan->session)); // only when empty
        orphan->lock->unlock();
    }
    m_orphans.clear();
}

} // namespace corvanel

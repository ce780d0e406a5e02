/*
 * Ties an open document to its file: writes it, keeps a stamp of what was last read or written,
 * and notices when another program changes or deletes it. One shared watcher turns file system
 * events into scheduleCheck, whose timer leads to checkFileOnDisk; that compares the file with
 * m_stamp and then reloads, asks or reports a deletion. Reloads and saves both end in
 * setDiskStamp, which moves the stamp and the watch together, so the next check compares with the
 * newest state. m_checking keeps a check from running inside another check or a save.
 */
#include "document/Document.h"

#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>
#include <QUndoCommand>

#include <utility>

namespace corvanel {

namespace {

// The free functions and ReloadCommand have no tr of their own; this one uses the context of
// Document::tr, so the texts of both are looked up in the same place.
QString tr(const char *text)
{
    return QCoreApplication::translate("corvanel::Document", text);
}

// The outside changes are looked at this long after the last event of a burst (an editor that
// writes a file often deletes, creates and writes it in quick steps).
constexpr int CheckDelayMs = 100;

} // namespace

// One file system watcher for all documents (each watcher takes a handle of the system's): it
// watches each document's file and the folder that holds it (so that a file replaced, or deleted
// and made again, is seen), and tells the documents concerned.
class FileWatch : public QObject {
public:
    // The watcher, made on first use; it lives as long as the application object.
    static FileWatch *instance(bool make = true)
    {
        // The application object owns the watcher and deletes it; the QPointer then turns null, so
        // a document destroyed later gets nullptr instead of a dangling pointer.
        static QPointer<FileWatch> watch;
        if (!watch && make && QCoreApplication::instance())
            watch = new FileWatch(QCoreApplication::instance());
        return watch;
    }

    void add(Document *document, const QString &path)
    {
        m_documents.insert(path, document);
        arm(path);
    }

    void remove(Document *document, const QString &path)
    {
        // Several documents may share a path and several paths a folder. The file watch ends with
        // the last document of the path, the folder watch when no remaining path lies in that
        // folder.
        m_documents.remove(path, document);
        if (m_documents.contains(path))
            return;
        m_watcher.removePath(path);
        const QString folder = folderOf(path);
        if (!m_watcher.directories().contains(folder))
            return;
        for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it)
            if (folderOf(it.key()) == folder)
                return;
        m_watcher.removePath(folder);
    }

    // Watches the file again: after an atomic replacement the watch on the old file is gone.
    void arm(const QString &path)
    {
        // addPath refuses a path that is already watched, so the old watch is removed first. A
        // file that does not exist cannot be watched; the folder's watch reports its return.
        m_watcher.removePath(path);
        if (QFileInfo::exists(path))
            m_watcher.addPath(path);
        const QString folder = folderOf(path);
        if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
            m_watcher.addPath(folder);
    }

private:
    explicit FileWatch(QObject *parent) : QObject(parent)
    {
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
            for (Document *document : m_documents.values(path))
                document->scheduleCheck();
        });
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &folder) {
            // scheduleCheck only starts a timer, so no document is added or removed while this
            // loop runs. A change to a neighbouring file also gets here; the check that follows
            // then finds the stamp unchanged.
            for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it)
                if (folderOf(it.key()) == folder)
                    it.value()->scheduleCheck();
        });
    }

    static QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

    QFileSystemWatcher m_watcher;
    // Keyed by absolute path. The pointers are not owned: each document takes itself out through
    // unwatch, at the latest in its destructor.
    QMultiHash<QString, Document *> m_documents;
};

namespace {

// Reading the file again: the document was read already when the step is pushed, so the first
// redo does nothing.
class ReloadCommand : public QUndoCommand {
public:
    ReloadCommand(std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(tr("Reload from disk")), m_undo(std::move(undo)), m_redo(std::move(redo))
    {
    }

    void undo() override { m_undo(); }
    void redo() override
    {
        if (m_done)
            m_redo();
        m_done = true;
    }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
    bool m_done = false;
};

} // namespace

SaveQuestions AskTheUser()
{
    SaveQuestions ask;
    // An answer other than Yes comes back as false and so cancels the save.
    ask.overwriteChangedFile = [](const QString &path) {
        Prompts().beep();
        return Prompts().message(
                   tr("The file %1 has been changed by another program since it was read or saved.").arg(path)
                       + NewLine() + tr("Do you want to overwrite it?  Answering NO cancels the save."),
                   tr("File changed on disk"), PromptIcon::Exclamation, PromptButtons::YesNo)
            == PromptAnswer::Yes;
    };
    ask.writeUtf8 = [](TextEncoding encoding, const QString &character) {
        Prompts().beep();
        return Prompts().message(tr("The text holds characters that %1 cannot hold, such as \"%2\".")
                                         .arg(EncodingName(encoding), character)
                                     + NewLine()
                                     + tr("Do you want to save the file as UTF-8?  Answering NO cancels the "
                                          "save."),
                                 tr("Encoding"), PromptIcon::Exclamation, PromptButtons::YesNo)
            == PromptAnswer::Yes;
    };
    ask.updateCharset = [](const QString &declared) {
        const QString question = declared.isEmpty()
            ? tr("The page does not say which character set it is written in.") + NewLine()
                + tr("Do you want to add a META element that says it is UTF-8?")
            : tr("The page says it is written in %1.").arg(declared) + NewLine()
                + tr("Do you want it to say UTF-8 instead?");
        return Prompts().message(question, tr("Character set"), PromptIcon::Question, PromptButtons::YesNo)
            == PromptAnswer::Yes;
    };
    return ask;
}

// With ".css", "theme" becomes "theme.css", while "theme.v2" has a dot already and stays. The
// symbolic link is tested separately because exists() follows links and says false for one whose
// target is missing.
QString PathWithExtension(const QString &path, const QString &extension)
{
    // Something that stands at the path as chosen (a file named so, a folder) is what the user
    // chose, and the dialog asked about it.
    if (path.isEmpty() || extension.isEmpty() || GetFileName(path).contains(QLatin1Char('.'))
        || QFileInfo::exists(ToNativeSeparators(path)) || QFileInfo(ToNativeSeparators(path)).isSymLink())
        return path;
    const QString named = path + extension;
    if (!QFileInfo::exists(ToNativeSeparators(named)))
        return named;
    // The dialog could ask only about the path as chosen, so replacing a file of the extended name
    // needs a question of its own.
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        tr("%1 already exists.").arg(named) + NewLine() + tr("Do you want to replace it?"), tr("Save As"),
        PromptIcon::Exclamation, PromptButtons::YesNo);
    return answer == PromptAnswer::Yes ? named : QString();
}

Document::Document(QObject *parent) : QObject(parent)
{
    // Commands, undo, setClean and resetClean all act on the stack's clean state, so this one
    // connection reports each change between modified and unmodified.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(CheckDelayMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &Document::checkFileOnDisk);
}

Document::~Document()
{
    // The shared watcher holds a raw pointer to this document and would call it after its end.
    unwatch();
}

void Document::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

void Document::setWatching(bool on)
{
    m_watching = on;
    if (on)
        watch(m_stampPath);
    else
        unwatch();
}

void Document::watch(const QString &path)
{
    // The old registration goes first, even when watching is off or the path is empty and nothing
    // replaces it.
    unwatch();
    FileWatch *watch = m_watching && !path.isEmpty() ? FileWatch::instance() : nullptr;
    if (!watch)
        return;
    // The absolute path is stored as it was used for the key, so that unwatch removes exactly the
    // entry added here.
    m_watchedPath = QFileInfo(ToNativeSeparators(path)).absoluteFilePath();
    watch->add(this, m_watchedPath);
}

void Document::unwatch()
{
    if (m_watchedPath.isEmpty())
        return;
    // Passing false keeps a document that outlives the application from asking for a new watcher
    // just to leave it.
    if (FileWatch *watch = FileWatch::instance(false))
        watch->remove(this, m_watchedPath);
    m_watchedPath.clear();
    // A check still pending was caused by the path just given up.
    m_checkTimer.stop();
}

void Document::scheduleCheck()
{
    // Starting a running timer restarts it: events at 0, 40 and 90 ms lead to one check, at about
    // 190 ms.
    m_checkTimer.start();
}

void Document::setDiskStamp(const QString &path, const FileStamp &stamp)
{
    // Against a new stamp, a change or deletion dealt with earlier must count as new if it happens
    // again.
    m_changeSeen = FileStamp();
    m_deletionReported = false;
    if (path.isEmpty() || !stamp.exists) {
        m_stampPath.clear();
        m_stamp = FileStamp();
        unwatch();
        return;
    }
    m_stampPath = path;
    m_stamp = stamp;
    watch(path);
}

bool Document::fileChangedOnDisk(const QString &path) const
{
    // The stamp says nothing about another file, so a save to a different path is not questioned
    // here.
    if (m_stampPath.isEmpty() || !IsSameFile(path, m_stampPath))
        return false;
    FileStamp now;
    return FileDiffersFrom(ToNativeSeparators(m_stampPath), m_stamp, &now) && now.exists;
}

void Document::checkFileOnDisk()
{
    // Events delivered while a prompt is open or a save is running can lead here again. Such a
    // call is turned away, and the rollback restores the flag on each return path.
    if (m_checking || m_stampPath.isEmpty())
        return;
    const QScopedValueRollback<bool> checking(m_checking, true);
    m_checkTimer.stop();
    const QString native = ToNativeSeparators(m_stampPath);
    // The watch is renewed before the file is read, so a write that comes after the comparison
    // still raises an event.
    if (FileWatch *watch = m_watchedPath.isEmpty() ? nullptr : FileWatch::instance(false))
        watch->arm(m_watchedPath);

    FileStamp now;
    if (!FileDiffersFrom(native, m_stamp, &now)) {
        // Unchanged (or back as it was): the stamp takes the file's time, so that later checks need
        // not read it.
        if (now.exists)
            m_stamp = now;
        m_deletionReported = false;
        return;
    }
    if (!now.exists) {
        if (m_deletionReported)
            return;
        m_deletionReported = true;
        // Should the file come back holding the change seen last, that change is dealt with
        // afresh.
        m_changeSeen = FileStamp();
        // The text is no longer anywhere but here.
        setModifiedWithoutHistory();
        emit deletedOnDisk();
        Prompts().beep();
        Prompts().message(tr("The file %1 has been deleted or moved by another program.").arg(m_stampPath)
                              + NewLine() + tr("Its text stays open here; save it to write the file again."),
                          tr("File deleted"), PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    // After a No the stamp still describes the old file, so later checks keep finding a
    // difference. m_changeSeen stops the same contents from being asked about twice.
    if (m_changeSeen.exists && now.sameStat(m_changeSeen) && now.hash == m_changeSeen.hash)
        return; // dealt with already
    m_changeSeen = now;
    m_deletionReported = false;
    emit changedOnDisk();

    // Read after the signal, so a change that a directly connected receiver makes to the document
    // leads to the question instead of a silent reload.
    bool reload = !isModified();
    if (!reload) {
        Prompts().beep();
        reload = Prompts().message(tr("The file %1 has been changed by another program.").arg(m_stampPath)
                                       + NewLine()
                                       + tr("Do you want to reload it?  Your changes can be brought back "
                                            "with Undo.  Answering NO keeps your text as it is."),
                                   tr("File changed on disk"), PromptIcon::Question, PromptButtons::YesNo)
            == PromptAnswer::Yes;
    }
    if (!reload)
        return;
    // An IoError tests true on failure. The same change is not tried again by later checks,
    // because m_changeSeen already holds it.
    if (const IoError error = reloadFromDisk()) {
        Prompts().beep();
        Prompts().message(tr("The file could not be read again:") + NewLine() + error.description,
                          tr("Error # ") + QString::number(error.number), PromptIcon::Critical,
                          PromptButtons::Ok);
        return;
    }
    emit reloadedFromDisk();
}

IoError Document::reloadFromDisk()
{
    return { IoErrorNumber::DeviceIo, tr("This document cannot be read again from its file.") };
}

void Document::pushReloadStep(std::function<void()> undo, std::function<void()> redo, const FileStamp &stamp)
{
    // The stack owns the command and calls its redo during push. setClean has to come after: the
    // clean state then lies behind the reload, and undoing the reload makes the document modified.
    m_undoStack.push(new ReloadCommand(std::move(undo), std::move(redo)));
    setClean();
    // A copy, because setDiskStamp assigns or clears m_stampPath while it still uses its argument.
    const QString path = m_stampPath.isEmpty() ? m_fileName : m_stampPath;
    setDiskStamp(path, stamp);
}

// The questions come before the write, and m_encoding and the stamp change only after it
// succeeded, so a cancelled or failed save leaves both as they were. The undo stack is not touched
// here; marking the document clean is up to the caller.
IoError Document::writeFile(const QString &path, const QString &givenText, const SaveQuestions &ask,
                            const std::function<QString()> &utf8Text)
{
    QString text = givenText;
    // The watcher's events about this very save are not looked at while it asks and writes.
    const QScopedValueRollback<bool> saving(m_checking, true);
    const IoError cancelled { IoErrorNumber::Cancelled, tr("The save was cancelled.") };
    if (fileChangedOnDisk(path) && !(ask.overwriteChangedFile && ask.overwriteChangedFile(path)))
        return cancelled;
    TextEncoding encoding = m_encoding;
    const QString outside = FirstCharacterOutside(text, encoding);
    if (!outside.isEmpty()) {
        if (!(ask.writeUtf8 && ask.writeUtf8(encoding, outside)))
            return cancelled;
        encoding = TextEncoding::Utf8;
        // Called only after the Yes, since it may change the document; a No must leave the
        // document alone.
        if (utf8Text)
            text = utf8Text();
    }
    FileStamp written;
    if (IoError error = WriteTextFile(ToNativeSeparators(path), text, encoding, &written))
        return error;
    m_encoding = encoding;
    // Watcher events from this write that arrive afterwards compare equal to the new stamp and
    // raise no question.
    setDiskStamp(path, written);
    return {};
}

} // namespace corvanel

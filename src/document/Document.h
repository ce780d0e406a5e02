#pragma once

#include "core/IoError.h"
#include "core/TextFile.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <functional>

namespace corvanel {

// What a save asks the user before it writes anything; each answers true to go on. A question that
// is not given counts as No: the save is then cancelled (IoErrorNumber::Cancelled).
struct SaveQuestions {
    // The file changed on disk since it was read or last saved: overwrite it?
    std::function<bool(const QString &path)> overwriteChangedFile;
    // The text holds `character`, which `encoding` cannot hold: write the file as UTF-8?
    std::function<bool(TextEncoding encoding, const QString &character)> writeUtf8;
    // A page is about to be written as UTF-8: make it declare UTF-8? declared is the charset it
    // declares now (empty for none). Not given counts as No; the page is written as UTF-8 either way.
    std::function<bool(const QString &declared)> updateCharset;
};

// The two questions asked of the user through the prompts: "Yes" goes on, "No" cancels the save.
SaveQuestions AskTheUser();

// The path chosen in a Save As dialog with the extension (".css") added when its file name has
// none and nothing stands at the path as chosen. When that adds the extension and a file of the new
// name exists, the user is asked whether to replace it; No gives an empty path (the save is
// cancelled).
QString PathWithExtension(const QString &path, const QString &extension);

// What every open document has: its file, the encoding it is written in, the history of the
// user's changes, and what the file on disk was when it was last read or saved. The document owns
// its undo stack; "modified" is the stack's distance from its clean state, so undoing back to the
// state last saved makes the document unmodified again. Views and editors read a document and send
// it commands; they hold no copy of its data.
//
// The file on disk is watched. A change by another program (told from the document's own saves
// by the file's size, time and a hash of its bytes) is read again as one step of the history,
// "Reload from disk", when the document holds no unsaved change; otherwise the user is asked
// whether to reload or keep their text. Each outside change is dealt with once. A file deleted
// outside makes the document modified, and a message says so once.
class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    QUndoStack &undoStack() { return m_undoStack; }
    const QUndoStack &undoStack() const { return m_undoStack; }

    // True while the document holds changes that are not in its file.
    bool isModified() const { return !m_undoStack.isClean(); }
    // The document now matches its file (after it was read or saved).
    void setClean() { m_undoStack.setClean(); }
    // The document differs from its file although no step of the history says so (a file read
    // with changes, a save that did not happen): modified until the next save.
    void setModifiedWithoutHistory() { m_undoStack.resetClean(); }

    // The path of the file; empty for a document never saved.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    // The encoding the document is written in (the one it was read in; UTF-8 for a new one).
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // The file as it was last read or saved (exists is false for a document without one).
    const FileStamp &diskStamp() const { return m_stamp; }
    // True when the path names the file the document was read from or saved to, and that file now
    // holds something else (another program wrote it). A file that is gone has nothing to lose.
    bool fileChangedOnDisk(const QString &path) const;
    // Looks at the file on disk now and deals with an outside change or a deletion (see the class).
    // The file watcher calls it; it may be called at any time.
    void checkFileOnDisk();
    // Whether the file is watched (on by default). Off, only checkFileOnDisk looks at the disk.
    void setWatching(bool on);

signals:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);
    // Another program changed the file (emitted once for each change, before it is dealt with).
    void changedOnDisk();
    // The file was read again after an outside change ("Reload from disk").
    void reloadedFromDisk();
    // The file was deleted or moved away by another program.
    void deletedOnDisk();

protected:
    // Reads the file again after an outside change, as one undoable step (pushReloadStep); the
    // document then matches the file. On failure nothing changes and the error is returned.
    // A document that keeps no file of its own has nothing to read (its stamp is never set).
    virtual IoError reloadFromDisk();
    // The document was just read again from the file: the step that takes it back (undo) and
    // forth (redo, not run now). The document becomes clean and takes the stamp.
    void pushReloadStep(std::function<void()> undo, std::function<void()> redo, const FileStamp &stamp);

    // Notes what the file was when the document was read from or saved to the path; an empty path
    // or a stamp of no file forgets the file (a new document).
    void setDiskStamp(const QString &path, const FileStamp &stamp);
    // Writes the text for a save: asks first when the file changed on disk since it was read or
    // saved, and when the encoding cannot hold the text (Yes writes UTF-8 and the document's
    // encoding becomes UTF-8); a No cancels. utf8Text, when given, is the text written after that
    // Yes (the document may change itself first). On success the stamp is the file written.
    IoError writeFile(const QString &path, const QString &text, const SaveQuestions &ask,
                      const std::function<QString()> &utf8Text = {});

private:
    void watch(const QString &path);
    void unwatch();
    void scheduleCheck();

    friend class FileWatch;

    QUndoStack m_undoStack;
    QString m_fileName;
    TextEncoding m_encoding = TextEncoding::Utf8;

    QString m_stampPath; // the file the stamp is of
    FileStamp m_stamp;
    FileStamp m_changeSeen; // the last outside change dealt with
    bool m_deletionReported = false;
    bool m_checking = false;
    bool m_watching = true;
    QString m_watchedPath;
    QTimer m_checkTimer; // gathers the watcher's bursts into one check
};

} // namespace corvanel

#pragma once

#include "document/RecoveryCopy.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace corvanel {

class Document;
class RecoveryStore;

// Keeps a recovery copy of every tracked document while it holds unsaved changes. A copy is written
// a short time after the last change (IdleDelayMs) and, while the changes go on, no later than
// LongestDelayMs after the first change not yet in a copy. The text is taken in the calling thread
// (a shared copy of the document's text), the writing happens in the store's thread, so typing never
// waits for the disk. The copy is removed when the document has no unsaved change any more (saved,
// or undone back to the state saved) and when the document goes (its window closed, the user
// having answered the save question). A copy that cannot be written is tried again after
// RetryDelayMs; the first failure of a run of failures is announced once.
class DocumentRecovery : public QObject {
    Q_OBJECT

public:
    static constexpr int IdleDelayMs = 2000;
    static constexpr int LongestDelayMs = 20000;
    static constexpr int RetryDelayMs = 10000;

    explicit DocumentRecovery(RecoveryStore &store, QObject *parent = nullptr);
    ~DocumentRecovery() override;

    // Shorter delays for tests.
    void setDelays(int idleMs, int longestMs, int retryMs);

    // Keeps copies of the document (a StyleSheetDocument or an HtmlDocument) from now on; `caption`
    // gives the name the user knows it by. A document that is modified already gets its copy soon.
    void track(Document *document, std::function<QString()> caption);
    bool isTracked(const Document *document) const;
    // Removes every copy and tracks no document any more (a normal exit: every document was asked).
    void removeAll();
    // Takes the copy now (when the document holds unsaved changes).
    void writeNow(Document *document);
    // The id of the document's copy in the store; empty for a document not tracked.
    QString copyId(const Document *document) const;
    // Copies cannot be kept (the store could not be opened): announced as a failed write is, once.
    void reportFailure(const QString &reason) { writeFailed(QString(), reason); }
    // The copy the document would get now.
    static RecoveryCopy snapshot(const Document &document, const QString &caption);

signals:
    // A copy could not be written (the first failure after a success, or the first ever).
    void failed(const QString &message);
    // Copies are written again after a failure.
    void working();

private:
    struct Tracked;

    void changed(Tracked *tracked);
    void take(Tracked *tracked);
    void cleaned(Tracked *tracked);
    void forget(const Document *document);
    Tracked *byId(const QString &id) const;
    void writeFailed(const QString &id, const QString &reason);
    void written(const QString &id);

    RecoveryStore &m_store;
    QHash<const Document *, std::shared_ptr<Tracked>> m_tracked;
    int m_nextId = 1;
    int m_idleMs = IdleDelayMs;
    int m_longestMs = LongestDelayMs;
    int m_retryMs = RetryDelayMs;
    bool m_failing = false;
};

} // namespace corvanel

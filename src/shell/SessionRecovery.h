#pragma once

#include "document/DocumentRecovery.h"
#include "document/RecoveryStore.h"
#include "shell/LastSession.h"

#include <QObject>
#include <QString>

namespace corvanel {

class Document;
class DocumentWindow;
class SettingsStore;
class frmHost;

// What the host does so that nothing typed is lost: it keeps a recovery copy of every document it
// opens while the document holds unsaved changes (shown in the status bar when a copy cannot be
// written), offers the copies of a Corvanel that stopped without exiting normally at the next start,
// and, at a normal exit, removes its copies and notes the documents open for the next start.
class SessionRecovery : public QObject {
    Q_OBJECT

public:
    // `folder` is the recovery folder (RecoveryStore::DefaultFolder() in the program). The host and
    // the store must outlive this object.
    SessionRecovery(frmHost &host, SettingsStore &store, const QString &folder, QObject *parent = nullptr);
    ~SessionRecovery() override;

    // Takes this Corvanel's own session in the recovery folder and keeps copies from now on.
    void Start();
    // Reopens the documents of the last normal exit when the option "Reopen last session" is on.
    void ReopenLastSession();
    // Offers the copies of Corvanels no longer running in the dialog "Recover unsaved work", when
    // there are any; copies that hold nothing new are removed without a question.
    void OfferCopies();
    // Opens a copy as an unsaved document under its file name; the file on disk is not touched.
    bool OpenCopy(const RecoveryCopy &copy, QString *error);

    RecoveryStore &Store() { return m_store; }
    DocumentRecovery &Copies() { return m_copies; }
    // The document a document window shows; nullptr for a window of another kind.
    static Document *DocumentOf(DocumentWindow *window);

private:
    void track(DocumentWindow *window);
    void showFailure(const QString &message);
    void clearFailure();

    frmHost &m_host;
    SettingsStore &m_settings;
    RecoveryStore m_store;
    DocumentRecovery m_copies;
    SessionLayout m_closing; // the documents open when the exit began
};

} // namespace corvanel

#include "shell/SessionRecovery.h"

#include "core/PathHelpers.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"
#include "platform/ModalRunner.h"
#include "shell/OptionsLogic.h"
#include "shell/frmHost.h"
#include "shell/frmRecover.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"

#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>

namespace corvanel {

SessionRecovery::SessionRecovery(frmHost &host, SettingsStore &store, const QString &folder, QObject *parent)
    : QObject(parent), m_host(host), m_settings(store), m_store(folder), m_copies(m_store)
{
    connect(&m_host, &frmHost::DocumentOpened, this, &SessionRecovery::track);
    connect(&m_copies, &DocumentRecovery::failed, this, &SessionRecovery::showFailure);
    connect(&m_copies, &DocumentRecovery::working, this, &SessionRecovery::clearFailure);
    connect(&m_host, &frmHost::ClosingForExit, this, [this] { m_closing = SessionLayout::Capture(m_host); });
    connect(&m_host, &frmHost::ClosedForExit, this, [this] {
        // Every document was asked and closed: no copy of this session is wanted any more.
        m_closing.Store(m_settings);
        m_copies.removeAll();
        m_store.waitForWrites();
    });
}

SessionRecovery::~SessionRecovery() = default;

void SessionRecovery::Start()
{
    QString error;
    if (!m_store.open(&error))
        m_copies.reportFailure(error);
    for (DocumentWindow *window : m_host.Documents().OpenDocuments())
        track(window);
}

void SessionRecovery::ReopenLastSession()
{
    if (m_host.Settings().Item(SettingKeys::ReopenLastSession) != SettingKeys::True)
        return;
    SessionLayout::Load(m_settings).Reopen(m_host);
}

Document *SessionRecovery::DocumentOf(DocumentWindow *window)
{
    if (auto *sheet = dynamic_cast<frmFile *>(window))
        return &sheet->document();
    if (auto *page = dynamic_cast<frmFileEditor *>(window))
        return &page->Page();
    return nullptr;
}

void SessionRecovery::track(DocumentWindow *window)
{
    Document *document = DocumentOf(window);
    if (!document)
        return;
    QPointer<QWidget> widget = window->Widget();
    m_copies.track(document, [widget, window] { return widget ? window->Caption() : QString(); });
}

void SessionRecovery::showFailure(const QString &message)
{
    QStatusBar *bar = m_host.statusBar();
    bar->show();
    bar->showMessage(message);
}

void SessionRecovery::clearFailure()
{
    QStatusBar *bar = m_host.statusBar();
    bar->clearMessage();
    bar->hide();
}

void SessionRecovery::OfferCopies()
{
    const qint16 layout = qint16(
        OptionsLogic::LayoutNumber(m_host.Settings().Item(SettingKeys::CssFileFormatStyle)));
    RecoveryOffer offer(m_store, layout, [this](const QString &path) {
        return m_host.Documents().DocumentForFile(path) != nullptr;
    });
    if (offer.IsEmpty()) {
        if (!offer.Problems().isEmpty()) {
            Prompts().beep();
            Prompts().message(offer.Problems().join(NewLine()), tr("Recover unsaved work"),
                              PromptIcon::Exclamation, PromptButtons::Ok);
        }
        m_store.releaseOrphans();
        return;
    }
    frmRecover dialog(
        offer, [this](const RecoveryCopy &copy, QString *error) { return OpenCopy(copy, error); }, &m_host);
    RunModal(dialog);
    // What was neither recovered nor discarded stays for the next start.
    m_store.releaseOrphans();
}

bool SessionRecovery::OpenCopy(const RecoveryCopy &copy, QString *error)
{
    const bool onDisk = !copy.fileName.isEmpty() && QFileInfo(ToNativeSeparators(copy.fileName)).isFile();
    const DocumentKind kind = copy.kind == RecoveryKind::Html ? DocumentKind::Html : DocumentKind::StyleSheet;
    // The file as it is on disk now, in a window of its own; the copy's text goes over it as a change
    // the user can undo, so the document is unsaved and the file stays as it is.
    DocumentWindow *window = m_host.OpenDocumentWindow(kind, onDisk ? copy.fileName : QString());
    Document *document = window ? DocumentOf(window) : nullptr;
    if (!document) {
        if (error)
            *error = tr("No window could be opened for it.");
        return false;
    }
    if (!onDisk && !copy.fileName.isEmpty()) {
        // The file is gone: a new document that saves to its place.
        document->setFileName(copy.fileName);
        const QString before = window->Caption();
        window->SetCaption(GetFileName(copy.fileName));
        m_host.RenameFile(before, window->Caption());
    }
    document->setEncoding(copy.encoding);

    auto *sheet = qobject_cast<StyleSheetDocument *>(document);
    auto *page = qobject_cast<HtmlDocument *>(document);
    const QString before = sheet ? sheet->text() : page ? page->text() : QString();
    const TextChange change = TextChange::between(before, copy.text);
    // A page is written with the line breaks it had when the copy was taken.
    if (page && !copy.lineBreaks.isEmpty())
        page->setWritesLfOnly(copy.lineBreaks == QStringLiteral("lf"));
    if (change.isEmpty())
        document->setModifiedWithoutHistory();
    else if (sheet)
        sheet->typeText(change);
    else if (page)
        page->typed(change);

    // The recovered document's own copy is on disk before the old one goes.
    m_copies.writeNow(document);
    m_store.waitForWrites();
    return true;
}

} // namespace corvanel

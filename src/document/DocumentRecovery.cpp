/*
 * Turns the change signals of tracked documents into recovery copies handed to the store. A change
 * starts an idle and a longest timer; the first to fire calls take, which stops both and passes on
 * a snapshot. When a document turns clean or is destroyed, the store is asked to remove its copy.
 * The store answers by id: a failure starts the retry timer, and m_failing limits the messages to
 * one for each run of failures.
 */
#include "document/DocumentRecovery.h"

#include "document/HtmlDocument.h"
#include "document/RecoveryStore.h"
#include "document/StyleSheetDocument.h"

#include <QCoreApplication>

namespace corvanel {

namespace {

QString lineBreakName(LineBreakStyle style)
{
    switch (style) {
    case LineBreakStyle::CrLf: return QStringLiteral("crlf");
    case LineBreakStyle::Lf: return QStringLiteral("lf");
    case LineBreakStyle::Mixed: return QStringLiteral("mixed");
    case LineBreakStyle::None: break;
    }
    return QStringLiteral("none");
}

} // namespace

// Owned by m_tracked, while the connected lambdas hold a raw pointer to it. The timers end with
// the entry, but the document's signals must be cut before the entry is dropped.
struct DocumentRecovery::Tracked {
    QPointer<Document> document;
    QString id;
    std::function<QString()> caption;
    QTimer idle; // restarted by every change
    QTimer longest; // started by the first change not yet in a copy
    QTimer retry;
    bool written = false; // a copy was asked for since the document was last without changes
    // As the document last said; kept here because a document taken apart still reports the
    // clearing of its history, when it can no longer be asked.
    bool modified = false;
};

DocumentRecovery::DocumentRecovery(RecoveryStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    connect(&m_store, &RecoveryStore::writeFailed, this, &DocumentRecovery::writeFailed);
    connect(&m_store, &RecoveryStore::written, this, &DocumentRecovery::written);
}

DocumentRecovery::~DocumentRecovery()
{
    // m_tracked is destroyed before the QObject base would cut the connections, so they are cut
    // here while the entries still exist. Unlike removeAll, this leaves the copies in the store.
    for (const auto &tracked : std::as_const(m_tracked))
        if (tracked->document) {
            tracked->document->disconnect(this);
            tracked->document->undoStack().disconnect(this);
        }
}

void DocumentRecovery::setDelays(int idleMs, int longestMs, int retryMs)
{
    m_idleMs = idleMs;
    m_longestMs = longestMs;
    m_retryMs = retryMs;
    for (const auto &tracked : std::as_const(m_tracked)) {
        tracked->idle.setInterval(idleMs);
        tracked->longest.setInterval(longestMs);
        tracked->retry.setInterval(retryMs);
    }
}

void DocumentRecovery::track(Document *document, std::function<QString()> caption)
{
    if (!document || m_tracked.contains(document))
        return;
    auto tracked = std::make_shared<Tracked>();
    tracked->document = document;
    tracked->id = QString::number(m_nextId++);
    tracked->caption = std::move(caption);
    // Raw on purpose: a shared_ptr captured by a connection of the entry's own timer would form a
    // cycle and keep the entry alive.
    Tracked *t = tracked.get();
    for (QTimer *timer : { &t->idle, &t->longest, &t->retry })
        timer->setSingleShot(true);
    t->idle.setInterval(m_idleMs);
    t->longest.setInterval(m_longestMs);
    t->retry.setInterval(m_retryMs);
    connect(&t->idle, &QTimer::timeout, this, [this, t] { take(t); });
    connect(&t->longest, &QTimer::timeout, this, [this, t] { take(t); });
    connect(&t->retry, &QTimer::timeout, this, [this, t] { take(t); });
    m_tracked.insert(document, tracked);

    const auto change = [this, t] { changed(t); };
    t->modified = document->isModified();
    connect(document, &Document::modifiedChanged, this, [this, t](bool modified) {
        t->modified = modified;
        if (modified)
            changed(t);
        else
            cleaned(t);
    });
    // modifiedChanged comes only when the state flips; further edits of a modified document are
    // noticed through this and the text signals.
    connect(&document->undoStack(), &QUndoStack::indexChanged, this, change);
    if (auto *sheet = qobject_cast<StyleSheetDocument *>(document)) {
        connect(sheet, &StyleSheetDocument::textChanged, this, change);
        connect(sheet, &StyleSheetDocument::reset, this, change);
    } else if (auto *page = qobject_cast<HtmlDocument *>(document)) {
        connect(page, &HtmlDocument::textChanged, this, change);
        connect(page, &HtmlDocument::textReset, this, change);
    }
    connect(document, &Document::fileNameChanged, this, change);
    // By the time destroyed is emitted the Document part is gone, so forget uses the pointer only
    // as a key.
    connect(document, &QObject::destroyed, this, [this, document] { forget(document); });
    if (t->modified)
        changed(t);
}

bool DocumentRecovery::isTracked(const Document *document) const
{
    return m_tracked.contains(document);
}

QString DocumentRecovery::copyId(const Document *document) const
{
    const auto tracked = m_tracked.value(document);
    return tracked ? tracked->id : QString();
}

void DocumentRecovery::removeAll()
{
    // The local copy keeps the entries, and the pointers in the lambdas, valid until the signals
    // are cut.
    const auto tracked = m_tracked;
    m_tracked.clear();
    for (const auto &t : tracked) {
        if (t->document) {
            t->document->disconnect(this);
            t->document->undoStack().disconnect(this);
        }
        if (t->written)
            m_store.remove(t->id);
    }
}

void DocumentRecovery::writeNow(Document *document)
{
    if (const auto tracked = m_tracked.value(document))
        take(tracked.get());
}

RecoveryCopy DocumentRecovery::snapshot(const Document &document, const QString &caption)
{
    RecoveryCopy copy;
    copy.fileName = document.fileName();
    copy.caption = caption;
    copy.encoding = document.encoding();
    copy.time = QDateTime::currentDateTimeUtc();
    copy.diskStamp = document.diskStamp();
    // A document of neither type leaves kind, text and lineBreaks at their defaults.
    if (const auto *sheet = qobject_cast<const StyleSheetDocument *>(&document)) {
        copy.kind = RecoveryKind::StyleSheet;
        copy.text = sheet->text();
        copy.lineBreaks = lineBreakName(sheet->lineBreaks());
    } else if (const auto *page = qobject_cast<const HtmlDocument *>(&document)) {
        copy.kind = RecoveryKind::Html;
        copy.text = page->text();
        copy.lineBreaks = page->writesLfOnly() ? QStringLiteral("lf") : QStringLiteral("crlf");
    }
    return copy;
}

void DocumentRecovery::changed(Tracked *tracked)
{
    // The QPointer is not yet null while the document's destructor runs, so the kept flag has to
    // decide.
    if (!tracked->document || !tracked->modified)
        return;
    // With the default delays a single edit is copied after 2 s. Edits made every second keep
    // restarting idle, so longest, which is not restarted, takes the copy 20 s after the first.
    tracked->idle.start();
    if (!tracked->longest.isActive())
        tracked->longest.start();
}

void DocumentRecovery::take(Tracked *tracked)
{
    tracked->idle.stop();
    tracked->longest.stop();
    tracked->retry.stop();
    Document *document = tracked->document;
    // writeNow can get here for an unmodified document, which needs no copy.
    if (!document || !document->isModified())
        return;
    m_store.write(tracked->id, snapshot(*document, tracked->caption ? tracked->caption() : QString()));
    // Set without waiting for the result, so a document that turns clean meanwhile still has its
    // copy removed.
    tracked->written = true;
}

void DocumentRecovery::cleaned(Tracked *tracked)
{
    tracked->idle.stop();
    tracked->longest.stop();
    tracked->retry.stop();
    if (tracked->written)
        m_store.remove(tracked->id);
    tracked->written = false;
}

void DocumentRecovery::forget(const Document *document)
{
    // The entry leaves the map and dies with this function, its timers too, so none fires for the
    // destroyed document.
    const auto tracked = m_tracked.take(document);
    if (!tracked)
        return;
    // The document's window closed: its changes were saved or the user let them go.
    if (tracked->written)
        m_store.remove(tracked->id);
}

DocumentRecovery::Tracked *DocumentRecovery::byId(const QString &id) const
{
    // Ids count up from 1 and are not reused, so a late answer for a forgotten document finds
    // nothing; neither does the empty id from reportFailure.
    for (const auto &tracked : m_tracked)
        if (tracked->id == id)
            return tracked.get();
    return nullptr;
}

void DocumentRecovery::writeFailed(const QString &id, const QString &reason)
{
    // If a new edit brings a copy sooner, take stops this timer.
    if (Tracked *tracked = byId(id); tracked && tracked->document && tracked->document->isModified())
        tracked->retry.start();
    if (m_failing)
        return;
    m_failing = true;
    emit failed(tr("Unsaved changes cannot be kept for recovery: %1 Corvanel tries again.").arg(reason));
}

void DocumentRecovery::written(const QString &id)
{
    (void)id;
    // A success of any document ends the run: if A fails, B is written and A fails again, failed
    // is emitted twice, with working in between.
    if (!m_failing)
        return;
    m_failing = false;
    emit working();
}

} // namespace corvanel

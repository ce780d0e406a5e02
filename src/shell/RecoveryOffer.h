#pragma once

#include "document/RecoveryCopy.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corvanel {

class RecoveryStore;

// The copies of unsaved work that Corvanels no longer running left behind, as the start offers
// them back: what each copy is of, whether the file on disk changed since, and the lines in which
// the copy differs from it. A copy whose text equals its file on disk holds nothing new and is
// deleted without a question; every other copy is deleted only when the user recovers or discards
// it. A copy that cannot be read whole (damaged, cut short, of a newer format) is offered with the
// reason, so that the user may discard it or keep it; it is never opened.
class RecoveryOffer {
    Q_DECLARE_TR_FUNCTIONS(RecoveryOffer)

public:
    enum class DiskState {
        NewDocument, // the document was never saved
        Unchanged, // the file is as the document last read or saved it
        Changed, // another program changed the file since
        Missing, // the file is gone
    };

    struct Offered {
        QString path; // the copy's own file
        RecoveryRead read;
        DiskState disk = DiskState::NewDocument;
        bool openNow = false; // its file is open in this Corvanel

        bool recoverable() const { return read.ok(); }
        // The name the user knows the document by, and its folder (empty for a new document).
        QString fileNameShown() const;
        QString folderShown() const;
        QString timeShown() const;
        QString stateShown() const;
    };

    // Takes over the copies of Corvanels no longer running from the store. `layout` is the layout
    // style sheets are written in (a copy is compared with its file as a window would show it);
    // `isOpen` tells whether a file is open now.
    RecoveryOffer(RecoveryStore &store, qint16 layout, std::function<bool(const QString &)> isOpen);

    const std::vector<Offered> &Copies() const { return m_copies; }
    bool IsEmpty() const { return m_copies.empty(); }
    // Folders that could not be read, and copies that could not be deleted, each named.
    const QStringList &Problems() const { return m_problems; }
    // The copies deleted without a question because their text equals their file.
    int RemovedAsUnchanged() const { return m_removedUnchanged; }

    // The lines in which the copy differs from its file on disk now (see DifferingLines), or a line
    // that says why there is nothing to compare with.
    QStringList Differences(size_t index) const;

    // Opens each chosen copy that can be recovered through `open`, which returns false (with a reason)
    // when it could not; each copy opened is deleted and taken off the list. Returns the failures.
    using Opener = std::function<bool(const RecoveryCopy &copy, QString *error)>;
    QStringList Recover(const std::vector<size_t> &indexes, const Opener &open);
    // Deletes the chosen copies and takes them off the list. Returns the failures.
    QStringList Discard(const std::vector<size_t> &indexes);

private:
    QStringList takeOff(std::vector<size_t> indexes, const std::vector<bool> &remove);

    RecoveryStore &m_store;
    qint16 m_layout;
    std::vector<Offered> m_copies;
    QStringList m_problems;
    int m_removedUnchanged = 0;
};

} // namespace corvanel

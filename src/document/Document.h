#pragma once

#include "core/TextFile.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace corvanel {

// What every open document has: its file, the encoding it is written in, and the history of the
// user's changes. The document owns its undo stack; "modified" is the stack's distance from its
// clean state, so undoing back to the state last saved makes the document unmodified again.
// Views and editors read a document and send it commands; they hold no copy of its data.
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

signals:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);

private:
    QUndoStack m_undoStack;
    QString m_fileName;
    TextEncoding m_encoding = TextEncoding::Utf8;
};

} // namespace corvanel

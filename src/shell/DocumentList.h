#pragma once

#include "ui/DocumentWindow.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

namespace corvanel {

// The host's list of open document windows, their numbers, the file tabs of the file selector bar
// and the counter for the names of new documents. Knows nothing of widgets: the host shows the
// windows and mirrors the tabs in its tab strip.
class DocumentList {
    Q_DECLARE_TR_FUNCTIONS(DocumentList)

public:
    struct FileTab {
        QString key; // "K 3"
        QString caption;
    };

    // The file type filter of the open and save choosers for the two extension settings.
    static QString DialogFilter(const QString &cssExtension, const QString &webExtension);
    // A file opens as a style sheet exactly when its extension equals the style sheet extension
    // setting, letter case included; anything else opens as an HTML page.
    static DocumentKind KindForPath(const QString &path, const QString &cssExtension);
    // For tabs of the same caption (without regard to case) and different files, the end of each
    // file's folder path that tells it from the others ("css/" and "old/" for /site/css/site.css and
    // /site/old/site.css; as many folders as it takes); empty for every other tab. `paths` holds the
    // documents' files, empty for a document never saved.
    static std::vector<QString> DistinguishingFolders(const std::vector<QString> &captions,
                                                      const std::vector<QString> &paths);
    // The file tab key of a document number: "K " and the number.
    static QString TabKey(const QString &tag);

    // The running number of new documents; it only grows.
    int NextFileIDCounter() const { return m_nextFileIDCounter; }
    void IncreaseFileIDCounter() { ++m_nextFileIDCounter; }

    // OpenDocuments, in the order of opening.
    const std::vector<DocumentWindow *> &OpenDocuments() const { return m_documents; }
    bool AnyFormsLoaded() const { return !m_documents.empty(); }
    void Append(DocumentWindow *window);
    // The open document whose tab key is `key`; nullptr when none.
    DocumentWindow *DocumentForKey(const QString &key) const;
    bool Contains(const DocumentWindow *window) const;
    // The open document whose file is the file at the path (the same canonical path, or another
    // hard link of it); nullptr when none is.
    DocumentWindow *DocumentForFile(const QString &path) const;

    // Adds a tab for a window just shown, numbered with the smallest number from 1 that no open
    // document holds, and selects it. Returns the number as text.
    QString AddFileTab(const QString &caption);
    // Forgets the first open document with this number and removes the first tab with its key.
    // Returns the document forgotten (nullptr when none had the number).
    DocumentWindow *Closeform(const QString &fTag);
    // Forgets a window without asking it anything (a window destroyed without closing).
    bool Forget(const DocumentWindow *window);
    // Removes the first tab with this key; a missing tab is no error.
    void RemoveFileTab(const QString &key);
    // Gives the first tab whose caption equals OldName without regard to case the caption NewName.
    // Returns the index of the tab renamed, -1 when none matched.
    int RenameFile(const QString &OldName, const QString &NewName);
    // Selects the tab with this key; a missing tab is ignored. Returns the index selected, or -1.
    int SelectTab(const QString &key);

    const std::vector<FileTab> &Tabs() const { return m_tabs; }
    int SelectedTab() const { return m_selectedTab; }
    // Removes every tab (the host's load).
    void ClearTabs();

private:
    std::vector<DocumentWindow *> m_documents;
    std::vector<FileTab> m_tabs;
    int m_selectedTab = -1;
    int m_nextFileIDCounter = 0;
};

} // namespace corvanel

#pragma once

#include "shell/HelpContents.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;
class QUrl;

namespace corvanel {

// The help window: the contents of Corvanel's help on the left, the page on the right.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // Shows the help whose contents page is `indexPath`.
    explicit HelpWindow(const QString &indexPath, QWidget *parent = nullptr);

    QListWidget *Contents() const { return m_contents; }
    QTextBrowser *Browser() const { return m_browser; }
    // Shows the page of contents entry `row`.
    void ShowEntry(int row);
    // Shows a page of the help folder ("htmlpages.html"); false when the contents do not list it.
    bool ShowPage(const QString &file);

private:
    void pageChanged(const QUrl &url);

    QString m_folder;
    std::vector<HelpContents::Entry> m_entries;
    QListWidget *m_contents = nullptr;
    QTextBrowser *m_browser = nullptr;
};

// Opens Corvanel's help at its contents, or brings the open help window to the front. Silent when
// the help cannot be found.
void ShowHelp();
// The same, at one page of the help (a file the contents list); at the contents when it lists none.
void ShowHelpPage(const QString &file);
// The help window ShowHelp opened, while it is open.
HelpWindow *OpenHelpWindow();
// Closes the help window, if one is open.
void CloseHelp();

} // namespace corvanel

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace corvanel {

// Corvanel's help document: a folder of HTML pages whose first page, index.html, lists the others.
class HelpContents {
public:
    struct Entry {
        QString title;
        QString file; // relative to the help folder, as the contents page links it
    };

    static QString IndexFileName() { return QStringLiteral("index.html"); }

    // The folders searched for the help, in order: "help" beside the program, "help" beside the
    // program's folder (a build folder in the source tree), and the installed "share/corvanel/help".
    static QStringList SearchFolders(const QString &programFolder);
    // The path of the first index.html found in those folders; empty when there is none.
    static QString Locate(const QString &programFolder);

    // The contents of an index page: every link to a page of the help folder, in order, with its
    // text. Links elsewhere (with a scheme, or to an anchor only) are left out.
    static std::vector<Entry> ReadContents(const QString &indexHtml);
};

} // namespace corvanel

#pragma once

#include <QString>
#include <vector>

namespace corvanel {

// One META element of the header: the attribute word with its "=" ("NAME=", "HTTP-EQUIV=", or for
// an element with neither, its first attribute's name, such as "CHARSET="), its value and CONTENT.
struct MetaTagRow {
    QString MetaType;
    QString MetaVal;
    QString MetaContent;
    // The META element of the page the row was read from (0 for the first), -1 for a row the user
    // added. Rows are equal when they say the same, wherever they come from.
    qsizetype source = -1;

    friend bool operator==(const MetaTagRow &a, const MetaTagRow &b)
    {
        return a.MetaType == b.MetaType && a.MetaVal == b.MetaVal && a.MetaContent == b.MetaContent;
    }
};

// One LINK element of the header.
struct LinkRow {
    QString REL = QStringLiteral("Link item");
    QString HREF;
    QString LinkType;
    QString Title;
    // The LINK element of the page the row was read from (0 for the first), -1 for an added row.
    qsizetype source = -1;

    friend bool operator==(const LinkRow &a, const LinkRow &b)
    {
        return a.REL == b.REL && a.HREF == b.HREF && a.LinkType == b.LinkType && a.Title == b.Title;
    }
};

// The parts of a page's HEAD element that the header properties dialog edits.
struct HtmlHeader {
    QString title;
    QString soundUrl;
    QString soundLoop = QStringLiteral("1"); // as typed; not used while soundLoopInfinite
    bool soundLoopInfinite = false;
    QString baseLocation;
    QString targetFrame;
    std::vector<MetaTagRow> metaRows; // in page order
    std::vector<LinkRow> linkRows; // in page order
    QString styleBlock; // the STYLE element as read, "<STYLE" through its closing tag's ">"
    QString scriptBlock; // the SCRIPT element as read or edited
};

} // namespace corvanel

#pragma once

#include "css/colStyles.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace corvanel {

// What the preview asks the engine when the user inspects an element, and how the answer becomes the
// list of entries that style it. The engine itself says which selectors match the element
// (Element.matches), so every selector the engine reads is judged as the page is drawn; Corvanel
// weighs the matches (CascadeOrder).
class InspectQuery {
public:
    // One open style sheet: the address the preview serves it at, and its entries (a copy of the
    // list, which shares the entries: the answer may come after the sheet changed or closed).
    struct Sheet {
        QString url;
        colStyles entries;
    };
    // An entry that matches: the sheet's index in the list given, the entry's 0-based index in it.
    struct Hit {
        int sheet = 0;
        qsizetype entry = 0;
        friend bool operator==(const Hit &a, const Hit &b)
        {
            return a.sheet == b.sheet && a.entry == b.entry;
        }
    };
    // The engine's answer.
    struct Answer {
        bool valid = false; // the script ran and gave an answer of the expected form
        qsizetype at = -1; // the offset of the element's start tag (InspectTarget); -1 for none
        QString tagName; // the element's local name; empty when the point holds no element
        QStringList sheetUrls; // the style sheets of the page, in the page's order
        QList<QList<bool>> matched; // for each selector list asked about, each selector's answer
    };

    explicit InspectQuery(std::vector<Sheet> sheets);
    const std::vector<Sheet> &sheets() const { return m_sheets; }

    // The script for the element at the point (CSS pixels from the viewport's top left corner), or
    // the nearest element above it whose start tag is marked. Its value is the answer read() reads.
    QString script(QPointF point) const;
    static Answer read(const QVariant &result);

    // The entries of the sheets the page uses that match, the one that wins first. A sheet the page
    // does not use is left out, however its selectors match.
    std::vector<Hit> hits(const Answer &answer) const;

private:
    std::vector<Sheet> m_sheets;
    QList<QStringList> m_selectors; // every entry's selectors, sheet after sheet
    std::vector<qsizetype> m_firstList; // where each sheet's entries begin in m_selectors
};

} // namespace corvanel

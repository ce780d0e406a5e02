#pragma once

#include "css/SelectorText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvanel {

// The entries of a page's style sheets that match one element, in the order the cascade gives them
// weight: the heaviest selector first, and of two equally heavy ones the later (the later sheet of
// the page, or the later entry of one sheet). Declarations marked !important, which reverse part of
// this order for themselves, are not looked at: the order is that of the entries.
class CascadeOrder {
public:
    struct Match {
        int sheet = 0; // the sheet's place among the page's style sheets, 0 the first
        qsizetype entry = 0; // the entry's place in its sheet
        Specificity specificity; // of the heaviest of its selectors that match
    };

    // An entry whose selector list is `selectors`; matched[i] tells whether SplitSelectorList's
    // i-th selector matches the element. An entry none of whose selectors match is not added.
    void add(int sheet, qsizetype entry, const QString &selectors, const QList<bool> &matched);
    // The same with the list split already.
    void add(int sheet, qsizetype entry, const QStringList &selectors, const QList<bool> &matched);
    // An entry that matches with this specificity.
    void add(const Match &match);

    // The matches, the one that wins first.
    std::vector<Match> ordered() const;

private:
    std::vector<Match> m_matches;
};

} // namespace corvanel

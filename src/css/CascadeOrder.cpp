#include "css/CascadeOrder.h"

#include <algorithm>

namespace corvanel {

void CascadeOrder::add(int sheet, qsizetype entry, const QString &selectors, const QList<bool> &matched)
{
    add(sheet, entry, SplitSelectorList(selectors), matched);
}

void CascadeOrder::add(int sheet, qsizetype entry, const QStringList &list, const QList<bool> &matched)
{
    bool any = false;
    Specificity heaviest;
    for (qsizetype i = 0; i < list.size() && i < matched.size(); ++i) {
        if (!matched[i])
            continue;
        const Specificity specificity = SelectorSpecificity(list[i]);
        heaviest = any ? std::max(heaviest, specificity) : specificity;
        any = true;
    }
    if (any)
        add(Match { sheet, entry, heaviest });
}

void CascadeOrder::add(const Match &match)
{
    m_matches.push_back(match);
}

std::vector<CascadeOrder::Match> CascadeOrder::ordered() const
{
    std::vector<Match> matches = m_matches;
    std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        if (a.specificity != b.specificity)
            return b.specificity < a.specificity;
        if (a.sheet != b.sheet)
            return a.sheet > b.sheet;
        return a.entry > b.entry;
    });
    return matches;
}

} // namespace corvanel

#pragma once

#include "css/colStyles.h"

#include <QString>
#include <QStringList>

namespace corvanel {

// A page that shows what a style sheet does when the user has not chosen a page of their own for it:
// for each entry whose selector is an element, a class or an id, or a compound of them ("p.note",
// "h1#top"), one sample carrying that selector, in the order of the sheet; each selector of a list
// ("h1, h2") gets its own. The sample's text is its selector, so the user sees which entry styles
// what. An element that needs a parent to show (li, td, option) stands in one; an element that shows
// nothing by itself (img, br, script, head) or cannot stand in a page body is left out, and so is
// every selector that would need more (a combinator, a pseudo-class, an attribute). A selector seen
// before gets no second sample. The page links the sheet at `sheetUrl`, or, without an address (a
// sheet never saved, a STYLE block), holds `sheetText` in a STYLE element of its own. The user's text
// reaches the markup only escaped.
class SpecimenPage {
public:
    SpecimenPage(const colStyles &entries, const QString &sheetUrl, const QString &title,
                 const QString &sheetText = QString());

    // The whole page.
    const QString &html() const { return m_html; }
    // The selectors that got a sample, in their order (as the sample's text shows them).
    const QStringList &shownSelectors() const { return m_shown; }

private:
    QString m_html;
    QStringList m_shown;
};

} // namespace corvanel

#pragma once

#include "core/TextChange.h"

#include <QString>

namespace corvanel {

// What a search looks for besides the text itself.
struct FindOptions {
    // Letter case counts ("P" does not find "p").
    bool matchCase = false;
    // A match has no letter, digit or "_" just before or after it.
    bool wholeWord = false;
    // A search that reaches the end (or, backwards, the start) goes on from the other end.
    bool wrapAround = true;
};

// One match of a search: `start` (0-based) and `length`; start is -1 when nothing was found.
// `wrapped` tells that the search went past the end (or the start) of the text to find it.
struct FindMatch {
    qsizetype start = -1;
    qsizetype length = 0;
    bool wrapped = false;

    bool found() const { return start >= 0; }
    qsizetype end() const { return start + length; }
};

// Replace all's one change of the text and the number of matches it replaced. The change is empty
// when nothing matched.
struct Replacement {
    TextChange change;
    qsizetype count = 0;
};

// Finds a sought text in a text, forwards and backwards from a position, counts the matches and
// makes the changes that replace them. Matches never overlap when they are counted or replaced: each
// one is looked for after the end of the one before. The sought text is taken as it stands; an
// empty one finds nothing. Every operation is linear in the text.
class TextFinder {
public:
    TextFinder() = default;
    TextFinder(const QString &sought, const FindOptions &options) : m_sought(sought), m_options(options) { }

    const QString &sought() const { return m_sought; }
    void setSought(const QString &sought) { m_sought = sought; }
    const FindOptions &options() const { return m_options; }
    void setOptions(const FindOptions &options) { m_options = options; }

    // The first match that starts at or after `from`; with wrap around, else the first match of the
    // text (wrapped).
    FindMatch findNext(const QString &text, qsizetype from) const;
    // The last match that starts before `before`; with wrap around, else the last match of the text
    // (wrapped).
    FindMatch findPrevious(const QString &text, qsizetype before) const;

    // True when the stretch of the text is exactly a match (the selection a Replace acts on).
    bool isMatchAt(const QString &text, qsizetype start, qsizetype length) const;

    // The number of matches in the text.
    qsizetype count(const QString &text) const;
    // How many matches start before the position: a match that starts there is number index + 1.
    qsizetype countBefore(const QString &text, qsizetype position) const;

    // The change that puts `with` in place of every match, as one change: it runs from the start of
    // the first match to the end of the last, and what stands between the matches is kept.
    Replacement replaceAll(const QString &text, const QString &with) const;

private:
    // The first match at or after from, without wrapping; -1 when there is none.
    qsizetype nextFrom(const QString &text, qsizetype from) const;
    // The last match that starts before `before`, without wrapping; -1 when there is none.
    qsizetype previousBefore(const QString &text, qsizetype before) const;
    bool wholeWordAt(const QString &text, qsizetype start) const;
    Qt::CaseSensitivity caseSensitivity() const;

    QString m_sought;
    FindOptions m_options;
};

} // namespace corvanel

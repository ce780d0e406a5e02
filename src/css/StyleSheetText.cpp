#include "css/StyleSheetText.h"

#include "core/AsciiSearch.h"
#include "css/CssScanner.h"
#include "css/clsStyleFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace corvanel {

namespace {

using Token = CssScanner::Token;

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// A STYLE tag mark counts only as a whole tag name: "<STYLESHEET" or "<style0" is another tag.
qsizetype indexOfStyleTag(const QString &text, QLatin1String mark, qsizetype from = 0)
{
    for (qsizetype at = IndexOfUpperMark(text, mark, from); at >= 0;
         at = IndexOfUpperMark(text, mark, at + 1)) {
        const qsizetype next = at + mark.size();
        if (next >= text.size())
            return at;
        const QChar c = text.at(next);
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char(':'))
            return at;
    }
    return -1;
}

// Past spaces, closed comments and the HTML comment marks that may stand between entries.
qsizetype skipBetween(const QString &text, qsizetype at, qsizetype end)
{
    while (at < end) {
        const QChar c = text.at(at);
        if (isSpace(c)) {
            ++at;
        } else if (c == QLatin1Char('/') && at + 1 < end && text.at(at + 1) == QLatin1Char('*')) {
            const qsizetype close = text.indexOf(QLatin1String("*/"), at + 2);
            if (close < 0 || close + 2 > end)
                return at;
            at = close + 2;
        } else if (QStringView(text).mid(at, end - at).startsWith(QLatin1String("<!--"))) {
            at += 4;
        } else if (QStringView(text).mid(at, end - at).startsWith(QLatin1String("-->"))) {
            at += 3;
        } else {
            return at;
        }
    }
    return at;
}

qsizetype trimBack(const QString &text, qsizetype from, qsizetype end)
{
    while (end > from && isSpace(text.at(end - 1)))
        --end;
    return end;
}

qsizetype lineOf(const QString &text, qsizetype at)
{
    return QStringView(text).left(at).count(QLatin1Char('\n')) + 1;
}

struct Piece {
    qsizetype start; // just after the previous piece
    qsizetype open; // "{", or the statement's ";"
    qsizetype end; // the matching "}", or the ";"
    bool statement;
    bool nested;
};

struct Comment {
    qsizetype start;
    qsizetype close; // the "*/", -1 when never closed
};

// The text with its line breaks made the given ones.
QString withLineBreaks(const QString &text, const QString &lineBreak)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (lineBreak != QLatin1String("\n"))
        out.replace(QLatin1Char('\n'), lineBreak);
    return out;
}

// The spaces and tabs before the entry on its line, when nothing else stands there.
QString indentOf(const QString &text, qsizetype start)
{
    qsizetype at = start;
    while (at > 0 && (text.at(at - 1) == QLatin1Char(' ') || text.at(at - 1) == QLatin1Char('\t')))
        --at;
    if (at > 0 && text.at(at - 1) != QLatin1Char('\n') && text.at(at - 1) != QLatin1Char('\r'))
        return QString();
    return text.mid(at, start - at);
}

// An entry written as the editor composes it: the name, a line break, the indentation and the
// definition.
QString composedEntry(const QString &name, const QString &definition, const QString &indent,
                      const QString &lineBreak)
{
    const QString body = definition.isEmpty() ? QStringLiteral("{ }") : definition;
    return name + lineBreak + indent + withLineBreaks(body, lineBreak);
}

} // namespace

QString LineBreakOf(QStringView text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    return lf > 0 && text.at(lf - 1) == QLatin1Char('\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

bool StyleSheetText::HoldsStyleBlock(const QString &text)
{
    const qsizetype from = IndexOfUpperMark(text, QLatin1String("<"));
    return from >= 0 && indexOfStyleTag(text, QLatin1String("<STYLE"), from) >= 0;
}

namespace {

// What a walk over the rules found: the pieces (entries, lone ";"), the comments, and how it ended.
struct Walk {
    std::vector<Piece> pieces;
    std::vector<Comment> comments;
    qsizetype depth = 0;
    qsizetype open = -1; // the "{" of the last block opened at depth 0
    qsizetype stray = -1; // the first "}" without its "{"
    qsizetype restStart = 0; // just after the last piece
    bool parensClosed = true;
    bool stopped = false; // the walk ended where `stop` said
};

// Walks the rules from `from` (a position outside comments, strings and blocks) to `end`: braces are
// matched, statements found, comments noted; marks inside comments, strings and (with parensHide)
// parentheses, and escaped ones, do not count. After each piece `stop(end of the piece)` may end the
// walk there.
template <typename Stop>
void WalkRules(const QString &r, qsizetype from, qsizetype end, bool parensHide, Walk &w, Stop stop)
{
    qsizetype pieceStart = from;
    bool nested = false;
    CssScanner scanner(QStringView(r).left(end), from);
    constexpr unsigned outside = CssScanner::Parentheses | CssScanner::Braces | CssScanner::Semicolons;
    constexpr unsigned inside = CssScanner::Parentheses | CssScanner::Braces;
    const auto next = [&] {
        if (parensHide)
            return w.depth > 0 ? scanner.next<inside>() : scanner.next<outside>();
        return w.depth > 0 ? scanner.next<inside & ~CssScanner::Parentheses>()
                           : scanner.next<outside & ~CssScanner::Parentheses>();
    };
    for (Token token = next(); token != Token::End; token = next()) {
        if (token == Token::Comment) {
            w.comments.push_back({ scanner.start(), scanner.closed() ? scanner.end() - 2 : -1 });
            continue;
        }
        if (parensHide && scanner.parenDepth() > 0)
            continue;
        const qsizetype i = scanner.start();
        bool ended = false;
        if (token == Token::OpenBrace) {
            if (w.depth == 0) {
                w.open = i;
                nested = false;
            } else {
                nested = true;
            }
            ++w.depth;
        } else if (token == Token::CloseBrace) {
            if (w.depth == 0) {
                if (w.stray < 0)
                    w.stray = i;
            } else if (--w.depth == 0) {
                w.pieces.push_back({ pieceStart, w.open, i, false, nested });
                ended = true;
            }
        } else if (w.depth == 0 && scanner.isStatementEnd(token)) {
            w.pieces.push_back({ pieceStart, i, i, true, false });
            ended = true;
        }
        if (ended) {
            pieceStart = i + 1;
            if (stop(i + 1)) {
                w.stopped = true;
                break;
            }
        }
    }
    w.restStart = pieceStart;
    w.parensClosed = !parensHide || w.stopped || scanner.parenDepth() == 0;
}

// The text from start to stop as one entry kept as read.
SheetEntry UnreadEntry(qsizetype start, qsizetype stop)
{
    return SheetEntry(SheetEntry::Unread, start, stop);
}

// What the list shows of text kept as read: its first line as the name, and its first comment (up
// to the end of its line when it is never closed). `closedAt`/`closedEnd` receive the span of a
// closed comment, -1 without one.
void UnreadPieces(const QString &r, qsizetype start, qsizetype stop, QString *name, QString *comment,
                  qsizetype &closedAt, qsizetype &closedEnd)
{
    closedAt = closedEnd = -1;
    const QStringView piece = QStringView(r).mid(start, stop - start);
    if (name) {
        const qsizetype lineEnd = piece.indexOf(QLatin1Char('\n'));
        *name = piece.left(lineEnd < 0 ? piece.size() : lineEnd).trimmed().toString();
    }
    const qsizetype c = piece.indexOf(QLatin1String("/*"));
    if (c < 0)
        return;
    const qsizetype close = piece.indexOf(QLatin1String("*/"), c + 2);
    if (close >= 0) {
        closedAt = start + c;
        closedEnd = start + close + 2;
        if (comment)
            *comment = piece.mid(c, close + 2 - c).toString();
    } else if (comment) {
        const qsizetype lf = piece.indexOf(QLatin1Char('\n'), c);
        *comment = piece.mid(c, (lf < 0 ? piece.size() : lf) - c).trimmed().toString();
    }
}

// True for a statement piece that is only its ";" (with spaces and comments before it): no entry.
bool IsLoneSemicolon(const QString &r, const Piece &piece)
{
    return piece.statement
        && clsStyleFile::CleanStyleName(r.mid(piece.start, piece.end - piece.start + 1))
        == QLatin1String(";");
}

// The entries of the pieces [begin, end), appended to `out`, each noting whether the list shows a
// comment with it. `comments`: the comments the walk met, in order, from before the first piece on.
// `firstOfText`: the first piece that is an entry is the text's first; `lastBound`: where the
// comment of the last piece must start before (the next entry's "{" or ";"; -1 for none). The
// hidden entry is taken into `sheet` when it has none yet. Returns how many pieces were entries
// (the hidden one included).
std::size_t AppendEntries(StyleSheetText &sheet, std::deque<SheetEntry> &out, const Piece *begin,
                          const Piece *end, const std::vector<Comment> &comments, bool firstOfText,
                          qsizetype lastBound)
{
    const QString &r = sheet.text;
    // Pieces that are only their ";" are no entries.
    std::vector<const Piece *> named;
    named.reserve(std::size_t(end - begin));
    for (const Piece *piece = begin; piece != end; ++piece)
        if (!IsLoneSemicolon(r, *piece))
            named.push_back(piece);

    // Each entry's comment: the first comment after its end and before the next entry's "{" or ";";
    // the first entry also takes one before its name (which comes first) and, with none before or
    // after it, the first one inside its definition.
    std::size_t nextComment = 0;
    const auto usable = [&](std::size_t index, qsizetype bound) {
        return index < comments.size() && comments[index].close >= 0
            && (bound < 0 || comments[index].start < bound);
    };
    const QString hiddenText = clsStyleFile::HiddenPlaceholderText();
    for (std::size_t k = 0; k < named.size(); ++k) {
        const Piece &piece = *named[k];
        const qsizetype bound = k + 1 < named.size() ? named[k + 1]->open : lastBound;
        std::size_t chosen = comments.size();
        if (k == 0 && firstOfText) {
            while (nextComment < comments.size() && comments[nextComment].start < piece.start)
                ++nextComment;
            const std::size_t first = nextComment;
            if (usable(first, piece.open)) {
                chosen = first;
            } else {
                std::size_t after = first;
                while (after < comments.size() && comments[after].start <= piece.end)
                    ++after;
                chosen = usable(after, bound) ? after : usable(first, bound) ? first : comments.size();
            }
        } else {
            while (nextComment < comments.size() && comments[nextComment].start <= piece.end)
                ++nextComment;
            if (usable(nextComment, bound))
                chosen = nextComment;
        }
        const qsizetype start = skipBetween(r, piece.start, piece.open);
        SheetEntry entry(SheetEntry::Statement, start, piece.end + 1);
        if (!piece.statement) {
            entry.kind = piece.nested ? SheetEntry::Nested : SheetEntry::Rule;
            if (sheet.hiddenStart < 0 && !piece.nested
                && QStringView(r).mid(piece.open, piece.end - piece.open + 1) == hiddenText
                && clsStyleFile::CleanStyleName(r.mid(piece.start, piece.open - piece.start))
                    == clsStyleFile::HiddenPlaceholderName()) {
                sheet.hiddenStart = entry.start;
                sheet.hiddenEnd = entry.end;
                continue;
            }
        }
        // The first comment after the entry is found again from its end when it is asked for; only
        // the text's first entry may take one before that.
        if (chosen < comments.size() && comments[chosen].start > piece.end)
            entry.commented = true;
        else if (chosen < comments.size())
            sheet.leadComment = { entry.start, comments[chosen].start };
        out.push_back(entry);
    }
    return named.size();
}

// Where the problem of unmatched braces starts: the first stray "}" or the unclosed block.
qsizetype ProblemAt(qsizetype stray, qsizetype unclosed)
{
    if (stray < 0)
        return unclosed;
    return unclosed < 0 ? stray : std::min(stray, unclosed);
}

// Where the "{" of a block stands: the first one after the start of its selector outside comments,
// strings and (when they hide braces) parentheses, as the walk found it.
qsizetype BlockOpen(const QString &r, qsizetype start, qsizetype end, bool parensHide)
{
    CssScanner scanner(QStringView(r).left(end), start);
    constexpr unsigned marks = CssScanner::Parentheses | CssScanner::Braces;
    for (;;) {
        const Token token = parensHide ? scanner.next<marks>() : scanner.next<CssScanner::Braces>();
        if (token == Token::End)
            return end;
        if (token == Token::OpenBrace && (!parensHide || scanner.parenDepth() == 0))
            return scanner.start();
    }
}

// Where an entry's "{" or ";" stands, which bounds the comment of the entry before it; the entry's
// start for text kept as read.
qsizetype OpenAt(const StyleSheetText &sheet, SheetEntry::Kind kind, qsizetype start, qsizetype end)
{
    switch (kind) {
    case SheetEntry::Statement: return end - 1;
    case SheetEntry::Unread: return start;
    default: return BlockOpen(sheet.text, start, end, sheet.parenthesesHide);
    }
}

// The comment the reader chose for an entry, "/*" through "*/", in [from, to); false without one.
bool CommentOf(const StyleSheetText &sheet, const SheetEntry &entry, qsizetype &from, qsizetype &to)
{
    from = -1;
    if (entry.start == sheet.leadComment.entryStart) {
        from = sheet.leadComment.start;
    } else if (entry.commented) {
        // The first comment after the entry's end, as the walk met it.
        CssScanner scanner(QStringView(sheet.text).left(sheet.rulesEnd), entry.end);
        for (Token token = scanner.next<0>(); token != Token::End && from < 0; token = scanner.next<0>())
            if (token == Token::Comment)
                from = scanner.start();
    }
    if (from < 0)
        return false;
    // The comment ends at the first "*/" after its "/*": the reader takes only closed ones.
    to = sheet.text.indexOf(QLatin1String("*/"), from + 2) + 2;
    return true;
}

// Where the piece of the entry began for the walk: just after the piece before it (an entry, the
// hidden entry, or a lone ";"), or at the start of the rules. Its name is read from there.
qsizetype PieceStart(const StyleSheetText &sheet, std::size_t index)
{
    const SheetEntry &entry = sheet.entries[index];
    qsizetype from = index > 0 ? qsizetype(sheet.entries[index - 1].end) : sheet.rulesStart;
    if (sheet.hiddenStart >= from && sheet.hiddenEnd <= entry.start)
        from = sheet.hiddenEnd;
    // Between the two only spaces, comments, HTML comment marks and lone ";" stand.
    CssScanner scanner(QStringView(sheet.text).left(entry.start), from);
    for (Token token = scanner.next<CssScanner::Semicolons>(); token != Token::End;
         token = scanner.next<CssScanner::Semicolons>())
        if (token == Token::Semicolon)
            from = scanner.end();
    return from;
}

void Shift(SheetEntry &entry, qsizetype delta)
{
    entry.start += delta;
    entry.end += delta;
}

} // namespace

StyleSheetText StyleSheetText::Read(const QString &text, bool readAsCss)
{
    StyleSheetText sheet;
    sheet.text = text;
    sheet.lineBreak = LineBreakOf(text);
    sheet.readAsCss = readAsCss;
    const QString &r = sheet.text;
    qsizetype begin = 0;
    qsizetype end = r.size();

    // The STYLE block: in a page the first one in its HEAD, else the first one.
    qsizetype from = IndexOfUpperMark(r, QLatin1String("<"));
    if (from >= 0 && IndexOfUpperMark(r, QLatin1String("<HTML>"), from) >= 0) {
        const qsizetype h = IndexOfUpperMark(r, QLatin1String("<HEAD>"), from);
        if (h >= 0)
            from = h;
    }
    const qsizetype s = from < 0 ? -1 : indexOfStyleTag(r, QLatin1String("<STYLE"), from);
    if (s >= 0) {
        sheet.form = SheetForm::StyleBlock;
        const qsizetype g = r.indexOf(QLatin1Char('>'), s);
        sheet.headerStart = s;
        sheet.headerEnd = g >= 0 ? g + 1 : r.size();
        sheet.header = r.mid(s, sheet.headerEnd - s);
        const qsizetype e = indexOfStyleTag(r, QLatin1String("</STYLE"), sheet.headerEnd);
        begin = sheet.headerEnd;
        end = e >= 0 ? e : r.size();
        // The rules stand inside "<!--" and "-->" when the block has them.
        qsizetype first = begin;
        while (first < end && isSpace(r.at(first)))
            ++first;
        if (QStringView(r).mid(first, end - first).startsWith(QLatin1String("<!--"))) {
            begin = first + 4;
            const qsizetype last = trimBack(r, begin, end);
            if (last - begin >= 3 && QStringView(r).mid(last - 3, 3) == QLatin1String("-->"))
                end = last - 3;
        }
    }
    sheet.rulesStart = begin;
    sheet.rulesEnd = end;

    if (sheet.form == SheetForm::Css && !readAsCss) {
        const qsizetype first = skipBetween(r, 0, end);
        if (first < end)
            sheet.entries.push_back(UnreadEntry(first, trimBack(r, first, end)));
        return sheet;
    }

    // The entries are made as the walk goes, a batch of pieces at a time, so that the pieces of a
    // long sheet are never all held. The last piece of a batch waits for the next one: it bounds the
    // comment of the piece before it.
    constexpr std::size_t batch = 4096;
    Walk w;
    bool firstOfText = true;
    const auto flush = [&](qsizetype) {
        if (w.pieces.size() < batch || IsLoneSemicolon(r, w.pieces.back()))
            return false;
        const Piece last = w.pieces.back();
        const Piece *pieces = w.pieces.data();
        if (AppendEntries(sheet, sheet.entries, pieces, pieces + w.pieces.size() - 1, w.comments, firstOfText,
                          last.open)
            > 0)
            firstOfText = false;
        w.pieces.assign(1, last);
        // The comments before the last piece can no longer be chosen.
        w.comments.erase(w.comments.begin(),
                         std::find_if(w.comments.begin(), w.comments.end(),
                                      [&last](const Comment &c) { return c.start >= last.start; }));
        return false;
    };
    WalkRules(r, begin, end, true, w, flush);
    if (!w.parensClosed) {
        // A "(" never closed would hide every brace after it, so then the text is walked once more
        // with parentheses hiding nothing.
        w = Walk();
        sheet.entries.clear();
        sheet.leadComment = {};
        sheet.hiddenStart = sheet.hiddenEnd = -1;
        firstOfText = true;
        WalkRules(r, begin, end, false, w, flush);
        sheet.parenthesesHide = false;
    }
    sheet.strayAt = w.stray;
    if (w.depth > 0) {
        sheet.unclosedOpen = w.open;
        sheet.unclosedAt = skipBetween(r, w.restStart, end);
    }
    const qsizetype problem = ProblemAt(sheet.strayAt, sheet.unclosedAt);
    if (problem >= 0) {
        sheet.bracesMatch = false;
        sheet.problemLine = lineOf(r, problem);
    }
    AppendEntries(sheet, sheet.entries, w.pieces.data(), w.pieces.data() + w.pieces.size(), w.comments,
                  firstOfText, sheet.unclosedOpen);
    const qsizetype rest = skipBetween(r, w.restStart, end);
    if (rest < end)
        sheet.entries.push_back(UnreadEntry(rest, trimBack(r, rest, end)));
    return sheet;
}

EntrySplice StyleSheetText::Apply(const TextChange &change)
{
    const qsizetype oldCount = qsizetype(entries.size());
    const auto readAll = [this, &change, oldCount] {
        QString t = std::move(text);
        change.applyTo(t);
        *this = Read(t, readAsCss);
        return EntrySplice { 0, oldCount, qsizetype(entries.size()) };
    };
    const qsizetype pos = change.position;
    const qsizetype removedEnd = pos + change.removed.size();
    const qsizetype delta = change.inserted.size() - change.removed.size();
    // Only inside the rules, away from anything that could make or end a STYLE block, in a text
    // walked the usual way with its hidden entry (if any) before the change: otherwise everything is
    // read again.
    const auto holdsTagMark = [](QStringView t) {
        return t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'));
    };
    if (!readAsCss && form == SheetForm::Css)
        return readAll();
    if (pos < rulesStart || removedEnd > rulesEnd)
        return readAll();
    // A tag mark ("<STYLE", "</STYLE", "<HTML>", "<HEAD>") made or unmade by the change starts in it
    // or just before it; a block's closing "-->" is made by a ">" in it or just after it.
    constexpr qsizetype before = 8;
    const qsizetype windowStart = std::max<qsizetype>(0, pos - before);
    if (change.inserted.contains(QLatin1Char('<')) || change.removed.contains(QLatin1Char('<'))
        || QStringView(text).mid(windowStart, pos - windowStart).contains(QLatin1Char('<')))
        return readAll();
    if (form == SheetForm::StyleBlock && QStringView(text).mid(rulesEnd, 3) != QLatin1String("-->")
        && (holdsTagMark(change.inserted) || holdsTagMark(change.removed)
            || QStringView(text).mid(removedEnd, 3).contains(QLatin1Char('>'))))
        return readAll();

    // The entries from the one before the first that the change touches are read again, from the end
    // of the entry before that, until a piece ends where an old entry ended after the change: from
    // there on the text and the walk are the same as before.
    std::size_t touched = 0;
    {
        std::size_t lo = 0;
        std::size_t hi = entries.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (entries[mid].end < pos)
                lo = mid + 1;
            else
                hi = mid;
        }
        touched = lo;
    }
    std::size_t first = touched > 0 ? touched - 1 : 0;
    // Text kept as read may hold the comment the entry before it takes once the comment is closed.
    if (first > 0 && first < entries.size() && entries[first].kind == SheetEntry::Unread)
        --first;
    const qsizetype from = first > 0 ? entries[first - 1].end : rulesStart;
    if (hiddenStart >= 0 && hiddenEnd > from)
        return readAll();
    const qsizetype oldStray = strayAt;
    const qsizetype oldProblem = ProblemAt(strayAt, unclosedAt);
    const qsizetype oldLine = problemLine;
    const qsizetype oldLinesChange = change.inserted.count(QLatin1Char('\n'))
        - change.removed.count(QLatin1Char('\n'));

    change.applyTo(text);
    const qsizetype newRulesEnd = rulesEnd + delta;
    std::size_t next = touched; // the old entry whose end the walk may meet
    std::size_t synced = entries.size(); // the old entry the walk met
    // The entries after the one met read as before only while the first of the text stays before
    // them: from the start of the rules the walk must have met an entry of its own first.
    bool named = first > 0;
    Walk w;
    const auto stop = [&](qsizetype pieceEnd) {
        if (!named) {
            const Piece &piece = w.pieces.back();
            named = !piece.statement
                || clsStyleFile::CleanStyleName(text.mid(piece.start, piece.end - piece.start + 1))
                    != QLatin1String(";");
            if (!named)
                return false;
        }
        while (next < entries.size()
               && (entries[next].kind == SheetEntry::Unread || entries[next].end < removedEnd
                   || entries[next].end + delta < pieceEnd))
            ++next;
        if (next < entries.size() && entries[next].end + delta == pieceEnd) {
            synced = next;
            return true;
        }
        return false;
    };
    if (!parenthesesHide) {
        // Walked with parentheses hiding nothing, for a "(" was never closed: once the parentheses
        // match again the whole text is read the usual way. Counting them is one light pass.
        CssScanner parens(QStringView(text).left(newRulesEnd), rulesStart);
        while (parens.next<CssScanner::Parentheses>() != Token::End) { }
        if (parens.parenDepth() == 0) {
            *this = Read(text, readAsCss);
            return { 0, oldCount, qsizetype(entries.size()) };
        }
    }
    WalkRules(text, from, newRulesEnd, parenthesesHide, w, stop);
    if (!w.parensClosed) {
        // An unclosed "(": the whole text is walked without parentheses hiding anything.
        *this = Read(text, readAsCss);
        return { 0, oldCount, qsizetype(entries.size()) };
    }

    if (w.stopped && w.stray < 0 && oldStray >= from && oldStray < entries[synced].end) {
        // The first stray "}" stood in the text read again and is gone: a later one is not known.
        *this = Read(text, readAsCss);
        return { 0, oldCount, qsizetype(entries.size()) };
    }

    std::deque<SheetEntry> fresh;
    if (w.stopped) {
        // The comment of the last piece read may stand after it: the comments up to the next entry's
        // "{" or ";" are looked at too.
        qsizetype bound = -1;
        if (synced + 1 < entries.size() && entries[synced + 1].kind != SheetEntry::Unread) {
            const SheetEntry &after = entries[synced + 1];
            bound = OpenAt(*this, after.kind, after.start + delta, after.end + delta);
        } else if (unclosedOpen >= 0)
            bound = unclosedOpen + delta;
        const qsizetype after = w.pieces.back().end + 1;
        CssScanner scanner(QStringView(text).left(newRulesEnd), after);
        for (Token token = scanner.next<0>(); token != Token::End; token = scanner.next<0>()) {
            if (bound >= 0 && scanner.start() >= bound)
                break;
            if (token == Token::Comment) {
                w.comments.push_back({ scanner.start(), scanner.closed() ? scanner.end() - 2 : -1 });
                break;
            }
        }
        if (from == rulesStart)
            leadComment = {};
        AppendEntries(*this, fresh, w.pieces.data(), w.pieces.data() + w.pieces.size(), w.comments,
                      from == rulesStart, bound);
        for (auto it = entries.begin() + qsizetype(synced + 1); it != entries.end(); ++it)
            Shift(*it, delta);
        // The walk after the entry met goes as before: its stray brace and unclosed block with it.
        if (unclosedOpen >= 0) {
            unclosedOpen += delta;
            unclosedAt += delta;
        }
        if (oldStray >= 0 && oldStray < from)
            strayAt = oldStray;
        else if (w.stray >= 0)
            strayAt = w.stray;
        else
            strayAt = oldStray >= 0 ? oldStray + delta : -1;
    } else {
        // The walk went to the end of the rules: what follows the last piece is read as Read does.
        unclosedOpen = -1;
        unclosedAt = -1;
        if (w.depth > 0) {
            unclosedOpen = w.open;
            unclosedAt = skipBetween(text, w.restStart, newRulesEnd);
        }
        strayAt = oldStray >= 0 && oldStray < from ? oldStray : w.stray;
        if (from == rulesStart)
            leadComment = {};
        AppendEntries(*this, fresh, w.pieces.data(), w.pieces.data() + w.pieces.size(), w.comments,
                      from == rulesStart, unclosedOpen);
        const qsizetype rest = skipBetween(text, w.restStart, newRulesEnd);
        if (rest < newRulesEnd)
            fresh.push_back(UnreadEntry(rest, trimBack(text, rest, newRulesEnd)));
        synced = entries.size() - 1;
        if (entries.empty())
            synced = 0;
    }
    const std::size_t last = entries.empty() ? 0 : std::min(synced + 1, entries.size());
    const qsizetype replaced = qsizetype(last) - qsizetype(first);
    entries.erase(entries.begin() + qsizetype(first), entries.begin() + qsizetype(last));
    entries.insert(entries.begin() + qsizetype(first), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    rulesEnd = newRulesEnd;
    lineBreak = LineBreakOf(text);

    const qsizetype problem = ProblemAt(strayAt, unclosedAt);
    bracesMatch = problem < 0;
    if (problem < 0)
        problemLine = 0;
    else if (problem == oldProblem && problem < pos)
        problemLine = oldLine;
    else if (oldProblem >= removedEnd && problem == oldProblem + delta)
        problemLine = oldLine + oldLinesChange;
    else
        problemLine = lineOf(text, problem);
    return { qsizetype(first), replaced, qsizetype(fresh.size()) };
}

EntrySpans StyleSheetText::SpansOf(qsizetype index) const
{
    const SheetEntry &entry = entries[std::size_t(index)];
    EntrySpans spans;
    spans.start = spans.nameStart = entry.start;
    spans.end = entry.end;
    switch (entry.kind) {
    case SheetEntry::Unread:
        spans.nameEnd = entry.end;
        spans.definitionStart = spans.definitionEnd = entry.start;
        UnreadPieces(text, entry.start, entry.end, nullptr, nullptr, spans.commentStart, spans.commentEnd);
        return spans;
    case SheetEntry::Statement:
        spans.nameEnd = spans.definitionStart = spans.definitionEnd = entry.end;
        break;
    default:
        spans.definitionStart = BlockOpen(text, entry.start, entry.end, parenthesesHide);
        spans.definitionEnd = entry.end;
        spans.nameEnd = trimBack(text, entry.start, spans.definitionStart);
        break;
    }
    qsizetype from = -1;
    qsizetype to = -1;
    if (CommentOf(*this, entry, from, to)) {
        spans.commentStart = from;
        spans.commentEnd = to;
    }
    return spans;
}

QString StyleSheetText::NameOf(qsizetype index) const
{
    const SheetEntry &entry = entries[std::size_t(index)];
    if (entry.kind == SheetEntry::Unread) {
        QString name;
        qsizetype at = -1;
        qsizetype end = -1;
        UnreadPieces(text, entry.start, entry.end, &name, nullptr, at, end);
        return name;
    }
    const qsizetype from = PieceStart(*this, std::size_t(index));
    const qsizetype to = entry.kind == SheetEntry::Statement
        ? qsizetype(entry.end)
        : BlockOpen(text, entry.start, entry.end, parenthesesHide);
    return clsStyleFile::CleanStyleName(text.mid(from, to - from));
}

std::shared_ptr<clsStyle> StyleSheetText::StyleOf(qsizetype index) const
{
    const SheetEntry &entry = entries[std::size_t(index)];
    QString comment;
    if (entry.kind == SheetEntry::Unread) {
        QString name;
        qsizetype at = -1;
        qsizetype end = -1;
        UnreadPieces(text, entry.start, entry.end, &name, &comment, at, end);
        return clsStyle::CreateStatement(name, comment);
    }
    // The comment as the reader took it: up to its "*/", which the entry puts back.
    qsizetype from = -1;
    qsizetype to = -1;
    if (CommentOf(*this, entry, from, to))
        comment = text.mid(from, to - 2 - from);
    if (entry.kind == SheetEntry::Statement)
        return clsStyle::CreateStatement(NameOf(index), comment);
    const qsizetype open = BlockOpen(text, entry.start, entry.end, parenthesesHide);
    return clsStyle::Create(NameOf(index), text.mid(open, entry.end - open), std::move(comment),
                            entry.kind == SheetEntry::Nested);
}

colStyles StyleSheetText::Styles() const
{
    colStyles out;
    for (qsizetype i = 0, n = qsizetype(entries.size()); i < n; ++i)
        out.Add(StyleOf(i));
    return out;
}

qsizetype StyleSheetText::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0, n = qsizetype(entries.size()); i < n; ++i)
        if (NameOf(i) == name)
            return i;
    return -1;
}

namespace {

struct Replacement {
    qsizetype start;
    qsizetype end;
    QString text;
};

// One change covering the replacements (which do not overlap), the text between them unchanged.
TextChange combined(const QString &text, std::vector<Replacement> parts)
{
    if (parts.empty())
        return { 0, QString(), QString() };
    std::sort(parts.begin(), parts.end(), [](const Replacement &a, const Replacement &b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    const qsizetype from = parts.front().start;
    const qsizetype to = parts.back().end;
    QString inserted;
    qsizetype at = from;
    for (const Replacement &part : parts) {
        inserted += QStringView(text).mid(at, part.start - at);
        inserted += part.text;
        at = part.end;
    }
    return { from, text.mid(from, to - from), inserted };
}

bool validIndex(const StyleSheetText &sheet, qsizetype index)
{
    return index >= 0 && index < qsizetype(sheet.entries.size());
}

QString commentText(const QString &comment)
{
    return comment.trimmed().isEmpty() ? QString() : clsStyle::NormaliseComment(comment);
}

} // namespace

TextChange EditEntryChange(const StyleSheetText &sheet, qsizetype index, const QString &name,
                           const QString &definition, const QString &comment)
{
    if (!validIndex(sheet, index))
        return {};
    const SheetEntry &kept = sheet.entries[std::size_t(index)];
    const EntrySpans entry = sheet.SpansOf(index);
    const std::shared_ptr<clsStyle> style = sheet.StyleOf(index);
    const clsStyle &old = *style;
    const bool nameChanged = name != old.StyleName();
    const bool definitionChanged = definition != old.StyleText() || kept.kind == SheetEntry::Unread;
    const QString newComment = commentText(comment);
    const bool commentChanged = newComment != commentText(old.Comment());
    std::vector<Replacement> parts;
    bool commentWritten = false;
    if (definitionChanged) {
        // The selector as written stays unless it was renamed (its comments with it).
        const QString written = nameChanged || kept.kind != SheetEntry::Rule
            ? name
            : sheet.text.mid(entry.nameStart, entry.nameEnd - entry.nameStart);
        QString composed = composedEntry(written, definition, indentOf(sheet.text, entry.start),
                                         sheet.lineBreak);
        if (commentChanged && entry.commentStart < 0) {
            composed += newComment;
            commentWritten = true;
        }
        parts.push_back({ entry.start, entry.end, composed });
    } else if (nameChanged) {
        parts.push_back({ entry.nameStart, entry.nameEnd, name });
    }
    if (commentChanged && !commentWritten) {
        if (entry.commentStart >= 0 && (entry.commentEnd <= entry.start || entry.commentStart >= entry.end))
            parts.push_back({ entry.commentStart, entry.commentEnd, newComment });
        else if (entry.commentStart < 0)
            parts.push_back({ entry.end, entry.end, newComment });
    }
    return combined(sheet.text, std::move(parts));
}

TextChange RenameEntryChange(const StyleSheetText &sheet, qsizetype index, const QString &name)
{
    if (!validIndex(sheet, index))
        return {};
    if (sheet.entries[std::size_t(index)].kind == SheetEntry::Unread)
        return {};
    const EntrySpans entry = sheet.SpansOf(index);
    return combined(sheet.text, { { entry.nameStart, entry.nameEnd, name } });
}

TextChange RemoveEntryChange(const StyleSheetText &sheet, qsizetype index)
{
    if (!validIndex(sheet, index))
        return {};
    const SheetEntry &entry = sheet.entries[std::size_t(index)];
    const QString &t = sheet.text;
    qsizetype from = entry.start;
    qsizetype to = entry.end;
    // Alone on its lines: the indentation and the line break that ends it go with it.
    qsizetype lineStart = from;
    while (lineStart > 0
           && (t.at(lineStart - 1) == QLatin1Char(' ') || t.at(lineStart - 1) == QLatin1Char('\t')))
        --lineStart;
    qsizetype after = to;
    while (after < t.size() && (t.at(after) == QLatin1Char(' ') || t.at(after) == QLatin1Char('\t')))
        ++after;
    const bool startsLine = lineStart == 0 || t.at(lineStart - 1) == QLatin1Char('\n');
    if (startsLine && after < t.size()
        && (t.at(after) == QLatin1Char('\n') || t.at(after) == QLatin1Char('\r'))) {
        from = lineStart;
        to = after + (t.mid(after, 2) == QLatin1String("\r\n") ? 2 : 1);
    }
    return { from, t.mid(from, to - from), QString() };
}

TextChange NewEntryChange(const StyleSheetText &sheet, const QString &name, const QString &definition,
                          const QString &comment)
{
    const QString &nl = sheet.lineBreak;
    const QString newComment = commentText(comment);
    // After the last entry that was read; text left unread after it (an unclosed comment or brace)
    // stays after the new one.
    qsizetype lastIndex = -1;
    const SheetEntry *unread = nullptr;
    for (qsizetype i = 0, n = qsizetype(sheet.entries.size()); i < n; ++i) {
        const SheetEntry &entry = sheet.entries[std::size_t(i)];
        if (entry.kind == SheetEntry::Unread)
            unread = unread ? unread : &entry;
        else
            lastIndex = i;
    }
    qsizetype at = -1;
    QString indent;
    if (lastIndex >= 0) {
        const EntrySpans last = sheet.SpansOf(lastIndex);
        at = last.end;
        if (last.commentStart >= last.end)
            at = std::max(at, last.commentEnd);
        indent = indentOf(sheet.text, last.start);
    }
    if (sheet.hiddenEnd > at && (!unread || sheet.hiddenEnd <= unread->start)) {
        at = sheet.hiddenEnd;
        indent = indentOf(sheet.text, sheet.hiddenStart);
    }
    const QString entryText = composedEntry(name, definition, indent, nl) + newComment;
    if (unread && (at < 0 || at > unread->start))
        return { unread->start, QString(), entryText + nl + nl + indentOf(sheet.text, unread->start) };
    if (at >= 0)
        return { at, QString(), nl + nl + indent + entryText };
    // No entry yet: at the start of the rules.
    if (sheet.form == SheetForm::StyleBlock) {
        indent = QStringLiteral("\t");
        return { sheet.rulesStart, QString(),
                 nl + indent + composedEntry(name, definition, indent, nl) + newComment };
    }
    const qsizetype end = trimBack(sheet.text, sheet.rulesStart, sheet.rulesEnd);
    if (end == 0)
        return { 0, QString(), entryText + nl };
    return { end, QString(), nl + nl + entryText };
}

TextChange HeaderChange(const StyleSheetText &sheet, const QString &header)
{
    if (sheet.form == SheetForm::StyleBlock)
        return { sheet.headerStart, sheet.header, header };
    const QString &nl = sheet.lineBreak;
    QString body = sheet.text;
    const bool endsWithBreak = body.endsWith(QLatin1Char('\n'));
    if (endsWithBreak)
        body.chop(nl.size() == 2 && body.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    return { 0, sheet.text,
             header + nl + QLatin1String("<!--") + nl + body + nl + QLatin1String("-->") + nl
                 + QLatin1String("</style>") + (endsWithBreak ? nl : QString()) };
}

bool WriteReformattedText(const StyleSheetText &sheet, const DefinitionFormatter &formatter, bool hiddenEntry,
                          const std::function<bool(QStringView)> &write)
{
    const QString &t = sheet.text;
    const QString &nl = sheet.lineBreak;
    // Besides the rules composed, at most one piece changes: the hidden entry put in or taken out.
    std::optional<Replacement> extra;
    if (sheet.form == SheetForm::StyleBlock) {
        const QString placeholder = clsStyleFile::HiddenPlaceholderName() + QLatin1Char(' ')
            + clsStyleFile::HiddenPlaceholderText();
        if (hiddenEntry && sheet.hiddenStart < 0) {
            // After the statements that lead the sheet (@charset, @import), which browsers ignore
            // behind a rule.
            const auto first = std::find_if(
                sheet.entries.begin(), sheet.entries.end(),
                [](const SheetEntry &e) { return e.kind != SheetEntry::Statement; });
            if (first != sheet.entries.end()) {
                const QString indent = indentOf(t, first->start);
                extra = Replacement { first->start, first->start, placeholder + nl + nl + indent };
            } else {
                const qsizetype at = sheet.entries.empty() ? sheet.rulesStart : sheet.entries.back().end;
                extra = Replacement { at, at, nl + QLatin1Char('\t') + placeholder + nl };
            }
        } else if (!hiddenEntry && sheet.hiddenStart >= 0) {
            qsizetype from = sheet.hiddenStart;
            while (from > 0 && (t.at(from - 1) == QLatin1Char(' ') || t.at(from - 1) == QLatin1Char('\t')))
                --from;
            // Its line, and the blank line after it, go with it.
            const auto pastLineBreak = [&t](qsizetype at) {
                while (at < t.size() && (t.at(at) == QLatin1Char(' ') || t.at(at) == QLatin1Char('\t')))
                    ++at;
                if (at < t.size() && t.at(at) == QLatin1Char('\r'))
                    ++at;
                return at < t.size() && t.at(at) == QLatin1Char('\n') ? at + 1 : -1;
            };
            qsizetype to = pastLineBreak(sheet.hiddenEnd);
            if (to < 0 || (from > 0 && t.at(from - 1) != QLatin1Char('\n'))) {
                from = sheet.hiddenStart;
                to = sheet.hiddenEnd;
            } else if (const qsizetype blank = pastLineBreak(to); blank >= 0) {
                to = blank;
            }
            extra = Replacement { from, to, QString() };
        }
    }
    qsizetype at = 0;
    const auto put = [&](qsizetype start, qsizetype end, QStringView replacement) {
        if (start > at && !write(QStringView(t).mid(at, start - at)))
            return false;
        if (!replacement.isEmpty() && !write(replacement))
            return false;
        at = end;
        return true;
    };
    for (const SheetEntry &entry : sheet.entries) {
        if (entry.kind != SheetEntry::Rule)
            continue;
        if (extra
            && (extra->start < entry.start || (extra->start == entry.start && extra->end < entry.end))) {
            if (!put(extra->start, extra->end, extra->text))
                return false;
            extra.reset();
        }
        const qsizetype open = BlockOpen(t, entry.start, entry.end, sheet.parenthesesHide);
        const QString composed = composedEntry(
            t.mid(entry.start, trimBack(t, entry.start, open) - entry.start),
            formatter.Format(t.mid(open, entry.end - open)), indentOf(t, entry.start), nl);
        if (!put(entry.start, entry.end, composed))
            return false;
    }
    if (extra && !put(extra->start, extra->end, extra->text))
        return false;
    return at >= t.size() || write(QStringView(t).mid(at));
}

QString ReformattedText(const StyleSheetText &sheet, const DefinitionFormatter &formatter, bool hiddenEntry)
{
    QString out;
    out.reserve(sheet.text.size() + sheet.text.size() / 4);
    WriteReformattedText(sheet, formatter, hiddenEntry, [&out](QStringView piece) {
        out += piece;
        return true;
    });
    return out;
}

QString BraceProblemMessage(qsizetype line)
{
    return QCoreApplication::translate("clsStyleFile",
                                       "This file has a problem, the brace count does not match.")
        + QStringLiteral("\r\n")
        + QCoreApplication::translate("clsStyleFile",
                                      "The problem starts on line %1. Corvanel keeps the text from there on "
                                      "as it was written, listed as one entry, and saves it unchanged.")
              .arg(line);
}

QString FileValidationQuestion(const QString &fileName)
{
    return QCoreApplication::translate(
               "clsStyleFile",
               "This file is suspected of not actaually being a real CSS file, are you "
               "sure that it is?  If so, Corvanel will attempt to open it")
        + QStringLiteral("\r\n") + fileName;
}

QString FileValidationTitle()
{
    return QCoreApplication::translate("clsStyleFile", "File validation");
}

QString NewStyleBlockText(const QString &header, bool hiddenEntry, const QString &lineBreak)
{
    QString out = header + lineBreak + QLatin1String("<!--") + lineBreak;
    if (hiddenEntry)
        out += QLatin1Char('\t') + clsStyleFile::HiddenPlaceholderName() + QLatin1Char(' ')
            + clsStyleFile::HiddenPlaceholderText() + lineBreak;
    out += QLatin1String("-->") + lineBreak + QLatin1String("</style>") + lineBreak;
    return out;
}

} // namespace corvanel

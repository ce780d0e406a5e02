#include "css/StyleSheetText.h"

#include "core/AsciiSearch.h"
#include "css/CssScanner.h"
#include "css/clsStyleFile.h"

#include <QCoreApplication>

#include <algorithm>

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
SheetEntry UnreadEntry(const QString &r, qsizetype start, qsizetype stop)
{
    SheetEntry entry;
    entry.kind = SheetEntry::Unread;
    entry.start = entry.nameStart = entry.definitionStart = entry.definitionEnd = start;
    entry.end = entry.nameEnd = stop;
    const qsizetype lineEnd = r.indexOf(QLatin1Char('\n'), start);
    QString name = r.mid(start, (lineEnd < 0 || lineEnd > stop ? stop : lineEnd) - start).trimmed();
    QString comment;
    const qsizetype c = r.indexOf(QLatin1String("/*"), start);
    if (c >= 0 && c < stop) {
        const qsizetype close = r.indexOf(QLatin1String("*/"), c + 2);
        const qsizetype cEnd = close >= 0 && close + 2 <= stop ? close + 2 : -1;
        if (cEnd >= 0) {
            entry.commentStart = c;
            entry.commentEnd = cEnd;
            comment = r.mid(c, cEnd - c);
        } else {
            const qsizetype lf = r.indexOf(QLatin1Char('\n'), c);
            comment = r.mid(c, (lf < 0 || lf > stop ? stop : lf) - c).trimmed();
        }
    }
    entry.style = clsStyle::CreateStatement(name, comment);
    return entry;
}

// The entries of the walk's pieces, appended to `out`. `firstOfText`: the first piece is the
// text's first; `lastBound`: where the comment of the last piece must start before (the next
// entry's "{" or ";"; -1 for none). The hidden entry is taken into `sheet` when it has none yet.
void AppendEntries(StyleSheetText &sheet, std::vector<SheetEntry> &out, const Walk &w, bool firstOfText,
                   qsizetype lastBound)
{
    const QString &r = sheet.text;
    // Pieces that are only their ";" are no entries.
    std::vector<const Piece *> named;
    std::vector<QString> names;
    for (const Piece &piece : w.pieces) {
        const qsizetype length = piece.statement ? piece.end - piece.start + 1 : piece.open - piece.start;
        QString name = clsStyleFile::CleanStyleName(r.mid(piece.start, length));
        if (piece.statement && name == QLatin1String(";"))
            continue;
        named.push_back(&piece);
        names.push_back(std::move(name));
    }

    // Each entry's comment: the first comment after its end and before the next entry's "{" or ";";
    // the first entry also takes one before its name (which comes first) and, with none before or
    // after it, the first one inside its definition.
    const std::vector<Comment> &comments = w.comments;
    std::size_t nextComment = 0;
    const auto usable = [&](std::size_t index, qsizetype bound) {
        return index < comments.size() && comments[index].close >= 0
            && (bound < 0 || comments[index].start < bound);
    };
    const QString hiddenName = clsStyleFile::HiddenPlaceholderName();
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
        SheetEntry entry;
        entry.start = skipBetween(r, piece.start, piece.open);
        entry.end = piece.end + 1;
        entry.nameStart = entry.start;
        QString comment;
        if (chosen < comments.size()) {
            comment = r.mid(comments[chosen].start, comments[chosen].close - comments[chosen].start);
            entry.commentStart = comments[chosen].start;
            entry.commentEnd = comments[chosen].close + 2;
        }
        if (piece.statement) {
            entry.kind = SheetEntry::Statement;
            entry.nameEnd = entry.end;
            entry.definitionStart = entry.definitionEnd = entry.end;
            entry.style = clsStyle::CreateStatement(names[k], comment);
        } else {
            entry.kind = piece.nested ? SheetEntry::Nested : SheetEntry::Rule;
            entry.nameEnd = trimBack(r, entry.start, piece.open);
            entry.definitionStart = piece.open;
            entry.definitionEnd = entry.end;
            QString definition = r.mid(piece.open, piece.end - piece.open + 1);
            if (sheet.hiddenStart < 0 && !piece.nested && names[k] == hiddenName
                && definition == hiddenText) {
                sheet.hiddenStart = entry.start;
                sheet.hiddenEnd = entry.end;
                continue;
            }
            entry.style = clsStyle::Create(std::move(names[k]), std::move(definition), std::move(comment),
                                           piece.nested);
        }
        out.push_back(std::move(entry));
    }
}

// Where the problem of unmatched braces starts: the first stray "}" or the unclosed block.
qsizetype ProblemAt(qsizetype stray, qsizetype unclosed)
{
    if (stray < 0)
        return unclosed;
    return unclosed < 0 ? stray : std::min(stray, unclosed);
}

// Where an entry's "{" or ";" stands, which bounds the comment of the entry before it.
qsizetype OpenOf(const SheetEntry &entry)
{
    return entry.kind == SheetEntry::Statement ? entry.end - 1 : entry.definitionStart;
}

void Shift(SheetEntry &entry, qsizetype delta)
{
    entry.start += delta;
    entry.end += delta;
    entry.nameStart += delta;
    entry.nameEnd += delta;
    entry.definitionStart += delta;
    entry.definitionEnd += delta;
    if (entry.commentStart >= 0) {
        entry.commentStart += delta;
        entry.commentEnd += delta;
    }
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
            sheet.entries.push_back(UnreadEntry(r, first, trimBack(r, first, end)));
        return sheet;
    }

    // A "(" never closed would hide every brace after it, so then the text is walked once more with
    // parentheses hiding nothing.
    const auto never = [](qsizetype) { return false; };
    Walk w;
    WalkRules(r, begin, end, true, w, never);
    if (!w.parensClosed) {
        w = Walk();
        WalkRules(r, begin, end, false, w, never);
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
    AppendEntries(sheet, sheet.entries, w, true, sheet.unclosedOpen);
    const qsizetype rest = skipBetween(r, w.restStart, end);
    if (rest < end)
        sheet.entries.push_back(UnreadEntry(r, rest, trimBack(r, rest, end)));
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

    std::vector<SheetEntry> fresh;
    if (w.stopped) {
        // The comment of the last piece read may stand after it: the comments up to the next entry's
        // "{" or ";" are looked at too.
        qsizetype bound = -1;
        if (synced + 1 < entries.size() && entries[synced + 1].kind != SheetEntry::Unread)
            bound = OpenOf(entries[synced + 1]) + delta;
        else if (unclosedOpen >= 0)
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
        AppendEntries(*this, fresh, w, from == rulesStart, bound);
        for (std::size_t k = synced + 1; k < entries.size(); ++k)
            Shift(entries[k], delta);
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
        AppendEntries(*this, fresh, w, from == rulesStart, unclosedOpen);
        const qsizetype rest = skipBetween(text, w.restStart, newRulesEnd);
        if (rest < newRulesEnd)
            fresh.push_back(UnreadEntry(text, rest, trimBack(text, rest, newRulesEnd)));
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

colStyles StyleSheetText::Styles() const
{
    colStyles out;
    for (const SheetEntry &entry : entries)
        out.Add(entry.style);
    return out;
}

qsizetype StyleSheetText::IndexOfName(const QString &name) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].style->StyleName() == name)
            return qsizetype(i);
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
    const SheetEntry &entry = sheet.entries[std::size_t(index)];
    const clsStyle &old = *entry.style;
    const bool nameChanged = name != old.StyleName();
    const bool definitionChanged = definition != old.StyleText() || entry.kind == SheetEntry::Unread;
    const QString newComment = commentText(comment);
    const bool commentChanged = newComment != commentText(old.Comment());
    std::vector<Replacement> parts;
    bool commentWritten = false;
    if (definitionChanged) {
        // The selector as written stays unless it was renamed (its comments with it).
        const QString written = nameChanged || entry.kind != SheetEntry::Rule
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
    const SheetEntry &entry = sheet.entries[std::size_t(index)];
    if (entry.kind == SheetEntry::Unread)
        return {};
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
    const SheetEntry *last = nullptr;
    const SheetEntry *unread = nullptr;
    for (const SheetEntry &entry : sheet.entries) {
        if (entry.kind == SheetEntry::Unread)
            unread = unread ? unread : &entry;
        else
            last = &entry;
    }
    qsizetype at = -1;
    QString indent;
    if (last) {
        at = last->end;
        if (last->commentStart >= last->end)
            at = std::max(at, last->commentEnd);
        indent = indentOf(sheet.text, last->start);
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

QString ReformattedText(const StyleSheetText &sheet, const DefinitionFormatter &formatter, bool hiddenEntry)
{
    const QString &t = sheet.text;
    const QString &nl = sheet.lineBreak;
    std::vector<Replacement> parts;
    parts.reserve(sheet.entries.size() + 1);
    for (const SheetEntry &entry : sheet.entries) {
        if (entry.kind != SheetEntry::Rule)
            continue;
        parts.push_back(
            { entry.start, entry.end,
              composedEntry(t.mid(entry.nameStart, entry.nameEnd - entry.nameStart),
                            formatter.Format(entry.style->StyleText()), indentOf(t, entry.start), nl) });
    }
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
                parts.push_back({ first->start, first->start, placeholder + nl + nl + indent });
            } else {
                const qsizetype at = sheet.entries.empty() ? sheet.rulesStart : sheet.entries.back().end;
                parts.push_back({ at, at, nl + QLatin1Char('\t') + placeholder + nl });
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
            parts.push_back({ from, to, QString() });
        }
    }
    std::sort(parts.begin(), parts.end(), [](const Replacement &a, const Replacement &b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    QString out;
    out.reserve(t.size() + t.size() / 4);
    qsizetype at = 0;
    for (const Replacement &part : parts) {
        out += QStringView(t).mid(at, part.start - at);
        out += part.text;
        at = part.end;
    }
    out += QStringView(t).mid(at);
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

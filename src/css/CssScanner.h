#pragma once

#include "core/AsciiSearch.h"

#include <QStringView>

namespace corvanel {

// The lexical structure of CSS text, the one way every reader of it in Corvanel sees it: the style
// sheet reader, the nested-rule check, the definition parser and the highlighter. The scanner walks
// a text and stops at the marks that structure it; what they mean (where an entry, a declaration or
// a colour ends) is left to its callers. It allocates nothing and passes over runs of ordinary
// characters eight at a time where the processor allows it.
//
// - A comment runs from "/*" through the next "*/"; one never closed runs to the end of the text.
// - A string runs from a double or single quote through the next same quote. A backslash escapes
//   the character after it (a carriage return and line feed count as one), so an escaped quote or
//   line break does not end the string. An unescaped line break ends the string before it; the end
//   of the text leaves it open.
// - Outside strings and comments, a backslash escapes the character after it unless that is a line
//   break: "\{", "\;" and "\"" are parts of a name, not marks.
// - Parentheses, square brackets, braces and semicolons outside comments and strings are marks. The
//   scanner counts the parentheses open at each point (a ")" without its "(" changes nothing), since
//   a ";" or a brace inside them ends nothing.
//
// A caller names the marks it reads besides comments, strings and escapes (which every walk must
// find to know where it stands) with each call of next(); the others are passed over with the
// ordinary characters, which keeps a walk that needs few of them fast.
//
// A walk can stop anywhere and go on later from a saved state: the state at a position is whether it
// lies inside a comment, a double-quoted or a single-quoted string, and fits in two bits of an int
// (the parenthesis count is not part of it).
class CssScanner {
public:
    // Where a position lies; the values fit in StateBits bits.
    enum State : int {
        Normal = 0,
        InComment = 1,
        InDoubleString = 2,
        InSingleString = 3,
    };
    static constexpr int StateBits = 2;
    static constexpr int StateMask = (1 << StateBits) - 1;

    // The marks a walk reports besides comments, strings and escapes.
    enum Mark : unsigned {
        Parentheses = 1 << 0, // and their count
        Brackets = 1 << 1,
        Braces = 1 << 2,
        Semicolons = 1 << 3,
        AllMarks = Parentheses | Brackets | Braces | Semicolons,
    };

    enum class Token : unsigned char {
        End, // no further mark; start() and end() are the text's size
        Comment, // "/*" through "*/"; closed() is false for one that runs to the end
        String, // the quotes included; closed() is false for one ended by a line break or the end
        Escape, // a backslash outside strings and comments with the character it escapes
        OpenParen,
        CloseParen,
        OpenBracket,
        CloseBracket,
        OpenBrace,
        CloseBrace,
        Semicolon,
    };

    // Scans text from `from` on, which lies in `state`. A walk that starts inside a comment or a
    // string gives the rest of it first, as a Comment or String token that starts at `from`.
    explicit CssScanner(QStringView text, qsizetype from = 0, State state = Normal)
        : m_text(text.utf16()), m_size(text.size())
    {
        seek(from, state);
    }

    // The next mark, from the end of the last one on: a comment, string or escape, or one of Marks.
    // Each call may name other marks.
    template <unsigned Marks = AllMarks>
    Token next();

    // Goes on at pos (clamped to the text), which lies in state. The parenthesis count stays.
    void seek(qsizetype pos, State state = Normal)
    {
        m_pos = pos < 0 ? 0 : pos > m_size ? m_size : pos;
        m_state = state;
        m_start = m_pos;
        m_closed = true;
        m_escapeAtEnd = false;
    }
    // The last token: its first position and the position after it (0-based).
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_pos; }
    // For a Comment, ended by its "*/"; for a String, by its closing quote. Meaningless for other
    // tokens.
    bool closed() const { return m_closed; }
    // The parentheses open after the last token.
    int parenDepth() const { return m_parens; }
    // True when the last token is a ";" outside parentheses: the end of a statement or declaration.
    bool isStatementEnd(Token token) const { return token == Token::Semicolon && m_parens == 0; }

    // Where the end of the last token lies: Normal, or inside the comment or string that the text
    // ended in.
    State state() const { return m_state; }
    // The state after a line break that would follow the text, where a walk over the next line
    // starts: a comment goes on; a string only when the text ends in the backslash that escapes the
    // line break.
    State stateAfterLineBreak() const
    {
        if (m_state == InComment || (isString(m_state) && m_escapeAtEnd))
            return m_state;
        return Normal;
    }

    static bool isString(State state) { return state == InDoubleString || state == InSingleString; }

private:
    Token resume();
    Token scanComment(qsizetype from);
    Token scanString(qsizetype from);

    const char16_t *m_text;
    qsizetype m_size;
    qsizetype m_pos = 0;
    qsizetype m_start = 0;
    State m_state = Normal;
    int m_parens = 0;
    bool m_closed = true;
    bool m_escapeAtEnd = false; // the text ended inside a string right after an escaping backslash
};

namespace detail {

// The first character at or after p that starts a comment, a string or an escape, or is one of the
// marks asked for.
template <unsigned Marks>
Q_ALWAYS_INLINE const char16_t *findMark(const char16_t *p, const char16_t *end)
{
    constexpr unsigned marks = Marks & CssScanner::AllMarks;
    // Parentheses 1, Brackets 2, Braces 4, Semicolons 8.
    if constexpr (marks == 0)
        return FindFirstOf<u'/', u'"', u'\'', u'\\'>(p, end);
    else if constexpr (marks == 1)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')'>(p, end);
    else if constexpr (marks == 2)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'[', u']'>(p, end);
    else if constexpr (marks == 3)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']'>(p, end);
    else if constexpr (marks == 4)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'{', u'}'>(p, end);
    else if constexpr (marks == 5)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'{', u'}'>(p, end);
    else if constexpr (marks == 6)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'[', u']', u'{', u'}'>(p, end);
    else if constexpr (marks == 7)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']', u'{', u'}'>(p, end);
    else if constexpr (marks == 8)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u';'>(p, end);
    else if constexpr (marks == 9)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u';'>(p, end);
    else if constexpr (marks == 10)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'[', u']', u';'>(p, end);
    else if constexpr (marks == 11)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']', u';'>(p, end);
    else if constexpr (marks == 12)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'{', u'}', u';'>(p, end);
    else if constexpr (marks == 13)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'{', u'}', u';'>(p, end);
    else if constexpr (marks == 14)
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'[', u']', u'{', u'}', u';'>(p, end);
    else
        return FindFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']', u'{', u'}', u';'>(p, end);
}

} // namespace detail

// Passes over the ordinary characters in the caller's own loop: a walk meets a mark every few dozen
// characters.
template <unsigned Marks>
Q_ALWAYS_INLINE CssScanner::Token CssScanner::next()
{
    // Within a comment or a string, or at the end, the walk goes on out of line.
    if (m_state != Normal || m_pos >= m_size)
        return resume();

    const char16_t *const text = m_text;
    const char16_t *const end = text + m_size;
    const char16_t *p = text + m_pos;
    while (true) {
        p = detail::findMark<Marks>(p, end);
        if (p >= end) {
            m_start = m_pos = m_size;
            return Token::End;
        }
        const qsizetype at = p - text;
        m_start = at;
        m_pos = at + 1;
        switch (*p) {
        case u'/':
            if (p + 1 < end && p[1] == u'*') {
                m_state = InComment;
                return scanComment(at + 2);
            }
            ++p; // a "/" alone is no mark
            continue;
        case u'"': m_state = InDoubleString; return scanString(at + 1);
        case u'\'': m_state = InSingleString; return scanString(at + 1);
        case u'\\':
            if (p + 1 < end && p[1] != u'\n' && p[1] != u'\r')
                m_pos = at + 2;
            return Token::Escape;
        case u'(': ++m_parens; return Token::OpenParen;
        case u')':
            if (m_parens > 0)
                --m_parens;
            return Token::CloseParen;
        case u'[': return Token::OpenBracket;
        case u']': return Token::CloseBracket;
        case u'{': return Token::OpenBrace;
        case u'}': return Token::CloseBrace;
        default: return Token::Semicolon;
        }
    }
}

} // namespace corvanel

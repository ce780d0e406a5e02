#include "css/CssScanner.h"

namespace corvanel {

namespace {

inline bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

CssScanner::Token CssScanner::scanComment(qsizetype from)
{
    // from is the first character that may begin the closing "*/".
    const char16_t *const text = m_text;
    const char16_t *const end = text + m_size;
    for (const char16_t *p = FindFirstOf<u'*'>(text + from, end); p < end;
         p = FindFirstOf<u'*'>(p + 1, end)) {
        if (p + 1 < end && p[1] == u'/') {
            m_end = m_pos = (p - text) + 2;
            m_closed = true;
            m_state = Normal;
            return Token::Comment;
        }
    }
    m_end = m_pos = m_size;
    m_closed = false;
    m_state = InComment;
    return Token::Comment;
}

CssScanner::Token CssScanner::scanString(qsizetype from)
{
    // m_state tells the quote; from is the first character after the opening quote (or the place a
    // walk resumes inside the string).
    const char16_t *const text = m_text;
    const char16_t *const end = text + m_size;
    const bool doubleQuoted = m_state == InDoubleString;
    const char16_t *p = text + from;
    while (true) {
        p = doubleQuoted ? FindFirstOf<u'"', u'\\', u'\n', u'\r'>(p, end)
                         : FindFirstOf<u'\'', u'\\', u'\n', u'\r'>(p, end);
        if (p >= end) {
            m_end = m_pos = m_size;
            m_closed = false;
            return Token::String; // still open: m_state stays
        }
        const char16_t c = *p;
        if (c == u'\\') {
            if (p + 1 >= end) {
                m_escapeAtEnd = true;
                m_end = m_pos = m_size;
                m_closed = false;
                return Token::String;
            }
            p += (p[1] == u'\r' && p + 2 < end && p[2] == u'\n') ? 3 : 2;
            continue;
        }
        if (isLineBreak(c)) {
            m_end = m_pos = p - text;
            m_closed = false;
            m_state = Normal;
            return Token::String;
        }
        m_end = m_pos = (p - text) + 1;
        m_closed = true;
        m_state = Normal;
        return Token::String;
    }
}

} // namespace corvanel

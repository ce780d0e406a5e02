#include "css/CssScanner.h"

namespace corvanel {

CssScanner::Token CssScanner::scanComment(qsizetype from)
{
    // from is the first character that may begin the closing "*/".
    const char16_t *const text = m_text;
    const char16_t *const end = text + m_size;
    for (const char16_t *p = FindFirstOf<u'*'>(text + from, end); p < end;
         p = FindFirstOf<u'*'>(p + 1, end)) {
        if (p + 1 < end && p[1] == u'/') {
            m_pos = (p - text) + 2;
            m_closed = true;
            m_state = Normal;
            return Token::Comment;
        }
    }
    m_pos = m_size;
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
    m_escapeAtEnd = false;
    while (true) {
        p = doubleQuoted ? FindFirstOf<u'"', u'\\', u'\n', u'\r'>(p, end)
                         : FindFirstOf<u'\'', u'\\', u'\n', u'\r'>(p, end);
        if (p >= end) {
            m_pos = m_size;
            m_closed = false;
            return Token::String; // still open: m_state stays
        }
        const char16_t c = *p;
        if (c == u'\\') {
            if (p + 1 >= end) {
                m_escapeAtEnd = true;
                m_pos = m_size;
                m_closed = false;
                return Token::String;
            }
            p += (p[1] == u'\r' && p + 2 < end && p[2] == u'\n') ? 3 : 2;
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            m_pos = p - text;
            m_closed = false;
            m_state = Normal;
            return Token::String;
        }
        m_pos = (p - text) + 1;
        m_closed = true;
        m_state = Normal;
        return Token::String;
    }
}

CssScanner::Token CssScanner::resume()
{
    m_start = m_pos;
    if (m_pos >= m_size) {
        // The state a text ends in stays, so that the walk over the text after it can go on.
        return Token::End;
    }
    if (m_state == InComment)
        return scanComment(m_pos);
    return scanString(m_pos);
}

} // namespace corvanel

#include "core/AsciiSearch.h"

namespace corvanel {

namespace {

// The character upper-cased on its own, as far as an ASCII mark can tell: every other character
// upper-cases to a non-ASCII one (or to itself) and never matches.
inline char16_t upperForMark(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - (u'a' - u'A'));
    if (c == 0x017F) // LATIN SMALL LETTER LONG S
        return u'S';
    if (c == 0x0131) // LATIN SMALL LETTER DOTLESS I
        return u'I';
    return c;
}

inline bool isAsciiUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

qsizetype IndexOfUpperMark(QStringView text, QLatin1String mark, qsizetype from)
{
    if (from < 0)
        from = 0;
    const qsizetype m = mark.size();
    const qsizetype n = text.size();
    if (m == 0)
        return from <= n ? from : -1;
    if (m > n - from)
        return -1;
    const char16_t *t = text.utf16();
    const char *p = mark.data();
    const char16_t first = char16_t(uchar(p[0]));
    const qsizetype last = n - m;
    qsizetype i = from;
    while (i <= last) {
        if (!isAsciiUpper(first)) {
            // A mark that starts with a sign ("<"): only that sign itself matches, found fast.
            i = text.indexOf(QChar(first), i);
            if (i < 0 || i > last)
                return -1;
        } else if (upperForMark(t[i]) != first) {
            ++i;
            continue;
        }
        qsizetype k = 1;
        while (k < m && upperForMark(t[i + k]) == char16_t(uchar(p[k])))
            ++k;
        if (k == m)
            return i;
        ++i;
    }
    return -1;
}

} // namespace corvanel

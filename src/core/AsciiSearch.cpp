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

// The first position at or after from that holds c; -1 when there is none.
qsizetype indexOfChar(const char16_t *t, qsizetype from, qsizetype n, char16_t c)
{
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(short(c));
    // Thirty-two characters a round while the text is long, then eight.
    while (n - from >= 32) {
        const __m128i *p = reinterpret_cast<const __m128i *>(t + from);
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(p), needle);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(p + 1), needle);
        const __m128i c2 = _mm_cmpeq_epi16(_mm_loadu_si128(p + 2), needle);
        const __m128i d = _mm_cmpeq_epi16(_mm_loadu_si128(p + 3), needle);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c2, d))) != 0)
            break;
        from += 32;
    }
    while (n - from >= 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + from));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle)));
        if (mask != 0)
            return from + qsizetype(__builtin_ctz(mask) / 2);
        from += 8;
    }
#endif
    for (; from < n; ++from) {
        if (t[from] == c)
            return from;
    }
    return -1;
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
            i = indexOfChar(t, i, n, first);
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

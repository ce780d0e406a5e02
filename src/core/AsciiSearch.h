#pragma once

#include <QLatin1String>
#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvanel {

// Searches a text for an upper-case ASCII mark ("<STYLE", "</HEAD>") the way a search in
// UpperSameLength(text) finds it, without making the upper-cased copy: a character matches a
// letter of the mark when upper-casing it on its own gives that letter (so "s" and the long s
// "\u017F" both match "S", and the dotless "\u0131" matches "I"). Positions are 0-based; -1 when
// the mark does not stand at or after from. The mark must be ASCII with no lower-case letter.
qsizetype IndexOfUpperMark(QStringView text, QLatin1String mark, qsizetype from = 0);

// The first character in [p, end) that is one of Chars, or end when there is none. The readers
// pass over long runs of characters that mean nothing to them; eight are compared at a time
// where the processor allows it.
template <char16_t... Chars>
inline const char16_t *FindFirstOf(const char16_t *p, const char16_t *end)
{
    static_assert(sizeof...(Chars) > 0, "FindFirstOf needs at least one character");
#if defined(__SSE2__)
    while (end - p >= 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi16(chunk, _mm_set1_epi16(short(Chars))))), ...);
        const unsigned mask = unsigned(_mm_movemask_epi8(hit));
        if (mask != 0)
            return p + (__builtin_ctz(mask) / 2);
        p += 8;
    }
#endif
    while (p < end && !((*p == Chars) || ...))
        ++p;
    return p;
}

// The position of the first character at or after from that is one of Chars, or -1.
template <char16_t... Chars>
inline qsizetype IndexOfFirst(QStringView text, qsizetype from = 0)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *const found = FindFirstOf<Chars...>(begin + qBound<qsizetype>(0, from, text.size()), end);
    return found == end ? -1 : found - begin;
}

} // namespace corvanel

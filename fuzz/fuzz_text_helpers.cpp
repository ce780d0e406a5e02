// The text and path helpers, and the decoding and encoding of file bytes: every byte sequence reads
// and writes back unchanged.

#include "FuzzSupport.h"

#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "html/HtmlText.h"

using namespace corvanel;
using namespace corvanel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        // The whole input as a file's bytes.
        const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
        TextEncoding encoding = TextEncoding::Utf8;
        const QString decoded = DecodeText(bytes, &encoding);
        FUZZ_CHECK(EncodingFor(decoded, encoding) == encoding, decoded);
        FUZZ_CHECK(EncodeText(decoded, encoding) == bytes, decoded);
    }

    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const bool all = fdp.ConsumeBool();
    const qsizetype start = fdp.ConsumeIntegralInRange<qsizetype>(-3, 200);
    const qsizetype length = fdp.ConsumeIntegralInRange<qsizetype>(-3, 200);
    const QString second = takeText(fdp, rawUtf16, 64);
    const QString text = takeRest(fdp, rawUtf16);

    // A text that Windows-1252 holds comes back from its bytes unchanged.
    if (EncodingFor(text, TextEncoding::Windows1252) == TextEncoding::Windows1252) {
        const QByteArray bytes = EncodeText(text, TextEncoding::Windows1252);
        FUZZ_CHECK(bytes.size() == text.size(), text);
    }
    for (TextEncoding e : { TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Windows1252 })
        (void)EncodeText(text, e);

    FUZZ_CHECK(UpperSameLength(text).size() == text.size(), text);
    const QString trimmed = TrimSpaces(text);
    FUZZ_CHECK(!trimmed.startsWith(QLatin1Char(' ')) && !trimmed.endsWith(QLatin1Char(' ')), text);

    const qsizetype found = InStr(start, text, second);
    FUZZ_CHECK(found >= 0 && found <= text.size() + 1, text);
    if (found > 0 && !second.isEmpty())
        FUZZ_CHECK(Mid(text, found, second.size()) == second, text);
    const qsizetype last = InStrRev(text, second);
    FUZZ_CHECK(last >= 0 && last <= text.size(), text);
    FUZZ_CHECK(Mid(text, start, length).size() <= text.size(), text);

    const qsizetype count = CountOccurrences(text, second);
    FUZZ_CHECK(count >= 0 && count <= text.size(), text);
    FUZZ_CHECK(RemoveOccurrences(text, second, all).size() <= text.size(), text);
    FUZZ_CHECK(StripTags(text).size() <= text.size(), text);
    (void)IsNonNameChar(text);
    (void)HexToColour(text);
    (void)HexToColour(second);
    QString slashes = text;
    BackslashesToSlashes(slashes);
    FUZZ_CHECK(slashes.size() == text.size() && !slashes.contains(QLatin1Char('\\')), text);
    QString spaces = text;
    WhitespaceToSpaces(spaces);
    FUZZ_CHECK(spaces.size() == text.size(), text);
    (void)GetAttributeValue(text, second);
    (void)GetElementBlock(text, second);
    const QString escaped = EscapeUrl(text);
    FUZZ_CHECK(escaped.size() >= text.size(), text);

    // Paths: the folder and the name together are the path again.
    const qsizetype sep = LastBackslash(text);
    FUZZ_CHECK(sep >= 0 && sep <= text.size(), text);
    FUZZ_CHECK(GetFilePath(text) + GetFileName(text) == text, text);
    (void)GetFileExtension(text);
    (void)GetRelativePath(text, second);
    (void)GetRelativePath(second, text);
    FUZZ_CHECK(ToNativeSeparators(text).size() == text.size(), text);
    return 0;
}

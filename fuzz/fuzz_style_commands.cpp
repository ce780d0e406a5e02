// The style commands (the tag at the caret, a class applied to it, a styled SPAN around a selection)
// and the Select Style rules (the tag's offered styles, their previews, the definition layout).

#include "FuzzSupport.h"

#include "html/SelectStyleModel.h"
#include "html/StyleCommands.h"

using namespace corvanel;
using namespace corvanel::fuzz;

namespace {

void checkReplacement(const QString &text, const TextReplacement &r)
{
    FUZZ_CHECK(r.start >= 0 && r.length >= 0 && r.start + r.length <= text.size(),
               QStringLiteral("%1 %2 in %3").arg(r.start).arg(r.length).arg(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const bool namesCollected = fdp.ConsumeBool();
    const qsizetype styleCount = fdp.ConsumeIntegralInRange<qsizetype>(0, 3);
    const int choice = fdp.ConsumeIntegralInRange<int>(0, 2); // cancel, empty, a style
    const qsizetype caret = fdp.ConsumeIntegralInRange<qsizetype>(-2, 300);
    const qsizetype selLength = fdp.ConsumeIntegralInRange<qsizetype>(-2, 300);
    const QString style = takeText(fdp, rawUtf16, 40);
    const int styleEntries = fdp.ConsumeIntegralInRange<int>(0, 6);
    ListedStyles styles;
    for (int i = 0; i < styleEntries; ++i) {
        const QString name = takeText(fdp, rawUtf16, 30);
        styles.add(name, takeText(fdp, rawUtf16, 60));
    }
    const QString text = takeRest(fdp, rawUtf16);

    QString askedTag;
    const StyleChooser choose = [&](const QString &tag, const QString &) -> std::optional<QString> {
        askedTag = tag;
        if (choice == 0)
            return std::nullopt;
        return choice == 1 ? QString() : style;
    };

    const std::optional<TagRange> range = FindTagAtCaret(text, caret);
    if (range) {
        FUZZ_CHECK(range->start >= 0 && range->length >= 2 && range->start + range->length <= text.size(),
                   text);
        FUZZ_CHECK(text.at(range->start) == QLatin1Char('<')
                       && text.at(range->start + range->length - 1) == QLatin1Char('>'),
                   text);
    }
    const std::optional<TextReplacement> select = SelectStyleReplacement(text, caret, namesCollected,
                                                                         styleCount, choose);
    FUZZ_CHECK(select.has_value() == range.has_value(), text);
    if (select) {
        checkReplacement(text, *select);
        FUZZ_CHECK(askedTag == text.mid(select->start, select->length), text);
        if (choice == 0)
            FUZZ_CHECK(select->text == askedTag, select->text);
    }

    // The whole text as a tag, whether or not it is one.
    const QString applied = ApplyStyleToTag(text, namesCollected, styleCount, choose);
    if (choice == 0)
        FUZZ_CHECK(applied == text, applied);
    else if (choice == 2 && !style.isEmpty())
        FUZZ_CHECK(applied.endsWith(QLatin1Char('"') + style + QStringLiteral("\">")), applied);

    checkReplacement(text, InsertStyleReplacement(text, caret, selLength, style));

    SelectStyleModel model;
    model.SetTag(range ? text.mid(range->start, range->length) : text);
    model.BuildTagList(styles);
    for (const QString &shortName : model.StyleChoices())
        (void)model.PreviewFor(shortName);
    (void)model.PreviewFor(model.StyleBoxText());
    (void)model.PreviewFor(style);
    (void)SelectStyleModel::FormatDefinition(text);
    return 0;
}

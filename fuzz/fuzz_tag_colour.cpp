// The tag colour runs: for any text, runs in order without gaps or overlaps that cover the text.

#include "FuzzSupport.h"

#include "html/TagColouring.h"

using namespace corvanel;
using namespace corvanel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const QString text = takeRest(fdp, rawUtf16);

    const std::vector<TagColourRun> runs = colourTagRuns(text);
    qsizetype at = 0;
    for (const TagColourRun &run : runs) {
        FUZZ_CHECK(run.start == at && run.length > 0,
                   QStringLiteral("run %1+%2 where %3 was due in %4")
                       .arg(run.start)
                       .arg(run.length)
                       .arg(at)
                       .arg(text));
        FUZZ_CHECK(run.colour.isValid(), text);
        at += run.length;
    }
    FUZZ_CHECK(at == text.size(), text);
    (void)selectCodeColour(text);
    return 0;
}

// The style sheet reader, with the bare-file question answered Yes and No, and the writer: whatever
// the text, reading gives well-formed entries, and the style sheet written from them reads back
// without the question.

#include "FuzzSupport.h"

#include "core/TextHelpers.h"
#include "css/StyleDefinitionModel.h"
#include "css/clsStyleFile.h"

using namespace corvanel;
using namespace corvanel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const bool answerYes = fdp.ConsumeBool();
    const bool formatted = fdp.ConsumeBool();
    const qint16 layout = fdp.ConsumeIntegralInRange<qint16>(0, 3);
    const QString text = takeRest(fdp, rawUtf16);

    AnsweringPrompts prompts(answerYes);
    ScopedPrompts guard(&prompts);

    StyleDefinitionModel model;
    model.Flag_FormatStyle = layout;
    clsStyleFile file;
    if (formatted)
        file.SetFormatter(model.Formatter());
    file.AcceptStyleEntries(text);

    for (const colStyles::Entry &entry : file.m_Styles) {
        const QString definition = entry->StyleText();
        FUZZ_CHECK(entry->IsStatement()
                       || (definition.startsWith(QLatin1Char('{')) && definition.endsWith(QLatin1Char('}'))),
                   definition);
        const QString comment = entry->Comment();
        FUZZ_CHECK(comment.isEmpty()
                       || (comment.startsWith(QLatin1String("/*")) && comment.contains(QLatin1String("*/"))),
                   comment);
    }
    (void)file.FileTitle();

    // The written style sheet is a STYLE block: reading it again asks nothing more (unless an entry
    // holds "<HTML>", which makes any text read as a page).
    const QString written = file.StyleDefs();
    if (UpperSameLength(written).contains(QLatin1String("<HTML>")))
        return 0;
    const int asked = prompts.titles.count(QStringLiteral("File validation"));
    clsStyleFile again;
    if (formatted)
        again.SetFormatter(model.Formatter());
    again.AcceptStyleEntries(written);
    FUZZ_CHECK(prompts.titles.count(QStringLiteral("File validation")) == asked, written);
    return 0;
}

// The HTML header model: reading the HEAD element out of a page, where a new one goes, parsing it
// into the model and composing it again. Composing what was parsed from a composed header gives the
// same header again.

#include "FuzzSupport.h"

#include "core/TextHelpers.h"
#include "css/StyleDefinitionModel.h"
#include "css/clsStyleFile.h"
#include "html/HtmlHeadText.h"
#include "html/HtmlHeaderModel.h"

using namespace corvanel;
using namespace corvanel::fuzz;

namespace {

QString describe(const HtmlHeader &h)
{
    QString out = QStringLiteral("title=[%1] sound=[%2] loop=[%3]%4 base=[%5] target=[%6]\n")
                      .arg(h.title, h.soundUrl, h.soundLoop,
                           h.soundLoopInfinite ? QStringLiteral(" infinite") : QString(), h.baseLocation,
                           h.targetFrame);
    for (const MetaTagRow &m : h.metaRows)
        out += QStringLiteral("meta [%1][%2][%3]\n").arg(m.MetaType, m.MetaVal, m.MetaContent);
    for (const LinkRow &l : h.linkRows)
        out += QStringLiteral("link [%1][%2][%3][%4]\n").arg(l.REL, l.HREF, l.LinkType, l.Title);
    out += QStringLiteral("style=[%1]\nscript=[%2]\n").arg(h.styleBlock, h.scriptBlock);
    return out;
}

// A value that holds a double quote cannot be written back: the header writes every value inside
// double quotes, and the reading knows neither an escape nor another quote, so the quote ends the
// value early. Such a value comes only from an unquoted META value (NAME=a"b) or from typing.
bool quoteInAttributeValue(const HtmlHeader &h)
{
    QStringList values { h.soundUrl, h.soundLoop, h.baseLocation, h.targetFrame };
    for (const MetaTagRow &m : h.metaRows)
        values << m.MetaVal << m.MetaContent;
    for (const LinkRow &l : h.linkRows)
        values << l.REL << l.HREF << l.LinkType << l.Title;
    for (const QString &v : values)
        if (v.contains(QLatin1Char('"')))
            return true;
    return false;
}

void checkReplacement(const QString &page, const TextReplacement &r)
{
    FUZZ_CHECK(r.start >= 0 && r.length >= 0 && r.start + r.length <= page.size(), page);
}

// The style block as the header dialog hands it on: read into a style sheet, whose entries are
// counted and written again (each definition through the parser and composer).
struct StyleData {
    qsizetype count = 0;
    QString data;
    // An entry whose definition composes to nothing is written as its name alone, which the next
    // reading takes as part of the following entry's name (handed on; not checked here).
    bool nameWithoutDefinition = false;
    // The style sheet written again from its own text is the same text (else the difference is
    // the style sheet's, checked by the style sheet and definition targets, not the header's).
    bool stable = true;
};

StyleData styleDataOf(const HtmlHeader &h)
{
    StyleData out;
    if (h.styleBlock.isEmpty())
        return out;
    StyleDefinitionModel model;
    model.Flag_FormatStyle = 1;
    clsStyleFile file;
    file.SetFormatter(model.Formatter());
    file.AcceptStyleEntries(h.styleBlock);
    out.count = file.m_Styles.Count();
    for (const colStyles::Entry &entry : file.m_Styles) {
        model.Initalise();
        model.SetStyleText(entry->StyleText());
        out.nameWithoutDefinition = out.nameWithoutDefinition || model.StyleText().isEmpty();
    }
    if (out.count > 0) {
        out.data = file.StyleDefs();
        clsStyleFile again;
        again.SetFormatter(model.Formatter());
        again.AcceptStyleEntries(out.data);
        out.stable = again.StyleDefs() == out.data;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const bool rawUtf16 = fdp.ConsumeBool();
    const QString page = takeRest(fdp, rawUtf16);
    AnsweringPrompts prompts(true);
    ScopedPrompts guard(&prompts);

    // The header dialog: OK without a change changes nothing; a changed title is read back from
    // the page written, and the change lies inside the page.
    {
        const HtmlHeadText head(page);
        FUZZ_CHECK(!head.changeTo(head.header()), page);
        HtmlHeader edited = head.header();
        edited.title = QStringLiteral("Fuzzed title");
        edited.linkRows.push_back(
            { QStringLiteral("stylesheet"), QStringLiteral("f.css"), QString(), QString() });
        if (const std::optional<TextReplacement> r = head.changeTo(edited)) {
            checkReplacement(page, *r);
            QString written = page;
            written.replace(r->start, r->length, r->text);
            const HtmlHeadText after(written);
            FUZZ_CHECK(after.header().title == edited.title, written);
            FUZZ_CHECK(after.header().linkRows.size() == edited.linkRows.size(), written);
            FUZZ_CHECK(!after.changeTo(after.header()), written);
        }
    }

    const QString contents = ReadHeaderTagContents(page);
    FUZZ_CHECK(contents.isEmpty() || page.contains(contents), page);
    checkReplacement(page, HeaderTagReplacement(page, QStringLiteral("<HEAD></HEAD>")));

    // The page's own HEAD element, or the whole text read as one up to its first "</HEAD" (a header
    // read from a page never holds one: it ends there).
    const qsizetype headEnd = UpperSameLength(page).indexOf(QLatin1String("</HEAD"));
    const HtmlHeader header = ParseHtmlHeader(
        contents.isEmpty() ? page.left(headEnd < 0 ? page.size() : headEnd) : contents);
    const StyleData style = styleDataOf(header);
    const QString composed = ComposeHtmlHeader(header, style.count, style.data);
    FUZZ_CHECK(composed.startsWith(QLatin1String("<HEAD>")) && composed.endsWith(QLatin1String("</HEAD>")),
               composed);
    checkReplacement(page, HeaderTagReplacement(page, composed));

    if (style.nameWithoutDefinition || !style.stable || quoteInAttributeValue(header))
        return 0;
    const HtmlHeader reread = ParseHtmlHeader(ReadHeaderTagContents(composed));
    const StyleData restyle = styleDataOf(reread);
    const QString again = ComposeHtmlHeader(reread, restyle.count, restyle.data);
    FUZZ_CHECK(again == composed,
               QStringLiteral("first:\n%1\n%2\nsecond:\n%3\n%4")
                   .arg(composed, describe(header), again, describe(reread)));
    return 0;
}

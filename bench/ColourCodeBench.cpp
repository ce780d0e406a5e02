#include "html/TagColouring.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// A page of ordinary markup: headings, paragraphs with anchors, tables and comments, CR LF lines.
QString generatedPage(qsizetype bytes)
{
    const QString block = QStringLiteral(
        "<!-- section -->\r\n<H2 class=\"title\">Heading</H2>\r\n"
        "<P>Some text with <A HREF=\"page.html\">a link</A> and <B>bold</B> words.</P>\r\n"
        "<TABLE><TR><TD>cell</TD><TD>cell</TD></TR></TABLE>\r\n");
    QString page;
    page.reserve(bytes + block.size());
    while (page.size() < bytes)
        page += block;
    return page;
}

void ColourCode(benchmark::State &state)
{
    const QString page = generatedPage(state.range(0));
    for (auto _ : state) {
        auto runs = corvanel::colourTagRuns(page);
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

} // namespace

BENCHMARK(ColourCode)->Arg(256 * 1024)->Arg(1024 * 1024)->Arg(4 * 1024 * 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

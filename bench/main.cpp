#include "BenchSupport.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// corvanel_bench [Google Benchmark options]
// corvanel_bench --peak-memory FILE...   the extra peak memory of opening each file in a style
//                                        sheet window of a shown host, one after the other
int main(int argc, char **argv)
{
    // The windows are made offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));

    if (argc >= 2 && std::strcmp(argv[1], "--peak-memory") == 0) {
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        QStringList paths;
        for (int i = 2; i < argc; ++i)
            paths << QString::fromLocal8Bit(argv[i]);
        return corvanel::bench::ReportPeakMemory(paths);
    }

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    corvanel::bench::RegisterStyleSheetBenchmarks();
    corvanel::bench::RegisterHtmlBenchmarks();
    corvanel::bench::RegisterHostBenchmarks();
    corvanel::bench::RegisterRecoveryBenchmarks();
    corvanel::bench::RegisterFindBenchmarks();
    corvanel::bench::RegisterTextBoxBenchmarks();
    corvanel::bench::RegisterCheckBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

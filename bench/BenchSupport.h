#pragma once

#include "core/MemorySettingsStore.h"
#include "core/colSettings.h"
#include "ui/HostServices.h"
#include "ui/frmEditor.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace corvanel::bench {

// A style sheet the benchmarks read: its display name and its whole text (or its path on disk).
struct BenchFile {
    QString name; // "bootstrap.css", "generated-1000"
    QString path; // the file on disk (generated sheets are written to a temporary folder)
    QString text;
};

// The files named in CORVANEL_BENCH_FILES (a colon-separated list of paths), in that order, then
// the generated sheets of 1,000, 10,000 and 100,000 entries. Built once.
const std::vector<BenchFile> &BenchFiles();
// The folder the generated files are written to; it lives until the program ends.
QString ScratchFolder();

// A style sheet of `entries` entries in Corvanel's own format: a STYLE block whose rules stand inside
// an HTML comment, with a mix of known and unknown properties, comments and CR LF line breaks.
QString GeneratedStyleSheet(int entries);
// A page of ordinary markup of about `bytes` characters, CR LF line breaks.
QString GeneratedPage(qsizetype bytes);
// A large HEAD element: title, sound, base, many META and LINK elements, a STYLE block and a script.
QString GeneratedHead();

// What a style sheet window needs of its host, with real settings (in memory) and a real entry editor
// (made when first asked for).
class BenchHost : public HostServices {
public:
    BenchHost() : settings(store) { }

    MemorySettingsStore store;
    colSettings settings;
    std::unique_ptr<frmEditor> editor;

    colSettings &Settings() override { return settings; }
    frmEditor &Editor() override
    {
        if (!editor)
            editor = std::make_unique<frmEditor>(Composition());
        return *editor;
    }
    int NextFileIDCounter() const override { return 1; }
    QString DialogFilter() const override { return QStringLiteral("Cascading Style Sheets (*.css)|*.css"); }
    void NewFile(const QString &, int) override { }
    void OpenFile() override { }
    void RenameFile(const QString &, const QString &) override { }
    void Closeform(const QString &) override { }
    void UpdateToolBar() override { }
    bool ToolbarVisible() const override { return true; }
    void SetToolbarVisible(bool) override { }
    bool FileBarVisible() const override { return true; }
    void SetFileBarVisible(bool) override { }
    void ArrangeWindows(WindowArrangement) override { }
    void ShowOptions() override { }
    void ShowHelp() override { }
    void ShowAbout() override { }
    void Exit() override { }
    QWidget *DialogOwner() override { return nullptr; }
    void EditStyleSheetEntry(const QString &, qsizetype, const QString &) override { }
};

// The peak resident memory of this process so far, in kilobytes (VmHWM).
long PeakResidentKb();

void RegisterStyleSheetBenchmarks();
void RegisterHtmlBenchmarks();
void RegisterHostBenchmarks();
void RegisterRecoveryBenchmarks();
void RegisterFindBenchmarks();
void RegisterTextBoxBenchmarks();
void RegisterCheckBenchmarks();

// Prints the extra peak memory of opening each path in a style sheet window of a shown host.
int ReportPeakMemory(const QStringList &paths);

} // namespace corvanel::bench

#pragma once

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/colSettings.h"
#include "ui/frmEditor.h"
#include "ui/HostServices.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace corvanel::htmltest {
using namespace corvanel::test;

inline QString htmlwinData(const char *relative)
{
    return QStringLiteral(CORVANEL_TEST_DATA "/htmlwin/") + QString::fromUtf8(relative);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Saves a picture of a window under /work/shots when that folder exists (never in the repository).
inline void saveShot(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral("/work/shots");
    if (!QDir(folder).exists())
        return;
    QCoreApplication::processEvents();
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The host window as an HTML window sees it: real settings (in memory) and a real entry editor; it
// records what the window asks of it.
class FakeHost : public HostServices {
public:
    FakeHost() : settings(store) { }

    MemorySettingsStore store;
    colSettings settings;
    frmEditor editor;

    QString filter = QStringLiteral("Cascading Style Sheets (*.css)|*.css|HTML Files (*.html;*.htm)|"
                                    "*.html;*.htm|All files (*.*)|*.*");
    QStringList calls; // "NewFile:<name>:<mode>", "RenameFile:<old>:<new>", "Closeform:<tag>", ...
    int updateToolBarCalls = 0;
    bool toolbarVisible = true;
    bool fileBarVisible = false;

    colSettings &Settings() override { return settings; }
    frmEditor &Editor() override { return editor; }
    int NextFileIDCounter() const override { return 1; }
    QString DialogFilter() const override { return filter; }
    void NewFile(const QString &fName, int fMode) override
    {
        calls << QStringLiteral("NewFile:%1:%2").arg(fName).arg(fMode);
    }
    void OpenFile() override { calls << QStringLiteral("OpenFile"); }
    void RenameFile(const QString &OldName, const QString &NewName) override
    {
        calls << QStringLiteral("RenameFile:%1:%2").arg(OldName, NewName);
    }
    void Closeform(const QString &fTag) override { calls << QStringLiteral("Closeform:") + fTag; }
    void UpdateToolBar() override { ++updateToolBarCalls; }
    bool ToolbarVisible() const override { return toolbarVisible; }
    void SetToolbarVisible(bool visible) override
    {
        toolbarVisible = visible;
        calls << QStringLiteral("Toolbar:%1").arg(visible);
    }
    bool FileBarVisible() const override { return fileBarVisible; }
    void SetFileBarVisible(bool visible) override
    {
        fileBarVisible = visible;
        calls << QStringLiteral("FileBar:%1").arg(visible);
    }
    void ArrangeWindows(WindowArrangement arrangement) override
    {
        calls << QStringLiteral("Arrange:%1").arg(int(arrangement));
    }
    void ShowOptions() override { calls << QStringLiteral("ShowOptions"); }
    void ShowHelp() override { calls << QStringLiteral("ShowHelp"); }
    void ShowAbout() override { calls << QStringLiteral("ShowAbout"); }
    void Exit() override { calls << QStringLiteral("Exit"); }
    QWidget *DialogOwner() override { return nullptr; }
    void EditStyleSheetEntry(const QString &path, qsizetype index, const QString &name) override
    {
        calls << QStringLiteral("EditStyleSheetEntry:%1:%2:%3").arg(path).arg(index).arg(name);
    }
};

} // namespace corvanel::htmltest

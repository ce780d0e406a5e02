#pragma once

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "platform/ModalRunner.h"
#include "ui/HostServices.h"
#include "ui/frmEditor.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace corvanel::test {

inline QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

inline QString dataPath(const char *relative)
{
    return QStringLiteral(CORVANEL_TEST_DATA "/stylesheet/") + QString::fromUtf8(relative);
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

// A host window stand-in: real settings (in memory) and a real entry editor, made when it is first
// asked for (as the host makes it); it records what the document window asks of it.
class FakeHost : public HostServices {
public:
    FakeHost() : settings(store) { }

    MemorySettingsStore store;
    colSettings settings;
    std::unique_ptr<frmEditor> editor;
    // Set by a test in which no entry editor may be made or used.
    bool editorForbidden = false;

    int counter = 1;
    QString filter = QStringLiteral("Cascading Style Sheets (*.css)|*.css|HTML Files (*.html;*.htm)|"
                                    "*.html;*.htm|All files (*.*)|*.*");
    QStringList
        calls; // "NewFile:<name>:<mode>", "OpenFile", "RenameFile:<old>:<new>", "Closeform:<tag>", ...
    int updateToolBarCalls = 0;
    bool toolbarVisible = true;
    bool fileBarVisible = true;

    colSettings &Settings() override { return settings; }
    frmEditor &Editor() override
    {
        if (editorForbidden)
            ADD_FAILURE() << "the entry editor was asked for";
        if (!editor)
            editor = std::make_unique<frmEditor>(Composition());
        return *editor;
    }
    int NextFileIDCounter() const override { return counter; }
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
    void SetToolbarVisible(bool visible) override { toolbarVisible = visible; }
    bool FileBarVisible() const override { return fileBarVisible; }
    void SetFileBarVisible(bool visible) override { fileBarVisible = visible; }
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

// What the user does in the entry editor when it is shown: fills in name, definition and comment
// and presses OK, or presses Cancel.
struct EditorAnswer {
    bool ok = true;
    QString name;
    QString definition;
    QString comment;
};

// Answers every showing of the entry editor from a queue, and counts the showings.
class ScriptedEditor {
public:
    ScriptedEditor()
        : m_guard([this](QDialog &dialog) {
              ++shown;
              auto *editor = qobject_cast<frmEditor *>(&dialog);
              if (!editor || answers.empty()) {
                  dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                  return dialog.result();
              }
              if (!editor->HostListRef())
                  shownWithoutHostList = true;
              seenNames << editor->StyleName();
              const EditorAnswer answer = answers.front();
              answers.erase(answers.begin());
              if (answer.ok) {
                  const QString name = answer.name.isNull() ? editor->StyleName() : answer.name;
                  const QString comment = answer.comment.isNull() ? editor->StyleComment() : answer.comment;
                  if (!answer.definition.isNull()) {
                      editor->Initalise(); // the user's values replace the entry's
                      editor->SetStyleText(answer.definition);
                  }
                  editor->SetStyleName(name);
                  editor->SetStyleComment(comment);
              }
              dialog
                  .findChild<QPushButton *>(answer.ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))
                  ->click();
              return dialog.result();
          })
    {
    }

    std::vector<EditorAnswer> answers;
    int shown = 0;
    bool shownWithoutHostList = false;
    QStringList seenNames; // the name the editor held when it was shown

private:
    ScopedModalHandler m_guard;
};

} // namespace corvanel::test

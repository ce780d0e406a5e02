/*
 * Checks the helpers that normalise an extension and choose a layout number, then the options
 * dialog itself. Each dialog test calls load() first, because the dialog is built on the settings
 * object that load() makes from an in-memory store. The controls are then found by object name and
 * driven as a user would, and the outcome is read from the dialog, the settings or the store.
 * Apply and OK put the dialog's values into the settings only; the store sees no write from them.
 */
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "shell/OptionsLogic.h"
#include "shell/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// The fallback serves only a text that is empty before trimming: "" gives ".css", while three
// blanks trim to nothing and still get the dot, giving ".". Blanks inside the text stay, so "a b"
// gives ".a b".
TEST(NormaliseExtension, Table)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        { "txt", ".txt" },      { "  txt  ", ".txt" },
        { "  .txt", "  .txt" }, // begins with "." once trimmed: left as it stands
        { ".css", ".css" },     { "", ".css" }, // the box's first item
        { "   ", "." },         { "a b", ".a b" },
    };
    // EXPECT lets the loop go on after a bad row, and the quotes make leading and trailing blanks
    // visible in the failure text.
    for (const auto &c : cases)
        EXPECT_EQ(OptionsLogic::NormaliseExtension(QLatin1String(c.text), QStringLiteral(".css")),
                  QLatin1String(c.expected))
            << '"' << c.text << '"';
}

// The result is 1, 2 or 3 whatever the setting holds. Blanks before the number and text after it
// are ignored, so "2abc" gives 2, but "2.5" is not cut down to 2: it matches no layout and gives
// 1.
TEST(LayoutNumber, NamesALayoutOrFallsBackToTheFirst)
{
    const struct {
        const char *setting;
        int expected;
    } cases[] = { { "1", 1 }, { "2", 2 }, { "3", 3 }, { "01", 1 },  { " 3", 3 }, { "2abc", 2 },
                  { "0", 1 }, { "4", 1 }, { "7", 1 }, { "2.5", 1 }, { "", 1 },   { "x", 1 } };
    for (const auto &c : cases)
        EXPECT_EQ(OptionsLogic::LayoutNumber(QLatin1String(c.setting)), c.expected) << c.setting;
}

// The settings are built on the store, so the store is declared first and destroyed last.
struct OptionsFixture : ::testing::Test {
    MemorySettingsStore store;
    std::unique_ptr<colSettings> settings;

    // A null argument leaves that value out of the store, so the settings start with their own
    // default for it. Presets do not count as writes, which lets a test check that writes() stays
    // empty.
    void load(const char *layout = nullptr, const char *css = nullptr, const char *hidden = nullptr)
    {
        if (layout)
            store.preset(SettingKeys::Application, SettingKeys::Section, SettingKeys::CssFileFormatStyle,
                         QLatin1String(layout));
        if (css)
            store.preset(SettingKeys::Application, SettingKeys::Section, SettingKeys::CssFileExtension,
                         QLatin1String(css));
        if (hidden)
            store.preset(SettingKeys::Application, SettingKeys::Section, SettingKeys::UseHiddenStyleEntry,
                         QLatin1String(hidden));
        settings = std::make_unique<colSettings>(store);
    }
    // A missing control is reported by its name. ASSERT cannot be used here, since it returns
    // without a value.
    template <typename T>
    static T *child(frmOptions &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Gives "name=value" in the order of the settings, so one comparison covers names, values,
    // order and count.
    QStringList values() const
    {
        QStringList out;
        for (const auto &s : settings->Items())
            out << s.Name() + QLatin1Char('=') + s.Value();
        return out;
    }
};

// The layout is the one value that changes its form: "01" marks the first button and is written
// back as that button's "1". The web extension and the STYLE block setting are not preset, so they
// show their defaults.
TEST_F(OptionsFixture, ApplyWithNothingChangedWritesBackWhatWasRead)
{
    load("01", ".txt", "0");
    frmOptions dialog(*settings);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optFileFormat1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "chkHiddenStyle")->isChecked());
    EXPECT_EQ(child<QComboBox>(dialog, "cboCSSFile")->currentText(), QStringLiteral(".txt"));
    dialog.Apply();
    EXPECT_EQ(
        values(),
        (QStringList { QStringLiteral("CSS file format style=1"), QStringLiteral("CSS file extension=.txt"),
                       QStringLiteral("WEB file extension=.html"), QStringLiteral("Use Hidden Style entry=0"),
                       QStringLiteral("New style sheet as STYLE block=0") }));
    EXPECT_TRUE(store.writes().empty()); // memory only
}

// 7 lies outside 1 to 3. The dialog must still open with a button marked, or Apply would have no
// layout to write.
TEST_F(OptionsFixture, ALayoutThatNamesNoButtonOpensMarkedAsTheFirst)
{
    load("7");
    frmOptions dialog(*settings);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optFileFormat1")->isChecked());
    EXPECT_EQ(dialog.FormatTag(), QStringLiteral("1"));
}

TEST_F(OptionsFixture, OkAppliesAndCancelAfterApplyKeepsWhatWasApplied)
{
    load();
    {
        frmOptions dialog(*settings);
        child<QRadioButton>(dialog, "optFileFormat3")->click(); // its page is not shown: nothing happens
        EXPECT_EQ(dialog.FormatTag(), QStringLiteral("1"));
        // The layout buttons are on the page with index 2. Pages that are not shown are disabled,
        // and click() does nothing on a disabled button.
        dialog.ShowPage(2);
        child<QRadioButton>(dialog, "optFileFormat3")->click();
        EXPECT_EQ(dialog.FormatTag(), QStringLiteral("3"));
        child<QCheckBox>(dialog, "chkHiddenStyle")->setChecked(false);
        child<QCheckBox>(dialog, "chkNewStyleBlock")->setChecked(true);
        child<QPushButton>(dialog, "cmdApply")->click();
        EXPECT_EQ(settings->Item(SettingKeys::CssFileFormatStyle), QStringLiteral("3"));

        // These changes come after Apply, so Cancel must drop them: the layout stays 3, not 2, and
        // the extension stays ".css", not ".txt".
        child<QRadioButton>(dialog, "optFileFormat2")->click();
        dialog.ShowPage(0);
        child<QComboBox>(dialog, "cboCSSFile")->setEditText(QStringLiteral(".txt"));
        child<QPushButton>(dialog, "cmdCancel")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(settings->Item(SettingKeys::CssFileFormatStyle), QStringLiteral("3"));
    EXPECT_EQ(settings->Item(SettingKeys::UseHiddenStyleEntry), QStringLiteral("0"));
    // A ticked box is stored as "-1" and a cleared one as "0".
    EXPECT_EQ(settings->Item(SettingKeys::NewSheetAsStyleBlock), QStringLiteral("-1"));
    EXPECT_EQ(settings->Item(SettingKeys::CssFileExtension), QStringLiteral(".css"));

    // A second dialog on the same settings must show what was applied, and its OK must store
    // without Apply being pressed first.
    frmOptions dialog(*settings);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optFileFormat3")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "chkNewStyleBlock")->isChecked());
    child<QComboBox>(dialog, "cboWebExtensions")->setEditText(QStringLiteral(".asp"));
    child<QLineEdit>(dialog, "txtSSTemplate")->setText(QStringLiteral("/templates/basic.css"));
    child<QPushButton>(dialog, "cmdSSTemplate")->click(); // does nothing
    child<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings->Item(SettingKeys::WebFileExtension), QStringLiteral(".asp"));
    EXPECT_EQ(settings->Count(), 5); // the template fields store nothing
}

TEST_F(OptionsFixture, LeavingAnExtensionBoxNormalisesIt)
{
    load();
    frmOptions dialog(*settings);
    auto *css = child<QComboBox>(dialog, "cboCSSFile");
    auto *web = child<QComboBox>(dialog, "cboWebExtensions");
    // The focus event is sent straight to the box, so no visible window or real focus is needed,
    // and sendEvent returns only after the box has handled it.
    auto leave = [](QComboBox *box, const char *text) {
        box->setEditText(QLatin1String(text));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        return box->currentText();
    };
    EXPECT_EQ(leave(css, "  txt  "), QStringLiteral(".txt"));
    EXPECT_EQ(leave(css, ""), QStringLiteral(".css"));
    // The web box falls back to ".htm", although the web setting itself defaults to ".html".
    EXPECT_EQ(leave(web, ""), QStringLiteral(".htm"));
    EXPECT_EQ(leave(web, "  .asp"), QStringLiteral("  .asp"));
}

TEST_F(OptionsFixture, CtrlTabGoesRoundThePagesFromAnyControl)
{
    load();
    frmOptions dialog(*settings);
    EXPECT_EQ(dialog.CurrentPage(), 0);
    EXPECT_TRUE(child<QWidget>(dialog, "picOptions0")->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "picOptions2")->isEnabled());

    // The key goes to the control and not to the dialog, so the dialog has to catch Ctrl+Tab
    // before the control uses it up.
    auto ctrlTab = [&](QWidget *target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
    };
    ctrlTab(child<QComboBox>(dialog, "cboCSSFile"));
    EXPECT_EQ(dialog.CurrentPage(), 1);
    ctrlTab(child<QLineEdit>(dialog, "txtWebFile"));
    EXPECT_EQ(dialog.CurrentPage(), 2);
    EXPECT_TRUE(child<QWidget>(dialog, "picOptions2")->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "picOptions0")->isEnabled());
    ctrlTab(child<QCheckBox>(dialog, "chkHiddenStyle"));
    EXPECT_EQ(dialog.CurrentPage(), 0); // after the last page, the first
}

} // namespace

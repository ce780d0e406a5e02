/*
 * Drives the style entry editor as a host and a user would, and compares three things that must
 * agree: what the controls show, what the value record behind them holds, and the text composed
 * from it. The fixture gives a test its own editor, fake prompts and composition options, and its
 * helpers find controls by object name and imitate picks and typing. Modal showings run through a
 * handler that acts inside the modal call and hands back the dialog's result. The usual path is
 * reset, fill from definition text, act on controls, then read the definition back. Filling adds
 * to what the record already holds, so a test that needs a clean start resets first.
 */
#include "common/FakePrompts.h"
#include "css/PropertyCatalogue.h"
#include "platform/ColourChooser.h"
#include "platform/ModalRunner.h"
#include "platform/Twips.h"
#include "ui/frmEditor.h"
#include "widgets/EditorHostList.h"
#include "widgets/StylePreviewPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace corvanel;
using corvanel::test::InstalledFakePrompts;

namespace {

// Plays the list that owns the entries, so the name check behind OK can be tested without a real
// one. A test fills the two members directly; the editor gets a pointer to it, so it has to
// outlive the showings that use it.
struct FakeHostList : EditorHostList {
    QStringList names;
    // No value means that nothing is selected, which is the case of a new entry: a listed name
    // then belongs to somebody else.
    std::optional<QString> selected;

    qsizetype EntryCount() const override { return names.size(); }
    // Letter case counts: with "H1" listed, asking for "h1" gives false.
    bool HasEntryNamed(const QString &name) const override { return names.contains(name, Qt::CaseSensitive); }
    std::optional<QString> SelectedEntryName() const override { return selected; }
};

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

class EditorTest : public ::testing::Test {
protected:
    InstalledFakePrompts prompts;
    CompositionOptions options; // the host's, shared with every style sheet's writer
    // Declared after the options because it is built on them and goes on reading them. Members are
    // destroyed in reverse order, so the options are still there when the editor goes.
    frmEditor editor { options };

    // Finds a control by object name and by class, so a control of the right name but another
    // class counts as missing too. The failure is not fatal and names the control; the caller then
    // gets null.
    template <class T>
    T *child(const char *name)
    {
        T *w = editor.findChild<T *>(S(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    QComboBox *combo(const char *name) { return child<QComboBox>(name); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    // A colour sample is a label whose Window palette role carries the colour, so that is what
    // gets compared, not pixels.
    QColor sample(const char *name) { return child<QLabel>(name)->palette().color(QPalette::Window); }

    // What the user does when picking an item from a combo box's list.
    static void pick(QComboBox *box, const QString &text)
    {
        // The exact, case-sensitive match keeps a pick of "red" from landing on an item that
        // differs in case or only contains the word. A failed ASSERT leaves this helper alone; the
        // calling test carries on.
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt sends the activated signals for a user's choice and not for setCurrentIndex, so they
        // are sent by hand. Without them a handler tied to activation would not run, and the pick
        // would look like a change made by code.
        emit box->activated(index);
        emit box->textActivated(box->itemText(index));
    }
    // Typing into an editable combo box changes its edit text, nothing else.
    static void type(QComboBox *box, const QString &text) { box->setEditText(text); }

    // Typing key by key, as the keyboard does.
    static void typeKeys(QComboBox *box, const QString &text)
    {
        box->setFocus(); // the line edit completes only while it has the focus
        for (QChar c : text) {
            // The line edit inserts the event's text, so the key code can stay 0. sendEvent
            // delivers at once, which means the character is handled before the next one is sent.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box->lineEdit(), &press);
        }
    }

    // Shows the editor through the modal seam; act plays the user.
    bool show(const std::function<void()> &act, QWidget *owner = nullptr)
    {
        // Stands in for the modal loop until this function returns. act runs inside ShowModal, and
        // the dialog's result after it is the loop's answer, so an act that presses nothing ends
        // the showing without an OK.
        ScopedModalHandler handler([&](QDialog &dialog) {
            act();
            return dialog.result();
        });
        return editor.ShowModal(owner);
    }
};

// ---- the window ------------------------------------------------------------------------------

TEST_F(EditorTest, WindowFrameNameListAndTabs)
{
    EXPECT_EQ(editor.windowTitle(), S("Style Entry editor"));
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize()) << "fixed frame";
    // A twip is 1/1440 inch, so at 96 dots per inch these are 376 by 450 pixels. They are lower
    // bounds, since the dialog also has to hold the preview below the pages.
    EXPECT_GE(editor.width(), TwipsToPixelsX(5640));
    EXPECT_GE(editor.height(), TwipsToPixelsY(6750));
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowCloseButtonHint);

    QComboBox *name = combo("cboStyleName");
    ASSERT_TRUE(name->isEditable());
    QStringList items;
    for (int i = 0; i < name->count(); ++i)
        items << name->itemText(i);
    // Joining the items checks spelling, order and number in one comparison. An item added to the
    // box has to be added here at the same place.
    EXPECT_EQ(items.join(QLatin1Char(' ')),
              S("#IDNUMBER .StlyeNameAfterDot .YourStlyeNameHere @import a:active a:link a:linked "
                "a:visited B BLOCKQUOTE body DIV EM FIG H1 H2 H3 H4 H5 H6 I IMG LI OL p PRE STRONG "
                "SUB SUP TABLE TD TH TR TT UL"));
    // A combo box that gets its first items selects the first one by itself, so the empty text has
    // to be set on purpose. Otherwise a new entry would open already named.
    EXPECT_EQ(name->currentText(), QString());

    // The rows stand in tab order. A row ties the caption, with its & shortcut mark, to the key
    // kept in the tab bar's data and to the object name of the page, so swapping two pages without
    // their keys fails here.
    const struct {
        const char *caption, *key, *page;
    } tabs[] = { { "&Font && Text", "FontText", "fraFontText" },
                 { "&Background && Color", "Colour", "fraBackgroundAndColor" },
                 { "&Text Position", "TextPos", "fraTextPosition" },
                 { "Cla&ssification", "Classification", "fraClassification" },
                 { "Bo&x", "Box", "fraBox" },
                 { "&Position", "Position", "fraPosition" },
                 { "Style Settings", "Settings", "fraStyleSettings" },
                 { "&Declarations", "Declarations", "fraDeclarations" } };
    auto *tab = child<QTabWidget>("tabOptions");
    ASSERT_EQ(tab->count(), 8);
    EXPECT_EQ(tab->currentIndex(), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tab->tabText(i), S(tabs[i].caption));
        EXPECT_EQ(tab->tabBar()->tabData(i).toString(), S(tabs[i].key));
        EXPECT_EQ(tab->widget(i)->objectName(), S(tabs[i].page));
    }
    EXPECT_EQ(button("cmdOK")->text(), S("&OK"));
    EXPECT_EQ(button("cmdCancel")->text(), S("&Cancel"));
}

TEST_F(EditorTest, EveryFieldOffersItsValuesInOrder)
{
    for (StyleField f : AllStyleFields()) {
        const QString name = StyleFieldControlName(f);
        QWidget *w = editor.findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        // These two fields are plain line edits with no list to compare, so the check ends with
        // the class of the control.
        if (f == StyleField::TextIndent || f == StyleField::BackgroundImage) {
            EXPECT_NE(qobject_cast<QLineEdit *>(w), nullptr) << name.toStdString();
            continue;
        }
        auto *box = qobject_cast<QComboBox *>(w);
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_TRUE(box->isEditable()) << name.toStdString();
        // The list depends on the fonts installed on the machine, so no more than its being
        // editable can be checked.
        if (f == StyleField::PendingFontName)
            continue; // the screen fonts
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, PropertyCatalogue::offeredValues(f)) << name.toStdString();
    }
    // An edge pair is a fixed selector plus one value box that serves all four edges. Mind the
    // names: cboBorderStylePos and cboBorderColor select the edge, while cboBorderStyle and
    // cboBorderCol hold the value.
    const struct {
        const char *selector, *value;
        EdgeSetId set;
    } pairs[] = { { "cboMargin", "cboMarginValue", EdgeSetId::Margin },
                  { "cboPadding", "cboPaddingValue", EdgeSetId::Padding },
                  { "cboBorderWidth", "cboBorderWidthValue", EdgeSetId::BorderWidth },
                  { "cboBorderStylePos", "cboBorderStyle", EdgeSetId::BorderStyle },
                  { "cboBorderColor", "cboBorderCol", EdgeSetId::BorderColour } };
    for (const auto &p : pairs) {
        QComboBox *selector = combo(p.selector);
        QComboBox *value = combo(p.value);
        ASSERT_TRUE(selector && value);
        EXPECT_FALSE(selector->isEditable()) << p.selector;
        QStringList edges, values;
        for (int i = 0; i < selector->count(); ++i)
            edges << selector->itemText(i);
        for (int i = 0; i < value->count(); ++i)
            values << value->itemText(i);
        // The order is that of the CSS shorthands: top, right, bottom, left.
        EXPECT_EQ(edges, (QStringList { S("Top"), S("Right"), S("Bottom"), S("Left") })) << p.selector;
        EXPECT_EQ(selector->currentText(), S("Top")) << p.selector;
        EXPECT_EQ(values, PropertyCatalogue::offeredEdgeValues(p.set)) << p.value;
    }
}

TEST_F(EditorTest, PagesCarryTheirLabels)
{
    const struct {
        const char *page;
        std::vector<const char *> labels;
    } pages[] = {
        { "fraFontText",
          { "Font:", "Generic family:", "Size:", "Font variant:", "Text decoration:", "Font Weight:",
            "Letter Spacing:", "Text Transform:", "Font Style:" } },
        { "fraBackgroundAndColor",
          { "Background Image:", "Background position:", "Background attachment:", "Background Repeat:",
            "Foreground color:", "Background color:" } },
        { "fraTextPosition",
          { "Text indent:", "Alignment:", "Line Height:", "Word Spacing:", "Vertical Alignment:" } },
        { "fraClassification",
          { "Display:", "Whitespace:", "List style image:", "List style position:", "List style type:" } },
        { "fraBox",
          { "Value:", "Margin:", "Padding:", "Border Width:", "Border Style:", "Border Color:", "Float:",
            "Clear:" } },
        { "fraPosition",
          { "Position:", "Left:", "Top:", "Visibility:", "Width:", "Height:", "Overflow:", "Z-Index:",
            "Right:", "Bottom:", "Left" } },
        { "fraStyleSettings",
          { "<< This is the only property supported at present", "Other declarations:", "Comment" } },
    };
    for (const auto &p : pages) {
        QWidget *page = child<QWidget>(p.page);
        ASSERT_NE(page, nullptr);
        // findChildren also descends into group boxes, so nested labels are found as well. The
        // test asks whether the expected texts are among those found; further labels and another
        // order do not fail it.
        QStringList texts;
        for (QLabel *l : page->findChildren<QLabel *>())
            texts << l->text();
        for (const char *text : p.labels)
            EXPECT_TRUE(texts.contains(S(text))) << p.page << ": " << text;
    }
    EXPECT_EQ(combo("cboPosLeft")->toolTip(), S("Only applicable when you select ABSOLUTE or RELATIVE"));
    EXPECT_EQ(combo("cboPosTop")->toolTip(), S("Only applicable when you select ABSOLUTE or RELATIVE"));
    EXPECT_EQ(combo("cboClip")->toolTip(), S("Only applicable when you select absolute"));
    EXPECT_EQ(child<QGroupBox>("fraPositionClip")->title(), S("Clip"));

    // The two working check boxes open with the state of the composition options: quotes on,
    // composite background off.
    auto *quotes = child<QCheckBox>("chkUseFontListQuotes");
    auto *background = child<QCheckBox>("chkCompositeBackground");
    EXPECT_EQ(quotes->text(), S("Use quotes for font-family setting"));
    EXPECT_TRUE(quotes->isChecked());
    EXPECT_EQ(background->text(), S("Background"));
    EXPECT_FALSE(background->isChecked());
    for (const char *name :
         { "chkCompositeFont", "chkCompositePadding", "chkCompositeMargin", "chkCompositeBorderTop",
           "chkCompositeBorderRight", "chkCompositeBorderBottom", "chkCompositeBorderLeft" })
        EXPECT_FALSE(child<QCheckBox>(name)->isEnabled()) << name;
    // With an empty font list there is nothing to move in either direction.
    EXPECT_FALSE(child<QToolButton>("cmdMoveUp")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("cmdMoveDown")->isEnabled());
}

// ---- the calling orders ----------------------------------------------------------------------

TEST_F(EditorTest, FillingTheListColumnsWhileHidden)
{
    // The dialog is not shown in this test at all: filling, parsing and reading back have to work
    // on a hidden editor, because a list uses it this way to get the texts of its columns.
    editor.Initalise();
    editor.SetHostFileRef(QString());
    editor.SetFlag_FormatStyle(3);
    editor.SetStyleText(S("{ font-family: Arial, 'Helvetica', serif; font-size: 12pt; "
                          "text-decoration: UnderLine; color: navy }"));
    editor.SetStyleComment(S("/* main heading */"));
    // The parse splits the font-family value. The quotes around Helvetica are dropped, and the
    // generic serif goes to its own box, so two names are left for the list and for Font_Name.
    EXPECT_EQ(editor.Font_Name(), S("Arial, Helvetica"));
    EXPECT_EQ(editor.Font_Size(), S("12pt"));
    EXPECT_EQ(editor.Text_Decoration(), S("UnderLine"));
    EXPECT_EQ(editor.StyleComment(), S("main heading"));
    EXPECT_FALSE(editor.isVisible());

    // The controls show the one record.
    EXPECT_EQ(combo("cboSize")->currentText(), S("12pt"));
    EXPECT_EQ(combo("cboGenericFamily")->currentText(), S("serif"));
    auto *fonts = child<QListWidget>("lstFonts");
    ASSERT_EQ(fonts->count(), 2);
    // A parse that fills the font list selects its first name, which gives the move and remove
    // buttons something to act on.
    EXPECT_TRUE(fonts->item(0)->isSelected());
    EXPECT_EQ(child<QPlainTextEdit>("txtComment")->toPlainText(), S("main heading"));

    // The next entry starts from nothing; a comment keeps its inner line breaks exactly.
    editor.Initalise();
    editor.SetStyleText(S("{ color: red }"));
    editor.SetStyleComment(S("/* one\r\ntwo */"));
    EXPECT_EQ(editor.Font_Name(), QString());
    // Reading the definition composes it anew, so the last declaration gains its semicolon
    // although the text went in without one.
    EXPECT_EQ(editor.StyleText(), S("{ color: red;}"));
    // The text box gives line breaks back as a bare \n. Getting \r\n here shows that an untouched
    // comment is not simply read from the box again.
    EXPECT_EQ(editor.StyleComment(), S("one\r\ntwo"));
}

TEST_F(EditorTest, EditEntryShowsTheEntryAndReturnsTheChange)
{
    FakeHostList list;
    list.names = { S("H1"), S("P") };
    list.selected = S("H1");
    QWidget owner;

    editor.Initalise();
    editor.SetFlag_FormatStyle(3);
    editor.SetHostListRef(&list);
    editor.SetStyleName(S("H1"));
    editor.SetStyleText(S("{ font-size: 12pt; background-image: x.gif }"));
    editor.SetStyleComment(S("/* big */"));

    const bool ok = show(
        [&] {
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(combo("cboStyleName")->currentText(), S("H1"));
            EXPECT_EQ(combo("cboSize")->currentText(), S("12pt"));
            // Changes the edit text without choosing an item; the typed size must reach the record
            // before OK composes the definition.
            type(combo("cboSize"), S("14pt"));
            button("cmdOK")->click();
        },
        &owner);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(editor.Result());
    // OK hides the dialog but keeps the record, so the host reads name, definition and comment
    // after the showing.
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.StyleName(), S("H1"));
    // The image the user did not touch is written as it was read.
    EXPECT_EQ(editor.StyleText(), S("{ font-size: 14pt; background-image: x.gif;}"));
    EXPECT_EQ(editor.StyleComment(), S("big"));
    EXPECT_EQ(editor.Font_Size(), S("14pt"));
    EXPECT_EQ(child<QLineEdit>("txtBackgroundImage")->text(), S("x.gif"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorTest, NewEntryTakesWhatTheUserSet)
{
    FakeHostList list;
    // The layout is set before the reset here and after it in other tests. Both orders work
    // because Initalise leaves the layout flag alone.
    editor.SetFlag_FormatStyle(3);
    editor.Initalise();
    editor.SetHostListRef(&list);
    const bool ok = show([&] {
        type(combo("cboStyleName"), S(".note"));
        pick(combo("cboTextDecoration"), S("UnderLine"));
        pick(combo("cboColourForeground"), S("red"));
        child<QPlainTextEdit>("txtComment")->setPlainText(S("a note"));
        button("cmdOK")->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(editor.StyleName(), S(".note"));
    // Declarations come out in the composer's own order, not in that of the user's actions: the
    // decoration was picked first, yet the colour is written first.
    EXPECT_EQ(editor.StyleText(), S("{ color: red; text-decoration: UnderLine;}"));
    EXPECT_EQ(editor.Text_Decoration(), S("UnderLine"));
    EXPECT_EQ(editor.StyleComment(), S("a note"));
}

TEST_F(EditorTest, ShowingChangesNoValueAndShowsTheSharedRecord)
{
    editor.SetFlag_FormatStyle(3);
    editor.Initalise();
    editor.SetStyleText(S("{ margin-top: 1px; color: red; cursor: hand }"));
    // Taken from the composed text and not from the string passed in, since composing alters
    // punctuation. Both sides of the later comparison have then gone through the same step.
    const QString before = editor.StyleText();

    // Whatever the record holds when the dialog is shown is what it shows.
    editor.Model().Initalise();
    // Writing to the model goes past the editor's own setters, so the showing itself has to load
    // the record into the controls.
    editor.Model().SetStyleText(S("{ font-size: 9pt }"));
    show([&] { EXPECT_EQ(combo("cboSize")->currentText(), S("9pt")); });
    EXPECT_FALSE(editor.Result());
    EXPECT_EQ(editor.Model().StyleText(), S("{ font-size: 9pt;}"));

    editor.Initalise();
    editor.SetStyleText(S("{ margin-top: 1px; color: red; cursor: hand }"));
    // A showing in which nothing is touched must not alter the text. Loading the controls sets off
    // their change signals, and none of these may write a changed value back, neither for the lone
    // margin edge nor for the cursor declaration.
    show([] {});
    EXPECT_EQ(editor.StyleText(), before);
}

TEST_F(EditorTest, InitaliseResetsFieldsButKeepsOptionsTabAndBorderSample)
{
    FakeHostList list;
    editor.SetHostListRef(&list);
    editor.SetHostFileRef(S("/site/a.css"));
    editor.SetFlag_FormatStyle(2);
    editor.SetStyleName(S("H1"));
    editor.SetStyleText(S("{ color: red; background-color: navy; margin: 1px 2px; position: absolute; "
                          "font-family: Arial; cursor: hand }"));
    editor.SetStyleComment(S("/* c */"));
    // The remaining state is dirtied by hand: the import source, an edge selector moved off Top,
    // the border sample, both options and the tab. The single reset below then has something to
    // clear or to keep in every group.
    child<QLineEdit>("Text1")->setText(S("url(x.css)"));
    pick(combo("cboMargin"), S("Right"));
    pick(combo("cboBorderCol"), S("lime"));
    child<QCheckBox>("chkUseFontListQuotes")->setChecked(false);
    child<QCheckBox>("chkCompositeBackground")->setChecked(true);
    child<QTabWidget>("tabOptions")->setCurrentIndex(4);

    editor.Initalise();
    EXPECT_TRUE(editor.Model().Values().isEmpty());
    EXPECT_EQ(editor.StyleName(), QString());
    EXPECT_EQ(editor.StyleComment(), QString());
    EXPECT_EQ(combo("cboColourForeground")->currentText(), QString());
    // The selector goes back to Top together with the values. Left on Right, the empty value box
    // would belong to another edge than the one a new showing starts with.
    EXPECT_EQ(combo("cboMargin")->currentText(), S("Top"));
    EXPECT_EQ(combo("cboMarginValue")->currentText(), QString());
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QString());
    EXPECT_EQ(child<QListWidget>("lstFonts")->count(), 0);
    EXPECT_TRUE(child<QPlainTextEdit>("txtOtherDeclarations")->toPlainText().isEmpty());
    EXPECT_EQ(sample("lblBackGround"), QColor(Qt::white));
    EXPECT_EQ(sample("lblForeGround"), QColor(Qt::black));
    // An empty position value means the entry is not placed, so the offsets are disabled again.
    EXPECT_FALSE(combo("cboPosLeft")->isEnabled());

    // From here on come the things a reset keeps. The sample still shows lime, which is 0, 255, 0,
    // although the border colour values are gone.
    EXPECT_EQ(sample("lblBorderColor"), QColor(0, 255, 0));
    EXPECT_FALSE(editor.Model().UseFontListQuotes());
    EXPECT_TRUE(editor.Model().CompositeBackground());
    EXPECT_EQ(child<QTabWidget>("tabOptions")->currentIndex(), 4);
    EXPECT_EQ(editor.Flag_FormatStyle(), 2);
    EXPECT_EQ(editor.HostListRef(), &list);
    EXPECT_EQ(editor.HostFileRef(), S("/site/a.css"));
}

// ---- OK, Cancel and the close box ------------------------------------------------------------

TEST_F(EditorTest, OkChecksInOrder)
{
    const char *noName = "Please enter a style name";
    const char *noValues = "You havent selected any style values.";
    const char *taken = "Sorry, that style name has already been taken!";
    // One row is one showing that ends in a press of OK. A listed name is refused unless it is
    // that of the selected entry: H2 is taken while H1 is selected and accepted while H2 itself
    // is. "h1" passes as well, since the list holds just "H1". Where name and values are both
    // missing, the name is reported, so the order of the checks shows.
    const struct {
        const char *label;
        const char *name;
        const char *definition;
        bool attachList;
        QStringList listed;
        std::optional<QString> selected;
        const char *message; // nullptr: accepted
    } cases[] = {
        { "empty name", "", "{ color: red }", false, {}, {}, noName },
        { "spaces only", "   ", "{ color: red }", false, {}, {}, noName },
        { "empty name is checked before values", "", "", false, {}, {}, noName },
        { "no values", "H1", "", false, {}, {}, noValues },
        { "kept name of the edited entry",
          "H1",
          "{ color: red }",
          true,
          { S("H1"), S("H2") },
          S("H1"),
          nullptr },
        { "renamed to another entry", "H2", "{ color: red }", true, { S("H1"), S("H2") }, S("H1"), taken },
        { "renamed in letter case only", "h1", "{ color: red }", true, { S("H1") }, S("H1"), nullptr },
        { "new entry, nothing selected", "H2", "{ color: red }", true, { S("H1"), S("H2") }, {}, taken },
        { "new entry named like the selected",
          "H2",
          "{ color: red }",
          true,
          { S("H1"), S("H2") },
          S("H2"),
          nullptr },
        { "empty host list", "H1", "{ color: red }", true, {}, {}, nullptr },
        { "no host list", "H1", "{ color: red }", false, {}, {}, nullptr },
    };
    // One editor serves all the rows, so prompts, beeps and fields are cleared at the start of a
    // turn; a message left over from the row before would spoil the count.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        prompts.messages.clear();
        prompts.beeps = 0;
        FakeHostList list;
        list.names = c.listed;
        list.selected = c.selected;
        editor.Initalise();
        // The pointer is set on every turn, with null for the rows without a list. The last row is
        // such a row, so the check after the loop runs with no list attached.
        editor.SetHostListRef(c.attachList ? &list : nullptr);
        editor.SetStyleName(S(c.name));
        editor.SetStyleText(S(c.definition));
        // Read right after the click, while the modal call is still running. An accepted OK has
        // hidden the dialog by then; a refused one leaves it open for the user to correct.
        bool stayedOpen = false;
        const bool ok = show([&] {
            button("cmdOK")->click();
            stayedOpen = editor.isVisible();
        });
        const bool expectOk = c.message == nullptr;
        EXPECT_EQ(ok, expectOk);
        EXPECT_EQ(stayedOpen, !expectOk);
        if (expectOk) {
            EXPECT_TRUE(prompts.messages.empty());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        const auto &m = prompts.messages.front();
        EXPECT_EQ(m.text, S(c.message));
        EXPECT_EQ(m.buttons, PromptButtons::Ok);
        EXPECT_EQ(prompts.beeps, 1);
        // Compares pointers, not texts. It works because the rows use the named constants above; a
        // message written out in a row might not compare equal.
        if (c.message == taken) {
            EXPECT_EQ(m.title, S("Error"));
            EXPECT_EQ(m.icon, PromptIcon::Information);
        } else {
            EXPECT_EQ(m.title, S("User Error"));
            EXPECT_EQ(m.icon, PromptIcon::Exclamation);
        }
    }

    // A font name typed but never added is not written, so it is no value.
    prompts.messages.clear();
    editor.Initalise();
    editor.SetStyleName(S("H1"));
    // The typed name is merely pending: without cmdAdd it stays out of the font list and so out of
    // the composed text.
    type(combo("cboFontList"), S("Arial"));
    EXPECT_FALSE(show([&] { button("cmdOK")->click(); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, S(noValues));
}

TEST_F(EditorTest, CancelAndCloseBoxAfterAnEarlierOk)
{
    editor.Initalise();
    editor.SetStyleName(S("H1"));
    editor.SetStyleText(S("{ color: red }"));
    // The point of this test is a result left over from before. The fields stay filled, so OK can
    // be pressed again and again without setting them anew.
    ASSERT_TRUE(show([&] { button("cmdOK")->click(); }));

    EXPECT_FALSE(show([&] { button("cmdCancel")->click(); }));
    EXPECT_FALSE(editor.Result());

    // Makes the result true once more. Without this the close box would be tested against a result
    // that Cancel had already made false.
    ASSERT_TRUE(show([&] { button("cmdOK")->click(); }));
    EXPECT_FALSE(show([&] { editor.close(); }));
    EXPECT_FALSE(editor.Result());
    EXPECT_FALSE(editor.isVisible());

    // A showing the user leaves in no way at all is no OK either.
    ASSERT_TRUE(show([&] { button("cmdOK")->click(); }));
    EXPECT_FALSE(show([] {}));
}

TEST_F(EditorTest, OptionsChangedInACancelledShowingApplyToLaterCompositions)
{
    editor.SetFlag_FormatStyle(3);
    editor.Initalise();
    editor.SetStyleText(S("{ background-color: red }"));
    editor.Model().Values().fonts << S("Arial"); // a name the user adds is written by the option
    // The name is quoted because the quotes option starts switched on.
    EXPECT_EQ(editor.StyleText(), S("{ font-family: 'Arial'; background-color: red;}"));

    show([&] {
        // The check boxes act on the options at the moment of the click and not at OK, so Cancel
        // does not take them back.
        child<QCheckBox>("chkUseFontListQuotes")->click();
        child<QCheckBox>("chkCompositeBackground")->click();
        button("cmdCancel")->click();
    });
    ASSERT_FALSE(editor.Result());

    // The editor's next composition and every style sheet's writer follow the shared options.
    EXPECT_FALSE(options.useFontListQuotes);
    EXPECT_TRUE(options.compositeBackground);
    StyleDefinitionModel &model = editor.Model();
    model.Initalise();
    // The composite background: a shorthand read and changed stays one shorthand; a longhand never
    // becomes one (it would reset what other rules set).
    model.SetStyleText(S("{ background: red }"));
    model.Values().fonts << S("Arial");
    model.Values().backgroundRepeat = S("no-repeat");
    // Quotes are off now, so Arial stands bare. The shorthand that was read as red takes up the
    // added repeat value and stays a single declaration.
    EXPECT_EQ(model.StyleText(), S("{ font-family: Arial; background: red no-repeat;}"));
    // A formatter built on its own from the same options object, as a style sheet's writer uses
    // it. With the composite option on, the longhand still has to come out as a longhand.
    EXPECT_EQ(DefinitionFormatter(3, options).Format(S("{ background-color: red }")),
              S("{ background-color: red;}"));

    // Options changed elsewhere reach the dialog's check boxes when it is next used.
    options.useFontListQuotes = true;
    editor.Initalise();
    show([&] { EXPECT_TRUE(child<QCheckBox>("chkUseFontListQuotes")->isChecked()); });
}

// The one use a style sheet list makes of the editor: filled from the entry, shown, the fields handed
// back composed in the list's layout; the list is let go of after every showing.
TEST_F(EditorTest, EditEntryForAListFillsShowsAndHandsBack)
{
    FakeHostList list;
    list.names = { S("H1"), S("P") };
    list.selected = S("H1");
    const StyleEntryFields entry { S("H1"), S("{ font-size: 12pt }"), S("/* big */") };

    // Checks inside a handler that is not called fail nothing, so the flag proves that the showing
    // took place.
    bool shown = false;
    ScopedModalHandler handler([&](QDialog &dialog) {
        shown = true;
        EXPECT_EQ(editor.HostListRef(), &list);
        EXPECT_EQ(combo("cboStyleName")->currentText(), S("H1"));
        EXPECT_EQ(combo("cboSize")->currentText(), S("12pt"));
        EXPECT_EQ(child<QPlainTextEdit>("txtComment")->toPlainText(), S("big"));
        type(combo("cboSize"), S("14pt"));
        button("cmdOK")->click();
        return dialog.result();
    });
    // The 3 is the layout that the returned definition is composed in; the null pointer is the
    // missing owner window. The result is empty when the user does not confirm.
    const std::optional<StyleEntryFields> edited = editor.EditEntry(&entry, 3, list, nullptr);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, S("H1"));
    EXPECT_EQ(edited->definition, S("{ font-size: 14pt;}"));
    EXPECT_EQ(edited->comment, S("big"));
    EXPECT_EQ(editor.HostListRef(), nullptr);

    // A new entry starts empty; Cancel gives nothing back.
    ScopedModalHandler cancel([&](QDialog &dialog) {
        // The first handler is still in scope, so the newer one has to take over. The first would
        // look for H1 here and fail.
        EXPECT_EQ(combo("cboStyleName")->currentText(), QString());
        EXPECT_EQ(combo("cboSize")->currentText(), QString());
        button("cmdCancel")->click();
        return dialog.result();
    });
    EXPECT_FALSE(editor.EditEntry(nullptr, 3, list, nullptr));
    EXPECT_EQ(editor.HostListRef(), nullptr);
}

// ---- edge pairs and colour samples -----------------------------------------------------------

TEST_F(EditorTest, EdgePairsEditTheEdgeTheirSelectorNames)
{
    QComboBox *edge = combo("cboMargin");
    QComboBox *value = combo("cboMarginValue");
    // Follows one value box through two edges. 5px goes to Right; a switch to Top shows that
    // edge's empty value; auto goes to Top; back on Right the 5px appears again. A value must be
    // stored under the edge chosen at the time it was typed.
    pick(edge, S("Right"));
    type(value, S("5px"));
    pick(edge, S("Top"));
    EXPECT_EQ(value->currentText(), QString());
    pick(value, S("auto"));
    pick(edge, S("Right"));
    EXPECT_EQ(value->currentText(), S("5px"));
    EXPECT_EQ(editor.Model().Values().margin.Right, S("5px"));
    EXPECT_EQ(editor.Model().Values().margin.Top, S("auto"));

    // A parse brings the value field up to date with the selected edge.
    editor.SetStyleText(S("{ margin: 1px 2px 3px 4px }"));
    // The selector still stands on Right, and the second of the four values belongs to that edge.
    EXPECT_EQ(value->currentText(), S("2px"));

    // Composing compacts the border style edges; the value field shows the result.
    editor.SetFlag_FormatStyle(3);
    QComboBox *styleEdge = combo("cboBorderStylePos");
    QComboBox *style = combo("cboBorderStyle");
    pick(styleEdge, S("Bottom"));
    type(style, S("solid"));
    // Reading the text changes the record. With only Bottom set to solid, the edges are compacted
    // to the single value solid, which is then kept in Top. The call therefore has to come before
    // the two checks of the value box.
    EXPECT_NE(editor.StyleText().indexOf(S("border-style: solid;")), -1);
    // The selector is still on Bottom, whose value has moved to Top, so the box is empty now.
    EXPECT_EQ(style->currentText(), QString());
    pick(styleEdge, S("Top"));
    EXPECT_EQ(style->currentText(), S("solid"));
}

TEST_F(EditorTest, ColourSamplesFollowTheirRules)
{
    // Background: every change, typed or picked.
    type(combo("cboColourBackground"), S("#123456"));
    EXPECT_EQ(sample("lblBackGround"), QColor(0x12, 0x34, 0x56));
    // Foreground: a pick, and what is typed, in every form of colour value.
    type(combo("cboColourForeground"), S("red"));
    EXPECT_EQ(sample("lblForeGround"), QColor(255, 0, 0));
    // Short hex doubles its digits, so #fc0 is #ffcc00. Eight digits carry the alpha last, as CSS
    // has it: 80 hex is 128. In the hsl row a lightness of 25% at full saturation gives a green of
    // half of 255, rounded to 128. Text that is no colour shows black, in the background sample
    // too, although that one is white after a reset.
    for (const auto &[typed, shown] :
         { std::pair { "#ffcc00", QColor(255, 204, 0) }, std::pair { "lightyellow", QColor(255, 255, 224) },
           std::pair { "#fc0", QColor(255, 204, 0) }, std::pair { "#ffcc0080", QColor(255, 204, 0, 128) },
           std::pair { "rgb(255, 204, 0)", QColor(255, 204, 0) },
           std::pair { "hsl(120, 100%, 25%)", QColor(0, 128, 0) },
           std::pair { "bluish", QColor(Qt::black) } }) {
        type(combo("cboColourForeground"), S(typed));
        // rgba() brings both colours to eight bits a channel and includes the alpha. A plain
        // QColor comparison would also look at the colour model and the finer internal values.
        EXPECT_EQ(sample("lblForeGround").rgba(), shown.rgba()) << typed;
        type(combo("cboColourBackground"), S(typed));
        EXPECT_EQ(sample("lblBackGround").rgba(), shown.rgba()) << typed;
    }
    pick(combo("cboColourForeground"), S("lime"));
    EXPECT_EQ(sample("lblForeGround"), QColor(0, 255, 0));

    // Border colour: picking an edge or a value, and typing.
    type(combo("cboBorderCol"), S("lightyellow"));
    EXPECT_EQ(sample("lblBorderColor"), QColor(255, 255, 224));
    pick(combo("cboBorderCol"), S("navy"));
    EXPECT_EQ(sample("lblBorderColor"), QColor(0, 0, 0x80));
    editor.SetStyleText(S("{ border-color: red yellow }"));
    // Two values mean top and bottom, then right and left, so Right is yellow. The pick of an edge
    // alone has to refresh the sample, since no value is typed.
    pick(combo("cboBorderColor"), S("Right"));
    EXPECT_EQ(sample("lblBorderColor"), QColor(255, 255, 0));

    // A parse that stores a colour sets both samples, even to the text the field already held.
    editor.Initalise();
    type(combo("cboColourForeground"), S("red"));
    editor.SetStyleText(S("{ color: red; background-color: Navy }"));
    EXPECT_EQ(sample("lblForeGround"), QColor(255, 0, 0));
    EXPECT_EQ(sample("lblBackGround"), QColor(0, 0, 0x80));
    // A parse without colours leaves the samples and the stored colour as they are. Declarations
    // are added to the record, and nothing but a reset empties it.
    editor.SetStyleText(S("{ font-size: 9pt }"));
    EXPECT_EQ(sample("lblForeGround"), QColor(255, 0, 0));
    EXPECT_EQ(editor.Model().Values().color, S("red"));
}

TEST_F(EditorTest, ColourButtons)
{
    // Two upper-case hex digits a channel, padded with zero: 0x0a, 0xbc, 0x01 gives #0ABC01.
    EXPECT_EQ(frmEditor::DialogColourText(QColor(255, 0, 0)), S("#FF0000"));
    EXPECT_EQ(frmEditor::DialogColourText(QColor(0, 0, 0)), S("#000000"));
    EXPECT_EQ(frmEditor::DialogColourText(QColor(0x0a, 0xbc, 0x01)), S("#0ABC01"));

    std::vector<QColor> offered;
    // Empty stands for a cancelled colour dialog. The chooser captures this variable by reference,
    // so assigning it between clicks changes the next answer.
    std::optional<QColor> answer;
    ScopedColourChooser chooser([&](const QColor &initial, QWidget *) {
        offered.push_back(initial);
        return answer;
    });

    type(combo("cboColourForeground"), S("navy"));
    button("cmdForeground")->click(); // cancelled
    EXPECT_EQ(combo("cboColourForeground")->currentText(), S("navy"));
    EXPECT_EQ(sample("lblForeGround"), QColor(0, 0, 0x80));

    answer = QColor(0x12, 0xab, 0x00);
    button("cmdForeground")->click();
    EXPECT_EQ(combo("cboColourForeground")->currentText(), S("#12AB00"));
    EXPECT_EQ(editor.Model().Values().color, S("#12AB00"));
    EXPECT_EQ(sample("lblForeGround"), QColor(0x12, 0xab, 0x00));

    answer = QColor(0, 0, 255);
    button("cmdBackGround")->click();
    EXPECT_EQ(editor.Model().Values().backgroundColor, S("#0000FF"));
    EXPECT_EQ(sample("lblBackGround"), QColor(0, 0, 255));

    // The button writes to the edge that the selector names, so the edge has to be picked before
    // the click.
    pick(combo("cboBorderColor"), S("Left"));
    answer = QColor(255, 0, 0);
    button("cmdBorderColor")->click();
    EXPECT_EQ(editor.Model().Values().borderColor.Left, S("#FF0000"));
    EXPECT_EQ(sample("lblBorderColor"), QColor(255, 0, 0));

    // Each opening starts from the colour last chosen.
    ASSERT_EQ(offered.size(), 4u);
    // The four openings are cancelled, foreground, background and border. Cancelling changes
    // nothing, so the second starts like the first; then #12AB00 is offered to the background and
    // blue to the border. The three buttons share one remembered colour.
    EXPECT_EQ(offered[1], offered[0]);
    EXPECT_EQ(offered[2], QColor(0x12, 0xab, 0x00));
    EXPECT_EQ(offered[3], QColor(0, 0, 255));
}

// ---- image and font list buttons -------------------------------------------------------------

TEST_F(EditorTest, ImageButtonsWriteAnEscapedRelativeUrl)
{
    // The path of the host file is the base for the relative address: its folder is /site/css, so
    // an image in /site/img is reached through ../img.
    editor.SetHostFileRef(S("/site/css/main.css"));
    prompts.planOpen(S("/site/img/my file(1).gif"));
    button("cmdBackgroundImage")->click();
    // Space and parentheses get a backslash even inside the quotes. The doubled backslashes are
    // C++ spelling; the field holds one before each of these characters.
    EXPECT_EQ(child<QLineEdit>("txtBackgroundImage")->text(), S("url(\"../img/my\\ file\\(1\\).gif\")"));
    EXPECT_EQ(editor.Model().Values().backgroundImage, S("url(\"../img/my\\ file\\(1\\).gif\")"));
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_TRUE(prompts.openRequests[0].filter.isEmpty());

    prompts.planOpen(S("/site/css/dot.gif"));
    button("cmdListStyleImage")->click();
    // An image in the host file's own folder needs no path before its name.
    EXPECT_EQ(editor.Model().Values().listStyleImage, S("url(\"dot.gif\")"));

    // Cancelling the chooser empties the field.
    prompts.planCancelledChooser(false);
    button("cmdListStyleImage")->click();
    EXPECT_EQ(combo("cboListStyleImage")->currentText(), QString());
    EXPECT_EQ(editor.Model().Values().listStyleImage, QString());
}

TEST_F(EditorTest, FontListButtonsAndTheMoveRule)
{
    auto *fonts = child<QListWidget>("lstFonts");
    auto *up = child<QToolButton>("cmdMoveUp");
    auto *down = child<QToolButton>("cmdMoveDown");
    QComboBox *font = combo("cboFontList");
    // Gives -1 for no selection, so an empty list and a lost selection show up as a failed row
    // number and not as a crash.
    auto selectedRow = [&] {
        const auto items = fonts->selectedItems();
        return items.isEmpty() ? -1 : fonts->row(items.first());
    };

    button("cmdAdd")->click(); // empty pending name: nothing
    EXPECT_EQ(fonts->count(), 0);
    // The second Arial is dropped as a duplicate, while arial counts as another name because
    // letter case matters. Four clicks therefore leave three names, with the first one still
    // selected.
    for (const char *name : { "Arial", "Arial", "arial", "Helvetica" }) {
        type(font, S(name));
        button("cmdAdd")->click();
    }
    EXPECT_EQ(editor.Font_Name(), S("Arial, arial, Helvetica"));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());

    // A move swaps the selected name with its neighbour, and the selection goes along with the
    // name. Arial walks from row 0 to row 2 in two clicks, and the buttons are judged anew after
    // each.
    down->click();
    EXPECT_EQ(editor.Font_Name(), S("arial, Arial, Helvetica"));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_TRUE(up->isEnabled());
    down->click();
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_FALSE(down->isEnabled());
    // The button is disabled by now, and Qt ignores click() on a disabled button.
    down->click(); // at the bottom: nothing
    EXPECT_EQ(editor.Font_Name(), S("arial, Helvetica, Arial"));
    up->click();
    EXPECT_EQ(editor.Font_Name(), S("arial, Arial, Helvetica"));

    // Selecting a name by hand applies the rule too.
    fonts->item(2)->setSelected(true);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());

    // Removes Helvetica from row 2, after which the selection goes back to row 0. That is why the
    // next two clicks can empty the list without selecting anything in between.
    button("cmdRemove")->click();
    EXPECT_EQ(editor.Font_Name(), S("arial, Arial"));
    EXPECT_EQ(selectedRow(), 0);
    button("cmdRemove")->click();
    button("cmdRemove")->click();
    EXPECT_EQ(editor.Font_Name(), QString());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    button("cmdRemove")->click(); // nothing selected: nothing
    EXPECT_EQ(fonts->count(), 0);
}

// ---- position, clip and import rules ---------------------------------------------------------

TEST_F(EditorTest, PositionAndClipRules)
{
    // placed stands for the offsets, overflow and z-index, absolute for the clip group, edges for
    // the four clip lengths. Position ignores letter case, but the clip value does not: RECT
    // leaves the lengths disabled. Fixed counts as absolute here; relative and sticky are placed
    // but have no clip.
    const struct {
        const char *position, *clip;
        bool placed, absolute, edges;
    } cases[] = {
        { "", "", false, false, false },           { "Absolute", "", true, true, false },
        { "absolute", "rect", true, true, true },  { "ABSOLUTE", "RECT", true, true, false },
        { "absolute", "auto", true, true, false }, { "relative", "rect", true, false, false },
        { "static", "rect", false, false, false }, { "<typed>", "rect", false, false, false },
        { "fixed", "rect", true, true, true },     { "sticky", "rect", true, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.clip);
        type(combo("cboPosition"), S(c.position));
        type(combo("cboClip"), S(c.clip));
        for (const char *name : { "cboPosLeft", "cboPosTop", "cboOverflow", "cboZIndex" })
            EXPECT_EQ(combo(name)->isEnabled(), c.placed) << name;
        EXPECT_EQ(child<QGroupBox>("fraPositionClip")->isEnabled(), c.absolute);
        EXPECT_EQ(combo("cboClip")->isEnabled(), c.absolute);
        for (const char *name : { "cboClipTop", "cboClipRight", "cboClipBottom", "cboClipLeft" })
            EXPECT_EQ(combo(name)->isEnabled(), c.edges) << name;
    }

    // Stored by a parse; disabled fields keep their values and are written all the same.
    editor.SetFlag_FormatStyle(3);
    editor.Initalise();
    editor.SetStyleText(S("{ position: absolute; left: 3px; clip: rect (1px 2px 3px 4px) }"));
    EXPECT_TRUE(combo("cboPosLeft")->isEnabled());
    EXPECT_TRUE(combo("cboClipTop")->isEnabled());
    // No reset comes before this parse, so left and clip remain from the one above while position
    // alone is replaced.
    editor.SetStyleText(S("{ position: static }"));
    EXPECT_FALSE(combo("cboPosLeft")->isEnabled());
    EXPECT_FALSE(combo("cboClipTop")->isEnabled());
    // The clip the user did not touch is written as it was read.
    EXPECT_EQ(editor.StyleText(), S("{ position: static; left: 3px; clip: rect (1px 2px 3px 4px);}"));
    // Changing one edge gives up the text as it was read. The clip is composed again from its four
    // parts, which also drops the space after rect.
    editor.Model().Values().clipTop = S("0");
    EXPECT_EQ(editor.StyleText(), S("{ position: static; left: 3px; clip: rect(0 2px 3px 4px);}"));
}

TEST_F(EditorTest, ImportNameShowsTheImportPanel)
{
    // isVisibleTo asks whether a widget would show if the editor did. The editor stays hidden in
    // this test, so isVisible would be false for both panels.
    auto *tabs = child<QWidget>("picStyleEditor");
    auto *import = child<QWidget>("picImportSource");
    EXPECT_TRUE(tabs->isVisibleTo(&editor));
    EXPECT_FALSE(import->isVisibleTo(&editor));

    // The name is recognised in any letter case, and typing it is enough. The switch also puts a
    // starting text into the import source box.
    type(combo("cboStyleName"), S("@IMPORT"));
    EXPECT_FALSE(tabs->isVisibleTo(&editor));
    EXPECT_TRUE(import->isVisibleTo(&editor));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), S("url(' ')"));
    button("cmdImportSource")->click(); // without function
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.openRequests.empty());

    type(combo("cboStyleName"), QString());
    EXPECT_TRUE(tabs->isVisibleTo(&editor));
    pick(combo("cboStyleName"), S("@import"));
    EXPECT_TRUE(import->isVisibleTo(&editor));
    // The whole name has to match; a longer name that merely starts with it is an ordinary style
    // name.
    type(combo("cboStyleName"), S("@imports"));
    EXPECT_TRUE(tabs->isVisibleTo(&editor));

    type(combo("cboStyleName"), S("@import"));
    editor.Initalise();
    // The reset empties the name, and the panel follows the name, so the pages come back by the
    // same rule.
    EXPECT_TRUE(tabs->isVisibleTo(&editor));
}

TEST_F(EditorTest, TypedTextIsNeverCompletedBehindTheUsersBack)
{
    // "a:lin" starts "a:link", "h" starts "H1": what was typed is the name, nothing more.
    editor.show();
    // A line edit completes only with the focus, and focus needs an active window. Without the
    // showing and this call the test would pass without having put completion to the test.
    QApplication::setActiveWindow(&editor);
    for (const char *typed : { "a:lin", "h" }) {
        editor.Initalise();
        typeKeys(combo("cboStyleName"), S(typed));
        EXPECT_EQ(editor.StyleName(), S(typed));
    }
    // The same rule for a value box: a single digit is stored as typed and not filled up to an
    // offered weight.
    typeKeys(combo("cboFontWeight"), S("9"));
    EXPECT_EQ(editor.Model().Values().fontWeight, S("9"));
    editor.hide();
}

// ---- declarations outside the catalogue ------------------------------------------------------

TEST_F(EditorTest, OtherDeclarationsBoxShowsAndEditsTheKeptDeclarations)
{
    auto *box = child<QPlainTextEdit>("txtOtherDeclarations");
    editor.SetFlag_FormatStyle(3);
    editor.SetStyleText(S("{ color: red; cursor: hand; padding: 5px }"));
    // One declaration to a line, without the semicolons. The padding shorthand is kept here as
    // text and not spread over the four padding edges.
    EXPECT_EQ(box->toPlainText(), S("cursor: hand\npadding: 5px"));

    // The blank line and the line without a colon are dropped. Spaces around the name and the
    // value and the closing semicolon are tidied, so "  zoom : 1 ;" is written as "zoom: 1;".
    box->setPlainText(S("cursor: pointer\n\nno colon here\n  zoom : 1 ; filter: none;"));
    EXPECT_EQ(editor.StyleText(), S("{ color: red; cursor: pointer; zoom: 1; filter: none;}"));

    box->clear();
    EXPECT_EQ(editor.StyleText(), S("{ color: red;}"));

    // A comment kept alone shows as it stands and stays through an edit of the box.
    editor.SetStyleText(S("{ color: red; cursor: hand; /* end */ }"));
    EXPECT_EQ(box->toPlainText(), S("cursor: hand\n/* end */"));
    box->setPlainText(S("cursor: pointer\n/* end */"));
    EXPECT_EQ(editor.StyleText(), S("{ color: red; cursor: pointer; /* end */}"));
}

// ---- the preview below the pages -------------------------------------------------------------

class PreviewTest : public EditorTest {
protected:
    StylePreviewPane *pane() { return child<StylePreviewPane>("picStylePreview"); }
    // The sample paragraph is the document's second block. It is looked up on every call, so a
    // check after a change does not hold on to a block of an earlier drawing.
    QTextBlock paragraph() { return pane()->document()->begin().next(); }
    QTextCharFormat paragraphChars()
    {
        QTextCursor cursor(paragraph());
        // charFormat describes the character before the cursor, so the cursor is put behind the
        // first letter of the paragraph to read that letter's format.
        cursor.setPosition(paragraph().position() + 1);
        return cursor.charFormat();
    }
};

TEST_F(PreviewTest, FollowsEveryChangeOfTheFields)
{
    editor.show();
    type(combo("cboColourForeground"), S("red"));
    EXPECT_EQ(paragraphChars().foreground().color(), QColor(Qt::red));
    pick(combo("cboFontWeight"), S("Bold"));
    EXPECT_EQ(paragraphChars().fontWeight(), QFont::Bold);
    pick(combo("cboTextDecoration"), S("UnderLine"));
    EXPECT_TRUE(paragraphChars().fontUnderline());
    child<QLineEdit>("txtTextIndent")->setText(S("24px"));
    EXPECT_EQ(paragraph().blockFormat().textIndent(), 24);
    pick(combo("cboTextAlign"), S("Center"));
    EXPECT_EQ(paragraph().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // The edge that the selector names, not the one shown first.
    pick(combo("cboMargin"), S("Left"));
    type(combo("cboMarginValue"), S("1in"));
    // An inch is 96 CSS pixels, whatever the screen's own resolution is.
    EXPECT_EQ(paragraph().blockFormat().leftMargin(), 96);
    EXPECT_EQ(paragraph().blockFormat().topMargin(),
              pane()->document()->begin().next().blockFormat().topMargin());

    // The font list, through its buttons.
    type(combo("cboFontList"), S("Courier New"));
    EXPECT_EQ(paragraphChars().fontFamilies().toStringList(), QStringList()) << "a pending name is no value";
    button("cmdAdd")->click();
    EXPECT_EQ(paragraphChars().fontFamilies().toStringList(), QStringList { S("Courier New") });
    button("cmdRemove")->click();
    EXPECT_EQ(paragraphChars().fontFamilies().toStringList(), QStringList());

    // What the sample cannot show is named under it.
    EXPECT_EQ(pane()->noteText(), QString());
    child<QLineEdit>("txtBackgroundImage")->setText(S("url(x.gif)"));
    child<QPlainTextEdit>("txtOtherDeclarations")->setPlainText(S("cursor: hand"));
    // Fields of the catalogue come first, kept declarations after them. The note names the
    // properties without their values.
    EXPECT_EQ(pane()->noteText(), S("Not shown in the preview: background-image, cursor."));
    EXPECT_EQ(child<QLabel>("lblPreviewNote")->text(), pane()->noteText());

    // A parse, and reading the definition, which normalises the record, redraw it too.
    editor.SetStyleText(S("{ color: blue; font-weight: normal }"));
    EXPECT_EQ(paragraphChars().foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(paragraphChars().fontWeight(), QFont::Normal);
    editor.Initalise();
    // Asks whether a foreground is set at all. After a reset there must be none, which is not the
    // same as one that happens to be black.
    EXPECT_FALSE(paragraphChars().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(pane()->noteText(), QString());
    editor.hide();

    // The record changed while the editor was hidden (the list and the writer use it): the next
    // showing draws what it holds then.
    editor.Model().SetStyleText(S("{ color: green; text-decoration: overline }"));
    show([&] {
        // CSS green is 0, 128, 0; full green is called lime.
        EXPECT_EQ(paragraphChars().foreground().color(), QColor(0, 0x80, 0));
        EXPECT_TRUE(paragraphChars().fontOverline());
    });
}

TEST_F(PreviewTest, SitsBelowThePagesAndTheDialogGrowsToHoldIt)
{
    editor.show();
    auto *tabs = child<QTabWidget>("tabOptions");
    // The three widgets may have different parents, so their rectangles are brought into the
    // dialog's coordinates before they are compared.
    const QRect tabsRect(tabs->mapTo(&editor, QPoint()), tabs->size());
    const QRect paneRect(pane()->mapTo(&editor, QPoint()), pane()->size());
    const QRect okRect(button("cmdOK")->mapTo(&editor, QPoint()), button("cmdOK")->size());
    EXPECT_GE(paneRect.top(), tabsRect.bottom());
    EXPECT_LE(paneRect.bottom(), okRect.top());
    EXPECT_GE(editor.height(), TwipsToPixelsY(6750) + pane()->height());
    EXPECT_GE(tabs->height(), tabs->minimumSizeHint().height());

    // On every page every control stays inside the window, and none lies under the preview.
    for (int i = 0; i < tabs->count(); ++i) {
        // Pages that are not current are hidden, and their controls would be skipped below, so the
        // loop brings up one page after another.
        tabs->setCurrentIndex(i);
        for (QWidget *w : tabs->currentWidget()->findChildren<QWidget *>()) {
            // Only controls placed directly on the page are measured. Those inside a group box are
            // left to their box, and hidden ones take no room.
            if (!w->isVisible() || w->parentWidget() != tabs->currentWidget())
                continue;
            const QRect r(w->mapTo(&editor, QPoint()), w->size());
            EXPECT_TRUE(editor.rect().contains(r)) << w->objectName().toStdString();
            EXPECT_FALSE(r.intersects(paneRect)) << w->objectName().toStdString();
        }
    }

    // A note longer than its two lines names what fits and counts the rest; the tool tip has all.
    StyleValues &values = editor.Model().Values();
    // Fills eighteen fields that the sample cannot show, which makes the note far too long for its
    // label. The value x is no real setting; it is enough that the fields are not empty.
    for (StyleField f :
         { StyleField::BackgroundImage, StyleField::BackgroundRepeat, StyleField::BackgroundAttachment,
           StyleField::BackgroundPosition, StyleField::Display, StyleField::ListStyleType,
           StyleField::ListStyleImage, StyleField::ListStylePosition, StyleField::Float, StyleField::Clear,
           StyleField::Position, StyleField::Left, StyleField::Top, StyleField::Width, StyleField::Height,
           StyleField::Visibility, StyleField::Overflow, StyleField::ZIndex })
        values.field(f) = S("x");
    // Setting Top alone gives a further name for each edge set. As the end of the note below
    // shows, margin is named by its edge, the others by their shorthand.
    for (EdgeSetId set : AllEdgeSets())
        values.edgeSet(set).Top = S("x");
    editor.SetStyleText(S("{ }")); // shows the record, as any parse does
    auto *note = child<QLabel>("lblPreviewNote");
    EXPECT_TRUE(note->text().endsWith(S(" more."))) << note->text().toStdString();
    // The label holds the shortened text while noteText and the tool tip keep the whole, so
    // nothing is lost to the shortening.
    EXPECT_EQ(note->toolTip(), pane()->noteText());
    EXPECT_TRUE(pane()->noteText().endsWith(
        S("z-index, margin-top, padding, border-width, border-style, border-color.")))
        << pane()->noteText().toStdString();
    // Measures the wrapped text at the label's real width. The height of 1000 is merely ample
    // room, so the result is what the text needs, and that has to fit into the label.
    const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->contentsRect().width(), 1000),
                                                          Qt::TextWordWrap, note->text());
    EXPECT_LE(needed.height(), note->contentsRect().height());

    // The import panel takes the place of the pages and their preview.
    type(combo("cboStyleName"), S("@import"));
    EXPECT_FALSE(pane()->isVisible());
    editor.hide();
}

} // namespace

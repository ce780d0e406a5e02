/*
 * Drives the link, meta tag and style dialogs through setters, buttons and key presses, and checks
 * what a caller reads back. LinkEditor() and MetaTagProperties() each hand out a shared dialog
 * that stays in place after OK, so its values last into the next use until Initialise or Initalise
 * clears them. The close box discards the dialog, and the next call gives a fresh one. A test
 * therefore depends on what was done to the shared dialog before it.
 */
#include "common/test_frmSupport.h"

#include "document/HtmlDocument.h"
#include "ui/frmLinkEditor.h"
#include "ui/frmMetaTagProperties.h"
#include "ui/frmSelectStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanel::htmltest {
namespace {

TEST(LinkEditorTest, BrowseMakesAReferenceRelativeToThePage)
{
    InstalledFakePrompts prompts;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("web/css")));
    const QString sheet = dir.filePath(QStringLiteral("web/css/site.css"));
    ASSERT_TRUE(writeBytes(sheet, "<STYLE></STYLE>"));
    QString withSlashes = sheet;
    withSlashes.replace(QLatin1Char('\\'), QLatin1Char('/'));

    struct Case {
        const char *what;
        QString page;
        QString reference;
    };
    // In the first row both paths share web/, and one step up out of pages/ gives ../css/site.css.
    // In the root row the page lies one folder deep, so a single .. reaches the root and the
    // sheet's full path follows, as in ../tmp/x/web/css/site.css. Without a page name there is
    // nothing to be relative to, and the whole path stays.
    const Case cases[] = {
        { "sibling folder", dir.filePath(QStringLiteral("web/pages/index.html")),
          QStringLiteral("../css/site.css") },
        { "same folder tree", dir.filePath(QStringLiteral("web/index.html")),
          QStringLiteral("css/site.css") },
        // Only the root in common: up to it, then the whole path below it.
        { "root", QStringLiteral("/srv/index.html"), QStringLiteral("..") + withSlashes },
        { "page never saved", QString(), withSlashes },
    };
    frmLinkEditor &dialog = LinkEditor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Initialise();
        dialog.SetHtmlFileRef(c.page);
        dialog.SetDialogFilter(QStringLiteral("Cascading Style Sheets (*.css)|*.css|All files (*.*)|*.*"));
        prompts.planOpen(sheet);
        dialog.cmdBrowse->click();
        EXPECT_EQ(dialog.HREF(), c.reference);
    }
    ASSERT_FALSE(prompts.openRequests.empty());
    EXPECT_EQ(prompts.openRequests.back().filterIndex, 1);
    EXPECT_EQ(prompts.openRequests.back().filter,
              QStringLiteral("Cascading Style Sheets (*.css)|*.css|All files (*.*)|*.*"));
    EXPECT_TRUE(prompts.messages.empty());

    // A cancelled chooser changes nothing; a file that is not there is reported and changes nothing.
    dialog.SetHREF(QStringLiteral("kept.css"));
    prompts.planCancelledChooser(false);
    dialog.cmdBrowse->click();
    const QString missing = dir.filePath(QStringLiteral("missing.css"));
    prompts.planOpen(missing);
    dialog.cmdBrowse->click();
    EXPECT_EQ(dialog.HREF(), QStringLiteral("kept.css"));
    // One message for the two clicks shows that the cancelled chooser was silent and only the
    // absent file was reported.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Could not file given file:") + missing);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompts.beeps, 1);
}

TEST(LinkEditorTest, ResultAndReuse)
{
    frmLinkEditor &dialog = LinkEditor();
    dialog.Initialise();
    dialog.SetREL(QStringLiteral("stylesheet"));
    dialog.SetHREF(QStringLiteral("a.css"));
    dialog.SetLinkType(QStringLiteral("text/css"));
    dialog.SetTitle(QStringLiteral("Main"));
    dialog.show();
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.Result());
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(&LinkEditor(), &dialog); // hidden and used again, values kept
    EXPECT_EQ(dialog.Title(), QStringLiteral("Main"));

    // Cancel after a previous OK: Result false.
    dialog.show();
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.Result());

    dialog.Initialise();
    for (const QString &text : { dialog.REL(), dialog.HREF(), dialog.LinkType(), dialog.Title() })
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(dialog.cboRelationship->itemText(0), QStringLiteral("stylesheet"));
    EXPECT_EQ(dialog.cboType->itemText(0), QStringLiteral("text/css"));

    dialog.SetREL(QStringLiteral("alternate stylesheet"));
    dialog.SetHREF(QStringLiteral("b.css"));
    dialog.show();
    saveShot(dialog, QStringLiteral("frmLinkEditor"));
    // The close box counts as Cancel.
    dialog.close();
    EXPECT_FALSE(dialog.Result());
    // LinkEditor() is called again instead of using dialog, because the close box ended the use of
    // the object that dialog refers to.
    EXPECT_TRUE(LinkEditor().HREF().isEmpty()); // a fresh dialog after the close box
}

TEST(MetaTagPropertiesTest, TypeValueAndTheTwoLists)
{
    // No Initalise comes first: this reads the state of a dialog nobody has used, so it has to run
    // before anything else changes the shared one.
    frmMetaTagProperties &dialog = MetaTagProperties();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Meta tag properties"));
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_TRUE(dialog.cboHTTP->isEnabled());
    EXPECT_FALSE(dialog.cboName->isEnabled());
    EXPECT_EQ(dialog.cboHTTP->count(), 9);
    EXPECT_EQ(dialog.cboName->count(), 24);
    EXPECT_EQ(dialog.cboName->itemText(0), QStringLiteral("Apple META tags"));
    EXPECT_EQ(dialog.cboName->itemText(19), QStringLiteral("RDU"));
    EXPECT_EQ(dialog.cboName->itemText(23), QStringLiteral("VW96.ObjectType"));

    // Written in the callers' order: type, value, content.
    struct Case {
        const char *type;
        const char *readType;
        QComboBox *frmMetaTagProperties::*enabled; // the one list enabled
    };
    // The rows share one dialog and their order counts. "name=" matches no type and reads back as
    // NAME= only because the row before chose it and Initalise keeps that choice. "Property="
    // matches none either, but Initalise does not keep the PROPERTY= choice of the row before, so
    // HTTP-EQUIV= is read.
    const Case cases[] = {
        { "NAME=", "NAME=", &frmMetaTagProperties::cboName },
        { "name=", "NAME=", &frmMetaTagProperties::cboName }, // not exactly a type: nothing changes
        { "HTTP-EQUIV=", "HTTP-EQUIV=", &frmMetaTagProperties::cboHTTP },
        { "CHARSET=", "CHARSET=", &frmMetaTagProperties::cboCharset },
        { "PROPERTY=", "PROPERTY=", &frmMetaTagProperties::cboOther }, // a row read from the page
        { "Property=", "HTTP-EQUIV=", &frmMetaTagProperties::cboHTTP }, // after Initalise, as first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        dialog.Initalise();
        // The type goes in before the value, since it decides which list takes it: with CHARSET=
        // the typed value ends up in cboCharset and the other three boxes stay empty.
        dialog.SetMetaType(QString::fromLatin1(c.type));
        dialog.SetMetaVal(QStringLiteral("Typed value"));
        dialog.SetMetaContent(QStringLiteral("content"));
        EXPECT_EQ(dialog.MetaType(), QString::fromLatin1(c.readType));
        for (QComboBox *list : { dialog.cboHTTP, dialog.cboName, dialog.cboCharset, dialog.cboOther }) {
            EXPECT_EQ(list->isEnabled(), list == dialog.*c.enabled) << list->objectName().toStdString();
            if (list != dialog.*c.enabled) {
                EXPECT_EQ(list->currentText(), QString());
            }
        }
        // isVisibleTo() asks whether the option would show along with its dialog; isVisible()
        // would be false in any case, as the dialog is not on screen yet.
        EXPECT_EQ(dialog.optOther->isVisibleTo(&dialog), dialog.*c.enabled == dialog.cboOther);
        EXPECT_EQ(dialog.MetaVal(), QStringLiteral("Typed value"));
        EXPECT_EQ(dialog.MetaContent(), QStringLiteral("content"));
    }
    dialog.Option1->click();

    // The option chosen last survives Initalise; the close box gives a fresh dialog next time.
    dialog.Option2->click();
    dialog.Initalise();
    EXPECT_EQ(dialog.MetaType(), QStringLiteral("NAME="));
    EXPECT_TRUE(dialog.MetaVal().isEmpty());
    dialog.SetMetaVal(QStringLiteral("Keywords"));
    dialog.SetMetaContent(QStringLiteral("css, editor"));
    dialog.show();
    saveShot(dialog, QStringLiteral("frmMetaTagProperties"));
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.Result());
    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.Result());
    // NAME= was chosen in the dialog just closed, so HTTP-EQUIV= can only come from a new one.
    EXPECT_EQ(MetaTagProperties().MetaType(), QStringLiteral("HTTP-EQUIV="));
}

// Typed text is taken as typed in every editable box: Qt's inline completion once turned "Key"
// into "Keywords" and "btn" into "btn-check" as the user typed. The items that fit are offered in
// a pop-up instead.
TEST(EditableBoxesTest, TypedTextIsTakenUnchanged)
{
    frmLinkEditor &link = LinkEditor();
    frmMetaTagProperties &meta = MetaTagProperties();
    HtmlDocument page;
    frmSelectStyle select(page);
    // The longer name comes first, so completion in place would turn a typed "btn" into
    // "btn-check" although "btn" is an item too.
    select.cboStyles->addItems({ QStringLiteral("btn-check"), QStringLiteral("btn") });
    meta.Initalise();
    const struct {
        QComboBox *box;
        const char *typed;
    } cases[] = {
        { meta.cboName, "Key" },           { meta.cboHTTP, "Ref" },  { meta.cboCharset, "utf" },
        { link.cboRelationship, "style" }, { link.cboType, "text" }, { select.cboStyles, "btn" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // In the meta dialog one list is enabled at a time, and a disabled box takes no keys.
        c.box->setEnabled(true);
        c.box->setEditText(QString());
        c.box->window()->show();
        c.box->setFocus();
        // The keys are sent one by one because setEditText() does not start the completer.
        QTest::keyClicks(c.box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->currentText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->completer()->completionMode(), QCompleter::PopupCompletion);
        // An open pop-up takes the keyboard, so it is closed before the next box gets its keys.
        c.box->completer()->popup()->hide();
        c.box->window()->hide();
    }
    // The dialog is shared, so the typed texts are cleared before it is used again.
    meta.Initalise();
}
} // namespace
} // namespace corvanel::htmltest

#pragma once

#include "html/HtmlHeadText.h"
#include "html/HtmlHeader.h"

#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QTreeWidget;
class QWidget;

namespace corvanel {

class HostServices;
class HtmlDocument;
class StyleSheetList;

// The header properties dialog: the HEAD element of a page spread over five tabs (title, sound and
// base; META elements; LINK elements; the embedded style entries; the script block). It reads the
// header when it is made. Apply and OK write what the user changed, and only that, into the page
// as one "Change page header" step (none when nothing changed); each META and LINK row remembers
// the element it was read from.
class frmHTMLHeaderProperties : public QDialog {
    Q_OBJECT

public:
    frmHTMLHeaderProperties(HtmlDocument &doc, HostServices &host, QWidget *parent = nullptr);
    ~frmHTMLHeaderProperties() override;

    // The page's path, handed on to the Link properties dialog for relative references.
    QString HtmlFileRef() const { return m_htmlFileRef; }
    void SetHtmlFileRef(const QString &path) { m_htmlFileRef = path; }

    // The header as the controls show it. Rows carry the element they were read from; the style
    // block and the script are those read while the user left them as they were.
    HtmlHeader HeaderFromControls() const;

    // The buttons and the list commands.
    void Apply();
    void MetaAdd();
    void MetaEdit();
    void MetaRemove();
    void LinkAdd();
    void LinkEdit();
    void LinkRemove();
    // Shows the panel of the tab with that key ("btnMisc", "btnMeta", "btnSheets", "btnStyles",
    // "btnScript").
    void ShowPanel(const QString &key);

    QTabBar *tabOptions = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

    QWidget *picMisc = nullptr;
    QLineEdit *txtTitle = nullptr;
    QGroupBox *fraBackgroundSound = nullptr;
    QLineEdit *txtBackgroundSound = nullptr;
    QPushButton *cmdBackgroundSound = nullptr;
    QLineEdit *txtBGSoundLoop = nullptr;
    QCheckBox *chkBGLoopInfinite = nullptr;
    QGroupBox *fraGeneral = nullptr;
    QLineEdit *txtBaseLocation = nullptr;
    QLineEdit *txtTargetFrame = nullptr;

    QWidget *picMeta = nullptr;
    QTreeWidget *lvwMetaTags = nullptr;
    QPushButton *cmdMetaAdd = nullptr;
    QPushButton *cmdMetaRemove = nullptr;
    QPushButton *cmdMetaEdit = nullptr;

    QWidget *picLinks = nullptr;
    QTreeWidget *lvwLinks = nullptr;
    QPushButton *cmdLinkAdd = nullptr;
    QPushButton *cmdLinkRemove = nullptr;
    QPushButton *cmdLinkEdit = nullptr;

    QWidget *picStylesinFile = nullptr;
    StyleSheetList *lvwStyles = nullptr;
    QPushButton *cmdFStyleAdd = nullptr;
    QPushButton *cmdFStyleRemove = nullptr;
    QPushButton *cmdFStyleEdit = nullptr;
    QCheckBox *chkViewMode = nullptr;

    QPlainTextEdit *txtScript = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    QWidget *buildMiscPanel();
    QWidget *buildMetaPanel();
    QWidget *buildLinksPanel();
    QWidget *buildStylesPanel();
    void loadHeader();
    void readPage();
    void tabChanged(int index);

    HtmlDocument &m_doc;
    HostServices &m_host;
    QString m_htmlFileRef;
    std::optional<HtmlHeadText> m_head; // the page's header as last read or written
    QStackedLayout *m_panels = nullptr;
};

} // namespace corvanel

#pragma once

#include "css/CssValueChecker.h"
#include "css/DeclarationRows.h"
#include "css/DefinitionFormatter.h"
#include "css/StyleDefinitionModel.h"
#include "css/StyleValues.h"
#include "widgets/StyleSheetList.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QCompleter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace corvanel {

class BoxModelPanel;
class EditorHostList;
class HostServices;
class EngineStylePreview;
class StylePreviewPane;

// The style entry editor: the tabbed dialog in which a style entry's name, property values and
// comment are made or changed. It is an editor of one definition: writing StyleText reads the
// definition into its working record and fills the controls from it; the controls edit that record,
// and reading StyleText hands the fields back as a composed definition. The two composition options
// of its "Style Settings" page are the shared CompositionOptions that every style sheet's writer
// reads, so a change made here applies to every later composition.
class frmEditor : public QDialog {
    Q_OBJECT

public:
    // An editor with composition options of its own.
    explicit frmEditor(QWidget *parent = nullptr);
    // An editor whose check boxes change the shared options (which must outlive it).
    explicit frmEditor(CompositionOptions &options, QWidget *parent = nullptr);
    ~frmEditor() override;

    // The working record of the definition being edited.
    StyleDefinitionModel &Model() { return m_model; }
    const StyleDefinitionModel &Model() const { return m_model; }
    // The composition options the check boxes change.
    const CompositionOptions &Options() const { return *m_options; }

    // One use for a style sheet list: Initalise, the entry's name, definition and comment (none for a
    // new entry), the layout to compose in and the list whose names the OK check consults; then the
    // dialog modally above owner. What the user confirmed with OK, the definition composed; nothing
    // when cancelled. The editor lets go of the list afterwards.
    std::optional<StyleEntryFields> EditEntry(const StyleEntryFields *entry, qint16 layout,
                                              const EditorHostList &names, QWidget *owner);

    // Prepares the editor for a new use: empties the record and every field, selects "Top" in each
    // edge selector, resets the two colour samples and applies the name and position rules. Keeps
    // the composition options, the border colour sample, the selected tab, the layout and the
    // host references.
    void Initalise();

    QString StyleName() const;
    void SetStyleName(const QString &name);

    // Composes the record in the current layout (and shows what composing normalised).
    QString StyleText();
    // Parses a definition into the record on top of what it holds and shows the result.
    void SetStyleText(const QString &definition);

    // The comment without its delimiters. Writing drops the first "/*" and the first "*/" and trims.
    QString StyleComment() const;
    void SetStyleComment(const QString &comment);

    // True when the latest showing ended with OK.
    bool Result() const { return m_result; }

    QString Font_Name() const { return m_model.Font_Name(); }
    QString Font_Size() const { return m_model.Font_Size(); }
    QString Text_Decoration() const { return m_model.Text_Decoration(); }

    // Refills the font name list with the installed screen fonts, sorted, skipping empty names.
    void GetFonts();

    qint16 Flag_FormatStyle() const { return m_model.Flag_FormatStyle; }
    void SetFlag_FormatStyle(qint16 layout) { m_model.Flag_FormatStyle = layout; }

    // The list whose entry names the OK check consults; may be absent. Not owned.
    const EditorHostList *HostListRef() const { return m_hostList; }
    void SetHostListRef(const EditorHostList *list) { m_hostList = list; }
    // A list that goes away detaches itself; another list that is attached stays.
    void ReleaseHostListRef(const EditorHostList *list)
    {
        if (m_hostList == list)
            m_hostList = nullptr;
    }

    // The style sheet file the entry belongs to; chosen images are made relative to its folder.
    QString HostFileRef() const { return m_hostFile; }
    void SetHostFileRef(const QString &path) { m_hostFile = path; }

    // The style sheet the entry belongs to, as text: its custom properties complete inside var() on
    // the Declarations page.
    void SetSheetCustomProperties(const QString &styleSheetText);

    // From now on the sample below the pages is drawn by the browser engine, every property as a
    // browser draws it (builds with the page preview; without it the sample stays Qt's rich text).
    // The engine starts when the editor is next shown.
    void UseEngineSample();
    EngineStylePreview *EngineSample() const { return m_engineSample; }

    // Shows the dialog modally above owner (may be null) and returns Result().
    bool ShowModal(QWidget *owner = nullptr);

    // The image chooser of the image buttons: url("...") with the chosen path relative to the
    // folder of HostFileRef() and escaped; empty when the user cancels.
    QString ChooseImageUrl();

    // The colour a sample shows for a field's text: every form of CSS colour value (names, #rgb,
    // #rrggbbaa, rgb(), hsl(), ...), else the catalogue's sample rule (black for what it cannot read).
    static QColor SampleColour(const QString &text);

    // "#RRGGBB" in upper-case hexadecimal.
    static QString DialogColourText(const QColor &colour);

public slots:
    void reject() override; // Cancel, Escape and the close box

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FieldControl {
        StyleField field;
        QComboBox *combo = nullptr;
        QLineEdit *line = nullptr;
    };
    struct EdgePair {
        EdgeSetId set;
        QComboBox *selector = nullptr;
        QComboBox *value = nullptr;
    };

    void watchCompletionLists();

    // Building the window (frmEditorPages.cpp).
    void buildWindow();
    QWidget *buildFontTextPage();
    QWidget *buildBackgroundPage();
    QWidget *buildTextPositionPage();
    QWidget *buildClassificationPage();
    QWidget *buildBoxPage();
    QWidget *buildPositionPage();
    QWidget *buildStyleSettingsPage();
    QWidget *buildDeclarationsPage();
    QComboBox *fieldCombo(StyleField field);
    QLineEdit *fieldLine(StyleField field);
    QComboBox *edgePair(EdgeSetId set, const QString &selectorName, const QString &valueName);
    QLabel *colourSample(const QString &name);
    QPushButton *ellipsisButton(const QString &name, const QString &accessibleName);

    // Showing the record.
    void refreshFromModel();
    void setControlText(const FieldControl &control, const QString &text);
    void showEdge(const EdgePair &pair);
    void showFontList(qsizetype selectRow);
    void showOtherDeclarations();
    QList<OtherDeclaration> otherDeclarationsFromBox() const;
    const EdgePair &pairOf(EdgeSetId set) const;
    static Edge selectedEdge(const QComboBox *selector);

    // Events.
    void fieldEdited(StyleField field, const QString &text);
    void edgeValueEdited(const EdgePair &pair, const QString &text);
    void edgePicked(const EdgePair &pair);
    void applyNameRule();
    void applyPositionRules();
    void applyClipRule();
    void applyMoveButtonsRule();
    void setSample(QLabel *sample, const QColor &colour);
    void chooseColour(QComboBox *field, QLabel *sample);
    void chooseImage(StyleField field);
    void addFont();
    void removeFont();
    void moveFont(int step);
    void okClicked();

    // The Declarations page (frmEditorDeclarations.cpp): every declaration of the record, one row
    // each. The page reads the record when it is shown and writes it at each change of a row.
    void showDeclarations();
    QList<DeclarationRow> declarationRowsFromTable() const;
    void declarationsEdited();
    void markDeclaration(int row);
    void addDeclaration();
    void removeDeclaration();
    void moveDeclaration(int step);
    void applyDeclarationButtonsRule();

    // The box model panel of the Box page changed the record: the edge fields show it.
    void boxModelEdited();
    void chooseDeclarationColour();
    // The custom properties a value may take inside var(): the style sheet's and the entry's own.
    QStringList customPropertyNames() const;
    // The words offered while a property name, or a value of property, is typed.
    QStringList completionWords(bool inValue, const QString &property) const;

    // The "Other declarations" box: completion and checks as on the Declarations page.
    void assistOtherDeclarations();
    void offerOtherCompletion();
    void insertOtherCompletion(const QString &word);
    void checkOtherDeclarations();
    // What the check found with the declaration at a place in the box's text; empty for nothing.
    QString otherDeclarationFindingAt(qsizetype position) const;

    // The sample below the pages (picStylePreview).
    void connectPreview();
    void updatePreview();
    void drawSample();

    // The record shows the shared options.
    void takeOptions();

    CompositionOptions m_ownOptions;
    CompositionOptions *m_options = &m_ownOptions;
    StyleDefinitionModel m_model;
    const EditorHostList *m_hostList = nullptr;
    QString m_hostFile;
    QString m_comment;
    QColor m_lastDialogColour = Qt::black;
    bool m_result = false;
    int m_refreshing = 0; // > 0 while controls are being set from the record
    // The definition whose order the Declarations page shows, and OK writes: the entry as given, or
    // as the user last arranged it on that page.
    QString m_declarationOrder;
    bool m_previewStale = false; // the record changed while the sample could not be drawn

    QList<FieldControl> m_fields;
    QList<EdgePair> m_edges;

    QComboBox *cboStyleName = nullptr;
    QWidget *picStyleEditor = nullptr;
    QWidget *picImportSource = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *cmdImportSource = nullptr;
    QTabWidget *tabOptions = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QComboBox *cboFontList = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QListWidget *lstFonts = nullptr;
    QToolButton *cmdMoveUp = nullptr;
    QToolButton *cmdMoveDown = nullptr;

    QComboBox *cboColourForeground = nullptr;
    QComboBox *cboColourBackground = nullptr;
    QLabel *lblForeGround = nullptr;
    QLabel *lblBackGround = nullptr;
    QComboBox *cboBorderCol = nullptr;
    QLabel *lblBorderColor = nullptr;

    QComboBox *cboPosition = nullptr;
    QComboBox *cboPosLeft = nullptr;
    QComboBox *cboPosTop = nullptr;
    QComboBox *cboOverflow = nullptr;
    QComboBox *cboZIndex = nullptr;
    QGroupBox *fraPositionClip = nullptr;
    QComboBox *cboClip = nullptr;
    QList<QComboBox *> m_clipEdges;

    QCheckBox *chkUseFontListQuotes = nullptr;
    QCheckBox *chkCompositeBackground = nullptr;
    QPlainTextEdit *txtOtherDeclarations = nullptr;
    QLabel *lblOtherDeclarationsCheck = nullptr; // the warning sign beside the box's label
    QCompleter *m_otherCompleter = nullptr;
    int m_insertingCompletion = 0;
    struct OtherFinding {
        qsizetype start;
        qsizetype length;
        QString message;
    };
    QList<OtherFinding> m_otherFindings;
    QPlainTextEdit *txtComment = nullptr;
    StylePreviewPane *m_preview = nullptr;
    EngineStylePreview *m_engineSample = nullptr; // in m_preview's place once UseEngineSample ran

    BoxModelPanel *m_boxModel = nullptr;
    QList<QPointer<QCompleter>> m_completers; // the completion lists of the drop-down boxes
    QWidget *fraDeclarations = nullptr;
    QTableWidget *grdDeclarations = nullptr;
    QPushButton *cmdAddDeclaration = nullptr;
    QPushButton *cmdRemoveDeclaration = nullptr;
    QPushButton *cmdDeclarationColour = nullptr;
    QToolButton *cmdDeclarationUp = nullptr;
    QToolButton *cmdDeclarationDown = nullptr;
    CssValueChecker m_checker;
    QStringList m_sheetCustomProperties;
};

// The style sheet lists' way to the host's entry editor, which is created when it is first needed.
StyleEntryEditor HostEntryEditor(HostServices &host);

} // namespace corvanel

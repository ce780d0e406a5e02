// The controls and layout of the style entry editor.
#include "ui/frmEditor.h"

#include "css/BoxShorthand.h"
#include "css/PropertyCatalogue.h"
#include "ui/BoxModelPanel.h"
#include "widgets/StylePreviewPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanel {

namespace {

QLabel *label(const char *text, QWidget *parent)
{
    return new QLabel(QCoreApplication::translate("corvanel::frmEditor", text), parent);
}

// A label and its field in one row of a grid: label in column `column`, field in the next.
void addRow(QGridLayout *grid, int row, int column, QLabel *text, QWidget *field, int fieldSpan = 1)
{
    text->setBuddy(field);
    grid->addWidget(text, row, column);
    grid->addWidget(field, row, column + 1, 1, fieldSpan);
}

// An editable combo box whose typed text is never changed behind the user's back: completions are
// offered in a list, never filled in, and never change the letter case ("h1" must stay "h1").
void makeEditable(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter *completer = box->completer()) {
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
    }
}

QGridLayout *pageGrid(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    return grid;
}

} // namespace

QComboBox *frmEditor::fieldCombo(StyleField field)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(StyleFieldControlName(field));
    makeEditable(combo);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->addItems(PropertyCatalogue::offeredValues(field));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    m_fields.append({ field, combo, nullptr });
    connect(combo, &QComboBox::editTextChanged, this,
            [this, field](const QString &text) { fieldEdited(field, text); });
    return combo;
}

QLineEdit *frmEditor::fieldLine(StyleField field)
{
    auto *line = new QLineEdit(this);
    line->setObjectName(StyleFieldControlName(field));
    m_fields.append({ field, nullptr, line });
    connect(line, &QLineEdit::textChanged, this,
            [this, field](const QString &text) { fieldEdited(field, text); });
    return line;
}

QComboBox *frmEditor::edgePair(EdgeSetId set, const QString &selectorName, const QString &valueName)
{
    auto *selector = new QComboBox(this);
    selector->setObjectName(selectorName);
    selector->addItems(PropertyCatalogue::edgeSelectorValues());
    selector->setCurrentIndex(0);

    auto *value = new QComboBox(this);
    value->setObjectName(valueName);
    makeEditable(value);
    value->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    value->setMinimumContentsLength(8);
    value->addItems(PropertyCatalogue::offeredEdgeValues(set));
    value->setCurrentIndex(-1);
    value->setEditText(QString());

    m_edges.append({ set, selector, value });
    connect(selector, &QComboBox::currentIndexChanged, this, [this, set] { showEdge(pairOf(set)); });
    connect(selector, &QComboBox::activated, this, [this, set] { edgePicked(pairOf(set)); });
    connect(value, &QComboBox::editTextChanged, this,
            [this, set](const QString &text) { edgeValueEdited(pairOf(set), text); });
    if (set == EdgeSetId::BorderColour) {
        connect(value, &QComboBox::textActivated, this,
                [this](const QString &text) { edgeValueEdited(pairOf(EdgeSetId::BorderColour), text); });
    }
    return selector;
}

QLabel *frmEditor::colourSample(const QString &name)
{
    auto *sample = new QLabel(this);
    sample->setObjectName(name);
    sample->setFrameShape(QFrame::Box);
    sample->setAutoFillBackground(true);
    sample->setFixedSize(28, 20);
    return sample;
}

QPushButton *frmEditor::ellipsisButton(const QString &name, const QString &accessibleName)
{
    auto *button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(name);
    // "..." says nothing to a screen reader or in a tool tip: the button says what it chooses.
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    return button;
}

void frmEditor::buildWindow()
{
    auto *outer = new QVBoxLayout(this);

    auto *nameRow = new QHBoxLayout;
    cboStyleName = new QComboBox(this);
    cboStyleName->setObjectName(QStringLiteral("cboStyleName"));
    makeEditable(cboStyleName);
    // Listed in case-blind alphabetical order, as the list shows them.
    const char *names[] = { "#IDNUMBER",
                            ".StlyeNameAfterDot",
                            ".YourStlyeNameHere",
                            "@import",
                            "a:active",
                            "a:link",
                            "a:linked",
                            "a:visited",
                            "B",
                            "BLOCKQUOTE",
                            "body",
                            "DIV",
                            "EM",
                            "FIG",
                            "H1",
                            "H2",
                            "H3",
                            "H4",
                            "H5",
                            "H6",
                            "I",
                            "IMG",
                            "LI",
                            "OL",
                            "p",
                            "PRE",
                            "STRONG",
                            "SUB",
                            "SUP",
                            "TABLE",
                            "TD",
                            "TH",
                            "TR",
                            "TT",
                            "UL" };
    for (const char *n : names)
        cboStyleName->addItem(QString::fromLatin1(n));
    cboStyleName->setCurrentIndex(-1);
    cboStyleName->setEditText(QString());
    QLabel *nameLabel = label("Style name:", this);
    nameLabel->setBuddy(cboStyleName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(cboStyleName, 1);
    outer->addLayout(nameRow);

    // The middle: the tabbed pages, or the import panel in their place.
    auto *middle = new QStackedWidget(this);
    picStyleEditor = new QWidget(middle);
    picStyleEditor->setObjectName(QStringLiteral("picStyleEditor"));
    auto *editorLayout = new QVBoxLayout(picStyleEditor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(6);
    tabOptions = new QTabWidget(picStyleEditor);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    tabOptions->setUsesScrollButtons(false);
    tabOptions->setAccessibleName(tr("Style pages"));
    editorLayout->addWidget(tabOptions, 1);
    // Below the pages, the sample of the style being edited; it goes with the pages when the
    // import panel takes their place.
    m_preview = new StylePreviewPane(picStyleEditor);
    editorLayout->addWidget(m_preview);

    struct TabDef {
        const char *caption;
        const char *key;
        QWidget *page;
    };
    const TabDef tabs[] = {
        { "&Font && Text", "FontText", buildFontTextPage() },
        { "&Background && Color", "Colour", buildBackgroundPage() },
        { "&Text Position", "TextPos", buildTextPositionPage() },
        { "Cla&ssification", "Classification", buildClassificationPage() },
        { "Bo&x", "Box", buildBoxPage() },
        { "&Position", "Position", buildPositionPage() },
        { "Style Settings", "Settings", buildStyleSettingsPage() },
        { "&Declarations", "Declarations", buildDeclarationsPage() },
    };
    for (const TabDef &tab : tabs) {
        const int index = tabOptions->addTab(tab.page, QString::fromLatin1(tab.caption));
        tabOptions->tabBar()->setTabData(index, QString::fromLatin1(tab.key));
    }

    picImportSource = new QWidget(middle);
    picImportSource->setObjectName(QStringLiteral("picImportSource"));
    auto *importLayout = new QGridLayout(picImportSource);
    QLabel *importCaption = label("Style sheet file to import:", picImportSource);
    importLayout->addWidget(importCaption, 0, 0, 1, 2);
    Text1 = new QLineEdit(QStringLiteral("url(' ')"), picImportSource);
    Text1->setObjectName(QStringLiteral("Text1"));
    importCaption->setBuddy(Text1);
    importLayout->addWidget(Text1, 1, 0);
    cmdImportSource = ellipsisButton(QStringLiteral("cmdImportSource"),
                                     tr("Choose the style sheet file to import"));
    importLayout->addWidget(cmdImportSource, 1, 1);
    importLayout->addWidget(label("NOTE: NOT DONE YET", picImportSource), 2, 0, 1, 2);
    importLayout->setRowStretch(3, 1);

    middle->addWidget(picStyleEditor);
    middle->addWidget(picImportSource);
    outer->addWidget(middle, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
}

QWidget *frmEditor::buildFontTextPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraFontText"));
    auto *grid = pageGrid(page);

    cboFontList = fieldCombo(StyleField::PendingFontName);
    cboFontList->setMinimumContentsLength(12);
    cmdAdd = new QPushButton(tr("&Add"), page);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setAutoDefault(false);
    cmdRemove = new QPushButton(tr("&Remove"), page);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setAutoDefault(false);

    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(cboFontList, 1);
    fontRow->addWidget(cmdAdd);
    fontRow->addWidget(cmdRemove);
    QLabel *fontLabel = label("Font:", page);
    fontLabel->setBuddy(cboFontList);
    grid->addWidget(fontLabel, 0, 0);
    grid->addLayout(fontRow, 0, 1, 1, 3);

    lstFonts = new QListWidget(page);
    lstFonts->setObjectName(QStringLiteral("lstFonts"));
    lstFonts->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFonts->setAccessibleName(tr("Font list"));
    lstFonts->setFixedHeight(lstFonts->fontMetrics().height() * 6 + 8);
    cmdMoveUp = new QToolButton(page);
    cmdMoveUp->setObjectName(QStringLiteral("cmdMoveUp"));
    cmdMoveUp->setArrowType(Qt::UpArrow);
    cmdMoveUp->setToolTip(tr("Move the font up"));
    cmdMoveUp->setEnabled(false);
    cmdMoveDown = new QToolButton(page);
    cmdMoveDown->setObjectName(QStringLiteral("cmdMoveDown"));
    cmdMoveDown->setArrowType(Qt::DownArrow);
    cmdMoveDown->setToolTip(tr("Move the font down"));
    cmdMoveDown->setEnabled(false);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(lstFonts, 1);
    auto *moveColumn = new QVBoxLayout;
    moveColumn->addWidget(cmdMoveUp);
    moveColumn->addWidget(cmdMoveDown);
    moveColumn->addStretch(1);
    listRow->addLayout(moveColumn);
    grid->addLayout(listRow, 1, 1, 1, 3);

    addRow(grid, 2, 0, label("Generic family:", page), fieldCombo(StyleField::GenericFamily));
    addRow(grid, 2, 2, label("Size:", page), fieldCombo(StyleField::FontSize));
    addRow(grid, 3, 0, label("Font variant:", page), fieldCombo(StyleField::FontVariant));
    addRow(grid, 3, 2, label("Text decoration:", page), fieldCombo(StyleField::TextDecoration));
    addRow(grid, 4, 0, label("Font Weight:", page), fieldCombo(StyleField::FontWeight));
    addRow(grid, 4, 2, label("Letter Spacing:", page), fieldCombo(StyleField::LetterSpacing));
    addRow(grid, 5, 0, label("Text Transform:", page), fieldCombo(StyleField::TextTransform));
    addRow(grid, 5, 2, label("Font Style:", page), fieldCombo(StyleField::FontStyle));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { addFont(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { removeFont(); });
    connect(cmdMoveUp, &QToolButton::clicked, this, [this] { moveFont(-1); });
    connect(cmdMoveDown, &QToolButton::clicked, this, [this] { moveFont(1); });
    connect(lstFonts, &QListWidget::itemSelectionChanged, this, [this] { applyMoveButtonsRule(); });
    return page;
}

QWidget *frmEditor::buildBackgroundPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraBackgroundAndColor"));
    auto *grid = pageGrid(page);

    addRow(grid, 0, 0, label("Background Image:", page), fieldLine(StyleField::BackgroundImage), 2);
    QPushButton *image = ellipsisButton(QStringLiteral("cmdBackgroundImage"),
                                        tr("Choose the background image"));
    grid->addWidget(image, 0, 3);
    addRow(grid, 1, 0, label("Background position:", page), fieldCombo(StyleField::BackgroundPosition), 2);
    addRow(grid, 2, 0, label("Background attachment:", page), fieldCombo(StyleField::BackgroundAttachment),
           2);
    addRow(grid, 3, 0, label("Background Repeat:", page), fieldCombo(StyleField::BackgroundRepeat), 2);

    cboColourForeground = fieldCombo(StyleField::Color);
    lblForeGround = colourSample(QStringLiteral("lblForeGround"));
    QPushButton *foreground = ellipsisButton(QStringLiteral("cmdForeground"),
                                             tr("Choose the foreground color"));
    addRow(grid, 4, 0, label("Foreground color:", page), cboColourForeground);
    grid->addWidget(lblForeGround, 4, 2);
    grid->addWidget(foreground, 4, 3);

    cboColourBackground = fieldCombo(StyleField::BackgroundColor);
    lblBackGround = colourSample(QStringLiteral("lblBackGround"));
    QPushButton *background = ellipsisButton(QStringLiteral("cmdBackGround"),
                                             tr("Choose the background color"));
    addRow(grid, 5, 0, label("Background color:", page), cboColourBackground);
    grid->addWidget(lblBackGround, 5, 2);
    grid->addWidget(background, 5, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    connect(image, &QPushButton::clicked, this, [this] { chooseImage(StyleField::BackgroundImage); });
    connect(foreground, &QPushButton::clicked, this,
            [this] { chooseColour(cboColourForeground, lblForeGround); });
    connect(background, &QPushButton::clicked, this,
            [this] { chooseColour(cboColourBackground, lblBackGround); });
    connect(cboColourForeground, &QComboBox::textActivated, this,
            [this](const QString &text) { setSample(lblForeGround, SampleColour(text)); });
    return page;
}

QWidget *frmEditor::buildTextPositionPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraTextPosition"));
    auto *grid = pageGrid(page);
    addRow(grid, 0, 0, label("Text indent:", page), fieldLine(StyleField::TextIndent));
    addRow(grid, 1, 0, label("Alignment:", page), fieldCombo(StyleField::TextAlign));
    addRow(grid, 2, 0, label("Line Height:", page), fieldCombo(StyleField::LineHeight));
    addRow(grid, 3, 0, label("Word Spacing:", page), fieldCombo(StyleField::WordSpacing));
    addRow(grid, 4, 0, label("Vertical Alignment:", page), fieldCombo(StyleField::VerticalAlign));
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget *frmEditor::buildClassificationPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraClassification"));
    auto *grid = pageGrid(page);
    addRow(grid, 0, 0, label("Display:", page), fieldCombo(StyleField::Display));
    addRow(grid, 1, 0, label("Whitespace:", page), fieldCombo(StyleField::WhiteSpace));
    addRow(grid, 2, 0, label("List style image:", page), fieldCombo(StyleField::ListStyleImage));
    QPushButton *image = ellipsisButton(QStringLiteral("cmdListStyleImage"),
                                        tr("Choose the list style image"));
    grid->addWidget(image, 2, 2);
    addRow(grid, 3, 0, label("List style position:", page), fieldCombo(StyleField::ListStylePosition));
    addRow(grid, 4, 0, label("List style type:", page), fieldCombo(StyleField::ListStyleType));
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    connect(image, &QPushButton::clicked, this, [this] { chooseImage(StyleField::ListStyleImage); });
    return page;
}

QWidget *frmEditor::buildBoxPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraBox"));
    auto *grid = pageGrid(page);
    grid->addWidget(label("Value:", page), 0, 2);

    struct Row {
        const char *caption;
        EdgeSetId set;
        const char *selector;
        const char *value;
    };
    const Row rows[] = {
        { "Margin:", EdgeSetId::Margin, "cboMargin", "cboMarginValue" },
        { "Padding:", EdgeSetId::Padding, "cboPadding", "cboPaddingValue" },
        { "Border Width:", EdgeSetId::BorderWidth, "cboBorderWidth", "cboBorderWidthValue" },
        { "Border Style:", EdgeSetId::BorderStyle, "cboBorderStylePos", "cboBorderStyle" },
        { "Border Color:", EdgeSetId::BorderColour, "cboBorderColor", "cboBorderCol" },
    };
    int row = 1;
    for (const Row &r : rows) {
        QComboBox *selector = edgePair(r.set, QString::fromLatin1(r.selector), QString::fromLatin1(r.value));
        QLabel *caption = label(r.caption, page);
        caption->setBuddy(selector);
        grid->addWidget(caption, row, 0);
        grid->addWidget(selector, row, 1);
        grid->addWidget(pairOf(r.set).value, row, 2);
        // "Margin value", "Border Color value": the value of the edge the selector names.
        pairOf(r.set).value->setAccessibleName(
            caption->text().chopped(1) + QCoreApplication::translate("corvanel::frmEditor", " value"));
        ++row;
    }
    cboBorderCol = pairOf(EdgeSetId::BorderColour).value;
    lblBorderColor = colourSample(QStringLiteral("lblBorderColor"));
    QPushButton *borderColour = ellipsisButton(QStringLiteral("cmdBorderColor"),
                                               tr("Choose the border color"));
    grid->addWidget(lblBorderColor, row - 1, 3);
    grid->addWidget(borderColour, row - 1, 4);

    addRow(grid, row, 0, label("Float:", page), fieldCombo(StyleField::Float), 2);
    addRow(grid, row + 1, 0, label("Clear:", page), fieldCombo(StyleField::Clear), 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 3, 1);

    // The box model below the fields, across the page, so its sides have room for their values: the
    // same record, drawn as nested boxes.
    m_boxModel = new BoxModelPanel(page);
    grid->addWidget(m_boxModel, row + 2, 0, 1, 5, Qt::AlignHCenter | Qt::AlignTop);
    m_boxModel->sideEdited = [this](EdgeSetId set, Edge edge, const QString &text) {
        SetSide(m_model.Values(), set, edge, text);
        boxModelEdited();
    };
    m_boxModel->allSidesEdited = [this](EdgeSetId set, const QString &text) {
        SetAllSides(m_model.Values(), set, text);
        boxModelEdited();
    };

    connect(borderColour, &QPushButton::clicked, this,
            [this] { chooseColour(cboBorderCol, lblBorderColor); });
    return page;
}

QWidget *frmEditor::buildPositionPage()
{
    const QString absoluteOrRelative = tr("Only applicable when you select ABSOLUTE or RELATIVE");

    auto *page = new QGroupBox(tr("Position"), this);
    page->setObjectName(QStringLiteral("fraPosition"));
    auto *grid = pageGrid(page);

    // Created in the order the focus moves through them.
    cboPosition = fieldCombo(StyleField::Position);
    cboPosLeft = fieldCombo(StyleField::Left);
    cboPosLeft->setToolTip(absoluteOrRelative);
    cboPosTop = fieldCombo(StyleField::Top);
    cboPosTop->setToolTip(absoluteOrRelative);
    QComboBox *visibility = fieldCombo(StyleField::Visibility);
    QComboBox *width = fieldCombo(StyleField::Width);
    QComboBox *height = fieldCombo(StyleField::Height);
    cboOverflow = fieldCombo(StyleField::Overflow);
    cboZIndex = fieldCombo(StyleField::ZIndex);

    addRow(grid, 0, 0, label("Position:", page), cboPosition);
    addRow(grid, 0, 2, label("Visibility:", page), visibility);
    addRow(grid, 1, 0, label("Left:", page), cboPosLeft);
    addRow(grid, 1, 2, label("Top:", page), cboPosTop);
    addRow(grid, 2, 0, label("Width:", page), width);
    addRow(grid, 2, 2, label("Height:", page), height);
    addRow(grid, 3, 0, label("Overflow:", page), cboOverflow);
    addRow(grid, 3, 2, label("Z-Index:", page), cboZIndex);

    fraPositionClip = new QGroupBox(tr("Clip"), page);
    fraPositionClip->setObjectName(QStringLiteral("fraPositionClip"));
    auto *clip = new QGridLayout(fraPositionClip);
    cboClip = fieldCombo(StyleField::Clip);
    cboClip->setToolTip(tr("Only applicable when you select absolute"));
    clip->addWidget(cboClip, 0, 1);
    const struct {
        const char *caption;
        StyleField field;
        int row;
        int column;
    } edges[] = {
        { "Top:", StyleField::ClipTop, 1, 0 },
        { "Right:", StyleField::ClipRight, 1, 2 },
        { "Bottom:", StyleField::ClipBottom, 2, 0 },
        { "Left", StyleField::ClipLeft, 2, 2 },
    };
    for (const auto &e : edges) {
        QComboBox *edge = fieldCombo(e.field);
        m_clipEdges.append(edge);
        addRow(clip, e.row, e.column, label(e.caption, fraPositionClip), edge);
    }
    clip->setColumnStretch(1, 1);
    clip->setColumnStretch(3, 1);
    grid->addWidget(fraPositionClip, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget *frmEditor::buildStyleSettingsPage()
{
    auto *page = new QGroupBox(tr("Style Settings"), this);
    page->setObjectName(QStringLiteral("fraStyleSettings"));
    auto *layout = new QVBoxLayout(page);

    chkUseFontListQuotes = new QCheckBox(tr("Use quotes for font-family setting"), page);
    chkUseFontListQuotes->setObjectName(QStringLiteral("chkUseFontListQuotes"));
    layout->addWidget(chkUseFontListQuotes);

    auto *composite = new QGroupBox(tr("Composite properties to use"), page);
    composite->setObjectName(QStringLiteral("fraCompositeProperties"));
    auto *compositeGrid = new QGridLayout(composite);
    chkCompositeBackground = new QCheckBox(tr("Background"), composite);
    chkCompositeBackground->setObjectName(QStringLiteral("chkCompositeBackground"));
    compositeGrid->addWidget(chkCompositeBackground, 0, 0);
    compositeGrid->addWidget(label("<< This is the only property supported at present", composite), 0, 1, 1,
                             2);
    // Composites Corvanel does not write yet: shown, never enabled.
    const struct {
        const char *caption;
        const char *name;
    } unsupported[] = { { "Font", "chkCompositeFont" },
                        { "Padding", "chkCompositePadding" },
                        { "Margin", "chkCompositeMargin" } };
    auto *unsupportedRow = new QHBoxLayout;
    for (const auto &u : unsupported) {
        auto *check = new QCheckBox(QString::fromLatin1(u.caption), composite);
        check->setObjectName(QString::fromLatin1(u.name));
        check->setEnabled(false);
        unsupportedRow->addWidget(check);
    }
    unsupportedRow->addStretch(1);
    compositeGrid->addLayout(unsupportedRow, 1, 0, 1, 3);
    auto *border = new QGroupBox(tr("Border composites"), composite);
    border->setObjectName(QStringLiteral("fraBorderComposites"));
    auto *borderRow = new QHBoxLayout(border);
    const struct {
        const char *caption;
        const char *name;
    } borderEdges[] = { { "Top", "chkCompositeBorderTop" },
                        { "Right", "chkCompositeBorderRight" },
                        { "Bottom", "chkCompositeBorderBottom" },
                        { "Left", "chkCompositeBorderLeft" } };
    for (const auto &b : borderEdges) {
        auto *check = new QCheckBox(QString::fromLatin1(b.caption), border);
        check->setObjectName(QString::fromLatin1(b.name));
        check->setEnabled(false);
        borderRow->addWidget(check);
    }
    borderRow->addStretch(1);
    compositeGrid->addWidget(border, 2, 0, 1, 3);
    compositeGrid->setColumnStretch(2, 1);
    layout->addWidget(composite);

    txtOtherDeclarations = new QPlainTextEdit(page);
    txtOtherDeclarations->setObjectName(QStringLiteral("txtOtherDeclarations"));
    txtOtherDeclarations->setToolTip(tr("Declarations kept as written, one a line"));
    txtOtherDeclarations->setLineWrapMode(QPlainTextEdit::NoWrap);
    QLabel *otherLabel = label("Other declarations:", page);
    otherLabel->setBuddy(txtOtherDeclarations);
    // A warning sign beside the label when a check finds fault with a declaration of the box; its
    // tool tip says what was expected.
    lblOtherDeclarationsCheck = new QLabel(page);
    lblOtherDeclarationsCheck->setObjectName(QStringLiteral("lblOtherDeclarationsCheck"));
    lblOtherDeclarationsCheck->setAccessibleName(tr("Warnings about the other declarations"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    lblOtherDeclarationsCheck->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    lblOtherDeclarationsCheck->hide();
    auto *otherRow = new QHBoxLayout;
    otherRow->addWidget(otherLabel);
    otherRow->addWidget(lblOtherDeclarationsCheck);
    otherRow->addStretch(1);
    layout->addLayout(otherRow);
    layout->addWidget(txtOtherDeclarations, 1);

    txtComment = new QPlainTextEdit(page);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    QLabel *commentLabel = label("Comment", page);
    commentLabel->setBuddy(txtComment);
    layout->addWidget(commentLabel);
    layout->addWidget(txtComment, 1);

    const int lines = txtComment->fontMetrics().lineSpacing();
    // Three lines of declarations stay in sight beside the scroll bar a long one brings.
    txtOtherDeclarations->setMinimumHeight(
        lines * 3 + 12 + txtOtherDeclarations->horizontalScrollBar()->sizeHint().height());
    txtComment->setMinimumHeight(lines * 2 + 12);

    connect(chkUseFontListQuotes, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_options->useFontListQuotes = on;
            m_model.setUseFontListQuotes(on);
        }
    });
    connect(chkCompositeBackground, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_options->compositeBackground = on;
            m_model.setCompositeBackground(on);
        }
    });
    connect(txtOtherDeclarations, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model.Values().setOtherDeclarations(otherDeclarationsFromBox());
    });
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_comment = txtComment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    });
    return page;
}

} // namespace corvanel

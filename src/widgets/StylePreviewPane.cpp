#include "widgets/StylePreviewPane.h"

#include "css/StylePreview.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace corvanel {

namespace {

constexpr int SampleLines = 7;
constexpr int NoteLines = 2;

QString noteFor(const QStringList &names, qsizetype listed)
{
    if (names.isEmpty())
        return QString();
    QString text = QCoreApplication::translate("corvanel::StylePreviewPane", "Not shown in the preview: ")
        + names.mid(0, listed).join(QStringLiteral(", "));
    if (listed < names.size())
        text += QCoreApplication::translate("corvanel::StylePreviewPane", " and %1 more")
                    .arg(names.size() - listed);
    return text + QLatin1Char('.');
}

} // namespace

StylePreviewPane::StylePreviewPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picStylePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_sample = new QTextBrowser(this);
    m_sample->setObjectName(QStringLiteral("txtPreview"));
    m_sample->setOpenLinks(false);
    m_sample->setOpenExternalLinks(false);
    m_sample->setFocusPolicy(Qt::NoFocus); // the dialog's focus order stays as it was
    m_sample->setTextInteractionFlags(Qt::NoTextInteraction);
    m_sample->setToolTip(tr("How the style looks in a page"));
    // A page's own colours, whatever the desktop's theme.
    QPalette page = m_sample->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    m_sample->setPalette(page);
    const int frame = m_sample->frameWidth() * 2 + 8;
    m_sample->setFixedHeight(m_sample->fontMetrics().lineSpacing() * SampleLines + frame);
    layout->addWidget(m_sample);

    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("lblPreviewNote"));
    QFont small = m_noteLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_noteLabel->setFont(small);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_noteLabel->setTextFormat(Qt::PlainText);
    // Room for the note at all times, so that the dialog never moves when it appears.
    m_noteLabel->setFixedHeight(QFontMetrics(small).lineSpacing() * NoteLines + 2);
    layout->addWidget(m_noteLabel);

    showValues(StyleValues());
}

void StylePreviewPane::showValues(const StyleValues &values)
{
    const StylePreview preview(values);
    if (preview.html() != m_html) {
        m_html = preview.html();
        m_sample->setHtml(m_html);
    }
    if (preview.unshownProperties() != m_unshown) {
        m_unshown = preview.unshownProperties();
        m_note = noteFor(m_unshown, m_unshown.size());
        m_noteLabel->setToolTip(m_note);
        fitNote();
    }
}

const QTextDocument *StylePreviewPane::document() const
{
    return m_sample->document();
}

QString StylePreviewPane::shownNoteText() const
{
    return m_noteLabel->text();
}

void StylePreviewPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitNote();
}

void StylePreviewPane::fitNote()
{
    // As many names as the note's lines hold; the tool tip has them all.
    const QFontMetrics metrics(m_noteLabel->font());
    const int width = qMax(1, m_noteLabel->contentsRect().width());
    const int room = metrics.lineSpacing() * NoteLines;
    auto fits = [&](const QString &text) {
        return metrics.boundingRect(QRect(0, 0, width, room * 4), Qt::TextWordWrap, text).height() <= room;
    };
    qsizetype listed = m_unshown.size();
    QString text = noteFor(m_unshown, listed);
    while (listed > 1 && !fits(text)) {
        --listed;
        text = noteFor(m_unshown, listed);
    }
    m_noteLabel->setText(text);
}

} // namespace corvanel

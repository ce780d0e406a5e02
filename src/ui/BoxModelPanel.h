#pragma once

#include "css/StyleValues.h"

#include <QWidget>

#include <functional>

class QGridLayout;
class QLineEdit;

namespace corvanel {

// The box model of the Box page: margin, border and padding drawn as nested boxes around the
// content, a field on each side and an "all sides" field per box. It shows a record and reports
// each edit through the hooks; the editor changes the record.
class BoxModelPanel : public QWidget {
    Q_OBJECT

public:
    explicit BoxModelPanel(QWidget *parent = nullptr);

    // The set is one of margin, padding and border width.
    std::function<void(EdgeSetId set, Edge edge, const QString &text)> sideEdited;
    std::function<void(EdgeSetId set, const QString &text)> allSidesEdited;

    // Shows the record's sides; a field being typed into keeps its text.
    void showValues(const StyleValues &values);

    QLineEdit *sideField(EdgeSetId set, Edge edge) const;
    QLineEdit *allSidesField(EdgeSetId set) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static void showWholeValue(QLineEdit *field);
    struct Box {
        EdgeSetId set;
        QLineEdit *sides[4] = {};
        QLineEdit *all = nullptr;
    };
    QGridLayout *m_grid = nullptr;
    Box m_boxes[3];
};

} // namespace corvanel

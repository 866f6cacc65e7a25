#pragma once

#include "features/pdftools/views/PdfToolPieces.h"

#include <QList>
#include <QString>
#include <QWidget>

// Label and figure rows in a muted box padded 10, 8 between the rows: the label 11.5 in the
// secondary text colour, the figure 11.5 semibold monospaced at the right.
class PdfFiguresBox final : public QWidget
{
public:
    struct Row
    {
        QString label;
        QString figure;
        PdfToolPieces::Tint tint = PdfToolPieces::Tint::primary;
        bool operator==(const Row &) const = default;
    };

    explicit PdfFiguresBox(QWidget *parent);
    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Row> m_rows;
};

#pragma once

#include "features/binary/views/BinaryByteRowsView.h"

#include <QRectF>

// The page as bits: per row of 8 bytes the absolute offset, each byte as its eight binary digits
// and the same bytes as characters. Selected bytes are filled with the accent at 24 %, the anchor
// outlined; search matches and the characters have no highlight, and only the bit cells take
// clicks.
class BinaryBitView final : public BinaryByteRowsView
{
    Q_OBJECT

public:
    struct Metrics
    {
        static constexpr qreal offsetBox = 90;
        static constexpr qreal offsetInset = 12;
        static constexpr QSizeF bitCell { 80, 20 };
        static constexpr qreal charBox = 100;
        static constexpr qreal charInset = 8;
        static constexpr qreal charSpacing = 2;
        static constexpr qreal radius = 3;
        static constexpr qreal anchorLine = 1;
        static constexpr qreal selectionOpacity = 0.24;
    };

    explicit BinaryBitView(BinaryPreviewModel &model, QWidget *parent = nullptr);

    static QRectF bitCellRect(int column, const QRectF &band);
    // A byte's eight binary digits, most significant first.
    static QString bits(quint8 byte);

    int indexAt(const QPoint &point) const override;

protected:
    void paintHeader(QPainter &painter, const QRectF &band) override;
    void paintRow(QPainter &painter, int row, const QRectF &band) override;
};

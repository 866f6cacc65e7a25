#pragma once

#include "features/binary/views/BinaryByteRowsView.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStaticText>

#include <array>

// The page as a dump: per row of 16 bytes the absolute offset ("%08X:"), the bytes as hex pairs
// (a wider gap after the eighth) and the same bytes as characters ("·" for the unprintable).
// Selected bytes are filled with the accent at 24 % in both groups, other matched bytes of the
// search in yellow, and the anchor outlined. A short last row keeps its columns aligned.
class BinaryHexTable final : public BinaryByteRowsView
{
    Q_OBJECT

public:
    // All sizes of the table, in points.
    struct Metrics
    {
        static constexpr qreal offsetBox = 90;
        static constexpr qreal offsetInset = 12;
        static constexpr qreal hexInset = 8;
        static constexpr qreal hexBox = 450;
        static constexpr QSizeF byteCell { 24, 20 };
        static constexpr qreal byteGap = 4;
        static constexpr qreal middleGap = 14; // after the eighth byte
        static constexpr qreal dividerInset = 8;
        static constexpr qreal rowDividerHeight = 16;
        static constexpr qreal headerDividerHeight = 14;
        static constexpr qreal charInset = 6;
        static constexpr QSizeF charCell { 13, 20 };
        static constexpr qreal charSpacing = 1;
        static constexpr qreal charHeaderBox = 240;
        static constexpr qreal byteRadius = 2;
        static constexpr qreal byteAnchorLine = 1.2;
        static constexpr qreal charAnchorLine = 1;
        static constexpr qreal selectionOpacity = 0.24;
        static constexpr qreal matchOpacity = 0.35;
    };

    explicit BinaryHexTable(BinaryPreviewModel &model, QWidget *parent = nullptr);

    // The colour of a byte's hex pair: the accent when selected, 00 dimmed, printable bytes in
    // the primary text colour, FF in E65100, every other byte in 0288D1.
    static QColor hexByteColor(quint8 byte, bool selected);

    // The cells of column c (0...15) in a row whose band is given.
    static QRectF byteCellRect(int column, const QRectF &band);
    static QRectF charCellRect(int column, const QRectF &band);
    static qreal dividerX();

    int indexAt(const QPoint &point) const override;

protected:
    void paintHeader(QPainter &painter, const QRectF &band) override;
    void paintRow(QPainter &painter, int row, const QRectF &band) override;
    void beginPaint() override;

private:
    void prepareGlyphs();

    // Each byte as a prepared hex pair and character, in the regular and the selected weight.
    std::array<QStaticText, 256> m_hexMedium;
    std::array<QStaticText, 256> m_hexBold;
    std::array<QStaticText, 256> m_charRegular;
    std::array<QStaticText, 256> m_charBold;
    // The offset column's digits and colon, each prepared once: a row's offset is drawn from them.
    std::array<QStaticText, 17> m_offsetGlyphs;
    qreal m_offsetAdvance = 0;
    QFont m_regularFont;
    QFont m_mediumFont;
    QFont m_boldFont;
    bool m_glyphsReady = false;

    struct Colors
    {
        QColor accent, fill, match, primary, tertiary, dimmed, high, control, divider;
    } m_colors;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The small labels of the to-do views (menu faces, due and list chips, badges, icon buttons): a
// leading symbol or colour dot, an optional text and an optional trailing symbol, on an optional
// rounded fill with an outline. Measure and paint agree; colours are read by the caller at paint
// time.
struct TodoChipLook
{
    QString symbol; // empty: none
    qreal symbolSize = 11;
    QFont::Weight symbolWeight = QFont::Normal;
    QColor symbolColor;

    qreal dotSize = 0; // > 0: a filled circle of dotColor before the text, instead of a symbol
    QColor dotColor;

    QString text; // empty: none
    QFont font;
    QColor textColor;
    bool strikeOut = false;

    QString trailingSymbol;
    qreal trailingSize = 8;
    QFont::Weight trailingWeight = QFont::Normal;
    QColor trailingColor;

    qreal spacing = 3;
    QMarginsF padding;
    QColor fill;
    QColor border;
    qreal borderWidth = 1;
    qreal radius = 4;
    QSizeF minimumSize; // the chip is at least this size
    bool alignLeft = false; // content at the left of a wider chip instead of centred
};

QSizeF todoChipSize(const TodoChipLook &look);
void paintTodoChip(QPainter &painter, const QRectF &rect, const TodoChipLook &look);

#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The chips of the downloads toolbar and bars: an optional leading symbol, a text, an optional
// trailing symbol (a menu's chevron) and an optional count badge, on a rounded fill with an
// outline. Measured and painted by the same numbers.
struct DownloadChipLook
{
    QString symbol;
    qreal symbolSize = 11;
    QFont::Weight symbolWeight = QFont::Normal;
    QColor symbolColor; // invalid: foreground
    QString text;
    QFont font;
    QColor foreground;
    QString trailingSymbol;
    qreal trailingSize = 9;
    QColor trailingColor; // invalid: foreground
    QString badge; // empty: none
    QFont badgeFont;
    QColor badgeText;
    QColor badgeFill;
    qreal spacing = 4;
    qreal paddingH = 8;
    qreal paddingV = 5;
    qreal radius = 5;
    QColor fill;
    QColor outline;
    qreal outlineWidth = 1;

    QSizeF size() const;
    void paint(QPainter &painter, const QRectF &rect) const;
};

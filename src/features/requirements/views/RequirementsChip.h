#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The pull-down chips of the requirements views (filter menus, project menus, the drawer's
// properties): a leading symbol, a text and a trailing chevron on a rounded, outlined fill. The
// measuring and painting pair agree, so a chip button's size and its drawing match.
struct RequirementsChip
{
    QString symbol; // empty: no leading symbol
    qreal symbolSize = 11;
    QColor symbolColor; // invalid: the foreground
    QString text;
    QFont font;
    QColor foreground;
    QString trailingSymbol = QStringLiteral("chevron.down"); // empty: none
    qreal trailingSize = 9;
    QColor trailingColor; // invalid: the foreground
    qreal spacing = 5;
    qreal paddingH = 9;
    qreal paddingV = 5;
    qreal radius = 5;
    QColor fill;
    QColor border;
    qreal maxTextWidth = 0; // positive: longer texts are elided

    QSizeF size() const;
    void paint(QPainter &painter, const QRectF &rect) const;
};

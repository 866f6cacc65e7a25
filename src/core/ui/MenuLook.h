#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>

class QPainter;
class QStyleOptionMenuItem;

// How the entries of every menu are measured and painted (ThemeStyle calls these): a row with an
// optional symbol, the text, the check mark of the current entry after the text, then a
// shortcut and a submenu's chevron at the right; separators are thin lines, and a section's
// header (a separator with a text) is its text in small secondary letters. The row under the
// pointer or the keyboard is highlighted with rounded corners.
namespace MenuLook {

// Room between the card's edge and the rows.
constexpr int kPadding = 5;

QFont font();

// Where the parts of an entry go inside its row; empty rectangles for parts it lacks.
struct ItemLayout
{
    QRectF icon;
    QRectF text;
    QRectF check;
    QRectF shortcut;
    QRectF arrow;
};
ItemLayout itemLayout(const QStyleOptionMenuItem &option);

QSize itemSize(const QStyleOptionMenuItem &option);
void paintItem(QPainter &painter, const QStyleOptionMenuItem &option);

} // namespace MenuLook

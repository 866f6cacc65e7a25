#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class PaintedButton;
class QLabel;
class QWidget;

// Small pieces the preview cards share.
namespace PreviewPieces {

// A label in font whose text colour follows color() through theme changes.
QLabel *label(const QString &text, const QFont &font, std::function<QColor()> color,
    QWidget *parent);

// The file's icon as the desktop shows it, side points square.
QLabel *fileIcon(const QString &path, int side, QWidget *parent);

// A plain button of symbol and text on the muted surface (corner radius 5), in color().
PaintedButton *mutedButton(const QString &symbol, const QString &text, qreal fontSize,
    qreal spacing, std::function<QColor()> color, QWidget *parent);

// A label that shortens its text in the middle to its width and keeps it whole as its tooltip.
QLabel *pathLabel(const QString &path, const QFont &font, std::function<QColor()> color,
    QWidget *parent);

// A symbol painted in color() at side points.
QWidget *symbol(const QString &name, qreal side, std::function<QColor()> color, QWidget *parent);

} // namespace PreviewPieces

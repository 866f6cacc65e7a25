#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>

class PaintedButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The pieces the requirements sheets share: labels, outlined text fields, menu pickers and the
// small square icon buttons of their rows.
namespace RequirementsForm {

// A text in the font whose colour follows the theme.
QLabel *label(const QString &text, const QFont &font, std::function<QColor()> color,
    QWidget *parent);
// The 12-point bold label above or beside a field.
QLabel *fieldLabel(const QString &text, QWidget *parent);

// A frameless line edit in an outlined rounded box; the box is returned, the edit through field.
QWidget *outlinedLineEdit(const QString &placeholder, const QFont &font, int paddingH,
    int paddingV, qreal radius, std::function<QColor()> outline, QLineEdit **field,
    QWidget *parent);

// A menu picker whose items carry their value as data.
QComboBox *picker(QWidget *parent);
// Selects the item with the value (none matching: no selection shown).
void selectValue(QComboBox *picker, const QVariant &value);

// A square button of a symbol on a tinted fill (26 × 26 and the like), with a tooltip.
struct IconTile
{
    QString symbol;
    qreal side = 22;
    qreal glyph = 11;
    qreal radius = 4;
    QFont::Weight weight = QFont::Normal;
    std::function<QColor()> glyphColor;
    std::function<QColor()> fill;
};
PaintedButton *iconButton(const IconTile &tile, const QString &toolTip, QWidget *parent);

} // namespace RequirementsForm

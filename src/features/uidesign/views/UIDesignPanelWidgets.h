#pragma once

#include "core/ui/PaintedButton.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// The labelled number field of the UI design inspector: a short label, a field showing the value
// with at most one decimal (or as a whole number) and an optional suffix. A value is handed on
// only when the field commits (Return or leaving the field) and its text reads as a number; any
// other text changes nothing and the field shows the last value again. While the user types,
// setValue() leaves the text alone.
class UIDesignNumberField final : public QWidget
{
    Q_OBJECT

public:
    UIDesignNumberField(const QString &label, const QString &suffix, QWidget *parent = nullptr);

    std::function<void(double)> onCommit;

    // Shows numbers rounded to whole ones (the stroke width and font size fields).
    void setWholeNumbers(bool whole);
    // Gives the field (not the label) a fixed width.
    void setFieldWidth(int width);
    void setPlaceholder(const QString &text);

    void setValue(double value);
    double value() const { return m_value; }
    QLineEdit *lineEdit() const { return m_edit; }
    // Whether the user has typed since the last commit.
    bool isEditing() const { return m_editing; }

private:
    void commit();
    QString text(double value) const;

    QLineEdit *m_edit = nullptr;
    double m_value = 0;
    bool m_whole = false;
    bool m_editing = false;
};

// Small shared pieces of the two UI design panels.
namespace UIDesignPanelWidgets {

using ColorRole = std::function<QColor()>;

// A label whose colour follows the theme.
QLabel *label(
    const QString &text, qreal size, QFont::Weight weight, ColorRole color, QWidget *parent);
// A section title: 11 points bold, tertiary, optionally in upper case.
QLabel *sectionTitle(const QString &text, QWidget *parent, bool upperCase = false);

// A button painted as a symbol centred in a square tile.
PaintedButton *symbolTile(const QString &symbol, qreal symbolSize, QSize size,
    std::function<QColor()> symbolColor, std::function<QColor()> fill, qreal radius,
    QWidget *parent);

// A chip: optional symbol and text centred on a rounded fill, stretching across its row.
struct ChipLook
{
    QString symbol;
    qreal symbolSize = 10;
    QFont::Weight symbolWeight = QFont::Normal;
    QString text;
    QFont font;
    QColor color;
    QColor fill;
    qreal radius = 4;
    qreal spacing = 3;
};
PaintedButton *chip(int height, std::function<ChipLook()> look, QWidget *parent);
void paintChip(QPainter &painter, const QRectF &rect, const ChipLook &look);

// A pull-down choice: the current label and a chevron on a muted fill; the menu marks the entry
// whose value is current (none when none is).
struct MenuChoice
{
    QString label;
    bool current = false;
    std::function<void()> choose;
};
PaintedButton *menuButton(std::function<QString()> title,
    std::function<QList<MenuChoice>()> choices, int width, QWidget *parent);

} // namespace UIDesignPanelWidgets

#pragma once

#include "core/ui/PaintedButton.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPainter;

// Small pieces shared by the time tracker's views; their colours are read at paint time.
namespace TimeTrackerWidgets {

// A one-line text whose words, font and colour are read when it paints; elided when too narrow.
class TextLine final : public QWidget
{
public:
    TextLine(std::function<QString()> text, QFont font, std::function<QColor()> color,
        QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Measures the text again (call when it changed).
    void refresh();
    QString text() const { return m_text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QString()> m_text;
    QFont m_font;
    std::function<QColor()> m_color;
    Qt::Alignment m_alignment;
};

// A search box: magnifier, plain field and a clear button shown while the field has text, on the
// card colour with a 1-point border.
class SearchBox final : public QWidget
{
public:
    SearchBox(const QString &placeholder, qreal fontSize, QWidget *parent);
    QLineEdit *field() const { return m_field; }
    QWidget *clearButton() const { return m_clear; }
    // Sets the text without a change coming back as typing.
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
    PaintedButton *m_clear = nullptr;
};

// A 1-point line across (horizontal) or down (vertical) in the border colour.
QWidget *divider(Qt::Orientation orientation, int length, QWidget *parent);

// A menu entry with an optional symbol (in symbolColor, else the primary text colour) and the
// check mark of the current choice.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol = QString(),
    bool checked = false, const QColor &symbolColor = QColor());

// The project's colour from its hex text; opaque black for text that is not a colour.
QColor projectColor(const QString &hex);

} // namespace TimeTrackerWidgets

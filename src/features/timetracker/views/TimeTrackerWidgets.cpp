/*
 * Provides the small building blocks the time tracker's views share: a painted text line, a search
 * field, dividers and menu entries. The text line asks its functions for text and colour whenever
 * it measures or paints, so owners trigger a refresh instead of pushing values in. The search box
 * wraps a line edit and keeps its clear button in step with the text.
 */
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include "platform/Symbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace TimeTrackerWidgets {

// Both functions are kept for the widget's lifetime and called again on each measure and paint, so
// whatever they capture has to live as long as the line does.
TextLine::TextLine(std::function<QString()> text, QFont font, std::function<QColor()> color,
    QWidget *parent, Qt::Alignment alignment)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color))
    , m_alignment(alignment)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

// Needed when the text's width may have changed; for a line of fixed width a plain update() is
// enough.
void TextLine::refresh()
{
    updateGeometry();
    update();
}

QSize TextLine::sizeHint() const
{
    // toSize() rounds to the nearest pixel, so a text 40.4 px wide would get 40 and be elided. The
    // extra pixel makes it 41.
    return Painting::textSize(m_text(), m_font).toSize() + QSize(1, 0);
}

QSize TextLine::minimumSizeHint() const
{
    // A minimum width of zero lets a layout squeeze the line, and painting then elides the text to
    // the width left.
    return QSize(0, sizeHint().height());
}

void TextLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color());
    painter.drawText(QRectF(rect()), int(m_alignment), Painting::elided(m_text(), m_font, width()));
}

SearchBox::SearchBox(const QString &placeholder, qreal fontSize, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto *icon = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("magnifyingglass"), Theme::textTertiary());
        },
        this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setCursor(Qt::ArrowCursor);
    m_field = new QLineEdit(this);
    TextFieldLook::plain(m_field, Painting::font(fontSize));
    m_field->setPlaceholderText(placeholder);
    m_clear = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        this);
    m_clear->hide();
    // QLineEdit::clear() emits textChanged but not textEdited, which stands for input by the user.
    // Emitting it by hand lets listeners to textEdited hear of the clearing too.
    connect(m_clear, &QAbstractButton::clicked, m_field, [this] {
        m_field->clear();
        emit m_field->textEdited(QString());
    });
    connect(m_field, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
    row->addWidget(icon);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    Painting::repaintOnThemeChange(this);
}

// Skips equal text, so writing back what the user has just typed does not move the cursor. Setting
// a different text emits textChanged, not textEdited.
void SearchBox::setText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setText(text);
}

void SearchBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6,
        Theme::cardBackground(), Theme::strongBorder(), 1);
}

// A vertical line takes the length as its height. For a horizontal one, zero or less means no
// fixed width, leaving it to the layout.
QWidget *divider(Qt::Orientation orientation, int length, QWidget *parent)
{
    auto *line = new DividerLine(parent, orientation);
    if (orientation == Qt::Vertical)
        line->setFixedHeight(length);
    else if (length > 0)
        line->setFixedWidth(length);
    return line;
}

// The menu owns the returned action. It is made checkable only if it starts checked, so other
// entries never gain a tick when chosen. An invalid symbol colour falls back to the primary text
// colour.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol, bool checked,
    const QColor &symbolColor)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty()) {
        action->setIcon(QIcon(Symbols::pixmap(symbol, 14,
            symbolColor.isValid() ? symbolColor : Theme::textPrimary(), QFont::Normal, 2.0)));
    }
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

QColor projectColor(const QString &hex)
{
    return colorFromHex(hex);
}

} // namespace TimeTrackerWidgets

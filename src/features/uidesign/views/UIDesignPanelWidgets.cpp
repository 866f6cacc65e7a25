/*
 * Builds the small controls of the design panels: a number field that separates typing from stored
 * values, and factory functions for labels, tiles, chips and menu buttons. The field takes values
 * through setValue and hands edits out through onCommit, with m_editing deciding which side owns
 * the text. The factories mostly take functions instead of fixed colours, looks or titles and call
 * them while painting, so whatever those functions capture must live as long as the widget.
 */
#include "features/uidesign/views/UIDesignPanelWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "features/uidesign/UIDesignInspectorRules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

UIDesignNumberField::UIDesignNumberField(
    const QString &label, const QString &suffix, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!label.isEmpty()) {
        const QFont font = Fonts::monospaced(10, QFont::Medium);
        QLabel *name = UIDesignPanelWidgets::label(
            label, 10, QFont::Medium, [] { return Theme::textTertiary(); }, this);
        name->setFont(font);
        // Names narrower than 14 share that width, so the boxes of stacked fields line up; a wider
        // one is rounded up, 17.3 to 18, so that it is not cut.
        name->setFixedWidth(std::max(14, int(std::ceil(Painting::textSize(label, font).width()))));
        row->addWidget(name);
    }
    auto *box = new RoundedPanel(
        4, [] { return Theme::mutedSurface(); }, {}, this, 0);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 3, 4, 3);
    m_edit = new QLineEdit(box);
    TextFieldLook::plain(m_edit, Fonts::monospaced(11));
    boxLayout->addWidget(m_edit);
    row->addWidget(box, 1);
    if (!suffix.isEmpty()) {
        row->addWidget(UIDesignPanelWidgets::label(
            suffix, 10, QFont::Normal, [] { return Theme::textTertiary(); }, this));
    }
    // textEdited comes from the user's typing but not from setText, so values written by the code
    // never count as an edit.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_editing = true; });
    // Return, Enter and leaving the field (after an edit) all end here.
    connect(m_edit, &QLineEdit::editingFinished, this, &UIDesignNumberField::commit);
    m_edit->setText(text(m_value));
}

// Changes only how the value is written; m_value keeps its fraction. Text being typed is left
// alone.
void UIDesignNumberField::setWholeNumbers(bool whole)
{
    m_whole = whole;
    if (!m_editing)
        m_edit->setText(text(m_value));
}

void UIDesignNumberField::setFieldWidth(int width)
{
    // The edit's parent is the rounded box, so the width excludes name and suffix. Wrapping the
    // edit in another widget would make this size the wrong one.
    m_edit->parentWidget()->setFixedWidth(width);
}

void UIDesignNumberField::setPlaceholder(const QString &placeholder)
{
    m_edit->setPlaceholderText(placeholder);
}

QString UIDesignNumberField::text(double value) const
{
    return m_whole ? UIDesignInspectorRules::wholeNumberText(value)
                   : UIDesignInspectorRules::numberText(value);
}

// During an edit the value is stored but the typed text stays; commit later shows the newest
// stored value.
void UIDesignNumberField::setValue(double value)
{
    m_value = value;
    if (m_editing)
        return;
    const QString shown = text(value);
    // setText moves the cursor to the end and drops the selection and undo history, so equal text
    // is not set again.
    if (m_edit->text() != shown)
        m_edit->setText(shown);
}

// With 10 stored, typing 24 and pressing Return reads 24, puts 10 back and calls onCommit(24); the
// field shows 24 once setValue brings it. Text that does not parse just returns to 10.
void UIDesignNumberField::commit()
{
    // Leaving an untouched field, or leaving it after Return, also ends here and must not commit,
    // or the displayed text would be written back over the exact value.
    if (!m_editing)
        return;
    // Cleared before onCommit, since a setValue made during that call would otherwise leave the
    // old text standing.
    m_editing = false;
    const auto number = UIDesignInspectorRules::parseNumber(m_edit->text());
    // The last value shows again at once; the published change brings the stored one.
    m_edit->setText(text(m_value));
    if (number && onCommit)
        onCommit(*number);
}

// Shared pieces

namespace UIDesignPanelWidgets {

QLabel *label(
    const QString &text, qreal size, QFont::Weight weight, ColorRole color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(size, weight));
    // The colour is handed over as a function, so the label can follow a theme change instead of
    // keeping the colour it was made with.
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QLabel *sectionTitle(const QString &text, QWidget *parent, bool upperCase)
{
    return label(
        upperCase ? text.toUpper() : text, 11, QFont::Bold, [] { return Theme::textTertiary(); },
        parent);
}

// The painter keeps copies of all arguments, as it runs long after this returns. An empty fill, or
// one giving an invalid or fully transparent colour, leaves out the background; symbolColor is
// called unchecked and must be set.
PaintedButton *symbolTile(const QString &symbol, qreal symbolSize, QSize size,
    std::function<QColor()> symbolColor, std::function<QColor()> fill, qreal radius,
    QWidget *parent)
{
    return new PaintedButton(
        size,
        [=](QPainter &painter, const QRectF &rect, bool) {
            if (fill) {
                const QColor color = fill();
                if (color.isValid() && color.alpha() > 0)
                    Painting::paintRoundedRect(painter, rect, radius, color);
            }
            // Centres the symbol: size 12 in a 28 wide tile runs from 8 to 20.
            const QRectF square(rect.center().x() - symbolSize / 2,
                rect.center().y() - symbolSize / 2, symbolSize, symbolSize);
            Painting::paintSymbol(painter, square, symbol, symbolColor());
        },
        parent);
}

void paintChip(QPainter &painter, const QRectF &rect, const ChipLook &look)
{
    if (look.fill.isValid() && look.fill.alpha() > 0)
        Painting::paintRoundedRect(painter, rect, look.radius, look.fill);
    Painting::Capsule capsule;
    capsule.text = look.text;
    capsule.font = look.font;
    capsule.symbol = look.symbol;
    capsule.symbolSize = look.symbol.isEmpty() ? 0 : look.symbolSize;
    capsule.symbolWeight = look.symbolWeight;
    // The gap counts only between a symbol and a text; with one of them missing it would push the
    // other aside.
    capsule.spacing = look.symbol.isEmpty() || look.text.isEmpty() ? 0 : look.spacing;
    capsule.textColor = look.color;
    capsule.radius = look.radius;
    Painting::paintCapsule(painter, rect, capsule);
}

PaintedButton *chip(int height, std::function<ChipLook()> look, QWidget *parent)
{
    // The width of 40 is just a hint, as the expanding policy lets chips share a row; the height
    // is fixed. look runs at each paint, so a changed state needs only a repaint.
    auto *button = new PaintedButton([height] { return QSize(40, height); },
        [look](QPainter &painter, const QRectF &rect, bool) { paintChip(painter, rect, look()); },
        parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// A positive width is used as given; zero or less measures the title and lets the button stretch.
PaintedButton *menuButton(std::function<QString()> title,
    std::function<QList<MenuChoice>()> choices, int width, QWidget *parent)
{
    const QFont font = Painting::font(11);
    auto *button = new PaintedButton(
        [title, font, width] {
            if (width > 0)
                return QSize(width, 22);
            return QSize(int(std::ceil(Painting::textSize(title(), font).width())) + 8 + 14, 22);
        },
        [title, font](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(
                painter, rect, 4, hovered ? Theme::hoverBackground() : Theme::mutedSurface());
            const QRectF chevron(rect.right() - 14, rect.center().y() - 4, 8, 8);
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            // In a button 100 wide the chevron takes 86 to 94 and the text 8 to 84: the 10 taken
            // off is the left margin of 8 plus a gap of 2. A longer title is elided.
            const QRectF textRect(
                rect.left() + 8, rect.top(), chevron.left() - rect.left() - 10, rect.height());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(title(), font, textRect.width()));
            Painting::paintSymbol(
                painter, chevron, QStringLiteral("chevron.down"), Theme::textTertiary());
        },
        parent);
    if (width <= 0)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The choices are asked for when the builder runs, not when the button is made, so the tick
    // matches the state at that moment.
    button->setMenuBuilder([choices](QMenu &menu) {
        for (const MenuChoice &choice : choices()) {
            QAction *action = menu.addAction(choice.label);
            action->setCheckable(true);
            action->setChecked(choice.current);
            // The connection copies choose, so it outlasts the temporary list, and having the menu
            // as context ends it with the menu.
            QObject::connect(action, &QAction::triggered, &menu, choice.choose);
        }
    });
    return button;
}

} // namespace UIDesignPanelWidgets

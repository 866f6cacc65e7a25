/*
 * Builds a diagram toolbar from small button factories and three widgets. The factories capture
 * their text, symbols and callbacks by value in lambdas handed to PaintedButton, so theme colours
 * and active states are looked up when a lambda runs, not when the button is made.
 * DiagramToolbarStrip supplies the row, and DiagramDocumentToolbar fills its beginning, moving the
 * callbacks out of Start into the buttons and the title editor. Clicks go straight to those
 * callbacks; the list and save states come back by being asked for, so a change in them shows only
 * after a repaint.
 */
#include "core/ui/DiagramToolbar.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace {

// Rounds up, since measured text is rarely a whole number of pixels wide: 41.2 × 13.5 becomes 42 ×
// 14, where truncating to 41 would cut into the last glyph.
QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

Painting::Capsule chipCapsule(const QString &symbol, const QString &text, bool active)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Fonts::font(12, QFont::Medium);
    capsule.padding = QMarginsF(8, 4, 8, 4);
    capsule.symbol = symbol;
    capsule.symbolSize = 11;
    capsule.symbolWeight = QFont::DemiBold;
    capsule.spacing = 4;
    capsule.radius = 6;
    capsule.textColor = active ? Theme::accent() : Theme::textPrimary();
    capsule.fill = active ? Theme::accentSoft() : Theme::toolbarBackground();
    return capsule;
}

QFont menuFont()
{
    return Fonts::font(12, QFont::Medium);
}

// Shared by menuButton()'s size lambda and its paint lambda. Both must add up the same pieces, or
// the chevron ends up off the right padding.
constexpr qreal kMenuSymbol = 11;
constexpr qreal kMenuChevron = 9;
constexpr qreal kMenuSpacing = 4;
constexpr QMarginsF kMenuPadding { 8, 5, 8, 5 };

QFont statusFont()
{
    return Fonts::font(11);
}

} // namespace

namespace DiagramToolbar {

HistoryButtons addHistoryButtons(
    QBoxLayout *row, const QString &undoToolTip, const QString &redoToolTip, QWidget *parent)
{
    // The layout has no owner until row->addLayout() adopts it; the buttons belong to parent from
    // the start.
    auto *history = new QHBoxLayout;
    history->setSpacing(4);
    HistoryButtons buttons;
    // The empty active function leaves the arrows in the secondary colour for good, with no
    // background.
    buttons.undo
        = iconButton(QStringLiteral("arrow.uturn.backward"), 12, QFont::Medium, {}, parent);
    buttons.undo->setToolTip(undoToolTip);
    buttons.redo = iconButton(QStringLiteral("arrow.uturn.forward"), 12, QFont::Medium, {}, parent);
    buttons.redo->setToolTip(redoToolTip);
    history->addWidget(buttons.undo);
    history->addWidget(buttons.redo);
    row->addLayout(history);
    return buttons;
}

QWidget *divider(int height, QWidget *parent)
{
    auto *line = new DividerLine(parent, Qt::Vertical);
    line->setFixedHeight(height);
    return line;
}

PaintedButton *chip(
    const QString &symbol, const QString &text, std::function<bool()> active, QWidget *parent)
{
    // active is tested before it is called because calling an empty std::function throws; a chip
    // made with {} is simply never active.
    return PaintedButton::forCapsule(
        [symbol, text, active] { return chipCapsule(symbol, text, active && active()); }, parent);
}

PaintedButton *iconButton(const QString &symbol, int symbolSize, QFont::Weight weight,
    std::function<bool()> active, QWidget *parent)
{
    return new PaintedButton(
        QSize(28, 28),
        [symbol, symbolSize, weight, active](QPainter &painter, const QRectF &rect, bool) {
            const bool on = active && active();
            if (on)
                Painting::paintRoundedRect(painter, rect, 6, Theme::accentSoft());
            // Centres the symbol's square. The divisor 2.0 keeps the half pixel of odd sizes: 13
            // in a 28 × 28 button starts at 14 - 6.5 = 7.5, while integer division would put it at
            // 8.
            const QRectF icon(rect.center() - QPointF(symbolSize / 2.0, symbolSize / 2.0),
                QSizeF(symbolSize, symbolSize));
            Painting::paintSymbol(
                painter, icon, symbol, on ? Theme::accent() : Theme::textSecondary(), weight);
        },
        parent);
}

PaintedButton *menuButton(const QString &symbol, std::function<QColor()> symbolColor,
    const QString &text, QWidget *parent)
{
    // The fixed parts of the width come to 11 + 4 + 4 + 9 plus 16 of padding, 44 in all, so a
    // label of 30 × 15 asks for 74 × 25. The height follows the taller of symbol and label.
    const auto size = [text] {
        const QSizeF label = Painting::textSize(text, menuFont());
        const qreal width
            = kMenuSymbol + kMenuSpacing + label.width() + kMenuSpacing + kMenuChevron;
        const qreal height = std::max(kMenuSymbol, label.height());
        return ceilSize(QSizeF(width + kMenuPadding.left() + kMenuPadding.right(),
            height + kMenuPadding.top() + kMenuPadding.bottom()));
    };
    return new PaintedButton(
        size,
        [symbol, symbolColor, text](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 5, Theme::cardBackground(), Theme::border(), 1);
            const QColor content = Theme::textPrimary();
            // x walks along the row in the order the size lambda summed it: padding, symbol, gap,
            // label, gap, chevron. The symbol and chevron are centred on y by half their own size.
            qreal x = rect.left() + kMenuPadding.left();
            const qreal y = rect.center().y();
            Painting::paintSymbol(painter, QRectF(x, y - kMenuSymbol / 2, kMenuSymbol, kMenuSymbol),
                symbol, symbolColor ? symbolColor() : content);
            x += kMenuSymbol + kMenuSpacing;
            const QSizeF label = Painting::textSize(text, menuFont());
            painter.setFont(menuFont());
            painter.setPen(content);
            // The extra 1 is slack against rounding at the label's right edge; x below advances by
            // the measured width alone, so the chevron does not shift.
            painter.drawText(QRectF(x, rect.top(), label.width() + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
            x += label.width() + kMenuSpacing;
            Painting::paintSymbol(painter,
                QRectF(x, y - kMenuChevron / 2, kMenuChevron, kMenuChevron),
                QStringLiteral("chevron.down"), content);
        },
        parent);
}

} // namespace DiagramToolbar

SaveStatusView::SaveStatusView(
    std::function<bool()> unsaved, std::function<QString()> text, QWidget *parent)
    : QWidget(parent)
    , m_unsaved(std::move(unsaved))
    , m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void SaveStatusView::refresh()
{
    // Both calls are needed: updateGeometry() makes the layout ask for sizeHint() again when the
    // text's length changes, and update() repaints when only the dot's colour or the letters
    // differ.
    updateGeometry();
    update();
}

QSize SaveStatusView::sizeHint() const
{
    const QSizeF label = Painting::textSize(m_text(), statusFont());
    // Left margin 4, dot 6, gap 5, text, right margin 4: a text of 50 × 13 asks for 69 × 13.
    // shownText() and paintEvent() repeat these numbers, so a change here has to be made there
    // too.
    return ceilSize(QSizeF(4 + 6 + 5 + label.width() + 4, std::max<qreal>(6, label.height())));
}

// Takes the same 19 points off the width that sizeHint() adds, so a view 100 wide leaves 81 for
// the text. Below 19 the difference would be negative, hence the clamp to 0.
QString SaveStatusView::shownText() const
{
    // Narrower than the text (a short row, or before the layout catches up with a longer text):
    // the text ends in an ellipsis instead of being cut off.
    return Painting::elided(m_text(), statusFont(), std::max(0, width() - 4 - 6 - 5 - 4));
}

void SaveStatusView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal y = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_unsaved() ? Theme::warning() : Theme::success());
    painter.drawEllipse(QRectF(4, y - 3, 6, 6));
    painter.setFont(statusFont());
    // The dot was drawn with no pen to avoid an outline; text is drawn with the pen, so it has to
    // be set again or nothing would appear.
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(4 + 6 + 5, 0, width() - 15, height()), Qt::AlignLeft | Qt::AlignVCenter,
        shownText());
}

DiagramToolbarStrip::DiagramToolbarStrip(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    // The bottom margin is 1 more than the top because paintEvent() uses the lowest pixel row for
    // the border; the contents stay centred in the 10 + 10 above it.
    m_row->setContentsMargins(16, 10, 16, 11);
    m_row->setSpacing(12);
}

void DiagramToolbarStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}

DiagramDocumentToolbar::DiagramDocumentToolbar(Start start, QWidget *parent)
    : DiagramToolbarStrip(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHBoxLayout *line = row();

    auto *document = new QHBoxLayout;
    document->setSpacing(8);
    // start is this constructor's own copy, and each callback is moved out of it once. A moved
    // member must not be read further down.
    m_sidebarToggle = DiagramToolbar::iconButton(
        QStringLiteral("sidebar.left"), 13, QFont::DemiBold, std::move(start.isListOpen), this);
    connect(m_sidebarToggle, &QAbstractButton::clicked, this, std::move(start.toggleList));
    document->addWidget(m_sidebarToggle);
    m_title = new DiagramTitleEditor(
        std::move(start.current), start.titleToolTip, start.titlePlaceholder, document, this);
    connect(m_title, &DiagramTitleEditor::renamed, this, std::move(start.rename));
    line->addLayout(document);

    line->addWidget(DiagramToolbar::divider(18, this));

    // Appends to the end of the row, so the order of these calls is the order on screen. The
    // constructor leaves refresh() alone: it is pure virtual until a derived class has been built.
    const DiagramToolbar::HistoryButtons history
        = DiagramToolbar::addHistoryButtons(line, start.undoToolTip, start.redoToolTip, this);
    m_undo = history.undo;
    m_redo = history.redo;
    connect(m_undo, &QAbstractButton::clicked, this, std::move(start.undo));
    connect(m_redo, &QAbstractButton::clicked, this, std::move(start.redo));
}

PaintedButton *DiagramDocumentToolbar::titleButton() const
{
    return m_title->button();
}

QLineEdit *DiagramDocumentToolbar::titleField() const
{
    return m_title->field();
}

bool DiagramDocumentToolbar::isEditingTitle() const
{
    return m_title->isEditing();
}

// refresh() comes after start() so that the page's toolbar reads the editing state start() has
// just set.
void DiagramDocumentToolbar::startTitleRename()
{
    m_title->start();
    refresh();
}

// As in startTitleRename(), the editor acts first, so refresh() sees the field already closed and
// the title as renamed.
void DiagramDocumentToolbar::commitTitleRename()
{
    m_title->commit();
    refresh();
}

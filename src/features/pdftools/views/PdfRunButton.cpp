/*
 * Paints a full-width button from a Look: a symbol or a spinner, then the title, centred together
 * as one group. The spinner is a child widget, so it has to be moved by hand whenever the look or
 * the size changes, while the rest is drawn in paintEvent. Both take their positions from
 * contentRect, which keeps the spinner and the title from overlapping.
 */
#include "features/pdftools/views/PdfRunButton.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/Painting.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont runFont()
{
    return Painting::font(13, QFont::Bold);
}

} // namespace

namespace {
constexpr qreal kSpinnerBox = 14;
constexpr qreal kRunSymbol = 12;
constexpr qreal kRunSpacing = 6;
} // namespace

PdfRunButton::PdfRunButton(QWidget *parent)
    : HoverButton(parent)
    , m_spinner(new ActivitySpinner(0.7, this))
{
    m_spinner->hide();
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    Painting::repaintOnThemeChange(this);
}

void PdfRunButton::setVerticalPadding(qreal padding)
{
    m_padding = padding;
    updateGeometry();
}

// The look is stored before the spinner is placed, because contentRect reads the title and the
// busy flag from m_look.
void PdfRunButton::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    setText(look.title);
    m_spinner->setVisible(look.busy);
    placeSpinner();
    update();
}

bool PdfRunButton::isSpinnerShown() const
{
    // Tests isHidden and not isVisible, so the answer holds even while the button's window is not
    // on screen.
    return !m_spinner->isHidden();
}

QColor PdfRunButton::fillColor() const
{
    return isEnabled() ? Theme::accent() : Theme::textTertiary();
}

QSize PdfRunButton::sizeHint() const
{
    // The spinner's box counts even when idle, so the height stays the same when the button turns
    // busy.
    const qreal text = Painting::textSize(QStringLiteral("合"), runFont()).height();
    return QSize(120, int(std::ceil(m_padding + std::max(text, kSpinnerBox) + m_padding)));
}

QSize PdfRunButton::minimumSizeHint() const
{
    return QSize(40, sizeHint().height());
}

QRectF PdfRunButton::contentRect() const
{
    const qreal lead = m_look.busy ? kSpinnerBox : (m_look.symbol.isEmpty() ? 0 : kRunSymbol);
    const qreal gap = lead > 0 ? kRunSpacing : 0;
    // The title gives way first: busy at a width of 120, it gets at most 120 - 16 - 14 - 6 = 84.
    // The 16 leaves at least 8 free at each side.
    const qreal textWidth = std::min(Painting::textSize(m_look.title, runFont()).width(),
        std::max<qreal>(0, width() - 16 - lead - gap));
    const qreal total = lead + gap + textWidth;
    return QRectF((width() - total) / 2, 0, total, height());
}

void PdfRunButton::placeSpinner()
{
    const QRectF content = contentRect();
    const QRectF box(content.left(), (height() - kSpinnerBox) / 2, kSpinnerBox, kSpinnerBox);
    // The spinner keeps its own size and is centred on the 14 box, whatever that size is.
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRectF(box.center().x() - spinner.width() / 2.0,
        box.center().y() - spinner.height() / 2.0, spinner.width(), spinner.height())
                               .toAlignedRect());
}

void PdfRunButton::resizeEvent(QResizeEvent *)
{
    placeSpinner();
}

void PdfRunButton::changeEvent(QEvent *event)
{
    // The fill depends on the enabled state, so a change of it needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    HoverButton::changeEvent(event);
}

void PdfRunButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 7, fillColor());
    const QRectF content = contentRect();
    qreal x = content.left();
    if (!m_look.busy && !m_look.symbol.isEmpty()) {
        Painting::paintSymbol(painter,
            QRectF(x, (height() - kRunSymbol) / 2, kRunSymbol, kRunSymbol), m_look.symbol,
            Qt::white, m_look.boldSymbol ? QFont::Bold : QFont::Normal);
        x += kRunSymbol + kRunSpacing;
    } else if (m_look.busy) {
        // Leaves the spinner's place empty; the child widget draws itself there.
        x += kSpinnerBox + kRunSpacing;
    }
    painter.setFont(runFont());
    painter.setPen(Qt::white);
    const QRectF text(x, 0, content.right() - x, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_look.title, runFont(), text.width() + 1));
}

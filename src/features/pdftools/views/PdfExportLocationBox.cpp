/*
 * Shows a text fetched once from PdfToolPieces at construction, shortened to whatever width the
 * box gets. textLeft() is the shared measure: the size hint, the shortening and the painting start
 * from it, so a change to the symbol's place belongs there and in paintEvent().
 */
#include "features/pdftools/views/PdfExportLocationBox.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont locationFont()
{
    return PdfToolPieces::monospacedFont(11);
}

} // namespace

PdfExportLocationBox::PdfExportLocationBox(QWidget *parent)
    : QWidget(parent)
    , m_text(PdfToolPieces::exportLocationText())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfExportLocationBox::setLeadingSymbol(const QString &symbol, qreal verticalPadding)
{
    m_symbol = symbol;
    m_padding = verticalPadding;
    // The symbol and the padding both enter sizeHint(), so the layout has to ask again.
    updateGeometry();
    update();
}

qreal PdfExportLocationBox::textLeft() const
{
    // 10 of margin, or 28 when a symbol of 12 and a gap of 6 come first.
    return m_symbol.isEmpty() ? 10 : 10 + 12 + 6;
}

QString PdfExportLocationBox::shownText() const
{
    return Painting::elided(m_text, locationFont(), width() - textLeft() - 10, Qt::ElideMiddle);
}

QSize PdfExportLocationBox::sizeHint() const
{
    // Measures the full text, not the shortened one. A text 14 high with a padding of 6 gives 26.
    const QSizeF text = Painting::textSize(m_text, locationFont());
    return QSize(int(std::ceil(text.width() + textLeft() + 10)),
        int(std::ceil(
            std::max<qreal>(text.height(), m_symbol.isEmpty() ? 0 : 12) + 2 * m_padding)));
}

QSize PdfExportLocationBox::minimumSizeHint() const
{
    // Lets a layout squeeze the box below its text's width; shownText() makes up for it.
    return QSize(40, sizeHint().height());
}

void PdfExportLocationBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
    if (!m_symbol.isEmpty())
        Painting::paintSymbol(
            painter, QRectF(10, height() / 2.0 - 6, 12, 12), m_symbol, Theme::accent());
    painter.setFont(locationFont());
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(rect()).adjusted(textLeft(), 0, -10, 0),
        Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

/*
 * Paints a symbol and a title in one row, both centred on the height. sizeHint and paintEvent
 * share the same font and the same gap of 6 after the symbol.
 */
#include "features/pdftools/views/PdfSectionTitle.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont sectionTitleFont()
{
    return Painting::font(11.5, QFont::Bold);
}

} // namespace

PdfSectionTitle::PdfSectionTitle(QString symbol, QString title, QWidget *parent, qreal symbolSize)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_title(std::move(title))
    , m_symbolSize(symbolSize)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

QSize PdfSectionTitle::sizeHint() const
{
    // Rounded up, so a fractional text width does not cost the title its last character at the
    // hinted size.
    const QSizeF text = Painting::textSize(m_title, sectionTitleFont());
    return QSize(int(std::ceil(m_symbolSize + 6 + text.width())),
        int(std::ceil(std::max(text.height(), m_symbolSize))));
}

void PdfSectionTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centre = height() / 2.0;
    Painting::paintSymbol(painter, QRectF(0, centre - m_symbolSize / 2, m_symbolSize, m_symbolSize),
        m_symbol, Theme::accent());
    painter.setFont(sectionTitleFont());
    painter.setPen(Theme::textPrimary());
    // With a symbol of 10.5 the title starts at 16.5. It gets what is left of the width and is
    // elided when the widget is narrower than its hint.
    const qreal left = m_symbolSize + 6;
    const QRectF text(left, 0, width() - left, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_title, sectionTitleFont(), text.width()));
}

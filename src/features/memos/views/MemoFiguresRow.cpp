/*
 * Measures and paints the figures with the same three helpers, valueHeight(), titleHeight() and
 * itemWidth(), so the size the row asks for matches what paintEvent() draws. New figures lead to a
 * new size request and a repaint, while an equal list is dropped without either.
 */
#include "features/memos/views/MemoFiguresRow.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

MemoFiguresRow::MemoFiguresRow(Metrics metrics, QWidget *parent)
    : QWidget(parent)
    , m_metrics(std::move(metrics))
{
    Painting::repaintOnThemeChange(this);
}

void MemoFiguresRow::setFigures(const QList<MemoStatsFigure> &figures)
{
    if (figures == m_figures)
        return;
    m_figures = figures;
    updateGeometry();
    update();
}

QSize MemoFiguresRow::sizeHint() const
{
    const int height = qCeil(valueHeight() + m_metrics.titleGap + titleHeight());
    if (m_metrics.width)
        return QSize(*m_metrics.width, height);
    qreal width = 0;
    for (const MemoStatsFigure &figure : m_figures)
        width += itemWidth(figure);
    // There is one gap fewer than there are figures, and an empty row counts none instead of minus
    // one. Widths of 30, 40 and 50 with a spacing of 20 ask for 120 + 40 = 160.
    width += m_metrics.itemSpacing * std::max<qsizetype>(0, m_figures.size() - 1);
    return QSize(qCeil(width), height);
}

QSize MemoFiguresRow::minimumSizeHint() const
{
    // With a set width the base class answers, so a layout may make the row narrower than the
    // width it prefers.
    return m_metrics.width ? QWidget::minimumSizeHint() : sizeHint();
}

void MemoFiguresRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal valueLine = valueHeight();
    const qreal titleLine = titleHeight();
    qreal x = 0;
    for (const MemoStatsFigure &figure : std::as_const(m_figures)) {
        const qreal width = itemWidth(figure);
        painter.setFont(m_metrics.valueFont);
        painter.setPen(Theme::textPrimary());
        // The rectangle is one unit wider than the measured text, as slack for rounding; x still
        // advances by the plain width.
        painter.drawText(
            QRectF(x, 0, width + 1, valueLine), Qt::AlignLeft | Qt::AlignVCenter, figure.value);
        painter.setFont(m_metrics.titleFont);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(x, valueLine + m_metrics.titleGap, width + 1, titleLine),
            Qt::AlignLeft | Qt::AlignVCenter, figure.title);
        x += width + m_metrics.itemSpacing;
    }
}

qreal MemoFiguresRow::valueHeight() const
{
    return Painting::textSize(QStringLiteral("0"), m_metrics.valueFont).height();
}

qreal MemoFiguresRow::titleHeight() const
{
    return Painting::textSize(m_metrics.titleSample, m_metrics.titleFont).height();
}

qreal MemoFiguresRow::itemWidth(const MemoStatsFigure &figure) const
{
    return std::max(Painting::textSize(figure.value, m_metrics.valueFont).width(),
        Painting::textSize(figure.title, m_metrics.titleFont).width());
}

#include "features/systeminfo/views/SystemReportNotice.h"

#include "features/systeminfo/views/SystemReportLook.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

struct NoticeMetrics
{
    static constexpr qreal paddingH = 16;
    static constexpr qreal paddingV = 8;
    static constexpr qreal spacing = 8;
    static constexpr qreal symbol = 14;
    static constexpr qreal textSize = 12;
    static constexpr qreal radius = 8;
    static constexpr qreal bottom = 24;
    static constexpr int inMs = 300; // the spring of 0.3 s
    static constexpr int outMs = 200; // ease-out of 0.2 s
};

Painting::Shadow shadow()
{
    return { QColor(0, 0, 0, int(255 * 0.12)), 8, QPointF(0, 3) };
}

} // namespace

SystemReportNotice::SystemReportNotice(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_slide = new QVariantAnimation(this);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toReal();
        place();
        update();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (m_shown <= 0)
            hide();
    });
    hide();
    Painting::repaintOnThemeChange(this);
}

QSize SystemReportNotice::sizeHint() const
{
    const QSizeF text
        = Painting::textSize(m_text, Painting::font(NoticeMetrics::textSize, QFont::Medium));
    const QMarginsF margins = Painting::shadowMargins(shadow());
    const qreal width = NoticeMetrics::paddingH * 2 + NoticeMetrics::symbol + NoticeMetrics::spacing
        + text.width();
    const qreal height
        = NoticeMetrics::paddingV * 2 + std::max(text.height(), NoticeMetrics::symbol);
    return QSize(int(std::ceil(width + margins.left() + margins.right())),
        int(std::ceil(height + margins.top() + margins.bottom())));
}

void SystemReportNotice::present(const std::optional<QString> &text)
{
    m_slide->stop();
    if (text) {
        m_text = *text;
        show();
        raise();
        m_slide->setStartValue(m_shown);
        m_slide->setEndValue(1.0);
        m_slide->setDuration(NoticeMetrics::inMs);
        m_slide->setEasingCurve(QEasingCurve::OutBack);
    } else {
        m_slide->setStartValue(m_shown);
        m_slide->setEndValue(0.0);
        m_slide->setDuration(NoticeMetrics::outMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
    }
    place();
    m_slide->start();
}

void SystemReportNotice::place()
{
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    const QMarginsF margins = Painting::shadowMargins(shadow());
    const qreal rest
        = parentWidget()->height() - NoticeMetrics::bottom - (size.height() - margins.bottom());
    const qreal hidden = parentWidget()->height();
    const qreal y = hidden + (rest - hidden) * m_shown;
    setGeometry(int((parentWidget()->width() - size.width()) / 2), int(std::round(y)), size.width(),
        size.height());
}

void SystemReportNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp<qreal>(m_shown, 0, 1));
    const QMarginsF margins = Painting::shadowMargins(shadow());
    const QRectF card = QRectF(rect()).marginsRemoved(margins);
    Painting::paintRoundedRect(painter, card, NoticeMetrics::radius, Theme::cardBackground(),
        Theme::border(), 1, shadow());
    const qreal x = card.left() + NoticeMetrics::paddingH;
    const qreal s = NoticeMetrics::symbol;
    Painting::paintSymbol(painter, QRectF(x, card.center().y() - s / 2, s, s),
        QStringLiteral("checkmark.circle.fill"), SystemReportLook::green());
    const QFont font = Painting::font(NoticeMetrics::textSize, QFont::Medium);
    painter.setFont(font);
    painter.setPen(Theme::textPrimary());
    painter.drawText(
        QRectF(x + s + NoticeMetrics::spacing, card.top(),
            card.right() - NoticeMetrics::paddingH - x - s - NoticeMetrics::spacing + 1,
            card.height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

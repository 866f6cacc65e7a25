#include "features/previews/views/PreviewCardFrame.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal kRadius = 12;

} // namespace

class PreviewCardFrame::Card final : public QWidget
{
public:
    Card(const Style &style, QWidget *parent)
        : QWidget(parent)
        , m_style(style)
    {
        setFixedSize(style.cardSize);
        m_layout = new QVBoxLayout(this);
        // One point inside the outline: the parts never paint over it.
        m_layout->setContentsMargins(1, 1, 1, 1);
        m_layout->setSpacing(0);
        for (int i = 0; i < 5; ++i)
            m_layout->addWidget(new QWidget(this), i == 2 ? 1 : 0);
        m_layout->itemAt(1)->widget()->setFixedHeight(1);
        m_layout->itemAt(3)->widget()->setFixedHeight(1);
        Painting::repaintOnThemeChange(this);
    }

    void replace(int index, QWidget *widget)
    {
        QWidget *old = m_layout->itemAt(index)->widget();
        m_layout->replaceWidget(old, widget);
        delete old;
        m_layout->setStretch(index, index == 2 ? 1 : 0);
        widget->setParent(this);
        widget->show();
    }

    QWidget *part(int index) const { return m_layout->itemAt(index)->widget(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        QPainterPath clip;
        clip.addRoundedRect(bounds, kRadius, kRadius);
        painter.fillPath(clip, Theme::cardBackground());
        painter.save();
        painter.setClipPath(clip);
        const auto band = [&](int index, const std::function<QColor()> &color) {
            if (color)
                painter.fillRect(part(index)->geometry().adjusted(
                                     -1, index == 0 ? -1 : 0, 1, index == 4 ? 1 : 0),
                    color());
        };
        band(0, m_style.headerBackground);
        band(4, m_style.footerBackground);
        for (int index : { 1, 3 })
            painter.fillRect(part(index)->geometry().adjusted(-1, 0, 1, 0), Theme::border());
        painter.restore();
        painter.setPen(QPen(Theme::border(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    Style m_style;
    QVBoxLayout *m_layout;
};

PreviewCardFrame::PreviewCardFrame(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(std::move(style))
    , m_card(new Card(m_style, this))
{
    if (parent)
        setGeometry(parent->rect());
}

PreviewCardFrame *PreviewCardFrame::fill(QWidget *modal, Style style)
{
    auto *frame = new PreviewCardFrame(std::move(style), modal);
    auto *layout = new QVBoxLayout(modal);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

void PreviewCardFrame::setHeader(QWidget *header)
{
    m_card->replace(0, header);
}

void PreviewCardFrame::setBody(QWidget *body)
{
    m_card->replace(2, body);
}

void PreviewCardFrame::setFooter(QWidget *footer)
{
    m_card->replace(4, footer);
}

QWidget *PreviewCardFrame::card() const
{
    return m_card;
}

QRect PreviewCardFrame::cardGeometry() const
{
    return m_card->geometry();
}

void PreviewCardFrame::resizeEvent(QResizeEvent *)
{
    const QSize size = m_style.cardSize;
    m_card->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void PreviewCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Painting::withOpacity(Qt::black, m_style.backdropOpacity));
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintShadow(painter, QRectF(m_card->geometry()), kRadius,
        { Painting::withOpacity(Qt::black, m_style.shadowOpacity), 24, QPointF(0, 12) });
}

void PreviewCardFrame::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint())
        && event->button() == Qt::LeftButton)
        emit backdropClicked();
}

#include "core/ui/DocumentPreviewView.h"

#include "core/ui/Painting.h"

#include <QFileInfo>
#include <QPainter>

DocumentPreviewView::DocumentPreviewView(QWidget *parent)
    : QWidget(parent)
{ }

void DocumentPreviewView::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    update();
}

void DocumentPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgbF(0.96f, 0.96f, 0.96f));
    const QString name = QFileInfo(m_url.toLocalFile()).fileName();
    const QRectF symbol(width() / 2.0 - 22, height() / 2.0 - 40, 44, 44);
    Painting::paintSymbol(painter, symbol, QStringLiteral("doc.text"), QColor(0x8A, 0x8A, 0x8A));
    const QFont font = Painting::font(13, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor(0x44, 0x44, 0x44));
    painter.drawText(QRectF(20, symbol.bottom() + 12, width() - 40, 24), Qt::AlignCenter,
        Painting::elided(name, font, width() - 40, Qt::ElideMiddle));
}

/*
 * Paints one loaded file as a card in one of two styles chosen at construction. metricsOf() turns
 * the kind into measures and infoTexts() turns the item into an ordered list of texts;
 * paintEvent() combines them, placing the thumbnail at the left and a vertically centred block of
 * text beside it. The card's height comes from the kind alone, so setItem() needs a repaint but no
 * new layout. Without an item just the empty card is painted.
 */
#include "features/pdftools/views/PdfFileCard.h"

#include "features/pdftools/PdfPageToolTexts.h"

#include "core/ByteCountText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QFont mono(int size, QFont::Weight weight = QFont::Normal)
{
    return Fonts::monospaced(size, weight);
}

// Filled by position in metricsOf(), so a field added or moved here must be added or moved in both
// lists there.
struct CardMetrics
{
    qreal spacing, padding, radius;
    QSizeF thumb;
    qreal thumbRadius, placeholder;
    bool shadow;
    // Gap between the lines of text; spacing is the gap between the thumbnail and the text.
    qreal infoSpacing;
    qreal nameSize;
    // 1 shortens the name to a single line; a larger number wraps it and cuts it off after that
    // many lines.
    int nameLines;
};

CardMetrics metricsOf(PdfFileCard::Kind kind)
{
    if (kind == PdfFileCard::Kind::pdfToImage)
        return { 20, 18, 10, QSizeF(100, 130), 6, 40, true, 8, 15, 2 };
    return { 16, 14, 8, QSizeF(64, 84), 5, 36, false, 6, 14, 1 };
}

// Fits the image whole into the box and centres it, with the panel colour showing in the space
// left over.
void paintThumbnail(QPainter &painter, const QRectF &box, qreal radius,
    const PdfThumbnail &thumbnail, qreal placeholder)
{
    Painting::paintRoundedRect(painter, box, radius, Theme::panelBackground());
    // A null image has no size and would make the scale below divide by zero, so it gets the
    // placeholder too.
    if (thumbnail && !thumbnail->isNull()) {
        const QSizeF image = thumbnail->deviceIndependentSize();
        // The smaller ratio keeps the whole image inside. A 200 by 400 image in a 100 by 130 box
        // gives min(0.5, 0.325) and is shown at 65 by 130; an image smaller than the box is
        // enlarged.
        const qreal scale = std::min(box.width() / image.width(), box.height() / image.height());
        const QSizeF shown = image * scale;
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        painter.save();
        // Rounds the image's corners to match the box; the restore below lifts the clip before the
        // border is drawn.
        painter.setClipPath(clip);
        painter.drawImage(QRectF(box.center().x() - shown.width() / 2,
                              box.center().y() - shown.height() / 2, shown.width(), shown.height()),
            *thumbnail);
        painter.restore();
    } else {
        Painting::paintSymbol(painter,
            QRectF(box.center().x() - placeholder / 2, box.center().y() - placeholder / 2,
                placeholder, placeholder),
            QStringLiteral("doc.text.fill"), Theme::textTertiary());
    }
    // Drawn last so that the image doesn't cover the border.
    Painting::paintRoundedRect(painter, box, radius, QColor(), Theme::border(), 1);
}

} // namespace

PdfFileCard::PdfFileCard(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfFileCard::setItem(const std::optional<PdfFileItem> &item)
{
    if (item == m_item)
        return;
    m_item = item;
    update();
}

// paintEvent() reads this list by index, so its order matters: the name is at 0 and the page count
// at 1 in both kinds, but 3 is the path for pdfToImage and the file size for watermark.
QStringList PdfFileCard::infoTexts() const
{
    if (!m_item)
        return {};
    if (m_kind == Kind::pdfToImage)
        return { m_item->fileName, QString::number(m_item->pageCount) + QStringLiteral(" 页待转换"),
            byteCountText(m_item->fileSize), m_item->fileURL.toLocalFile() };
    return { m_item->fileName, QString::number(m_item->pageCount) + QStringLiteral(" 页总计"),
        QStringLiteral("•"), byteCountText(m_item->fileSize) };
}

QSize PdfFileCard::sizeHint() const
{
    const CardMetrics m = metricsOf(m_kind);
    // 130 + 36 = 166 for pdfToImage and 84 + 28 = 112 for watermark, with or without an item.
    return QSize(300, int(std::ceil(m.thumb.height() + 2 * m.padding)));
}

void PdfFileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CardMetrics m = metricsOf(m_kind);
    const QRectF card = QRectF(rect());
    Painting::paintRoundedRect(
        painter, card, m.radius, Theme::cardBackground(), Theme::border(), 1);
    // infoTexts() is empty without an item, so the at() calls below depend on this return.
    if (!m_item)
        return;
    const QRectF box(
        m.padding, (height() - m.thumb.height()) / 2, m.thumb.width(), m.thumb.height());
    if (m.shadow)
        Painting::paintShadow(painter, box, m.thumbRadius,
            Painting::Shadow { QColor(0, 0, 0, 10), 3, QPointF(0, 1) });
    paintThumbnail(painter, box, m.thumbRadius, m_item->thumbnail, m.placeholder);

    const qreal left = box.right() + m.spacing;
    // At a card width of 300, pdfToImage starts its text at 18 + 100 + 20 = 138 and has 300 - 18 -
    // 138 = 144 left. A card too narrow for any text gets 0 and not a negative width.
    const qreal width = std::max<qreal>(0, card.right() - m.padding - left);
    const QStringList texts = infoTexts();
    const QFont nameFont = Painting::font(m.nameSize, QFont::Bold);
    QString name = texts.at(0);
    qreal nameHeight = 0;
    if (m.nameLines == 1) {
        name = Painting::elided(name, nameFont, width);
        nameHeight = Painting::textSize(name, nameFont).height();
    } else {
        // With lines of 20, a name that wraps to one line takes 20 and one that wraps to three
        // takes 40; the clip further down hides the third.
        nameHeight = std::min(Painting::wrappedTextSize(name, nameFont, width).height(),
            m.nameLines * Painting::textSize(name, nameFont).height());
    }
    const QFont figureFont = Painting::font(12, QFont::DemiBold);
    const QFont sizeFont = Painting::font(12);
    const qreal figureHeight = Painting::textSize(texts.at(1), figureFont).height();
    // mono() takes whole sizes, so the 10.5 is carried over from a font made by Painting::font().
    // pointSizeF() is -1 for a font sized in pixels; the path then stays at the size mono() gave
    // it.
    const QFont pathMono = [&] {
        QFont f = mono(10);
        const QFont sized = Painting::font(10.5);
        if (sized.pointSizeF() > 0)
            f.setPointSizeF(sized.pointSizeF());
        return f;
    }();
    const qreal pathHeight
        = m_kind == Kind::pdfToImage ? Painting::textSize(texts.at(3), pathMono).height() : 0;
    // Must add up the same heights and gaps that the drawing below steps through, or the block is
    // no longer centred.
    qreal total = nameHeight + m.infoSpacing + figureHeight;
    if (m_kind == Kind::pdfToImage)
        total += m.infoSpacing + pathHeight;
    qreal y = (height() - total) / 2;

    if (m.nameLines == 1) {
        painter.setFont(nameFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(left, y, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    } else {
        // The clip holds for the name alone; without the restore the lines below it would be cut
        // away.
        painter.save();
        painter.setClipRect(QRectF(left, y, width, nameHeight));
        Painting::paintWrappedText(
            painter, QRectF(left, y, width, nameHeight), name, nameFont, Theme::textPrimary());
        painter.restore();
    }
    y += nameHeight + m.infoSpacing;

    qreal x = left;
    if (m_kind == Kind::pdfToImage) {
        const struct
        {
            const char *symbol;
            QString text;
            QFont font;
            QColor color;
        } labels[] = { { "doc.fill", texts.at(1), figureFont, Theme::accent() },
            { "internaldrive.fill", texts.at(2), sizeFont, Theme::textSecondary() } };
        for (const auto &label : labels) {
            Painting::paintSymbol(painter, QRectF(x, y + figureHeight / 2 - 6, 12, 12),
                QString::fromLatin1(label.symbol), label.color);
            x += 12 + 4;
            painter.setFont(label.font);
            painter.setPen(label.color);
            const qreal textWidth = Painting::textSize(label.text, label.font).width();
            // The extra 1 leaves slack for rounding; x moves on by the measured width, so the gaps
            // aren't affected.
            painter.drawText(QRectF(x, y, textWidth + 1, figureHeight),
                Qt::AlignLeft | Qt::AlignVCenter, label.text);
            x += textWidth + 12;
        }
        y += figureHeight + m.infoSpacing;
        painter.setFont(pathMono);
        painter.setPen(Theme::textTertiary());
        // Cut in the middle, so the start of the path and the file name at its end stay readable.
        painter.drawText(QRectF(left, y, width, pathHeight), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(texts.at(3), pathMono, width, Qt::ElideMiddle));
    } else {
        const QColor colors[] = { Theme::accent(), Theme::textTertiary(), Theme::textSecondary() };
        const QFont fonts[] = { figureFont, Painting::font(12), sizeFont };
        // i + 1 skips the name: page count, bullet and size each take the colour and font at their
        // own index.
        for (int i = 0; i < 3; ++i) {
            painter.setFont(fonts[i]);
            painter.setPen(colors[i]);
            const qreal textWidth = Painting::textSize(texts.at(i + 1), fonts[i]).width();
            painter.drawText(QRectF(x, y, textWidth + 1, figureHeight),
                Qt::AlignLeft | Qt::AlignVCenter, texts.at(i + 1));
            x += textWidth + 10;
        }
    }
}

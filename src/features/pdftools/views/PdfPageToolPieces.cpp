/*
 * Painted widgets for the PDF tool pages: a file card, an image mode card, a progress block, a
 * watermark sketch and a privacy note. Each holds little more than the value last set, and paints
 * itself from that value and the theme. The setters skip equal values and otherwise ask for a
 * repaint. Sizes are worked out twice, once for the layout in sizeHint() or heightForWidth() and
 * once in paintEvent(), so spacings and fonts must stay the same in both places.
 */
#include "features/pdftools/views/PdfPageToolPieces.h"

#include "features/pdftools/PdfPageToolTexts.h"

#include "core/ByteCountText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

QFont mono(int size, QFont::Weight weight = QFont::Normal)
{
    return Fonts::monospaced(size, weight);
}

// Measures that differ between the two kinds of file card. metricsOf() fills it by position, so
// the order of the fields must not change without changing both lists there.
struct CardMetrics
{
    qreal spacing, padding, radius;
    QSizeF thumb;
    qreal thumbRadius, placeholder;
    bool shadow;
    qreal infoSpacing;
    qreal nameSize;
    int nameLines;
};

// The thumbnail and the padding set the card's height: 130 + 2 × 18 = 166 for pdfToImage and 84 +
// 2 × 14 = 112 otherwise. The last number is the count of name lines, which also selects how the
// name is fitted.
CardMetrics metricsOf(PdfFileCard::Kind kind)
{
    if (kind == PdfFileCard::Kind::pdfToImage)
        return { 20, 18, 10, QSizeF(100, 130), 6, 40, true, 8, 15, 2 };
    return { 16, 14, 8, QSizeF(64, 84), 5, 36, false, 6, 14, 1 };
}

// Fits the whole image into the box, centred and clipped to the rounded corners, or draws a symbol
// with sides of placeholder when there is no image. For example, a 200 × 200 image in a 100 × 130
// box is scaled by 0.5 to 100 × 100, leaving 15 of the background above and below.
void paintThumbnail(QPainter &painter, const QRectF &box, qreal radius,
    const PdfThumbnail &thumbnail, qreal placeholder)
{
    Painting::paintRoundedRect(painter, box, radius, Theme::panelBackground());
    // The null test also protects the scaling, since a null image has a width and height of zero.
    if (thumbnail && !thumbnail->isNull()) {
        const QSizeF image = thumbnail->deviceIndependentSize();
        const qreal scale = std::min(box.width() / image.width(), box.height() / image.height());
        const QSizeF shown = image * scale;
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        painter.save();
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
    // The border is drawn after the image so that the picture cannot cover it.
    Painting::paintRoundedRect(painter, box, radius, QColor(), Theme::border(), 1);
}

} // namespace

// --- PdfFileCard --------------------------------------------------------------------------------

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

// paintEvent() reads these texts by position: 0 is the name and 1 the page count for both kinds.
// For pdfToImage, 2 is the size and 3 the local path; otherwise 2 is the bullet and 3 the size.
// Without an item the list is empty, so it must not be indexed.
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
    // The height is what counts here, as the size policy fixes it to the hint while the width may
    // grow.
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
    // An empty card keeps its background and border. Returning here also protects the item and the
    // indexed texts used below.
    if (!m_item)
        return;
    const QRectF box(
        m.padding, (height() - m.thumb.height()) / 2, m.thumb.width(), m.thumb.height());
    if (m.shadow)
        Painting::paintShadow(painter, box, m.thumbRadius,
            Painting::Shadow { QColor(0, 0, 0, 10), 3, QPointF(0, 1) });
    paintThumbnail(painter, box, m.thumbRadius, m_item->thumbnail, m.placeholder);

    const qreal left = box.right() + m.spacing;
    // What remains between the thumbnail and the right padding. A 400 wide pdfToImage card has its
    // text at 18 + 100 + 20 = 138 and a width of 400 - 18 - 138 = 244. On a very narrow card the
    // result is held at 0 rather than going negative.
    const qreal width = std::max<qreal>(0, card.right() - m.padding - left);
    const QStringList texts = infoTexts();
    const QFont nameFont = Painting::font(m.nameSize, QFont::Bold);
    QString name = texts.at(0);
    qreal nameHeight = 0;
    // A one-line name is shortened to fit. A name that may wrap is left whole and its height is
    // limited to two lines, so a short name still takes only one line and the block below moves
    // up.
    if (m.nameLines == 1) {
        name = Painting::elided(name, nameFont, width);
        nameHeight = Painting::textSize(name, nameFont).height();
    } else {
        nameHeight = std::min(Painting::wrappedTextSize(name, nameFont, width).height(),
            m.nameLines * Painting::textSize(name, nameFont).height());
    }
    const QFont figureFont = Painting::font(12, QFont::DemiBold);
    const QFont sizeFont = Painting::font(12);
    const qreal figureHeight = Painting::textSize(texts.at(1), figureFont).height();
    // The monospaced helper takes whole sizes only, so the font is made at 10 and then given the
    // exact point size of the 10.5 text font. pointSizeF() is -1 for a font sized in pixels, which
    // is not a valid size to set, so the font then stays at 10.
    const QFont pathMono = [&] {
        QFont f = mono(10);
        const QFont sized = Painting::font(10.5);
        if (sized.pointSizeF() > 0)
            f.setPointSizeF(sized.pointSizeF());
        return f;
    }();
    const qreal pathHeight
        = m_kind == Kind::pdfToImage ? Painting::textSize(texts.at(3), pathMono).height() : 0;
    qreal total = nameHeight + m.infoSpacing + figureHeight;
    if (m_kind == Kind::pdfToImage)
        total += m.infoSpacing + pathHeight;
    // All heights have to be known before anything is drawn, because the text block as a whole is
    // centred vertically and y then moves down line by line.
    qreal y = (height() - total) / 2;

    if (m.nameLines == 1) {
        painter.setFont(nameFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(left, y, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    } else {
        painter.save();
        // The wrapped name can be longer than the two lines it was given. The clip cuts off the
        // rest so that it does not run into the row below.
        painter.setClipRect(QRectF(left, y, width, nameHeight));
        Painting::paintWrappedText(
            painter, QRectF(left, y, width, nameHeight), name, nameFont, Theme::textPrimary());
        painter.restore();
    }
    y += nameHeight + m.infoSpacing;

    // x runs along the row: each entry is placed where the measured width of the one before ended,
    // plus a gap.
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
            // The rectangle is one unit wider than the measured text, so that rounding does not
            // cut off the last character.
            painter.drawText(QRectF(x, y, textWidth + 1, figureHeight),
                Qt::AlignLeft | Qt::AlignVCenter, label.text);
            x += textWidth + 12;
        }
        y += figureHeight + m.infoSpacing;
        painter.setFont(pathMono);
        painter.setPen(Theme::textTertiary());
        // The path is shortened in the middle, which keeps both its start and the file name at its
        // end readable.
        painter.drawText(QRectF(left, y, width, pathHeight), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(texts.at(3), pathMono, width, Qt::ElideMiddle));
    } else {
        // Colours and fonts match texts 1 to 3: page count, bullet and size. Text 0 is the name,
        // already drawn above, hence the i + 1 below.
        const QColor colors[] = { Theme::accent(), Theme::textTertiary(), Theme::textSecondary() };
        const QFont fonts[] = { figureFont, Painting::font(12), sizeFont };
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

// --- PdfImageModeCard ---------------------------------------------------------------------------

namespace {
constexpr qreal kModePadding = 14;
constexpr qreal kModeSymbol = 26;

QString modeTitle(PdfImageMode mode)
{
    return QStringLiteral("当前输出模式：") + PdfPageToolTexts::imageModeName(mode);
}
} // namespace

PdfImageModeCard::PdfImageModeCard(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask a plain widget for heightForWidth() only if its size policy carries this flag.
    // Without it the card would keep the height of its hint however the description wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

void PdfImageModeCard::setMode(PdfImageMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Another mode has another description, which may wrap to a different number of lines, so the
    // layout must ask for the height again. A repaint alone would draw the new text into the old
    // height.
    updateGeometry();
    update();
}

// Takes the taller of the symbol and the text block, plus padding, so the card is at least 28 + 26
// = 54 high. At a width of 400 the description wraps at 400 - 28 - 26 - 14 = 332. The floor of 20
// keeps the wrapping width positive on very narrow widgets.
int PdfImageModeCard::heightForWidth(int width) const
{
    const qreal textWidth = std::max<qreal>(20, width - 2 * kModePadding - kModeSymbol - 14);
    const qreal title
        = Painting::textSize(modeTitle(m_mode), Painting::font(13, QFont::Bold)).height();
    const qreal description = Painting::wrappedTextSize(
        PdfPageToolTexts::imageModeDescription(m_mode), Painting::font(11.5), textWidth)
                                  .height();
    return int(std::ceil(2 * kModePadding + std::max(kModeSymbol, title + 3 + description)));
}

QSize PdfImageModeCard::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void PdfImageModeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 8, Painting::withOpacity(Theme::mutedSurface(), 0.6));
    const QFont titleFont = Painting::font(13, QFont::Bold);
    const QFont descriptionFont = Painting::font(11.5);
    // The text starts at 14 + 26 + 14 = 54, and at a width of 400 this leaves 400 - 14 - 54 = 332,
    // the same as in heightForWidth(). If the two differed, the text would wrap to more or fewer
    // lines than the height allows for.
    const qreal left = kModePadding + kModeSymbol + 14;
    const qreal textWidth = std::max<qreal>(20, width() - kModePadding - left);
    const qreal title = Painting::textSize(modeTitle(m_mode), titleFont).height();
    const QString description = PdfPageToolTexts::imageModeDescription(m_mode);
    const qreal descriptionHeight
        = Painting::wrappedTextSize(description, descriptionFont, textWidth).height();
    const qreal block = title + 3 + descriptionHeight;
    Painting::paintSymbol(painter,
        QRectF(kModePadding, height() / 2.0 - kModeSymbol / 2, kModeSymbol, kModeSymbol),
        PdfPageToolTexts::imageModeSymbol(m_mode), Theme::accent());
    // Symbol and text block are each centred on their own, so they stay level with one another
    // when the layout gives the card more height than it asked for.
    const qreal top = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(left, top, textWidth, title), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(modeTitle(m_mode), titleFont, textWidth));
    Painting::paintWrappedText(painter, QRectF(left, top + title + 3, textWidth, descriptionHeight),
        description, descriptionFont, Theme::textSecondary());
}

// --- PdfProgressBlock ---------------------------------------------------------------------------

PdfProgressBlock::PdfProgressBlock(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

// The value is stored as given. Only the bar limits it to 0 to 1 when painting, while
// percentText() receives the stored value.
void PdfProgressBlock::setProgress(double fraction)
{
    if (fraction == m_progress)
        return;
    m_progress = fraction;
    update();
}

QString PdfProgressBlock::percentText() const
{
    return PdfPageToolTexts::percentText(m_progress);
}

QSize PdfProgressBlock::sizeHint() const
{
    // One character of the label stands for the line height, so the hint does not depend on the
    // percentage. Below the line come a gap of 4 and the 6 high bar, as in paintEvent().
    const qreal text = Painting::textSize(QStringLiteral("正"), Painting::font(11)).height();
    return QSize(200, int(std::ceil(text + 4 + 6)));
}

void PdfProgressBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont label = Painting::font(11);
    const QFont percent = mono(11, QFont::Bold);
    const qreal text = Painting::textSize(QStringLiteral("正"), label).height();
    painter.setFont(label);
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(0, 0, width(), text), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("正在渲染图片..."));
    painter.setFont(percent);
    painter.setPen(Theme::accent());
    // Label and percentage share the same rectangle, one aligned left and the other right, so the
    // percentage ends flush with the bar.
    painter.drawText(QRectF(0, 0, width(), text), Qt::AlignRight | Qt::AlignVCenter, percentText());
    const QRectF track(0, text + 4, width(), 6);
    Painting::paintRoundedRect(painter, track, 3, Theme::mutedSurface());
    // A value of 1.2 fills the track and does not run past it, and 0 draws no bar at all. On a
    // track 200 wide, 0.25 gives a bar of 50.
    const qreal fraction = std::clamp(m_progress, 0.0, 1.0);
    if (fraction > 0)
        Painting::paintRoundedRect(painter,
            QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())), 3,
            Theme::accent());
}

// --- PdfWatermarkSketch -------------------------------------------------------------------------

namespace {
QFont sketchTitleFont()
{
    return Painting::font(12, QFont::Bold);
}

qreal sketchTitleHeight()
{
    return Painting::textSize(QStringLiteral("水"), sketchTitleFont()).height();
}

// Tiled copies use a smaller font than the single centred one. copyCentres() and paintEvent() both
// take the font from here, so the spacing between the copies matches the text that is drawn.
QFont copyFont(WatermarkLayout layout)
{
    return Painting::font(layout == WatermarkLayout::tile ? 13 : 20, QFont::Bold);
}
} // namespace

PdfWatermarkSketch::PdfWatermarkSketch(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfWatermarkSketch::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

// The card sits below the title with a gap of 10. The bleed on both sides, and below it through
// sizeHint(), leaves room for the shadow, which would otherwise be cut off at the widget's edge.
QRectF PdfWatermarkSketch::cardRect() const
{
    return QRectF(bleed, sketchTitleHeight() + 10, width() - 2 * bleed, cardHeight);
}

QSize PdfWatermarkSketch::sizeHint() const
{
    return QSize(400, int(std::ceil(sketchTitleHeight() + 10 + cardHeight + bleed)));
}

QColor PdfWatermarkSketch::textColor() const
{
    return Painting::withOpacity(
        PdfPageToolTexts::watermarkColorValue(m_look.color), m_look.opacity);
}

// Gives the middle point of each copy, or nothing when the watermark is off or has no text. Tiling
// uses 3 columns and 4 rows around the card's centre. For a copy of 100 × 20 the columns lie at
// -136, 0 and 136, and the rows at -75, -25, 25 and 75, so with an even number of rows no copy
// sits exactly on the centre.
QList<QPointF> PdfWatermarkSketch::copyCentres() const
{
    if (!m_look.enabled || m_look.text.isEmpty())
        return {};
    const QPointF centre = cardRect().center();
    if (m_look.layout == WatermarkLayout::center)
        return { centre };
    // Measured without the turn, so the distances between the copies stay the same whatever the
    // angle is.
    const QSizeF copy = Painting::textSize(m_look.text, copyFont(WatermarkLayout::tile));
    QList<QPointF> centres;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            centres << QPointF(centre.x() + (column - 1) * (copy.width() + 36),
                centre.y() + (row - 1.5) * (copy.height() + 30));
    }
    return centres;
}

void PdfWatermarkSketch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(sketchTitleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(bleed, 0, width() - 2 * bleed, sketchTitleHeight()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("水印覆盖模拟效果"));

    const QRectF card = cardRect();
    // The sheet is white in every theme, as it stands for a page and not for a part of the
    // interface.
    Painting::paintRoundedRect(painter, card, 6, Qt::white, QColor(), 0,
        Painting::Shadow { QColor(0, 0, 0, 15), 6, QPointF(0, 2) });
    const QColor gray = PdfPageToolTexts::watermarkColorValue(WatermarkColor::gray);
    const QRectF lines = card.adjusted(24, 24, -24, -24);
    // A short bar stands for a heading and shrinks with the card when less than 140 is available.
    Painting::paintRoundedRect(painter,
        QRectF(lines.left(), lines.top(), std::min<qreal>(140, lines.width()), 10), 2,
        Painting::withOpacity(gray, 0.18));
    qreal y = lines.top() + 10 + 8;
    // Up to 8 bars, 15 apart, stand for lines of text, and the loop stops early if the next one
    // would cross the card's lower edge. The last of the 8 starts 24 + 18 + 7 × 15 = 147 below the
    // card's top and ends at 154, so a lower card shows fewer.
    for (int i = 0; i < 8 && y + 7 <= card.bottom(); ++i) {
        Painting::paintRoundedRect(painter, QRectF(lines.left(), y, lines.width(), 7), 2,
            Painting::withOpacity(gray, 0.10));
        y += 7 + 8;
    }

    const QList<QPointF> centres = copyCentres();
    if (centres.isEmpty())
        return;
    const QFont font = copyFont(m_look.layout);
    const QSizeF copy = Painting::textSize(m_look.text, font);
    painter.setFont(font);
    painter.setPen(textColor());
    for (const QPointF &centre : centres) {
        // The painter is saved and restored for each copy because translate and rotate add to the
        // current transform; without this every copy would be placed relative to the one before.
        // Moving to the centre first makes each copy turn about its own middle.
        painter.save();
        painter.translate(centre);
        painter.rotate(m_look.angle); // positive turns clockwise on screen
        painter.drawText(
            QRectF(-copy.width() / 2, -copy.height() / 2, copy.width() + 1, copy.height()),
            Qt::AlignCenter, m_look.text);
        painter.restore();
    }
}

// --- PdfPrivacyNote -----------------------------------------------------------------------------

namespace {
QFont noteFont()
{
    return Painting::font(11);
}
// A qreal and not an integer, because std::max needs both arguments to have the same type as the
// measured text height.
constexpr qreal kNoteSymbol = 13;
} // namespace

PdfPrivacyNote::PdfPrivacyNote(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

// The one source of the text for both measuring and painting, so a changed wording also changes
// the height the note asks for.
QString PdfPrivacyNote::text()
{
    return QStringLiteral("所有水印合成与加密均在本地离线执行，绝不向网络上传任何文档字节。");
}

// The 20 is 10 of padding on each side, so at a width of 400 the text wraps at 400 - 20 - 13 - 8 =
// 359. The symbol sets the least height, 20 + 13 = 33.
int PdfPrivacyNote::heightForWidth(int width) const
{
    const qreal textWidth = std::max<qreal>(20, width - 20 - kNoteSymbol - 8);
    return int(std::ceil(20
        + std::max(
            kNoteSymbol, Painting::wrappedTextSize(text(), noteFont(), textWidth).height())));
}

QSize PdfPrivacyNote::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void PdfPrivacyNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 6, Painting::withOpacity(Theme::success(), 0.08));
    Painting::paintSymbol(painter,
        QRectF(10, height() / 2.0 - kNoteSymbol / 2, kNoteSymbol, kNoteSymbol),
        QStringLiteral("checkmark.shield.fill"), Theme::success());
    const qreal left = 10 + kNoteSymbol + 8;
    // Gives the same wrapping width as heightForWidth(): 400 - 10 - 31 = 359. The text's height is
    // then measured again so that it can be centred if the widget is higher than needed.
    const qreal textWidth = std::max<qreal>(20, width() - 10 - left);
    const qreal textHeight = Painting::wrappedTextSize(text(), noteFont(), textWidth).height();
    Painting::paintWrappedText(painter,
        QRectF(left, (height() - textHeight) / 2, textWidth, textHeight), text(), noteFont(),
        Theme::textSecondary());
}

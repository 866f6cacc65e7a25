/*
 * Provides the drawing and measuring helpers that painted widgets share: shadows, rounded
 * rectangles, symbols, shortened and wrapped text, capsules, and colours that follow the theme.
 * Painting goes from the composed to the simple: a capsule draws a rounded rectangle, which draws
 * its shadow from a cached tile, and then its symbol and text. Measuring functions have painting
 * counterparts that repeat the same sums, so each pair has to change together. Long texts are cut
 * before they are measured, which keeps the cost bound to the visible width rather than the text's
 * length. The shadow cache is the state kept between calls.
 */
#include "core/ui/Painting.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/AlphaBlur.h"
#include "platform/Symbols.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Painting {

namespace {

// Shadows are painted from a small blurred tile: a rounded rectangle's blur is alike along the
// middle of each side, so the tile holds the corners and one column (row) of each side, which
// painting stretches across the rest. Tiles are kept by their bytes.
constexpr int kShadowCacheKilobytes = 16 * 1024;

// Both tests are needed: an invalid QColor, which stands for no colour here, still reports an
// alpha of 255.
bool isVisible(const QColor &color)
{
    return color.isValid() && color.alpha() > 0;
}

// Room for the whole visible blur on each side of the shape.
qreal blurReach(const Shadow &shadow)
{
    return AlphaBlur::reach(shadow.blurRadius);
}

// A shadow's tile and where its stretched middle lies, in device pixels.
struct ShadowTile
{
    QPixmap pixmap; // null when it could not be made
    int corner = 0; // columns (rows) 0..corner are the left (top) corner
    int extraColumns = 0; // how many times the middle column repeats beyond the tile
    int extraRows = 0;
};

// Returns the tile for a shape of this size, from the cache or freshly blurred. If an image or
// pixmap can't be made the pixmap stays null, and paintShadow then draws nothing. Example at dpr
// 1, with size 300x40, radius 8 and a reach of 10: the full shadow is 320x60, corner is 28 + 4 =
// 32, extraColumns is 320 - 64 - 1 = 255 and the tile is 65 wide. The height of 60 is less than
// the 65 that two corners and a middle need, so extraRows is 0 and the rows are kept whole.
ShadowTile shadowTile(const QSizeF &size, qreal radius, const Shadow &shadow, qreal dpr)
{
    const qreal reach = blurReach(shadow);
    // A radius past half the shorter side draws as that half.
    radius = std::clamp<qreal>(radius, 0, std::min(size.width(), size.height()) / 2);
    // Whatever the size, only the tile is ever allocated: the sides just repeat more often.
    const auto devicePixels = [dpr](qreal logical) {
        // The upper bound is applied before the conversion, since a double too large for int has
        // no defined result; the lower one keeps each side at least a pixel.
        return std::max(1, int(std::min(std::ceil(logical * dpr), 1e8)));
    };
    const int width = devicePixels(size.width() + 2 * reach);
    const int height = devicePixels(size.height() + 2 * reach);

    // Away from its corners a rounded rectangle's columns are all alike (and its rows), and so
    // are those of its blur wherever the blur reaches only such columns: the shape is blurred
    // without that middle band, whose one column (row) then stands for all of it.
    ShadowTile tile;
    tile.corner = int(std::ceil((radius + 2 * reach) * dpr)) + 4;
    tile.extraColumns = std::max(0, width - 2 * tile.corner - 1);
    tile.extraRows = std::max(0, height - 2 * tile.corner - 1);
    const int tileWidth = width - tile.extraColumns;
    const int tileHeight = height - tile.extraRows;
    // The shape loses exactly the band taken out of the tile, so the reach around it stays whole:
    // 300 - 255 = 45 in the example above.
    const QSizeF shapeSize(
        size.width() - tile.extraColumns / dpr, size.height() - tile.extraRows / dpr);

    // The key holds the reduced sizes, so shadows that differ in the length of their straight
    // sides share a tile: widths of 300 and 500 both come down to a shape 45 wide. The extra
    // counts differ between them and are therefore worked out before the lookup. The offset is not
    // in the key because it moves the tile without changing it.
    static QCache<QString, QPixmap> cache(kShadowCacheKilobytes);
    const QString key = QStringLiteral("%1x%2/%3x%4/%5/%6/%7/%8")
                            .arg(tileWidth)
                            .arg(tileHeight)
                            .arg(shapeSize.width())
                            .arg(shapeSize.height())
                            .arg(radius)
                            .arg(shadow.blurRadius)
                            .arg(shadow.color.rgba(), 0, 16)
                            .arg(dpr);
    if (QPixmap *cached = cache.object(key)) {
        // Copied out because the cache owns the object and may drop it at a later insert; a
        // QPixmap copy shares its pixels, so this is cheap.
        tile.pixmap = *cached;
        return tile;
    }

    QImage shape(tileWidth, tileHeight, QImage::Format_Alpha8);
    if (shape.isNull())
        return tile;
    shape.fill(0);
    {
        // The inner block ends the painter before the pixels are read below. Scaling by dpr lets
        // the shape be given in logical units, set in by the reach so that the blur has room on
        // each side.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(reach, reach), shapeSize), radius, radius);
    }
    std::vector<uchar> alpha(size_t(tileWidth) * size_t(tileHeight));
    for (int y = 0; y < tileHeight; ++y)
        std::copy_n(shape.constScanLine(y), tileWidth, alpha.data() + size_t(y) * tileWidth);
    // The buffer is in device pixels, so the blur radius is scaled to them too.
    AlphaBlur::blur(alpha, tileWidth, tileHeight, AlphaBlur::sigmaFor(shadow.blurRadius * dpr));

    QImage image(tileWidth, tileHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return tile;
    const QRgb colour = shadow.color.rgba();
    for (int y = 0; y < tileHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *row = alpha.data() + size_t(y) * tileWidth;
        for (int x = 0; x < tileWidth; ++x) {
            // The blurred coverage scales the colour's own alpha: alpha 128 under coverage 100
            // gives 128 * 100 / 255 = 50. The image format expects the colour channels multiplied
            // by that alpha.
            const int a = qAlpha(colour) * row[x] / 255;
            line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    if (pixmap.isNull())
        return tile;
    pixmap.setDevicePixelRatio(dpr);
    // The cost is in kilobytes at four bytes a pixel, and at least 1 so that tiny tiles still
    // count; 65x60 costs 15. The cache takes ownership and deletes at once an object that costs
    // more than its limit, so the result is taken from the local pixmap and not from the inserted
    // one.
    cache.insert(key, new QPixmap(pixmap),
        std::max<qsizetype>(1, qsizetype(tileWidth) * tileHeight * 4 / 1024));
    tile.pixmap = pixmap;
    return tile;
}

// The tile drawn with its top-left corner at origin (logical), its middle column and row
// stretched over the extra ones: the pieces meet on whole device pixels.
void paintShadowTile(QPainter &painter, const QPointF &origin, const ShadowTile &tile, qreal dpr)
{
    // A pixmap's width and height are in device pixels whatever its ratio, which matches the units
    // of the spans.
    const int tileWidth = int(tile.pixmap.width());
    const int tileHeight = int(tile.pixmap.height());
    // Device pixel spans: (target start, target length, source start, source length).
    struct Span
    {
        int target, length, source, sourceLength;
    };
    // Cuts one direction into the near corner with the middle line, the stretched middle, and the
    // far corner. With a side of 65, corner 32 and extra 255, the targets are 0 to 33, 33 to 288
    // and 288 to 320; the middle one is drawn from source column 32 alone. With nothing to
    // stretch, the side is a single piece.
    const auto spans = [&tile](int tileSide, int extra) {
        std::array<Span, 3> result {};
        int count = 0;
        if (extra == 0) {
            result[count++] = { 0, tileSide, 0, tileSide };
        } else {
            const int first = tile.corner + 1;
            result[count++] = { 0, first, 0, first };
            result[count++] = { first, extra, tile.corner, 1 };
            result[count++] = { first + extra, tileSide - first, first, tileSide - first };
        }
        return std::pair(result, count);
    };
    const auto [columns, columnCount] = spans(tileWidth, tile.extraColumns);
    const auto [rows, rowCount] = spans(tileHeight, tile.extraRows);
    painter.save();
    // Smoothed edges would blend where two pieces touch and show as faint seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const Span &x = columns[size_t(c)];
            const Span &y = rows[size_t(r)];
            if (x.length <= 0 || y.length <= 0)
                continue;
            painter.drawPixmap(QRectF(origin.x() + x.target / dpr, origin.y() + y.target / dpr,
                                   x.length / dpr, y.length / dpr),
                tile.pixmap, QRectF(x.source, y.source, x.sourceLength, y.sourceLength));
        }
    }
    painter.restore();
}

} // namespace

// Room a widget must leave around a shape for its shadow. The offset moves room from one side to
// the other: a reach of 10 with offset (0, 4) gives 10 left, 6 top, 10 right and 14 bottom. A side
// the shadow is moved away from entirely gets 0, not a negative margin.
QMarginsF shadowMargins(const Shadow &shadow)
{
    if (!isVisible(shadow.color))
        return QMarginsF();
    const qreal reach = blurReach(shadow);
    return QMarginsF(std::max(0.0, reach - shadow.offset.x()),
        std::max(0.0, reach - shadow.offset.y()), std::max(0.0, reach + shadow.offset.x()),
        std::max(0.0, reach + shadow.offset.y()));
}

// Sizes within 0.01 of a whole number keep the rounded pixel size. Others replace it by points:
// 12.5 pixels at 96 dpi become 12.5 * 72 / 96 = 9.375 points. Without a screen 96 dpi is assumed.
QFont font(qreal pixelSize, QFont::Weight weight)
{
    QFont result = Fonts::font(int(std::round(pixelSize)), weight);
    if (std::abs(pixelSize - std::round(pixelSize)) >= 0.01) {
        // QFont has no fractional pixel size: go through points at the screen's logical dpi.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        result.setPointSizeF(pixelSize * 72.0 / dpi);
    }
    return result;
}

// Calls fn on either of the theme manager's two signals, so fn must bear being run twice if both
// are emitted. The connections end with context, which makes it the lifetime for whatever fn
// captures.
void onThemeChange(QObject *context, std::function<void()> fn)
{
    if (!context || !fn)
        return;
    ThemeManager &manager = ThemeManager::shared();
    QObject::connect(&manager, &ThemeManager::changed, context, fn);
    // The move has to be in the second connection, as the first still needs fn.
    QObject::connect(&manager, &ThemeManager::appearanceChanged, context, std::move(fn));
}

void repaintOnThemeChange(QWidget *widget)
{
    // The captured pointer can't outlive the widget, because the widget is also the connection's
    // context.
    if (widget)
        onThemeChange(widget, [widget] { widget->update(); });
}

QLabel *themedLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    followThemeColor(label, std::move(color));
    return label;
}

// Sets the colour now and again at each theme change. Taking a function instead of a colour is
// what lets the new theme's value be read then.
void followThemeColor(QWidget *widget, std::function<QColor()> color,
    std::initializer_list<QPalette::ColorRole> roles)
{
    if (!widget || !color)
        return;
    const QList<QPalette::ColorRole> targets(roles);
    const auto apply = [widget, color = std::move(color), targets] {
        // Starts from the widget's current palette, so roles outside the targets keep their
        // colours.
        QPalette palette = widget->palette();
        const QColor colour = color();
        for (const QPalette::ColorRole role : targets)
            palette.setColor(role, colour);
        widget->setPalette(palette);
    };
    apply();
    onThemeChange(widget, apply);
}

// Paints the shadow beneath the whole of rect, not just around it, so a translucent fill drawn on
// top lets it show through.
void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, const Shadow &shadow)
{
    if (!isVisible(shadow.color) || rect.isEmpty())
        return;
    // Without a blur the shadow is the shape itself, moved by the offset, and needs no tile.
    if (shadow.blurRadius <= 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow.color);
        painter.drawRoundedRect(rect.translated(shadow.offset), radius, radius);
        painter.restore();
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ShadowTile tile = shadowTile(rect.size(), radius, shadow, dpr);
    if (tile.pixmap.isNull())
        return;
    const qreal reach = blurReach(shadow);
    // The tile begins one reach before the shape on both axes: a rect at (100, 50) with offset (0,
    // 4) and reach 10 puts it at (90, 44).
    paintShadowTile(painter, rect.topLeft() + shadow.offset - QPointF(reach, reach), tile, dpr);
}

void paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
    const QColor &border, qreal borderWidth, const Shadow &shadow)
{
    if (rect.isEmpty())
        return;
    // The shadow comes first so that the fill and border lie over it.
    paintShadow(painter, rect, radius, shadow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isVisible(fill)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (isVisible(border) && borderWidth > 0) {
        // A pen paints half its width on each side of the path, so the path is moved in by that
        // half and the border stays inside rect. For a border of 1 and radius 8 the path lies 0.5
        // in, with radius 7.5, and its outer edge follows the fill's.
        const qreal inset = borderWidth / 2.0;
        const QRectF outline = rect.adjusted(inset, inset, -inset, -inset);
        const qreal outlineRadius = std::max(0.0, radius - inset);
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, outlineRadius, outlineRadius);
    }
    painter.restore();
}

void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
    QFont::Weight weight)
{
    if (name.isEmpty() || rect.isEmpty())
        return;
    Symbols::paint(&painter, rect, name, color, weight);
}

namespace {

// No character of the interface fonts is narrower than this (zero-width ones aside): a line of
// width w holds at most w / kNarrowestCharacter of them.
constexpr qreal kNarrowestCharacter = 2;

// A width of 100 gives 50 + 2 = 52 characters. A negative width counts as 0 and gives 2, so
// callers get a positive count.
qsizetype charactersThatFit(qreal width)
{
    return qsizetype(std::ceil(std::max<qreal>(0, width) / kNarrowestCharacter)) + 2;
}

// Beyond kMaxLineLength the rest is ignored, so a longer text is reported as wide as its first
// part.
QString measuredPart(const QString &text)
{
    return text.size() > kMaxLineLength ? text.left(kMaxLineLength) : text;
}

} // namespace

// Measures the text as one line. The height is the font's line height and doesn't depend on the
// text, so an empty text has a width of 0 but still a height.
QSizeF textSize(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(measuredPart(text)), metrics.height());
}

QString elided(const QString &text, const QFont &font, qreal width, Qt::TextElideMode mode)
{
    const qsizetype fit = charactersThatFit(width);
    // For a width of 100, texts of up to 104 characters go to Qt whole. The limit is twice the fit
    // because the middle mode takes that many from both ends, which must not overlap.
    if (text.size() <= 2 * fit || mode == Qt::ElideNone)
        return QFontMetricsF(font).elidedText(text, mode, width);
    // Only the ends that can show are measured.
    const QString ellipsis(QChar(0x2026));
    switch (mode) {
    case Qt::ElideLeft:
        // The ellipsis is put in where text was dropped, so the cut stays marked even if the kept
        // part should fit the width by itself.
        return QFontMetricsF(font).elidedText(ellipsis + text.right(fit), mode, width);
    case Qt::ElideMiddle:
        return QFontMetricsF(font).elidedText(
            text.left(fit) + ellipsis + text.right(fit), mode, width);
    default:
        return QFontMetricsF(font).elidedText(text.left(fit) + ellipsis, mode, width);
    }
}

namespace {

// Text wrapped in lines of at most maxWidth, laid out no further than kMaxWrappedLines lines
// can show; the last line ends in "…" when text goes on beyond them.
class WrappedText
{
public:
    // Lays the text out completely; size and paint then read the finished lines. A width below 1
    // is raised to 1.
    WrappedText(const QString &text, const QFont &font, qreal maxWidth)
        : m_font(font)
        , m_maxWidth(std::max<qreal>(1, maxWidth))
    {
        // More characters than this can't show, so the layout is spared the rest of a long text.
        const qsizetype limit = kMaxWrappedLines * charactersThatFit(m_maxWidth);
        QString display = text.size() > limit ? text.left(limit) : text;
        // QTextLayout breaks lines at the line separator, not at '\n'. One character replaces one,
        // so positions in display still match those in text, which the test for remaining text
        // below relies on.
        display.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout.setText(display);
        m_layout.setFont(font);
        QTextOption option;
        // Prefers breaks between words, but splits a word too long for the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font).leading();
        qreal height = 0;
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(m_maxWidth);
            // Leading goes between lines and not above the first; a font with a negative leading
            // doesn't pull the lines together.
            if (height > 0)
                height += std::max<qreal>(0, leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
            m_size.setWidth(std::max(m_size.width(), line.naturalTextWidth()));
            if (m_layout.lineCount() == kMaxWrappedLines) {
                const qsizetype end = line.textStart() + line.textLength();
                // Compared with the full text and not with display, so characters cut off by the
                // limit count as remaining too.
                if (end < text.size()) {
                    // The last line is rebuilt from its start to the end of display, with line
                    // breaks turned to spaces so that it stays one line. The added ellipsis marks
                    // the cut even where this remainder would fit.
                    m_lastLine = QFontMetricsF(font).elidedText(
                        display.mid(line.textStart()).replace(QChar::LineSeparator, u' ')
                            + QChar(0x2026),
                        Qt::ElideRight, m_maxWidth);
                }
                break;
            }
        }
        m_layout.endLayout();
        m_size.setHeight(height);
    }

    QSizeF size() const { return m_size; }

    void paint(QPainter &painter, const QRectF &rect, Qt::Alignment alignment)
    {
        const int count = m_layout.lineCount();
        for (int i = 0; i < count; ++i) {
            QTextLine line = m_layout.lineAt(i);
            const bool elidedLine = i == count - 1 && !m_lastLine.isNull();
            const qreal width = elidedLine ? QFontMetricsF(m_font).horizontalAdvance(m_lastLine)
                                           : line.naturalTextWidth();
            qreal x = 0;
            if (alignment & Qt::AlignHCenter)
                x = (rect.width() - width) / 2.0;
            else if (alignment & Qt::AlignRight)
                x = rect.width() - width;
            if (elidedLine) {
                painter.setFont(m_font);
                // The shortened line is not part of the layout, so it is drawn as plain text, with
                // the baseline worked out from the line it replaces.
                painter.drawText(
                    QPointF(rect.left() + x, rect.top() + line.y() + line.ascent()), m_lastLine);
            } else {
                // Drawing a layout line adds its own position, which is why the x is taken off
                // here and no y is added.
                line.draw(&painter, rect.topLeft() + QPointF(x - line.x(), 0));
            }
        }
    }

private:
    QFont m_font;
    qreal m_maxWidth;
    QTextLayout m_layout;
    QSizeF m_size;
    QString m_lastLine; // the last line shortened with "…", when the text goes on
};

} // namespace

// The layout is made afresh here and again in paintWrappedText, which wraps at its rect's width. A
// rect narrower than the maxWidth given here can therefore break the lines differently and need
// more height.
QSizeF wrappedTextSize(const QString &text, const QFont &font, qreal maxWidth)
{
    return WrappedText(text, font, maxWidth).size();
}

void paintWrappedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, Qt::Alignment alignment)
{
    WrappedText wrapped(text, font, rect.width());
    painter.save();
    painter.setPen(color);
    wrapped.paint(painter, rect, alignment);
    painter.restore();
}

QFont latinMonospacedFont(qreal pixelSize, QFont::Weight weight)
{
    QFont result = font(pixelSize, weight);
    // The list replaces the interface families and is tried in order, with the style hint as the
    // last resort; size and weight stay as font() set them.
    result.setFamilies({ QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace") });
    result.setStyleHint(QFont::Monospace);
    return result;
}

Capsule textCapsule(const QString &text, const QFont &font, const QColor &color)
{
    Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.textColor = color;
    return capsule;
}

Capsule symbolCapsule(const QString &symbol, qreal size, const QColor &color)
{
    Capsule capsule;
    capsule.symbol = symbol;
    capsule.symbolSize = size;
    capsule.textColor = color;
    return capsule;
}

// One size serves for both the text's font and the symbol's side.
Capsule symbolTextCapsule(const QString &symbol, const QString &text, qreal size,
    QFont::Weight weight, const QColor &color)
{
    Capsule capsule = textCapsule(text, font(size, weight), color);
    capsule.symbol = symbol;
    capsule.symbolSize = size;
    return capsule;
}

// For a text of 40x16, a symbol of 12, spacing 4 and padding of 10 at the sides and 3 above and
// below, the result is 76x22. Without a text the font's line height still counts, so a capsule
// with just a symbol is as tall as one with text in the same font, unless the symbol is taller.
QSizeF capsuleSize(const Capsule &capsule)
{
    const QSizeF text = capsule.text.isEmpty() ? QSizeF(0, QFontMetricsF(capsule.font).height())
                                               : textSize(capsule.text, capsule.font);
    qreal width = text.width();
    qreal height = text.height();
    if (!capsule.symbol.isEmpty()) {
        width += capsule.symbolSize + (capsule.text.isEmpty() ? 0 : capsule.spacing);
        height = std::max(height, capsule.symbolSize);
    }
    return QSizeF(std::ceil(width + capsule.padding.left() + capsule.padding.right()),
        std::ceil(height + capsule.padding.top() + capsule.padding.bottom()));
}

QSizeF capsuleSize(const QString &text, const QFont &font, const QMarginsF &padding)
{
    Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.padding = padding;
    return capsuleSize(capsule);
}

void paintCapsule(QPainter &painter, const QRectF &rect, const Capsule &capsule)
{
    // A negative radius asks for fully round ends, half the height of the rect actually painted.
    const qreal radius = capsule.radius < 0 ? rect.height() / 2.0 : capsule.radius;
    paintRoundedRect(painter, rect, radius, capsule.fill, capsule.border, capsule.borderWidth);

    // Centre the content (symbol + spacing + text) in the rect; content too wide for it starts
    // at the left padding and its text is shortened.
    const qreal textWidth
        = capsule.text.isEmpty() ? 0 : textSize(capsule.text, capsule.font).width();
    const bool hasSymbol = !capsule.symbol.isEmpty();
    // The same sum as in capsuleSize, with spacing counted only between a symbol and a text.
    const qreal contentWidth = textWidth
        + (hasSymbol ? capsule.symbolSize + (capsule.text.isEmpty() ? 0 : capsule.spacing) : 0);
    const qreal room = rect.width() - capsule.padding.left() - capsule.padding.right();
    // In a rect 100 wide with padding 10 the room is 80: content of 60 starts at 20, content of 95
    // starts at 10. In the second case, after a symbol of 12 and spacing 4, the text starts at 26
    // and is shortened to 90 - 26 = 64.
    qreal x = contentWidth > room ? rect.left() + capsule.padding.left()
                                  : rect.left() + (rect.width() - contentWidth) / 2.0;
    if (hasSymbol) {
        const QRectF symbolRect(x, rect.center().y() - capsule.symbolSize / 2.0, capsule.symbolSize,
            capsule.symbolSize);
        paintSymbol(painter, symbolRect, capsule.symbol,
            capsule.symbolColor.isValid() ? capsule.symbolColor : capsule.textColor,
            capsule.symbolWeight);
        x += capsule.symbolSize + capsule.spacing;
    }
    if (!capsule.text.isEmpty()) {
        painter.save();
        painter.setFont(capsule.font);
        painter.setPen(capsule.textColor);
        const QRectF textRect(x, rect.top(), rect.right() - x + 1, rect.height());
        // Shortened only when the content overflows, so rounding can't put an ellipsis in a text
        // that was measured to fit.
        const QString text = contentWidth > room
            ? elided(capsule.text, capsule.font, rect.right() - capsule.padding.right() - x)
            : capsule.text;
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
    }
}

} // namespace Painting

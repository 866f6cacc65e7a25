#include "core/ui/Painting.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/AlphaBlur.h"
#include "platform/Symbols.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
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

constexpr int kShadowCacheEntries = 96;

bool isVisible(const QColor &color)
{
    return color.isValid() && color.alpha() > 0;
}

// Room for the whole visible blur on each side of the shape.
qreal blurReach(const Shadow &shadow)
{
    return AlphaBlur::reach(shadow.blurRadius);
}

QPixmap shadowPixmap(const QSizeF &size, qreal radius, const Shadow &shadow, qreal dpr)
{
    static QCache<QString, QPixmap> cache(kShadowCacheEntries);
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(shadow.blurRadius)
                            .arg(shadow.color.rgba(), 0, 16)
                            .arg(dpr);
    if (QPixmap *cached = cache.object(key))
        return *cached;

    const qreal reach = blurReach(shadow);
    const QSizeF logical(size.width() + 2 * reach, size.height() + 2 * reach);
    const int width = std::max(1, int(std::ceil(logical.width() * dpr)));
    const int height = std::max(1, int(std::ceil(logical.height() * dpr)));

    // Away from its corners a rounded rectangle's columns are all alike (and its rows), and so
    // are those of its blur wherever the blur reaches only such columns: the shape is blurred
    // without that middle band, whose one column (row) then stands for all of it. The same
    // pixels for a fraction of the work on a wide card.
    const int corner = int(std::ceil((radius + 2 * reach) * dpr)) + 4;
    const int extraColumns = std::max(0, width - 2 * corner - 1);
    const int extraRows = std::max(0, height - 2 * corner - 1);
    const int shapeWidth = width - extraColumns;
    const int shapeHeight = height - extraRows;

    QImage shape(shapeWidth, shapeHeight, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(
            QRectF(QPointF(reach, reach),
                QSizeF(size.width() - extraColumns / dpr, size.height() - extraRows / dpr)),
            radius, radius);
    }
    std::vector<uchar> alpha(size_t(shapeWidth) * size_t(shapeHeight));
    for (int y = 0; y < shapeHeight; ++y)
        std::copy_n(shape.constScanLine(y), shapeWidth, alpha.data() + size_t(y) * shapeWidth);
    AlphaBlur::blur(alpha, shapeWidth, shapeHeight, AlphaBlur::sigmaFor(shadow.blurRadius * dpr));

    // Where a column (row) of the whole shadow is found in the blurred one.
    const auto source = [corner](int position, int extra) {
        return position <= corner ? position : std::max(corner, position - extra);
    };
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = shadow.color.rgba();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *row = alpha.data() + size_t(source(y, extraRows)) * shapeWidth;
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(colour) * row[source(x, extraColumns)] / 255;
            line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

} // namespace

QMarginsF shadowMargins(const Shadow &shadow)
{
    if (!isVisible(shadow.color))
        return QMarginsF();
    const qreal reach = blurReach(shadow);
    return QMarginsF(std::max(0.0, reach - shadow.offset.x()),
        std::max(0.0, reach - shadow.offset.y()), std::max(0.0, reach + shadow.offset.x()),
        std::max(0.0, reach + shadow.offset.y()));
}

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

void onThemeChange(QObject *context, std::function<void()> fn)
{
    if (!context || !fn)
        return;
    ThemeManager &manager = ThemeManager::shared();
    QObject::connect(&manager, &ThemeManager::changed, context, fn);
    QObject::connect(&manager, &ThemeManager::appearanceChanged, context, std::move(fn));
}

void repaintOnThemeChange(QWidget *widget)
{
    if (widget)
        onThemeChange(widget, [widget] { widget->update(); });
}

void followThemeColor(QWidget *widget, std::function<QColor()> color,
    std::initializer_list<QPalette::ColorRole> roles)
{
    if (!widget || !color)
        return;
    const QList<QPalette::ColorRole> targets(roles);
    const auto apply = [widget, color = std::move(color), targets] {
        QPalette palette = widget->palette();
        const QColor colour = color();
        for (const QPalette::ColorRole role : targets)
            palette.setColor(role, colour);
        widget->setPalette(palette);
    };
    apply();
    onThemeChange(widget, apply);
}

void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, const Shadow &shadow)
{
    if (!isVisible(shadow.color) || rect.isEmpty())
        return;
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
    const QPixmap pixmap = shadowPixmap(rect.size(), radius, shadow, dpr);
    const qreal reach = blurReach(shadow);
    painter.drawPixmap(rect.topLeft() + shadow.offset - QPointF(reach, reach), pixmap);
}

void paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
    const QColor &border, qreal borderWidth, const Shadow &shadow)
{
    if (rect.isEmpty())
        return;
    paintShadow(painter, rect, radius, shadow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isVisible(fill)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (isVisible(border) && borderWidth > 0) {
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

qsizetype charactersThatFit(qreal width)
{
    return qsizetype(std::ceil(std::max<qreal>(0, width) / kNarrowestCharacter)) + 2;
}

QString measuredPart(const QString &text)
{
    return text.size() > kMaxLineLength ? text.left(kMaxLineLength) : text;
}

} // namespace

QSizeF textSize(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(measuredPart(text)), metrics.height());
}

QString elided(const QString &text, const QFont &font, qreal width, Qt::TextElideMode mode)
{
    const qsizetype fit = charactersThatFit(width);
    if (text.size() <= 2 * fit || mode == Qt::ElideNone)
        return QFontMetricsF(font).elidedText(text, mode, width);
    // Only the ends that can show are measured.
    const QString ellipsis(QChar(0x2026));
    switch (mode) {
    case Qt::ElideLeft:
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
    WrappedText(const QString &text, const QFont &font, qreal maxWidth)
        : m_font(font)
        , m_maxWidth(std::max<qreal>(1, maxWidth))
    {
        const qsizetype limit = kMaxWrappedLines * charactersThatFit(m_maxWidth);
        QString display = text.size() > limit ? text.left(limit) : text;
        display.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout.setText(display);
        m_layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font).leading();
        qreal height = 0;
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(m_maxWidth);
            if (height > 0)
                height += std::max<qreal>(0, leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
            m_size.setWidth(std::max(m_size.width(), line.naturalTextWidth()));
            if (m_layout.lineCount() == kMaxWrappedLines) {
                const qsizetype end = line.textStart() + line.textLength();
                if (end < text.size()) {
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
                painter.drawText(
                    QPointF(rect.left() + x, rect.top() + line.y() + line.ascent()), m_lastLine);
            } else {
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
    const qreal radius = capsule.radius < 0 ? rect.height() / 2.0 : capsule.radius;
    paintRoundedRect(painter, rect, radius, capsule.fill, capsule.border, capsule.borderWidth);

    // Centre the content (symbol + spacing + text) in the rect; content too wide for it starts
    // at the left padding and its text is shortened.
    const qreal textWidth
        = capsule.text.isEmpty() ? 0 : textSize(capsule.text, capsule.font).width();
    const bool hasSymbol = !capsule.symbol.isEmpty();
    const qreal contentWidth = textWidth
        + (hasSymbol ? capsule.symbolSize + (capsule.text.isEmpty() ? 0 : capsule.spacing) : 0);
    const qreal room = rect.width() - capsule.padding.left() - capsule.padding.right();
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
        const QString text = contentWidth > room
            ? elided(capsule.text, capsule.font, rect.right() - capsule.padding.right() - x)
            : capsule.text;
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
    }
}

} // namespace Painting

#include "platform/Symbols.h"

#include "platform/Log.h"
#include "platform/SymbolTable.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QSvgRenderer>

#include <memory>

namespace Symbols {
namespace {

// Tinted icons are small; a few thousand cover every size and colour a session shows.
constexpr int kImageCacheEntries = 4000;
constexpr int kPixmapCacheEntries = 4000;

QString iconPath(const SymbolTable::Entry &entry, QFont::Weight weight)
{
    QString file = QString::fromLatin1(entry.icon);
    if (SymbolTable::usesFill(entry))
        file += QStringLiteral("-fill");
    else if (weight >= QFont::DemiBold)
        file += QStringLiteral("-bold");
    return QStringLiteral(":/icons/%1.svg").arg(file);
}

// Renderers and tinted images are shared by the GUI thread and the export workers.
QMutex &renderMutex()
{
    static QMutex mutex;
    return mutex;
}

// Called with renderMutex held: a QSvgRenderer is not thread-safe.
QSvgRenderer *renderer(const QString &path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(path);
    if (it == renderers.end()) {
        auto svg = std::make_shared<QSvgRenderer>(path);
        if (!svg->isValid())
            Log::warning(QStringLiteral("Symbols"), QStringLiteral("icon %1 does not load").arg(path));
        it = renderers.insert(path, svg);
    }
    return it.value()->isValid() ? it.value().get() : nullptr;
}

void warnOnce(const QString &name)
{
    // Called with renderMutex held.
    static QSet<QString> warned;
    if (warned.contains(name))
        return;
    warned.insert(name);
    Log::warning(QStringLiteral("Symbols"), QStringLiteral("no icon for symbol \"%1\"").arg(name));
}

// A dashed rounded square with a question mark: visibly not the intended icon.
void paintPlaceholder(QPainter *painter, const QRectF &box, const QColor &color)
{
    const qreal side = box.width();
    const qreal pen = std::max<qreal>(1.0, side / 14.0);
    const QRectF frame = box.adjusted(pen, pen, -pen, -pen);
    painter->setPen(QPen(color, pen, Qt::DashLine, Qt::FlatCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frame, side / 5.0, side / 5.0);
    QFont font = painter->font();
    font.setPixelSize(std::max(1, int(side * 0.6)));
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

// Called with renderMutex held.
QImage render(const QString &name, int pixels, const QColor &color, QFont::Weight weight)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, pixels, pixels);

    const SymbolTable::Entry *entry = SymbolTable::find(name);
    QSvgRenderer *svg = entry ? renderer(iconPath(*entry, weight)) : nullptr;
    if (!svg) {
        warnOnce(name);
        paintPlaceholder(&painter, box, color);
    } else {
        if (entry->mirrored) {
            painter.translate(pixels, 0);
            painter.scale(-1, 1);
        }
        svg->render(&painter, box);
        painter.resetTransform();
        // The icons are drawn in one colour; SourceIn keeps their coverage and takes the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(box, color);
    }
    painter.end();
    return image;
}

QString cacheKey(const QString &name, int pixels, const QColor &color, QFont::Weight weight)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(name)
        .arg(pixels)
        .arg(color.rgba(), 8, 16, QLatin1Char('0'))
        .arg(int(weight));
}

// The tinted icon at a pixel size, from any thread.
QImage tintedImage(const QString &name, int pixels, const QColor &color, QFont::Weight weight)
{
    static QCache<QString, QImage> cache(kImageCacheEntries);
    const QString key = cacheKey(name, pixels, color, weight);
    QMutexLocker lock(&renderMutex());
    if (const QImage *cached = cache.object(key))
        return *cached;
    QImage image = render(name, pixels, color, weight);
    cache.insert(key, new QImage(image));
    return image;
}

} // namespace

bool contains(const QString &name) { return SymbolTable::find(name) != nullptr; }

QStringList names()
{
    QStringList all;
    for (const SymbolTable::Entry &entry : SymbolTable::entries())
        all.append(QString::fromLatin1(entry.name));
    return all;
}

QPixmap pixmap(const QString &name, int size, const QColor &color, QFont::Weight weight,
               qreal devicePixelRatio)
{
    if (size <= 0)
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int pixels = std::max(1, qRound(size * dpr));
    // Pixmaps belong to the GUI thread; the cache of converted pixmaps lives there too.
    static QCache<QString, QPixmap> cache(kPixmapCacheEntries);
    const QString key = cacheKey(name, pixels, color, weight) + QStringLiteral("|%1").arg(dpr);
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    QPixmap result = QPixmap::fromImage(tintedImage(name, pixels, color, weight));
    result.setDevicePixelRatio(dpr);
    cache.insert(key, new QPixmap(result));
    return result;
}

void paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
           QFont::Weight weight)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (!painter || side <= 0)
        return;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int size = std::max(1, qRound(side));
    // Images rather than pixmaps: exports paint from worker threads.
    const QImage icon = tintedImage(name, std::max(1, qRound(size * dpr)), color, weight);
    const QRectF target(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0, size, size);
    painter->drawImage(target, icon, QRectF(icon.rect()));
}

} // namespace Symbols

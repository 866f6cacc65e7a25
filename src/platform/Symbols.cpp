#include "platform/Symbols.h"

#include "platform/Log.h"
#include "platform/SymbolTable.h"
#include "platform/WholeFile.h"

#include <QCache>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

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
            Log::warning(
                QStringLiteral("Symbols"), QStringLiteral("icon %1 does not load").arg(path));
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

// A tinted icon as the cache holds it, with what it was drawn from.
struct TintedIcon
{
    QString name;
    int pixels = 0;
    QRgb rgba = 0;
    int weight = 0;
    QImage image;
};

// The tinted icons of every thread (guarded by renderMutex), and whether any was drawn from its
// SVG since the saved ones were read.
struct TintedIcons
{
    QCache<QString, TintedIcon> cache { kImageCacheEntries };
    bool drawnSinceLoad = false;
};

TintedIcons &tintedIcons()
{
    static TintedIcons icons;
    return icons;
}

// The tinted icon at a pixel size, from any thread.
QImage tintedImage(const QString &name, int pixels, const QColor &color, QFont::Weight weight)
{
    const QString key = cacheKey(name, pixels, color, weight);
    QMutexLocker lock(&renderMutex());
    TintedIcons &icons = tintedIcons();
    if (const TintedIcon *cached = icons.cache.object(key))
        return cached->image;
    QImage image = render(name, pixels, color, weight);
    icons.cache.insert(key, new TintedIcon { name, pixels, color.rgba(), int(weight), image });
    icons.drawnSinceLoad = true;
    return image;
}

// Icons kept between runs

// The file starts with these and the Qt version that drew the icons (its rasteriser decides
// their pixels); a file of another format or version is not read.
constexpr quint32 kSavedMagic = 0x4B53594D; // "KSYM"
constexpr quint32 kSavedFormat = 1;
// Icons are small; the file holds at most this many, none larger than kSavedMaxPixels a side.
constexpr int kSavedMaxIcons = 512;
constexpr int kSavedMaxPixels = 256;

// The bytes an icon was drawn from, as the program holds them: a saved icon whose source has
// changed since (another build with other icons or another table) is drawn anew.
quint64 sourceChecksum(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return 0;
    return quint64(qHash(resource.uncompressedData(), 0));
}

// What a tinted icon of name at weight is drawn from: its SVG and whether it is mirrored, or
// nothing for a name without an icon (the placeholder is never saved).
std::optional<std::pair<QString, bool>> sourceOf(const QString &name, int weight)
{
    const SymbolTable::Entry *entry = SymbolTable::find(name);
    if (!entry)
        return std::nullopt;
    return std::pair { iconPath(*entry, QFont::Weight(weight)), entry->mirrored };
}

// The whole of a file, or nothing when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString &file)
{
    std::ifstream input(QFile::encodeName(file).toStdString(), std::ios::binary);
    if (!input)
        return std::nullopt;
    QByteArray bytes;
    char chunk[65536];
    while (input.read(chunk, sizeof chunk) || input.gcount() > 0)
        bytes.append(chunk, qsizetype(input.gcount()));
    if (input.bad())
        return std::nullopt;
    return bytes;
}

// Reads what saveDrawnIcons() wrote with QDataStream (version Qt_6_4: numbers big-endian, a text
// as its byte count and UTF-16 big-endian, bytes as their count and themselves) from memory:
// QDataStream itself reads only through a QIODevice, a QObject. Once anything is missing, ok() is
// false and every value read is empty.
class SavedReader
{
public:
    explicit SavedReader(const QByteArray &bytes)
        : m_bytes(bytes)
    { }

    bool ok() const { return m_ok; }

    quint32 u32() { return number<quint32>(); }
    qint32 i32() { return qint32(number<quint32>()); }
    quint64 u64() { return number<quint64>(); }
    bool flag() { return number<quint8>() != 0; }

    QString text()
    {
        const QByteArrayView raw = bytes();
        if (raw.size() % 2 != 0)
            m_ok = false;
        if (!m_ok)
            return {};
        QString text(raw.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromBigEndian<quint16>(raw.data() + 2 * i));
        return text;
    }

    QByteArrayView bytes()
    {
        const quint32 size = u32();
        if (size == 0xFFFFFFFF) // a null one
            return {};
        return take(size);
    }

private:
    template<typename Number> Number number()
    {
        const QByteArrayView raw = take(sizeof(Number));
        return m_ok ? qFromBigEndian<Number>(raw.data()) : Number(0);
    }

    QByteArrayView take(qsizetype size)
    {
        if (!m_ok || size > m_bytes.size() - m_at) {
            m_ok = false;
            return {};
        }
        const QByteArrayView taken(m_bytes.constData() + m_at, size);
        m_at += size;
        return taken;
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

} // namespace

bool contains(const QString &name)
{
    return SymbolTable::find(name) != nullptr;
}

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

QString savedIconsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Kelo/symbols.cache");
}

int loadSavedIcons(const QString &file)
{
    // Read without QFile or QDataStream: this runs on a thread started before the application
    // object exists, which makes no Qt object (see StartupThreads).
    const std::optional<QByteArray> bytes = readWholeFile(file);
    if (!bytes)
        return 0;
    SavedReader in(*bytes);
    const quint32 magic = in.u32();
    const quint32 format = in.u32();
    const QString qtVersion = in.text();
    const qint32 count = in.i32();
    if (!in.ok() || magic != kSavedMagic || format != kSavedFormat
        || qtVersion != QLatin1String(qVersion()) || count < 0 || count > kSavedMaxIcons)
        return 0;

    QList<TintedIcon> read;
    QHash<QString, quint64> checksums;
    for (qint32 i = 0; i < count; ++i) {
        TintedIcon icon;
        icon.name = in.text();
        const qint32 pixels = in.i32();
        const quint32 rgba = in.u32();
        const qint32 weight = in.i32();
        const QString source = in.text();
        const bool mirrored = in.flag();
        const quint64 checksum = in.u64();
        const QByteArrayView bits = in.bytes();
        if (!in.ok() || pixels <= 0 || pixels > kSavedMaxPixels
            || bits.size() != qsizetype(pixels) * pixels * 4)
            return 0; // a damaged file is not read at all
        const std::optional<std::pair<QString, bool>> now = sourceOf(icon.name, weight);
        if (!now || now->first != source || now->second != mirrored)
            continue;
        auto known = checksums.find(source);
        if (known == checksums.end())
            known = checksums.insert(source, sourceChecksum(source));
        if (*known == 0 || *known != checksum)
            continue;
        icon.pixels = pixels;
        icon.rgba = rgba;
        icon.weight = weight;
        icon.image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        std::memcpy(icon.image.bits(), bits.constData(), size_t(bits.size()));
        read.append(std::move(icon));
    }

    // An icon already drawn (painted while the file was read) stays, and still counts as drawn.
    QMutexLocker lock(&renderMutex());
    TintedIcons &icons = tintedIcons();
    for (TintedIcon &icon : read) {
        const QString key = cacheKey(
            icon.name, icon.pixels, QColor::fromRgba(icon.rgba), QFont::Weight(icon.weight));
        if (!icons.cache.contains(key))
            icons.cache.insert(key, new TintedIcon(std::move(icon)));
    }
    return int(read.size());
}

bool saveDrawnIcons(const QString &file)
{
    QList<TintedIcon> kept;
    {
        QMutexLocker lock(&renderMutex());
        TintedIcons &icons = tintedIcons();
        if (!icons.drawnSinceLoad)
            return false;
        for (const QString &key : icons.cache.keys()) {
            const TintedIcon *icon = icons.cache.object(key);
            if (icon && icon->pixels <= kSavedMaxPixels && kept.size() < kSavedMaxIcons
                && icon->image.format() == QImage::Format_ARGB32_Premultiplied
                && sourceOf(icon->name, icon->weight))
                kept.append(*icon);
        }
        icons.drawnSinceLoad = false;
    }

    QDir().mkpath(QFileInfo(file).absolutePath());
    return WholeFile::replace(file, [&kept](QIODevice &output) {
        QDataStream out(&output);
        out.setVersion(QDataStream::Qt_6_4);
        out << kSavedMagic << kSavedFormat << QString::fromLatin1(qVersion())
            << qint32(kept.size());
        QHash<QString, quint64> checksums;
        for (const TintedIcon &icon : kept) {
            const auto [source, mirrored] = *sourceOf(icon.name, icon.weight);
            auto known = checksums.find(source);
            if (known == checksums.end())
                known = checksums.insert(source, sourceChecksum(source));
            QByteArray bits;
            bits.reserve(qsizetype(icon.pixels) * icon.pixels * 4);
            for (int y = 0; y < icon.image.height(); ++y)
                bits.append(reinterpret_cast<const char *>(icon.image.constScanLine(y)),
                    qsizetype(icon.pixels) * 4);
            out << icon.name << qint32(icon.pixels) << quint32(icon.rgba) << qint32(icon.weight)
                << source << mirrored << *known << bits;
        }
        return out.status() == QDataStream::Ok;
    }).ok();
}

void forgetDrawnIcons()
{
    QMutexLocker lock(&renderMutex());
    tintedIcons().cache.clear();
    tintedIcons().drawnSinceLoad = false;
}

} // namespace Symbols

/*
 * Answers picture and size requests from two caches and sends what they lack to a thread pool. A
 * picture request becomes an entry in m_waiting and a pool job; the job decodes and posts its
 * result back to the loader's thread, where finish() fills the cache, calls the waiting callbacks
 * and emits loaded(). Requests for the same key join the entry instead of starting a second job.
 * Jobs never touch the caches or the waiting maps: a decode job shares just the atomic wanted
 * flag, which lets it end without decoding.
 */
#include "core/images/ImageLoader.h"

#include "core/images/ImageDecoder.h"

#include "platform/RegularFile.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

constexpr qint64 kDefaultCacheBytes = 192LL * 1024 * 1024;

// Decoding is background work: its threads run at a lower priority than the interface's (and
// the painting helpers Qt starts from it), so that a burst of decodes does not slow down the
// frame that asked for them.
void yieldToTheInterface()
{
    ThreadPriority::lowerCurrentThread();
}

// In KiB, the unit setCacheLimit() uses: 4000x3000 pixels of 4 bytes are 48,000,000 bytes and cost
// 46875, so four fit into the default 196608. A null image has 0 bytes and costs 1.
int costOf(const QImage &image)
{
    return std::max(1, int(image.sizeInBytes() / 1024));
}

} // namespace

ImageLoader &ImageLoader::shared()
{
    static ImageLoader *loader = [] {
        // The application object becomes the parent and deletes the loader, so it must exist
        // before the first call.
        auto *instance = new ImageLoader(QCoreApplication::instance());
        return instance;
    }();
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
{
    // Leaves one core free where it can: 8 cores give 7 threads, 1 core still gives 2.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
    m_pool.setExpiryTimeout(10000);
    setCacheLimit(kDefaultCacheBytes);
    // Sizes are inserted at the default cost of 1, so this is a number of entries.
    m_sizes.setMaxCost(65536);
}

ImageLoader::~ImageLoader()
{
    // Drops the queued jobs first, so that the wait covers only those already running.
    m_pool.clear();
    m_pool.waitForDone();
}

// A missing file gets time 0 and size -1, as in "/a.png|64x64|0|-1", so a failure remembered for
// it no longer matches once the file appears. Header sizes use an empty QSize here.
QString ImageLoader::key(
    const QString &path, const QSize &maxPixelSize, const RegularFile::Status &file)
{
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(path)
        .arg(maxPixelSize.width())
        .arg(maxPixelSize.height())
        .arg(file.exists ? file.modified.toMSecsSinceEpoch() : 0)
        .arg(file.exists ? file.size : -1);
}

void ImageLoader::setCacheLimit(qint64 bytes)
{
    // Costs are ints in KiB, so the limit is clamped to that range; under 1024 bytes it becomes 1,
    // not 0.
    m_images.setMaxCost(int(std::clamp<qint64>(bytes / 1024, 1, std::numeric_limits<int>::max())));
}

void ImageLoader::clear()
{
    // Jobs under way go on, and their results enter the emptied caches.
    m_images.clear();
    m_sizes.clear();
}

int ImageLoader::pendingCount() const
{
    // Counts keys and paths, not callers. An entry stays until its result is handled on the
    // loader's thread, so a finished job still counts until then.
    return int(m_waiting.size() + m_waitingSizes.size());
}

std::optional<QImage> ImageLoader::cached(const QString &path, const QSize &maxPixelSize) const
{
    const QImage *image = m_images.object(key(path, maxPixelSize, RegularFile::status(path)));
    if (!image)
        return std::nullopt;
    return *image;
}

QSize ImageLoader::imageSize(const QString &path)
{
    const RegularFile::Status file = RegularFile::status(path);
    const QString sizeKey = key(path, QSize(), file);
    if (const QSize *size = m_sizes.object(sizeKey))
        return *size;
    const QSize size = file.isRegularFile ? ImageDecoder::readSize(path) : QSize();
    // An invalid size is stored as well, so an unreadable file is not read again until its time or
    // size changes.
    m_sizes.insert(sizeKey, new QSize(size));
    return size;
}

std::optional<QSize> ImageLoader::cachedImageSize(const QString &path) const
{
    if (const QSize *size = m_sizes.object(key(path, QSize(), RegularFile::status(path))))
        return *size;
    return std::nullopt;
}

void ImageLoader::requestImageSize(const QString &path, QObject *context, SizeCallback callback)
{
    if (!context)
        context = this;
    // The file is looked at on the worker too: a card may ask for thousands of sizes at once.
    auto waiting = m_waitingSizes.find(path);
    // Joined by path alone, since the file's time and size are not known until the worker looks.
    if (waiting != m_waitingSizes.end()) {
        waiting->append({ QPointer<QObject>(context), std::move(callback) });
        return;
    }
    m_waitingSizes.insert(path, { { QPointer<QObject>(context), std::move(callback) } });
    QPointer<ImageLoader> self(this);
    // Headers are small and decide layouts: they go before the decodes waiting in the pool.
    m_pool.start(QRunnable::create([self, path] {
        yieldToTheInterface();
        const RegularFile::Status file = RegularFile::status(path);
        const QString sizeKey = key(path, QSize(), file);
        const QSize size = file.isRegularFile ? ImageDecoder::readSize(path) : QSize();
        QMetaObject::invokeMethod(
            self.data(),
            [self, path, sizeKey, size] {
                if (!self)
                    return;
                self->m_sizes.insert(sizeKey, new QSize(size));
                // Taken out before the callbacks run: one that asks for the same path again starts
                // a new read and does not alter the list being walked.
                const auto waiters = self->m_waitingSizes.take(path);
                for (const auto &[context, callback] : waiters) {
                    if (context && callback)
                        callback(size);
                }
            },
            Qt::QueuedConnection);
    }),
        std::numeric_limits<int>::max());
}

void ImageLoader::request(
    const QString &path, const QSize &maxPixelSize, QObject *context, Callback callback)
{
    if (!context)
        context = this;
    const QString cacheKey = key(path, maxPixelSize, RegularFile::status(path));
    if (const QImage *image = m_images.object(cacheKey)) {
        // The cache may evict its picture before the timer fires, so the callback gets its own
        // QImage, which shares the pixels. The timer is bound to context and does not fire once
        // that is destroyed.
        const QImage copy = *image;
        QTimer::singleShot(0, context, [callback = std::move(callback), copy] { callback(copy); });
        return;
    }
    enqueue(cacheKey, path, maxPixelSize, context, std::move(callback));
}

std::optional<QImage> ImageLoader::cachedOrRequest(
    const QString &path, const QSize &maxPixelSize, QObject *context, Callback callback)
{
    if (!context)
        context = this;
    const QString cacheKey = key(path, maxPixelSize, RegularFile::status(path));
    if (const QImage *image = m_images.object(cacheKey))
        return *image;
    enqueue(cacheKey, path, maxPixelSize, context, std::move(callback));
    return std::nullopt;
}

void ImageLoader::enqueue(const QString &cacheKey, const QString &path, const QSize &maxPixelSize,
    QObject *context, Callback callback)
{
    auto waiting = m_waiting.find(cacheKey);
    if (waiting != m_waiting.end()) {
        waiting->waiters.append(Waiter { context, std::move(callback) });
        // The flag may have been cleared when earlier contexts went; this request revives the job.
        waiting->wanted->store(true);
        watch(context);
        return;
    }
    m_waiting.insert(cacheKey,
        Pending { { Waiter { context, std::move(callback) } },
            std::make_shared<std::atomic_bool>(true) });
    watch(context);
    // Must follow the insert: start() takes the wanted flag from the entry in m_waiting.
    start(cacheKey, path, maxPixelSize);
}

void ImageLoader::watch(QObject *context)
{
    // One connection per context, however many pictures it asks for: when it goes, the jobs
    // nobody living waits for any more are skipped.
    if (!context || context == this || m_watched.contains(context))
        return;
    m_watched.insert(context);
    connect(context, &QObject::destroyed, this, [this](QObject *gone) {
        m_watched.remove(gone);
        for (const Pending &pending : std::as_const(m_waiting)) {
            if (!pending.wanted->load())
                continue;
            // The object being destroyed is ruled out by address too, so it never counts as
            // living. A waiter without a context of its own holds the loader, which keeps the job
            // wanted.
            const bool anyAlive = std::any_of(
                pending.waiters.cbegin(), pending.waiters.cend(), [gone](const Waiter &waiter) {
                    return !waiter.context.isNull() && waiter.context.data() != gone;
                });
            if (!anyAlive)
                pending.wanted->store(false);
        }
    });
}

void ImageLoader::start(const QString &cacheKey, const QString &path, const QSize &maxPixelSize)
{
    // The newest request runs first: it is what the user looks at now.
    static int priority = 0;
    // The pool runs higher numbers first. The count starts again at 0 rather than overflow.
    priority = priority == std::numeric_limits<int>::max() ? 0 : priority + 1;
    const std::shared_ptr<std::atomic_bool> wanted = m_waiting.value(cacheKey).wanted;
    QPointer<ImageLoader> self(this);
    m_pool.start(QRunnable::create([self, cacheKey, path, maxPixelSize, wanted] {
        yieldToTheInterface();
        // Stays empty when the job is skipped, which finish() tells apart from a null image, a
        // file tried and not readable.
        std::optional<QImage> image;
        if (wanted->load())
            image = RegularFile::status(path).isRegularFile
                ? ImageDecoder::decode(path, maxPixelSize)
                : QImage();
        QMetaObject::invokeMethod(
            self.data(),
            [self, cacheKey, path, maxPixelSize, image] {
                if (self)
                    self->finish(cacheKey, path, maxPixelSize, image);
            },
            Qt::QueuedConnection);
    }),
        priority);
}

void ImageLoader::finish(const QString &cacheKey, const QString &path, const QSize &maxPixelSize,
    const std::optional<QImage> &image)
{
    if (!image) {
        // Skipped while nobody wanted it; someone may have asked again since.
        const auto pending = m_waiting.find(cacheKey);
        // A request that joined after the worker saw the cleared flag would otherwise get no
        // answer, so the same entry is started again with its waiters.
        if (pending != m_waiting.end() && pending->wanted->load())
            start(cacheKey, path, maxPixelSize);
        else
            m_waiting.remove(cacheKey);
        return;
    }
    // The cache owns the new QImage and deletes it at once if it costs more than the whole limit;
    // the callbacks below therefore use image, not the cached object.
    m_images.insert(cacheKey, new QImage(*image), costOf(*image));
    // The entry goes before the callbacks run, so that they may make requests of their own.
    const QList<Waiter> waiters = m_waiting.take(cacheKey).waiters;
    for (const Waiter &waiter : waiters) {
        if (waiter.context && waiter.callback)
            waiter.callback(*image);
    }
    emit loaded(path, maxPixelSize);
}

#pragma once

#include "platform/RegularFile.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The shared image loader: decodes image files off the main thread, scaled down to the size a
// view needs, and keeps the decoded pictures in an in-memory cache keyed by path, size and the
// file's modification time (a changed file decodes again). Views ask the cache while painting
// and request what is missing; results arrive on the main thread and only while the requesting
// context object still lives. Callers check that a result is still the one they want (the same
// path and size) before applying it.
class ImageLoader final : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QImage &image)>;

    static ImageLoader &shared();
    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // The cached picture: a null image when the file was tried and cannot be read, nothing when
    // it has not been decoded at this size yet.
    std::optional<QImage> cached(const QString &path, const QSize &maxPixelSize) const;

    // Decodes path to fit within maxPixelSize (empty: full size) on a worker thread and calls
    // callback with the image (null when unreadable) on the main thread, unless context is gone
    // by then. A cached picture is answered on the next turn of the event loop.
    void request(
        const QString &path, const QSize &maxPixelSize, QObject *context, Callback callback);
    // The cached picture at once when there is one (the callback is then never called), else
    // nothing and the picture is requested as request() does. One look at the file for both.
    std::optional<QImage> cachedOrRequest(
        const QString &path, const QSize &maxPixelSize, QObject *context, Callback callback);

    // The upright pixel size from the file's header (cached by modification time); invalid when
    // the file cannot be read as an image. Reads only the header, on the calling thread.
    QSize imageSize(const QString &path);
    // The cached header size: nothing when it has not been read yet.
    std::optional<QSize> cachedImageSize(const QString &path) const;
    // Reads the header size on a worker thread and calls callback with it (invalid when
    // unreadable) on the main thread, unless context is gone by then.
    using SizeCallback = std::function<void(const QSize &size)>;
    void requestImageSize(const QString &path, QObject *context, SizeCallback callback);

    void clear();
    void setCacheLimit(qint64 bytes);
    // Decodes and header reads still running.
    int pendingCount() const;
    // Waits up to msecs for the decodes running now; false when one still runs then.
    bool waitForDone(int msecs) { return m_pool.waitForDone(msecs); }

signals:
    // A picture of path was decoded (views that paint from cached() repaint on it).
    void loaded(const QString &path, const QSize &maxPixelSize);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        Callback callback;
    };
    struct Pending
    {
        QList<Waiter> waiters;
        // Cleared when every requesting context is gone, so a job not yet started is skipped.
        std::shared_ptr<std::atomic_bool> wanted;
    };

    // The cache key of the picture at path as the file is now (its time and size): a changed
    // file is a new key.
    static QString key(
        const QString &path, const QSize &maxPixelSize, const RegularFile::Status &file);
    void enqueue(const QString &cacheKey, const QString &path, const QSize &maxPixelSize,
        QObject *context, Callback callback);
    void start(const QString &cacheKey, const QString &path, const QSize &maxPixelSize);
    void finish(const QString &cacheKey, const QString &path, const QSize &maxPixelSize,
        const std::optional<QImage> &image);
    void watch(QObject *context);

    QThreadPool m_pool;
    QCache<QString, QImage> m_images;
    QHash<QString, Pending> m_waiting; // by cache key, while decoding
    QSet<QObject *> m_watched; // contexts whose going is followed
    QCache<QString, QSize> m_sizes;
    QHash<QString, QList<QPair<QPointer<QObject>, SizeCallback>>> m_waitingSizes; // by path
};

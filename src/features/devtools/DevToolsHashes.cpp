// DevToolsService's hashes: of a text (with HMAC when a key is given) and of a file, read once for
// three digests at a time.
#include "features/devtools/DevToolsService.h"

#include "core/JsonText.h"
#include "platform/BackgroundWork.h"
#include "platform/LibCrypto.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// fromRawData wraps the bytes without copying them, which holds because toHex makes its own copy
// before this returns. Two lower-case characters come out for each byte, so 16 bytes give 32.
QString hex(const unsigned char *bytes, unsigned int length)
{
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(length)).toHex());
}

// One call hashes the whole text. An empty string means libcrypto could not be had or refused the
// digest, and the callers put it into the row as it is.
QString digest(const char *name, const QByteArray &data)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!crypto
        || !crypto->qDigest(
            nullptr, name, nullptr, data.constData(), size_t(data.size()), out, &length))
        return {};
    return hex(out, unsigned(length));
}

// The key goes in as raw bytes and the digest by name, so one function serves both HMAC rows. It
// fails like digest(), with an empty string.
QString hmac(const char *digestName, const QByteArray &key, const QByteArray &data)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!crypto
        || !crypto->qMac(nullptr, "HMAC", nullptr, digestName, nullptr, key.constData(),
            size_t(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
            size_t(data.size()), out, sizeof out, &length))
        return {};
    return hex(out, unsigned(length));
}

// A new id on each call, so the same hash computed twice gives rows that differ by id. The byte
// count follows from the bits: 128 bits are 16 bytes.
DevToolsService::HashResultItem row(const QString &label, const QString &value, int bits)
{
    return { QUuid::createUuid(), label, value, bits, bits / 8 };
}

QString md5Lower()
{
    return QStringLiteral("MD5 (32位小写)");
}
QString md5Upper()
{
    return QStringLiteral("MD5 (32位大写)");
}

// An incremental digest fed chunk by chunk, so a file need not fit in memory. Order of calls:
// check ok(), update() as often as needed, then final() once.
struct Digest
{
    // Declared first because members are initialised in this order, and the context and md below
    // are made through it.
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    EVP_MD_CTX *context = crypto ? crypto->mdContextNew() : nullptr;
    EVP_MD *md = nullptr;
    explicit Digest(const char *name)
        : md(crypto ? crypto->mdFetch(nullptr, name, nullptr) : nullptr)
    {
        // A digest that could not be set up ends with a null context, which is what ok() tests.
        // The context is freed here and cleared so that the destructor does not free it again; md
        // is left to the destructor.
        if (!context || !md || !crypto->digestInit(context, md, nullptr)) {
            if (crypto)
                crypto->mdContextFree(context);
            context = nullptr;
        }
    }
    ~Digest()
    {
        if (crypto) {
            crypto->mdContextFree(context);
            crypto->mdFree(md);
        }
    }
    Digest(const Digest &) = delete;
    Digest &operator=(const Digest &) = delete;
    bool ok() const { return context != nullptr; }
    void update(const char *data, size_t size) { crypto->digestUpdate(context, data, size); }
    QString final()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        crypto->digestFinal(context, out, &length);
        return hex(out, length);
    }
};

// The file read once into a ring of chunk buffers; MD5, SHA-1 and SHA-256 each run on a thread
// of their own over the same chunks, so the file takes the time of the slowest digest alone.
class FileHasher
{
public:
    static constexpr size_t kChunk = 1024 * 1024;
    // With 1 MiB chunks the ring takes 8 MiB, whatever the file's size.
    static constexpr int kSlots = 8;
    static constexpr int kDigests = 3;

    DevToolsService::FileHashOutcome run(
        const QString &path, const DevToolsService::CancelFlag &cancel)
    {
        DevToolsService::FileHashOutcome outcome;
        // Only a regular file has an end to hash up to (a FIFO may never close, /dev/zero never
        // ends); it is opened without waiting on anyone and given back, never closed, beside a
        // file another part of the process holds.
        RegularFile::OpenedDescriptor opened = RegularFile::openDescriptor(path);
        if (!opened.descriptor) {
            outcome.error = opened.systemError
                ? QString::fromLocal8Bit(std::strerror(opened.systemError))
                : DevToolsService::notRegularFileError();
            return outcome;
        }
        const int fd = opened.descriptor.get();
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        Digest md5("MD5"), sha1("SHA1"), sha256("SHA256");
        Digest *digests[kDigests] = { &md5, &sha1, &sha256 };
        // Checked before a thread starts, since update() and final() use the context without
        // looking.
        for (Digest *d : digests) {
            if (!d->ok()) {
                outcome.error = QStringLiteral("无法创建摘要");
                return outcome;
            }
        }
        m_buffers.resize(kSlots);
        for (auto &buffer : m_buffers)
            buffer.reset(new char[kChunk]);

        std::vector<std::thread> workers;
        for (int i = 0; i < kDigests; ++i)
            workers.emplace_back([this, i, d = digests[i]] { consume(i, *d); });

        int readError = 0;
        bool cancelled = false;
        off_t offset = 0;
        for (qint64 sequence = 0;; ++sequence) {
            if (cancel && cancel->load()) {
                cancelled = true;
                break;
            }
            {
                std::unique_lock lock(m_mutex);
                // Slot sequence % 8 may be refilled once the slowest digest is past the chunk it
                // held. For chunk 8 the wait lasts until slowest() is 1, as 8 - 1 < 8.
                m_changed.wait(lock, [&] { return sequence - slowest() < kSlots; });
            }
            const int slot = int(sequence % kSlots);
            size_t filled = 0;
            while (filled < kChunk) {
                // pread takes the offset kept here and leaves the descriptor's own position alone.
                // The slot is filled without the lock: workers touch it only after m_produced has
                // counted it.
                const ssize_t count
                    = ::pread(fd, m_buffers[size_t(slot)].get() + filled, kChunk - filled, offset);
                if (count < 0) {
                    if (errno == EINTR)
                        continue;
                    readError = errno;
                    break;
                }
                if (count == 0)
                    break;
                filled += size_t(count);
                offset += off_t(count);
            }
            if (readError)
                break;
            // Reached on a chunk boundary or in the round after a last short chunk. An empty file
            // publishes nothing and gets the digests of no bytes.
            if (filled == 0)
                break;
            std::lock_guard lock(m_mutex);
            m_sizes[slot] = filled;
            ++m_produced;
            m_changed.notify_all();
        }
        {
            // Workers wait for either a new chunk or this flag. After a plain end they still drain
            // the chunks left in the ring; after an abort they return at once.
            std::lock_guard lock(m_mutex);
            m_finished = true;
            m_aborted = cancelled || readError != 0;
            m_changed.notify_all();
        }
        // The workers hold pointers to the digests on this stack and to this object, so they must
        // end before any return below and before final() is called.
        for (std::thread &worker : workers)
            worker.join();
        opened.descriptor.reset();
        if (cancelled) {
            outcome.cancelled = true;
            return outcome;
        }
        if (readError) {
            outcome.error = QString::fromLocal8Bit(std::strerror(readError));
            return outcome;
        }
        const QString md5Hex = md5.final();
        outcome.rows = {
            row(md5Lower(), md5Hex, 128),
            row(md5Upper(), md5Hex.toUpper(), 128),
            row(QStringLiteral("SHA-1"), sha1.final(), 160),
            row(QStringLiteral("SHA-256"), sha256.final(), 256),
        };
        return outcome;
    }

private:
    // Call with m_mutex held, as the reader's wait does: the workers change these counts under it.
    qint64 slowest() const
    {
        return *std::min_element(std::begin(m_consumed), std::end(m_consumed));
    }

    void consume(int index, Digest &digest)
    {
        for (qint64 sequence = 0;; ++sequence) {
            size_t size = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_produced > sequence || m_finished; });
                if (m_aborted || m_produced <= sequence)
                    return;
                size = m_sizes[sequence % kSlots];
            }
            // Hashed outside the lock so that the three digests run side by side. The reader
            // cannot reuse the slot before m_consumed below moves on.
            digest.update(m_buffers[size_t(sequence % kSlots)].get(), size);
            std::lock_guard lock(m_mutex);
            m_consumed[index] = sequence + 1;
            m_changed.notify_all();
        }
    }

    std::vector<std::unique_ptr<char[]>> m_buffers;
    size_t m_sizes[kSlots] = {};
    // This and m_consumed count chunks, not bytes, and are never reset, so a FileHasher serves one
    // run.
    qint64 m_produced = 0;
    qint64 m_consumed[kDigests] = {};
    bool m_finished = false;
    bool m_aborted = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace

QList<DevToolsService::HashResultItem> DevToolsService::computeTextHashes(
    const QString &text, const QString &key)
{
    // UTF-8 cannot carry half a surrogate pair, so such text gives no rows instead of the hash of
    // altered text.
    if (JsonText::hasLoneSurrogate(text) || JsonText::hasLoneSurrogate(key))
        return {};
    const QByteArray bytes = text.toUtf8();
    const QString md5 = digest("MD5", bytes);
    QList<HashResultItem> rows {
        row(md5Lower(), md5, 128),
        row(md5Upper(), md5.toUpper(), 128),
        row(QStringLiteral("MD5 (16位中段)"), md5.mid(8, 16), 64),
        row(QStringLiteral("SHA-1"), digest("SHA1", bytes), 160),
        row(QStringLiteral("SHA-256"), digest("SHA256", bytes), 256),
        row(QStringLiteral("SHA-384"), digest("SHA384", bytes), 384),
        row(QStringLiteral("SHA-512"), digest("SHA512", bytes), 512),
    };
    if (!key.isEmpty()) {
        const QByteArray keyBytes = key.toUtf8();
        rows.append(row(QStringLiteral("HMAC-SHA256"), hmac("SHA256", keyBytes, bytes), 256));
        rows.append(row(QStringLiteral("HMAC-MD5"), hmac("MD5", keyBytes, bytes), 128));
    }
    return rows;
}

QString DevToolsService::notRegularFileError()
{
    return QStringLiteral("只能计算普通文件的哈希");
}

DevToolsService::FileHashOutcome DevToolsService::hashFile(
    const QString &path, const CancelFlag &cancel)
{
    FileHasher hasher;
    return hasher.run(path, cancel);
}

DevToolsService::CancelFlag DevToolsService::computeFileHashes(
    const QString &path, QObject *context, std::function<void(const FileHashOutcome &)> done)
{
    auto cancel = std::make_shared<std::atomic_bool>(false);
    // The reader stops within a chunk once the flag is set: when the one waiting for the outcome
    // goes, and when the application quits (its thread pool waits for running work).
    QObject::connect(context, &QObject::destroyed, [cancel] { cancel->store(true); });
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, context,
            [cancel] { cancel->store(true); });
    runInBackground(
        context, [path, cancel] { return hashFile(path, cancel); },
        [cancel, done = std::move(done)](const FileHashOutcome &outcome) {
            // The flag may have been set after the hashing finished, so it is tested again before
            // done is called.
            if (cancel->load() || outcome.cancelled)
                return;
            done(outcome);
        });
    return cancel;
}

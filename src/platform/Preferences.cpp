#include "platform/Preferences.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A preferences file is a few kilobytes; a larger one is not read.
constexpr qint64 kMostBytes = 16 * 1024 * 1024;
// How long a change waits for another process's write of the file.
constexpr int kLockWaitMs = 10000;

QString preferencesPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Kelo/preferences.ini"));
}

// The file's bytes: empty when there is no file yet; nothing when it cannot be read.
std::optional<QByteArray> readWhole(const QString &path, int *errorCode = nullptr)
{
    // Through a link, as QSettings reads it; a link to a file not made yet is no file yet.
    // Never waiting on a pipe named so.
    const RegularFile::OpenedDescriptor opened = RegularFile::openDescriptor(path);
    if (!opened.descriptor) {
        if (opened.systemError == ENOENT)
            return QByteArray();
        if (errorCode)
            *errorCode = opened.systemError != 0 ? opened.systemError : EINVAL;
        return std::nullopt;
    }
    QFile file;
    if (!file.open(opened.descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        if (errorCode)
            *errorCode = EIO;
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (bytes.size() > kMostBytes || file.error() != QFileDevice::NoError) {
        if (errorCode)
            *errorCode = bytes.size() > kMostBytes ? EFBIG : EIO;
        return std::nullopt;
    }
    return bytes;
}

// A private copy, every write checked: 0, or the error number of the write that failed.
int writeCopy(const QString &path, const QByteArray &bytes)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return errno;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        data += written;
        left -= written;
    }
    if (::close(descriptor) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// Whether a value read back from the INI file is the one QSettings was given: the file holds
// numbers and booleans as text, and a list of one item as that item.
bool readsBackAs(const QVariant &given, const QVariant &read)
{
    if (given.metaType() == read.metaType())
        return given == read;
    const int type = given.metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return given.toStringList() == read.toStringList();
    return read.metaType().id() == QMetaType::QString && given.canConvert<QString>()
        && given.toString() == read.toString();
}

// Whether the file QSettings wrote holds every value it held, and nothing else.
bool holdsTheSame(const QSettings &written, const QSettings &reread)
{
    QStringList keys = written.allKeys();
    QStringList readKeys = reread.allKeys();
    keys.sort();
    readKeys.sort();
    if (keys != readKeys)
        return false;
    for (const QString &key : std::as_const(keys)) {
        if (!readsBackAs(written.value(key), reread.value(key)))
            return false;
    }
    return true;
}

} // namespace

Preferences &Preferences::shared()
{
    static Preferences instance(preferencesPath());
    return instance;
}

Preferences::Preferences(const QString &filePath)
    : m_path(filePath)
{
    sync();
}

Preferences::~Preferences() = default;

QString Preferences::filePath() const
{
    return m_path;
}

bool Preferences::contains(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

QVariant Preferences::value(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || v.metaType().id() == QMetaType::QStringList)
        return std::nullopt;
    if (v.metaType().id() == QMetaType::QString || v.canConvert<QString>())
        return v.toString();
    return std::nullopt;
}

std::optional<QStringList> Preferences::stringList(const QString &key) const
{
    const QVariant v = value(key);
    // INI files store an empty list as "@Invalid()", which reads back as no value at all, and a
    // one-element list as a plain string.
    if (!v.isValid())
        return contains(key) ? std::optional(QStringList()) : std::nullopt;
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType().id() == QMetaType::QString)
        return QStringList { v.toString() };
    if (v.metaType().id() == QMetaType::QVariantList)
        return v.toStringList();
    return std::nullopt;
}

std::optional<bool> Preferences::boolean(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    const QString text = v.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return std::nullopt;
}

std::optional<qint64> Preferences::integer(const QString &key) const
{
    bool ok = false;
    const qint64 number = value(key).toString().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<double> Preferences::real(const QString &key) const
{
    bool ok = false;
    const double number = value(key).toString().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

WholeFile::Result Preferences::set(const QString &key, const QVariant &value)
{
    return write([&](QSettings &settings) { settings.setValue(key, value); });
}

WholeFile::Result Preferences::remove(const QString &key)
{
    return write([&](QSettings &settings) { settings.remove(key); });
}

WholeFile::Result Preferences::sync()
{
    const QMutexLocker lock(&m_mutex);
    int errorCode = 0;
    const std::optional<QByteArray> bytes = readWhole(m_path, &errorCode);
    if (!bytes) {
        if (!m_settings)
            m_settings = parsed(QByteArray());
        if (!m_settings)
            m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        return failure(
            WholeFile::describe(errorCode), errorCode, QStringLiteral("无法读取偏好设置"));
    }
    WholeFile::Result result;
    result.path = m_path;
    if (m_settings && *bytes == m_bytes)
        return result;
    std::unique_ptr<QSettings> settings = parsed(*bytes);
    if (!settings) // no private copy can be written: the file itself is parsed
        settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_settings = std::move(settings);
    m_bytes = *bytes;
    return result;
}

WholeFile::Result Preferences::write(const Change &change)
{
    const QMutexLocker guard(&m_mutex);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return failure(QStringLiteral("无法建立文件夹"));
    // The same lock as QSettings' own writes of the file take.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failure(QStringLiteral("偏好设置文件被占用或无法加锁"));
        // The lock file could not be made: the folder's own reason (a full disk, no right to
        // write), not a holder that is not there.
        const int cause = WholeFile::whyNotWritable(QFileInfo(m_path).absolutePath());
        return failure(cause != 0 ? WholeFile::describe(cause)
                                  : QStringLiteral("偏好设置文件被占用或无法加锁"),
            cause);
    }
    int errorCode = 0;
    const std::optional<QByteArray> current = readWhole(m_path, &errorCode);
    if (!current)
        return failure(WholeFile::describe(errorCode), errorCode);

    const QString staging = freshCopyName();
    if (staging.isEmpty())
        return failure(QStringLiteral("无法建立暂存文件夹"));
    if (const int error = writeCopy(staging, *current); error != 0) {
        QFile::remove(staging);
        return failure(WholeFile::describe(error), error);
    }
    QByteArray bytes;
    std::unique_ptr<QSettings> reread;
    bool same = false;
    {
        QSettings staged(staging, QSettings::IniFormat);
        change(staged);
        staged.sync();
        const std::optional<QByteArray> written
            = staged.status() == QSettings::AccessError ? std::nullopt : readWhole(staging);
        if (written) {
            bytes = *written;
            reread = parsed(bytes);
            // QSettings ends every line; a file cut short would end mid-line or miss values.
            same = reread && (bytes.isEmpty() || bytes.endsWith('\n'))
                && holdsTheSame(staged, *reread);
        }
    }
    QFile::remove(staging);
    QFile::remove(staging + QStringLiteral(".lock"));
    if (!same) // QSettings does not tell a failed write, as on a full disk
        return failure(QStringLiteral("写入的内容读回不完整（磁盘空间可能不足）"));
    WholeFile::Result result;
    result.path = m_path;
    if (bytes != *current) {
        result = WholeFile::replaceThroughLinks(m_path, bytes);
        if (!result.ok())
            return failure(result.error, result.errorCode);
    }
    m_settings = std::move(reread);
    m_bytes = bytes;
    return result;
}

WholeFile::Result Preferences::failure(
    const QString &error, int errorCode, const QString &what) const
{
    Log::failure(QStringLiteral("Preferences"),
        QStringLiteral("%1 %2: %3")
            .arg(what.isEmpty() ? QStringLiteral("无法保存偏好设置") : what, m_path, error));
    WholeFile::Result result;
    result.path = m_path;
    result.errorCode = errorCode;
    result.error = error;
    return result;
}

QString Preferences::freshCopyName()
{
    if (!m_work || !m_work->isValid())
        m_work = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("kelo-preferences-XXXXXX")));
    if (!m_work->isValid())
        return {};
    return m_work->filePath(QStringLiteral("%1.ini").arg(++m_copies));
}

std::unique_ptr<QSettings> Preferences::parsed(const QByteArray &bytes)
{
    const QString copy = freshCopyName();
    if (copy.isEmpty() || writeCopy(copy, bytes) != 0) {
        if (!copy.isEmpty())
            QFile::remove(copy);
        return nullptr;
    }
    auto settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // Parsed now; the copy is no longer read (nothing is ever written through these settings).
    settings->allKeys();
    QFile::remove(copy);
    return settings;
}

#include "features/servicemonitor/ServiceLogStore.h"

namespace {

// The length of the first piece of a long line: kMaxLineBytes, less the start of a UTF-8 sequence
// the bound would cut (bytes that are no UTF-8 are cut where the bound falls).
qsizetype pieceLength(QByteArrayView bytes)
{
    constexpr qsizetype bound = ServiceLogStore::kMaxLineBytes;
    if (bytes.size() <= bound)
        return bytes.size();
    const auto continues = [&](qsizetype at) { return (uchar(bytes[at]) & 0xC0) == 0x80; };
    qsizetype end = bound;
    while (end > bound - 3 && continues(end))
        --end;
    return continues(end) ? bound : end;
}

} // namespace

void ServiceLogStore::addLine(Log &log, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype length = pieceLength(bytes);
        log.lines.append(QString::fromUtf8(bytes.first(length)));
        bytes = bytes.sliced(length);
    }
}

void ServiceLogStore::dropOldest(Log &log)
{
    if (log.lines.size() > kMaxLines)
        log.lines.remove(0, log.lines.size() - kMaxLines);
}

void ServiceLogStore::appendOutput(const QString &id, const QByteArray &bytes)
{
    const QMutexLocker locker(&m_mutex);
    Log &log = m_logs[id];
    // Only the new bytes are searched: what was kept holds no line feed.
    const qsizetype firstFeed = bytes.indexOf('\n');
    const qsizetype keptBefore = log.unfinished.size();
    log.unfinished += bytes;
    const QByteArrayView kept(log.unfinished);
    qsizetype lineStart = 0;
    if (firstFeed >= 0) {
        for (qsizetype feed = keptBefore + firstFeed; feed >= 0;
             feed = log.unfinished.indexOf('\n', lineStart)) {
            addLine(log, kept.sliced(lineStart, feed - lineStart));
            lineStart = feed + 1;
        }
    }
    // An unfinished line past the bound gives its whole pieces now.
    while (kept.size() - lineStart > kMaxLineBytes) {
        const qsizetype length = pieceLength(kept.sliced(lineStart));
        log.lines.append(QString::fromUtf8(kept.sliced(lineStart, length)));
        lineStart += length;
    }
    log.unfinished.remove(0, lineStart);
    dropOldest(log);
}

void ServiceLogStore::finishOutput(const QString &id)
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_logs.find(id);
    if (found == m_logs.end() || found->unfinished.isEmpty())
        return;
    addLine(*found, found->unfinished);
    found->unfinished.clear();
    dropOldest(*found);
}

void ServiceLogStore::appendText(const QString &id, const QString &text)
{
    const QMutexLocker locker(&m_mutex);
    Log &log = m_logs[id];
    for (const QStringView piece : QStringView(text).split(QLatin1Char('\n'))) {
        if (!piece.isEmpty())
            log.lines.append(piece.toString());
    }
    dropOldest(log);
}

QStringList ServiceLogStore::lines(const QString &id) const
{
    const QMutexLocker locker(&m_mutex);
    return m_logs.value(id).lines;
}

void ServiceLogStore::clear(const QString &id)
{
    const QMutexLocker locker(&m_mutex);
    m_logs[id].lines.clear();
}

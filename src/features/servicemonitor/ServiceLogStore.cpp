#include "features/servicemonitor/ServiceLogStore.h"

#include <QStringDecoder>

void ServiceLogStore::addLines(Log &log, const QString &text)
{
    for (const QStringView piece : QStringView(text).split(QLatin1Char('\n'))) {
        if (!piece.isEmpty())
            log.lines.append(piece.toString());
    }
    if (log.lines.size() > kMaxLines)
        log.lines.remove(0, log.lines.size() - kMaxLines);
}

void ServiceLogStore::appendOutput(const QString &id, const QByteArray &bytes)
{
    const QMutexLocker locker(&m_mutex);
    Log &log = m_logs[id];
    log.unfinished += bytes;
    const qsizetype lastBreak = log.unfinished.lastIndexOf('\n');
    if (lastBreak < 0)
        return;
    // A line feed byte never stands inside a UTF-8 sequence: what precedes it decodes whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(QByteArrayView(log.unfinished).first(lastBreak + 1));
    log.unfinished.remove(0, lastBreak + 1);
    addLines(log, text);
}

void ServiceLogStore::finishOutput(const QString &id)
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_logs.find(id);
    if (found == m_logs.end() || found->unfinished.isEmpty())
        return;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(found->unfinished);
    found->unfinished.clear();
    addLines(*found, text);
}

void ServiceLogStore::appendText(const QString &id, const QString &text)
{
    const QMutexLocker locker(&m_mutex);
    addLines(m_logs[id], text);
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

/*
 * Runs one audio player at a time and mirrors its state for a view, announcing updates through
 * changed(). load() ends the previous playback, opens the file on a worker and, back on its own
 * thread, passes it to play(), which makes a player, hooks up its callbacks and starts it. A timer
 * then polls the player until stop(). A generation number, raised by every stop() and so by every
 * load(), discards opens that finish too late, and each callback checks that its player is still
 * the current one.
 */
#include "features/previews/AudioPreviewController.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>

AudioPreviewController::AudioPreviewController(PlaybackFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
    m_progress.setInterval(progressIntervalMs);
    connect(&m_progress, &QTimer::timeout, this, [this] { updateProgress(); });
}

// Stops while the members still exist, which clears the player's callbacks; they capture this.
AudioPreviewController::~AudioPreviewController()
{
    stop();
}

namespace {

struct OpenedMedia
{
    std::shared_ptr<QFile> file; // on the main thread's side already
    QString error;
};

} // namespace

void AudioPreviewController::load(const QString &path)
{
    stop();
    m_errorMessage.clear();
    // Taken after stop() has raised the number, so it marks this load; a later load or stop makes
    // the result below stale.
    const quint64 generation = m_generation;
    QThread *const mainThread = thread();
    m_opens.run(
        this,
        [path, mainThread] {
            RegularFile::Opened opened = RegularFile::open(path);
            // A QObject can only be pushed to another thread from the one it lives in, so the
            // worker must do this before handing the file over.
            if (opened.file)
                opened.file->moveToThread(mainThread);
            return OpenedMedia { std::shared_ptr<QFile>(std::move(opened.file)), opened.error };
        },
        [this, generation, path](const OpenedMedia &opened) {
            if (generation != m_generation)
                return;
            if (!opened.file) {
                qWarning().noquote()
                    << QStringLiteral("⚠️ 音频载入失败: ") + opened.error;
                // The text for something that is not a regular file is shown as it is; any other
                // reason goes to the log and the view gets the general failure text.
                m_errorMessage = opened.error == RegularFile::notRegularFileText()
                    ? opened.error
                    : m_failureMessage;
                emit changed();
                return;
            }
            play(opened.file, path);
        });
    emit changed();
}

void AudioPreviewController::play(const std::shared_ptr<QFile> &file, const QString &path)
{
    if (m_factory)
        m_player = m_factory();
    if (!m_player) {
        qWarning().noquote() << QStringLiteral(
            "⚠️ 音频载入失败: 没有可用的播放器");
        m_errorMessage = m_failureMessage;
        emit changed();
        return;
    }
    AudioPlayback *player = m_player.get();
    player->onDurationChanged = [this, player](double seconds) {
        // The comparison is written so that NaN fails it too. Zero, negative and infinite lengths
        // are ignored, leaving the last duration in place.
        if (player != m_player.get() || !(seconds > 0) || std::isinf(seconds))
            return;
        m_duration = seconds;
        emit changed();
    };
    player->onEnded = [this, player] {
        // A looping player starts over by itself, so reaching the end changes nothing then.
        if (player != m_player.get() || m_isLooping)
            return;
        m_isPlaying = false;
        m_currentTime = 0;
        emit changed();
    };
    player->onError = [this, player](const QString &reason) {
        if (player != m_player.get())
            return;
        qWarning().noquote() << QStringLiteral("⚠️ 音频载入失败: ") + reason;
        m_errorMessage = m_failureMessage;
        m_isPlaying = false;
        emit changed();
    };
    // The switches outlive a player, so each new one gets them before it loads and makes a sound.
    player->setMuted(m_isMuted);
    player->setVolume(m_isMuted ? 0 : m_volume);
    player->setLooping(m_isLooping);
    player->load(file, path);
    // load() may report an error before it returns, and a listener of changed() may call stop() in
    // response, which destroys the player; both are checked before the pointer is used again.
    if (!m_player || !m_errorMessage.isEmpty()) // failed at once
        return;
    player->play();
    m_isPlaying = true;
    m_progress.start();
    emit changed();
}

void AudioPreviewController::stop()
{
    ++m_generation;
    m_progress.stop();
    if (m_player) {
        // Moved out first, so hasPlayer() is already false while the player shuts down, and the
        // callbacks are cleared so that its stop() cannot reach back in here. It is destroyed at
        // the end of this block.
        std::unique_ptr<AudioPlayback> player = std::move(m_player);
        player->onDurationChanged = nullptr;
        player->onEnded = nullptr;
        player->onError = nullptr;
        player->stop();
    }
    if (m_isPlaying) {
        m_isPlaying = false;
        emit changed();
    }
}

// Flips the flag at once for a prompt display; the next poll replaces it with the player's own
// answer.
void AudioPreviewController::togglePlayPause()
{
    if (m_isPlaying) {
        if (m_player)
            m_player->pause();
        m_isPlaying = false;
    } else {
        if (m_player)
            m_player->play();
        m_isPlaying = true;
    }
    emit changed();
}

void AudioPreviewController::skipBackward()
{
    seekTo(std::max(0.0, m_currentTime - skipSeconds));
}

void AudioPreviewController::skipForward()
{
    // With a duration of 185, a skip from 180 lands on 185, not 190.
    seekTo(std::min(m_currentTime + skipSeconds, m_duration));
}

void AudioPreviewController::seek(double seconds)
{
    seekTo(seconds);
}

void AudioPreviewController::seekTo(double seconds)
{
    // Set here so that the view shows the target before the next poll. No range is applied;
    // callers keep the time within bounds.
    m_currentTime = seconds;
    if (m_player)
        m_player->setPosition(seconds);
    emit changed();
}

void AudioPreviewController::applyVolume()
{
    if (!m_player)
        return;
    m_player->setMuted(m_isMuted);
    // m_volume is left alone: at 0.6, muting sends 0 and unmuting sends 0.6 again.
    m_player->setVolume(m_isMuted ? 0 : m_volume);
}

void AudioPreviewController::setVolume(double level)
{
    m_volume = std::clamp(level, 0.0, 1.0);
    applyVolume();
    emit changed();
}

void AudioPreviewController::setMuted(bool muted)
{
    m_isMuted = muted;
    applyVolume();
    emit changed();
}

void AudioPreviewController::setLooping(bool looping)
{
    m_isLooping = looping;
    if (m_player)
        m_player->setLooping(looping);
    emit changed();
}

void AudioPreviewController::updateProgress()
{
    if (!m_player)
        return;
    const double position = m_player->position();
    // A player that has no position to give returns NaN, and the last known time then stays.
    if (!std::isnan(position))
        m_currentTime = position;
    m_isPlaying = m_player->isPlaying();
    emit changed();
}

QString AudioPreviewController::formatTime(double seconds)
{
    // Checked before the cast, which is undefined for NaN and infinity. Fractions are cut off:
    // 3725.9 becomes 3725 and reads "62:05".
    if (std::isnan(seconds) || std::isinf(seconds) || seconds < 0)
        return QStringLiteral("00:00");
    const long long whole = static_cast<long long>(seconds);
    return QString::asprintf("%02lld:%02lld", whole / 60, whole % 60);
}

#pragma once

#include "core/media/AudioPlayback.h"

#include "platform/BackgroundWork.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// The playback of the audio preview: loads one file and plays it at once, publishes the playing
// flag, position, duration, volume, mute and loop switches for the view, polls the position and
// playing flag from the player every 250 ms, and goes back to the start at the end unless it
// loops. Muting never changes the chosen volume. The file is opened off the main thread as a
// regular file only (platform/RegularFile) and the player reads that file: a FIFO or device named
// like a song gives "不是普通文件" and never reaches it. A file that cannot be played gives
// "无法播放此音频" (the reason goes to the log). The video preview plays through it as well, with
// its own failure text. Main thread only; stores nothing.
class QFile;

class AudioPreviewController final : public QObject
{
    Q_OBJECT

public:
    using PlaybackFactory = std::function<std::unique_ptr<AudioPlayback>()>;
    static constexpr int progressIntervalMs = 250;
    static constexpr double skipSeconds = 10;

    explicit AudioPreviewController(PlaybackFactory factory, QObject *parent = nullptr);
    ~AudioPreviewController() override;

    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    double volume() const { return m_volume; }
    bool isMuted() const { return m_isMuted; }
    bool isLooping() const { return m_isLooping; }
    // The failure text ("无法播放此音频" unless set) once the player reported it cannot play the
    // file, else empty.
    const QString &errorMessage() const { return m_errorMessage; }
    bool hasPlayer() const { return m_player != nullptr; }
    AudioPlayback *player() const { return m_player.get(); }
    void setFailureMessage(const QString &message) { m_failureMessage = message; }
    bool isProgressRunning() const { return m_progress.isActive(); }
    // The file asked for is being opened (the player follows).
    bool isOpening() const { return m_opens.isBusy(); }

    // Stops what plays, opens path off the main thread and starts playing it once open.
    void load(const QString &path);
    // Ends playback and lets the player go; the position, duration and switches stay.
    void stop();
    void togglePlayPause();
    // 10 s back, not below 0.
    void skipBackward();
    // 10 s forward, not beyond the duration.
    void skipForward();
    // To the time given (the slider keeps it within the file).
    void seek(double seconds);
    void setVolume(double level);
    void setMuted(bool muted);
    void setLooping(bool looping);
    // One poll of the player's position and playing flag.
    void updateProgress();

    // The time as "%02d:%02d" of whole minutes and seconds, minutes not folded into hours;
    // "00:00" for a negative, infinite or not-a-number value.
    static QString formatTime(double seconds);

signals:
    void changed();

private:
    void seekTo(double seconds);
    void applyVolume();
    void play(const std::shared_ptr<QFile> &file, const QString &path);

    PlaybackFactory m_factory;
    std::unique_ptr<AudioPlayback> m_player;
    QTimer m_progress;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    double m_volume = 1.0;
    bool m_isMuted = false;
    bool m_isLooping = false;
    QString m_errorMessage;
    QString m_failureMessage = QStringLiteral("无法播放此音频");
    quint64 m_generation = 0; // of the latest load or stop
    BackgroundWork m_opens;
};

// Part of the media module (core/media/MediaModule.h): the only code that calls QtMultimedia.

#include "core/media/MediaModule.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

namespace {

class MediaPlayerPlayback final : public AudioPlayback
{
public:
    MediaPlayerPlayback()
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [this](qint64 ms) {
            if (onDurationChanged && ms > 0)
                onDurationChanged(double(ms) / 1000.0);
        });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia && !m_looping && onEnded)
                    onEnded();
                if (status == QMediaPlayer::InvalidMedia && onError)
                    onError(m_player.errorString().isEmpty() ? QStringLiteral("无法识别的媒体格式")
                                                             : m_player.errorString());
            });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error != QMediaPlayer::NoError && onError)
                    onError(text);
            });
    }

    ~MediaPlayerPlayback() override
    {
        // No callback runs while the player goes.
        onDurationChanged = nullptr;
        onEnded = nullptr;
        onError = nullptr;
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
    }

    void load(const QString &path) override { m_player.setSource(QUrl::fromLocalFile(path)); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(double seconds) override
    {
        m_player.setPosition(qint64(std::llround(seconds * 1000)));
    }
    double position() const override { return double(m_player.position()) / 1000.0; }
    bool isPlaying() const override
    {
        return m_player.playbackState() == QMediaPlayer::PlayingState;
    }
    void setVolume(double level) override { m_output.setVolume(float(level)); }
    void setMuted(bool muted) override { m_output.setMuted(muted); }
    void setLooping(bool looping) override
    {
        m_looping = looping;
        m_player.setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    bool m_looping = false;
};

AudioPlayback *createPlayback()
{
    return new MediaPlayerPlayback;
}

const MediaModule::PlaybackFunctions functions { &createPlayback };

} // namespace

extern "C" const void *kelo_media_playback()
{
    return &functions;
}

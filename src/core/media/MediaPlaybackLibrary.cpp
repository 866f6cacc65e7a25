// Part of the media module (core/media/MediaModule.h): the only code that calls QtMultimedia.

#include "core/media/MediaModule.h"

#include "platform/RegularFile.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <cmath>

namespace {

// Written once for both interfaces: Base is AudioPlayback or VideoPlayback, so the video player
// inherits all the transport code and adds its view. Base depends on the template argument, hence
// the this-> before its callbacks.
template<typename Base> class MediaPlayerPlayback : public Base
{
public:
    MediaPlayerPlayback()
    {
        m_player.setAudioOutput(&m_output);
        // Qt counts in milliseconds, the callbacks in seconds: 2500 arrives as 2.5. A duration of
        // 0 means not known yet and is not passed on.
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [this](qint64 ms) {
            if (this->onDurationChanged && ms > 0)
                this->onDurationChanged(double(ms) / 1000.0);
        });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia && !m_looping && this->onEnded)
                    this->onEnded();
                // A bad file can reach onError from here and from errorOccurred below, so the
                // receiver must cope with hearing of one failure twice.
                if (status == QMediaPlayer::InvalidMedia && this->onError)
                    this->onError(m_player.errorString().isEmpty()
                            ? QStringLiteral("无法识别的媒体格式")
                            : m_player.errorString());
            });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error != QMediaPlayer::NoError && this->onError)
                    this->onError(text);
            });
    }

    ~MediaPlayerPlayback() override
    {
        // No callback runs while the player goes.
        this->onDurationChanged = nullptr;
        this->onEnded = nullptr;
        this->onError = nullptr;
        // Cut before stop() and setSource(), which can both emit signals into an object that is
        // half gone.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
        // Makes the player let go of the file's device while m_file still holds it open.
        m_player.setSource(QUrl());
    }

    void load(std::shared_ptr<QFile> file, const QString &path) override
    {
        // Comes before the new source is set, so that its first frame finds the flag already
        // reset.
        loading();
        // The player reads the opened file itself; the URL only names the format.
        const std::shared_ptr<QFile> previous = std::move(m_file);
        // The old file stays alive in previous until the player has switched devices; otherwise
        // the player would briefly point at a deleted QFile.
        m_file = std::move(file);
        m_player.setSourceDevice(m_file.get(), RegularFile::fileUrl(path));
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(double seconds) override
    {
        // Rounded to the nearest millisecond: 1.2346 seconds becomes 1235, where a plain cast
        // would give 1234.
        m_player.setPosition(qint64(std::llround(seconds * 1000)));
    }
    double position() const override { return double(m_player.position()) / 1000.0; }
    bool isPlaying() const override
    {
        return m_player.playbackState() == QMediaPlayer::PlayingState;
    }
    bool hasAudio() const override { return m_player.hasAudio(); }
    bool hasVideo() const override { return m_player.hasVideo(); }
    QSize videoSize() const override
    {
        // Without a resolution in the metadata the empty variant converts to an invalid QSize,
        // which counts as empty.
        return m_player.metaData().value(QMediaMetaData::Resolution).toSize();
    }
    void setVolume(double level) override { m_output.setVolume(float(level)); }
    void setMuted(bool muted) override { m_output.setMuted(muted); }
    void setLooping(bool looping) override
    {
        // Kept beside the player's own loop setting because the end-of-media handler reads it to
        // hold back onEnded.
        m_looping = looping;
        m_player.setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }

protected:
    // Called at the start of each load(), for a subclass to reset what it tracks per file.
    virtual void loading() { }

    std::shared_ptr<QFile> m_file; // read by the player: goes after it
    QMediaPlayer m_player;
    QAudioOutput m_output;
    bool m_looping = false;
};

class VideoPlayerPlayback final : public MediaPlayerPlayback<VideoPlayback>
{
public:
    VideoPlayerPlayback()
        : m_view(new QVideoWidget)
    {
        m_view->setAspectRatioMode(Qt::KeepAspectRatio);
        // Without auto fill the palette's black window colour below would not be painted behind
        // the picture.
        m_view->setAutoFillBackground(true);
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_view->setPalette(palette);
        m_player.setVideoOutput(m_view.data());
        // Frames may arrive on the decoder's thread: the player's thread hears of the first.
        QObject::connect(m_view->videoSink(), &QVideoSink::videoFrameChanged, &m_player,
            [this](const QVideoFrame &frame) {
                // An invalid frame carries no picture, so it must not use up the one notice per
                // load.
                if (m_hasFrame || !frame.isValid())
                    return;
                // Set before the callback, so a frame delivered while it runs does not announce
                // itself again.
                m_hasFrame = true;
                if (onFirstFrame)
                    onFirstFrame();
            });
    }

    // Runs before the base destructor, so the player still exists while the view is detached from
    // it.
    ~VideoPlayerPlayback() override
    {
        onFirstFrame = nullptr;
        if (m_view)
            QObject::disconnect(m_view->videoSink(), nullptr, &m_player, nullptr);
        m_player.setVideoOutput(nullptr);
        // A view with a parent is deleted by that parent; only one that was never placed is
        // deleted here. The QPointer is null if the view has already gone.
        if (m_view && !m_view->parent())
            delete m_view.data();
    }

    QWidget *view() override { return m_view.data(); }
    void setFullScreen(bool fullScreen) override
    {
        if (m_view)
            m_view->setFullScreen(fullScreen);
    }

private:
    void loading() override { m_hasFrame = false; }

    QPointer<QVideoWidget> m_view;
    bool m_hasFrame = false;
};

// The caller owns the result; MediaModule puts it in a unique_ptr at once.
AudioPlayback *createPlayback()
{
    return new MediaPlayerPlayback<AudioPlayback>;
}

VideoPlayback *createVideoPlayback()
{
    return new VideoPlayerPlayback;
}

const MediaModule::PlaybackFunctions functions { &createPlayback, &createVideoPlayback };

} // namespace

// C linkage keeps the symbol name plain, so it can be looked up by the text in
// MediaModule::playbackEntry; the two must stay equal.
extern "C" const void *kelo_media_playback()
{
    return &functions;
}

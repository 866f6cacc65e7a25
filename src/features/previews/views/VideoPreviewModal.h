#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AudioPreviewController;
class KeloState;
class PaintedButton;
class PlaybackControls;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class VideoPlayback;

// The video preview over the window: an 860 × 580 card with the name, the extension and the
// size, open and close; the picture (whole frame, aspect kept, on black) with controls of our
// own under it (until the first picture shows, "正在加载视频..." on black): play or pause, the seek
// slider (seeking when let go) with the position and the length, mute, the volume and full screen;
// and a footer with the path and reveal. It starts playing at once, and pauses and lets the player
// go when closed or hidden. A file that cannot be played shows "无法播放此视频" with "外部打开".
class VideoPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;
    using PlaybackFactory = std::function<std::unique_ptr<VideoPlayback>()>;

    // Plays through the media module; tests hand their own player in.
    VideoPreviewModal(KeloState &state, QWidget *parent);
    VideoPreviewModal(KeloState &state, PlaybackFactory factory, QWidget *parent);
    ~VideoPreviewModal() override;

    AudioPreviewController &controller() const { return *m_controller; }
    PreviewCardFrame *frame() const { return m_frame; }
    PlaybackControls &playback() const { return *m_playback; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLabel *loadingLabel() const { return m_loadingLabel; }
    PaintedButton *fullScreenButton() const { return m_fullScreen; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    void refresh();
    void close();

    PreviewsViewModel &m_previews;
    QPointer<QWidget> m_view; // the player's picture
    std::unique_ptr<AudioPreviewController> m_controller;
    PreviewCardFrame *m_frame = nullptr;
    QWidget *m_screen = nullptr;
    PlaybackControls *m_playback = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_loadingLabel = nullptr;
    bool m_hasPicture = false;
    PaintedButton *m_fullScreen = nullptr;
};

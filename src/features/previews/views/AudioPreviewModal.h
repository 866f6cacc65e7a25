#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class AudioPreviewController;
class KeloState;
class PaintedButton;
class PlaybackControls;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;

// The audio preview over the window: a 540 × 420 card with the name, the extension and the size;
// a stage with a record turning 1° every 50 ms while playing and 16 bars pulsing between two
// height tables; the progress slider (seeking when let go) with the position and the length; the
// loop switch, 10 s back, play or pause, 10 s forward, mute and the volume; and a footer with
// the path and reveal. Playback starts when shown and stops when the preview goes. A file that
// cannot be played shows "无法播放此音频" with "外部打开".
class AudioPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;

    // Plays through the media module; tests hand their own controller in.
    AudioPreviewModal(KeloState &state, QWidget *parent);
    AudioPreviewModal(
        KeloState &state, std::unique_ptr<AudioPreviewController> controller, QWidget *parent);
    ~AudioPreviewModal() override;

    AudioPreviewController &controller() const { return *m_controller; }
    PreviewCardFrame *frame() const { return m_frame; }
    PlaybackControls &playback() const { return *m_playback; }
    QLabel *errorLabel() const { return m_errorLabel; }
    double rotationDegrees() const { return m_rotation; }
    bool visualizerPulse() const { return m_pulse; }
    // The view timers' ticks (tests call them directly).
    void turnRecord();
    void pulseBars();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    class Stage;

    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    void refresh();
    void close();

    PreviewsViewModel &m_previews;
    std::unique_ptr<AudioPreviewController> m_controller;
    PreviewCardFrame *m_frame = nullptr;
    Stage *m_stage = nullptr;
    PlaybackControls *m_playback = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_errorRow = nullptr;
    PaintedButton *m_loop = nullptr;
    double m_rotation = 0;
    bool m_pulse = false;
    QTimer m_recordTimer;
    QTimer m_pulseTimer;
};

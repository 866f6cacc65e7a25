#pragma once

#include <QColor>
#include <QObject>

class AudioPreviewController;
class PaintedButton;
class QLabel;
class QSlider;
class QWidget;

// The playback controls the audio and video previews share, over one controller: play or pause
// (its tooltip saying which), the progress slider with the position and the length (the position
// follows a drag, the controller seeks when the slider is let go), mute (its symbol following the
// volume) and the volume slider. Each preview lays them out in its own rows; refresh() shows the
// controller's state.
class PlaybackControls final : public QObject
{
public:
    // The play button: a white symbol of symbolSize on fill, padded alike on every side.
    struct Look
    {
        qreal playSymbolSize = 14;
        qreal playPadding = 8;
        QColor playFill = QColor();
        int volumeWidth = 70;
    };

    // The controls are children of parent.
    PlaybackControls(AudioPreviewController &controller, const Look &look, QWidget *parent);

    PaintedButton *play() const { return m_play; }
    QSlider *progress() const { return m_progress; }
    QLabel *position() const { return m_position; }
    QLabel *duration() const { return m_duration; }
    PaintedButton *mute() const { return m_mute; }
    QSlider *volume() const { return m_volume; }

    void refresh();

private:
    AudioPreviewController &m_controller;
    PaintedButton *m_play = nullptr;
    QSlider *m_progress = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_duration = nullptr;
    PaintedButton *m_mute = nullptr;
    QSlider *m_volume = nullptr;
    bool m_isDragging = false;
};

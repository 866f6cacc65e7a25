#include "features/previews/views/PlaybackControls.h"

#include "features/previews/AudioPreviewController.h"
#include "features/previews/views/PreviewPieces.h"

#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlaybackSliderSteps = 1000; // per second

} // namespace

PlaybackControls::PlaybackControls(
    AudioPreviewController &controller, const Look &look, QWidget *parent)
    : QObject(parent)
    , m_controller(controller)
{
    m_play = PaintedButton::forCapsule(
        [this, look] {
            Painting::Capsule capsule
                = Painting::symbolCapsule(m_controller.isPlaying() ? QStringLiteral("pause.fill")
                                                                   : QStringLiteral("play.fill"),
                    look.playSymbolSize, Qt::white);
            capsule.padding
                = QMarginsF(look.playPadding, look.playPadding, look.playPadding, look.playPadding);
            capsule.fill = look.playFill;
            return capsule;
        },
        parent);
    connect(m_play, &PaintedButton::clicked, this, [this] { m_controller.togglePlayPause(); });

    m_progress = new QSlider(Qt::Horizontal, parent);
    m_progress->setRange(0, 10);
    connect(m_progress, &QSlider::sliderMoved, this, [this](int position) {
        m_isDragging = true;
        m_position->setText(
            AudioPreviewController::formatTime(double(position) / kPlaybackSliderSteps));
    });
    connect(m_progress, &QSlider::sliderReleased, this, [this] {
        m_controller.seek(double(m_progress->sliderPosition()) / kPlaybackSliderSteps);
        m_isDragging = false;
        refresh();
    });
    const QFont timeFont = PreviewPieces::monospaced(11, QFont::Medium);
    m_position = PreviewPieces::label(
        QStringLiteral("00:00"), timeFont, [] { return Theme::textSecondary(); }, parent);
    m_duration = PreviewPieces::label(
        QStringLiteral("00:00"), timeFont, [] { return Theme::textSecondary(); }, parent);

    m_mute = PaintedButton::forCapsule(
        [this] {
            const bool muted = m_controller.isMuted();
            const QString symbol = muted      ? QStringLiteral("speaker.slash.fill")
                : m_controller.volume() > 0.5 ? QStringLiteral("speaker.wave.3.fill")
                                              : QStringLiteral("speaker.wave.1.fill");
            return Painting::symbolCapsule(
                symbol, 14, muted ? Theme::warning() : Theme::textSecondary());
        },
        parent);
    connect(m_mute, &PaintedButton::clicked, this,
        [this] { m_controller.setMuted(!m_controller.isMuted()); });
    m_volume = new QSlider(Qt::Horizontal, parent);
    m_volume->setRange(0, 100);
    m_volume->setFixedWidth(look.volumeWidth);
    connect(m_volume, &QSlider::valueChanged, this,
        [this](int value) { m_controller.setVolume(value / 100.0); });
}

void PlaybackControls::refresh()
{
    const double duration = m_controller.duration();
    m_progress->setRange(0, int(std::lround(std::max(duration, 0.01) * kPlaybackSliderSteps)));
    if (!m_isDragging) {
        const QSignalBlocker blocker(m_progress);
        m_progress->setValue(int(std::lround(m_controller.currentTime() * kPlaybackSliderSteps)));
        m_position->setText(AudioPreviewController::formatTime(m_controller.currentTime()));
    }
    m_duration->setText(AudioPreviewController::formatTime(duration));
    {
        const QSignalBlocker blocker(m_volume);
        m_volume->setValue(int(std::lround(m_controller.volume() * 100)));
    }
    m_play->setToolTip(
        m_controller.isPlaying() ? QStringLiteral("暂停播放") : QStringLiteral("开始播放"));
    m_play->refresh();
    m_mute->refresh();
}

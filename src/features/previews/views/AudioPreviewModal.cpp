/*
 * Shows the audio preview as a card with a turning record, moving bars and playback controls. The
 * controller owns the playback state: buttons ask it to change, and its changed signal leads to
 * refresh(), which brings the widgets up to date. Two timers drive the animation separately and do
 * nothing while playback is paused. The stage keeps no playing state of its own but reads
 * rotation, pulse and playback from the modal as it paints.
 */
#include "features/previews/views/AudioPreviewModal.h"

#include "features/previews/AudioPreviewController.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PlaybackControls.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/media/MediaModule.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kDarkGreen(0x1B, 0x5E, 0x20);

// The bar heights while playing, one table per pulse.
constexpr qreal kPulseHeights[16]
    = { 10, 18, 24, 14, 20, 8, 22, 16, 12, 24, 18, 10, 20, 14, 22, 8 };
// The second shape of the bars. Playback alternates between the two tables, so both need an entry
// for each of the 16 bars.
constexpr qreal kRestHeights[16] = { 16, 10, 14, 22, 8, 18, 12, 24, 20, 10, 14, 22, 8, 18, 12, 16 };

// Takes a brightness from 0 for black to 1 for white.
QColor grey(qreal white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}

} // namespace

// The turning record and the bars under it.
class AudioPreviewModal::Stage final : public QWidget
{
public:
    Stage(AudioPreviewModal &modal, QWidget *parent)
        : QWidget(parent)
        , m_modal(modal)
    {
        // Shorter than the 200 ms between pulses, so a morph normally ends before the next one
        // begins.
        m_morph.setDuration(180);
        m_morph.setEasingCurve(QEasingCurve::InOutQuad);
        m_morph.setStartValue(0.0);
        m_morph.setEndValue(1.0);
        connect(&m_morph, &QVariantAnimation::valueChanged, this, [this] { update(); });
        Painting::repaintOnThemeChange(this);
    }

    // The bars go from what they show now to the other table.
    void morph()
    {
        // The heights must be read before the animation stops: barHeight() blends only while it
        // runs, and afterwards it would return the target, making the bars jump.
        for (int i = 0; i < 16; ++i)
            m_from[i] = barHeight(i);
        m_morph.stop();
        m_morph.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::panelBackground());
        // The record's 150, a gap of 16 and the tallest bar's 24 make 190, which is centred as one
        // block. In a stage 300 high the block starts at 55 and the record's centre lies at 130.
        const qreal blockHeight = 150 + 16 + 24;
        const QPointF centre(width() / 2.0, (height() - blockHeight) / 2.0 + 75);

        painter.save();
        // Moving the origin to the record's centre makes the rotation turn it in place; all its
        // parts are then drawn around (0, 0).
        painter.translate(centre);
        painter.rotate(m_modal.rotationDegrees());
        Painting::Shadow shadow;
        shadow.color = QColor(0, 0, 0, 64);
        shadow.blurRadius = 8;
        shadow.offset = QPointF(0, 4);
        Painting::paintShadow(painter, QRectF(-70, -70, 140, 140), 70, shadow);
        // The colours start at the focal radius of 20 and end at 75, so the stop at 0.33 falls
        // near radius 38. The drawn disc ends at 70, just before the last stop.
        QRadialGradient disc(QPointF(0, 0), 75, QPointF(0, 0), 20);
        disc.setColorAt(0, grey(0.18));
        disc.setColorAt(0.33, grey(0.08));
        disc.setColorAt(0.66, grey(0.15));
        disc.setColorAt(1, grey(0.05));
        painter.setBrush(disc);
        painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
        painter.drawEllipse(QPointF(0, 0), 70, 70);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 31), 0.8));
        painter.drawEllipse(QPointF(0, 0), 50, 50);
        painter.drawEllipse(QPointF(0, 0), 35, 35);
        // The diagonal gradient and the note on the label are not symmetrical, which is what makes
        // the turning visible.
        QLinearGradient label(QPointF(-22, -22), QPointF(22, 22));
        label.setColorAt(0, kGreen);
        label.setColorAt(1, kDarkGreen);
        painter.setPen(Qt::NoPen);
        painter.setBrush(label);
        painter.drawEllipse(QPointF(0, 0), 22, 22);
        Painting::paintSymbol(painter, QRectF(-9, -9, 18, 18), QStringLiteral("music.note"),
            QColor(255, 255, 255, 230));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(0, 0), 4, 4);
        // Drops the translation and rotation, so the bars below stay upright and use widget
        // coordinates again.
        painter.restore();

        const bool playing = m_modal.controller().isPlaying();
        painter.setOpacity(playing ? 1.0 : 0.35);
        // 16 bars of 3 with 15 gaps of 4 make 108, and each bar starts 7 after the one before. The
        // first starts 54 left of the centre and the last ends 54 right of it.
        const qreal barsWidth = 16 * 3 + 15 * 4;
        // The bars stand on this line and grow upwards. For the stage 300 high it is 130 + 75 + 16
        // + 24 = 245, the bottom of the centred block.
        const qreal baseline = centre.y() + 75 + 16 + 24;
        for (int i = 0; i < 16; ++i) {
            const qreal barHeightNow = barHeight(i);
            const QRectF bar(
                centre.x() - barsWidth / 2 + i * 7, baseline - barHeightNow, 3, barHeightNow);
            QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
            fill.setColorAt(0, Theme::accent());
            fill.setColorAt(1, kGreen);
            painter.setBrush(fill);
            painter.drawRoundedRect(bar, 1.5, 1.5);
        }
    }

private:
    qreal target(int index) const
    {
        // While nothing plays, the bars all shrink to the same low stub, whichever pulse is
        // current.
        if (!m_modal.controller().isPlaying())
            return 4;
        return m_modal.visualizerPulse() ? kPulseHeights[index % 16] : kRestHeights[index % 16];
    }

    qreal barHeight(int index) const
    {
        // Outside a morph the bars sit exactly at their target, so a change between playing and
        // paused shows at the next repaint.
        if (m_morph.state() != QAbstractAnimation::Running)
            return target(index);
        const qreal t = m_morph.currentValue().toReal();
        // The target is looked up at every frame, so a morph follows a pulse flipped after it
        // began. From 10 towards 16, a progress of 0.5 gives 13.
        return m_from[index] + (target(index) - m_from[index]) * t;
    }

    AudioPreviewModal &m_modal;
    QVariantAnimation m_morph;
    qreal m_from[16] = {};
};

// Supplies a controller with the application's real playback. The other constructor takes
// ownership of whichever controller it is given.
AudioPreviewModal::AudioPreviewModal(KeloState &state, QWidget *parent)
    : AudioPreviewModal(
        state, std::make_unique<AudioPreviewController>(&MediaModule::createPlayback), parent)
{ }

AudioPreviewModal::AudioPreviewModal(
    KeloState &state, std::unique_ptr<AudioPreviewController> controller, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_controller(std::move(controller))
{
    m_frame = PreviewCardFrame::fill(this,
        { QSize(540, 420), 0.35, 0.65, [] { return Theme::cardBackground(); },
            [] { return Theme::contentBackground(); } });
    m_frame->setHeader(makeHeader());
    // Creates the stage, error row, loop button and playback controls that refresh() uses without
    // null checks, so it has to come before the first refresh.
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    PreviewPieces::closeOnEscape(this, [this] { close(); });
    // Connected before the file is loaded, so changes signalled during loading already reach the
    // widgets.
    connect(m_controller.get(), &AudioPreviewController::changed, this, [this] { refresh(); });
    m_recordTimer.setInterval(50);
    connect(&m_recordTimer, &QTimer::timeout, this, [this] { turnRecord(); });
    m_pulseTimer.setInterval(200);
    connect(&m_pulseTimer, &QTimer::timeout, this, [this] { pulseBars(); });
    // Both timers run for the whole life of the modal; their handlers check for playback
    // themselves, so pausing and resuming need no timer handling.
    m_recordTimer.start();
    m_pulseTimer.start();
    if (const std::optional<PreviewFile> item = m_previews.previewingAudioItem())
        m_controller->load(item->path);
    // Sets the initial texts and hides the empty error row even when there was no item to load.
    refresh();
}

AudioPreviewModal::~AudioPreviewModal()
{
    m_controller->stop();
}

void AudioPreviewModal::hideEvent(QHideEvent *event)
{
    // Hiding by any route, not just through close(), ends the sound.
    m_controller->stop();
    QWidget::hideEvent(event);
}

void AudioPreviewModal::close()
{
    // Playback stops before the view model is told to close the preview, so the sound does not
    // depend on when this widget goes away.
    m_controller->stop();
    m_previews.closePreview(PreviewKind::audio);
}

void AudioPreviewModal::turnRecord()
{
    if (!m_controller->isPlaying())
        return;
    // One degree per 50 ms tick is a full turn in 18 seconds. The remainder keeps the angle below
    // 360: 359 + 1 becomes 0.
    m_rotation = std::fmod(m_rotation + 1, 360.0);
    m_stage->update();
}

void AudioPreviewModal::pulseBars()
{
    if (!m_controller->isPlaying())
        return;
    // The morph has to record the present heights before the pulse flips. In the other order its
    // starting heights would come from the new table, leaving nothing to animate.
    m_stage->morph();
    m_pulse = !m_pulse;
    m_stage->update();
}

QWidget *AudioPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto *badge = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule
                = Painting::symbolCapsule(QStringLiteral("music.note"), 14, kGreen);
            capsule.padding = QMarginsF(5, 5, 5, 5);
            capsule.fill = Painting::withOpacity(kGreen, 0.12);
            return capsule;
        },
        header);
    // The badge is only decoration, so mouse events pass through it although it is built from a
    // button class.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge);
    const std::optional<PreviewFile> item = m_previews.previewingAudioItem();
    if (item) {
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(13, QFont::DemiBold), [] { return Theme::textPrimary(); },
            header);
        // An explicit minimum replaces the one the label would ask for, so a long name can be
        // squeezed and the buttons keep their room.
        name->setMinimumWidth(40);
        row->addWidget(name, 1);
        row->addWidget(PreviewPieces::label(
            item->fileExtension.toUpper() + QStringLiteral(" · ") + item->formattedSize(),
            Painting::font(10, QFont::Bold), [] { return kGreen; }, header));
    } else {
        // Takes the place of the stretching name, so the buttons stay at the right edge without an
        // item.
        row->addStretch(1);
    }
    PaintedButton *open = PreviewPieces::mutedButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 11, 3,
        [] { return Theme::textPrimary(); }, header);
    open->setToolTip(QStringLiteral("使用系统默认音乐播放器打开"));
    connect(open, &PaintedButton::clicked, this, [this] {
        // The item is looked up at the click, not kept from construction, and a click without one
        // does nothing.
        if (const std::optional<PreviewFile> item = m_previews.previewingAudioItem())
            m_previews.openInDefaultApp(*item);
    });
    row->addWidget(open);
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    row->addWidget(closeButton);
    return header;
}

QWidget *AudioPreviewModal::makeBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stage = new Stage(*this, body);
    // The stage alone has a stretch factor, so it takes the spare height while the error row and
    // controls keep theirs.
    column->addWidget(m_stage, 1);

    m_errorRow = new QWidget(body);
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(20, 6, 20, 0);
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(12), [] { return Theme::warning(); }, m_errorRow);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_errorLabel);
    errorLayout->addStretch(1);
    column->addWidget(m_errorRow);

    auto *controls = new QWidget(body);
    auto *controlsColumn = new QVBoxLayout(controls);
    controlsColumn->setContentsMargins(20, 12, 20, 12);
    controlsColumn->setSpacing(12);
    // One object supplies the slider, times, play, mute and volume widgets; the layouts below only
    // decide where each of them sits.
    m_playback = new PlaybackControls(*m_controller,
        { .playSymbolSize = 18, .playPadding = 13, .playFill = kGreen, .volumeWidth = 60 },
        controls);
    auto *progressColumn = new QVBoxLayout;
    progressColumn->setSpacing(4);
    progressColumn->addWidget(m_playback->progress());
    auto *times = new QHBoxLayout;
    times->addWidget(m_playback->position());
    times->addStretch(1);
    times->addWidget(m_playback->duration());
    progressColumn->addLayout(times);
    controlsColumn->addLayout(progressColumn);

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    m_loop = PaintedButton::forCapsule(
        [this] {
            // Symbol, colour and fill are all derived from the controller when the capsule is
            // built, so the button holds no loop state that could drift from it.
            const bool looping = m_controller->isLooping();
            Painting::Capsule capsule = Painting::symbolCapsule(
                looping ? QStringLiteral("repeat.1") : QStringLiteral("repeat"), 14,
                looping ? kGreen : Theme::textTertiary());
            capsule.padding = QMarginsF(7, 7, 7, 7);
            capsule.fill = looping ? Painting::withOpacity(kGreen, 0.12) : QColor(Qt::transparent);
            return capsule;
        },
        controls);
    connect(m_loop, &PaintedButton::clicked, this,
        [this] { m_controller->setLooping(!m_controller->isLooping()); });
    row->addWidget(m_loop);
    row->addStretch(1);
    // The inner function copies the symbol because it is kept by the button and outlives this
    // call; a reference would dangle.
    const auto roundButton = [controls](const QString &symbol) {
        return PaintedButton::forCapsule(
            [symbol] {
                Painting::Capsule capsule
                    = Painting::symbolCapsule(symbol, 16, Theme::textPrimary());
                capsule.padding = QMarginsF(8, 8, 8, 8);
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            controls);
    };
    PaintedButton *back = roundButton(QStringLiteral("gobackward.10"));
    back->setToolTip(QStringLiteral("快退 10 秒"));
    // The skip buttons are wired straight to the controller, so any visible effect comes back
    // through its changed signal.
    connect(
        back, &PaintedButton::clicked, m_controller.get(), &AudioPreviewController::skipBackward);
    row->addWidget(back);
    row->addWidget(m_playback->play());
    PaintedButton *forward = roundButton(QStringLiteral("goforward.10"));
    forward->setToolTip(QStringLiteral("快进 10 秒"));
    connect(
        forward, &PaintedButton::clicked, m_controller.get(), &AudioPreviewController::skipForward);
    row->addWidget(forward);
    row->addStretch(1);
    row->addWidget(m_playback->mute());
    row->addWidget(m_playback->volume());
    controlsColumn->addLayout(row);
    column->addWidget(controls);
    return body;
}

QWidget *AudioPreviewModal::makeFooter()
{
    return PreviewPieces::pathFooter(m_previews.previewingAudioItem(), {}, m_previews).widget;
}

// Runs once at construction and then on every controller change. It rereads everything instead of
// tracking what changed, so it can be called at any time after the body exists.
void AudioPreviewModal::refresh()
{
    m_playback->refresh();
    m_errorLabel->setText(m_controller->errorMessage());
    // The row is visible only while there is an error text, so it takes no height in normal
    // playback and disappears again once the error is cleared.
    m_errorRow->setVisible(!m_controller->errorMessage().isEmpty());
    m_loop->setToolTip(m_controller->isLooping() ? QStringLiteral("单曲循环：开")
                                                 : QStringLiteral("单曲循环：关"));
    m_loop->refresh();
    m_stage->update();
}

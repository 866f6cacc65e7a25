#include "features/previews/views/VideoPreviewModal.h"

#include "features/previews/AudioPreviewController.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/media/MediaModule.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kBlue(0x19, 0x76, 0xD2);
constexpr int kVideoPreviewModalSliderSteps = 1000; // per second

} // namespace

VideoPreviewModal::VideoPreviewModal(KeloState &state, QWidget *parent)
    : VideoPreviewModal(state, &MediaModule::createVideoPlayback, parent)
{ }

VideoPreviewModal::VideoPreviewModal(KeloState &state, PlaybackFactory factory, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    // One player for the modal's life: its view sits in the card.
    std::unique_ptr<VideoPlayback> made = factory ? factory() : nullptr;
    m_view = made ? made->view() : nullptr;
    if (made) {
        made->onFirstFrame = [this] {
            m_hasPicture = true;
            refresh();
        };
    }
    auto shared = std::make_shared<std::unique_ptr<VideoPlayback>>(std::move(made));
    m_controller = std::make_unique<AudioPreviewController>(
        [shared]() -> std::unique_ptr<AudioPlayback> { return std::move(*shared); });
    m_controller->setFailureMessage(QStringLiteral("无法播放此视频"));

    m_frame = PreviewCardFrame::fill(this,
        { QSize(860, 580), 0.40, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::contentBackground(); } });
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    PreviewPieces::closeOnEscape(this, [this] { close(); });
    connect(m_controller.get(), &AudioPreviewController::changed, this, [this] { refresh(); });
    if (const std::optional<PreviewFile> item = m_previews.previewingVideoItem())
        m_controller->load(item->path);
    refresh();
}

VideoPreviewModal::~VideoPreviewModal()
{
    // The player goes before the card that holds its view.
    m_controller->stop();
    m_controller.reset();
}

void VideoPreviewModal::hideEvent(QHideEvent *event)
{
    if (m_controller->isPlaying())
        m_controller->togglePlayPause();
    QWidget::hideEvent(event);
}

void VideoPreviewModal::close()
{
    m_controller->stop();
    m_previews.closePreview(PreviewKind::video);
}

QWidget *VideoPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto *badge = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule
                = Painting::symbolCapsule(QStringLiteral("video.fill"), 13, kBlue);
            capsule.padding = QMarginsF(5.5, 5.5, 5.5, 5.5);
            capsule.fill = Painting::withOpacity(kBlue, 0.12);
            return capsule;
        },
        header);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge);
    const std::optional<PreviewFile> item = m_previews.previewingVideoItem();
    if (item) {
        QLabel *name = PreviewPieces::label(item->name, Painting::font(13, QFont::DemiBold),
            [] { return Theme::textPrimary(); }, header);
        name->setMinimumWidth(40);
        row->addWidget(name, 1);
        row->addWidget(PreviewPieces::label(item->fileExtension.toUpper(),
            PreviewPieces::monospaced(10, QFont::Bold), [] { return kBlue; }, header));
        row->addWidget(PreviewPieces::label(item->formattedSize(),
            PreviewPieces::monospaced(10, QFont::DemiBold), [] { return Theme::textSecondary(); },
            header));
    } else {
        row->addStretch(1);
    }
    PaintedButton *open = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
        QStringLiteral("外部打开"), 11, 3, [] { return Theme::textPrimary(); }, header);
    open->setToolTip(QStringLiteral("使用系统默认播放器打开"));
    connect(open, &PaintedButton::clicked, this, [this] {
        if (const std::optional<PreviewFile> item = m_previews.previewingVideoItem())
            m_previews.openInDefaultApp(*item);
    });
    row->addWidget(open);
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    row->addWidget(closeButton);
    return header;
}

QWidget *VideoPreviewModal::makeBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_screen = new QWidget(body);
    m_screen->setAutoFillBackground(true);
    QPalette palette = m_screen->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_screen->setPalette(palette);
    auto *screen = new QStackedLayout(m_screen);
    screen->setStackingMode(QStackedLayout::StackAll);
    auto *error = new QWidget(m_screen);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(13), [] { return QColor(Qt::white); }, error);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
        QStringLiteral("外部打开"), 12, 4, [] { return Theme::textSecondary(); }, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        if (const std::optional<PreviewFile> item = m_previews.previewingVideoItem())
            m_previews.openInDefaultApp(*item);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    screen->addWidget(error);
    // Until the first picture, black with a line of text rather than an empty view, which may
    // show what lies beneath the window for the seconds the decoder takes to start.
    m_loadingLabel = PreviewPieces::label(QStringLiteral("正在加载视频..."), Painting::font(13),
        [] { return QColor(Qt::white); }, m_screen);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    screen->addWidget(m_loadingLabel);
    if (m_view)
        screen->addWidget(m_view);
    column->addWidget(m_screen, 1);

    auto *controls = new QWidget(body);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    m_play = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule capsule = Painting::symbolCapsule(m_controller->isPlaying()
                    ? QStringLiteral("pause.fill")
                    : QStringLiteral("play.fill"),
                14, Qt::white);
            capsule.padding = QMarginsF(8, 8, 8, 8);
            capsule.fill = kBlue;
            return capsule;
        },
        controls);
    connect(m_play, &PaintedButton::clicked, this, [this] { m_controller->togglePlayPause(); });
    row->addWidget(m_play);
    const QFont timeFont = PreviewPieces::monospaced(11, QFont::Medium);
    m_position = PreviewPieces::label(
        QStringLiteral("00:00"), timeFont, [] { return Theme::textSecondary(); }, controls);
    row->addWidget(m_position);
    m_progress = new QSlider(Qt::Horizontal, controls);
    m_progress->setRange(0, 10);
    connect(m_progress, &QSlider::sliderMoved, this, [this](int position) {
        m_isDragging = true;
        m_position->setText(
            AudioPreviewController::formatTime(double(position) / kVideoPreviewModalSliderSteps));
    });
    connect(m_progress, &QSlider::sliderReleased, this, [this] {
        m_controller->seek(double(m_progress->sliderPosition()) / kVideoPreviewModalSliderSteps);
        m_isDragging = false;
        refresh();
    });
    row->addWidget(m_progress, 1);
    m_duration = PreviewPieces::label(
        QStringLiteral("00:00"), timeFont, [] { return Theme::textSecondary(); }, controls);
    row->addWidget(m_duration);
    m_mute = PaintedButton::forCapsule(
        [this] {
            const bool muted = m_controller->isMuted();
            const QString symbol = muted ? QStringLiteral("speaker.slash.fill")
                : m_controller->volume() > 0.5 ? QStringLiteral("speaker.wave.3.fill")
                                               : QStringLiteral("speaker.wave.1.fill");
            return Painting::symbolCapsule(
                symbol, 14, muted ? Theme::warning() : Theme::textSecondary());
        },
        controls);
    connect(m_mute, &PaintedButton::clicked, this,
        [this] { m_controller->setMuted(!m_controller->isMuted()); });
    row->addWidget(m_mute);
    m_volume = new QSlider(Qt::Horizontal, controls);
    m_volume->setRange(0, 100);
    m_volume->setFixedWidth(70);
    connect(m_volume, &QSlider::valueChanged, this,
        [this](int value) { m_controller->setVolume(value / 100.0); });
    row->addWidget(m_volume);
    m_fullScreen = PaintedButton::forCapsule(
        [] {
            return Painting::symbolCapsule(QStringLiteral("arrow.up.left.and.arrow.down.right"), 14,
                Theme::textSecondary());
        },
        controls);
    m_fullScreen->setToolTip(QStringLiteral("全屏"));
    connect(m_fullScreen, &PaintedButton::clicked, this, [this] {
        // The controller's player is the one made above while it plays.
        if (auto *player = static_cast<VideoPlayback *>(m_controller->player()))
            player->setFullScreen(true);
    });
    row->addWidget(m_fullScreen);
    column->addWidget(controls);
    return body;
}

QWidget *VideoPreviewModal::makeFooter()
{
    return PreviewPieces::pathFooter(m_previews.previewingVideoItem(), {}, m_previews).widget;
}

void VideoPreviewModal::refresh()
{
    const double duration = m_controller->duration();
    m_progress->setRange(
        0, int(std::lround(std::max(duration, 0.01) * kVideoPreviewModalSliderSteps)));
    if (!m_isDragging) {
        const QSignalBlocker blocker(m_progress);
        m_progress->setValue(
            int(std::lround(m_controller->currentTime() * kVideoPreviewModalSliderSteps)));
        m_position->setText(AudioPreviewController::formatTime(m_controller->currentTime()));
    }
    m_duration->setText(AudioPreviewController::formatTime(duration));
    {
        const QSignalBlocker blocker(m_volume);
        m_volume->setValue(int(std::lround(m_controller->volume() * 100)));
    }
    const bool failed = !m_controller->errorMessage().isEmpty();
    m_errorLabel->setText(m_controller->errorMessage());
    m_errorLabel->parentWidget()->setVisible(failed);
    m_loadingLabel->setVisible(!failed && !m_hasPicture);
    if (m_view)
        m_view->setVisible(!failed && m_hasPicture);
    m_play->setToolTip(m_controller->isPlaying() ? QStringLiteral("暂停播放") : QStringLiteral("开始播放"));
    for (PaintedButton *button : { m_play, m_mute })
        button->refresh();
}

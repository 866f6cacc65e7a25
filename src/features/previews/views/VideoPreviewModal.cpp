/*
 * Shows a video in a card over its parent, with playback controls below a black screen area and a
 * path footer. One player is made at construction, and its view is kept as a raw pointer for the
 * layout while ownership passes to the playback controller. State flows one way: the controller's
 * change signal and the player's first-frame callback both end in refresh(), which decides whether
 * the error, the loading text or the picture shows. The controller must exist before the body is
 * built, and the body before anything is loaded, because refresh() uses the widgets without
 * checking them.
 */
#include "features/previews/views/VideoPreviewModal.h"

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
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QColor kBlue(0x19, 0x76, 0xD2);

} // namespace

// Delegates with the media module's own player factory; the other constructor takes any factory,
// even an empty one, which leaves the modal without a player or view.
VideoPreviewModal::VideoPreviewModal(KeloState &state, QWidget *parent)
    : VideoPreviewModal(state, &MediaModule::createVideoPlayback, parent)
{ }

VideoPreviewModal::VideoPreviewModal(KeloState &state, PlaybackFactory factory, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    // One player for the modal's life: its view sits in the card.
    std::unique_ptr<VideoPlayback> made = factory ? factory() : nullptr;
    // Must be read before the pointer is moved away below. The move passes on ownership but leaves
    // the player where it is, so this view pointer stays good afterwards.
    m_view = made ? made->view() : nullptr;
    if (made) {
        made->onFirstFrame = [this] {
            m_hasPicture = true;
            refresh();
        };
    }
    // The shared holder makes the lambda copyable, which a captured unique_ptr would not. The
    // player can be handed over once: the first call empties the holder, and a second call would
    // return null.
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
    // Connected before load() so that a failure reported during loading already reaches the
    // labels. The refresh() at the end sets the first state even if no signal came.
    connect(m_controller.get(), &AudioPreviewController::changed, this, [this] { refresh(); });
    if (const std::optional<PreviewFile> item = m_previews.previewingVideoItem())
        m_controller->load(item->path);
    refresh();
}

VideoPreviewModal::~VideoPreviewModal()
{
    // The player goes before the card that holds its view.
    m_controller->stop();
    // Reset explicitly while the child widgets still exist; QWidget's destructor deletes them only
    // after this body has run. The first-frame callback also captures this modal, so the player
    // must not outlive it.
    m_controller.reset();
}

void VideoPreviewModal::hideEvent(QHideEvent *event)
{
    // The controller is asked to toggle, not to pause, so the check is needed: without it, hiding
    // a paused video would start it.
    if (m_controller->isPlaying())
        m_controller->togglePlayPause();
    QWidget::hideEvent(event);
}

// Hides QWidget::close(), which is not virtual, so a call through a QWidget pointer does not come
// here. It stops playback and reports to the view model; it neither hides nor deletes the widget
// itself.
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
    // The name, extension and size are read once, while the header is built. The open button asks
    // the view model again on each click and does nothing if no video is being previewed by then.
    const std::optional<PreviewFile> item = m_previews.previewingVideoItem();
    if (item) {
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(13, QFont::DemiBold), [] { return Theme::textPrimary(); },
            header);
        name->setMinimumWidth(40);
        row->addWidget(name, 1);
        row->addWidget(PreviewPieces::label(
            item->fileExtension.toUpper(), PreviewPieces::monospaced(10, QFont::Bold),
            [] { return kBlue; }, header));
        row->addWidget(PreviewPieces::label(
            item->formattedSize(), PreviewPieces::monospaced(10, QFont::DemiBold),
            [] { return Theme::textSecondary(); }, header));
    } else {
        // Takes the place of the stretching name, so the buttons stay at the right edge without an
        // item.
        row->addStretch(1);
    }
    PaintedButton *open = PreviewPieces::mutedButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 11, 3,
        [] { return Theme::textPrimary(); }, header);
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
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // black set below would not appear.
    m_screen->setAutoFillBackground(true);
    QPalette palette = m_screen->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_screen->setPalette(palette);
    auto *screen = new QStackedLayout(m_screen);
    // StackAll leaves every page's visibility alone, so refresh() can choose among them. The
    // default mode would show only the current page and hide the others.
    screen->setStackingMode(QStackedLayout::StackAll);
    auto *error = new QWidget(m_screen);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(13), [] { return QColor(Qt::white); }, error);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = PreviewPieces::mutedButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 12, 4,
        [] { return Theme::textSecondary(); }, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        if (const std::optional<PreviewFile> item = m_previews.previewingVideoItem())
            m_previews.openInDefaultApp(*item);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    screen->addWidget(error);
    // Until the first picture, black with a line of text rather than an empty view, which may
    // show what lies beneath the window for the seconds the decoder takes to start.
    m_loadingLabel = PreviewPieces::label(
        QStringLiteral("正在加载视频..."), Painting::font(13), [] { return QColor(Qt::white); },
        m_screen);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    screen->addWidget(m_loadingLabel);
    if (m_view)
        screen->addWidget(m_view);
    column->addWidget(m_screen, 1);

    auto *controls = new QWidget(body);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    // The controls take the controller by reference, so it must have been created before this
    // runs.
    m_playback = new PlaybackControls(*m_controller,
        { .playSymbolSize = 14, .playPadding = 8, .playFill = kBlue, .volumeWidth = 70 }, controls);
    row->addWidget(m_playback->play());
    row->addWidget(m_playback->position());
    row->addWidget(m_playback->progress(), 1);
    row->addWidget(m_playback->duration());
    row->addWidget(m_playback->mute());
    row->addWidget(m_playback->volume());
    m_fullScreen = PaintedButton::forCapsule(
        [] {
            return Painting::symbolCapsule(
                QStringLiteral("arrow.up.left.and.arrow.down.right"), 14, Theme::textSecondary());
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

// Shows at most one page of the screen. Before the first frame and without an error, the loading
// text shows; after the frame, the view; with an error message, the error page alone, even if a
// picture had already appeared. Nothing here clears m_hasPicture, so pausing does not bring the
// loading text back.
void VideoPreviewModal::refresh()
{
    m_playback->refresh();
    const bool failed = !m_controller->errorMessage().isEmpty();
    m_errorLabel->setText(m_controller->errorMessage());
    // The label's parent is the whole error page, so its button for opening the video elsewhere
    // appears and vanishes with the message.
    m_errorLabel->parentWidget()->setVisible(failed);
    m_loadingLabel->setVisible(!failed && !m_hasPicture);
    if (m_view)
        m_view->setVisible(!failed && m_hasPicture);
}

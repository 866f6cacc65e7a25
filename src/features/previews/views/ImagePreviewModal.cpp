#include "features/previews/views/ImagePreviewModal.h"

#include "features/previews/ImagePreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor pictureGround()
{
    return QColor(0x1C, 0x1C, 0x1E);
}

} // namespace

// The picture at the zoom; a double click toggles it.
class ImagePreviewModal::Picture final : public QWidget
{
public:
    explicit Picture(ImagePreviewSession &session, QWidget *parent)
        : QWidget(parent)
        , m_session(session)
    { }

    QSize pictureSize() const
    {
        const QImage &image = m_session.image();
        const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
        return QSize(int(std::lround(image.width() / ratio * m_session.zoom())),
            int(std::lround(image.height() / ratio * m_session.zoom())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pictureGround());
        if (m_session.image().isNull())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize size = pictureSize();
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                              size),
            m_session.image());
    }

    void mouseDoubleClickEvent(QMouseEvent *) override { m_session.toggleZoom(); }

private:
    ImagePreviewSession &m_session;
};

ImagePreviewModal::ImagePreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_session(new ImagePreviewSession(this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new PreviewCardFrame({ QSize(900, 680), 0.30, 0.65,
                                       [] { return Theme::contentBackground(); },
                                       [] { return Theme::contentBackground(); } },
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(new QWidget);
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    connect(m_session, &ImagePreviewSession::changed, this, [this] { refresh(); });
    if (const std::optional<PreviewFile> item = m_previews.galleryPreviewImageItem())
        m_session->open(item->path);
    refresh();
}

QWidget *ImagePreviewModal::picture() const
{
    return m_picture;
}

int ImagePreviewModal::shownBody() const
{
    return m_stack->currentIndex();
}

void ImagePreviewModal::close()
{
    m_previews.closePreview(PreviewKind::image);
}

void ImagePreviewModal::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_session->zoomIn();
        return;
    case Qt::Key_Minus:
        m_session->zoomOut();
        return;
    case Qt::Key_0:
        m_session->resetZoom();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

QWidget *ImagePreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 16, 12);
    row->setSpacing(8);
    const std::optional<PreviewFile> item = m_previews.galleryPreviewImageItem();
    const auto secondary = [] { return Theme::textSecondary(); };
    if (item) {
        row->addWidget(PreviewPieces::fileIcon(item->path, 22, header));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(14, QFont::Bold), [] { return Theme::textPrimary(); }, header);
        name->setMinimumWidth(40);
        texts->addWidget(name);
        m_infoLabel = PreviewPieces::label(
            QString(), Painting::font(10), [] { return Theme::textTertiary(); }, header);
        texts->addWidget(m_infoLabel);
        row->addLayout(texts, 1);
    } else {
        m_infoLabel = PreviewPieces::label(QString(), Painting::font(10), secondary, header);
        row->addWidget(m_infoLabel, 1);
    }

    PaintedButton *zoomOut
        = PreviewPieces::mutedButton(QStringLiteral("minus"), QString(), 11, 0, secondary, header);
    zoomOut->setToolTip(QStringLiteral("缩小"));
    connect(zoomOut, &PaintedButton::clicked, m_session, &ImagePreviewSession::zoomOut);
    row->addWidget(zoomOut);
    m_zoomLabel = PreviewPieces::label(QString(), Painting::font(12), secondary, header);
    m_zoomLabel->setMinimumWidth(40);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_zoomLabel);
    PaintedButton *zoomIn
        = PreviewPieces::mutedButton(QStringLiteral("plus"), QString(), 11, 0, secondary, header);
    zoomIn->setToolTip(QStringLiteral("放大"));
    connect(zoomIn, &PaintedButton::clicked, m_session, &ImagePreviewSession::zoomIn);
    row->addWidget(zoomIn);
    row->addSpacing(8);
    if (item) {
        PaintedButton *reveal = PreviewPieces::mutedButton(
            QStringLiteral("folder"), QStringLiteral("文件管理器"), 11, 4, secondary, header);
        reveal->setToolTip(QStringLiteral("文件管理器中显示"));
        connect(reveal, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.revealInFinder(file); });
        row->addWidget(reveal);
        PaintedButton *open = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
            QStringLiteral("外部打开"), 11, 4, secondary, header);
        open->setToolTip(QStringLiteral("使用默认的图片查看器打开"));
        connect(open, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.openInDefaultApp(file); });
        row->addWidget(open);
    }
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    row->addWidget(closeButton);
    return header;
}

QWidget *ImagePreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);

    auto *loading = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new ActivitySpinner(1.5, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto *error = new QWidget(body);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    errorLayout->addWidget(PreviewPieces::symbol(QStringLiteral("photo"), 36,
                               [] { return Theme::textTertiary(); }, error),
        0, Qt::AlignCenter);
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(13), [] { return Theme::textSecondary(); }, error);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
        QStringLiteral("外部打开"), 12, 4, [] { return Theme::textSecondary(); }, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        if (const std::optional<PreviewFile> item = m_previews.galleryPreviewImageItem())
            m_previews.openInDefaultApp(*item);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(error);

    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_picture = new Picture(*m_session, m_scroll);
    m_scroll->setWidget(m_picture);
    m_stack->addWidget(m_scroll);
    return body;
}

void ImagePreviewModal::refresh()
{
    if (m_session->isLoading())
        m_stack->setCurrentIndex(0);
    else if (!m_session->errorMessage().isEmpty())
        m_stack->setCurrentIndex(1);
    else
        m_stack->setCurrentIndex(2);
    m_errorLabel->setText(m_session->errorMessage());
    QString info = m_session->resolutionText();
    if (const std::optional<PreviewFile> item = m_previews.galleryPreviewImageItem())
        info = info.isEmpty() ? item->formattedSize()
                              : info + QStringLiteral(" · ") + item->formattedSize();
    m_infoLabel->setText(info);
    m_zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(m_session->zoom() * 100)));
    m_picture->setMinimumSize(m_picture->pictureSize());
    m_picture->update();
}

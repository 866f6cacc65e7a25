/*
 * Shows one image full size over its host widget, with a toolbar, a close button, arrows and a
 * position counter. The view model holds the open flag and the previewed URL: clicks and keys
 * change those, its signals request refresh(), and refresh() shows or hides the widget, loads the
 * picture and lays out the parts. Painting, layout and hit testing all take their geometry from
 * topBarBottom(), imageArea() and imageRect(), so they agree on where things are. The picture may
 * arrive later than the refresh that asked for it, and m_loadFinished tells that wait apart from a
 * missing file.
 */
#include "features/memos/views/MemoImagePreviewModal.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/Painting.h"
#include "features/memos/MemoGalleryTexts.h"
#include "features/memos/MemoImageListing.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoIconButton.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Logical pixels, shared by layoutParts(), paintEvent() and the hit test in mousePressEvent(). A
// distance changed in just one of those places would put clicks and drawing out of step.
constexpr qreal kSidePadding = 24;
constexpr qreal kTopPadding = 20;
constexpr qreal kStackSpacing = 16;
constexpr qreal kImagePadding = 24;
constexpr qreal kToolbarSpacing = 8;

// Both the painted file name and the press area around it are measured with this font, so the two
// widths match.
QFont fileNameFont()
{
    return Fonts::monospaced(13);
}
QFont counterFont()
{
    return Fonts::monospaced(11, QFont::Bold);
}

// Both strings are UTF-8 literals and are read with fromUtf8. A primary entry gets the accent fill
// and a heavier font.
struct ToolbarEntry
{
    const char *symbol;
    const char *text;
    bool primary;
};

// The order matters twice: it is the left-to-right order on screen, and the constructor connects
// the actions by index. Moving, adding or removing an entry means changing the m_toolbar[0] to
// m_toolbar[4] connections with it. The context menu has its own list of the same actions.
const ToolbarEntry kToolbar[] = {
    { "pencil.tip.crop.circle", "编辑图片", true },
    { "doc.on.doc", "复制图片", false },
    { "arrow.down.circle", "保存到下载", false },
    { "folder", "文件管理器定位", false },
    { "arrow.up.forward.app", "系统预览", false },
};

Painting::Capsule counterLook(const QString &text)
{
    Painting::Capsule look;
    look.text = text;
    look.font = counterFont();
    look.padding = QMarginsF(6, 2, 6, 2);
    look.radius = 4;
    look.textColor = Theme::accent();
    look.fill = Painting::withOpacity(Qt::white, 0.15);
    return look;
}

} // namespace

MemoImagePreviewModal::MemoImagePreviewModal(
    KeloState &state, MemoImageListing &images, QWidget *host)
    : QWidget(host)
    , m_state(state)
    , m_viewModel(state.viewModel<MemosViewModel>())
    , m_images(images)
    , m_host(host)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();

    for (const ToolbarEntry &entry : kToolbar) {
        const QString symbol = QString::fromUtf8(entry.symbol);
        const QString text = QString::fromUtf8(entry.text);
        const bool primary = entry.primary;
        // The look is built in a callback that outlives this loop, so symbol, text and primary are
        // captured by value. Theme::accent() is called inside it, so each call takes the accent of
        // that moment.
        auto *button = new MemoCapsuleButton(
            [symbol, text, primary](const MemoCapsuleButton::State &) {
                Painting::Capsule look;
                look.text = text;
                look.font = Painting::font(12, primary ? QFont::DemiBold : QFont::Normal);
                look.padding = QMarginsF(10, 6, 10, 6);
                look.symbol = symbol;
                look.symbolSize = 12;
                look.spacing = 4;
                look.radius = 6;
                look.textColor = Qt::white;
                look.fill = primary ? Theme::accent() : Painting::withOpacity(Qt::white, 0.15);
                return look;
            },
            this);
        m_toolbar.append(button);
    }
    // Every action reads the URL at the moment of the click.
    const auto withURL = [this](auto action) {
        // With no previewed image the click does nothing. The URL comes from the view model, not
        // from m_url, which may lag behind until the next refresh.
        return [this, action] {
            if (const auto url = m_viewModel.previewingImageURL())
                action(*url);
        };
    };
    connect(m_toolbar[0], &QAbstractButton::clicked, this,
        withURL([this](const QUrl &url) { m_state.openImageInEditor(url); }));
    connect(m_toolbar[1], &QAbstractButton::clicked, this,
        withURL([this](const QUrl &url) { m_viewModel.copyImageToClipboard(url); }));
    connect(m_toolbar[2], &QAbstractButton::clicked, this,
        withURL([this](const QUrl &url) { m_viewModel.saveImageToDownloads(url); }));
    connect(m_toolbar[3], &QAbstractButton::clicked, this,
        withURL([this](const QUrl &url) { revealInFileManager(url); }));
    connect(m_toolbar[4], &QAbstractButton::clicked, this,
        withURL([this](const QUrl &url) { openWithDefaultApplication(url); }));

    m_close = new MemoIconButton(
        QSize(24, 24),
        [] {
            return MemoIconButton::Look(
                QStringLiteral("xmark.circle.fill"), 22, Painting::withOpacity(Qt::white, 0.8));
        },
        this);
    connect(m_close, &QAbstractButton::clicked, this, &MemoImagePreviewModal::close);

    const auto arrow = [this](const QString &symbol) {
        return new MemoIconButton(
            QSize(44, 64),
            [symbol] {
                return MemoIconButton::Look(
                    symbol, 20, Qt::white, QFont::Bold, Painting::withOpacity(Qt::black, 0.45), 8);
            },
            this);
    };
    m_previous = arrow(QStringLiteral("chevron.left"));
    m_next = arrow(QStringLiteral("chevron.right"));
    connect(m_previous, &QAbstractButton::clicked, this, &MemoImagePreviewModal::showPrevious);
    connect(m_next, &QAbstractButton::clicked, this, &MemoImagePreviewModal::showNext);

    // The preview is a child of the host and not in a layout, so it has to watch the host's resize
    // events to keep covering it.
    host->installEventFilter(this);
    const auto scheduleRefresh = [this] { m_refresh.request(); };
    connect(&m_viewModel, &MemosViewModel::previewChanged, this, scheduleRefresh);
    connect(&m_viewModel, &MemosViewModel::filterChanged, this, scheduleRefresh);
    connect(&m_images, &MemoImageListing::changed, this, scheduleRefresh);
    // Runs at once instead of through m_refresh, so a preview that is already open in the view
    // model appears as soon as the widget is built.
    refresh();
}

MemoImagePreviewModal::~MemoImagePreviewModal()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

// Clears the open flag and leaves the widget visible for now; refresh() does the hiding and gives
// the focus back. The name hides QWidget::close(), which is not called here.
void MemoImagePreviewModal::close()
{
    m_viewModel.setImagePreviewModalOpen(false);
}

void MemoImagePreviewModal::showPrevious()
{
    step(-1);
}

void MemoImagePreviewModal::showNext()
{
    step(1);
}

// Steps through the filtered list, the same one the counter uses. Without a result from stepped()
// the current image stays. The new URL goes to the view model alone, and m_url follows in
// refresh(), where the comparison of the two triggers the load.
void MemoImagePreviewModal::step(int delta)
{
    if (const auto url
        = MemoImageListing::stepped(m_images.filtered(), m_viewModel.previewingImageURL(), delta))
        m_viewModel.setPreviewingImageURL(*url);
}

// Brings the widget in line with the view model and can be run repeatedly. When closed it returns
// early and keeps m_url and m_picture, so reopening the same image can reuse the decoded picture.
void MemoImagePreviewModal::refresh()
{
    if (!m_viewModel.isImagePreviewModalOpen()) {
        if (isVisible()) {
            hide();
            // Comes after hide(), because hiding a focused widget makes Qt move the focus itself,
            // which could override an earlier setFocus().
            if (m_focusBefore)
                m_focusBefore->setFocus();
        }
        return;
    }
    const std::optional<QUrl> url = m_viewModel.previewingImageURL();
    // Must be compared before m_url is overwritten on the next line, or a change of image would go
    // unnoticed.
    const bool otherImage = url != m_url;
    m_url = url;
    const QList<MemoImageItem> list = m_images.filtered();
    m_listCount = int(list.size());
    // The position counts from 1: the third of 12 images gives (3, 12). An image that the filter
    // leaves out has no position, so its counter is not drawn, yet the picture is still shown.
    m_position.reset();
    if (m_url) {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).url == *m_url) {
                m_position = std::make_pair(i + 1, m_listCount);
                break;
            }
        }
    }
    if (!isVisible()) {
        // Read before setFocus() below, which would otherwise make the preview itself the widget
        // to return to. The visibility check keeps later refreshes from overwriting it.
        m_focusBefore = QApplication::focusWidget();
        if (m_host)
            setGeometry(m_host->rect());
        show();
        raise();
        setFocus(Qt::OtherFocusReason);
    }
    // Every evaluation reads the file again: a file deleted meanwhile shows the missing state.
    if (otherImage || !m_url || !QFileInfo::exists(m_url->toLocalFile()) || m_picture.isNull())
        loadPicture();
    // Has to follow loadPicture(): the height of the arrows depends on m_picture and
    // m_loadFinished.
    layoutParts();
    update();
}

// Leaves one of three states: a picture, a finished load without a picture (the missing state), or
// a pending load, where m_loadFinished is false. Dropping m_request first discards the context
// object of the previous load. pictureLoaded is not emitted for a missing file.
void MemoImagePreviewModal::loadPicture()
{
    m_request.reset();
    const QString path = m_url ? m_url->toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_picture = QImage();
        m_loadFinished = true;
        return;
    }
    // The request is in device pixels, so the picture stays sharp on scaled screens. Rounding goes
    // up: a limit of 801 at a ratio of 1.5 is 1201.5 and asks for 1202.
    const qreal ratio = devicePixelRatioF();
    const QSize request(qCeil(kMaxImageWidth * ratio), qCeil(kMaxImageHeight * ratio));
    m_pictureRequest = request;
    m_request = std::make_unique<QObject>();
    const QUrl url = *m_url;
    const auto cached = ImageLoader::shared().cachedOrRequest(
        path, request, m_request.get(), [this, url](const QImage &image) {
            // The URL captured at the request is compared with the current one, so a picture that
            // arrives after the user has stepped on cannot replace the newer image.
            if (m_url != url)
                return;
            m_picture = image;
            m_loadFinished = true;
            update();
            emit pictureLoaded();
        });
    // On a cache hit pictureLoaded is emitted synchronously, while refresh() is still running and
    // before its layoutParts() call.
    if (cached) {
        m_request.reset();
        m_picture = *cached;
        m_loadFinished = true;
        emit pictureLoaded();
        return;
    }
    // Until the picture arrives the previous one stays out of view: nothing, not the missing state.
    m_picture = QImage();
    m_loadFinished = false;
}

QString MemoImagePreviewModal::fileNameText() const
{
    return m_url ? m_url->fileName() : QString();
}

QString MemoImagePreviewModal::positionText() const
{
    return m_position ? MemoGalleryTexts::positionText(m_position->first, m_position->second)
                      : QString();
}

// Depends on the length of the filtered list alone, so the arrows also show when the current image
// is not in that list.
bool MemoImagePreviewModal::areArrowsShown() const
{
    return m_listCount >= 2;
}

// Returns null for an index outside the toolbar.
MemoCapsuleButton *MemoImagePreviewModal::toolbarButton(int index) const
{
    return index >= 0 && index < m_toolbar.size() ? m_toolbar.at(index) : nullptr;
}

// The bar is as tall as its tallest button. With 30 as the tallest it ends at 20 + 30 = 50, and
// the image area starts 16 lower, at 66.
qreal MemoImagePreviewModal::topBarBottom() const
{
    qreal height = m_close->height();
    for (MemoCapsuleButton *button : m_toolbar)
        height = std::max<qreal>(height, button->sizeHint().height());
    return kTopPadding + height;
}

QRectF MemoImagePreviewModal::imageArea() const
{
    const qreal top = topBarBottom() + kStackSpacing;
    return QRectF(0, top, width(), std::max<qreal>(0, height() - top));
}

// Empty while there is no picture or no room for one; callers use that to tell the cases apart.
// Otherwise the picture is scaled, up as well as down, to fit the frame and is centred in it. If
// the area is 1000 by 648 and the maximum sizes do not limit it, the frame is 952 by 600; a 1904
// by 600 picture then becomes 952 by 300, starting 24 + 150 = 174 below the top of the area.
QRectF MemoImagePreviewModal::imageRect() const
{
    if (m_picture.isNull())
        return {};
    const QRectF area = imageArea();
    const QSizeF frame(std::min(kMaxImageWidth, area.width() - 2 * kImagePadding),
        std::min(kMaxImageHeight, area.height() - 2 * kImagePadding));
    if (frame.width() <= 0 || frame.height() <= 0)
        return {};
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(frame, Qt::KeepAspectRatio);
    const qreal top = area.top() + kImagePadding + (frame.height() - fitted.height()) / 2;
    return QRectF(area.center().x() - fitted.width() / 2, top, fitted.width(), fitted.height());
}

void MemoImagePreviewModal::layoutParts()
{
    const qreal barTop = kTopPadding;
    const qreal barHeight = topBarBottom() - kTopPadding;
    qreal right = width() - kSidePadding;
    m_close->move(
        qRound(right - m_close->width()), qRound(barTop + (barHeight - m_close->height()) / 2));
    right -= m_close->width() + kToolbarSpacing;
    // Placed from the right edge inwards, so the list is walked backwards to keep its order from
    // left to right. At a width of 1000 with a close button 24 wide, the close button starts at
    // 952 and the last toolbar button ends at 944.
    for (auto it = m_toolbar.crbegin(); it != m_toolbar.crend(); ++it) {
        const QSize size = (*it)->sizeHint();
        (*it)->setGeometry(qRound(right - size.width()),
            qRound(barTop + (barHeight - size.height()) / 2), size.width(), size.height());
        right -= size.width() + kToolbarSpacing;
    }
    // The arrows sit at the middle of the picture's block (or of the missing state).
    const QRectF area = imageArea();
    const QRectF picture = imageRect();
    // While a load is pending the picture's size is unknown, so the middle of a block of the
    // maximum height stands in for it.
    const qreal middle = picture.isValid()
        ? picture.center().y()
        : (m_loadFinished ? area.center().y() : area.top() + kImagePadding + kMaxImageHeight / 2);
    m_previous->move(qRound(kSidePadding), qRound(middle - m_previous->height() / 2.0));
    m_next->move(
        qRound(width() - kSidePadding - m_next->width()), qRound(middle - m_next->height() / 2.0));
    m_previous->setVisible(areArrowsShown());
    m_next->setVisible(areArrowsShown());
}

void MemoImagePreviewModal::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Painting::withOpacity(Qt::black, 0.85));

    // Top bar: file name and position.
    const qreal barTop = kTopPadding;
    const qreal barHeight = topBarBottom() - kTopPadding;
    if (m_url) {
        const QString name = fileNameText();
        const qreal nameWidth = Painting::textSize(name, fileNameFont()).width();
        painter.setFont(fileNameFont());
        painter.setPen(Painting::withOpacity(Qt::white, 0.8));
        painter.drawText(QRectF(kSidePadding, barTop, nameWidth + 1, barHeight),
            Qt::AlignLeft | Qt::AlignVCenter, name);
        if (m_position) {
            const Painting::Capsule counter = counterLook(positionText());
            const QSizeF size = Painting::capsuleSize(counter);
            Painting::paintCapsule(painter,
                QRectF(kSidePadding + nameWidth + 8, barTop + (barHeight - size.height()) / 2,
                    size.width(), size.height()),
                counter);
        }
    }

    const QRectF picture = imageRect();
    if (picture.isValid()) {
        // Drawn before the clip is set, since the rounded clip would cut off the part of the
        // shadow outside the picture.
        Painting::paintShadow(
            painter, picture, 8, { Painting::withOpacity(Qt::black, 0.5), 20, QPointF(0, 10) });
        QPainterPath clip;
        clip.addRoundedRect(picture, 8, 8);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(picture, m_picture);
        painter.restore();
    } else if (m_loadFinished) {
        const QRectF area = imageArea();
        const QFont font = Painting::font(14);
        const qreal textHeight = Painting::textSize(QStringLiteral("图"), font).height();
        // Centres symbol, gap and text as one block. With a text height of 20 the block is 48 + 12
        // + 20 = 80 high and starts 40 above the middle.
        const qreal top = area.center().y() - (48 + 12 + textHeight) / 2;
        Painting::paintSymbol(painter, QRectF(area.center().x() - 24, top, 48, 48),
            QStringLiteral("photo"), Painting::withOpacity(Qt::white, 0.4));
        painter.setFont(font);
        painter.setPen(Painting::withOpacity(Qt::white, 0.7));
        painter.drawText(QRectF(area.left(), top + 48 + 12, area.width(), textHeight),
            Qt::AlignCenter, QStringLiteral("图片无法加载或已被移动"));
    }
}

void MemoImagePreviewModal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// Resizing to the host's rect leads to resizeEvent() and so to layoutParts(). The event is
// observed, not consumed, and the host still handles it.
bool MemoImagePreviewModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void MemoImagePreviewModal::mousePressEvent(QMouseEvent *event)
{
    // Only the backdrop closes: not the picture, nor the file name and counter.
    const qreal barHeight = topBarBottom() - kTopPadding;
    // The extra 80 covers the counter beside the name. For a name 150 wide the counter starts at
    // 24 + 150 + 8 = 182 and the area reaches to 254.
    const QRectF nameArea(kSidePadding, kTopPadding,
        Painting::textSize(fileNameText(), fileNameFont()).width() + 80, barHeight);
    // Closing takes a press and a release, so the press is just remembered here. With no picture
    // imageRect() is empty and contains no point, so a click on the missing-state message counts
    // as backdrop.
    m_pressOnBackdrop = event->button() == Qt::LeftButton
        && !imageRect().contains(event->position())
        && !(m_url && nameArea.contains(event->position()));
    // Accepted whatever was hit, so that the press does not propagate to the host underneath.
    event->accept();
}

void MemoImagePreviewModal::mouseReleaseEvent(QMouseEvent *event)
{
    const bool backdrop = m_pressOnBackdrop;
    m_pressOnBackdrop = false;
    // The release point is tested again: a drag from the backdrop onto the picture does not close,
    // and neither does one that starts on the picture and ends outside.
    if (backdrop && event->button() == Qt::LeftButton && !imageRect().contains(event->position()))
        close();
    event->accept();
}

void MemoImagePreviewModal::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        showPrevious();
        event->accept();
        return;
    case Qt::Key_Right:
        showNext();
        event->accept();
        return;
    case Qt::Key_Escape:
        close();
        event->accept();
        return;
    default:
        // The base class ignores keys it does not handle, which lets them travel on to the host.
        QWidget::keyPressEvent(event);
    }
}

bool MemoImagePreviewModal::focusNextPrevChild(bool)
{
    // Tab never moves the focus to the page under the preview: the arrow keys stay here.
    return false;
}

void MemoImagePreviewModal::contextMenuEvent(QContextMenuEvent *event)
{
    if (!imageRect().contains(event->pos())) {
        // Accepting without a menu keeps the request from reaching the page below.
        event->accept();
        return;
    }
    QMenu *menu = createImageMenu();
    // popup() returns at once, so the menu must delete itself on closing; otherwise each one would
    // stay as a child until the preview is destroyed. createImageMenu() does not set this, and
    // other callers get a menu owned by the preview.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Returns an empty menu, not null, when there is no image.
QMenu *MemoImagePreviewModal::createImageMenu()
{
    auto *menu = new QMenu(this);
    if (!m_url)
        return menu;
    // The menu acts on the image it was opened for.
    const QUrl url = *m_url;
    const qreal ratio = devicePixelRatioF();
    const auto add = [&](const QString &text, const char *symbol, auto action) {
        QAction *entry = menu->addAction(QIcon(Symbols::pixmap(QString::fromUtf8(symbol), 14,
                                             Theme::textPrimary(), QFont::Normal, ratio)),
            text);
        // Runs after this function has returned, so action and url are captured by value, unlike
        // the references the surrounding helper uses. Stepping to another image while the menu is
        // open does not change its target.
        connect(entry, &QAction::triggered, this, [action, url] { action(url); });
    };
    add(QStringLiteral("编辑图片"), "pencil.tip.crop.circle",
        [this](const QUrl &target) { m_state.openImageInEditor(target); });
    menu->addSeparator();
    add(QStringLiteral("复制图片"), "doc.on.doc",
        [this](const QUrl &target) { m_viewModel.copyImageToClipboard(target); });
    add(QStringLiteral("保存到下载"), "arrow.down.circle",
        [this](const QUrl &target) { m_viewModel.saveImageToDownloads(target); });
    menu->addSeparator();
    add(QStringLiteral("在文件管理器中显示原图"), "folder",
        [this](const QUrl &target) { revealInFileManager(target); });
    add(QStringLiteral("在系统预览打开"), "arrow.up.forward.app",
        [this](const QUrl &target) { openWithDefaultApplication(target); });
    return menu;
}

// Passes on the file name alone, without the folder part of the URL.
void MemoImagePreviewModal::revealInFileManager(const QUrl &url)
{
    m_viewModel.revealImageInFileManager(url.fileName());
}

void MemoImagePreviewModal::openWithDefaultApplication(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

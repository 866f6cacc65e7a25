/*
 * Shows one gallery image over a dark backdrop, with a header bar, the picture region and an
 * action bar stacked in a column. The view model decides which image is open: followItem copies
 * that item into m_item and has the session load it. The session's changed signal then leads to
 * refresh, which sets labels, pages and visibility anew from m_item and the session. Buttons, keys
 * and clicks do not touch the labels themselves; they call the view model, the session or the app
 * state, and the widgets catch up in refresh. The widgets must all be built before the first
 * followItem, because it and refresh use them unchecked.
 */
#include "features/previews/views/ImagePreviewModal.h"

#include "features/previews/ImagePreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/RegularFile.h"
#include "platform/Symbols.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor white(qreal opacity)
{
    return Painting::withOpacity(Qt::white, opacity);
}

// A bar on the backdrop: black at 0.5; clicks on it do not reach the backdrop.
class Bar final : public QWidget
{
public:
    explicit Bar(QWidget *parent = nullptr)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Painting::withOpacity(Qt::black, 0.5));
    }
    // An accepted press stops here; an ignored one would climb to the modal, whose own
    // mousePressEvent closes the preview.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

QLabel *whiteLabel(const QString &text, const QFont &font, qreal opacity, QWidget *parent)
{
    return PreviewPieces::label(
        text, font, [opacity] { return white(opacity); }, parent);
}

// A square or wide button of a symbol or a short text on white at fillOpacity.
PaintedButton *glassButton(const QString &symbol, const QString &text, QSize size, qreal radius,
    qreal fillOpacity, QWidget *parent)
{
    // The painter runs long after this function has returned, so it holds its own copies of the
    // symbol, text and numbers.
    return new PaintedButton(
        size,
        [symbol, text, radius, fillOpacity](QPainter &painter, const QRectF &rect, bool hovered) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // Hovering adds a fixed step to the button's own opacity: 0.15 becomes 0.23, and the
            // close button's 0.2 becomes 0.28.
            painter.setBrush(white(fillOpacity + (hovered ? 0.08 : 0)));
            painter.drawRoundedRect(rect, radius, radius);
            if (!symbol.isEmpty()) {
                // The cross is drawn smaller but bold, the other symbols at 13 in normal weight.
                // Half the side is taken off the centre, so either size sits in the middle of the
                // button.
                const qreal side = symbol == QLatin1String("xmark") ? 12 : 13;
                Painting::paintSymbol(painter,
                    QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), symbol,
                    Qt::white, symbol == QLatin1String("xmark") ? QFont::Bold : QFont::Normal);
            } else {
                painter.setFont(Painting::font(11, QFont::Bold));
                painter.setPen(Qt::white);
                painter.drawText(rect, Qt::AlignCenter, text);
            }
        },
        parent);
}

// An action of the bottom bar: symbol and text at 12 in color on white at fillOpacity.
PaintedButton *actionButton(
    const QString &symbol, const QString &text, QColor color, qreal fillOpacity, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [symbol, text, color, fillOpacity] {
            Painting::Capsule capsule;
            capsule.symbol = symbol;
            capsule.symbolSize = 12;
            capsule.text = text;
            capsule.font = Painting::font(12);
            capsule.spacing = 4;
            capsule.padding = QMarginsF(12, 6, 12, 6);
            capsule.radius = 6;
            capsule.textColor = color;
            capsule.fill = white(fillOpacity);
            return capsule;
        },
        parent);
}

QIcon menuIcon(const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 14, Theme::textPrimary(), QFont::Normal, 2.0));
}

} // namespace

// The picture fitted into the region with its aspect kept, times the zoom about the centre. A
// click beside it reaches the backdrop; a double click on it toggles the zoom.
class ImagePreviewModal::Picture final : public QWidget
{
public:
    Picture(ImagePreviewModal &modal, ImagePreviewSession &session, QWidget *parent)
        : QWidget(parent)
        , m_modal(modal)
        , m_session(session)
    { }

    // The one source of the picture's place, in this widget's coordinates: painting and the hit
    // tests of press, double click and context menu all use it, so they agree at every zoom. A
    // 4000 x 2000 image in a 1000 x 800 widget is fitted to 1000 x 500 at (0, 150); at zoom 2 it
    // is 2000 x 1000 at (-500, -100), and the widget clips what lies outside.
    QRectF pictureRect() const
    {
        const QImage &image = m_session.image();
        // The empty rectangle contains no point, so without an image a press counts as beside the
        // picture.
        if (image.isNull() || width() <= 0 || height() <= 0)
            return {};
        // The zoom multiplies the fitted size, not the image's own pixels: zoom 1 means the
        // picture just fits, whatever its resolution.
        const QSizeF fitted
            = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_session.zoom();
        return QRectF(
            QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_session.image().isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(pictureRect(), m_session.image());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // An ignored press climbs through the plain body and region widgets to the modal, which
        // closes on the left button. An accepted one ends here, so the first press of a double
        // click does not close the preview.
        if (pictureRect().contains(event->position()))
            event->accept();
        else
            event->ignore(); // to the backdrop
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (pictureRect().contains(event->position()))
            m_session.toggleZoom();
    }

    // Each new size is passed on in device pixels, so the session knows how large the picture can
    // appear on the screen.
    void resizeEvent(QResizeEvent *) override { m_session.setViewPixelSize(viewPixels()); }

public:
    // The device pixels the picture is fitted into; before the first layout, the window's.
    QSize viewPixels() const
    {
        const QSize points = size().isEmpty() ? window()->size() : size();
        // Layout sizes are in logical points: 1000 x 700 at a pixel ratio of 1.5 gives 1500 x 1050
        // device pixels.
        return (QSizeF(points) * devicePixelRatioF()).toSize();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!pictureRect().contains(event->pos()))
            return;
        // exec runs its own event loop, so the previewed item can change or go away while the menu
        // is open. The actions therefore read m_item when they are triggered rather than keeping
        // the item from when the menu opened.
        QMenu menu(this);
        menu.addAction(menuIcon(QStringLiteral("pencil.tip.crop.circle")),
            QStringLiteral("编辑图片"), &m_modal, [this] { m_modal.openInEditor(); });
        menu.addSeparator();
        menu.addAction(
            menuIcon(QStringLiteral("doc.on.doc")), QStringLiteral("复制图片"), &m_modal, [this] {
                if (m_modal.m_item)
                    m_modal.m_previews.copyFileToPasteboard(*m_modal.m_item);
            });
        menu.addAction(menuIcon(QStringLiteral("folder")), QStringLiteral("在文件管理器中显示"),
            &m_modal, [this] {
                if (m_modal.m_item)
                    m_modal.m_previews.revealInFileManager(*m_modal.m_item);
            });
        menu.exec(event->globalPos());
    }

private:
    ImagePreviewModal &m_modal;
    ImagePreviewSession &m_session;
};

// The session is made before the body runs because makeHeader connects the zoom buttons to it and
// makeRegion hands it to the picture.
ImagePreviewModal::ImagePreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_session(new ImagePreviewSession(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The builders return widgets without a parent; adding them to this column makes them children
    // of the modal, which then owns them.
    column->addWidget(makeHeader());
    // The stretch gives the region all the height that the two bars leave over.
    column->addWidget(makeRegion(), 1);
    column->addWidget(makeActionBar());
    connect(m_session, &ImagePreviewSession::changed, this, [this] { refresh(); });
    connect(&m_previews, &PreviewsViewModel::plainPreviewsChanged, this, [this] { followItem(); });
    // A gallery handed in by another page changes with that page (its folder reloaded).
    connect(&state, &KeloState::changed, this, [this] { refresh(); });
    m_keys = new PageKeyMonitor(
        this, [this](QKeyEvent *event) { return handleKey(event); }, PageKeyMonitor::EveryDelivery);
    Painting::repaintOnThemeChange(this);
    // An image may already be open when the modal is made, and no signal would announce it. With
    // none open, the two empty items compare equal and followItem just refreshes.
    followItem();
}

ImagePreviewModal::~ImagePreviewModal() = default;

QWidget *ImagePreviewModal::picture() const
{
    // Picture is defined only in this source file, so its conversion to QWidget has to be compiled
    // here.
    return m_picture;
}

// In the coordinates of the picture widget, not of the modal; empty while there is no image.
QRectF ImagePreviewModal::pictureRect() const
{
    return m_picture->pictureRect();
}

// The index follows the order in which makeRegion adds the pages: 0 loading, 1 error, 2 picture.
int ImagePreviewModal::shownBody() const
{
    return m_stack->currentIndex();
}

// Asks the view model anew on each call, so the text is as fresh as the gallery: position 3 of 12
// reads "3 / 12".
QString ImagePreviewModal::counterText() const
{
    const auto [position, count] = m_previews.galleryPosition();
    return QStringLiteral("%1 / %2").arg(position).arg(count);
}

// The backdrop, the close button and Escape all end here. It only asks the view model to close and
// changes no widget itself.
void ImagePreviewModal::closePreview()
{
    m_previews.closePreview(PreviewKind::image);
}

void ImagePreviewModal::openInEditor()
{
    // m_item is empty when no gallery image is previewed, so the actions on the file test it
    // before using it.
    if (m_item)
        m_state.openImageInEditor(RegularFile::fileUrl(m_item->path));
}

void ImagePreviewModal::trashCurrentImage()
{
    if (m_item)
        m_previews.trashCurrentImage(*m_item);
}

// Returns true when the key was taken. Left and right step through the gallery and Escape closes;
// modifiers are not looked at, and a held arrow steps again with each repeated key press.
bool ImagePreviewModal::handleKey(QKeyEvent *event)
{
    // This test comes first, so without an open gallery image the arrows and Escape are left to
    // the rest of the window.
    if (!m_previews.isGalleryImagePreviewOpen())
        return false;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Escape)
        return false;
    // Qt sends a ShortcutOverride before the key press; accepting it keeps a shortcut on the same
    // key from firing and lets the press arrive. Acting here as well would step twice for one key,
    // and a release would step once more.
    if (event->type() != QEvent::KeyPress) {
        event->accept(); // claimed ahead of shortcuts; acted on at the key press
        return true;
    }
    if (key == Qt::Key_Left)
        m_previews.showPreviousGalleryImage();
    else if (key == Qt::Key_Right)
        m_previews.showNextGalleryImage();
    else
        closePreview();
    return true;
}

void ImagePreviewModal::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Painting::withOpacity(Qt::black, 0.88));
}

void ImagePreviewModal::mousePressEvent(QMouseEvent *event)
{
    // The backdrop, and the free space around the picture.
    if (event->button() == Qt::LeftButton)
        closePreview();
    event->accept();
}

// Builds the widgets with empty texts; refresh fills them in and decides which ones show.
QWidget *ImagePreviewModal::makeHeader()
{
    auto *header = new Bar;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    m_name = whiteLabel(QString(), Painting::font(13, QFont::DemiBold), 1, header);
    m_name->setMinimumWidth(40);
    // With the Ignored policy the name's length does not count as a width demand, so a long file
    // name is cut short instead of pushing the buttons out. It can shrink to 40, and refresh caps
    // it at the width of its text.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    m_counter = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule capsule = Painting::textCapsule(
                counterText(), PreviewPieces::monospaced(11, QFont::Bold), Theme::accent());
            capsule.padding = QMarginsF(6, 2, 6, 2);
            capsule.radius = 4;
            capsule.fill = white(0.15);
            return capsule;
        },
        header);
    // The counter is a painted button used as a label. Mouse events pass through it to the bar,
    // which accepts the presses.
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_counter);
    m_resolution = whiteLabel(QString(), PreviewPieces::monospaced(11), 0.7, header);
    row->addWidget(m_resolution);
    m_size = whiteLabel(QString(), PreviewPieces::monospaced(11), 0.7, header);
    row->addWidget(m_size);
    m_warning = PreviewPieces::label(
        QString(), PreviewPieces::monospaced(11), [] { return Theme::warning(); }, header);
    m_warning->setObjectName(QStringLiteral("imagePreviewWarning"));
    m_warning->hide();
    row->addWidget(m_warning);
    row->addStretch(1);

    m_edit = PaintedButton::forCapsule(
        [] {
            // The colours are read from the theme inside the function, not stored at construction,
            // and the text colour is derived from the accent it lies on.
            Painting::Capsule capsule = Painting::symbolTextCapsule(
                QStringLiteral("pencil.tip.crop.circle"), QStringLiteral("编辑图片"), 11.5,
                QFont::DemiBold, textColorOn(Theme::accent()));
            capsule.spacing = 4;
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 6;
            capsule.fill = Theme::accent();
            return capsule;
        },
        header);
    m_edit->setToolTip(QStringLiteral("在图片工具中编辑此图片"));
    connect(m_edit, &PaintedButton::clicked, this, [this] { openInEditor(); });
    row->addWidget(m_edit);

    auto *zoom = new QHBoxLayout;
    zoom->setSpacing(6);
    PaintedButton *zoomOut = glassButton(
        QStringLiteral("minus.magnifyingglass"), QString(), QSize(28, 28), 6, 0.15, header);
    zoomOut->setToolTip(QStringLiteral("缩小"));
    // The zoom buttons go straight to the session, which owns the zoom; the percentage and the
    // picture follow through its changed signal.
    connect(zoomOut, &PaintedButton::clicked, m_session, &ImagePreviewSession::zoomOut);
    zoom->addWidget(zoomOut);
    m_zoom = whiteLabel(QString(), PreviewPieces::monospaced(11, QFont::Medium), 1, header);
    // A fixed width keeps the buttons on both sides in place as the text grows, as from "50%" to
    // "100%".
    m_zoom->setFixedWidth(44);
    m_zoom->setAlignment(Qt::AlignCenter);
    zoom->addWidget(m_zoom);
    PaintedButton *zoomIn = glassButton(
        QStringLiteral("plus.magnifyingglass"), QString(), QSize(28, 28), 6, 0.15, header);
    zoomIn->setToolTip(QStringLiteral("放大"));
    connect(zoomIn, &PaintedButton::clicked, m_session, &ImagePreviewSession::zoomIn);
    zoom->addWidget(zoomIn);
    PaintedButton *actual
        = glassButton(QString(), QStringLiteral("1:1"), QSize(32, 28), 6, 0.15, header);
    actual->setToolTip(QStringLiteral("恢复 100%"));
    connect(actual, &PaintedButton::clicked, m_session, &ImagePreviewSession::resetZoom);
    zoom->addWidget(actual);
    row->addLayout(zoom);

    PaintedButton *close
        = glassButton(QStringLiteral("xmark"), QString(), QSize(28, 28), 14, 0.2, header);
    close->setToolTip(QStringLiteral("关闭"));
    connect(close, &PaintedButton::clicked, this, [this] { closePreview(); });
    row->addWidget(close);
    return header;
}

QWidget *ImagePreviewModal::makeRegion()
{
    auto *region = new QWidget;
    auto *grid = new QGridLayout(region);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *body = new QWidget(region);
    // The order in which the pages are added is their index, and refresh selects them by number:
    // loading 0, error 1, picture 2. A page inserted between them would shift the rest.
    m_stack = new QStackedLayout(body);
    auto *loading = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new ActivitySpinner(1.2 * 1.5, loading);
    spinner->setColor([] { return white(0.85); });
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto *error = new QWidget(body);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->setSpacing(10);
    errorLayout->addStretch(1);
    errorLayout->addWidget(PreviewPieces::symbol(
                               QStringLiteral("photo"), 36, [] { return white(0.5); }, error),
        0, Qt::AlignCenter);
    m_errorLabel = whiteLabel(QString(), Painting::font(13), 0.8, error);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = actionButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), Qt::white, 0.2, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        // The item is read at the click, so the button opens the file previewed at that moment. It
        // needs the path only, not a decoded image.
        if (m_item)
            m_previews.openInDefaultApp(*m_item);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(error);

    m_picture = new Picture(*this, *m_session, body);
    m_stack->addWidget(m_picture);
    grid->addWidget(body, 0, 0);

    // The steps lie over the picture, whatever is shown.
    const auto step = [region](const QString &symbol) {
        // The buttons are children of the region and are made after the body, so Qt stacks them
        // above it. Made before it, they would lie under the picture.
        return new PaintedButton(
            QSize(44, 64),
            [symbol](QPainter &painter, const QRectF &rect, bool hovered) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Painting::withOpacity(Qt::black, hovered ? 0.6 : 0.45));
                painter.drawRoundedRect(rect, 8, 8);
                Painting::paintSymbol(painter,
                    QRectF(rect.center() - QPointF(10, 10), QSizeF(20, 20)), symbol, Qt::white,
                    QFont::Bold);
            },
            region);
    };
    m_previous = step(QStringLiteral("chevron.left"));
    m_previous->setToolTip(QStringLiteral("上一张 (←)"));
    connect(m_previous, &PaintedButton::clicked, &m_previews,
        &PreviewsViewModel::showPreviousGalleryImage);
    m_next = step(QStringLiteral("chevron.right"));
    m_next->setToolTip(QStringLiteral("下一张 (→)"));
    connect(m_next, &PaintedButton::clicked, &m_previews, &PreviewsViewModel::showNextGalleryImage);
    auto *steps = new QHBoxLayout;
    steps->setContentsMargins(20, 0, 20, 0);
    steps->addWidget(m_previous, 0, Qt::AlignVCenter);
    steps->addStretch(1);
    steps->addWidget(m_next, 0, Qt::AlignVCenter);
    // The steps share the grid cell of the body, which is what lays them over it. The gap between
    // them is layout space without a widget, so clicks there still reach the picture or the
    // backdrop.
    grid->addLayout(steps, 0, 0);
    return region;
}

QWidget *ImagePreviewModal::makeActionBar()
{
    auto *bar = new Bar;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    row->addStretch(1);
    // The buttons share one container so that refresh can hide them together while the bar stays.
    // The equal stretches on both sides keep the container centred.
    m_actions = new QWidget(bar);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    m_copy = actionButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("复制图片"), Qt::white, 0.2, m_actions);
    m_copy->setToolTip(QStringLiteral("复制此图片文件，可在文件管理器中粘贴"));
    connect(m_copy, &PaintedButton::clicked, this, [this] {
        if (m_item)
            m_previews.copyFileToPasteboard(*m_item);
    });
    actions->addWidget(m_copy);
    PaintedButton *reveal = actionButton(
        QStringLiteral("folder"), QStringLiteral("文件管理器定位"), Qt::white, 0.2, m_actions);
    reveal->setToolTip(QStringLiteral("在文件管理器中定位此文件"));
    connect(reveal, &PaintedButton::clicked, this, [this] {
        if (m_item)
            m_previews.revealInFileManager(*m_item);
    });
    actions->addWidget(reveal);
    PaintedButton *open = actionButton(QStringLiteral("arrow.up.forward.app"),
        QStringLiteral("系统打开"), Qt::white, 0.2, m_actions);
    open->setToolTip(QStringLiteral("使用默认的图片查看器打开"));
    connect(open, &PaintedButton::clicked, this, [this] {
        if (m_item)
            m_previews.openInDefaultApp(*m_item);
    });
    actions->addWidget(open);
    m_trash = actionButton(QStringLiteral("trash"), QStringLiteral("移到回收站"),
        Painting::withOpacity(QColor(0xFF, 0x3B, 0x30), 0.9), 0.15, m_actions);
    connect(m_trash, &PaintedButton::clicked, this, [this] { trashCurrentImage(); });
    actions->addWidget(m_trash);
    row->addWidget(m_actions);
    row->addStretch(1);
    return bar;
}

// Brings m_item in line with the view model and starts loading when it has changed. When the
// preview has closed, the session is left as it was, and refresh covers it by showing the loading
// page.
void ImagePreviewModal::followItem()
{
    const std::optional<PreviewFile> item = m_previews.galleryPreviewImageItem();
    // An equal item (a gallery of one) is no change: nothing reloads and the zoom stays.
    if (item == m_item) {
        refresh();
        return;
    }
    // Set before the session opens the file, so that a refresh set off by the load already names
    // the new item.
    m_item = item;
    if (item) {
        // The view size goes in before open, so the session has it when the load starts.
        m_session->setViewPixelSize(m_picture->viewPixels());
        m_session->open(item->path);
    }
    refresh();
}

// Sets everything from the current state and keeps nothing of its own, so it can be called at any
// time and any number of times.
void ImagePreviewModal::refresh()
{
    // Loading is tested before the error, so a message left in the session is not shown while a
    // load runs. Without an item the loading page stands in, and the last picture does not show.
    if (m_session->isLoading() || !m_item)
        m_stack->setCurrentIndex(0);
    else if (!m_session->errorMessage().isEmpty())
        m_stack->setCurrentIndex(1);
    else
        m_stack->setCurrentIndex(2);
    m_errorLabel->setText(m_session->errorMessage());
    const bool hasItem = m_item.has_value();
    m_name->setText(hasItem ? m_item->name : QString());
    // The cap keeps the counter right beside a short name: a name 180 wide may take 182, and the
    // spare width goes to the stretch further along the row.
    m_name->setMaximumWidth(
        hasItem ? m_name->fontMetrics().horizontalAdvance(m_item->name) + 2 : 0);
    m_counter->setVisible(hasItem);
    // The counter has no stored text; its capsule calls counterText. It is renewed even for the
    // same item, since the gallery around it may have grown or shrunk.
    m_counter->refresh();
    m_resolution->setText(m_session->resolutionText());
    m_resolution->setVisible(hasItem && !m_session->resolutionText().isEmpty());
    m_size->setText(hasItem ? m_item->formattedSize() : QString());
    m_size->setVisible(hasItem);
    const QString warning = m_session->warningMessage();
    m_warning->setText(warning.isEmpty() ? QString() : QStringLiteral("⚠️ ") + warning);
    // A warning belongs to a picture that can be shown; once there is an error, the error page has
    // the word and the warning is hidden.
    m_warning->setVisible(hasItem && !warning.isEmpty() && m_session->errorMessage().isEmpty());
    m_edit->setVisible(hasItem);
    m_actions->setVisible(hasItem);
    // The conversion to int drops the fraction: a zoom of 1.256 reads "125%".
    m_zoom->setText(QStringLiteral("%1%").arg(int(m_session->zoom() * 100)));
    // A new image or zoom changes neither the page nor the widget's size, so nothing else would
    // make the picture repaint.
    m_picture->update();
}

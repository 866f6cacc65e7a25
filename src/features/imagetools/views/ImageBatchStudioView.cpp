/*
 * Builds the batch page and keeps it in step with the view model. The constructor wires header
 * buttons, drop zone, queue list and options panel, then sync() runs once and again on each
 * batchChanged, choosing which buttons show and whether the list or the drop zone is on top. What
 * the header offers is worked out by ImageBatchStudio::header() from the item count and the
 * running flag, so the page stores no copy of it. Files reach the model by the picker in one call,
 * or by a drop through handleDrop().
 */
#include "features/imagetools/views/ImageBatchStudioView.h"

#include "features/imagetools/ImageBatchStudio.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchLook.h"
#include "features/imagetools/views/ImageBatchOptionsPanel.h"
#include "features/imagetools/views/ImageBatchQueueList.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

#include <cmath>

namespace {

using ImageBatchStudio::HeaderAction;

constexpr qreal kHeaderHeight = 46;

QFont titleFont()
{
    return Painting::font(13, QFont::Bold);
}

// Fills in the look of the count badge only; the header measures it with capsuleSize() and then
// paints it at that size, so both must get the same capsule.
Painting::Capsule badgeCapsule(const QString &text)
{
    Painting::Capsule badge;
    badge.text = text;
    badge.font = ImageBatchLook::monospaced(11, QFont::DemiBold);
    badge.padding = QMarginsF(6, 2, 6, 2);
    badge.radius = 4;
    badge.textColor = Theme::textSecondary();
    badge.fill = Theme::mutedSurface();
    return badge;
}

// The header bar: the title and the count badge painted at the left, the buttons at the right.
class QueueHeader final : public QWidget
{
public:
    QueueHeader(ImageToolsViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        setFixedHeight(int(kHeaderHeight));
        Painting::repaintOnThemeChange(this);
    }

protected:
    // Reads the item count and running flag from the model at each paint, so the badge is current
    // only if something asks for a repaint; sync() does that with update().
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::cardBackground());
        const QString title = QStringLiteral("待处理队列");
        const QSizeF titleSize = Painting::textSize(title, titleFont());
        painter.setFont(titleFont());
        painter.setPen(Theme::textPrimary());
        // The badge is placed from this rectangle's right edge: a title 65 wide gives a rectangle
        // from 16 to 82, and the badge starts at 88.
        const QRectF titleRect(16, 0, titleSize.width() + 1, height());
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        const ImageBatchStudio::Header header = ImageBatchStudio::header(
            m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch());
        if (!header.badge.isEmpty()) {
            const Painting::Capsule badge = badgeCapsule(header.badge);
            const QSizeF size = Painting::capsuleSize(badge);
            Painting::paintCapsule(painter,
                QRectF(titleRect.right() + 6, (height() - size.height()) / 2, size.width(),
                    size.height()),
                badge);
        }
    }

private:
    ImageToolsViewModel &m_viewModel;
};

Painting::Capsule headerButtonLook(HeaderAction action)
{
    // Asks for the header of an idle queue with one image, not the live one, so a button's look
    // does not change with the queue. The list must hold a button for each action at the index
    // equal to its enum value, since at() does not tolerate a missing entry.
    const ImageBatchStudio::Header all = ImageBatchStudio::header(1, false);
    const ImageBatchStudio::HeaderButton &button = all.buttons.at(int(action));
    Painting::Capsule look;
    look.text = button.title;
    look.font
        = Painting::font(12, action == HeaderAction::addFiles ? QFont::Medium : QFont::Normal);
    look.symbol = button.symbol;
    look.symbolSize = 11;
    look.spacing = 4;
    const qreal horizontal = action == HeaderAction::addFiles ? 10 : 8;
    look.padding = QMarginsF(horizontal, 4, horizontal, 4);
    look.radius = 5;
    look.textColor = ImageBatchLook::color(button.foreground);
    look.fill = action == HeaderAction::addFiles ? Theme::accentSoft() : Theme::mutedSurface();
    return look;
}

// The drop zone shown while the queue is empty: a dashed frame, the icon badge, the two texts
// and the picker button, highlighted while a file drag hovers over the page.
class EmptyDropZone final : public QWidget
{
public:
    explicit EmptyDropZone(QWidget *parent)
        : QWidget(parent)
    {
        // The look is a function rather than a finished capsule, so the theme colours are read
        // afresh whenever it is called. The button is a child of the zone, which owns it.
        m_button = ImageBatchLook::capsuleButton(
            [] {
                Painting::Capsule look;
                look.text = QStringLiteral("从文件管理器选择文件");
                look.font = Painting::font(13, QFont::Medium);
                look.symbol = QStringLiteral("folder.badge.plus");
                look.symbolSize = 12;
                look.spacing = 6;
                look.padding = QMarginsF(16, 7, 16, 7);
                look.radius = 6;
                look.textColor = Qt::white;
                look.fill = Theme::accent();
                return look;
            },
            this);
        Painting::repaintOnThemeChange(this);
    }

    PaintedButton *button() const { return m_button; }

    // Switches the frame, badge, symbol and title together, since paintEvent() derives all of them
    // from this one flag. An unchanged value returns early and causes no repaint.
    void setTargeted(bool targeted)
    {
        if (targeted == m_targeted)
            return;
        m_targeted = targeted;
        update();
    }

protected:
    // The picker button is a real child widget while the rest is painted, so it is placed by hand
    // here. Both sides take their positions from blockLayout(), which keeps the button below the
    // painted texts at any size.
    void resizeEvent(QResizeEvent *) override
    {
        const QSize button = m_button->sizeHint();
        const Block block = blockLayout();
        // Rounds to whole pixels: a zone 501 wide with a button 200 wide puts it at 150.5, which
        // becomes 151.
        m_button->setGeometry(int(std::round((width() - button.width()) / 2.0)),
            int(std::round(block.button)), button.width(), button.height());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::panelBackground());
        // The dashed frame, stroked inside its bounds.
        const QRectF frame = QRectF(rect()).adjusted(21, 21, -21, -21);
        // The pen is centred on the frame's edge, so with the inset of 21 and a width of 2 the
        // stroke covers 20 to 22 from the zone's border.
        QPen pen(m_targeted ? Theme::accent() : Theme::border(), 2);
        pen.setDashPattern({ 3, 2 }); // 6 drawn, 4 skipped, in units of the width
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 11, 11);

        // Computed again at each paint, because the title's text depends on the drag state and its
        // measured height goes into the column.
        const Block block = blockLayout();
        const QRectF circle(width() / 2.0 - 40, block.top, 80, 80);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_targeted ? Theme::accentSoft() : Theme::mutedSurface());
        painter.drawEllipse(circle);
        Painting::paintSymbol(painter,
            QRectF(circle.center().x() - 17, circle.center().y() - 17, 34, 34),
            m_targeted ? QStringLiteral("arrow.down.doc.fill")
                       : QStringLiteral("photo.on.rectangle.angled"),
            m_targeted ? Theme::accent() : Theme::textTertiary());
        painter.setFont(titleTextFont());
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(0, block.title, width(), block.titleHeight), Qt::AlignCenter, titleText());
        painter.setFont(Painting::font(12));
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, block.subtitle, width(), block.subtitleHeight), Qt::AlignCenter,
            subtitleText());
    }

private:
    struct Block
    {
        qreal top = 0;
        qreal title = 0;
        qreal titleHeight = 0;
        qreal subtitle = 0;
        qreal subtitleHeight = 0;
        qreal button = 0;
    };

    // Used both to measure and to paint the title; a different font in one place would put the
    // text off its computed box.
    static QFont titleTextFont() { return Painting::font(15, QFont::DemiBold); }
    QString titleText() const
    {
        return m_targeted ? QStringLiteral("松开鼠标即可导入图片")
                          : QStringLiteral("拖拽多张图片到此处");
    }
    static QString subtitleText()
    {
        return QStringLiteral("支持 PNG, JPG, JPEG, WebP, HEIC, TIFF 等格式批量拖入");
    }

    // The centred column: icon badge, 16, the two texts 6 apart, 16, the button.
    Block blockLayout() const
    {
        // Example: with a title 20 high, a subtitle 16 and a button 32, the total is 186. In a
        // zone 586 high the badge starts at 200, the title at 296, the subtitle at 322 and the
        // button at 354, which leaves 200 below it.
        Block block;
        block.titleHeight = Painting::textSize(titleText(), titleTextFont()).height();
        block.subtitleHeight = Painting::textSize(subtitleText(), Painting::font(12)).height();
        const qreal total = 80 + 16 + block.titleHeight + 6 + block.subtitleHeight + 16
            + m_button->sizeHint().height();
        // Turns negative when the zone is shorter than the column, which then runs over equally at
        // the top and the bottom.
        block.top = (height() - total) / 2;
        block.title = block.top + 80 + 16;
        block.subtitle = block.title + block.titleHeight + 6;
        block.button = block.subtitle + block.subtitleHeight + 16;
        return block;
    }

    PaintedButton *m_button = nullptr;
    bool m_targeted = false;
};

} // namespace

ImageBatchStudioView::ImageBatchStudioView(
    ImageToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // Qt delivers drag and drop events only to widgets that accept drops; set on the page itself,
    // it covers the header and the options column as well as the queue.
    setAcceptDrops(true);
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *queueColumn = new QWidget(this);
    auto *column = new QVBoxLayout(queueColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QueueHeader(viewModel, queueColumn);
    auto *buttons = new QHBoxLayout(m_header);
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // The order matters: each button must land at the index equal to its action's enum value,
    // because the connections below, sync() and headerButton() all look buttons up by that number.
    for (HeaderAction action :
        { HeaderAction::addFiles, HeaderAction::sendToStitch, HeaderAction::clear }) {
        // The action is captured by value, as the look function is kept by the button and called
        // after the loop variable is gone.
        PaintedButton *button = ImageBatchLook::capsuleButton(
            [action] { return headerButtonLook(action); }, m_header);
        buttons->addWidget(button);
        m_headerButtons.append(button);
    }
    // Set once from the same fixed idle header as the looks; sync() changes visibility, enabling
    // and cursor but not the tooltip. Index 1 must be the send-to-stitch button.
    m_headerButtons.at(int(HeaderAction::sendToStitch))
        ->setToolTip(ImageBatchStudio::header(1, false).buttons.at(1).tooltip);
    connect(m_headerButtons.at(int(HeaderAction::addFiles)), &QAbstractButton::clicked, this,
        [this] { openFilePanel(); });
    connect(m_headerButtons.at(int(HeaderAction::sendToStitch)), &QAbstractButton::clicked, this,
        [this] { m_viewModel.sendBatchToStitch(); });
    connect(m_headerButtons.at(int(HeaderAction::clear)), &QAbstractButton::clicked, this,
        [this] { clearQueue(); });
    column->addWidget(m_header);
    column->addWidget(new DividerLine(queueColumn));

    // Created without a parent; column->addLayout() below takes it over. It shows one of its two
    // pages at a time, and sync() picks which.
    m_content = new QStackedLayout;
    // Kept under its own type here for button(), then stored as a plain QWidget in m_empty;
    // setTargetedForDrop() casts it back.
    auto *zone = new EmptyDropZone(queueColumn);
    m_empty = zone;
    m_emptyButton = zone->button();
    connect(m_emptyButton, &QAbstractButton::clicked, this, [this] { openFilePanel(); });
    m_list = new ImageBatchQueueList(viewModel, queueColumn);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_list);
    column->addLayout(m_content, 1);
    // The stretch gives the queue column all width left over by the divider and the fixed options
    // column.
    page->addWidget(queueColumn, 1);

    page->addWidget(new DividerLine(this, Qt::Vertical));
    m_options = new ImageBatchOptionsPanel(viewModel, this);
    m_options->setFixedWidth(kOptionsWidth);
    page->addWidget(m_options);

    // Connected with this as context, so the connection ends with the page. The direct call after
    // it is needed because a queue filled before the page existed sends no signal to it.
    connect(&viewModel, &ImageToolsViewModel::batchChanged, this, [this] { sync(); });
    sync();
}

// Brings the buttons, the badge and the stacked page in line with the model. Safe to repeat, since
// it sets everything from current values and keeps nothing between calls.
void ImageBatchStudioView::sync()
{
    const ImageBatchStudio::Header header = ImageBatchStudio::header(
        m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch());
    for (int i = 0; i < m_headerButtons.size(); ++i) {
        PaintedButton *button = m_headerButtons.at(i);
        // Searches by action instead of position, because the header may list fewer buttons than
        // exist: i is the widget's index, and a button left out of the list is hidden.
        const auto shown = std::find_if(header.buttons.cbegin(), header.buttons.cend(),
            [i](const ImageBatchStudio::HeaderButton &b) { return int(b.action) == i; });
        button->setVisible(shown != header.buttons.cend());
        // The comparison with cend() must come first; reading shown->enabled for a button that was
        // not found would dereference the end iterator. Such a button counts as disabled.
        const bool enabled = shown != header.buttons.cend() && shown->enabled;
        button->setEnabled(enabled);
        button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The badge is painted by the header and not a widget, so it needs its own repaint request.
    m_header->update();
    m_content->setCurrentWidget(m_viewModel.batchItems().isEmpty() ? m_empty : m_list);
}

// Returns null for a number outside the list, because QList::value() falls back to a
// default-constructed pointer.
PaintedButton *ImageBatchStudioView::headerButton(int action) const
{
    return m_headerButtons.value(action);
}

// Asks for the same header as the paint code, so the text returned is the one the badge draws; it
// is empty when no badge is painted.
QString ImageBatchStudioView::headerBadgeText() const
{
    return ImageBatchStudio::header(
        m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch())
        .badge;
}

// Only an accepted choice emits filesSelected, so cancelling leaves the queue as it was. The paths
// become local file URLs, the same form that droppedFiles() yields.
QFileDialog *ImageBatchStudioView::openFilePanel()
{
    QFileDialog *dialog = createImageFileDialog(
        this, ImageFileDialogFiles::several, QString(), QString(), ImageFileDialogPdf::accepted);
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        if (!urls.isEmpty())
            m_viewModel.addBatchFiles(urls);
    });
    // A window of its own that blocks nothing, not a sheet over the page.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    return dialog;
}

// Checks only that a URL is local, not its extension or content: a drag of one local file and one
// web address yields just the file. Null data gives an empty list.
QList<QUrl> ImageBatchStudioView::droppedFiles(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void ImageBatchStudioView::handleDrop(const QList<QUrl> &files)
{
    // One call per file, each with its own toast; files that are not images add nothing.
    for (const QUrl &file : files)
        m_viewModel.addBatchFiles({ file });
}

// Empties the queue and resets the progress but leaves options and the running flag alone. The
// change to the drop zone comes from sync() when the model signals batchChanged.
void ImageBatchStudioView::clearQueue()
{
    m_viewModel.setBatchItems({});
    m_viewModel.setBatchOverallProgress(0);
}

// The cast holds because the constructor assigns m_empty an EmptyDropZone and nothing reassigns
// it. The zone is told even while the list covers it, so both flags stay equal.
void ImageBatchStudioView::setTargetedForDrop(bool targeted)
{
    m_isTargetedForDrop = targeted;
    static_cast<EmptyDropZone *>(m_empty)->setTargeted(targeted);
}

// Decides whether the page takes part in the drag: without local files the event is ignored and no
// highlight appears.
void ImageBatchStudioView::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargetedForDrop(true);
}

// Repeats the test because Qt asks again as the pointer moves; the highlight is left as
// dragEnterEvent() set it.
void ImageBatchStudioView::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void ImageBatchStudioView::dragLeaveEvent(QDragLeaveEvent *)
{
    setTargetedForDrop(false);
}

// Clears the highlight first, ahead of the file check, because Qt sends no leave event after a
// drop; otherwise the zone would stay lit on either path.
void ImageBatchStudioView::dropEvent(QDropEvent *event)
{
    setTargetedForDrop(false);
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    handleDrop(files);
}

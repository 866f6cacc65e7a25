/*
 * Puts the stitching page together: header, then empty state or scrollable canvas with the export
 * bar, and the settings column on the right. Buttons, drops and the file dialog pass their work to
 * the view model or to m_studio. Their change signals come back as requests to m_refresh, whose
 * callback is refresh(), which decides from the item list and the preview what is visible. The
 * header, empty state and settings panel draw on the same m_studio, so zoom, drop highlight and
 * options agree between them.
 */
#include "features/imagetools/views/ImageStitchStudioView.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageStitchCanvas.h"
#include "features/imagetools/views/ImageStitchLook.h"
#include "features/imagetools/views/ImageStitchSettingsPanel.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FilledWidget.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The empty state's frame: the dashed rounded rectangle 24 points in, accent while files hover.
class EmptyFrame final : public QWidget
{
public:
    EmptyFrame(StitchStudioState &state, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    // The colour is looked up on each paint, so the frame changes to the accent once something
    // calls update(); refresh() does that after the studio state reports a change.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The flat cap keeps the dashes at their exact length; QPen's default square cap would
        // lengthen them at both ends and narrow the gaps.
        QPen pen(m_state.isTargetedForDrop() ? Theme::accent() : Theme::border(), 2,
            Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({ 3, 2 }); // 6 on, 4 off at width 2
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so a path 25 points in puts the outer edge of
        // the line at 24. In the same way the radius of 11 gives an outer radius of 12.
        painter.drawRoundedRect(QRectF(rect()).adjusted(25, 25, -25, -25), 11, 11);
    }

private:
    StitchStudioState &m_state;
};

// An icon without a function of its own: mouse events pass through to the widget behind it. The
// colour is a function, so it is read again when the capsule is rebuilt.
PaintedButton *symbolView(
    const QString &symbol, qreal size, std::function<QColor()> color, QWidget *parent)
{
    PaintedButton *view = ImageStitchLook::button(
        [symbol, size, color] { return Painting::symbolCapsule(symbol, size, color()); }, parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Takes a function instead of a finished capsule, so that text which depends on the studio state
// can be built again later. refresh() does this for the count, the preview size and the zoom
// percentage.
PaintedButton *textView(std::function<Painting::Capsule()> look, QWidget *parent)
{
    PaintedButton *view = ImageStitchLook::button(std::move(look), parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Covers what the small labels have in common. Callers that want an icon set symbol, symbolSize
// and spacing on the returned capsule.
Painting::Capsule badge(const QString &text, const QFont &font, const QColor &color,
    const QColor &fill, const QMarginsF &padding, qreal radius)
{
    Painting::Capsule capsule = Painting::textCapsule(text, font, color);
    capsule.fill = fill;
    capsule.padding = padding;
    capsule.radius = radius;
    return capsule;
}

} // namespace

ImageStitchStudioView::ImageStitchStudioView(
    ImageToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : QWidget(parent)
    , m_vm(viewModel)
    , m_studio(viewModel)
    , m_refresh([this] { refresh(); })
{
    // Qt sends no drag or drop events to a widget without this, and the four drag handlers below
    // would stay silent.
    setAcceptDrops(true);
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Must exist before the build functions run, because they use it as the parent of what they
    // create.
    m_previewColumn = new QWidget(this);
    auto *preview = new QVBoxLayout(m_previewColumn);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(0);
    preview->addWidget(buildHeader());
    preview->addWidget(new DividerLine(m_previewColumn));
    // The empty state and the preview area both have stretch 1. refresh() shows one of them at a
    // time, and that one takes the free height.
    preview->addWidget(buildEmptyState(), 1);

    m_previewArea = new QScrollArea(m_previewColumn);
    m_previewArea->setFrameShape(QFrame::NoFrame);
    // The canvas keeps its own size instead of being fitted to the viewport, so a preview zoomed
    // beyond the visible area can be scrolled.
    m_previewArea->setWidgetResizable(false);
    m_previewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_previewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_previewArea->viewport()->setAutoFillBackground(false);
    m_previewArea->setAutoFillBackground(false);
    m_canvas = new ImageStitchCanvas(m_studio, nullptr);
    m_canvas->setAutoFillBackground(false);
    // The scroll area takes ownership of the canvas, which is why it was created without a parent.
    m_previewArea->setWidget(m_canvas);
    m_previewArea->installEventFilter(this);
    // The view stays on the same part of the content when the content grows or shrinks (a zoom,
    // a new preview): at first its middle.
    for (QScrollBar *bar :
        { m_previewArea->horizontalScrollBar(), m_previewArea->verticalScrollBar() }) {
        // Turns the remembered fraction back into a position for the new range: at 0.5, a maximum
        // growing from 400 to 1000 moves the bar from 200 to 500. Qt emits this signal before it
        // fits the old value into the new range, so the fraction has not been overwritten yet.
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            const bool horizontal = bar == m_previewArea->horizontalScrollBar();
            // rx() and ry() return references, so assigning to fraction in the handler below
            // changes m_scrollFraction itself.
            qreal &fraction = horizontal ? m_scrollFraction.rx() : m_scrollFraction.ry();
            bar->setValue(int(std::round(fraction * maximum)));
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            const bool horizontal = bar == m_previewArea->horizontalScrollBar();
            qreal &fraction = horizontal ? m_scrollFraction.rx() : m_scrollFraction.ry();
            // A maximum of 0 means that the content fits and there is nothing to scroll. Skipping
            // it avoids a division by zero and keeps the last fraction for the next time the
            // content outgrows the area.
            if (bar->maximum() > 0)
                fraction = qreal(value) / bar->maximum();
        });
    }
    preview->addWidget(m_previewArea, 1);
    m_exportDivider = new DividerLine(m_previewColumn);
    preview->addWidget(m_exportDivider);
    preview->addWidget(buildExportBar());
    page->addWidget(m_previewColumn, 1);

    page->addWidget(new DividerLine(this, Qt::Vertical));
    auto *settingsColumn = new FilledWidget([] { return Theme::cardBackground(); }, this);
    // ImageStitchSettingsPanel derives the height of its wrapped note from this width, so the two
    // have to change together.
    settingsColumn->setFixedWidth(310);
    auto *settingsLayout = new QVBoxLayout(settingsColumn);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(0);
    m_settings = new ImageStitchSettingsPanel(
        m_studio, [this] { openStitchImagePanel(); }, settingsColumn);
    settingsLayout->addWidget(m_settings);
    page->addWidget(settingsColumn);

    // The three signals share one m_refresh, so whichever part of the state changes, the page is
    // brought up to date through the same method.
    connect(&m_vm, &ImageToolsViewModel::stitchChanged, this, [this] { m_refresh.request(); });
    connect(
        &m_vm, &ImageToolsViewModel::stitchPreviewChanged, this, [this] { m_refresh.request(); });
    connect(&m_studio, &StitchStudioState::changed, this, [this] { m_refresh.request(); });
    Painting::onThemeChange(this, [this] { update(); });
    // Called directly, so the right parts are hidden before the page is first shown.
    refresh();
}

// Creates the pieces of the header whatever the state; refresh() then hides those that do not
// apply, such as the zoom controls while the list is empty.
QWidget *ImageStitchStudioView::buildHeader()
{
    auto *header = new FilledWidget([] { return Theme::cardBackground(); }, m_previewColumn);
    header->setFixedHeight(46);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);

    auto *left = new QHBoxLayout;
    left->setSpacing(6);
    left->addWidget(symbolView(
        QStringLiteral("photo.stack"), 12, [] { return Theme::accent(); }, header));
    left->addWidget(textView(
        [] {
            return Painting::textCapsule(
                QStringLiteral("拼图画布"), Painting::font(13, QFont::Bold), Theme::textPrimary());
        },
        header));
    m_countBadge = textView(
        [this] {
            return badge(m_studio.countBadgeText(),
                ImageStitchLook::monospaced(10.5, QFont::DemiBold), Theme::textSecondary(),
                Theme::mutedSurface(), QMarginsF(6, 2, 6, 2), 4);
        },
        header);
    left->addWidget(m_countBadge);
    // Made with ImageStitchLook::button() and not textView(), because a widget that lets mouse
    // events through would not show its tooltip. No click handler is attached.
    m_dragBadge = ImageStitchLook::button(
        [] {
            Painting::Capsule capsule = badge(QStringLiteral("支持拖拽调换"), Painting::font(10),
                Theme::accent(), Theme::accentSoft(), QMarginsF(6, 2, 6, 2), 4);
            capsule.symbol = QStringLiteral("hand.draw");
            capsule.symbolSize = 9.5;
            capsule.spacing = 3;
            return capsule;
        },
        header);
    m_dragBadge->setToolTip(QStringLiteral("可在画布直接拖拽图片互换位置，也可在右侧列表拖动排序"));
    left->addWidget(m_dragBadge);

    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(4);
    m_sizeLabel = textView(
        [this] {
            return Painting::textCapsule(m_studio.previewSizeText(),
                ImageStitchLook::monospaced(10.5), Theme::textTertiary());
        },
        header);
    sizeRow->addWidget(m_sizeLabel);
    m_smartTag = textView(
        [] {
            return badge(QStringLiteral("智能拼图"), Painting::font(9, QFont::DemiBold),
                Theme::accent(), Theme::accentSoft(), QMarginsF(4, 1, 4, 1), 3);
        },
        header);
    sizeRow->addWidget(m_smartTag);
    left->addLayout(sizeRow);

    m_progress = new QWidget(header);
    auto *progress = new QHBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    // The frame takes up exactly 12 by 12 in the row, whatever size the spinner asks for. The
    // spinner is centred by hand in it: a hint 16 wide gives x = -2, and Qt clips what sticks out
    // of the frame.
    auto *spinnerFrame = new QWidget(m_progress);
    spinnerFrame->setFixedSize(12, 12);
    auto *spinner = new ActivitySpinner(0.7, spinnerFrame);
    spinner->move((12 - spinner->sizeHint().width()) / 2, (12 - spinner->sizeHint().height()) / 2);
    progress->addWidget(spinnerFrame);
    progress->addWidget(textView(
        [] {
            return Painting::textCapsule(
                QStringLiteral("合成中..."), Painting::font(10.5), Theme::accent());
        },
        m_progress));
    left->addWidget(m_progress);
    row->addLayout(left);
    row->addStretch(1);

    auto *right = new QHBoxLayout;
    right->setSpacing(8);
    m_add = ImageStitchLook::button(
        [] {
            Painting::Capsule capsule
                = badge(QStringLiteral("添加图片..."), Painting::font(12, QFont::Medium),
                    Theme::accent(), Theme::accentSoft(), QMarginsF(8, 4, 8, 4), 5);
            capsule.symbol = QStringLiteral("plus.circle.fill");
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            return capsule;
        },
        header);
    connect(m_add, &QAbstractButton::clicked, this, [this] { openStitchImagePanel(); });
    right->addWidget(m_add);

    // Groups the divider, both zoom buttons, the percentage and the reset button, so that
    // refresh() can hide them with one call.
    m_zoomControls = new QWidget(header);
    auto *zoom = new QHBoxLayout(m_zoomControls);
    zoom->setContentsMargins(0, 0, 0, 0);
    zoom->setSpacing(5);
    auto *divider = new DividerLine(m_zoomControls, Qt::Vertical);
    divider->setFixedHeight(14);
    zoom->addWidget(divider);
    zoom->addSpacing(3);
    // The inner function copies the symbol name, as the reference parameter is gone by the time
    // the button draws itself.
    auto zoomButton = [this](const QString &symbol) {
        return ImageStitchLook::button(
            [symbol] { return Painting::symbolCapsule(symbol, 11, Theme::textSecondary()); },
            m_zoomControls);
    };
    m_zoomOut = zoomButton(QStringLiteral("minus.magnifyingglass"));
    connect(m_zoomOut, &QAbstractButton::clicked, this, [this] { m_studio.zoomOut(); });
    zoom->addWidget(m_zoomOut);
    m_zoomPercent = textView(
        [this] {
            return Painting::textCapsule(StitchStudioState::zoomText(m_studio.previewZoomScale()),
                ImageStitchLook::monospaced(10.5), Theme::textSecondary());
        },
        m_zoomControls);
    // A fixed width keeps the zoom-in button in place under the pointer while the percentage
    // changes its length.
    m_zoomPercent->setFixedWidth(36);
    zoom->addWidget(m_zoomPercent);
    m_zoomIn = zoomButton(QStringLiteral("plus.magnifyingglass"));
    connect(m_zoomIn, &QAbstractButton::clicked, this, [this] { m_studio.zoomIn(); });
    zoom->addWidget(m_zoomIn);
    m_zoomReset = ImageStitchLook::button(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral("适中"), Painting::font(10.5), Theme::accent());
            capsule.padding = QMarginsF(3, 0, 3, 0);
            return capsule;
        },
        m_zoomControls);
    connect(m_zoomReset, &QAbstractButton::clicked, this, [this] { m_studio.resetZoom(); });
    zoom->addWidget(m_zoomReset);
    right->addWidget(m_zoomControls);
    row->addLayout(right);
    return header;
}

// The stretches above and below keep the group in the middle at different window heights. The
// circle and the title change with isTargetedForDrop(), which the drag handlers set.
QWidget *ImageStitchStudioView::buildEmptyState()
{
    m_empty = new EmptyFrame(m_studio, m_previewColumn);
    auto *column = new QVBoxLayout(m_empty);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    column->addStretch(1);

    auto *circle = new PaintedButton(
        QSize(88, 88),
        [this](QPainter &painter, const QRectF &rect, bool) {
            const bool targeted = m_studio.isTargetedForDrop();
            painter.setPen(Qt::NoPen);
            painter.setBrush(targeted ? Theme::accentSoft() : Theme::mutedSurface());
            painter.drawEllipse(rect);
            // Half of 38 is 19, so the icon is centred in the circle.
            Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(19, 19), QSizeF(38, 38)),
                targeted ? QStringLiteral("arrow.down.circle.fill")
                         : QStringLiteral("rectangle.split.2x2"),
                targeted ? Theme::accent() : Theme::textTertiary());
        },
        m_empty);
    // With mouse events passing through, the circle does not look or act like something to press.
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(circle, 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(textView(
                         [this] {
                             return Painting::textCapsule(m_studio.isTargetedForDrop()
                                     ? QStringLiteral("松开鼠标即可添加图片")
                                     : QStringLiteral("导入多张图片进行拼接排版"),
                                 Painting::font(16, QFont::Bold), Theme::textPrimary());
                         },
                         m_empty),
        0, Qt::AlignHCenter);
    texts->addWidget(
        textView(
            [] {
                return Painting::textCapsule(
                    QStringLiteral(
                        "支持长图垂直拼接、横向流程对比拼图、多列自适应网格，自由调整间距与圆角"),
                    Painting::font(12.5), Theme::textSecondary());
            },
            m_empty),
        0, Qt::AlignHCenter);
    column->addLayout(texts);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_choose = ImageStitchLook::button(
        [] {
            return ImageStitchLook::primaryLabel(QStringLiteral("photo.badge.plus"), 12,
                QStringLiteral("选择多张图片"), Painting::font(13, QFont::Medium), 16, 8);
        },
        m_empty);
    connect(m_choose, &QAbstractButton::clicked, this, [this] { openStitchImagePanel(); });
    buttons->addWidget(m_choose);
    m_paste = ImageStitchLook::button(
        [] {
            // The shortcut appears here as label text; the click below calls the view model
            // directly. Qt maps Qt::CTRL to the Command key on macOS, so the same key sequence
            // serves both platforms.
            return ImageStitchLook::secondaryLabel(QStringLiteral("doc.on.clipboard"), 12,
                QStringLiteral("从剪贴板粘贴 (") + shortcutText(QKeySequence(Qt::CTRL | Qt::Key_V))
                    + QLatin1Char(')'),
                Painting::font(13, QFont::Medium), 16, 8);
        },
        m_empty);
    connect(
        m_paste, &QAbstractButton::clicked, this, [this] { m_vm.pasteStitchImageFromClipboard(); });
    buttons->addWidget(m_paste);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto *tip = textView(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral(
                    "提示：拼接完成的长图支持一键直接带入「精细标注」，拼完立即涂鸦打码"),
                Painting::font(11.5), Theme::textTertiary());
            capsule.symbol = QStringLiteral("sparkles");
            capsule.symbolSize = 11;
            capsule.symbolColor = Theme::accent();
            capsule.spacing = 4;
            // The order is left, top, right, bottom: 10 points of extra distance above the tip.
            capsule.padding = QMarginsF(0, 10, 0, 0);
            return capsule;
        },
        m_empty);
    column->addWidget(tip, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_empty;
}

// The bar's visibility follows the item list and not the preview, so the copy, save and send calls
// can reach the view model while a preview is still being made.
QWidget *ImageStitchStudioView::buildExportBar()
{
    m_exportBar = new FilledWidget([] { return Theme::cardBackground(); }, m_previewColumn);
    m_exportBar->setFixedHeight(48);
    auto *row = new QHBoxLayout(m_exportBar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    m_copy = ImageStitchLook::button(
        [] {
            return ImageStitchLook::secondaryLabel(QStringLiteral("doc.on.doc"), 11,
                QStringLiteral("复制拼图到剪贴板 (")
                    + shortcutText(QKeySequence(Qt::CTRL | Qt::Key_C)) + QLatin1Char(')'),
                Painting::font(12, QFont::Bold), 14, 7);
        },
        m_exportBar);
    connect(m_copy, &QAbstractButton::clicked, this, [this] { m_vm.copyStitchImage(); });
    row->addWidget(m_copy);
    m_save = ImageStitchLook::button(
        [] {
            Painting::Capsule capsule
                = badge(QStringLiteral("保存到下载"), Painting::font(12, QFont::Medium),
                    Theme::textPrimary(), Theme::mutedSurface(), QMarginsF(12, 7, 12, 7), 6);
            capsule.symbol = QStringLiteral("arrow.down.circle");
            capsule.symbolSize = 11;
            capsule.spacing = 6;
            return capsule;
        },
        m_exportBar);
    m_save->setToolTip(QStringLiteral("直接保存到系统「下载」文件夹"));
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_vm.saveStitchImage(); });
    row->addWidget(m_save);
    row->addStretch(1);
    m_send = ImageStitchLook::button(
        [] {
            return ImageStitchLook::primaryLabel(
                QStringLiteral("pencil.tip.crop.circle.badge.plus"), 12,
                QStringLiteral("带入精修标注涂鸦 ✨"), Painting::font(12.5, QFont::Bold), 14, 7);
        },
        m_exportBar);
    m_send->setToolTip(
        QStringLiteral("将当前拼接结果直接载入「精细编辑与标注」，开始框选打码与指引涂鸦"));
    connect(m_send, &QAbstractButton::clicked, this, [this] { m_vm.sendStitchToEditor(); });
    row->addWidget(m_send);
    return m_exportBar;
}

// open() returns at once and the choice arrives later through filesSelected, so nothing has been
// added yet when the caller gets the dialog. The dialog belongs to the window and its handler does
// not use this view, so the view may be destroyed while the dialog is open.
QFileDialog *ImageStitchStudioView::openStitchImagePanel()
{
    QFileDialog *dialog = createImageFileDialog(window(), ImageFileDialogFiles::several);
    // The handler reaches the view model through a guarded pointer, which turns null if the model
    // is deleted first. With the model as context object, Qt also drops the connection in that
    // case.
    QPointer<ImageToolsViewModel> vm(&m_vm);
    connect(dialog, &QFileDialog::filesSelected, &m_vm, [vm](const QStringList &paths) {
        QList<QUrl> urls;
        // fromLocalFile() escapes characters such as "#" and "%" in file names, which parsing the
        // path as a URL would misread.
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        if (vm && !urls.isEmpty())
            vm->addStitchImages(urls);
    });
    dialog->open();
    return dialog;
}

QString ImageStitchStudioView::zoomText() const
{
    return StitchStudioState::zoomText(m_studio.previewZoomScale());
}

// Brings the page in line with the view model and the studio state. The item list and the preview
// are checked separately, because right after the first images are added there are items but
// possibly no preview yet.
void ImageStitchStudioView::refresh()
{
    // This run covers whatever an outstanding request was made for, so the request is dropped
    // instead of doing the same work twice.
    m_refresh.cancel();
    const bool empty = m_vm.stitchItems().isEmpty();
    const bool hasPreview = !m_vm.stitchedPreviewImage().isNull();
    m_countBadge->setVisible(!empty);
    m_dragBadge->setVisible(!empty);
    m_sizeLabel->setVisible(hasPreview);
    m_smartTag->setVisible(m_studio.showsSmartTag());
    m_progress->setVisible(m_vm.isGeneratingStitchPreview());
    m_zoomControls->setVisible(!empty);
    m_empty->setVisible(empty);
    m_previewArea->setVisible(!empty);
    m_exportDivider->setVisible(!empty);
    m_exportBar->setVisible(!empty);
    // These three take their text from state that changes, so their capsules have to be asked for
    // again.
    for (PaintedButton *piece : { m_countBadge, m_sizeLabel, m_zoomPercent })
        piece->refresh();
    m_empty->update();
    // The circle and the title depend on the drop state just as the frame does, so the children
    // are repainted along with it.
    for (QWidget *child : m_empty->findChildren<QWidget *>())
        child->update();
    m_canvas->update();
}

// Passes the new size of the preview area on to the canvas and then lets the event continue, so
// the scroll area still does its own resizing. size() includes the space taken by scroll bars,
// unlike the viewport's size, so bars coming or going do not alter the value handed over.
bool ImageStitchStudioView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_previewArea && event->type() == QEvent::Resize)
        m_canvas->setArea(m_previewArea->size());
    return QWidget::eventFilter(watched, event);
}

// Paints the page background behind the children; it shows through where they do not fill their
// own, as in the empty state.
void ImageStitchStudioView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

// Checks just that there are URLs, which also lets web links in; dropEvent() sorts those out.
// After an ignored enter Qt sends this widget no further events for the drag, so the highlight is
// set on the accepted path alone.
void ImageStitchStudioView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_studio.setTargetedForDrop(true);
}

// Repeats the test from dragEnterEvent() because Qt asks again while the pointer moves, and the
// answer decides whether a drop is allowed there.
void ImageStitchStudioView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Reached when the drag leaves the page or is cancelled, and takes the highlight away again.
void ImageStitchStudioView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_studio.setTargetedForDrop(false);
}

void ImageStitchStudioView::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well.
    m_studio.setTargetedForDrop(false);
    QList<QUrl> urls;
    // Keeps local files and leaves out other URLs: two files dragged together with a web link add
    // two images. If nothing local remains, the drop is still accepted but the view model is not
    // called.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            urls.append(url);
    event->acceptProposedAction();
    if (!urls.isEmpty())
        m_vm.addStitchImages(urls);
}

/*
 * Shows the images of the current listing as a grid with its own selection, under a tool strip and
 * with a bar for sending the selected ones on. The view model holds the listing, filter, search
 * text and thumbnail size; its change signal runs refresh(), which updates the strip, picks the
 * loading, empty or grid page and passes the images to the grid. The selection lives in the
 * gallery and the grid reads it through a pointer. It does not announce its changes here, so each
 * handler that alters it calls selectionChanged() afterwards. The grid recycles its cards and
 * reports each new one once, so that the gallery can connect it.
 */
#include "features/downloads/views/DownloadImageGalleryView.h"

#include "features/downloads/DownloadGallery.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadSendBar.h"
#include "features/downloads/views/DownloadsLook.h"
#include "features/downloads/views/ImageGalleryCard.h"
#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/GalleryLayout.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The most hidden cards kept for reuse; further ones are deleted when they leave the range.
constexpr int kMaxIdleImageCards = 48;

// A painted line of the tool strip (a divider or a symbol), taking no clicks.
PaintedButton *stripPiece(
    QSize size, std::function<void(QPainter &, const QRectF &)> paint, QWidget *parent)
{
    // The button's third paint argument is dropped, as these pieces look the same in every state.
    auto *piece = new PaintedButton(
        size, [paint](QPainter &painter, const QRectF &rect, bool) { paint(painter, rect); },
        parent);
    // Clicks pass through to the widget behind, so the piece does not act as a button although it
    // is built from one.
    piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    return piece;
}

PaintedButton *divider(QWidget *parent)
{
    return stripPiece(
        QSize(1, 14),
        [](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, Theme::border()); },
        parent);
}

} // namespace

// the grid

DownloadGalleryGrid::DownloadGalleryGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("downloadGalleryGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);
    // Promises that paintEvent() covers the whole viewport, which lets Qt skip clearing it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Painting::repaintOnThemeChange(viewport());
}

void DownloadGalleryGrid::setItems(const QList<DownloadItem> &items, double cardSize)
{
    // With the same images and size only the card states are renewed, which avoids a new layout on
    // each unrelated change of the view model.
    if (items == m_items && cardSize == m_cardSize)
        return refreshStates();
    m_items = items;
    m_cardSize = cardSize;
    // The range goes first, because shortening it can move the scroll value from which
    // layoutCards() picks its rows.
    updateScrollRange();
    layoutCards();
}

// Applies the current selection to the built cards without moving them. It relies on every id in
// m_cards being present in m_items, which holds because setItems() lays the cards out again
// whenever it replaces the list.
void DownloadGalleryGrid::refreshStates()
{
    QHash<QString, int> index;
    for (int i = 0; i < m_items.size(); ++i)
        index.insert(m_items.at(i).id, i);
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        applyState(it.value(), m_items.at(index.value(it.key())));
}

void DownloadGalleryGrid::updateScrollRange()
{
    // These arguments must match those in layoutCards(), otherwise the scroll range would not fit
    // the rows that are placed.
    const GalleryLayout::Grid g = GalleryLayout::grid(viewport()->width(), m_cardSize,
        ImageGalleryCard::cardHeight(m_cardSize), int(m_items.size()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content of 1500.3 in a viewport of 700 gives 1501 - 700 = 801 as the maximum. Shorter
    // content gives 0, so there is nothing to scroll.
    verticalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(g.contentHeight)) - viewport()->height()));
}

void DownloadGalleryGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutCards();
}

void DownloadGalleryGrid::scrollContentsBy(int dx, int dy)
{
    // Moves the existing pixels and child cards at once; the layout that follows corrects the
    // positions and binds cards for the new rows.
    viewport()->scroll(dx, dy);
    layoutCards();
}

void DownloadGalleryGrid::paintEvent(QPaintEvent *)
{
    QPainter(viewport()).fillRect(viewport()->rect(), Theme::panelBackground());
}

void DownloadGalleryGrid::applyState(ImageGalleryCard *card, const DownloadItem &item)
{
    ImageGalleryCard::State state;
    state.item = item;
    state.cardSize = m_cardSize;
    // Without a selection object the card counts as unselected, outside selection mode and with a
    // count of 0, so the grid can work before setSelection() is called.
    state.isSelected = m_selection && m_selection->isSelected(item.url);
    state.isSelectionMode = m_selection && m_selection->isSelectionMode();
    state.selectedCount = m_selection ? m_selection->selectedCount() : 0;
    card->setState(state);
}

// Binds cards to the entries near the viewport in three steps: keep the cards whose entries stay
// in range, retire the rest to the idle list, then place one card per entry. Retiring before
// placing lets the cards that have just left serve the rows that come in.
void DownloadGalleryGrid::layoutCards()
{
    const GalleryLayout::Grid g = GalleryLayout::grid(viewport()->width(), m_cardSize,
        ImageGalleryCard::cardHeight(m_cardSize), int(m_items.size()));
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    // Half a viewport is added on both sides: at offset 800 with a height of 400 the range asked
    // for is 600 to 1400.
    const auto [first, last]
        = GalleryLayout::visibleRange(g, top - height / 2.0, top + height * 1.5);
    QHash<QString, ImageGalleryCard *> kept;
    for (int i = first; i < last; ++i) {
        if (ImageGalleryCard *card = m_cards.take(m_items.at(i).id))
            kept.insert(m_items.at(i).id, card);
    }
    for (ImageGalleryCard *card : std::as_const(m_cards)) {
        card->hide();
        // A hidden card may be reused for another entry, which must not start out looking hovered.
        card->setHovered(false);
        if (m_idle.size() < kMaxIdleImageCards)
            m_idle.append(card);
        else
            card->deleteLater();
    }
    m_cards.clear();
    for (int i = first; i < last; ++i) {
        const DownloadItem &item = m_items.at(i);
        ImageGalleryCard *card = kept.take(item.id);
        // A kept card comes first, then an idle one, and a new widget is made only when both are
        // lacking.
        if (!card && !m_idle.isEmpty())
            card = m_idle.takeLast();
        if (!card) {
            card = new ImageGalleryCard(viewport());
            // Sent once in a card's life, not on each reuse, so its handlers are connected a
            // single time. They must therefore ask the card for its entry instead of capturing it.
            emit cardMade(card);
        }
        applyState(card, item);
        const QRectF rect = GalleryLayout::cardRect(g, i);
        // Changes content coordinates to viewport coordinates by taking off the scroll offset,
        // then the margin that the widget has around its card.
        card->move(int(std::lround(rect.left())) - ImageGalleryCard::kMargin,
            int(std::lround(rect.top())) - top - ImageGalleryCard::kMargin);
        card->show();
        m_cards.insert(item.id, card);
    }
}

// the gallery

DownloadImageGalleryView::DownloadImageGalleryView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
    , m_selection(DownloadGallery::newSelection())
{
    setObjectName(QStringLiteral("downloadImageGallery"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip and the pages are built before the first refresh(), which touches widgets of both.
    column->addWidget(buildStrip());
    column->addWidget(stripPiece(
        QSize(1, 1),
        [](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, Theme::border()); },
        this));
    // Ignoring the width hint lets the layout stretch the line of one point over the full width,
    // while its height stays fixed.
    column->itemAt(column->count() - 1)
        ->widget()
        ->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_stack = new QStackedLayout;
    m_loading = new QWidget(this);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setSpacing(12);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(0.8 * 1.6, m_loading), 0, Qt::AlignHCenter);
    auto *loadingText = new QLabel(QStringLiteral("正在扫描图片画廊..."), m_loading);
    loadingText->setFont(Painting::font(12));
    // The label asks for its colour through a function, so a theme change can fetch it anew.
    Painting::followThemeColor(loadingText, [] { return Theme::textSecondary(); });
    loading->addWidget(loadingText, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(buildEmptyView());
    m_stack->addWidget(buildGridArea());
    column->addLayout(m_stack, 1);

    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadImageGalleryView::refresh);
    refresh();
    // Needed besides refresh(), since the visibility of select all and of the bar is set here and
    // nowhere else.
    selectionChanged();
}

// The strip above the grid: the format chips, select all, the selection mode, the count and the
// thumbnail size.
QWidget *DownloadImageGalleryView::buildStrip()
{
    auto *strip = new QWidget(this);
    strip->setAutoFillBackground(true);
    // The background comes from the palette, which holds a fixed colour, so it has to be written
    // again when the theme changes.
    Painting::onThemeChange(strip, [strip] {
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, Theme::cardBackground());
        strip->setPalette(palette);
    });
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    // The chips are appended in the order of formats(); formatChip() finds them by that position.
    for (const QString &format : DownloadGallery::formats()) {
        PaintedButton *chip = PaintedButton::forCapsule(
            [this, format] {
                // The filter is read when the look is built, not when the chip is made, so
                // refresh() on the chip is enough to move the highlight.
                const bool selected = m_viewModel.downloadGalleryImageFilter() == format;
                Painting::Capsule look;
                look.text = DownloadGallery::formatTitle(format);
                look.font = Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
                look.padding = QMarginsF(8, 3, 8, 3);
                look.radius = 10;
                look.textColor = selected ? QColor(Qt::white) : Theme::textSecondary();
                look.fill = selected ? Theme::accent() : Theme::mutedSurface();
                return look;
            },
            strip);
        connect(chip, &QAbstractButton::clicked, this,
            [this, format] { m_viewModel.setDownloadGalleryImageFilter(format); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    row->addLayout(chips);
    row->addStretch(1);
    m_selectAll = PaintedButton::forCapsule(
        [this] {
            // The symbol and the text are both worked out from the images shown now, so a new
            // filter can turn "取消全选" back into "全选" without a change of the selection.
            const bool all = m_selection.isAllSelected(shown());
            Painting::Capsule look = Painting::symbolTextCapsule(
                all ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                selectAllText(), 11, QFont::Medium, Theme::accent());
            look.spacing = 4;
            look.padding = QMarginsF(8, 3, 8, 3);
            look.radius = 6;
            look.fill = Theme::accentSoft();
            return look;
        },
        strip);
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] {
        // Works on the images that pass the filters, not on the whole folder.
        m_selection.toggleSelectAll(shown());
        selectionChanged();
    });
    row->addWidget(m_selectAll);
    m_modeButton = PaintedButton::forCapsule(
        [this] {
            return DownloadsLook::selectionModeCapsule(m_selection.isSelectionMode(),
                QStringLiteral("批量多选"), 3, Theme::mutedSurface());
        },
        strip);
    connect(m_modeButton, &QAbstractButton::clicked, this, [this] {
        m_selection.toggleSelectionMode();
        selectionChanged();
    });
    row->addWidget(m_modeButton);
    row->addWidget(divider(strip));
    m_count = PaintedButton::forCapsule(
        [this] {
            return Painting::textCapsule(
                countText(), Fonts::monospaced(11, QFont::Medium), Theme::textSecondary());
        },
        strip);
    // A button used as a label: it gets the capsule painting but takes no clicks.
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_count);
    row->addWidget(divider(strip));
    auto *size = new QWidget(strip);
    size->setToolTip(QStringLiteral("调整图片网格缩略图大小"));
    auto *sizeRow = new QHBoxLayout(size);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(6);
    sizeRow->addWidget(stripPiece(
        QSize(10, 10),
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, rect, QStringLiteral("photo"), Theme::textTertiary());
        },
        size));
    m_slider = new QSlider(Qt::Horizontal, size);
    // The steps are tens of points, so the slider covers thumbnail sizes from 110 to 260.
    m_slider->setRange(11, 26);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(90);
    m_slider->setFocusPolicy(Qt::NoFocus);
    // The size goes to the view model only; the grid receives it when the change signal leads back
    // to refresh(). Position 18 is stored as 180.
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int value) { m_viewModel.setDownloadThumbnailSize(value * 10.0); });
    sizeRow->addWidget(m_slider);
    sizeRow->addWidget(stripPiece(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("photo.fill"), Theme::textTertiary());
        },
        size));
    row->addWidget(size);
    return strip;
}

// Shown when no image matches, with the reset of the filters.
QWidget *DownloadImageGalleryView::buildEmptyView()
{
    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("photo.on.rectangle.angled");
            look.symbolSize = 46;
            look.symbolColor = Painting::withOpacity(Theme::textTertiary(), 0.8);
            look.symbolSpacing = 14;
            look.title = QStringLiteral("未找到图片文件");
            look.titleFont = Painting::font(15, QFont::DemiBold);
            look.titleColor = Theme::textPrimary();
            look.titleSpacing = 14;
            look.subtitle
                = QStringLiteral("当前浏览目录中没有图片，或者关键词和格式筛选下无匹配图片。");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textSecondary();
            look.subtitleFit = EmptyStateView::Look::Fit::wrap;
            look.subtitleInset = 24;
            return look;
        },
        this);
    // Given as a function so that the colour of the current theme is used each time it is asked
    // for.
    m_empty->setBackground([] { return Theme::panelBackground(); });
    m_reset = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look = Painting::textCapsule(QStringLiteral("重置格式与搜索筛选"),
                Painting::font(12, QFont::Medium), Theme::accent());
            look.padding = QMarginsF(12, 6, 12, 6);
            look.radius = 6;
            look.fill = Theme::accentSoft();
            return look;
        },
        m_empty);
    // Clears both conditions for which refresh() shows this button, the format filter and the
    // search text. Either one alone could still leave the page empty.
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setDownloadGalleryImageFilter(QStringLiteral("ALL"));
        m_viewModel.setDownloadSearchText(QString());
    });
    m_empty->setAccessory(m_reset, 14);
    return m_empty;
}

// The grid with the bar that sends the selected images on.
QWidget *DownloadImageGalleryView::buildGridArea()
{
    m_gridArea = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(m_gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new DownloadGalleryGrid(m_gridArea);
    gridLayout->addWidget(m_grid);
    // The grid keeps a pointer to the gallery's own selection, so both see the same state and
    // nothing has to be copied across.
    m_grid->setSelection(&m_selection);
    // Connected before refresh() first gives the grid its images, so the cards it makes for them
    // have their handlers.
    connect(m_grid, &DownloadGalleryGrid::cardMade, this, [this](ImageGalleryCard *card) {
        // Each handler reads the card's entry when it runs: the card may show another one later.
        connect(card, &ImageGalleryCard::tapRequested, this,
            [this, card] { tap(card->item(), false); });
        connect(card, &ImageGalleryCard::toggleRequested, this,
            [this, card] { toggleFromCard(card->item(), card->state().isSelected); });
        connect(card, &ImageGalleryCard::shiftRequested, this,
            [this, card] { shiftSelect(card->item()); });
        connect(card, &ImageGalleryCard::actionRequested, this,
            [this, card](DownloadItemAction action) {
                // Taken as a copy, because the action can change the selection or the listing
                // while it runs and so lead to the card being bound anew.
                const DownloadItem item = card->item();
                perform(action, item, card->state().isSelected);
            });
    });
    m_bar = new DownloadSendBar(
        { QStringLiteral("将选中的图片发送到批量处理工坊（格式转换、压缩、尺寸调整等）"),
            QStringLiteral("将选中的图片发送到多图拼接工坊（长图拼接、横向排版、网格拼图）"),
            QStringLiteral("将选中的图片发送到图片转PDF工具（自动过滤不支持的文件格式）") },
        m_gridArea);
    connect(m_bar, &DownloadSendBar::sendRequested, this, &DownloadImageGalleryView::sendFromBar);
    // The bar only asks for clearing; the gallery empties the selection and then updates the
    // strip, the cards and the bar together.
    connect(m_bar, &DownloadSendBar::clearRequested, this, [this] {
        m_selection.cancelAllSelections();
        selectionChanged();
    });
    return m_gridArea;
}

QList<QUrl> DownloadImageGalleryView::shown() const
{
    // The URLs keep to the images after filtering. Range selection, select all and sending all
    // receive this list, so they agree on what is shown.
    return DownloadGallery::shownURLs(m_viewModel.galleryImageFiles());
}

PaintedButton *DownloadImageGalleryView::formatChip(const QString &format) const
{
    // An unknown format has the index -1, for which value() returns a null pointer.
    return m_chips.value(DownloadGallery::formats().indexOf(format));
}

QString DownloadImageGalleryView::selectAllText() const
{
    const QList<QUrl> urls = shown();
    // With 12 images shown and not all of them selected the text is "全选 (12)"; once all are
    // selected it offers the reverse.
    return m_selection.isAllSelected(urls)
        ? QStringLiteral("取消全选")
        : QStringLiteral("全选 (") + QString::number(urls.size()) + QLatin1Char(')');
}

QString DownloadImageGalleryView::countText() const
{
    return QStringLiteral("共 ") + QString::number(m_viewModel.galleryImageFiles().size())
        + QStringLiteral(" 张图片");
}

bool DownloadImageGalleryView::isLoadingShown() const
{
    return m_stack->currentWidget() == m_loading;
}

bool DownloadImageGalleryView::isEmptyShown() const
{
    return m_stack->currentWidget() == m_empty;
}

bool DownloadImageGalleryView::isBarShown() const
{
    return m_bar->isShown();
}

QString DownloadImageGalleryView::barCountText() const
{
    return m_bar->countText();
}

PaintedButton *DownloadImageGalleryView::barButton(DownloadItemAction send) const
{
    return m_bar->button(send);
}

PaintedButton *DownloadImageGalleryView::barClearButton() const
{
    return m_bar->clearButton();
}

void DownloadImageGalleryView::tap(const DownloadItem &item, bool shift)
{
    // The helper decides from the mode and Shift what the tap means, and may change the selection.
    // Its result tells whether the preview is to open.
    if (DownloadGallery::tap(m_selection, item.url, shift, shown()))
        m_viewModel.openPreview(item, DownloadPreviewModal::galleryImage);
    // Called in both cases, as the tap may have changed the selection whether or not a preview
    // opens.
    selectionChanged();
}

void DownloadImageGalleryView::toggleFromCard(const DownloadItem &item, bool wasSelected)
{
    // Passes on the state the card was showing when clicked, so the toggle starts from what the
    // user saw.
    m_selection.toggleFromCard(item.url, wasSelected);
    selectionChanged();
}

void DownloadImageGalleryView::shiftSelect(const DownloadItem &item)
{
    // The list of shown images gives the order along which the range runs.
    m_selection.selectRange(item.url, shown());
    selectionChanged();
}

void DownloadImageGalleryView::send(DownloadItemAction action, const QList<QUrl> &urls)
{
    // Actions other than these three do nothing here.
    if (action == DownloadItemAction::sendToBatch)
        m_state.sendFilesToBatchStudio(urls);
    else if (action == DownloadItemAction::sendToStitch)
        m_state.sendFilesToStitchStudio(urls);
    else if (action == DownloadItemAction::sendToImageToPdf)
        m_state.sendFilesToImageToPdf(urls);
}

void DownloadImageGalleryView::sendFromBar(DownloadItemAction action)
{
    // No card was clicked, hence no URL and false for its selection. The list is kept in a local,
    // so the update of the selection that follows does not affect what is sent.
    const QList<QUrl> urls
        = DownloadGallery::send(m_selection, action, std::nullopt, false, shown());
    selectionChanged();
    send(action, urls);
}

void DownloadImageGalleryView::perform(
    DownloadItemAction action, const DownloadItem &item, bool cardSelected)
{
    switch (action) {
    case DownloadItemAction::sendToBatch:
    case DownloadItemAction::sendToStitch:
    case DownloadItemAction::sendToImageToPdf: {
        // The clicked card's URL and its selected state go along, so the helper can settle which
        // images the action covers.
        const QList<QUrl> urls
            = DownloadGallery::send(m_selection, action, item.url, cardSelected, shown());
        // The gallery is brought in line with the selection before the files are handed over, in
        // the same order as in sendFromBar().
        selectionChanged();
        send(action, urls);
        return;
    }
    case DownloadItemAction::previewImage:
        // The menu's "大图预览": the card's tap, Shift read now.
        tap(item, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
        return;
    default:
        // The other actions are the ones shared with the rest of the downloads page. They get
        // false because the gallery's selection is separate from the one held there.
        DownloadItemBinding::perform(m_state, action, item, false);
        return;
    }
}

// Brings all that depends on the selection up to date: the two strip buttons, the card states and
// the bar. It has to follow every change of m_selection, or these would go on showing the old
// state.
void DownloadImageGalleryView::selectionChanged()
{
    m_selectAll->setVisible(m_selection.isSelectionMode());
    m_selectAll->refresh();
    m_modeButton->refresh();
    m_grid->refreshStates();
    // Every selected image counts, also one the search or the format filter hides now.
    const int count = m_selection.selectedCount();
    // At zero the last text stays on the bar, so it does not switch to a count of 0 as it is
    // hidden.
    if (count > 0)
        m_bar->setCountText(
            QStringLiteral("已选 ") + QString::number(count) + QStringLiteral(" 张"));
    m_bar->setShown(count > 0, isVisible());
}

// Follows the view model: the strip first, then the page, then the grid. It leaves the selection
// as it is, so a filter change does not drop images already selected.
void DownloadImageGalleryView::refresh()
{
    const QList<DownloadItem> images = m_viewModel.galleryImageFiles();
    for (PaintedButton *chip : std::as_const(m_chips))
        chip->refresh();
    m_count->refresh();
    // Its text holds the number of shown images, which changes with the listing and not just with
    // the selection.
    m_selectAll->refresh();
    const int sliderValue = int(std::lround(m_viewModel.downloadThumbnailSize() / 10.0));
    if (m_slider->value() != sliderValue) {
        // Without the blocker, setting the slider would write the rounded value back: a stored 184
        // becomes position 18 and would return as 180. A size outside the slider's range is
        // likewise only clamped on the slider.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderValue);
    }
    // Loading is tested first, so an empty list during a scan does not show the message that no
    // images were found.
    if (m_viewModel.isDownloadsLoading()) {
        m_stack->setCurrentWidget(m_loading);
    } else if (images.isEmpty()) {
        // The reset is offered only if a format or a search text is set; in a folder without
        // images it would change nothing.
        m_reset->setVisible(m_viewModel.downloadGalleryImageFilter() != QLatin1String("ALL")
            || !m_viewModel.downloadSearchText().isEmpty());
        m_empty->refresh();
        m_stack->setCurrentWidget(m_empty);
    } else {
        m_stack->setCurrentWidget(m_gridArea);
    }
    // Done whichever page is in front, so the grid already holds the current images when its turn
    // comes. For an unchanged list this only renews the card states.
    m_grid->setItems(images, m_viewModel.downloadThumbnailSize());
}

/*
 * Runs the memo image gallery: a header of filter, selection and size controls above a grid of
 * cards or an empty state. refresh() pulls the filtered listing into m_shown and brings the
 * header, grid, page and selection bar in line with it. Controls write the filter and thumbnail
 * size to MemosViewModel; its filter signal and the listing's lead back to refresh() through
 * scheduleRefresh(). Methods here that change m_selection call selectionChanged() afterwards,
 * which updates buttons, grid and floating bar. Card gestures arrive in handleCardAction(). All
 * widgets must be built before the first refresh().
 */
#include "features/memos/views/MemoImageGalleryView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "features/memos/MemoGalleryTexts.h"
#include "features/memos/MemoImageListing.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoGalleryGridView.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoTextLabel.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QStackedLayout>
#include <QVariantAnimation>

namespace {

// Measured from the lower edge of the painted capsule, not of the bar widget, which reaches
// further down for its shadow; placeSelectionBar() makes up the difference.
constexpr int kBarBottomPadding = 20;
constexpr int kBarAnimationMs = 200;
// Thumbnail sizes in points. The slider counts in units of kSliderStep, so it runs from 11 to 26
// and a position of 14 means 140 points. Both limits must stay multiples of the step, or the
// integer division in buildControls() cuts them down.
constexpr int kSliderMinimum = 110;
constexpr int kSliderMaximum = 260;
constexpr int kSliderStep = 10;

// The system's purple, behind the image-to-PDF button.
QColor systemPurple()
{
    return Theme::isDark() ? QColor(191, 90, 242) : QColor(175, 82, 222);
}

// Asks the window system which keys are down now. QGuiApplication::keyboardModifiers() would give
// the state as of the last event received, and a card's action does not carry the modifiers with
// it.
bool galleryShiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

// A vertical line 14 points high.
DividerLine *verticalDivider(std::function<QColor()> color, QWidget *parent)
{
    auto *divider = new DividerLine(std::move(color), parent, Qt::Vertical);
    divider->setFixedHeight(14);
    return divider;
}

// A symbol of a fixed size that follows the theme.
class SymbolLabel final : public QWidget
{
public:
    // The colour comes as a function and is called at each paint, so a repaint after a theme
    // change picks up the new theme's colour without the label being rebuilt.
    SymbolLabel(QString symbol, qreal size, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_size(size)
        , m_color(std::move(color))
    {
        // Rounded up, so that a fractional size is not clipped at the right and bottom edges: a
        // symbol of 12.5 points gets a 13 by 13 widget.
        setFixedSize(qCeil(size), qCeil(size));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, QRectF(0, 0, m_size, m_size), m_symbol, m_color());
    }

private:
    QString m_symbol;
    qreal m_size;
    std::function<QColor()> m_color;
};

// The header's card-coloured strip: the format chips at the left and the other controls at the
// right, 12 points apart at least; where both do not fit in one row (a narrow window) the
// controls move to a second row, right-aligned, so nothing is squeezed.
class HeaderStrip final : public QWidget
{
public:
    explicit HeaderStrip(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    // Must be called before the strip is measured: isOneRow(), heightForWidth() and both size
    // hints read the parts without a check. Only place() copes with missing parts. The strip has
    // no layout of its own, so it sets the parts' geometry itself.
    void setParts(QWidget *leading, QWidget *trailing)
    {
        m_leading = leading;
        m_trailing = trailing;
        place();
    }

    // Chooses how much the parts give up for a width, before they are placed.
    void setFitter(std::function<void(int width)> fit) { m_fit = std::move(fit); }

    // The width one row needs for parts of these widths.
    static int oneRowWidth(int leading, int trailing)
    {
        // Parts of 300 and 400 points need 16 + 300 + 12 + 400 + 16 = 744. widestHeaderWidth()
        // uses the same sum, so the fitter and the strip agree on when one row is enough.
        return kPadding + leading + kSpacing + trailing + kPadding;
    }

    // Works on the parts' current size hints, so the answer can change at the same width once the
    // fitter has hidden something or a label has grown.
    bool isOneRow(int width) const
    {
        return oneRowWidth(m_leading->sizeHint().width(), m_trailing->sizeHint().width()) <= width;
    }

    // Makes the surrounding column layout ask heightForWidth(), so the strip grows when its
    // controls move to a second row.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int leading = m_leading->sizeHint().height();
        const int trailing = m_trailing->sizeHint().height();
        // With parts 22 and 24 high, one row takes 8 * 2 + 24 = 40 and two rows take 8 * 3 + 22 +
        // 24 = 70, the third padding being the gap between the rows.
        return isOneRow(width) ? kVerticalPadding * 2 + std::max(leading, trailing)
                               : kVerticalPadding * 3 + leading + trailing;
    }
    QSize sizeHint() const override
    {
        const int width = kPadding + m_leading->sizeHint().width() + kSpacing
            + m_trailing->sizeHint().width() + kPadding;
        return QSize(width, heightForWidth(width));
    }
    // The narrowest useful strip holds the wider part alone between the paddings. One row never
    // fits in that width, so the height returned with it is that of two rows.
    QSize minimumSizeHint() const override
    {
        const int width = kPadding
            + std::max(m_leading->sizeHint().width(), m_trailing->sizeHint().width()) + kPadding;
        return QSize(width, heightForWidth(width));
    }

protected:
    bool event(QEvent *event) override
    {
        // A control changed its size (the select-all toggle, the count): place both again.
        if (event->type() == QEvent::LayoutRequest) {
            // The parts' hints also decide the number of rows, so the column has to ask for the
            // height again; place() alone would leave a second row outside the strip's old height.
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The fitter changes what the parts show and thereby their size hints, which place() reads
        // next. In the other order the parts would be placed with the sizes of the previous width.
        if (m_fit)
            m_fit(width());
        place();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::cardBackground());
    }

private:
    static constexpr int kPadding = 16;
    static constexpr int kVerticalPadding = 8;
    static constexpr int kSpacing = 12;

    // Gives each part exactly its size hint. In one row the lower part is centred on the higher
    // one: heights 20 and 24 put the first at 8 + (24 - 20) / 2 = 10. Does nothing until both
    // parts are set, or once either has been destroyed, which the QPointers show as null.
    void place()
    {
        if (!m_leading || !m_trailing)
            return;
        const QSize leading = m_leading->sizeHint();
        const QSize trailing = m_trailing->sizeHint();
        if (isOneRow(width())) {
            const int row = std::max(leading.height(), trailing.height());
            m_leading->setGeometry(kPadding, kVerticalPadding + (row - leading.height()) / 2,
                leading.width(), leading.height());
            m_trailing->setGeometry(width() - kPadding - trailing.width(),
                kVerticalPadding + (row - trailing.height()) / 2, trailing.width(),
                trailing.height());
            return;
        }
        m_leading->setGeometry(kPadding, kVerticalPadding, leading.width(), leading.height());
        // Right-aligned, but never further left than the padding: in a strip narrower than the
        // controls they keep their left end in view and run out at the right.
        m_trailing->setGeometry(std::max(kPadding, width() - kPadding - trailing.width()),
            kVerticalPadding * 2 + leading.height(), trailing.width(), trailing.height());
    }

    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_trailing;
    std::function<void(int width)> m_fit;
};

// The floating bar of the selection: a dark capsule with the count and the hand-off buttons.
class SelectionBar final : public QWidget
{
public:
    explicit SelectionBar(QWidget *parent)
        : QWidget(parent)
    {
        // The margins are the capsule's inner padding plus the inset that paintEvent() leaves
        // around it: 14 + 10 at the sides, 8 + 10 at the top and 8 + 10 + 4 at the bottom, where
        // the shadow falls lower. Change them together with the capsule rectangle there.
        auto *row = new QHBoxLayout(this);
        // The capsule is inset by the shadow's reach.
        row->setContentsMargins(14 + kShadow, 8 + kShadow, 14 + kShadow, 8 + kShadow + 4);
        row->setSpacing(12);
        auto *count = new QHBoxLayout;
        count->setContentsMargins(4, 0, 0, 0);
        count->setSpacing(6);
        count->addWidget(new SymbolLabel(
            QStringLiteral("checkmark.circle.fill"), 14, [] { return Theme::accent(); }, this));
        m_count = new MemoTextLabel(
            QString(), Painting::font(12, QFont::Bold), [] { return QColor(Qt::white); }, this);
        count->addWidget(m_count);
        row->addLayout(count);
        row->addWidget(verticalDivider([] { return Painting::withOpacity(Qt::white, 0.3); }, this));
        batch = barButton(QStringLiteral("square.grid.3x3.fill.square"),
            QStringLiteral("发往批量处理"), [] { return Painting::withOpacity(Qt::white, 0.18); });
        batch->setToolTip(
            QStringLiteral("将选中的图片发送到批量处理工坊（格式转换、压缩、尺寸调整等）"));
        stitch = barButton(QStringLiteral("rectangle.split.2x2"), QStringLiteral("发往图片拼接"),
            [] { return Theme::accent(); });
        stitch->setToolTip(
            QStringLiteral("将选中的图片发送到多图拼接工坊（长图拼接、横向排版、网格拼图）"));
        pdf = barButton(QStringLiteral("doc.richtext"), QStringLiteral("发往图片转PDF"),
            [] { return Painting::withOpacity(systemPurple(), 0.85); });
        pdf->setToolTip(
            QStringLiteral("将选中的图片发送到图片转PDF工具（自动过滤不支持的文件格式）"));
        row->addWidget(batch);
        row->addWidget(stitch);
        row->addWidget(pdf);
        row->addWidget(verticalDivider([] { return Painting::withOpacity(Qt::white, 0.3); }, this));
        cancel = new MemoIconButton(
            QSize(22, 22),
            [] {
                return MemoIconButton::Look(QStringLiteral("xmark"), 10,
                    Painting::withOpacity(Qt::white, 0.8), QFont::Bold,
                    Painting::withOpacity(Qt::white, 0.15), 11, false);
            },
            this);
        cancel->setToolTip(QStringLiteral("取消所有选中"));
        row->addWidget(cancel);
    }

    // A longer text widens the bar's size hint, but the bar does not move by itself;
    // placeSelectionBar() has to run afterwards to centre it again.
    void setCount(int count) { m_count->setText(MemoGalleryTexts::selectedCount(count)); }
    QString countText() const { return m_count->text(); }

    // Public so that the gallery can connect the clicks; the bar knows nothing of the selection or
    // of where the images go.
    MemoCapsuleButton *batch = nullptr;
    MemoCapsuleButton *stitch = nullptr;
    MemoCapsuleButton *pdf = nullptr;
    MemoIconButton *cancel = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The widget is larger than what is seen: 10 points on each side and 14 at the bottom are
        // left for the shadow, which is shifted down by 4. Half the height as radius gives the
        // round ends.
        const QRectF capsule = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow - 4);
        Painting::paintRoundedRect(painter, capsule, capsule.height() / 2,
            Painting::withOpacity(Qt::black, 0.85), QColor(), 0,
            { Painting::withOpacity(Qt::black, 0.35), 10, QPointF(0, 4) });
    }

private:
    static constexpr int kShadow = 10;

    // The background is a function, called whenever the look is built, so a theme colour such as
    // the accent is not frozen at construction. The lambda holds copies of its arguments, because
    // it outlives this call.
    MemoCapsuleButton *barButton(
        const QString &symbol, const QString &text, std::function<QColor()> background)
    {
        return new MemoCapsuleButton(
            [symbol, text, background](const MemoCapsuleButton::State &) {
                Painting::Capsule look
                    = Painting::symbolTextCapsule(symbol, text, 12, QFont::DemiBold, Qt::white);
                look.padding = QMarginsF(10, 6, 10, 6);
                look.spacing = 5;
                look.radius = 6;
                look.fill = background();
                return look;
            },
            this);
    }

    MemoTextLabel *m_count = nullptr;
};

// What the gallery shows when no image passes: icon, title, explanation and (given later) the
// reset button, centred on the panel.
EmptyStateView *makeEmptyState(QWidget *parent)
{
    // The look is handed over as a function, so that its theme colours are read when the look is
    // built and not once for the life of the widget.
    auto *state = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("photo.on.rectangle.angled");
            look.symbolSize = 46;
            look.symbolColor = Painting::withOpacity(Theme::textTertiary(), 0.8);
            look.symbolSpacing = 14;
            look.title = QStringLiteral("暂无笔记图片");
            look.titleFont = Painting::font(15, QFont::DemiBold);
            look.titleColor = Theme::textPrimary();
            look.titleSpacing = 14;
            look.subtitle = QStringLiteral("所有在笔记中粘贴或上传的图片均会集中在此处呈现。\n"
                                           "当前暂无图片，或当前筛选条件下无匹配图片。");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textSecondary();
            return look;
        },
        parent);
    state->setBackground([] { return Theme::panelBackground(); });
    return state;
}

// How much the header gives up where it is narrow, so that it keeps one row: nothing; the folder
// button's text and the slider's end icons; also the format chips, folded into one chip with a
// menu.
enum HeaderTier { kFullHeader, kLeanControls, kFoldedChips };
// Shared by the row that holds the two buttons and by widestHeaderWidth(), which must add the same
// gap for a select-all button that is hidden at the moment.
constexpr int kSelectionControlsSpacing = 8;

// Takes the state as arguments instead of reading the selection, so that widestHeaderWidth() can
// measure both labels without switching anything. selectionModeLook() is built the same way.
Painting::Capsule selectAllLook(bool allSelected, int shownCount)
{
    Painting::Capsule look = Painting::symbolTextCapsule(
        allSelected ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
        MemoGalleryTexts::selectAllLabel(allSelected, shownCount), 11, QFont::Medium,
        Theme::accent());
    look.padding = QMarginsF(8, 3, 8, 3);
    look.spacing = 4;
    look.radius = 6;
    look.fill = Theme::accentSoft();
    return look;
}

Painting::Capsule selectionModeLook(bool on)
{
    Painting::Capsule look;
    look.text = on ? QStringLiteral("退出多选") : QStringLiteral("批量多选");
    look.font = Painting::font(11, on ? QFont::DemiBold : QFont::Medium);
    look.padding = QMarginsF(8, 3, 8, 3);
    look.symbol = on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle");
    look.symbolSize = 11;
    look.spacing = 4;
    look.radius = 6;
    look.textColor = on ? QColor(Qt::white) : Theme::textSecondary();
    look.fill = on ? Theme::accent() : Theme::mutedSurface();
    return look;
}

// Rounded up to whole points, as widgets are laid out in integers: 71.2 counts as 72. Rounding
// down could report a row as fitting that is a point too wide.
int capsuleWidth(const Painting::Capsule &look)
{
    return qCeil(Painting::capsuleSize(look).width());
}

// The chosen chip is set in a heavier weight and can be wider than the others, which is why
// refresh() has the chips measured again and not just repainted.
Painting::Capsule chipLook(const QString &text, bool chosen)
{
    Painting::Capsule look;
    look.text = text;
    look.font = Painting::font(11, chosen ? QFont::DemiBold : QFont::Medium);
    look.padding = QMarginsF(8, 3, 8, 3);
    look.radius = 10;
    look.textColor = chosen ? QColor(Qt::white) : Theme::textSecondary();
    look.fill = chosen ? Theme::accent() : Theme::mutedSurface();
    return look;
}

} // namespace

// The order fixes the chips' order and the menu's, and formatChip() finds a chip by the index in
// this list. "ALL" is the value that means no format filter: refresh() and resetGalleryFilters()
// compare with it or set it.
const QStringList &MemoImageGalleryView::imageFormats()
{
    static const QStringList formats { QStringLiteral("ALL"), QStringLiteral("PNG"),
        QStringLiteral("JPG"), QStringLiteral("WEBP"), QStringLiteral("GIF"),
        QStringLiteral("SVG") };
    return formats;
}

MemoImageGalleryView::MemoImageGalleryView(
    KeloState &state, MemoImageListing &images, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<MemosViewModel>())
    , m_images(images)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto *header = new HeaderStrip(this);
    m_header = header;
    // The parts are built before the fitter is installed, because fitHeader() reaches into the
    // chips, the menu button, the size icons and the folder button.
    QWidget *chipsBox = buildFormatChips(header);
    QWidget *controlsBox = buildControls(header);
    header->setParts(chipsBox, controlsBox);
    header->setFitter([this](int width) { fitHeader(width); });
    column->addWidget(header);
    column->addWidget(new DividerLine(this));
    column->addWidget(buildContent(), 1);

    // New memos reach the gallery through a new listing; the filters directly.
    connect(
        &m_viewModel, &MemosViewModel::filterChanged, this, &MemoImageGalleryView::scheduleRefresh);
    connect(&m_images, &MemoImageListing::changed, this, &MemoImageGalleryView::scheduleRefresh);
    // Fills the view at once instead of waiting for a change signal. It has to come last, since it
    // touches the header, the grid, the empty state and the bar.
    refresh();
}

// The format chips, or in a narrow header the menu that stands for them.
QWidget *MemoImageGalleryView::buildFormatChips(QWidget *header)
{
    auto *chipsBox = new QWidget(header);
    m_chipsBox = chipsBox;
    auto *chips = new QHBoxLayout(chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    for (const QString &format : imageFormats()) {
        // The look reads the filter from the view model, so a chip keeps no chosen state that
        // could drift from it. A click only writes the filter.
        auto *chip = new MemoCapsuleButton(
            [this, format](const MemoCapsuleButton::State &) {
                return chipLook(MemoGalleryTexts::formatChipLabel(format),
                    m_viewModel.memoGalleryImageFilter() == format);
            },
            header);
        connect(chip, &QAbstractButton::clicked, this,
            [this, format] { m_viewModel.setMemoGalleryImageFilter(format); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    m_formatMenuButton = new MemoCapsuleButton(
        [this](const MemoCapsuleButton::State &) {
            Painting::Capsule look = chipLook(
                MemoGalleryTexts::formatChipLabel(m_viewModel.memoGalleryImageFilter()), true);
            look.symbol = QStringLiteral("chevron.down");
            look.symbolSize = 9;
            look.symbolWeight = QFont::Bold;
            look.spacing = 4;
            return look;
        },
        header);
    connect(
        m_formatMenuButton, &QAbstractButton::clicked, this, &MemoImageGalleryView::openFormatMenu);
    chips->addWidget(m_formatMenuButton);
    // Matches the full header, in which the chips themselves are shown. From here on
    // setHeaderTier() swaps the two, so that either the chips or this button is visible.
    m_formatMenuButton->hide();
    return chipsBox;
}

// Select all, the selection mode, the count, the thumbnail size and the attachments folder.
QWidget *MemoImageGalleryView::buildControls(QWidget *header)
{
    auto *controlsBox = new QWidget(header);
    m_controlsBox = controlsBox;
    auto *row = new QHBoxLayout(controlsBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *selectionControls = new QHBoxLayout;
    selectionControls->setSpacing(kSelectionControlsSpacing);
    m_selectAll = new MemoCapsuleButton(
        [this](const MemoCapsuleButton::State &) {
            // Both the count and the "all selected" state refer to the images shown now. Selected
            // images hidden by a filter do not enter the label.
            const QList<QUrl> shown = shownURLs();
            return selectAllLook(m_selection.isAllSelected(shown), int(shown.size()));
        },
        header);
    connect(m_selectAll, &QAbstractButton::clicked, this, &MemoImageGalleryView::toggleSelectAll);
    selectionControls->addWidget(m_selectAll);
    m_modeButton = new MemoCapsuleButton(
        [this](const MemoCapsuleButton::State &) {
            return selectionModeLook(m_selection.isSelectionMode());
        },
        header);
    connect(
        m_modeButton, &QAbstractButton::clicked, this, &MemoImageGalleryView::toggleSelectionMode);
    selectionControls->addWidget(m_modeButton);
    row->addLayout(selectionControls);
    row->addWidget(verticalDivider([] { return Theme::border(); }, header));
    m_count = new MemoTextLabel(
        QString(), Fonts::monospaced(11, QFont::Medium), [] { return Theme::textSecondary(); },
        header);
    row->addWidget(m_count);
    row->addWidget(verticalDivider([] { return Theme::border(); }, header));
    auto *sizeGroup = new QWidget(header);
    sizeGroup->setToolTip(QStringLiteral("调整图片网格缩略图大小"));
    auto *sizeRow = new QHBoxLayout(sizeGroup);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(6);
    // Both icons are kept in a list because setHeaderTier() hides them in a narrow header, while
    // the slider between them stays.
    m_sizeIcons << new SymbolLabel(
        QStringLiteral("photo"), 10, [] { return Theme::textTertiary(); }, sizeGroup);
    sizeRow->addWidget(m_sizeIcons.last());
    m_slider = new QSlider(Qt::Horizontal, sizeGroup);
    m_slider->setRange(kSliderMinimum / kSliderStep, kSliderMaximum / kSliderStep);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(90);
    // Without a focus policy the slider does not take the keyboard focus when it is dragged or
    // when the user tabs through the window.
    m_slider->setFocusPolicy(Qt::NoFocus);
    // Set before valueChanged is connected, so the first value is not written back. A stored size
    // of 144 shows as position 14 and stays 144 until the user moves the slider.
    m_slider->setValue(qRound(m_viewModel.memoGalleryThumbnailSize() / kSliderStep));
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int value) { m_viewModel.setMemoGalleryThumbnailSize(value * kSliderStep); });
    sizeRow->addWidget(m_slider);
    m_sizeIcons << new SymbolLabel(
        QStringLiteral("photo.fill"), 12, [] { return Theme::textTertiary(); }, sizeGroup);
    sizeRow->addWidget(m_sizeIcons.last());
    row->addWidget(sizeGroup);
    row->addWidget(verticalDivider([] { return Theme::border(); }, header));
    auto *folder = new MemoCapsuleButton(
        [this](const MemoCapsuleButton::State &) {
            Painting::Capsule look;
            // Only the full header spells the text out; in the narrower tiers the icon stands
            // alone and the tooltip still says what the button opens.
            if (m_headerTier == kFullHeader)
                look.text = QStringLiteral("打开文件夹");
            look.font = Painting::font(11);
            look.padding = QMarginsF(8, 3, 8, 3);
            look.symbol = QStringLiteral("folder");
            look.symbolSize = 11;
            look.spacing = 4;
            look.radius = 4;
            look.textColor = Theme::textSecondary();
            look.fill = Theme::mutedSurface();
            return look;
        },
        header);
    folder->setToolTip(
        QStringLiteral("在文件管理器中打开集中保存的图片与附件目录: ~/Kelo/attachments/"));
    connect(folder, &QAbstractButton::clicked, this, &MemoImageGalleryView::openAttachmentsFolder);
    row->addWidget(folder);
    m_folderButton = folder;
    return controlsBox;
}

// Content: the grid with its floating bar, or the empty state.
QWidget *MemoImageGalleryView::buildContent()
{
    auto *contentHost = new QWidget(this);
    m_content = new QStackedLayout(contentHost);
    m_gridArea = new QWidget(contentHost);
    // The grid and the bar overlap, so m_gridArea gets no layout. placeSelectionBar() sets both
    // geometries, called from the event filter when the area is resized.
    m_grid = new MemoGalleryGridView(m_selection, m_gridArea);
    connect(
        m_grid, &MemoGalleryGridView::cardAction, this, &MemoImageGalleryView::handleCardAction);
    auto *bar = new SelectionBar(m_gridArea);
    m_bar = bar;
    connect(
        bar->batch, &QAbstractButton::clicked, this, &MemoImageGalleryView::sendSelectedToBatch);
    connect(
        bar->stitch, &QAbstractButton::clicked, this, &MemoImageGalleryView::sendSelectedToStitch);
    connect(
        bar->pdf, &QAbstractButton::clicked, this, &MemoImageGalleryView::sendSelectedToImageToPdf);
    connect(
        bar->cancel, &QAbstractButton::clicked, this, &MemoImageGalleryView::cancelAllSelections);
    m_bar->hide();
    m_barAnimation = new QVariantAnimation(this);
    m_barAnimation->setDuration(kBarAnimationMs);
    m_barAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    // m_barProgress runs from 0 (below the lower edge) to 1 (at rest). Each step stores it and
    // moves the bar, so an interrupted slide can go on from where it stands.
    connect(m_barAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_barProgress = value.toReal();
        placeSelectionBar();
    });
    // The signal comes at the end of either direction, so the bar is hidden only after sliding
    // out. stop() in the middle of a run does not emit it, which is why selectionChanged() hides
    // the bar itself when it does not animate.
    connect(m_barAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_barProgress <= 0)
            m_bar->hide();
    });
    m_gridArea->installEventFilter(this);
    m_content->addWidget(m_gridArea);
    auto *empty = makeEmptyState(contentHost);
    m_empty = empty;
    m_resetButton = new MemoCapsuleButton(
        [](const MemoCapsuleButton::State &) {
            Painting::Capsule look;
            look.text = QStringLiteral("重置格式与搜索筛选");
            look.font = Painting::font(12, QFont::Medium);
            look.padding = QMarginsF(12, 6, 12, 6);
            look.radius = 6;
            look.textColor = Theme::accent();
            look.fill = Theme::accentSoft();
            return look;
        },
        empty);
    empty->setAccessory(m_resetButton, 14);
    connect(
        m_resetButton, &QAbstractButton::clicked, this, &MemoImageGalleryView::resetGalleryFilters);
    m_content->addWidget(m_empty);
    return contentHost;
}

MemoImageGalleryView::~MemoImageGalleryView() = default;

// Relies on m_chips having been filled in the order of imageFormats(): "JPG" is at index 2 in
// both. An unknown format gives null. The chip is returned even while it is folded away.
MemoCapsuleButton *MemoImageGalleryView::formatChip(const QString &format) const
{
    const qsizetype index = imageFormats().indexOf(format);
    return index >= 0 ? m_chips.at(index) : nullptr;
}

bool MemoImageGalleryView::areFormatChipsFolded() const
{
    return m_headerTier >= kFoldedChips;
}

bool MemoImageGalleryView::isFolderButtonLabelled() const
{
    return m_headerTier == kFullHeader;
}

// The menu is built anew at each opening, so its check mark comes from the filter in force.
// popup() returns at once, and the menu returned deletes itself on closing, so a caller must not
// hold the plain pointer beyond that.
QMenu *MemoImageGalleryView::openFormatMenu()
{
    if (m_formatMenu)
        m_formatMenu->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &format : imageFormats()) {
        QAction *action = menu->addAction(MemoGalleryTexts::formatChipLabel(format));
        action->setCheckable(true);
        action->setChecked(m_viewModel.memoGalleryImageFilter() == format);
        connect(action, &QAction::triggered, this,
            [this, format] { m_viewModel.setMemoGalleryImageFilter(format); });
    }
    m_formatMenu = menu;
    // Opens below the button with a gap of 4 points; popup() takes global coordinates.
    menu->popup(m_formatMenuButton->mapToGlobal(QPoint(0, m_formatMenuButton->height() + 4)));
    return menu;
}

// Applies each tier for real and then measures, beginning with the full header each time, so a
// widened window gets its parts back. If the tiers need 900, 780 and 560 points, a width of 800
// stops at kLeanControls.
void MemoImageGalleryView::fitHeader(int width)
{
    // The least the header must give up to keep one row. It is chosen for the widest state, the
    // selection mode's, so switching the mode never changes the header.
    for (int tier = kFullHeader; tier <= kFoldedChips; ++tier) {
        setHeaderTier(tier);
        // The last tier is taken without measuring, as there is nothing more to give up. If it is
        // still too wide, HeaderStrip breaks into two rows.
        if (tier == kFoldedChips || widestHeaderWidth() <= width)
            return;
    }
}

// The tiers are cumulative: folded chips also mean no icons and no folder text. The early return
// keeps repeated calls from relaying out an unchanged header.
void MemoImageGalleryView::setHeaderTier(int tier)
{
    if (tier == m_headerTier)
        return;
    m_headerTier = tier;
    const bool folded = tier >= kFoldedChips;
    for (MemoCapsuleButton *chip : std::as_const(m_chips))
        chip->setVisible(!folded);
    m_formatMenuButton->setVisible(folded);
    for (QWidget *icon : std::as_const(m_sizeIcons))
        icon->setVisible(tier == kFullHeader);
    m_sizeIcons.first()->parentWidget()->updateGeometry();
    // The folder button's look reads m_headerTier, which was set above. Its text comes or goes
    // with the tier, so its size has to be asked for again as well as its paint.
    m_folderButton->updateGeometry();
    m_folderButton->update();
}

// Gives the width one row would need in the selection mode with the widest labels, whatever is
// shown now. The result holds for the current tier only, because the size hints reflect what that
// tier hides.
int MemoImageGalleryView::widestHeaderWidth() const
{
    // The boxes' layouts keep their nested layouts' sizes until they are laid out again: redo
    // them now, for what changed in this turn.
    for (QWidget *box : { m_chipsBox, m_controlsBox }) {
        box->layout()->invalidate();
        box->layout()->activate();
    }
    // The controls with the selection mode's buttons at their widest labels.
    const int shown = int(m_shown.size());
    const int selectAll = std::max(
        capsuleWidth(selectAllLook(true, shown)), capsuleWidth(selectAllLook(false, shown)));
    const int mode
        = std::max(capsuleWidth(selectionModeLook(true)), capsuleWidth(selectionModeLook(false)));
    // Takes the mode button's present width out and puts the widest one in: with 500 for the box,
    // 70 now and 74 at most, this gives 504.
    int controls = m_controlsBox->sizeHint().width() - m_modeButton->sizeHint().width() + mode;
    // A layout leaves out a hidden widget together with its spacing, so both are added: with a
    // widest label of 90, 504 becomes 504 + 90 + 8 = 602. When the button is shown, only the
    // difference between its widths counts. isHidden() fits here because isVisible() is also false
    // while the window itself is not shown.
    controls += m_selectAll->isHidden() ? selectAll + kSelectionControlsSpacing
                                        : selectAll - m_selectAll->sizeHint().width();
    return HeaderStrip::oneRowWidth(m_chipsBox->sizeHint().width(), controls);
}

// Keeps the order of m_shown, the order in which the grid gets its items. The selection is given
// this list for ranges, for select-all and for picking what is handed on.
QList<QUrl> MemoImageGalleryView::shownURLs() const
{
    QList<QUrl> urls;
    urls.reserve(m_shown.size());
    for (const MemoImageItem &item : m_shown)
        urls.append(item.url);
    return urls;
}

QString MemoImageGalleryView::countText() const
{
    return m_count->text();
}

QString MemoImageGalleryView::selectionCountText() const
{
    return static_cast<SelectionBar *>(m_bar)->countText();
}

// True as well while the bar slides out, until its progress reaches 0. The page is checked too,
// since the bar belongs to the grid's page and not to the empty state.
bool MemoImageGalleryView::isSelectionBarShown() const
{
    return m_bar->isVisible() && m_barProgress > 0 && m_content->currentWidget() == m_gridArea;
}

bool MemoImageGalleryView::isEmptyStateShown() const
{
    return m_content->currentWidget() == m_empty;
}

void MemoImageGalleryView::scheduleRefresh()
{
    m_refresh.request();
}

void MemoImageGalleryView::refresh()
{
    // Comes first because the select-all look, the header's width and the grid all read m_shown.
    m_shown = m_images.filtered();
    m_count->setText(MemoGalleryTexts::imageCount(int(m_shown.size())));
    for (MemoCapsuleButton *chip : std::as_const(m_chips)) {
        chip->updateGeometry();
        chip->update();
    }
    m_formatMenuButton->updateGeometry();
    m_formatMenuButton->update();
    fitHeader(m_header->width()); // the count and the select-all label may have grown
    const int size = qRound(m_viewModel.memoGalleryThumbnailSize() / kSliderStep);
    if (m_slider->value() != size) {
        // The slider holds whole steps, the view model may not: 144 sets position 14, and without
        // the blocker the slider would answer by writing 140 back.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(size);
    }
    m_grid->setThumbnailSize(m_viewModel.memoGalleryThumbnailSize());
    m_grid->setItems(m_shown);
    // Before the first listing arrives nothing is known: the grid stays, empty.
    const bool empty = m_images.isReady() && m_shown.isEmpty();
    m_content->setCurrentWidget(empty ? m_empty : m_gridArea);
    // Offered only when there is something to reset. With no filter and no search text the gallery
    // is empty because there are no images, and the button would change nothing.
    m_resetButton->setVisible(m_viewModel.memoGalleryImageFilter() != QLatin1String("ALL")
        || !m_viewModel.memoSearchText().isEmpty());
    static_cast<EmptyStateView *>(m_empty)->refresh();
    // Not animated, as no gesture caused it: a new listing or filter puts the bar straight into
    // its place. The signal after it tells listeners that all parts are up to date.
    selectionChanged(false);
    emit refreshed();
}

void MemoImageGalleryView::selectionChanged(bool animated)
{
    m_selectAll->setVisible(m_selection.isSelectionMode());
    m_selectAll->updateGeometry();
    m_selectAll->update();
    m_modeButton->updateGeometry();
    m_modeButton->update();
    m_grid->selectionChanged();
    // Every selected image counts, also one the format filter or the search hides now; only the
    // shown ones are handed on.
    const int count = m_selection.selectedCount();
    // With three images selected and one of them filtered out, the bar stays and shows 3, while
    // its buttons send the two that are shown.
    const bool show = count > 0;
    // A bar on its way out keeps the count it showed.
    if (show)
        static_cast<SelectionBar *>(m_bar)->setCount(count);
    const qreal target = show ? 1.0 : 0.0;
    if (show)
        m_bar->show();
    // qFuzzyCompare() does not work against 0, so both sides are moved up by 1. If the bar already
    // is where it belongs and no animation runs (state 0 is Stopped), it is only placed again,
    // because a new count may have changed its width.
    if (qFuzzyCompare(m_barProgress + 1, target + 1) && !m_barAnimation->state())
        return placeSelectionBar();
    if (animated) {
        m_barAnimation->stop();
        // Starts from the current progress, so a bar caught at 0.4 on its way out turns round
        // there instead of jumping.
        m_barAnimation->setStartValue(m_barProgress);
        m_barAnimation->setEndValue(target);
        m_barAnimation->start();
    } else {
        m_barAnimation->stop();
        m_barProgress = target;
        if (!show)
            m_bar->hide();
        placeSelectionBar();
    }
}

// Lays out the whole grid area: the grid fills it and the bar is centred over it at the height
// given by m_barProgress.
void MemoImageGalleryView::placeSelectionBar()
{
    m_grid->setGeometry(m_gridArea->rect());
    const QSize size = m_bar->sizeHint();
    // The 14 is the capsule's inset at the widget's bottom. For an area 600 high and a bar 62 high
    // the top rests at 600 - 20 - 62 + 14 = 532, which puts the capsule's lower edge at 580, 20
    // above the area's. Halfway through the slide the top is at 566.
    const int restingTop = m_gridArea->height() - kBarBottomPadding - size.height() + 14;
    const int hiddenTop = m_gridArea->height();
    const int top = qRound(hiddenTop + (restingTop - hiddenTop) * m_barProgress);
    m_bar->setGeometry((m_gridArea->width() - size.width()) / 2, top, size.width(), size.height());
    // Keeps the bar above the grid, which is its sibling and fills the same area.
    m_bar->raise();
}

// Tap, toggle and shift-select change the selection and then animate the bar. Sending to batch or
// PDF leaves the selection as it is, while stitching ends in finishStitchHandOff(). The switch has
// no default, so compilers that check enum switches point out an action added without a case.
void MemoImageGalleryView::handleCardAction(
    const MemoImageItem &item, MemoImageGalleryCard::Action action, bool cardSelected)
{
    using Action = MemoImageGalleryCard::Action;
    switch (action) {
    case Action::tap:
        // The selection decides what a tap means, and the preview opens only on that one outcome.
        // selectionChanged() runs in both cases.
        if (m_selection.handleTap(item.url, galleryShiftHeld(), shownURLs())
            == GallerySelection::TapOutcome::openPreview) {
            // The image is set before the modal is opened, so the preview already has its URL when
            // it appears.
            m_viewModel.setPreviewingImageURL(item.url);
            m_viewModel.setImagePreviewModalOpen(true);
        }
        selectionChanged(true);
        return;
    case Action::toggleSelect:
        m_selection.toggleFromCard(item.url, cardSelected);
        selectionChanged(true);
        return;
    case Action::shiftSelect:
        m_selection.selectRange(item.url, shownURLs());
        selectionChanged(true);
        return;
    case Action::sendToBatch:
        m_state.sendFilesToBatchStudio(
            m_selection.cardHandOffURLs(item.url, cardSelected, shownURLs()));
        return;
    case Action::sendToImageToPdf:
        m_state.sendFilesToImageToPdf(
            m_selection.cardHandOffURLs(item.url, cardSelected, shownURLs()));
        return;
    case Action::sendToStitch:
        m_state.sendFilesToStitchStudio(
            m_selection.cardHandOffURLs(item.url, cardSelected, shownURLs()));
        finishStitchHandOff();
        return;
    case Action::edit:
        m_state.openImageInEditor(item.url);
        return;
    case Action::reveal:
        m_viewModel.revealImageInFileManager(item.fileName);
        return;
    case Action::copy:
        m_viewModel.copyImageToClipboard(item.url);
        return;
    case Action::saveToDownloads:
        m_viewModel.saveImageToDownloads(item.url);
        return;
    case Action::jumpToMemo:
        if (item.memoId)
            m_viewModel.locateMemo();
        return;
    }
}

void MemoImageGalleryView::toggleSelectAll()
{
    m_selection.toggleSelectAll(shownURLs());
    // Without the slide, unlike the other selection commands: the bar appears or goes at once.
    selectionChanged(false);
}

void MemoImageGalleryView::toggleSelectionMode()
{
    m_selection.toggleSelectionMode();
    selectionChanged(true);
}

void MemoImageGalleryView::cancelAllSelections()
{
    m_selection.cancelAllSelections();
    selectionChanged(true);
}

void MemoImageGalleryView::finishStitchHandOff()
{
    m_selection.finishStitchHandOff();
    selectionChanged(true);
}

void MemoImageGalleryView::sendSelectedToBatch()
{
    m_state.sendFilesToBatchStudio(m_selection.selectedVisibleURLs(shownURLs()));
}

// The URLs are collected and sent before finishStitchHandOff() touches the selection; the other
// way round they would be read from the changed one. The batch and PDF buttons have no such step
// afterwards.
void MemoImageGalleryView::sendSelectedToStitch()
{
    m_state.sendFilesToStitchStudio(m_selection.selectedVisibleURLs(shownURLs()));
    finishStitchHandOff();
}

void MemoImageGalleryView::sendSelectedToImageToPdf()
{
    m_state.sendFilesToImageToPdf(m_selection.selectedVisibleURLs(shownURLs()));
}

void MemoImageGalleryView::resetGalleryFilters()
{
    m_viewModel.setMemoGalleryImageFilter(QStringLiteral("ALL"));
    m_viewModel.setMemoSearchText(QString());
    // Comes last, so that the memos are loaded with both the format and the search text already
    // cleared.
    m_viewModel.loadMemos();
}

void MemoImageGalleryView::openAttachmentsFolder()
{
    m_viewModel.openAttachmentsFolder();
}

bool MemoImageGalleryView::eventFilter(QObject *watched, QEvent *event)
{
    // The area already has its new size when the resize event arrives, so the geometry can be
    // taken from it here. The event is passed on, not consumed.
    if (watched == m_gridArea && event->type() == QEvent::Resize)
        placeSelectionBar();
    return QWidget::eventFilter(watched, event);
}

void MemoImageGalleryView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::panelBackground());
}

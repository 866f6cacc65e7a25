/*
 * Builds a fixed-width column of totals, a heatmap, three view entries and a scrolling tag list,
 * and turns clicks in it into calls on the memos view model. Clicks set the view mode or tag
 * filter there. The model's signals then lead through scheduleRefresh() to refresh(), which
 * updates the figures if they are marked dirty, repaints the entries and brings the tag rows up to
 * date. Rows and entries ask for their selected state while painting, and the hovered tag lives in
 * the sidebar, so these widgets must be refreshed or repainted when that state changes.
 */
#include "features/memos/views/MemoSubSidebarView.h"

#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "features/memos/MemoImageListing.h"
#include "features/memos/MemoStatisticsModel.h"
#include "features/memos/MemoStatsSummary.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoFiguresRow.h"
#include "features/memos/views/MemoHeatmapView.h"
#include "features/memos/views/MemoIconButton.h"
#include "platform/Symbols.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace {

// Used both for the margins around the totals and heatmap and for the width given to the totals,
// so the two stay in step.
constexpr int kSidePadding = 16;
constexpr qreal kDividerOpacity = 0.6;

// "近90天记录频次" at the left, "今日" under the last cell.
class CaptionRow final : public QWidget
{
public:
    explicit CaptionRow(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    void setText(const QString &text)
    {
        m_text = text;
        // A repaint is enough because the height comes from a fixed sample, not from this text.
        update();
    }

    QSize sizeHint() const override
    {
        // The extra 2 points are the gap that paintEvent() leaves above the line.
        return QSize(100, qCeil(Painting::textSize(QStringLiteral("今日"), font()).height()) + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textTertiary());
        const QRectF line(0, 2, width(), height() - 2);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_text);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("今日"));
    }

private:
    static QFont font() { return Painting::font(9.5); }
    QString m_text;
};

// One of the three entries: icon, title, and for the gallery the number of images.
class EntryButton final : public QAbstractButton
{
public:
    // Both callbacks run during painting, so the owner must call update() when their answers
    // change. The badge callback may be null, but the selected callback is called unconditionally
    // and must be set.
    EntryButton(QString symbol, QString title, std::function<bool()> selected,
        std::function<int()> badge, QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol))
        , m_title(std::move(title))
        , m_selected(std::move(selected))
        , m_badge(std::move(badge))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        // Measured in bold, the selected weight, so the height does not depend on the selection.
        // The icon's 13 points are the minimum, with 14 of padding: a title 15 high gives a button
        // 29 high.
        const qreal text = Painting::textSize(m_title, Painting::font(12, QFont::Bold)).height();
        return QSize(180, qCeil(std::max<qreal>(13, text) + 14));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = m_selected();
        const QRectF bounds(rect());
        if (selected)
            Painting::paintRoundedRect(painter, bounds, 6, Theme::accentSoft());
        // The running left edge: the icon covers 12 to 25, and after a gap of 8 the title starts
        // at 33.
        qreal x = 12;
        const qreal centre = bounds.center().y();
        Painting::paintSymbol(painter, QRectF(x, centre - 6.5, 13, 13), m_symbol,
            selected ? Theme::accent() : Theme::textSecondary());
        x += 13 + 8;
        const QFont titleFont = Painting::font(12, selected ? QFont::Bold : QFont::Medium);
        painter.setFont(titleFont);
        painter.setPen(selected ? Theme::accent() : Theme::textPrimary());
        painter.drawText(QRectF(x, 0, bounds.width() - x - 12, bounds.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_title);
        // A missing callback counts as zero, and zero draws no badge, so an empty gallery looks
        // like an entry without one.
        const int count = m_badge ? m_badge() : 0;
        if (count > 0) {
            Painting::Capsule badge;
            badge.text = QString::number(count);
            badge.font = Painting::font(10, QFont::Bold);
            badge.padding = QMarginsF(5, 1, 5, 1);
            badge.radius = 8;
            badge.textColor = selected ? Theme::accent() : Theme::textTertiary();
            badge.fill = Theme::mutedSurface();
            const QSizeF size = Painting::capsuleSize(badge);
            // Placed from the right edge inwards, so more digits widen the capsule to the left and
            // its right margin stays at 12.
            Painting::paintCapsule(painter,
                QRectF(bounds.right() - 12 - size.width(), centre - size.height() / 2, size.width(),
                    size.height()),
                badge);
        }
    }

private:
    QString m_symbol;
    QString m_title;
    std::function<bool()> m_selected;
    std::function<int()> m_badge;
};

// One tag of the list: marker, name (wrapped, never cut), and the count or, under the pointer,
// the trash button. The whole row selects the tag; the sidebar holds the hover state.
class TagRow final : public QWidget
{
public:
    // The row stores only its tag. Selection, pinning, count and hover are read from the two
    // references whenever they are needed, so both objects must outlive the row.
    TagRow(MemoSubSidebarView &sidebar, MemosViewModel &viewModel, QString tag, QWidget *parent)
        : QWidget(parent)
        , m_sidebar(sidebar)
        , m_viewModel(viewModel)
        , m_tag(std::move(tag))
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The look is given as a function, so the theme's danger colour is looked up when it is
        // called instead of being fixed here.
        m_trash = new MemoIconButton(
            QSize(18, 18),
            [] {
                return MemoIconButton::Look(QStringLiteral("trash"), 10,
                    Painting::withOpacity(Theme::danger(), 0.8), QFont::Normal,
                    Painting::withOpacity(Qt::white, 0.8), 9, false);
            },
            this);
        m_trash->setToolTip(QStringLiteral("删除标签 #") + m_tag);
        // Stays hidden until refresh() finds this tag hovered.
        m_trash->hide();
        connect(m_trash, &QAbstractButton::clicked, this,
            [this] { m_sidebar.confirmDeleteTag(m_tag); });
        Painting::repaintOnThemeChange(this);
    }

    QString tag() const { return m_tag; }

    // Must run whenever hover, selection, pinning or the count may have changed. Those alter the
    // room for the name or its weight, so a name can wrap onto another line. That is why the
    // layout is told through updateGeometry() and a repaint alone would not do.
    void refresh()
    {
        m_trash->setVisible(isHovered());
        placeTrash();
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    // Wraps the name to the width that paintEvent() will use and adds 6 points above and below.
    // Names lower than 14 count as 14, so the smallest row is 26 high, and a name wrapped to a
    // height of 30 gives 42.
    int heightForWidth(int width) const override
    {
        const qreal name = Painting::wrappedTextSize(m_tag, nameFont(), nameWidth(width)).height();
        return qCeil(std::max<qreal>(name, 14) + 12);
    }
    QSize sizeHint() const override { return QSize(200, heightForWidth(200)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isSelected();
        const bool hovered = isHovered();
        // While hovered, the background ends where the trash button begins, so the button stands
        // beside the highlight and not on it.
        const QRectF label = labelRect();
        if (selected)
            Painting::paintRoundedRect(painter, label, 5, Theme::accentSoft());
        else if (hovered)
            Painting::paintRoundedRect(painter, label, 5, Theme::hoverBackground());

        const qreal centre = label.center().y();
        qreal x = 12;
        if (isPinned()) {
            Painting::paintSymbol(painter, QRectF(x, centre - 4.5, 9, 9),
                QStringLiteral("pin.fill"),
                selected ? Theme::accent() : Painting::withOpacity(Theme::accent(), 0.85));
            // The pin and the "#" have different widths, and nameWidth() makes the same
            // distinction. A change to either marker has to be made in both places.
            x += 9;
        } else {
            const QFont hash = Painting::font(11, QFont::Bold);
            painter.setFont(hash);
            painter.setPen(selected ? Theme::accent() : Theme::textTertiary());
            const qreal width = Painting::textSize(QStringLiteral("#"), hash).width();
            painter.drawText(QRectF(x, 0, width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("#"));
            x += width;
        }
        x += 6;
        // The same calculation as in heightForWidth(), so the painted lines match the height the
        // layout reserved. The qualifier is needed because the local variable hides the method of
        // that name.
        const qreal nameWidth = this->nameWidth(width());
        const QSizeF name = Painting::wrappedTextSize(m_tag, nameFont(), nameWidth);
        Painting::paintWrappedText(painter,
            QRectF(x, centre - name.height() / 2, nameWidth, name.height()), m_tag, nameFont(),
            selected ? Theme::accent() : Theme::textPrimary());
        // The count and the trash button share the right end of the row, so only one of them is
        // shown at a time.
        if (!hovered) {
            const QFont countFont = Fonts::monospaced(10);
            painter.setFont(countFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(0, 0, label.right() - 12, height()),
                Qt::AlignRight | Qt::AlignVCenter, countText());
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The button is not in a layout, so it has to be moved by hand when the row's width or
        // wrapped height changes.
        placeTrash();
    }
    void enterEvent(QEnterEvent *event) override
    {
        // Goes through the sidebar, which refreshes the rows, this one included. Moving onto the
        // trash button does not send the row a leave event, since the button is its child, so the
        // button stays visible under the pointer.
        m_sidebar.setHoveredTag(m_tag);
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_sidebar.setHoveredTag(std::nullopt);
        QWidget::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press makes this row receive the matching release. The base class would
        // ignore it and let it pass to the parent.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the row cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The mode first, so a click on the current filter shows the unfiltered stream.
            m_viewModel.setMemoSubViewMode(MemoSubViewMode::stream);
            m_viewModel.toggleTagFilter(m_tag);
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = m_sidebar.createTagMenu(m_tag);
        // popup() returns at once, so the menu cannot be deleted here and is set to delete itself
        // when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    // Needs the stream mode as well as the filter: with the statistics or gallery showing, the
    // matching entry is highlighted and no tag row is, even if a tag is still selected.
    bool isSelected() const
    {
        return m_viewModel.selectedMemoTag() == m_tag
            && m_viewModel.memoSubViewMode() == MemoSubViewMode::stream;
    }
    bool isHovered() const { return m_sidebar.hoveredTag() == m_tag; }
    bool isPinned() const { return m_viewModel.pinnedMemoTags().contains(m_tag); }
    QFont nameFont() const
    {
        // The weight affects the text's width, so selecting or pinning a tag can change where its
        // name wraps.
        return Painting::font(12, isSelected() || isPinned() ? QFont::DemiBold : QFont::Normal);
    }
    QString countText() const
    {
        return QString::number(m_viewModel.memoTagCounts().value(m_tag, 0));
    }
    // For a row 200 wide with a button 18 wide, the label is 174 wide while hovered, which is also
    // the x position placeTrash() gives the button.
    QRectF labelRect() const
    {
        const qreal trash = isHovered() ? m_trash->width() + 8 : 0;
        return QRectF(0, 0, width() - trash, height());
    }
    // The room left for the name after the marker, the gaps and whatever stands at the right end.
    // A pinned, hovered row 200 wide with an 18-wide button leaves 200 - 12 - 9 - 6 - 30 - 6 =
    // 137. The floor of 20 keeps the wrapping width positive in very narrow rows.
    qreal nameWidth(int width) const
    {
        const qreal marker = isPinned()
            ? 9
            : Painting::textSize(QStringLiteral("#"), Painting::font(11, QFont::Bold)).width();
        const qreal trailing = isHovered()
            ? 4 + m_trash->width() + 8
            : 12 + 6 + Painting::textSize(countText(), Fonts::monospaced(10)).width();
        return std::max<qreal>(20, width - 12 - marker - 6 - trailing - 6);
    }
    // Keeps 8 points to the right edge and centres vertically: in a row 26 high, a button 18 high
    // sits at y = 4.
    void placeTrash()
    {
        m_trash->move(width() - 8 - m_trash->width(), (height() - m_trash->height()) / 2);
    }

    MemoSubSidebarView &m_sidebar;
    MemosViewModel &m_viewModel;
    QString m_tag;
    MemoIconButton *m_trash = nullptr;
};

// "标签" and the number of tags above the rows.
class TagHeader final : public QWidget
{
public:
    explicit TagHeader(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
        // The 4 points are the space above the text, which paintEvent() skips by starting its line
        // at y = 4.
        setFixedHeight(4
            + qCeil(Painting::textSize(QStringLiteral("标签"), Painting::font(10, QFont::Bold))
                        .height()));
    }
    void setCount(int count)
    {
        m_count = count;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF line(12, 4, width() - 24, height() - 4);
        painter.setPen(Theme::textTertiary());
        painter.setFont(Painting::font(10, QFont::Bold));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("标签"));
        painter.setFont(Fonts::monospaced(10, QFont::DemiBold));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_count));
    }

private:
    int m_count = 0;
};

// "暂无标签", centred.
class NoTags final : public QWidget
{
public:
    explicit NoTags(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
        // The text is centred, so the 32 points become 16 above and 16 below it.
        setFixedHeight(32
            + qCeil(Painting::textSize(QStringLiteral("暂无标签"), Painting::font(11)).height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(Painting::font(11));
        painter.setPen(Theme::textTertiary());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("暂无标签"));
    }
};

} // namespace

MemoSubSidebarView::MemoSubSidebarView(KeloState &state, MemoImageListing &images, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<MemosViewModel>())
    , m_images(images)
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0); // the right border
    column->setSpacing(0);

    // The three totals: value above label, 18 points apart.
    MemoFiguresRow::Metrics totals;
    totals.valueFont = Painting::font(20, QFont::Bold);
    totals.titleFont = Fonts::monospaced(9, QFont::DemiBold);
    totals.titleSample = QStringLiteral("M");
    totals.titleGap = 2;
    totals.itemSpacing = 18;
    // The column's width less both side margins of the box that holds the totals.
    totals.width = kWidth - 2 * kSidePadding;
    m_totals = new MemoFiguresRow(totals, this);
    auto *totalsBox = new QVBoxLayout;
    totalsBox->setContentsMargins(kSidePadding, 16, kSidePadding, 10);
    totalsBox->addWidget(m_totals);
    column->addLayout(totalsBox);

    auto *heatmapBox = new QVBoxLayout;
    heatmapBox->setContentsMargins(kSidePadding, 0, kSidePadding, 16);
    heatmapBox->setSpacing(4);
    m_heatmap = new MemoHeatmapView(HeatmapLayoutMode::dailyGrid, 15, 9.5, 3.25, this);
    heatmapBox->addWidget(m_heatmap, 0, Qt::AlignLeft);
    m_caption = new CaptionRow(this);
    heatmapBox->addWidget(m_caption);
    column->addLayout(heatmapBox);

    column->addWidget(new DividerLine(
        [] { return Painting::withOpacity(Theme::border(), kDividerOpacity); }, this));

    auto *entries = new QVBoxLayout;
    entries->setContentsMargins(8, 8, 8, 8);
    entries->setSpacing(2);
    // The entries are stored by their enum value, which entryButton() and the signal handlers
    // below use as the index.
    m_entries[allMemos] = new EntryButton(
        QStringLiteral("square.grid.2x2"), QStringLiteral("MEMO 全部笔记"),
        [this] {
            // With a tag selected, the stream is showing but this entry is not lit, because the
            // tag's own row is.
            return m_viewModel.memoSubViewMode() == MemoSubViewMode::stream
                && !m_viewModel.selectedMemoTag();
        },
        nullptr, this);
    m_entries[statistics] = new EntryButton(
        QStringLiteral("chart.bar.xaxis"), QStringLiteral("记录统计分析"),
        [this] { return m_viewModel.memoSubViewMode() == MemoSubViewMode::stats; }, nullptr, this);
    m_entries[gallery] = new EntryButton(
        QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("图片集中浏览"),
        [this] { return m_viewModel.memoSubViewMode() == MemoSubViewMode::gallery; },
        [this] { return galleryBadgeCount(); }, this);
    for (QAbstractButton *entry : m_entries)
        entries->addWidget(entry);
    connect(m_entries[allMemos], &QAbstractButton::clicked, this,
        [this] { m_viewModel.showAllMemos(); });
    connect(m_entries[statistics], &QAbstractButton::clicked, this,
        [this] { m_viewModel.setMemoSubViewMode(MemoSubViewMode::stats); });
    connect(m_entries[gallery], &QAbstractButton::clicked, this,
        [this] { m_viewModel.setMemoSubViewMode(MemoSubViewMode::gallery); });
    column->addLayout(entries);

    column->addWidget(new DividerLine(
        [] { return Painting::withOpacity(Theme::border(), kDividerOpacity); }, this));

    m_tagContent = new QWidget;
    m_tagScroll = transparentScrollArea(m_tagContent, this);
    m_tagLayout = new QVBoxLayout(m_tagContent);
    m_tagLayout->setContentsMargins(0, 6, 0, 6);
    m_tagLayout->setSpacing(6);
    // The only item with a stretch factor, so the tag list takes the height the fixed parts leave
    // over and scrolls within it.
    column->addWidget(m_tagScroll, 1);

    // The statistics are counted off the main thread when the memos change, not on every
    // keystroke of a draft; a new count redraws the totals and the heatmap.
    connect(
        &m_viewModel, &MemosViewModel::memosChanged, this, &MemoSubSidebarView::scheduleRefresh);
    connect(&m_viewModel.statistics(), &MemoStatisticsModel::changed, this, [this] {
        // Marks the figures for the next refresh(). A filter change leaves the flag alone, so it
        // does not refill the totals and heatmap.
        m_statisticsDirty = true;
        scheduleRefresh();
    });
    connect(
        &m_viewModel, &MemosViewModel::filterChanged, this, &MemoSubSidebarView::scheduleRefresh);
    // A change in the images affects only the badge, which is counted during painting, so
    // repainting one entry is enough.
    connect(&m_images, &MemoImageListing::changed, this, [this] { m_entries[gallery]->update(); });
    Painting::repaintOnThemeChange(this);
    // Called directly, so the sidebar is filled from the model's present state without waiting for
    // a signal.
    refresh();
}

MemoSubSidebarView::~MemoSubSidebarView() = default;

void MemoSubSidebarView::scheduleRefresh()
{
    m_refresh.request();
}

// Brings the whole sidebar in line with the view model. It may run at any time after the
// constructor has made the widgets, and repeating it without a change keeps the existing tag rows.
void MemoSubSidebarView::refresh()
{
    if (m_statisticsDirty) {
        m_statisticsDirty = false;
        const MemoStatistics &statistics = m_viewModel.statistics().statistics();
        // The cast relies on the constructor having stored a MemoFiguresRow in this member; the
        // caption below depends on its own type in the same way.
        static_cast<MemoFiguresRow *>(m_totals)->setFigures(
            MemoStatsSummary::sidebarFigures(statistics));
        m_heatmap->setActivities(statistics.miniHeatmapDays);
        static_cast<CaptionRow *>(m_caption)->setText(
            MemoStatsSummary::miniHeatmapCaption(int(statistics.miniHeatmapDays.size())));
    }
    for (QAbstractButton *entry : m_entries)
        entry->update();
    rebuildTagRows();
}

// Updates the rows in place when the tags and their order are unchanged, and otherwise replaces
// them all. Since the comparison includes the order, the same tags in a new sequence also cause a
// rebuild.
void MemoSubSidebarView::rebuildTagRows()
{
    // Until the memos are read there is no tag list to show, not even "暂无标签".
    if (!m_viewModel.hasLoadedMemos())
        return;
    const QStringList tags = m_viewModel.memoTags();
    // An empty list equals the initial m_shownTags, so the layout's count tells "nothing built
    // yet" from "the empty notice is already there". Without it, the notice would not appear for a
    // first, empty list.
    if (tags == m_shownTags && (!tags.isEmpty() || m_tagLayout->count() > 0)) {
        for (QWidget *row : std::as_const(m_tagRows))
            static_cast<TagRow *>(row)->refresh();
        // There is no header while the empty notice is shown.
        if (m_tagHeader)
            static_cast<TagHeader *>(m_tagHeader.data())->setCount(int(tags.size()));
        return;
    }
    m_shownTags = tags;
    // takeAt() hands over the layout item but not its widget, so both are disposed of. The
    // trailing stretch has no widget. deleteLater() lets a row finish an event it may still be
    // handling.
    while (QLayoutItem *item = m_tagLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // Cleared along with the widgets, so that hover changes and lookups do not reach rows awaiting
    // deletion.
    m_tagRows.clear();
    m_tagHeader.clear();
    if (tags.isEmpty()) {
        m_tagLayout->addWidget(new NoTags(m_tagContent));
    } else {
        auto *header = new TagHeader(m_tagContent);
        header->setCount(int(tags.size()));
        m_tagLayout->addWidget(header);
        m_tagHeader = header;
        for (const QString &tag : tags) {
            auto *row = new TagRow(*this, m_viewModel, tag, m_tagContent);
            // The hovered tag is kept in the sidebar, so a new row that replaces the hovered one
            // shows its trash button straight away.
            row->refresh();
            m_tagLayout->addWidget(row);
            m_tagRows.insert(tag, row);
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_tagLayout->addStretch(1);
}

QAbstractButton *MemoSubSidebarView::entryButton(Entry entry) const
{
    return m_entries[entry];
}

QWidget *MemoSubSidebarView::tagRow(const QString &tag) const
{
    // Null for a tag that has no row, including before the first rebuild.
    return m_tagRows.value(tag);
}

QString MemoSubSidebarView::figureValue(int index) const
{
    const auto &figures = static_cast<MemoFiguresRow *>(m_totals)->figures();
    // Reads what the totals row currently holds, not the model, and gives an empty string for an
    // index out of range.
    return index >= 0 && index < figures.size() ? figures.at(index).value : QString();
}

int MemoSubSidebarView::galleryBadgeCount() const
{
    return int(m_images.items().size());
}

// Takes nullopt when the pointer leaves a row. All rows are refreshed because two can change at
// once: the one losing the hover and the one gaining it.
void MemoSubSidebarView::setHoveredTag(const std::optional<QString> &tag)
{
    if (tag == m_hoveredTag)
        return;
    m_hoveredTag = tag;
    for (QWidget *row : std::as_const(m_tagRows))
        static_cast<TagRow *>(row)->refresh();
}

// The caller shows the menu and arranges its deletion; otherwise it lives as long as the sidebar,
// its parent. The label, icons and colours reflect the moment of creation, so a menu should be
// built for each use.
QMenu *MemoSubSidebarView::createTagMenu(const QString &tag)
{
    auto *menu = new QMenu(this);
    const bool pinned = m_viewModel.pinnedMemoTags().contains(tag);
    QAction *pin
        = menu->addAction(pinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶标签"));
    pin->setIcon(QIcon(Symbols::pixmap(pinned ? QStringLiteral("pin.slash") : QStringLiteral("pin"),
        14, Theme::textPrimary(), QFont::Normal, devicePixelRatioF())));
    // The tag is captured by value and the receiver is the sidebar, so the action still works if
    // the row that opened the menu is replaced meanwhile.
    connect(pin, &QAction::triggered, this, [this, tag] { m_viewModel.togglePinnedTag(tag); });
    menu->addSeparator();
    QAction *remove = menu->addAction(QStringLiteral("删除标签 #") + tag);
    remove->setIcon(QIcon(Symbols::pixmap(
        QStringLiteral("trash"), 14, Theme::danger(), QFont::Normal, devicePixelRatioF())));
    connect(remove, &QAction::triggered, this, [this, tag] { confirmDeleteTag(tag); });
    return menu;
}

ConfirmationSheet *MemoSubSidebarView::deleteConfirmation() const
{
    return m_deleteConfirmation;
}

// Both the trash button and the context menu end here. Nothing is deleted until the sheet reports
// confirmation, and asking for another tag discards the earlier sheet.
void MemoSubSidebarView::confirmDeleteTag(const QString &tag)
{
    m_tagToDelete = tag;
    if (m_deleteConfirmation)
        m_deleteConfirmation->deleteLater();
    auto *sheet = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除标签 #") + m_tagToDelete + QStringLiteral("？"),
            .message = QStringLiteral("将从所有笔记中解除该标签，笔记正文与附件将被完整保留。"),
            .confirmTitle = QStringLiteral("删除") },
        window());
    // Reads the stored tag at the time of confirmation, not a captured copy, so m_tagToDelete must
    // keep its value while the sheet is open.
    connect(sheet, &ConfirmationSheet::confirmed, this, [this] {
        if (!m_tagToDelete.isEmpty())
            m_viewModel.deleteTag(m_tagToDelete);
    });
    m_deleteConfirmation = sheet;
    sheet->open();
}

void MemoSubSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Drawn in the one-point strip that the column's right margin keeps free of child widgets.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Theme::border());
}

/*
 * Lays out the page once in the constructor, then keeps it current through refresh(), which pulls
 * the search text and the two filtered lists from the view model and pushes them into two groups.
 * A group pairs an AppGridView with a painted block that takes its place while its list is empty.
 * Headers, empty blocks and footer store no text of their own: their paint functions read the
 * Group or the view model when they run, so a change has to be written first and followed by an
 * update. Changes of KeloState arrive as requests on m_refresh, while the constructor calls
 * refresh() directly.
 */
#include "features/launcher/views/AllAppsMainView.h"

#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/views/AppGridView.h"
#include "features/launcher/views/AppsToolbarView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Turns a PaintedButton into a plain picture: it takes no focus and lets mouse events through to
// what lies beneath. The horizontal policy is Expanding and the vertical one Fixed, so of the
// sizes given to it the height is binding, while the width of 400 is just a starting hint.
PaintedButton *block(std::function<QSize()> size, PaintedButton::Paint paint, QWidget *parent)
{
    auto *widget = new PaintedButton(std::move(size), std::move(paint), parent);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return widget;
}

// The unchanging part of a group. Colours are functions rather than values so that a repaint after
// a theme change picks up the new ones.
struct GroupLook
{
    QString symbol;
    std::function<QColor()> symbolColor;
    QString title;
    std::function<QColor()> badgeText;
    std::function<QColor()> badgeFill;
    QString hint;
};

} // namespace

// What the painted blocks of one group read. Their lambdas keep its raw address, so a Group has to
// stay where it was allocated; the unique_ptr may move, the object may not. The widgets belong to
// their Qt parents, and the pointers here do not own them.
struct AllAppsMainView::Group
{
    GroupLook look;
    int count = 0;
    QString message; // the no-match text, or empty
    bool isFavorites = false;
    PaintedButton *header = nullptr;
    AppGridView *grid = nullptr;
    PaintedButton *empty = nullptr;

    QString shownMessage() const
    {
        // isHidden() reports what refresh() set on the grid itself. isVisible() would also be
        // false while the page is off screen, and the group would then report a message although
        // it has tiles.
        if (!grid->isHidden())
            return {};
        // The no-match text comes first, as in the size function and in paintGroupEmpty(). The
        // three tests have to keep the same order, or the text reported, the height and the
        // picture would disagree.
        if (!message.isEmpty())
            return message;
        return isFavorites ? QStringLiteral("暂无常用应用")
                           : QStringLiteral("所有应用均已被加入上方「常用应用」");
    }
};

// Both groups and the footer have to exist before refresh() runs at the end, since it dereferences
// them without a check.
AllAppsMainView::AllAppsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<ApplicationsViewModel>())
{
    Painting::repaintOnThemeChange(this);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_toolbar = new AppsToolbarView(state, this);
    stack->addWidget(m_toolbar);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(24);

    // Builds one group and appends its box to the column, so the order of the calls is the order
    // on the page. The caller receives ownership of the Group.
    auto makeGroup = [&](GroupLook look, bool isFavorites) {
        auto group = std::make_unique<Group>();
        group->look = std::move(look);
        group->isFavorites = isFavorites;
        Group *g = group.get();
        auto *box = new QWidget(content);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(14);
        g->header = block([] { return QSize(400, 20); },
            [g](QPainter &painter, const QRectF &rect, bool) {
                paintGroupHeader(painter, rect, *g);
            },
            box);
        boxColumn->addWidget(g->header);
        g->grid = new AppGridView(state, box);
        boxColumn->addWidget(g->grid);
        g->empty = block(
            [g] {
                // The heights add up the same margins, symbol, gaps and text lines that
                // paintGroupEmpty() draws: 82 for no match, 142 for empty favourites, 116 for the
                // other group. In the second, 28 + 32 + 10 puts the title at 70, and 70 + 18 + 10
                // puts the line below it at 98. Change both places together.
                if (!g->message.isEmpty())
                    return QSize(400, 20 + 20 + 6 + 16 + 20);
                return g->isFavorites ? QSize(400, 28 + 32 + 10 + 18 + 10 + 16 + 28)
                                      : QSize(400, 32 + 28 + 8 + 16 + 32);
            },
            [g](QPainter &painter, const QRectF &rect, bool) {
                paintGroupEmpty(painter, rect, *g);
            },
            box);
        boxColumn->addWidget(g->empty);
        column->addWidget(box);
        return group;
    };

    m_favorites = makeGroup(
        { QStringLiteral("star.fill"), [] { return Theme::accent(); }, QStringLiteral("常用应用"),
            [] { return Theme::accent(); }, [] { return Theme::accentSoft(); },
            QStringLiteral("· 右键可移至下方剩余分组，左键点击直接运行") },
        true);
    auto *separator = block([] { return QSize(400, 1); },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(
                rect.adjusted(4, 0, -4, 0), Painting::withOpacity(Theme::border(), 0.8));
        },
        content);
    // The column holds just the favourites box at this point, so index 1 places the line after it,
    // and the second group then lands below the line.
    column->insertWidget(1, separator);
    m_others
        = makeGroup({ QStringLiteral("square.grid.2x2.fill"), [] { return Theme::textSecondary(); },
                        QStringLiteral("剩余应用"), [] { return Theme::textSecondary(); },
                        [] { return Theme::mutedSurface(); },
                        QStringLiteral("· 右键可移至上方常用分组，左键点击直接运行") },
            false);
    // Takes up spare height below the groups, which keeps them at the top when they are shorter
    // than the view.
    column->addStretch(1);
    stack->addWidget(transparentScrollArea(content, this), 1);
    stack->addWidget(new DividerLine(this));

    m_footer = block([] { return QSize(400, 32); },
        [this](QPainter &painter, const QRectF &rect, bool) { paintFooter(painter, rect); }, this);
    stack->addWidget(m_footer);

    // With this as context the connection ends with the page. The signal asks for a refresh
    // instead of running one, so that a burst of changes need not rebuild the grids each time.
    connect(&state, &KeloState::changed, this, [this] { m_refresh.request(); });
    refresh();
}

// A group's title with its count and hint.
void AllAppsMainView::paintGroupHeader(QPainter &painter, const QRectF &rect, const Group &group)
{
    const qreal mid = rect.center().y();
    Painting::paintSymbol(
        painter, QRectF(rect.left(), mid - 7, 14, 14), group.look.symbol, group.look.symbolColor());
    // 14 for the symbol and 8 for the gap. From here x moves right by measured widths, since the
    // title and the count vary in length.
    qreal x = rect.left() + 22;
    const QFont title = Painting::font(14, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, rect.top(), 200, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
        group.look.title);
    x += Painting::textSize(group.look.title, title).width() + 8;
    Painting::Capsule badge;
    badge.text = QString::number(group.count);
    badge.font = Painting::font(11, QFont::Bold);
    badge.font.setFamilies({ QStringLiteral("monospace") });
    badge.padding = QMarginsF(6, 1, 6, 1);
    badge.radius = 8;
    badge.textColor = group.look.badgeText();
    badge.fill = group.look.badgeFill();
    // Measured before painting because the size is needed twice: to centre the badge on the middle
    // line and to find where the hint begins.
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    Painting::paintCapsule(
        painter, QRectF(QPointF(x, mid - badgeSize.height() / 2), badgeSize), badge);
    x += badgeSize.width() + 8;
    painter.setFont(Painting::font(11));
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, group.look.hint);
}

// What a group shows in place of an empty grid: no match, no favourites yet, or all favourites.
void AllAppsMainView::paintGroupEmpty(QPainter &painter, const QRectF &rect, const Group &group)
{
    painter.setRenderHint(QPainter::Antialiasing);
    auto centred = [&](qreal top, qreal height, const QString &text, const QFont &font,
                       const QColor &color) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(rect.left(), top, rect.width(), height),
            Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    const qreal cx = rect.center().x();
    if (!group.message.isEmpty()) {
        Painting::paintSymbol(painter, QRectF(cx - 10, rect.top() + 20, 20, 20),
            QStringLiteral("magnifyingglass"), Theme::textTertiary());
        centred(rect.top() + 46, 16, group.message, Painting::font(11.5), Theme::textTertiary());
    } else if (group.isFavorites) {
        QPainterPath card;
        // The inset is half the pen width of 1.5, which keeps the whole outline inside the
        // rectangle instead of losing its outer half at the edge.
        card.addRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        painter.fillPath(card, Painting::withOpacity(Theme::mutedSurface(), 0.3));
        QPen dashed(Theme::border(), 1.5);
        // Qt counts dashes in pen widths: 4 × 1.5 draws 6 and 8/3 × 1.5 skips 4.
        dashed.setDashPattern({ 4, 8.0 / 3 });
        painter.setPen(dashed);
        painter.drawPath(card);
        Painting::paintSymbol(painter, QRectF(cx - 16, rect.top() + 28, 32, 32),
            QStringLiteral("star.dashed"), Painting::withOpacity(Theme::accent(), 0.8));
        centred(rect.top() + 70, 18, QStringLiteral("暂无常用应用"),
            Painting::font(13, QFont::DemiBold), Theme::textPrimary());
        centred(rect.top() + 98, 16,
            QStringLiteral("在下方任意应用上右键点击，选择「移至上方 "
                           "(设为常用)」即可置顶显示在这里"),
            Painting::font(11.5), Theme::textSecondary());
    } else {
        Painting::paintSymbol(painter, QRectF(cx - 14, rect.top() + 32, 28, 28),
            QStringLiteral("sparkles"), Theme::accent());
        centred(rect.top() + 68, 16, QStringLiteral("所有应用均已被加入上方「常用应用」"),
            Painting::font(12), Theme::textSecondary());
    }
}

// The application folders, the hint and the number found.
void AllAppsMainView::paintFooter(QPainter &painter, const QRectF &rect) const
{
    painter.fillRect(rect, Theme::cardBackground());
    const QRectF inner = rect.adjusted(20, 8, -20, -8);
    Painting::paintSymbol(painter, QRectF(inner.left(), inner.center().y() - 5.5, 11, 11),
        QStringLiteral("laptopcomputer"), Theme::textTertiary());
    painter.setFont(Painting::font(11));
    painter.setPen(Theme::textSecondary());
    painter.drawText(inner.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("系统应用目录 (~/.local/share/applications · /usr/share/applications)"));
    const QString hint = QStringLiteral("左键打开 · 右键移动");
    const QFont hintFont = Painting::font(11, QFont::Medium);
    // The right side is laid out from the edge inwards: the hint, then the dot ending 8 before it,
    // then the count ending 24 before it. All are aligned right, so a longer count grows to the
    // left and moves nothing else.
    const qreal hintWidth = Painting::textSize(hint, hintFont).width();
    painter.setFont(hintFont);
    painter.setPen(Theme::accent());
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, hint);
    painter.setFont(Painting::font(11));
    painter.setPen(Theme::textTertiary());
    painter.drawText(inner.adjusted(0, 0, -(hintWidth + 8), 0), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("·"));
    painter.setFont(Painting::font(11));
    painter.setPen(Theme::textSecondary());
    painter.drawText(inner.adjusted(0, 0, -(hintWidth + 24), 0), Qt::AlignRight | Qt::AlignVCenter,
        footerCount());
}

// Defined here, where Group is complete; the header just declares it, and unique_ptr needs the
// full type to delete it.
AllAppsMainView::~AllAppsMainView() = default;

AppGridView *AllAppsMainView::favoritesGrid() const
{
    return m_favorites->grid;
}

AppGridView *AllAppsMainView::othersGrid() const
{
    return m_others->grid;
}

QString AllAppsMainView::favoritesMessage() const
{
    return m_favorites->shownMessage();
}

QString AllAppsMainView::othersMessage() const
{
    return m_others->shownMessage();
}

// Counts the installed list, not the filtered ones behind the badges, so it need not equal their
// sum during a search.
QString AllAppsMainView::footerCount() const
{
    return QStringLiteral("共已检测到 %1 个可运行应用").arg(m_viewModel.installedApps().size());
}

// The scan depends on the list being empty, so returning to a filled page starts none, while a
// list that is still empty is loaded again on the next showing.
void AllAppsMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_viewModel.installedApps().isEmpty())
        m_viewModel.loadApps();
}

void AllAppsMainView::refresh()
{
    // This run covers whatever a pending request would have done, so that request is dropped.
    m_refresh.cancel();
    const QString search = m_viewModel.appSearchText();
    for (const auto &[group, apps] :
        { std::pair { m_favorites.get(), m_viewModel.filteredFavoriteApps() },
            std::pair { m_others.get(), m_viewModel.filteredOtherApps() } }) {
        group->count = int(apps.size());
        group->grid->setApps(apps);
        // Set only when a search is what emptied the group. Searching "gimp" without a hit among
        // the favourites gives "在 常用应用 中未找到与「gimp」匹配的应用"; with no search text the message is
        // cleared and the group falls back to its standing text.
        group->message = apps.isEmpty() && !search.isEmpty()
            ? QStringLiteral("在 ") + group->look.title + QStringLiteral(" 中未找到与「") + search
                + QStringLiteral("」匹配的应用")
            : QString();
        // Has to follow the new message, because the size function reads it: empty favourites go
        // from 142 to 82 high when a search begins.
        group->empty->refresh();
        // The two conditions are opposites, so exactly one of grid and block is shown, and
        // shownMessage() can rely on the grid alone.
        group->grid->setHidden(apps.isEmpty());
        group->empty->setHidden(!apps.isEmpty());
        group->header->update();
        group->empty->update();
    }
    m_footer->update();
}

void AllAppsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

/*
 * Draws the bar of project tabs with its list, manage and new-issue buttons, and turns clicks into
 * calls on the view model. The view model owns the selection: select() changes it there, and the
 * tabs are marked again when dataChanged arrives. That signal first rebuilds the tabs if the
 * projects differ from those shown, then updates the marks and scrolls to the selected tab if
 * needed. The sheets are requested through view model setters and not opened here.
 */
#include "features/requirements/views/ProjectTabBarView.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsChip.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

// Tab identity for "no project chosen", which the view model expresses as an empty optional.
const QString kAllIdentity = QStringLiteral("ALL");
constexpr qreal kNameMaxWidth = 160;

QFont keyFont()
{
    return Fonts::monospaced(10, QFont::Bold);
}

QFont nameFont(bool selected)
{
    return Painting::font(13, selected ? QFont::DemiBold : QFont::Medium);
}

// Reads the theme colours at the time of the call, so a chip shouldn't be kept across a theme
// change.
RequirementsChip menuChip(
    const QString &symbol, qreal symbolSize, const QString &text, qreal paddingH)
{
    RequirementsChip chip;
    chip.symbol = symbol;
    chip.symbolSize = symbolSize;
    chip.text = text;
    chip.font = Painting::font(12, QFont::Medium);
    chip.foreground = Theme::textPrimary();
    chip.spacing = 4;
    chip.paddingH = paddingH;
    chip.fill = Theme::cardBackground();
    chip.border = Theme::border();
    return chip;
}

QIcon menuIcon(const QMenu &menu, const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 16, menu.palette().color(QPalette::Text)));
}

} // namespace

ProjectTabItemView::ProjectTabItemView(const QString &identity, const QString &key,
    const QString &name, const QString &colorHex, QWidget *parent)
    : HoverButton(parent)
    , m_identity(identity)
    , m_key(key)
    , m_name(name)
    , m_colorHex(colorHex)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &HoverButton::hoverChanged, this, [this] { update(); });
    Painting::repaintOnThemeChange(this);
}

// The early return spares unchanged tabs a layout pass and a repaint, as updateSelection() calls
// this on every tab.
void ProjectTabItemView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
}

QColor ProjectTabItemView::chipFill() const
{
    return m_selected ? Theme::accent() : Painting::withOpacity(colorFromHex(m_colorHex), 0.18);
}

// Measures the name in the selected font whatever the state, so selecting a tab doesn't change its
// width. With a key 24 wide and a name 50 wide the sum is 11 + 24 + 10 + 7 + 50 + 11 = 113. The
// paddings must match the offsets in paintEvent().
QSize ProjectTabItemView::sizeHint() const
{
    const QSizeF key = Painting::textSize(m_key, keyFont());
    const qreal name = std::min(kNameMaxWidth, Painting::textSize(m_name, nameFont(true)).width());
    const qreal height
        = std::max(key.height() + 3, Painting::textSize(m_name, nameFont(true)).height());
    return QSize(
        int(std::ceil(11 + key.width() + 10 + 7 + name + 11)), int(std::ceil(height + 12)));
}

void ProjectTabItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the shadow, mostly below. Its 2 pixels at each side plus the 9
    // used inside the box make up the 11 in sizeHint().
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
    if (m_selected) {
        Painting::paintRoundedRect(painter, box, 6, Theme::cardBackground(), Theme::border(), 1,
            Painting::Shadow { QColor(0, 0, 0, 10), 2, QPointF(0, 1) });
    } else if (isHovered()) {
        Painting::paintRoundedRect(painter, box, 6,
            Painting::withOpacity(Theme::cardBackground(), 0.65),
            Painting::withOpacity(Theme::border(), 0.6), 1);
    }
    const qreal centreY = box.center().y();
    const QSizeF keySize = Painting::textSize(m_key, keyFont());
    const QRectF chip(box.left() + 9, centreY - (keySize.height() + 3) / 2, keySize.width() + 10,
        keySize.height() + 3);
    Painting::paintRoundedRect(painter, chip, 3, chipFill());
    painter.setFont(keyFont());
    painter.setPen(m_selected ? QColor(Qt::white) : Theme::textSecondary());
    painter.drawText(chip, Qt::AlignCenter, m_key);

    const QFont font = nameFont(m_selected);
    const qreal nameX = chip.right() + 7;
    // For the 113 wide example the box ends at 111 and the name starts at 52, which leaves 111 - 9
    // - 52 = 50, just what was measured. A name over 160 wide is elided.
    const qreal room = std::min(kNameMaxWidth, box.right() - 9 - nameX);
    painter.setFont(font);
    painter.setPen(m_selected || isHovered() ? Theme::textPrimary() : Theme::textSecondary());
    // The extra pixel of width keeps rounding from cutting off text that just fits.
    painter.drawText(QRectF(nameX, box.top(), room + 1, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Painting::elided(m_name, font, room));
}

ProjectTabBarView::ProjectTabBarView(
    KeloState &state, RequirementsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(viewModel)
{
    setFixedHeight(46);
    auto *layout = new QHBoxLayout(this);
    // The bottom margin keeps the children off the one-pixel line drawn in paintEvent().
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);

    m_stripContent = new QWidget;
    m_strip = transparentScrollArea(m_stripContent, this, ScrollBars::hidden);
    m_stripLayout = new QHBoxLayout(m_stripContent);
    m_stripLayout->setContentsMargins(14, 5, 14, 5);
    m_stripLayout->setSpacing(5);
    // The stretch stays last, because tabs are inserted before it, and so packs them to the left.
    m_stripLayout->addStretch(1);
    layout->addWidget(m_strip, 1);

    auto *cluster = new QWidget(this);
    auto *clusterLayout = new QHBoxLayout(cluster);
    clusterLayout->setContentsMargins(8, 0, 16, 0);
    clusterLayout->setSpacing(8);

    // A function rather than a stored chip: size and painting each build it afresh and so follow
    // the current theme.
    const auto projectListChip = [] {
        return menuChip(QStringLiteral("list.bullet.rectangle"), 11, QStringLiteral("项目清单"), 8);
    };
    m_projectList
        = new PaintedButton([projectListChip] { return projectListChip().size().toSize(); },
            [projectListChip](QPainter &painter, const QRectF &rect, bool) {
                projectListChip().paint(painter, rect);
            },
            cluster);
    m_projectList->setToolTip(QStringLiteral("查看并一键切换全部项目列表"));
    m_projectList->setMenuBuilder([this](QMenu &menu) {
        QAction *all = menu.addAction(QStringLiteral("全部需求 (ALL)"));
        all->setCheckable(true);
        // An empty optional means all projects, so this entry is checked exactly when no project
        // is selected.
        all->setChecked(!m_viewModel.selectedProjectId());
        connect(all, &QAction::triggered, this, [this] { select(std::nullopt); });
        menu.addSeparator();
        for (const DevProject &project : m_viewModel.projects()) {
            QAction *action = menu.addAction(project.key + QStringLiteral(" · ") + project.name);
            action->setCheckable(true);
            action->setChecked(m_viewModel.selectedProjectId() == project.id);
            // The handler runs after the loop has ended, so it needs its own copy of the id and
            // not a reference into the project.
            const QString id = project.id;
            connect(action, &QAction::triggered, this, [this, id] { select(id); });
        }
    });

    const auto manageChip
        = [] { return menuChip(QStringLiteral("ellipsis.circle"), 12, QStringLiteral("管理"), 9); };
    m_manage = new PaintedButton([manageChip] { return manageChip().size().toSize(); },
        [manageChip](
            QPainter &painter, const QRectF &rect, bool) { manageChip().paint(painter, rect); },
        cluster);
    m_manage->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(menuIcon(menu, QStringLiteral("list.number")),
                    QStringLiteral("项目管理 (调整排序/删除)...")),
            &QAction::triggered, this, [this] { m_viewModel.setManageProjectsSheetOpen(true); });
        connect(menu.addAction(menuIcon(menu, QStringLiteral("folder.badge.plus")),
                    QStringLiteral("新建项目 (Project)...")),
            &QAction::triggered, this, [this] { m_viewModel.setNewProjectSheetOpen(true); });
        connect(menu.addAction(menuIcon(menu, QStringLiteral("folder.badge.gearshape")),
                    QStringLiteral("分类与子分类管理...")),
            &QAction::triggered, this, [this] { m_viewModel.setManageCategorySheetOpen(true); });
        menu.addSeparator();
        connect(menu.addAction(menuIcon(menu, QStringLiteral("arrow.clockwise")),
                    QStringLiteral("刷新当前数据")),
            &QAction::triggered, this, [this] {
                m_state.reloadAllData();
                m_state.showToast(QStringLiteral("已刷新需求与项目数据"));
            });
    });

    m_newIssue = new PaintedButton(
        [] {
            // Left padding, symbol, gap, text and right padding, in the order they are painted
            // below. The last 4 of the height are the 1 above and 3 below the box that the paint
            // handler leaves for the shadow.
            const QSizeF text = Painting::textSize(
                QStringLiteral("新建需求"), Painting::font(12, QFont::DemiBold));
            return QSize(int(std::ceil(11 + 11 + 5 + text.width() + 11)),
                int(std::ceil(text.height() + 10 + 4)));
        },
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            const QRectF box = rect.adjusted(0, 1, 0, -3);
            const QColor fill = hovered ? Theme::accent().lighter(108) : Theme::accent();
            Painting::paintRoundedRect(painter, box, 5, fill, QColor(), 0,
                Painting::Shadow {
                    Painting::withOpacity(Theme::accent(), 0.25), 3, QPointF(0, 1) });
            // Chosen against the plain accent, so the text keeps its colour while hovering
            // lightens the fill.
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter, QRectF(box.left() + 11, box.center().y() - 5.5, 11, 11),
                QStringLiteral("plus"), text, QFont::Bold);
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(text);
            painter.drawText(box.adjusted(11 + 11 + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("新建需求"));
        },
        cluster);
    m_newIssue->setToolTip(withShortcut(QStringLiteral("新建需求"), Qt::CTRL | Qt::Key_N));
    connect(m_newIssue, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setNewIssueSheetOpen(true); });

    clusterLayout->addWidget(m_projectList);
    clusterLayout->addWidget(m_manage);
    clusterLayout->addWidget(m_newIssue);
    layout->addWidget(cluster, 0);

    // One animation is reused for all scrolling; its values are written straight to the hidden
    // scroll bar.
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(200);
    m_scroll->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_strip->horizontalScrollBar()->setValue(value.toInt()); });

    // The order matters: updateSelection() marks and scrolls to entries of m_tabs, so the tabs
    // must match the projects first.
    connect(&m_viewModel, &RequirementsViewModel::dataChanged, this, [this] {
        rebuildTabs();
        updateSelection();
    });
    Painting::repaintOnThemeChange(this);
    rebuildTabs();
    updateSelection();
}

// Replaces all tabs, but only if an id, key, name, colour or the order of the projects has
// changed. Other data changes keep the existing widgets and with them the scroll position.
void ProjectTabBarView::rebuildTabs()
{
    // Each project becomes one string with its fields separated by line breaks, so a single list
    // comparison covers them all. The leading entry makes the list non-empty even without
    // projects.
    QStringList shown { kAllIdentity };
    for (const DevProject &project : m_viewModel.projects())
        shown << project.id + QLatin1Char('\n') + project.key + QLatin1Char('\n') + project.name
                + QLatin1Char('\n') + project.colorHex;
    if (shown == m_shownProjects)
        return;
    m_shownProjects = shown;
    // Hiding takes the old tabs out of view and out of the layout's space at once. Deletion waits
    // for the event loop, so a tab whose own signal led here isn't destroyed while that signal is
    // being delivered.
    for (ProjectTabItemView *tab : std::as_const(m_tabs)) {
        tab->hide();
        tab->deleteLater();
    }
    m_tabs.clear();
    const auto add = [this](ProjectTabItemView *tab, const std::optional<QString> &projectId) {
        connect(tab, &QAbstractButton::clicked, this, [this, projectId] { select(projectId); });
        // m_tabs.size() is the index of the next tab: 0 for the first, 1 for the second. New tabs
        // therefore go in front of the stretch and of old tabs not yet deleted.
        m_stripLayout->insertWidget(int(m_tabs.size()), tab);
        m_tabs.append(tab);
    };
    add(new ProjectTabItemView(kAllIdentity, QStringLiteral("ALL"), QStringLiteral("全部需求"),
            QStringLiteral("786E64"), m_stripContent),
        std::nullopt);
    for (const DevProject &project : m_viewModel.projects()) {
        add(new ProjectTabItemView(
                project.id, project.key, project.name, project.colorHex, m_stripContent),
            project.id);
    }
    // The line break is a marker that differs from an empty optional and from the ids in use, so
    // the next updateSelection() sees a change even if the selection is the same.
    m_lastSelection = QStringLiteral("\n"); // scroll again after a rebuild
}

// Marks the tab that matches the view model. It scrolls only when the selection differs from the
// last one handled, so other data changes don't undo the user's own scrolling.
void ProjectTabBarView::updateSelection()
{
    const std::optional<QString> selected = m_viewModel.selectedProjectId();
    for (ProjectTabItemView *tab : std::as_const(m_tabs))
        tab->setSelected(selected ? tab->identity() == *selected : tab->identity() == kAllIdentity);
    if (selected != m_lastSelection) {
        // After a rebuild, or while the bar is hidden, the strip jumps to its place without
        // animation. This must be worked out before m_lastSelection is overwritten.
        const bool animated = m_lastSelection != QStringLiteral("\n") && isVisible();
        m_lastSelection = selected;
        scrollToSelected(animated);
    }
}

// Shared by the tabs and the project list menu. An empty optional selects all projects. The tabs
// aren't touched here; they follow through dataChanged.
void ProjectTabBarView::select(const std::optional<QString> &projectId)
{
    m_viewModel.setSelectedProjectId(projectId);
    m_viewModel.loadIssues();
}

// Centres the tab named by m_lastSelection, which must be set beforehand. If no tab has that
// identity, the strip stays where it is.
void ProjectTabBarView::scrollToSelected(bool animated)
{
    const QString identity = m_lastSelection.value_or(kAllIdentity);
    for (ProjectTabItemView *tab : std::as_const(m_tabs)) {
        if (tab->identity() != identity)
            continue;
        // Runs any pending layout pass before the tab's geometry is read.
        m_stripContent->layout()->activate();
        const int target = tab->geometry().center().x() - m_strip->viewport()->width() / 2;
        QScrollBar *bar = m_strip->horizontalScrollBar();
        // Tabs near the ends can't be centred. With a viewport 600 wide and a range of 0 to 150, a
        // tab centred at 500 gives 200 and is held to 150, while one centred at 100 gives -200 and
        // is held to 0. The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp requires.
        const int clamped
            = std::clamp(target, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
        // A running animation would go on writing its own values and override the new position,
        // even one set directly.
        m_scroll->stop();
        if (animated) {
            // Starting from the present position lets an interrupted scroll continue without a
            // jump.
            m_scroll->setStartValue(bar->value());
            m_scroll->setEndValue(clamped);
            m_scroll->start();
        } else {
            bar->setValue(clamped);
        }
        return;
    }
}

void ProjectTabBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Drawn after the background, in the pixel row that the layout's bottom margin keeps free.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::border());
}

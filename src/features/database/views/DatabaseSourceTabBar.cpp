/*
 * Draws a bar with one painted tab per database source, a placeholder tab when there are none, and
 * manage and add buttons on the right. The view model holds the state: clicks and menu entries
 * call it, and its sourcesChanged signal requests a refresh() that brings the widgets back in
 * line. refresh() chooses between placeholder and buttons, lets rebuildTabs() reuse or replace the
 * tabs, then gives the selected id to the fade. The tab painters read their strength from that
 * fade, while the source they draw is a copy taken when the tab was built.
 */
#include "features/database/views/DatabaseSourceTabBar.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/views/DatabaseSelectionFade.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/Symbols.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>

namespace {

// Expands "~" first, so a path kept as the user typed it still resolves. A folder at the path
// counts as existing too. Nothing is cached here: measuring, painting and the tooltip ask the file
// system anew.
bool fileExists(const QString &path)
{
    return QFileInfo::exists(TildePath::expand(path));
}

// The theme colour is drawn into the pixmap when a menu is filled, so a theme change shows in the
// next menu that is filled, not in one already open.
QIcon menuIcon(const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 32, Theme::textSecondary()));
}

Painting::Shadow tabShadow()
{
    Painting::Shadow shadow;
    shadow.color = Painting::withOpacity(Qt::black, 0.04);
    shadow.blurRadius = 2;
    shadow.offset = QPointF(0, 1);
    return shadow;
}

// The sum mirrors the offsets in the painters: inset 11, symbol 11, gap 6 (so text starts at 28),
// the text, inset 11. A name 60 wide needs 99, or 115 with the 6 + 10 of the missing-file marker;
// the height is 30. Change these numbers together with the painters.
QSizeF labelSize(const QString &name, bool missing, bool selected)
{
    // Must be the font the tab is painted with. The weight depends on the selection, so a tab's
    // width can change when it is selected.
    const QFont font = Painting::font(13, selected ? QFont::DemiBold : QFont::Medium);
    const qreal text = Painting::textSize(name, font).width();
    return QSizeF(11 + 11 + 6 + text + (missing ? 6 + 10 : 0) + 11, 6 + 18 + 6);
}

} // namespace

DatabaseSourceTabBar::DatabaseSourceTabBar(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the border line that paintEvent() draws there.
    row->setContentsMargins(0, 0, 16, 1);
    row->setSpacing(8);

    // The callback walks m_tabs at the time it runs, so tabs created by a later rebuild are
    // repainted as well.
    m_selectionFade = new DatabaseSelectionFade(
        160,
        [this] {
            for (PaintedButton *tab : std::as_const(m_tabs))
                tab->update();
        },
        this);

    // Created without a parent because the scroll area takes it over; rebuildTabs() gets it back
    // through m_scroll->widget().
    auto *strip = new QWidget;
    m_scroll = transparentScrollArea(strip, this, ScrollBars::hidden);
    m_tabsLayout = new QHBoxLayout(strip);
    m_tabsLayout->setContentsMargins(14, 7, 14, 7);
    m_tabsLayout->setSpacing(4);

    m_placeholder = new PaintedButton(
        [] {
            // Measured as selected because the placeholder's text is painted in the demi-bold
            // weight.
            const QSizeF size = labelSize(QStringLiteral("添加数据库"), false, true);
            return QSize(int(std::ceil(size.width())), int(size.height()));
        },
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -1.5);
            Painting::paintShadow(painter, shape, 6, tabShadow());
            Painting::paintRoundedRect(painter, shape, 6,
                Painting::withOpacity(Theme::cardBackground(), hovered ? 0.8 : 1.0),
                hovered ? Painting::withOpacity(Theme::accent(), 0.5) : Theme::border(), 1);
            Painting::paintSymbol(painter,
                QRectF(shape.left() + 11, shape.center().y() - 5.5, 11, 11),
                QStringLiteral("plus.circle.fill"), Theme::accent());
            painter.setFont(Painting::font(13, QFont::DemiBold));
            painter.setPen(hovered ? Theme::accent() : Theme::textPrimary());
            painter.drawText(shape.adjusted(28, 0, -11, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("添加数据库"));
        },
        strip);
    m_placeholder->setObjectName(QStringLiteral("placeholderTab"));
    m_placeholder->setToolTip(QStringLiteral("点击添加首个 SQLite 数据库来源"));
    connect(m_placeholder, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingDatabaseSourceSheetOpen(true); });
    m_tabsLayout->addWidget(m_placeholder);
    // Pushes the tabs to the left. It has to stay the last item, since rebuildTabs() inserts
    // before it.
    m_tabsLayout->addStretch(1);
    row->addWidget(m_scroll, 1);

    m_manage = new PaintedButton(
        QSize(76, 26),
        [](QPainter &painter, const QRectF &rect, bool) {
            const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
            Painting::paintRoundedRect(
                painter, shape, 5, Theme::cardBackground(), Theme::border(), 1);
            const QColor color = Theme::textPrimary();
            Painting::paintSymbol(painter, QRectF(shape.left() + 9, shape.center().y() - 6, 12, 12),
                QStringLiteral("ellipsis.circle"), color);
            painter.setFont(Painting::font(12, QFont::Medium));
            painter.setPen(color);
            painter.drawText(QRectF(shape.left() + 25, shape.top(), 26, shape.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("管理"));
            Painting::paintSymbol(painter,
                QRectF(shape.right() - 18, shape.center().y() - 4.5, 9, 9),
                QStringLiteral("chevron.down"), color);
        },
        this);
    m_manage->setObjectName(QStringLiteral("manageSourcesMenu"));
    // The entries are made by a callback, so they reflect the source that is selected when it
    // runs.
    m_manage->setMenuBuilder([this](QMenu &menu) { fillManageMenu(menu); });
    row->addWidget(m_manage);

    m_add = new PaintedButton(
        QSize(98, 26),
        [](QPainter &painter, const QRectF &rect, bool) {
            const QRectF shape = rect.adjusted(1, 0.5, -1, -1.5);
            Painting::Shadow shadow;
            shadow.color = Painting::withOpacity(Theme::accent(), 0.25);
            shadow.blurRadius = 3;
            shadow.offset = QPointF(0, 1);
            Painting::paintShadow(painter, shape, 5, shadow);
            Painting::paintRoundedRect(painter, shape, 5, Theme::accent(), QColor(), 0);
            Painting::paintSymbol(painter,
                QRectF(shape.left() + 11, shape.center().y() - 5.5, 11, 11), QStringLiteral("plus"),
                Qt::white, QFont::Bold);
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(Qt::white);
            painter.drawText(shape.adjusted(27, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("添加数据库"));
        },
        this);
    m_add->setObjectName(QStringLiteral("addSourceButton"));
    m_add->setToolTip(QStringLiteral("添加新的 SQLite 数据库来源"));
    connect(m_add, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingDatabaseSourceSheetOpen(true); });
    row->addWidget(m_add);

    // Goes through m_refresh rather than calling refresh() directly; a direct refresh() cancels a
    // request that is still waiting.
    connect(
        &m_viewModel, &DatabaseViewModel::sourcesChanged, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // Comes last because refresh() uses the placeholder, both buttons, the strip and the fade
    // created above.
    refresh();
}

void DatabaseSourceTabBar::fillManageMenu(QMenu &menu)
{
    // Without a selected source the edit entry and its separator are left out. The action captures
    // what was selected while filling, so a selection that moves while the menu is open does not
    // redirect it.
    if (const auto source = m_viewModel.selectedSource()) {
        menu.addAction(menuIcon(QStringLiteral("pencil")),
            QStringLiteral("编辑当前数据库 (") + source->name + QStringLiteral(")..."), this,
            [this, source] { m_viewModel.setEditingDatabaseSource(*source); });
        menu.addSeparator();
    }
    menu.addAction(menuIcon(QStringLiteral("list.number")),
        QStringLiteral("来源管理 (调整排序/删除)..."), this,
        [this] { m_viewModel.setManagingDatabaseSourcesSheetOpen(true); });
    menu.addAction(menuIcon(QStringLiteral("plus.circle")), QStringLiteral("添加 SQLite 数据库..."),
        this, [this] { m_viewModel.setAddingDatabaseSourceSheetOpen(true); });
    menu.addSeparator();
    menu.addAction(
        menuIcon(QStringLiteral("arrow.clockwise")), QStringLiteral("刷新全部来源"), this, [this] {
            m_viewModel.loadDatabaseSources();
            m_state.showToast(QStringLiteral("已刷新数据库列表"));
        });
}

// Finds the source by id when the menu is filled, so the entries carry its current name. An
// unknown id leaves the menu empty. The edit action keeps a copy of the source, whereas the delete
// action needs only the id.
void DatabaseSourceTabBar::fillTabMenu(QMenu &menu, const QString &sourceId)
{
    for (const DatabaseSource &source : m_viewModel.databaseSources()) {
        if (source.id != sourceId)
            continue;
        menu.addAction(menuIcon(QStringLiteral("pencil")),
            QStringLiteral("编辑「") + source.name + QStringLiteral("」..."), this,
            [this, source] { m_viewModel.setEditingDatabaseSource(source); });
        menu.addSeparator();
        // Removing only forgets the registration; the file stays as it is.
        menu.addAction(menuIcon(QStringLiteral("trash")), QStringLiteral("删除此来源"), this,
            [this, sourceId] { m_viewModel.deleteDatabaseSource(sourceId); });
        return;
    }
}

void DatabaseSourceTabBar::rebuildTabs()
{
    QStringList keys;
    for (const DatabaseSource &source : m_viewModel.databaseSources())
        keys.append(source.id + QLatin1Char('\n') + source.name + QLatin1Char('\n')
            + source.colorHex + QLatin1Char('\n') + source.filePath);
    // Same sources in the same order: the widgets stay, and only their size and look are renewed,
    // as both depend on selection and file. A rename, a new colour or path, or a move changes the
    // keys and rebuilds the whole strip. A painter that starts to use another field of the source
    // needs that field in the key, or it would keep drawing the old value.
    if (keys == m_tabKeys) {
        for (PaintedButton *tab : std::as_const(m_tabs)) {
            tab->refresh();
            tab->update();
        }
        return;
    }
    m_tabKeys = keys;
    // Deleting a widget also removes it from its layout, so the placeholder and the stretch are
    // what remains.
    qDeleteAll(m_tabs);
    m_tabs.clear();
    QWidget *strip = m_scroll->widget();
    for (const DatabaseSource &source : m_viewModel.databaseSources()) {
        const QString id = source.id;
        // Asks the view model at each call instead of storing the answer, so moving the selection
        // needs no new tab.
        auto selected = [this, id] { return m_viewModel.selectedSourceId() == id; };
        DatabaseSelectionFade *fade = m_selectionFade;
        auto *tab = new PaintedButton(
            [source, selected] {
                const QSizeF size
                    = labelSize(source.name, !fileExists(source.filePath), selected());
                return QSize(int(std::ceil(size.width())), int(size.height()));
            },
            [source, selected, fade](QPainter &painter, const QRectF &rect, bool hovered) {
                // Flips at once and decides font weight and text colour, while the fade's amount
                // below moves gradually and drives shadow, background and symbol colour.
                const bool isSelected = selected();
                const bool missing = !fileExists(source.filePath);
                const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -1.5);
                // The selected look moves from the old tab to the new one in 0.16 s.
                const qreal amount = fade->amount(source.id);
                const qreal hover = hovered && !isSelected ? 1.0 : 0.0;
                if (amount > 0) {
                    Painting::Shadow shadow = tabShadow();
                    shadow.color = Painting::withOpacity(shadow.color, amount);
                    Painting::paintShadow(painter, shape, 6, shadow);
                }
                // The stronger of fade and hover wins. A hovered tab that is losing the selection
                // at amount 0.3 already has a fill of 0.65, so it settles into the hover look
                // without dipping below it.
                if (amount > 0 || hover > 0)
                    Painting::paintRoundedRect(painter, shape, 6,
                        Painting::withOpacity(
                            Theme::cardBackground(), std::max(amount, 0.65 * hover)),
                        Painting::withOpacity(Theme::border(), std::max(amount, 0.6 * hover)), 1);
                Painting::paintSymbol(painter,
                    QRectF(shape.left() + 11, shape.center().y() - 5.5, 11, 11),
                    QStringLiteral("cylinder.split.1x2.fill"),
                    DatabaseSelectionFade::mixed(
                        colorFromHex(source.colorHex), Theme::accent(), amount));
                const QFont font = Painting::font(13, isSelected ? QFont::DemiBold : QFont::Medium);
                painter.setFont(font);
                painter.setPen(
                    isSelected || hovered ? Theme::textPrimary() : Theme::textSecondary());
                const qreal textWidth = Painting::textSize(source.name, font).width();
                const QRectF textRect(
                    shape.left() + 28, shape.top(), textWidth + 1, shape.height());
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, source.name);
                // Starts 6 px after the text, as labelSize() reserves: for a name 60 wide, 28 + 60
                // + 1 + 5 = 94 from the left of the shape.
                if (missing)
                    Painting::paintSymbol(painter,
                        QRectF(textRect.right() + 5, shape.center().y() - 5, 10, 10),
                        QStringLiteral("exclamationmark.triangle.fill"), Theme::warning());
            },
            strip);
        tab->setObjectName(QStringLiteral("sourceTab"));
        tab->setAccessibleName(source.name);
        tab->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tab, &QAbstractButton::clicked, this, [this, id] { m_viewModel.selectSource(id); });
        connect(tab, &QWidget::customContextMenuRequested, this, [this, tab, id](const QPoint &at) {
            // popup() returns at once, so the menu has to live on the heap and delete itself on
            // closing. As a child of the tab it also goes away if the tab is deleted first.
            auto *menu = new QMenu(tab);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            fillTabMenu(*menu, id);
            menu->popup(tab->mapToGlobal(at));
        });
        // Inserts before the stretch. With placeholder and stretch the count is 2, so the first
        // tab goes to index 1 and the next to 2, which keeps the order of the sources.
        m_tabsLayout->insertWidget(m_tabsLayout->count() - 1, tab);
        m_tabs.append(tab);
    }
}

void DatabaseSourceTabBar::refresh()
{
    // This call does the work of a request that is still waiting, so that one is dropped.
    m_refresh.cancel();
    const bool empty = m_viewModel.databaseSources().isEmpty();
    m_placeholder->setVisible(empty);
    m_manage->setVisible(!empty);
    m_add->setVisible(!empty);
    rebuildTabs();
    // Follows after the rebuild, so that the fade's repaints go to the tabs now in m_tabs.
    m_selectionFade->follow(m_viewModel.selectedSourceId());
    // The missing-file marker and its tooltip follow the file at every refresh.
    for (int i = 0; i < m_tabs.size() && i < m_viewModel.databaseSources().size(); ++i) {
        // Tab i belongs to source i because rebuildTabs() appends in list order. An empty tooltip
        // clears the warning once the file is back.
        const DatabaseSource &source = m_viewModel.databaseSources()[i];
        m_tabs[i]->setToolTip(fileExists(source.filePath)
                ? QString()
                : QStringLiteral("文件不存在: ") + source.filePath);
    }
}

void DatabaseSourceTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Covers the lowest pixel row, y = 45 at a bar height of 46.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}

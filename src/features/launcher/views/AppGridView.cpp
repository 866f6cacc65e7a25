/*
 * Lays out, paints and hit-tests the tiles of one application list. tileRect() is the single
 * source of geometry: painting, hover, clicks, menus and tooltips go through it, directly or by
 * tileAt(), so what is drawn and what reacts stay in step. Tiles are known by their index in
 * m_apps, which holds only until the next setApps(); whatever outlives one event copies the
 * application instead. Launching and moving between groups are passed to ApplicationsViewModel,
 * and the grid changes when a new list is handed back to setApps().
 */
#include "features/launcher/views/AppGridView.h"

#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/views/AppIconCache.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/FileManager.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>

namespace {

// The icon grows by 1.05 on hover, from 58 to 60.9, and so stays within its frame of 64. A tile
// stacks 8 + 64 + 6 + 28 = 106, which leaves 6 of the tile height of 112 below the name.
constexpr int iconFrame = 64;
constexpr int iconSize = 58;
constexpr int nameHeight = 28;

// The name in at most two lines, the second cut with an ellipsis.
QStringList nameLines(const QString &name, const QFont &font, qreal width)
{
    QTextLayout layout(name, font);
    QTextOption option(Qt::AlignHCenter);
    // Breaks between words where it can, and inside a word when a name without spaces is wider
    // than the tile.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it has to be set before
        // textLength() is read and before the next line is created.
        line.setLineWidth(width);
        const bool last = lines.size() == 1;
        // The second line takes all the remaining text, not just what fits, so that eliding has
        // something to cut. If the first line holds 12 of 30 characters, the other 18 are
        // shortened to the width with an ellipsis.
        QString text
            = last ? name.mid(line.textStart()) : name.mid(line.textStart(), line.textLength());
        if (last)
            text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
        // A space left at the break would count in the centring and push the line off the middle.
        lines.append(text.trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

AppGridView::AppGridView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes layouts ask heightForWidth(), since a narrower grid needs more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

void AppGridView::setApps(const QList<InstalledApp> &apps)
{
    // The sizes are compared first because this form of std::equal would otherwise read past the
    // end of a shorter m_apps.
    const bool sameIds = apps.size() == m_apps.size()
        && std::equal(apps.cbegin(), apps.cend(), m_apps.cbegin(),
            [](const InstalledApp &a, const InstalledApp &b) {
                return a.id == b.id && a.isFavorite == b.isFavorite && a.name == b.name;
            });
    // Stored even when the comparison finds no difference, so clicks and menus work on the newest
    // entries.
    m_apps = apps;
    // Keeps m_hovered at -1 or a valid index when the list shrinks.
    if (m_hovered >= m_apps.size())
        m_hovered = -1;
    if (!sameIds) {
        // The number of rows may have changed, so the layout has to ask for the height again.
        updateGeometry();
        update();
    }
}

int AppGridView::columnsFor(int width)
{
    // n columns need n × 96 + (n − 1) × 16, so adding one gap to the width lets each column count
    // as 112: 600 gives 616 / 112 = 5. The minimum of 1 also protects the divisions by the column
    // count.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int AppGridView::columnCount() const
{
    return columnsFor(width());
}

int AppGridView::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 11 tiles in 5 columns make 3 rows, 3 × 112 + 2 × 16 = 368 high. An empty list
    // gives 0 instead of a negative gap.
    const int rows = (int(m_apps.size()) + columns - 1) / columns;
    return rows == 0 ? 0 : rows * tileHeight + (rows - 1) * spacing;
}

QSize AppGridView::sizeHint() const
{
    return { 600, heightForWidth(600) };
}

QRect AppGridView::tileRect(int index) const
{
    const int columns = columnCount();
    // Columns share the width left by the gaps: at 600 with 5 columns, 536 / 5 = 107. Beyond 110
    // they stop growing and the rest stays free on the right.
    const int columnWidth
        = std::min(maximumColumnWidth, (width() - spacing * (columns - 1)) / columns);
    const int row = index / columns;
    const int column = index % columns;
    return { column * (columnWidth + spacing), row * (tileHeight + spacing), columnWidth,
        tileHeight };
}

// Gives -1 for the gaps between tiles as well as for the space after the last one.
int AppGridView::tileAt(const QPoint &point) const
{
    for (int index = 0; index < m_apps.size(); ++index) {
        if (tileRect(index).contains(point))
            return index;
    }
    return -1;
}

void AppGridView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    for (int index = 0; index < m_apps.size(); ++index) {
        const QRectF tile = tileRect(index);
        // Tiles outside the exposed area are skipped before their icon is fetched, which keeps
        // scrolling a long list cheap.
        if (!event->rect().intersects(tile.toAlignedRect()))
            continue;
        const InstalledApp &app = m_apps[index];
        const bool hovered = index == m_hovered;
        if (hovered) {
            Painting::Shadow shadow;
            shadow.color = Painting::withOpacity(Qt::black, 0.08);
            shadow.blurRadius = 6;
            shadow.offset = QPointF(0, 2);
            Painting::paintRoundedRect(
                painter, tile, 10, Theme::cardBackground(), Theme::strongBorder(), 1, shadow);
        }
        const qreal scale = hovered ? 1.05 : 1.0;
        const QRectF frame(
            tile.center().x() - iconFrame / 2.0, tile.top() + 8, iconFrame, iconFrame);
        const qreal side = iconSize * scale;
        const QRectF iconRect(
            frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        // The icon is requested at the same size whether hovered or not, and the enlargement is
        // left to drawPixmap(). The source rectangle is in the pixmap's own pixels, so the whole
        // image is used at any screen scale.
        const QPixmap icon = AppIconCache::shared().icon(app.path, app.iconName, iconSize, dpr);
        painter.drawPixmap(iconRect, icon, QRectF(QPointF(0, 0), QSizeF(icon.size())));

        const QFont font = Painting::font(11.5, hovered ? QFont::DemiBold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(hovered ? Theme::accent() : Theme::textPrimary());
        const qreal lineHeight = QFontMetricsF(font).height();
        const QRectF nameRect(tile.left() + 4, frame.bottom() + 6, tile.width() - 8, nameHeight);
        // Wrapped with the font actually drawn: the heavier hover font is wider and may break the
        // name elsewhere.
        const QStringList lines = nameLines(app.name, font, nameRect.width());
        for (int line = 0; line < lines.size(); ++line) {
            painter.drawText(QRectF(nameRect.left(), nameRect.top() + line * lineHeight,
                                 nameRect.width(), lineHeight),
                Qt::AlignHCenter | Qt::AlignTop, lines[line]);
        }
    }
}

void AppGridView::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = tileAt(event->position().toPoint());
    // Moving within one tile repaints nothing.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

// No move event reports the pointer outside the widget, so the last tile would otherwise stay
// highlighted.
void AppGridView::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

void AppGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tileAt(event->position().toPoint());
    if (index >= 0)
        launch(index);
}

void AppGridView::launch(int index)
{
    m_state.viewModel<ApplicationsViewModel>().launch(m_apps.value(index));
}

// Returns null for an index outside the list, which lets contextMenuEvent() pass on the -1 of a
// gap. The menu deletes itself on closing, so a caller must not keep the pointer.
QMenu *AppGridView::menuFor(int index)
{
    if (index < 0 || index >= m_apps.size())
        return nullptr;
    // A copy, since the list may be replaced while the menu is open.
    const InstalledApp app = m_apps[index];
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto &viewModel = m_state.viewModel<ApplicationsViewModel>();
    QPointer<AppGridView> self(this);
    const QColor color = Theme::textPrimary();
    auto addEntry = [&](const QString &text, const QString &symbol, std::function<void()> action) {
        QAction *entry = menu->addAction(QIcon(Symbols::pixmap(symbol, 14, color)), text);
        connect(entry, &QAction::triggered, this, std::move(action));
    };
    if (app.isFavorite)
        addEntry(QStringLiteral("移至下方 (移出常用)"), QStringLiteral("arrow.down"),
            [&viewModel, app] { viewModel.moveToOthers(app); });
    else
        addEntry(QStringLiteral("移至上方 (设为常用)"), QStringLiteral("star.fill"),
            [&viewModel, app] { viewModel.moveToFavorites(app); });
    menu->addSeparator();
    addEntry(QStringLiteral("打开应用"), QStringLiteral("arrow.up.forward.app"),
        [&viewModel, app] { viewModel.launch(app); });
    KeloState *state = &m_state;
    addEntry(QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"), [state, app, self] {
        // The callback may run after the grid is gone; self is then null and no message is shown.
        FileManager::revealItem(app.path, QFileInfo(app.path).absolutePath(), [state, self] {
            if (self)
                state->showToast(QStringLiteral("无法在文件管理器中显示"), ToastKind::warning);
        });
    });
    menu->addSeparator();
    addEntry(QStringLiteral("复制路径"), QStringLiteral("doc.on.doc"), [state, app] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(app.path);
        state->showToast(QStringLiteral("已复制应用路径到剪贴板"));
    });
    return menu;
}

void AppGridView::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the menu outlives this handler.
    if (QMenu *menu = menuFor(tileAt(event->pos())))
        menu->popup(event->globalPos());
}

// The tiles are not widgets and have no tooltips of their own, so the text is chosen here by
// position. Passing the tile's rectangle makes Qt hide the tip once the pointer leaves that tile.
bool AppGridView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = tileAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const InstalledApp &app = m_apps[index];
        QToolTip::showText(help->globalPos(),
            app.name + QStringLiteral("\n路径: ") + app.path
                + QStringLiteral("\n左键直接打开，右键上下移动"),
            this, tileRect(index));
        return true;
    }
    return QWidget::event(event);
}

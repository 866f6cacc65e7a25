/*
 * Builds a fixed-width panel with a tab strip over three stacked pages: the layer tree with its
 * action bar, frame presets and components to insert, and the list of designs. The buttons call
 * the view model and leave the panel as it is; the view model's signals request a refresh(), which
 * reads the state back and updates tabs, pages, buttons and lists. refresh() uses the tab's enum
 * value as index into both the tab buttons and the pages, so both must be added in enum order. It
 * touches widgets of all three pages, so these are built before the first refresh.
 */
#include "features/uidesign/views/UIDesignLayersSidebarView.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/KeyedListModel.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PaintedRowList.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "features/uidesign/UIDesignComponents.h"
#include "features/uidesign/UIDesignLayerTree.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignLayerTreeView.h"
#include "features/uidesign/views/UIDesignPanelWidgets.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHideEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

using namespace UIDesignPanelWidgets;

namespace {

// A plain strip painted in one theme role.
class Strip final : public QWidget
{
public:
    Strip(std::function<QColor()> fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The colour is asked for at paint time and not stored, so the repaint after a theme
        // change shows the new one.
        painter.fillRect(rect(), m_fill());
    }

private:
    std::function<QColor()> m_fill;
};

// The tab switcher's strip: the selected tab's card lies under the tab buttons and slides to a
// newly chosen tab in 0.15 s.
class TabStrip final : public QWidget
{
public:
    explicit TabStrip(QWidget *parent)
        : QWidget(parent)
        , m_slide(new QVariantAnimation(this))
    {
        Painting::repaintOnThemeChange(this);
        m_slide->setDuration(150);
        m_slide->setEasingCurve(QEasingCurve::InOutCubic);
        QObject::connect(
            m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_card = value.toRectF();
                update();
            });
    }
    // Puts the card under tab; slides there when animated and the card already shows.
    void select(QWidget *tab, bool animated)
    {
        // Remembered even when the card jumps, since resizeEvent() puts the card back under this
        // tab.
        m_tab = tab;
        const QRectF target = QRectF(tab->geometry()).adjusted(0, 0, 0, -1);
        // A slide still running would go on writing m_card. Stopped, it leaves the card where it
        // is and the next slide starts from there, so a quick second choice does not make the card
        // jump.
        m_slide->stop();
        // Without a card there is no place to slide from, and in a hidden strip a slide would not
        // be seen, so the card is set at once.
        if (!animated || m_card.isEmpty() || !isVisible()) {
            m_card = target;
            update();
            return;
        }
        m_slide->setStartValue(m_card);
        m_slide->setEndValue(target);
        m_slide->start();
    }

protected:
    // Qt runs the layout of a resized widget before this handler, so the tab's geometry is already
    // the new one. This also corrects the card set by the first refresh, which runs in the panel's
    // constructor before the strip is laid out.
    void resizeEvent(QResizeEvent *) override
    {
        // Laid out anew: the card follows its tab at once.
        if (m_tab)
            select(m_tab, false);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::mutedSurface());
        if (!m_card.isEmpty()) {
            Painting::paintRoundedRect(painter, m_card, 5, Theme::cardBackground(), {}, 0,
                Painting::Shadow { QColor(0, 0, 0, int(255 * 0.04)), 2, QPointF(0, 1) });
        }
    }

private:
    // Becomes null when the button is destroyed, so a later resize does not reach a dead widget.
    QPointer<QWidget> m_tab;
    QRectF m_card;
    QVariantAnimation *m_slide;
};

using DocumentRow = UIDesignLayersSidebarView::DocumentRow;

constexpr qreal kDocumentRowGap = 4;
constexpr int kDocumentListPadding = 10;

int documentRowHeight()
{
    // Padding, title line, spacing, count line, padding and the gap to the next row: 8 + 17 + 2 +
    // 14 + 8 + 4 = 53. paintDocumentRow() places its text lines with the same numbers, so a change
    // here must be made there too.
    return int(8 + 17 + 2 + 14 + 8 + kDocumentRowGap);
}

// One design of the documents tab: symbol, title and element count, and the delete button while
// there are at least two designs.
void paintDocumentRow(QPainter &painter, const QRectF &bounds, const DocumentRow &row)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (row.isCurrent)
        Painting::paintRoundedRect(painter, bounds, 6, Theme::accentSoft());
    const qreal middle = bounds.center().y();
    Painting::paintSymbol(painter, QRectF(bounds.left() + 8, middle - 6.5, 13, 13),
        QStringLiteral("doc.richtext.fill"),
        row.isCurrent ? Theme::accent() : Theme::textSecondary());
    // The text runs from after the symbol to the delete button, or to the padding when there is
    // none. In bounds 220 wide it starts at 29 and ends at 220 - 8 - 18 - 8 = 186 with the button,
    // at 212 without.
    const qreal left = bounds.left() + 8 + 13 + 8;
    const qreal right = row.isDeletable
        ? UIDesignLayersSidebarView::deleteButtonRect(bounds).left() - 8
        : bounds.right() - 8;
    const QFont titleFont = Painting::font(12, row.isCurrent ? QFont::DemiBold : QFont::Normal);
    painter.setFont(titleFont);
    painter.setPen(row.isCurrent ? Theme::accent() : Theme::textPrimary());
    painter.drawText(QRectF(left, bounds.top() + 8, right - left, 17),
        Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(row.title, titleFont, right - left));
    const QFont countFont = Painting::font(10);
    painter.setFont(countFont);
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(left, bounds.top() + 8 + 17 + 2, right - left, 14),
        Qt::AlignLeft | Qt::AlignVCenter, QString::number(row.count) + QStringLiteral(" 个图元"));
    if (row.isDeletable) {
        Painting::paintSymbol(painter,
            UIDesignLayersSidebarView::deleteButtonRect(bounds).adjusted(4, 4, -4, -4),
            QStringLiteral("trash"), Theme::textTertiary());
    }
}

using DocumentModel = KeyedListModel<DocumentRow, QString>;
using DocumentDelegate = KeyedRowDelegate<DocumentRow, QString>;

// The designs, painted: only the rows in view are laid out and painted. A press on a row opens
// its design, on its delete button asks to delete it.
class DocumentList final : public QListView
{
public:
    DocumentList(DocumentModel &model, std::function<void(const DocumentRow &)> open,
        std::function<void(const DocumentRow &)> remove, QWidget *parent)
        : QListView(parent)
        , m_model(model)
        , m_open(std::move(open))
        , m_remove(std::move(remove))
    {
        setModel(&m_model);
        setItemDelegate(new DocumentDelegate(
            m_model, &documentRowHeight, kDocumentRowGap, &paintDocumentRow, this));
        PaintedRowList::setUp(*this);
        setResizeMode(QListView::Adjust);
        // An item ends with its own gap of 4, so the bottom margin is 6 and the space below the
        // last row comes to 10, as on the other sides.
        setViewportMargins(kDocumentListPadding, kDocumentListPadding, kDocumentListPadding,
            kDocumentListPadding - int(kDocumentRowGap));
        viewport()->setCursor(Qt::PointingHandCursor);
        Painting::onThemeChange(this, [this] { viewport()->update(); });
    }

    // The row under a point of the viewport and whether the point is on its delete button.
    std::optional<std::pair<int, bool>> hit(QPoint point) const
    {
        const QModelIndex index = indexAt(point);
        if (!index.isValid() || index.row() >= m_model.rowCount())
            return std::nullopt;
        const DocumentRow &row = m_model.item(index.row());
        // The item's rectangle includes the gap below the row. It is cut off here because the
        // delete button is centred on the row and would otherwise move down by 2 points. A point
        // in the gap still counts as the row above it.
        const QRectF bounds = QRectF(visualRect(index)).adjusted(0, 0, 0, -kDocumentRowGap);
        return std::pair { index.row(),
            row.isDeletable
                && UIDesignLayersSidebarView::deleteButtonRect(bounds).contains(point) };
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base handler is not called, so a press does not select or drag through the list
        // view; it goes to one of the two callbacks or nowhere.
        const auto at = hit(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !at)
            return;
        // A copy: the call may change the list.
        const DocumentRow row = m_model.item(at->first);
        if (at->second)
            m_remove(row);
        else
            m_open(row);
    }
    void mouseReleaseEvent(QMouseEvent *) override { }
    // Qt sends a double click in place of the second press, so two quick presses count as two.
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }

    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const auto at = hit(help->pos());
            if (at && at->second)
                QToolTip::showText(help->globalPos(), QStringLiteral("删除此设计稿"), viewport());
            else
                QToolTip::hideText();
            return true;
        }
        return QListView::viewportEvent(event);
    }

private:
    DocumentModel &m_model;
    std::function<void(const DocumentRow &)> m_open;
    std::function<void(const DocumentRow &)> m_remove;
};

} // namespace

UIDesignLayersSidebarView::UIDesignLayersSidebarView(UIDesignViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_refresh([this] { refresh(); })
{
    setFixedWidth(panelWidth);
    // Promises Qt that paintEvent() covers the whole widget, so the background is not cleared
    // first. The fill there must keep covering all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 0); // the edge line
    layout->setSpacing(0);
    layout->addWidget(buildTabBar());
    layout->addWidget(new DividerLine(this));
    m_pages = new QStackedWidget(this);
    // The page order has to match UIDesignSidebarTab, whose value refresh() uses as the page
    // index.
    m_pages->addWidget(buildLayersTab());
    m_pages->addWidget(buildAssetsTab());
    m_pages->addWidget(buildDocumentsTab());
    layout->addWidget(m_pages, 1);

    Painting::repaintOnThemeChange(this);
    // All five signals lead to the same refresh, so no handler has to know what changed: refresh()
    // reads everything it shows again.
    for (auto signal : { &UIDesignViewModel::changed, &UIDesignViewModel::documentChanged,
             &UIDesignViewModel::documentsChanged, &UIDesignViewModel::selectionChanged,
             &UIDesignViewModel::panelsChanged }) {
        connect(&m_viewModel, signal, this, [this] { m_refresh.request(); });
    }
    // Runs at once and not on request, so the panel is filled before it is first shown.
    refresh();
}

QWidget *UIDesignLayersSidebarView::buildTabBar()
{
    auto *bar = new TabStrip(this);
    m_tabStrip = bar;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(0);
    UIDesignViewModel *vm = &m_viewModel;
    for (const UIDesignSidebarTab tab : EnumText::values<UIDesignSidebarTab>()) {
        const QString symbol = EnumText::icon(tab);
        const QString title = EnumText::label(tab);
        auto *button = new PaintedButton(
            QSize(40, 6 + 16 + 6),
            [vm, tab, symbol, title](QPainter &painter, const QRectF &rect, bool) {
                // Read from the view model while painting: the button keeps no state of its own,
                // so refresh() has to repaint the tabs for a change to show.
                const bool selected = vm->sidebarTab() == tab;
                const QColor color = selected ? Theme::textPrimary() : Theme::textSecondary();
                Painting::Capsule capsule;
                capsule.text = title;
                capsule.font = Painting::font(11, selected ? QFont::Bold : QFont::Normal);
                capsule.symbol = symbol;
                capsule.symbolSize = 11;
                capsule.spacing = 5;
                capsule.textColor = color;
                Painting::paintCapsule(painter, rect, capsule);
            },
            bar);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(EnumText::text(tab));
        connect(button, &QAbstractButton::clicked, this, [vm, tab] { vm->setSidebarTab(tab); });
        row->addWidget(button, 1);
        // The position in m_tabs serves refresh() as the tab's value, so the loop has to go
        // through the tabs in enum order.
        m_tabs.append(button);
    }
    return bar;
}

QWidget *UIDesignLayersSidebarView::buildLayersTab()
{
    auto *page = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    // Holds all that needs an open design. refresh() hides it when there is none, and the page
    // around it then shows empty.
    m_layersBody = new QWidget(page);
    auto *layout = new QVBoxLayout(m_layersBody);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pageLayout->addWidget(m_layersBody, 1);

    m_actionBar
        = new Strip([] { return Painting::withOpacity(Theme::mutedSurface(), 0.5); }, m_layersBody);
    auto *bar = new QHBoxLayout(m_actionBar);
    bar->setContentsMargins(10, 6, 10, 6);
    bar->setSpacing(4);
    UIDesignViewModel *vm = &m_viewModel;
    struct Action
    {
        const char *symbol;
        const char *tip;
        void (UIDesignViewModel::*operation)();
        int enabling; // 0 always, 1 two or more ids, 2 a group among them
        QKeyCombination keys = {}; // named after the tip when there is one
    };
    // One entry is one button, in display order. The keys serve the tooltip text here and are not
    // bound to the button.
    static const Action kActions[] = {
        { "arrow.up.to.line", "置于顶层", &UIDesignViewModel::bringSelectionToFront, 0 },
        { "arrow.up", "上移一层", &UIDesignViewModel::moveElementForward, 0 },
        { "arrow.down", "下移一层", &UIDesignViewModel::moveElementBackward, 0 },
        { "arrow.down.to.line", "置于底层", &UIDesignViewModel::sendSelectionToBack, 0 },
        { "square.stack.3d.up", "编组", &UIDesignViewModel::groupSelection, 1,
            Qt::CTRL | Qt::Key_G },
        { "square.stack.3d.up.badge.automatic", "解散编组", &UIDesignViewModel::ungroupSelection, 2,
            Qt::CTRL | Qt::SHIFT | Qt::Key_G },
        { "plus.square.on.square", "复制副本", &UIDesignViewModel::duplicateSelection, 0,
            Qt::CTRL | Qt::Key_D },
        { "trash", "删除图元", &UIDesignViewModel::deleteSelection, 0, Qt::Key_Delete },
    };
    int index = 0;
    for (const Action &action : kActions) {
        // The four order actions stand at the left, and the stretch pushes the other four to the
        // right edge. The number counts table entries, so a new action placed before it shifts the
        // split.
        if (index == 4)
            bar->addStretch(1);
        const QString symbol = QString::fromUtf8(action.symbol);
        auto *button = new PaintedButton(
            QSize(22, 22),
            [symbol](QPainter &painter, const QRectF &rect, bool) {
                // The paint function is not given the button, so it takes the one the painter is
                // open on. The cast holds as long as PaintedButton paints straight onto itself and
                // not onto a pixmap.
                auto *self = static_cast<PaintedButton *>(painter.device());
                const bool enabled = self->isEnabled();
                if (enabled)
                    Painting::paintRoundedRect(
                        painter, rect, 4, Painting::withOpacity(Theme::cardBackground(), 0.8));
                const QRectF square(rect.center() - QPointF(5.25, 5.25), QSizeF(10.5, 10.5));
                Painting::paintSymbol(painter, square, symbol,
                    enabled ? Theme::textSecondary()
                            : Painting::withOpacity(Theme::textTertiary(), 0.4));
            },
            m_actionBar);
        const QString tip = QString::fromUtf8(action.tip);
        // An entry without keys equals a default-made combination and keeps the plain tip.
        button->setToolTip(action.keys == QKeyCombination() ? tip : withShortcut(tip, action.keys));
        button->setObjectName(symbol);
        // refresh() reads this back to decide whether the button is enabled; the property name
        // must be the same there.
        button->setProperty("enabling", action.enabling);
        const auto operation = action.operation;
        connect(button, &QAbstractButton::clicked, this, [vm, operation] { (vm->*operation)(); });
        bar->addWidget(button);
        m_actions.append(button);
        ++index;
    }
    layout->addWidget(m_actionBar);
    layout->addWidget(new DividerLine(m_layersBody));

    m_tree = new UIDesignLayerTreeView(m_viewModel, m_layersBody);
    layout->addWidget(m_tree, 1);
    // Shares the space with the tree. refresh() shows one of the two at a time, so both can take
    // the full stretch.
    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("square.dashed");
            look.symbolSize = 28;
            look.symbolColor = Theme::textTertiary();
            look.symbolSpacing = 8;
            look.title = QStringLiteral("当前设计稿无图层");
            look.titleFont = Painting::font(12);
            look.titleColor = Theme::textSecondary();
            look.titleSpacing = 8;
            look.subtitle = QStringLiteral("使用顶部工具栏添加形状或画框");
            look.subtitleFont = Painting::font(10);
            look.subtitleColor = Theme::textTertiary();
            return look;
        },
        m_layersBody);
    layout->addWidget(m_empty, 1);
    return page;
}

QWidget *UIDesignLayersSidebarView::buildAssetsTab()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(14);
    UIDesignViewModel *vm = &m_viewModel;

    auto *presets = new QVBoxLayout;
    presets->setSpacing(8);
    presets->addWidget(sectionTitle(QStringLiteral("设备画框预设 (Frame)"), content, true));
    for (const FramePreset &preset : FramePreset::all()) {
        // The functions keep a copy of the preset, as they are called long after the loop's
        // reference is gone.
        auto *row = new PaintedButton(
            QSize(40, 8 + 17 + 2 + 14 + 8),
            [preset](QPainter &painter, const QRectF &rect, bool hovered) {
                Painting::paintRoundedRect(
                    painter, rect, 6, hovered ? Theme::hoverBackground() : Theme::mutedSurface());
                const qreal middle = rect.center().y();
                Painting::paintSymbol(painter, QRectF(rect.left() + 8 + 2.5, middle - 6.5, 13, 13),
                    preset.iconName, Theme::accent());
                // The text lies between the icon column and the plus sign. In a row 226 wide it
                // starts at 34 and the plus at 226 - 8 - 12 = 206, so the text gets 206 - 8 - 34 =
                // 164.
                const qreal left = rect.left() + 8 + 18 + 8;
                const QRectF plus(rect.right() - 8 - 12, middle - 6, 12, 12);
                const qreal width = plus.left() - 8 - left;
                const QFont nameFont = Painting::font(12, QFont::Medium);
                painter.setFont(nameFont);
                painter.setPen(Theme::textPrimary());
                painter.drawText(QRectF(left, rect.top() + 8, width, 17),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    Painting::elided(preset.name, nameFont, width));
                painter.setFont(Fonts::monospaced(10));
                painter.setPen(Theme::textSecondary());
                painter.drawText(QRectF(left, rect.top() + 8 + 17 + 2, width, 14),
                    Qt::AlignLeft | Qt::AlignVCenter, UIDesignLayerTree::presetSizeText(preset));
                Painting::paintSymbol(painter, plus, QStringLiteral("plus.circle.fill"),
                    Painting::withOpacity(Theme::accent(), 0.8));
            },
            content);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setObjectName(preset.name);
        connect(
            row, &QAbstractButton::clicked, this, [vm, preset] { vm->insertFramePreset(preset); });
        presets->addWidget(row);
        m_presetRows.append(row);
    }
    layout->addLayout(presets);
    layout->addWidget(new DividerLine(content));

    auto *components = new QVBoxLayout;
    components->setSpacing(8);
    components->addWidget(sectionTitle(QStringLiteral("快速 UI 组件"), content, true));
    for (const UIDesignComponents::Kind kind : EnumText::values<UIDesignComponents::Kind>()) {
        const QString symbol = EnumText::icon(kind);
        const QString title = EnumText::label(kind);
        auto *card = new PaintedButton(
            QSize(40, 7 + 18 + 7),
            [symbol, title](QPainter &painter, const QRectF &rect, bool hovered) {
                Painting::paintRoundedRect(painter, rect, 6,
                    hovered ? Theme::hoverBackground() : Theme::cardBackground(), Theme::border(),
                    1);
                const qreal middle = rect.center().y();
                Painting::paintSymbol(painter, QRectF(rect.left() + 7 + 3, middle - 6, 12, 12),
                    symbol, Theme::accent());
                // Laid out like a preset row but with a padding of 7: in a card 226 wide the title
                // starts at 33 and the plus at 209, which leaves the title 209 - 8 - 33 = 168.
                const qreal left = rect.left() + 7 + 18 + 8;
                const QRectF plus(rect.right() - 7 - 10, middle - 5, 10, 10);
                const QFont font = Painting::font(12);
                painter.setFont(font);
                painter.setPen(Theme::textPrimary());
                painter.drawText(QRectF(left, rect.top(), plus.left() - 8 - left, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, title);
                Painting::paintSymbol(painter, plus, QStringLiteral("plus"), Theme::textTertiary());
            },
            content);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->setObjectName(EnumText::text(kind));
        connect(card, &QAbstractButton::clicked, this, [vm, kind] {
            // Placed from the pan at the moment of the click.
            vm->insertElements(
                UIDesignComponents::recipe(kind, vm->panOffset()), UIDesignComponents::toast(kind));
        });
        components->addWidget(card);
        m_componentCards.append(card);
    }
    layout->addLayout(components);
    // Takes the spare height, so the rows stay together at the top when the page is taller than
    // its content.
    layout->addStretch(1);
    m_assetsScroll = transparentScrollArea(content, this);
    return m_assetsScroll;
}

QWidget *UIDesignLayersSidebarView::buildDocumentsTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *createRow = new QHBoxLayout;
    createRow->setContentsMargins(10, 10, 10, 10);
    UIDesignViewModel *vm = &m_viewModel;
    m_createButton = new PaintedButton(
        QSize(40, 10 + 18 + 10),
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(
                painter, rect, 6, hovered ? Theme::hoverBackground() : Theme::mutedSurface());
            const qreal middle = rect.center().y();
            Painting::paintSymbol(painter, QRectF(rect.left() + 10, middle - 7, 14, 14),
                QStringLiteral("plus.circle.fill"), Theme::accent());
            const QFont font = Painting::font(12, QFont::Medium);
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            // The 42 is the text's left offset of 10 + 14 + 8 = 32 plus a padding of 10 at the
            // right.
            painter.drawText(
                QRectF(rect.left() + 10 + 14 + 8, rect.top(), rect.width() - 42, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("新建设计稿"));
        },
        page);
    m_createButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_createButton->setObjectName(QStringLiteral("createDocument"));
    // Adds nothing to the list itself: the new row comes in through a refresh.
    connect(m_createButton, &QAbstractButton::clicked, this,
        [vm] { vm->createDocument(QStringLiteral("未命名设计稿")); });
    createRow->addWidget(m_createButton);
    layout->addLayout(createRow);
    layout->addWidget(new DividerLine(page));
    // Created before the list, which takes a reference to it. Rows are keyed by the design's id,
    // so titles may repeat.
    m_documents = new DocumentModel([](const DocumentRow &row) { return row.id; }, this);
    // Both callbacks pass on just the id; which design is open and which rows exist is read back
    // in refreshDocumentRows().
    m_documentList = new DocumentList(
        *m_documents, [vm](const DocumentRow &row) { vm->selectDocument(row.id); },
        [vm](const DocumentRow &row) { vm->deleteDocument(row.id); }, page);
    m_documentList->setObjectName(QStringLiteral("documentList"));
    layout->addWidget(m_documentList, 1);
    return page;
}

const QList<UIDesignLayersSidebarView::DocumentRow> &UIDesignLayersSidebarView::documentRows() const
{
    // The rows as last refreshed. They are not updated while another tab is selected, and are
    // empty until a refresh has run with the documents tab selected.
    return m_documents->items();
}

QRectF UIDesignLayersSidebarView::deleteButtonRect(const QRectF &row)
{
    // Painting and hit testing both call this, which keeps the symbol and its press area together.
    // For a row 220 wide and 49 high at the origin it gives x = 194, y = 15.5 and a side of 18.
    return QRectF(row.right() - 8 - 18, row.center().y() - 9, 18, 18);
}

void UIDesignLayersSidebarView::refreshDocumentRows()
{
    const auto &open = m_viewModel.selectedDocument();
    // A lone design gets no delete button, so the list cannot be emptied from here.
    const bool deletable = m_viewModel.documents().size() >= 2;
    QList<DocumentRow> rows;
    rows.reserve(m_viewModel.documents().size());
    for (const UIDesignSummary &document : m_viewModel.documents()) {
        const bool current = open && open->id == document.id;
        // The open design counts its elements as they are now, saved or not.
        const int count = int(current ? open->elements.size() : document.elementCount);
        rows.append({ document.id, document.title, count, current, deletable });
    }
    m_documents->setItems(rows);
}

void UIDesignLayersSidebarView::refreshNow()
{
    // Cancelled first, or the pending request would run the same refresh again later.
    m_refresh.cancel();
    refresh();
}

void UIDesignLayersSidebarView::refresh()
{
    const int tab = int(m_viewModel.sidebarTab());
    // value() gives null for an index outside the list, and then the card stays. The first time
    // m_selectedTab is null, so the card is placed without a slide; later changes ask for one. A
    // refresh that leaves the tab alone does not disturb a slide in progress.
    if (QWidget *selected = m_tabs.value(tab); selected && m_selectedTab != selected) {
        static_cast<TabStrip *>(m_tabStrip)->select(selected, m_selectedTab != nullptr);
        m_selectedTab = selected;
    }
    // Guarded so that an ordinary refresh does not scroll the lists back while the user is in
    // them.
    if (m_pages->currentIndex() != tab) {
        m_pages->setCurrentIndex(tab);
        // A tab shown again starts at its top.
        m_assetsScroll->verticalScrollBar()->setValue(0);
        m_documentList->verticalScrollBar()->setValue(0);
    }
    // Their paint functions read the selected tab, so the tab left and the tab entered both need a
    // repaint.
    for (PaintedButton *button : std::as_const(m_tabs))
        button->update();

    const auto &document = m_viewModel.selectedDocument();
    m_layersBody->setVisible(document.has_value());
    if (document) {
        const qsizetype selected = m_viewModel.selectedElementIds().size();
        const bool containsGroup = m_viewModel.selectionContainsGroup();
        for (PaintedButton *button : std::as_const(m_actions)) {
            const int enabling = button->property("enabling").toInt();
            // With one group selected, kind 1 fails and kind 2 holds: grouping is off and
            // ungrouping on. With nothing selected the buttons of kind 0 stay enabled.
            button->setEnabled(enabling == 0 || (enabling == 1 && selected >= 2)
                || (enabling == 2 && containsGroup));
            button->update();
        }
        // The empty state follows the element count, not the number of rows.
        const bool empty = document->elements.isEmpty();
        m_empty->setVisible(empty);
        m_tree->setVisible(!empty);
        // With a design open this runs whichever tab shows, so the tree is current when its tab
        // comes back.
        m_tree->reload();
    }
    // Skipped while the list is out of sight; the refresh that switches to this tab also comes
    // through here and fills it.
    if (m_viewModel.sidebarTab() == UIDesignSidebarTab::documents)
        refreshDocumentRows();
}

void UIDesignLayersSidebarView::hideEvent(QHideEvent *event)
{
    // Changing tabs hides the tree but not this panel, so the collapsed rows survive it.
    // Spontaneous events are those that come from the window system.
    QWidget::hideEvent(event);
    // The panel taken away (not the window minimised) forgets its tree state.
    if (!event->spontaneous())
        m_tree->resetState();
}

void UIDesignLayersSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // The line lies in the one-point right margin that the layout leaves free, so the pages do not
    // cover it.
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::border());
}

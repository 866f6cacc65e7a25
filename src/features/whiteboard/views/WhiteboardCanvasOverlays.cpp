/*
 * Paints the panels that float over the whiteboard canvas and turns pointer input on them into
 * view model calls. The shared base class asks a panel for its regions, each a rectangle with a
 * tooltip and an action, and derives hover, tooltips and clicks from that list; the index in the
 * list is what it remembers between events, so a panel must keep its regions in a stable order.
 * Panels work out their geometry afresh when asked, so painting and hit testing agree. Wheel
 * events are handed on to the canvas, and a separate hand layer turns drags into panning.
 */
#include "features/whiteboard/views/WhiteboardCanvasOverlays.h"

#include "features/whiteboard/WhiteboardCanvasInput.h"
#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace {

// Room around every panel for its shadow.
constexpr qreal kMargin = 10;

// The visible panel inside the widget. It takes off the same margin that the panels' sizeHint()
// adds, so 20 of the widget's width and height belong to the shadow.
QRectF panelRect(const QWidget *widget)
{
    return QRectF(widget->rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

// A white icon and text on the accent, for the overlays' main buttons.
struct Pill
{
    QString symbol;
    qreal symbolSize;
    QFont::Weight symbolWeight;
    QString text;
    QFont font;
    qreal paddingX;
    qreal paddingY;

    // Must add up the same parts as paint(): padding, a symbol 1.2 times its type size, a gap of 4
    // and the text. With size 11 and paddingX 10 that is 20 + 13.2 + 4 = 37.2 plus the text's
    // width.
    QSizeF size() const
    {
        const QSizeF text = Painting::textSize(this->text, font);
        return { 2 * paddingX + symbolSize * 1.2 + 4 + text.width(), 2 * paddingY + text.height() };
    }
    // Expects a rect of size(): what is left for the text after padding, symbol and gap is then
    // exactly its measured width. The ink is chosen against the plain accent, so it doesn't change
    // on hover.
    void paint(QPainter &p, const QRectF &rect, bool hovered) const
    {
        const QColor accent = Theme::accent();
        Painting::paintRoundedRect(p, rect, 6, hovered ? accent.lighter(110) : accent);
        const QColor ink = Painting::textColorOn(accent);
        const qreal side = symbolSize * 1.2;
        const QRectF icon(rect.left() + paddingX, rect.center().y() - side / 2, side, side);
        WhiteboardCanvasLook::paintSymbol(p, icon, symbol, symbolSize, ink, symbolWeight);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(icon.right() + 4, rect.top(), rect.right() - paddingX - icon.right() - 4,
                       rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
};

// The canvas pans and zooms over its panels too: their wheel events go to its viewport (a
// scroll area takes wheel events only there).
void forwardWheel(QWidget *overlay, QWheelEvent *event)
{
    // The overlay has to be a direct child of the scroll area. Under another parent the event is
    // ignored and takes Qt's usual way up to the parent widget.
    auto *canvas = qobject_cast<QAbstractScrollArea *>(overlay->parentWidget());
    if (!canvas) {
        event->ignore();
        return;
    }
    QWidget *viewport = canvas->viewport();
    // Goes through the canvas's coordinates because the viewport may be inset from the scroll
    // area's edge; the position must be the viewport's own for zooming around the pointer to hit
    // the right spot.
    const QPointF position = viewport->mapFrom(canvas, overlay->mapTo(canvas, event->position()));
    QWheelEvent copy(position, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
        event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
        event->pointingDevice());
    // sendEvent() delivers at once, so the copy can live on the stack and its accepted state can
    // be read right after and passed back to the original event.
    QApplication::sendEvent(viewport, &copy);
    event->setAccepted(copy.isAccepted());
}

void paintDivider(QPainter &p, qreal x, qreal centerY, qreal height)
{
    p.fillRect(QRectF(x, centerY - height / 2, 1, height), Theme::border());
}

} // namespace

WhiteboardOverlayWidget::WhiteboardOverlayWidget(WhiteboardViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // Without tracking, move events arrive only while a button is held, and hover would not show.
    setMouseTracking(true);
    // Leaves the shadow margin and the rounded corners unfilled, so the canvas shows through them.
    setAttribute(Qt::WA_NoSystemBackground);
    // A cursor of its own; a widget without one takes over its parent's, here whatever the canvas
    // shows.
    setCursor(Qt::ArrowCursor);
    Painting::repaintOnThemeChange(this);
}

// The first region containing the point wins, so where two overlap the earlier one gets the click.
// Gives -1 between regions.
int WhiteboardOverlayWidget::regionAt(QPointF point) const
{
    const QList<Region> all = regions();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).rect.contains(point))
            return i;
    }
    return -1;
}

// Runs the action under a point without mouse events. Returns false, with nothing run, on an empty
// spot or a region without an action.
bool WhiteboardOverlayWidget::clickAt(QPointF point)
{
    const int index = regionAt(point);
    // The local list keeps the action alive while it runs, even if it changes the state that
    // regions() is built from.
    const QList<Region> all = regions();
    if (index < 0 || !all.at(index).action)
        return false;
    all.at(index).action();
    return true;
}

bool WhiteboardOverlayWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = regionAt(help->pos());
        // An empty tooltip, from a gap or from a region that has none, takes down one still
        // showing. The region's rect given to showText() makes the tip disappear once the pointer
        // leaves it.
        const QString tip = index >= 0 ? regions().at(index).tooltip : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, regions().at(index).rect.toRect());
        return true;
    }
    return QWidget::event(event);
}

void WhiteboardOverlayWidget::mousePressEvent(QMouseEvent *event)
{
    // A press with another button stores -1, which no release can match. The event is accepted
    // even between regions, so that a click on a panel doesn't also reach the canvas.
    m_pressed = event->button() == Qt::LeftButton ? regionAt(event->position()) : -1;
    event->accept();
}

void WhiteboardOverlayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared before the action runs, so nothing stale remains if the action leads to
    // further events. Pressing region 0 and releasing over region 2 does nothing, which lets the
    // user back out of a click.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && pressed == regionAt(event->position())) {
        const QList<Region> all = regions();
        if (all.at(pressed).action)
            all.at(pressed).action();
    }
    event->accept();
}

void WhiteboardOverlayWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = regionAt(event->position());
    // Repaints only when the pointer crosses into another region, not on each move within one.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void WhiteboardOverlayWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hovered >= 0) {
        m_hovered = -1;
        update();
    }
}

void WhiteboardOverlayWidget::wheelEvent(QWheelEvent *event)
{
    forwardWheel(this, event);
}

namespace {

constexpr qreal kZoomButton = 24;
constexpr qreal kZoomPercentWidth = 42;
constexpr qreal kZoomSpacing = 4;
constexpr qreal kZoomPaddingX = 8;
constexpr qreal kZoomPaddingY = 4;

} // namespace

WhiteboardZoomPanel::WhiteboardZoomPanel(
    WhiteboardViewModel &viewModel, std::function<void()> resetView, QWidget *parent)
    : WhiteboardOverlayWidget(viewModel, parent)
    , m_resetView(std::move(resetView))
{
    // The percentage is read from the view model while painting, so a repaint is all that a zoom
    // change needs.
    connect(&viewModel, &WhiteboardViewModel::viewportChanged, this, [this] { update(); });
}

QString WhiteboardZoomPanel::percentText() const
{
    return WhiteboardCanvasInput::zoomPercentText(m_viewModel.zoom());
}

QSize WhiteboardZoomPanel::sizeHint() const
{
    // Three buttons, the percentage and a 5 wide slot for the divider make five items with four
    // gaps: 16 + 72 + 42 + 5 + 16 = 151, or 171 with the shadow margins. regions() steps through
    // the same sum.
    const qreal width
        = 2 * kZoomPaddingX + 3 * kZoomButton + kZoomPercentWidth + 5 + 4 * kZoomSpacing;
    return QSizeF(width + 2 * kMargin, kZoomButton + 2 * kZoomPaddingY + 2 * kMargin).toSize();
}

// The order is part of the contract with paintEvent(), which draws minus, percentage, plus and
// centring symbol into indices 0 to 3. The percentage and the last button share one action.
QList<WhiteboardOverlayWidget::Region> WhiteboardZoomPanel::regions() const
{
    const QRectF panel = panelRect(this);
    const qreal y = panel.top() + kZoomPaddingY;
    qreal x = panel.left() + kZoomPaddingX;
    // The actions capture the view model behind this reference, not the local name, so they stay
    // valid after the function returns, for as long as the view model lives.
    WhiteboardViewModel &vm = m_viewModel;
    QList<Region> regions;
    regions.append({ QRectF(x, y, kZoomButton, kZoomButton), QStringLiteral("缩小画布"),
        [&vm] { vm.setZoom(vm.zoom() - WhiteboardCanvasInput::kZoomStep); } });
    x += kZoomButton + kZoomSpacing;
    regions.append({ QRectF(x, y, kZoomPercentWidth, kZoomButton), QStringLiteral("重置 100% 视图"),
        m_resetView });
    x += kZoomPercentWidth + kZoomSpacing;
    regions.append({ QRectF(x, y, kZoomButton, kZoomButton), QStringLiteral("放大画布"),
        [&vm] { vm.setZoom(vm.zoom() + WhiteboardCanvasInput::kZoomStep); } });
    // Steps over the divider's slot, with the usual spacing on both sides of it.
    x += kZoomButton + kZoomSpacing + 5 + kZoomSpacing;
    regions.append(
        { QRectF(x, y, kZoomButton, kZoomButton), QStringLiteral("视口居中"), m_resetView });
    return regions;
}

void WhiteboardZoomPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect(this);
    Painting::paintRoundedRect(p, panel, 8, Painting::withOpacity(Theme::cardBackground(), 0.92),
        Theme::strongBorder(), 1, { Theme::shadow(), 6, QPointF(0, 2) });
    const QList<Region> all = regions();
    const QColor ink = Theme::textPrimary();
    // The hover background goes down before symbols and text, which would otherwise be covered.
    for (int i = 0; i < all.size(); ++i) {
        if (i == hoveredRegion())
            Painting::paintRoundedRect(p, all.at(i).rect, 5, Theme::hoverBackground());
    }
    WhiteboardCanvasLook::paintSymbol(
        p, all.at(0).rect, QStringLiteral("minus"), 11, ink, QFont::Bold);
    p.setFont(Fonts::monospaced(11, QFont::DemiBold));
    p.setPen(ink);
    p.drawText(all.at(1).rect, Qt::AlignCenter, percentText());
    WhiteboardCanvasLook::paintSymbol(
        p, all.at(2).rect, QStringLiteral("plus"), 11, ink, QFont::Bold);
    // The line is 1 wide and starts 2 into the 5 wide slot, which puts it in the middle.
    paintDivider(p, all.at(2).rect.right() + kZoomSpacing + 2, panel.center().y(), 14);
    WhiteboardCanvasLook::paintSymbol(
        p, all.at(3).rect, QStringLiteral("scope"), 12, ink, QFont::DemiBold);
}

WhiteboardHintStrip::WhiteboardHintStrip(WhiteboardViewModel &viewModel, QWidget *parent)
    : WhiteboardOverlayWidget(viewModel, parent)
{
    // Clicks, drags and double clicks pass through, so the strip never gets in the way of the
    // canvas gestures it describes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Listed by priority: fitTo() drops entries from the end, so the first ones stay visible longest
// on a narrow canvas.
QList<std::pair<QString, QString>> WhiteboardHintStrip::hints()
{
    return {
        { shortcutText(Qt::Key_Space) + QStringLiteral("+拖拽"), QStringLiteral("平移画布") },
        { QStringLiteral("拖拽空白"), QStringLiteral("框选卡片") },
        { QStringLiteral("双击空白"), QStringLiteral("新建卡片") },
        { QStringLiteral("拖拽锚点"), QStringLiteral("连线") },
        { QStringLiteral("双击卡片"), QStringLiteral("展开编辑") },
        { QStringLiteral("右下角"), QStringLiteral("缩放大小") },
        { shortcutText(Qt::Key_Delete), QStringLiteral("删除") },
        { shortcutText(Qt::CTRL | Qt::Key_S), QStringLiteral("保存") },
    };
}

namespace {

// A function rather than a constant, as Qt's fonts need the application object, which doesn't
// exist yet while globals are initialised.
QFont hintKeyFont()
{
    return Fonts::monospaced(10, QFont::Bold);
}

QFont hintTextFont()
{
    return Painting::font(10, QFont::Medium);
}

} // namespace

QSize WhiteboardHintStrip::sizeHint() const
{
    return sizeFor(m_shown);
}

// The size of a strip showing the first count hints. The height is taken over all hints, also
// those left out, so the strip doesn't change height as entries drop away.
QSize WhiteboardHintStrip::sizeFor(qsizetype count) const
{
    qreal width = 0;
    qreal height = 0;
    const QList<std::pair<QString, QString>> all = hints();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto &[key, text] = all[i];
        const QSizeF keySize = Painting::capsuleSize(key, hintKeyFont(), QMarginsF(4, 1, 4, 1));
        const QSizeF textSize = Painting::textSize(text, hintTextFont());
        if (i < count)
            width += keySize.width() + 4 + textSize.width();
        height = std::max({ height, keySize.height(), textSize.height() });
    }
    // Gaps of 12 lie between hints only, and 20 is the padding of 10 at both ends: three hints add
    // 24 + 20 = 44 to their own widths. The max() keeps a count of 0 from giving a negative gap.
    width += 12 * std::max<qsizetype>(0, count - 1) + 20;
    return QSizeF(width + 2 * kMargin, height + 10 + 2 * kMargin).toSize();
}

// Shortens the strip from the full list, one hint at a time, until it fits with its shadow
// margins. If not even one fits, the strip is hidden; a later call with more width brings it back.
// The widget isn't resized here, but sizeHint() follows the new count.
void WhiteboardHintStrip::fitTo(int width)
{
    qsizetype count = hints().size();
    while (count > 0 && sizeFor(count).width() > width)
        --count;
    m_shown = count;
    setVisible(count > 0);
    update();
}

void WhiteboardHintStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect(this);
    Painting::paintRoundedRect(p, panel, panel.height() / 2,
        Painting::withOpacity(Theme::cardBackground(), 0.88),
        Painting::withOpacity(Theme::strongBorder(), 0.8), 0.8,
        { Theme::shadow(), 4, QPointF(0, 1) });
    qreal x = panel.left() + 10;
    // first() needs a count within the list. fitTo() keeps to that, starting at the full size and
    // going down to 0 at the lowest.
    for (const auto &[key, text] : hints().first(m_shown)) {
        Painting::Capsule capsule;
        capsule.text = key;
        capsule.font = hintKeyFont();
        // Padding and font have to equal those measured in sizeFor(), or the hints would run past
        // the panel's end.
        capsule.padding = QMarginsF(4, 1, 4, 1);
        capsule.radius = 4;
        capsule.textColor = Theme::accent();
        capsule.fill = Painting::withOpacity(Theme::accentSoft(), 0.7);
        const QSizeF keySize = Painting::capsuleSize(capsule);
        Painting::paintCapsule(
            p, QRectF(QPointF(x, panel.center().y() - keySize.height() / 2), keySize), capsule);
        x += keySize.width() + 4;
        const QSizeF textSize = Painting::textSize(text, hintTextFont());
        p.setFont(hintTextFont());
        p.setPen(Theme::textSecondary());
        p.drawText(QRectF(QPointF(x, panel.center().y() - textSize.height() / 2), textSize),
            Qt::AlignLeft | Qt::AlignVCenter, text);
        x += textSize.width() + 12;
    }
}

namespace {

constexpr qreal kBarPaddingX = 12;
constexpr qreal kBarPaddingY = 6;
constexpr qreal kBarSpacing = 8;
constexpr qreal kBarTop = 16;
constexpr qreal kDot = 14;

QFont countFont()
{
    return Painting::font(12, QFont::DemiBold);
}

Pill groupPill()
{
    return { QStringLiteral("square.dashed"), 11, QFont::DemiBold, QStringLiteral("创建分组"),
        Painting::font(12, QFont::Medium), 10, 5 };
}

} // namespace

// The bar's geometry in widget coordinates, shared by sizeHint(), regions() and paintEvent(). bar
// is the visible panel without its shadow margin.
struct WhiteboardSelectionBar::Layout
{
    QRectF bar;
    QRectF count;
    qreal firstDivider = 0;
    QRectF group;
    QList<QRectF> dots;
    qreal secondDivider = 0;
    QRectF duplicate;
    QRectF remove;
    QRectF deselect;
};

WhiteboardSelectionBar::WhiteboardSelectionBar(WhiteboardViewModel &viewModel, QWidget *parent)
    : WhiteboardOverlayWidget(viewModel, parent)
{
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { place(); });
    // finished comes after sliding in as well as out; only a bar that is no longer wanted is
    // hidden, and not before it has left the view.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_showing)
            hide();
    });
    hide();
}

QString WhiteboardSelectionBar::countText() const
{
    return QStringLiteral("已选中 ") + QString::number(m_count) + QStringLiteral(" 张卡片");
}

// Walks x from left to right and centres each part on cy. It depends on the count text and the
// fonts but not on the widget's current size, so sizeHint() can use it before the widget is
// resized.
WhiteboardSelectionBar::Layout WhiteboardSelectionBar::layout() const
{
    Layout l;
    const QSizeF countText = Painting::textSize(this->countText(), countFont());
    const QSizeF pill = groupPill().size();
    // At least 24, the height of the duplicate and delete buttons, even if the text is smaller.
    const qreal contentHeight = std::max({ 24.0, pill.height(), countText.height() });
    qreal x = kMargin + kBarPaddingX;
    const qreal cy = kMargin + kBarPaddingY + contentHeight / 2;
    // The count's rect holds the 13 wide check symbol and a gap of 5 as well as the text;
    // paintEvent() skips the same 18 before drawing the text.
    l.count
        = QRectF(x, cy - countText.height() / 2, 13 + 5 + countText.width(), countText.height());
    x = l.count.right() + 4 + kBarSpacing;
    l.firstDivider = x;
    x += 1 + kBarSpacing;
    l.group = QRectF(x, cy - pill.height() / 2, pill.width(), pill.height());
    x = l.group.right() + kBarSpacing + 4;
    // Six dots, each taking 14 + 4 = 18. regions() and paintEvent() look up a colour by dot index,
    // so the preset list must hold at least six colours.
    for (int i = 0; i < 6; ++i) {
        l.dots.append(QRectF(x, cy - kDot / 2, kDot, kDot));
        x += kDot + 4;
    }
    x += kBarSpacing;
    l.secondDivider = x;
    x += 1 + kBarSpacing;
    l.duplicate = QRectF(x, cy - 12, 24, 24);
    x += 24 + kBarSpacing;
    l.remove = QRectF(x, cy - 12, 24, 24);
    x += 24 + kBarSpacing;
    l.deselect = QRectF(x, cy - 10, 20, 20);
    x += 20 + kBarPaddingX;
    // x began at kMargin plus the padding and now includes the right padding, so taking off
    // kMargin leaves the panel's width.
    l.bar = QRectF(kMargin, kMargin, x - kMargin, contentHeight + 2 * kBarPaddingY);
    return l;
}

QSize WhiteboardSelectionBar::sizeHint() const
{
    const Layout l = layout();
    return QSizeF(l.bar.width() + 2 * kMargin, l.bar.height() + 2 * kMargin).toSize();
}

// Index 0 is the group button, 1 to 6 are the colour dots and 7 to 9 the buttons after the second
// divider. paintEvent() relies on these numbers for its hover drawing.
QList<WhiteboardOverlayWidget::Region> WhiteboardSelectionBar::regions() const
{
    const Layout l = layout();
    WhiteboardViewModel &vm = m_viewModel;
    QList<Region> regions;
    regions.append({ l.group, QStringLiteral("将当前选中的卡片一并打包进新分组"),
        [&vm] { vm.groupCardsIntoSection(QStringLiteral("新分组")); } });
    const QStringList colors = WhiteboardPresets::selectionBarColors();
    for (int i = 0; i < l.dots.size(); ++i) {
        const QString hex = colors.at(i);
        // Grown by 2 on each side, a 14 wide dot gets an 18 wide hit area, and neighbours 4 apart
        // meet without a dead gap. hex is captured by value because the colour list is local to
        // this call.
        regions.append({ l.dots.at(i).adjusted(-2, -2, 2, 2), QString(),
            [&vm, hex] { vm.setColorOfSelectedCards(hex); } });
    }
    regions.append(
        { l.duplicate, QStringLiteral("制作副本"), [&vm] { vm.duplicateSelectedCards(); } });
    regions.append({ l.remove, QStringLiteral("删除所有选中的卡片"),
        [&vm] { vm.requestDeleteSelectedCards(); } });
    regions.append({ l.deselect, withShortcut(QStringLiteral("取消选择"), Qt::Key_Escape),
        [&vm] { vm.clearSelection(); } });
    return regions;
}

// Brings the bar in line with the selection and the canvas width. Two or more selected cards show
// it; a slide starts only when that answer changes, so repeated calls merely resize and reposition
// it.
void WhiteboardSelectionBar::follow(int canvasWidth, bool animated)
{
    m_canvasWidth = canvasWidth;
    const qsizetype count = m_viewModel.selectedCardIds().size();
    const bool wanted = count >= 2;
    // The old count is kept when the bar isn't wanted: going from 3 cards to none, it slides out
    // still reading 3.
    if (wanted)
        m_count = int(count);
    // The width follows the count text, for instance from 9 to 10 cards, and must be current
    // before place() centres the bar.
    resize(sizeHint());
    if (wanted != m_showing) {
        m_showing = wanted;
        if (wanted)
            show();
        m_slide->stop();
        // Starts from wherever the last slide stands. A bar turned round at 0.4 goes back from 0.4
        // instead of jumping to an end; before the first slide there is no value yet and 0 is
        // used.
        m_slide->setStartValue(m_slide->currentValue().isValid() ? m_slide->currentValue() : 0.0);
        m_slide->setEndValue(wanted ? 1.0 : 0.0);
        m_slide->start();
        if (!animated)
            finishAnimation();
    }
    place();
    update();
}

// Takes a running slide straight to its end value, so that place() sees 1 or 0. The hide() below
// also covers the case where no slide was running.
void WhiteboardSelectionBar::finishAnimation()
{
    if (m_slide->state() == QAbstractAnimation::Running) {
        m_slide->setCurrentTime(m_slide->duration());
        m_slide->stop();
    }
    if (!m_showing)
        hide();
    place();
}

// Sets the position for the slide's progress t, using the width stored by the last follow(), since
// animation ticks bring none.
void WhiteboardSelectionBar::place()
{
    const qreal t = m_slide->currentValue().isValid() ? m_slide->currentValue().toReal()
                                                      : (m_showing ? 1.0 : 0.0);
    const QSize size = sizeHint();
    const qreal shownY = kBarTop - kMargin;
    // At t = 1, y is 16 - 10 = 6, so the visible panel, inset by its margin, starts at 16. At t =
    // 0 a widget 56 high sits at 6 - 72 = -66 and ends at -10, wholly above the canvas.
    const qreal y = shownY - (1 - t) * (size.height() + kBarTop);
    move(int((m_canvasWidth - size.width()) / 2), int(std::round(y)));
    update();
}

void WhiteboardSelectionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_slide->currentValue().isValid() ? m_slide->currentValue().toReal() : 1.0;
    // The slide's progress doubles as opacity, so the bar fades while it moves.
    p.setOpacity(std::clamp<qreal>(t, 0, 1));
    const Layout l = layout();
    Painting::paintRoundedRect(p, l.bar, 10, Painting::withOpacity(Theme::cardBackground(), 0.96),
        Theme::strongBorder(), 1, { Theme::shadow(), 8, QPointF(0, 3) });
    const QColor accent = Theme::accent();
    const qreal cy = l.bar.center().y();
    WhiteboardCanvasLook::paintSymbol(p, QRectF(l.count.left(), cy - 6.5, 13, 13),
        QStringLiteral("checkmark.circle.fill"), 11, accent);
    p.setFont(countFont());
    p.setPen(Theme::textPrimary());
    p.drawText(QRectF(l.count.left() + 18, l.count.top(), l.count.width() - 18, l.count.height()),
        Qt::AlignLeft | Qt::AlignVCenter, countText());
    paintDivider(p, l.firstDivider, cy, 14);
    const QList<Region> all = regions();
    groupPill().paint(p, l.group, hoveredRegion() == 0);
    const QStringList colors = WhiteboardPresets::selectionBarColors();
    for (int i = 0; i < l.dots.size(); ++i) {
        p.setBrush(colorFromHex(colors.at(i)));
        p.setPen(QPen(Painting::withOpacity(WhiteboardCanvasLook::gray(), 0.3), 0.8));
        p.drawEllipse(l.dots.at(i));
    }
    paintDivider(p, l.secondDivider, cy, 14);
    // Starts at 7 because the group pill draws its own hover and the dots show none.
    for (int i = 7; i < all.size(); ++i) {
        if (i == hoveredRegion())
            Painting::paintRoundedRect(p, all.at(i).rect, 5, Theme::hoverBackground());
    }
    WhiteboardCanvasLook::paintSymbol(
        p, l.duplicate, QStringLiteral("plus.square.on.square"), 12, Theme::textPrimary());
    WhiteboardCanvasLook::paintSymbol(p, l.remove, QStringLiteral("trash"), 12, Theme::danger());
    WhiteboardCanvasLook::paintSymbol(
        p, l.deselect, QStringLiteral("xmark"), 10, Theme::textTertiary(), QFont::DemiBold);
}

namespace {

Pill firstCardPill()
{
    return { QStringLiteral("plus"), 11, QFont::Bold, QStringLiteral("新建第一张卡片"),
        Painting::font(12, QFont::DemiBold), 12, 6 };
}

// Shared by sizeHint() and paintEvent(), so the measured text is the painted one.
const QString kEmptyTitle = QStringLiteral("白板暂无卡片");
const QString kEmptyHint = QStringLiteral("双击画布任意位置，或点击顶部「+ 卡片」开启自由思考");

QFont emptyTitleFont()
{
    return Painting::font(14, QFont::DemiBold);
}

QFont emptyHintFont()
{
    return Painting::font(12);
}

} // namespace

WhiteboardEmptyPrompt::WhiteboardEmptyPrompt(WhiteboardViewModel &viewModel, QWidget *parent)
    : WhiteboardOverlayWidget(viewModel, parent)
{ }

QSize WhiteboardEmptyPrompt::sizeHint() const
{
    const QSizeF title = Painting::textSize(kEmptyTitle, emptyTitleFont());
    const QSizeF hint = Painting::textSize(kEmptyHint, emptyHintFont());
    const QSizeF pill = firstCardPill().size();
    const qreal width = std::max({ title.width(), hint.width(), pill.width() });
    // Symbol, title, hint and button from top to bottom, with gaps of 12 and 4 more above the
    // button. paintEvent() steps down by the same amounts, starting at the 1 wide edge that the +
    // 2 below accounts for.
    const qreal height = 46 + 12 + title.height() + 12 + hint.height() + 12 + 4 + pill.height();
    return QSizeF(width + 2, height + 2).toSize();
}

// Placed up from the bottom edge, while the texts are placed down from the top; the gap of 16
// between them holds only at the height sizeHint() gives.
QRectF WhiteboardEmptyPrompt::buttonRect() const
{
    const QSizeF pill = firstCardPill().size();
    return { (width() - pill.width()) / 2, height() - pill.height() - 1, pill.width(),
        pill.height() };
}

QList<WhiteboardOverlayWidget::Region> WhiteboardEmptyPrompt::regions() const
{
    WhiteboardViewModel &vm = m_viewModel;
    return { { buttonRect(), QString(), [&vm] { vm.addCard(); } } };
}

void WhiteboardEmptyPrompt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    qreal y = 1;
    WhiteboardCanvasLook::paintSymbol(p, QRectF((w - 46) / 2, y, 46, 46),
        QStringLiteral("square.dashed"), 38, Theme::textTertiary());
    y += 46 + 12;
    const QSizeF title = Painting::textSize(kEmptyTitle, emptyTitleFont());
    p.setFont(emptyTitleFont());
    p.setPen(Theme::textSecondary());
    p.drawText(QRectF(0, y, w, title.height()), Qt::AlignCenter, kEmptyTitle);
    y += title.height() + 12;
    const QSizeF hint = Painting::textSize(kEmptyHint, emptyHintFont());
    p.setFont(emptyHintFont());
    p.setPen(Theme::textTertiary());
    p.drawText(QRectF(0, y, w, hint.height()), Qt::AlignCenter, kEmptyHint);
    firstCardPill().paint(p, buttonRect(), hoveredRegion() == 0);
}

WhiteboardHandOverlay::WhiteboardHandOverlay(WhiteboardViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Sets the mouse transparency from the start, so an inactive overlay doesn't block the canvas
    // before the first change of state.
    refresh();
}

void WhiteboardHandOverlay::setSpacePressed(bool pressed)
{
    // A held key repeats, so the same state can arrive many times; only a real change goes on to
    // refresh().
    if (pressed == m_spacePressed)
        return;
    m_spacePressed = pressed;
    refresh();
}

// Has to run after each change of m_mouseDown or m_spacePressed, as cursor and mouse transparency
// are derived here. A drag in progress comes first, so the closed hand stays even if Space is let
// go meanwhile.
void WhiteboardHandOverlay::refresh()
{
    // Inactive, the pointer falls through to the canvas below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isActive());
    if (m_mouseDown)
        setCursor(Qt::ClosedHandCursor);
    else if (m_spacePressed)
        setCursor(Qt::OpenHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void WhiteboardHandOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!isActive() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_mouseDown = true;
    m_last = event->position();
    refresh();
}

void WhiteboardHandOverlay::mouseMoveEvent(QMouseEvent *event)
{
    // Asks for m_mouseDown and not isActive(): once begun, a drag goes on until the release.
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    // Measured from the previous event, not from the press. Moving from (10, 10) over (14, 12) to
    // (15, 12) pans by (4, 2) and then (1, 0), which adds up to the whole way.
    const QPointF delta = event->position() - m_last;
    m_last = event->position();
    if (!delta.isNull())
        m_viewModel.pan(QSizeF(delta.x(), delta.y()));
}

void WhiteboardHandOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    // A release whose press was not taken here is left to the parent, just as the press was.
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    m_mouseDown = false;
    refresh();
}

void WhiteboardHandOverlay::wheelEvent(QWheelEvent *event)
{
    forwardWheel(this, event);
}

/*
 * Builds the design page's top bar as one row of painted buttons inside a horizontal scroll area,
 * with an overflow button beside it for narrow widths. Clicks call the view model directly, except
 * for export, which leaves as a signal. The view model's signals lead back to refresh(), which
 * updates tooltips, enabled states and widths and repaints the row; each button then works out its
 * look again from the view model. Resizing, scrolling and refreshing also request a new clip,
 * because each can change which controls fit whole. The constructor has to build all groups before
 * its first refresh(), which uses their buttons unchecked.
 */
#include "features/uidesign/views/UIDesignToolbarView.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/HoverButton.h"
#include "core/ui/Painting.h"
#include "features/uidesign/UIDesignCanvasMarks.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignDocumentMenu.h"
#include "features/uidesign/views/UIDesignImageDialog.h"
#include "platform/Symbols.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// How a painted control of the bar looks at this moment.
struct Look
{
    // An empty symbol, text or trailing symbol counts for no width and no gap in the natural size.
    QString symbol;
    qreal symbolSize = 13;
    QFont::Weight weight = QFont::Normal;
    QColor symbolColor;
    QColor fill; // invalid: clear
    qreal radius = 5;
    // A second symbol after the first (the frame preset menu's chevron), and a text.
    QString trailingSymbol;
    qreal trailingSize = 8;
    QColor trailingColor;
    QString text;
    QFont textFont;
    QColor textColor;
    // Applies between parts only, while the padding is added once at each end.
    qreal spacing = 2;
    qreal horizontalPadding = 0;
};

// A control of the bar painted from a Look read at paint time; it keeps no state of its own.
class BarButton final : public HoverButton
{
public:
    // A width of 0 asks for the natural width: only the height is fixed and the layout takes the
    // width from sizeHint(). A positive width fixes both.
    BarButton(QSize size, std::function<Look()> look, QWidget *parent)
        : HoverButton(parent)
        , m_look(std::move(look))
        , m_fixedSize(size)
    {
        setCursor(Qt::PointingHandCursor);
        // Without a focus policy a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        if (size.width() > 0)
            setFixedSize(size);
        else
            setFixedHeight(size.height());
    }

    // Adds up the same parts paintEvent() lays out, so a change to one has to be made in the
    // other. The frame preset button has padding 6 twice, a symbol of 12, a chevron of 8 and one
    // gap of 2, which gives 34.
    QSize sizeHint() const override
    {
        if (m_fixedSize.width() > 0)
            return m_fixedSize;
        const Look look = m_look();
        qreal width = 2 * look.horizontalPadding;
        int parts = 0;
        if (!look.symbol.isEmpty()) {
            width += look.symbolSize;
            ++parts;
        }
        if (!look.text.isEmpty()) {
            // Text counts for at most 150 pixels, so a long title cannot widen the bar without
            // limit; paintEvent() elides what does not fit.
            width += std::min<qreal>(Painting::textSize(look.text, look.textFont).width(), 150);
            ++parts;
        }
        if (!look.trailingSymbol.isEmpty()) {
            width += look.trailingSize;
            ++parts;
        }
        // One gap fewer than there are parts; the max keeps an empty look from getting a negative
        // gap.
        width += std::max(0, parts - 1) * look.spacing;
        return QSize(int(std::ceil(width)), m_fixedSize.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Look look = m_look();
        const QRectF bounds = rect();
        // Both an invalid colour and the transparent one from clear() mean that no background is
        // painted.
        if (look.fill.isValid() && look.fill.alpha() > 0)
            Painting::paintRoundedRect(painter, bounds, look.radius, look.fill);
        // A lone symbol is centred in the whole button and ignores padding and spacing; that suits
        // the fixed square buttons, whose looks set no padding.
        const bool onlySymbol = look.text.isEmpty() && look.trailingSymbol.isEmpty();
        if (onlySymbol) {
            const QRectF square(bounds.center().x() - look.symbolSize / 2,
                bounds.center().y() - look.symbolSize / 2, look.symbolSize, look.symbolSize);
            Painting::paintSymbol(painter, square, look.symbol, look.symbolColor, look.weight);
            return;
        }
        // With several parts the painting runs from left to right, and x marks where the next part
        // starts.
        qreal x = bounds.left() + look.horizontalPadding;
        const qreal right = bounds.right() - look.horizontalPadding;
        const qreal middle = bounds.center().y();
        if (!look.symbol.isEmpty()) {
            Painting::paintSymbol(painter,
                QRectF(x, middle - look.symbolSize / 2, look.symbolSize, look.symbolSize),
                look.symbol, look.symbolColor, look.weight);
            x += look.symbolSize + look.spacing;
        }
        if (!look.text.isEmpty()) {
            // Room for the trailing symbol and its gap is set aside before the text is elided, so
            // a long text cannot push the symbol out. At 184 pixels wide the document button has
            // its text from x = 24 to the chevron's reserve: 176 - 24 - 14 = 138 pixels. The max
            // stops a very narrow button from producing a negative width.
            const qreal trailing
                = look.trailingSymbol.isEmpty() ? 0 : look.trailingSize + look.spacing;
            const qreal width = std::max<qreal>(0, right - x - trailing);
            const QString text = Painting::elided(look.text, look.textFont, width);
            painter.setFont(look.textFont);
            painter.setPen(look.textColor);
            painter.drawText(QRectF(x, bounds.top(), width, bounds.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
            // Moves on by the width the text really takes, so the chevron follows a short title
            // directly instead of sticking to the right edge.
            x += std::min(width, Painting::textSize(text, look.textFont).width()) + look.spacing;
        }
        if (!look.trailingSymbol.isEmpty()) {
            Painting::paintSymbol(painter,
                QRectF(x, middle - look.trailingSize / 2, look.trailingSize, look.trailingSize),
                look.trailingSymbol, look.trailingColor);
        }
    }

private:
    // Called by both sizeHint() and paintEvent(), so it should stay cheap and free of side
    // effects, and whatever it captures must live as long as the button.
    std::function<Look()> m_look;
    // A width of 0 here marks the natural-width case for sizeHint().
    QSize m_fixedSize;
};

// A thin upright line between the bar's groups.
class BarDivider final : public QWidget
{
public:
    // The colour is read in paintEvent(), so a repaint after a theme change is enough to update
    // the line.
    explicit BarDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(1, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::border());
    }
};

// The centre group's rounded muted strip with its outline.
class ToolStrip final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), 8,
            Painting::withOpacity(Theme::mutedSurface(), 0.7), Theme::border(), 1);
    }
};

// A valid colour with alpha 0, for looks that set a fill in one state and none in the other.
QColor clear()
{
    return QColor(Qt::transparent);
}

// Fractions are cut off, not rounded: a preset of 375.9 by 812 reads "(375×812)" after its name.
QString presetTitle(const FramePreset &preset)
{
    const auto whole
        = [](double value) { return QString::number(static_cast<long long>(std::trunc(value))); };
    return preset.name + QStringLiteral(" (") + whole(preset.width) + QChar(0x00D7)
        + whole(preset.height) + QLatin1Char(')');
}

QIcon symbolIcon(const QString &name)
{
    return QIcon(Symbols::pixmap(name, 16, Theme::textSecondary(), QFont::Normal, 2));
}

// Panel toggles: accent on soft accent while the panel shows.
BarButton *uiDesignPanelToggle(const QString &side, std::function<bool()> open, QWidget *parent)
{
    // The side completes the symbol's name, so "left" gives "sidebar.left". The open state is
    // asked for at each paint, so the toggle also follows a panel opened or closed from elsewhere.
    return new BarButton(
        QSize(28, 28),
        [side, open] {
            Look look;
            look.symbol = QStringLiteral("sidebar.") + side;
            look.symbolSize = 13;
            look.weight = QFont::DemiBold;
            look.radius = 6;
            look.symbolColor = open() ? Theme::accent() : Theme::textSecondary();
            look.fill = open() ? Theme::accentSoft() : clear();
            return look;
        },
        parent);
}

} // namespace

UIDesignToolbarView::UIDesignToolbarView(UIDesignViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedHeight(barHeight);
    // Promises Qt that paintEvent() covers every pixel of the bar, so Qt does not erase the
    // background first. paintEvent() therefore has to keep filling the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll bars are hidden but still work: the wheel handler moves the horizontal one, and
    // its valueChanged signal requests a new clip.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row grows with the viewport when there is room and otherwise stops at its minimum width,
    // rowWidth, from where it scrolls.
    m_scrollArea->setWidgetResizable(true);
    // The scroll area, its viewport and the row are kept from painting a background, so the one
    // from the bar's own paintEvent() shows through.
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // A vertical wheel (the only one most mice have) scrolls the bar sideways too.
    m_scrollArea->viewport()->installEventFilter(this);
    auto *outer = new QHBoxLayout(this);
    // The bottom margin of 1 leaves the last pixel row free for the border line drawn in
    // paintEvent(); the row's height of barHeight - 1 matches it.
    outer->setContentsMargins(0, 0, 0, 1);
    outer->setSpacing(0);
    outer->addWidget(m_scrollArea);

    // Created without a parent because setWidget() takes ownership of it.
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_row->setMinimumWidth(rowWidth);
    m_row->setFixedHeight(barHeight - 1);
    m_scrollArea->setWidget(m_row);
    auto *rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(14, 0, 14, 0);
    rowLayout->setSpacing(8);

    rowLayout->addWidget(buildLeftGroup(), 0, Qt::AlignVCenter);
    // The two equal stretches share the spare width, so the strip sits midway between the side
    // groups. That is the middle of the bar only when both groups are equally wide.
    rowLayout->addStretch(1);
    rowLayout->addWidget(buildToolStrip(), 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    rowLayout->addWidget(buildRightGroup(), 0, Qt::AlignVCenter);
    // Goes into the outer layout and not into the row, so the button stays in place while the row
    // scrolls.
    addOverflowButton(outer);
    // Scrolling moves the controls against the viewport's edges, so other controls may now be the
    // cut ones.
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { m_clip.request(); });

    Painting::repaintOnThemeChange(this);
    Painting::onThemeChange(this, [this] { m_row->update(); });
    connect(&m_viewModel, &UIDesignViewModel::changed, this, &UIDesignToolbarView::refresh);
    // The loop variable has a single deduced type, so a signal added to this list needs the same
    // pointer type as the others; one that differs needs its own connect.
    for (auto signal : { &UIDesignViewModel::documentChanged, &UIDesignViewModel::documentsChanged,
             &UIDesignViewModel::selectionChanged, &UIDesignViewModel::toolChanged,
             &UIDesignViewModel::viewportChanged, &UIDesignViewModel::canvasChanged,
             &UIDesignViewModel::panelsChanged }) {
        connect(&m_viewModel, signal, this, &UIDesignToolbarView::refresh);
    }
    // Sets the first tooltips and enabled states, which the build functions leave open for the
    // panel toggles, group, ungroup, undo and redo.
    refresh();
}

// The panel toggle and the document menu.
QWidget *UIDesignToolbarView::buildLeftGroup()
{
    // The looks and click handlers outlive this function, so they copy this pointer instead of
    // capturing a local reference. The view model has to outlive the toolbar.
    UIDesignViewModel *vm = &m_viewModel;
    auto *left = new QWidget(m_row);
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(8);
    m_sidebarToggle = uiDesignPanelToggle(
        QStringLiteral("left"), [vm] { return vm->isSidebarOpen(); }, m_row);
    connect(m_sidebarToggle, &QAbstractButton::clicked, this,
        [vm] { vm->setSidebarOpen(!vm->isSidebarOpen()); });
    leftLayout->addWidget(m_sidebarToggle);
    m_documentButton = new BarButton(
        QSize(0, 26),
        [vm] {
            Look look;
            look.symbol = QStringLiteral("paintpalette.fill");
            look.symbolSize = 11;
            look.symbolColor = Theme::accent();
            // Without a selected document the button shows a fixed caption, so its text is not
            // empty merely because no document is open.
            look.text = vm->selectedDocument() ? vm->selectedDocument()->title
                                               : QStringLiteral("UI 设计稿");
            look.textFont = Painting::font(13, QFont::Bold);
            look.textColor = Theme::textPrimary();
            look.trailingSymbol = QStringLiteral("chevron.down");
            look.trailingSize = 9;
            look.trailingColor = Theme::textTertiary();
            look.spacing = 5;
            look.horizontalPadding = 8;
            look.fill = Painting::withOpacity(Theme::mutedSurface(), 0.8);
            look.radius = 6;
            return look;
        },
        left);
    // What remains of the group's 220 pixels after the 28 pixel toggle and the gap of 8, which is
    // 184. The natural width can reach 196 (padding 16, symbol 11, text 150, chevron 9, gaps 10),
    // so a long title is elided further here. Change the three numbers together with the group's
    // layout.
    m_documentButton->setMaximumWidth(220 - 28 - 8);
    connect(m_documentButton, &QAbstractButton::clicked, this,
        [this] { documentMenu()->openFor(m_documentButton); });
    leftLayout->addWidget(m_documentButton);
    left->setMaximumWidth(220);
    // With a fixed policy the group keeps its size hint, and spare width goes to the row's
    // stretches.
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return left;
}

// The tools, the frame presets, the image button, group and ungroup.
QWidget *UIDesignToolbarView::buildToolStrip()
{
    UIDesignViewModel *vm = &m_viewModel;
    auto *strip = new ToolStrip(m_row);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 3, 6, 3);
    stripLayout->setSpacing(3);
    // A click only sets the tool in the view model. The highlight comes from comparing
    // currentTool() at paint time, so it is also right when the tool changes by another route, and
    // no button has to deselect the others.
    const auto toolButton = [this, vm, strip](
                                UIDesignTool tool, const QString &symbol, const QString &tip) {
        auto *button = new BarButton(
            QSize(30, 28),
            [vm, tool, symbol] {
                const bool selected = vm->currentTool() == tool;
                Look look;
                look.symbol = symbol;
                look.symbolSize = 13;
                look.weight = selected ? QFont::Bold : QFont::Normal;
                look.symbolColor = selected ? Theme::accent() : Theme::textPrimary();
                look.fill = selected ? Theme::accentSoft() : clear();
                return look;
            },
            strip);
        // The keys named in these tips are only text here; the buttons bind no shortcut, so a
        // changed key binding has to be changed in the tip as well.
        button->setToolTip(tip);
        connect(button, &QAbstractButton::clicked, this, [vm, tool] { vm->setCurrentTool(tool); });
        m_toolButtons.insert(tool, button);
        return button;
    };
    stripLayout->addWidget(toolButton(UIDesignTool::select, QStringLiteral("arrow.up.left"),
        withShortcut(QStringLiteral("选择工具"), Qt::Key_V)));
    stripLayout->addWidget(toolButton(UIDesignTool::hand, QStringLiteral("hand.raised.fill"),
        QStringLiteral("抓手漫游 (") + shortcutText(Qt::Key_H) + QStringLiteral(" / 长按空格键)")));
    stripLayout->addWidget(new BarDivider(strip));
    // Highlighted while the frame tool is current, but a click opens the preset menu and does not
    // select the tool. For that reason it is not made by toolButton and is not in m_toolButtons.
    m_presetButton = new BarButton(
        QSize(0, 28),
        [vm] {
            const bool selected = vm->currentTool() == UIDesignTool::frame;
            Look look;
            look.symbol = QStringLiteral("squareshape.dashed.squareshape");
            look.symbolSize = 12;
            look.trailingSymbol = QStringLiteral("chevron.down");
            look.trailingSize = 8;
            look.symbolColor = selected ? Theme::accent() : Theme::textPrimary();
            look.trailingColor = look.symbolColor;
            look.fill = selected ? Theme::accentSoft() : clear();
            look.horizontalPadding = 6;
            look.spacing = 2;
            return look;
        },
        strip);
    m_presetButton->setToolTip(QStringLiteral("画框 Frame (") + shortcutText(Qt::Key_F)
        + QStringLiteral(") 与常用设备预设尺寸"));
    m_presetMenu = new QMenu(this);
    for (const FramePreset &preset : FramePreset::all()) {
        QAction *action = m_presetMenu->addAction(symbolIcon(preset.iconName), presetTitle(preset));
        // The preset is captured by copy because the loop's reference does not outlast the loop,
        // while the menu entry can be triggered at any later time.
        connect(action, &QAction::triggered, this, [vm, preset] { vm->insertFramePreset(preset); });
    }
    connect(m_presetButton, &QAbstractButton::clicked, this, [this] {
        // popup() returns at once instead of waiting for a choice. The menu opens 2 pixels below
        // the button's lower left corner, which is y = 30 for a height of 28.
        m_presetMenu->popup(m_presetButton->mapToGlobal(QPoint(0, m_presetButton->height() + 2)));
    });
    stripLayout->addWidget(m_presetButton);
    stripLayout->addWidget(toolButton(UIDesignTool::rectangle, QStringLiteral("rectangle"),
        withShortcut(QStringLiteral("矩形"), Qt::Key_R)));
    stripLayout->addWidget(toolButton(UIDesignTool::ellipse, QStringLiteral("circle"),
        withShortcut(QStringLiteral("椭圆"), Qt::Key_O)));
    stripLayout->addWidget(toolButton(UIDesignTool::line, QStringLiteral("line.diagonal"),
        withShortcut(QStringLiteral("直线"), Qt::Key_L)));
    stripLayout->addWidget(toolButton(UIDesignTool::arrow, QStringLiteral("arrow.up.right"),
        withShortcut(QStringLiteral("箭头"), Qt::SHIFT | Qt::Key_L)));
    stripLayout->addWidget(toolButton(
        UIDesignTool::polygon, QStringLiteral("triangle"), QStringLiteral("三角形 / 正多边形")));
    stripLayout->addWidget(
        toolButton(UIDesignTool::star, QStringLiteral("star"), QStringLiteral("星形")));
    stripLayout->addWidget(new BarDivider(strip));
    stripLayout->addWidget(toolButton(UIDesignTool::text, QStringLiteral("character.cursor.ibeam"),
        withShortcut(QStringLiteral("文本"), Qt::Key_T)));
    // The look never changes with the view model's state, so this button has no selected or
    // disabled appearance.
    m_imageButton = new BarButton(
        QSize(30, 28),
        [] {
            Look look;
            look.symbol = QStringLiteral("photo.badge.plus");
            look.symbolColor = Theme::textPrimary();
            return look;
        },
        strip);
    m_imageButton->setToolTip(QStringLiteral("插入本地图片"));
    connect(m_imageButton, &QAbstractButton::clicked, this,
        [this, vm] { UIDesignImageDialog::chooseAndInsert(this, *vm); });
    stripLayout->addWidget(m_imageButton);
    stripLayout->addWidget(new BarDivider(strip));
    // Returns the look function itself and copies the symbol and the condition into it, since both
    // parameters are gone by the time the button paints.
    const auto groupLook = [](const QString &symbol, std::function<bool()> enabled) {
        return [symbol, enabled] {
            // paintEvent() does not consult isEnabled(), so the dimmed appearance has to come from
            // this condition. It must match the one refresh() passes to setEnabled(), or a button
            // would look active and ignore clicks.
            const bool on = enabled();
            Look look;
            look.symbol = symbol;
            look.symbolSize = 12;
            look.weight = QFont::DemiBold;
            look.symbolColor
                = on ? Theme::accent() : Painting::withOpacity(Theme::textTertiary(), 0.5);
            look.fill = on ? Painting::withOpacity(Theme::accentSoft(), 0.6) : clear();
            return look;
        };
    };
    m_groupButton = new BarButton(QSize(28, 28),
        groupLook(QStringLiteral("square.stack.3d.up"),
            [vm] { return vm->selectedElementIds().size() >= 2; }),
        strip);
    connect(m_groupButton, &QAbstractButton::clicked, this, [vm] { vm->groupSelection(); });
    stripLayout->addWidget(m_groupButton);
    m_ungroupButton = new BarButton(QSize(28, 28),
        groupLook(QStringLiteral("square.stack.3d.up.badge.automatic"),
            [vm] { return vm->selectionContainsGroup(); }),
        strip);
    connect(m_ungroupButton, &QAbstractButton::clicked, this, [vm] { vm->ungroupSelection(); });
    stripLayout->addWidget(m_ungroupButton);
    strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return strip;
}

// Undo and redo, grid and rulers, zoom, export and the inspector toggle.
QWidget *UIDesignToolbarView::buildRightGroup()
{
    UIDesignViewModel *vm = &m_viewModel;
    auto *right = new QWidget(m_row);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(8);
    const auto iconButton = [right](std::function<Look()> look) {
        return new BarButton(QSize(24, 24), std::move(look), right);
    };
    // As with the group buttons, an empty stack dims the symbol here, while refresh() does the
    // actual disabling.
    const auto historyLook = [](const QString &symbol, std::function<bool()> enabled) {
        return [symbol, enabled] {
            Look look;
            look.symbol = symbol;
            look.symbolSize = 11;
            look.symbolColor = enabled() ? Theme::textPrimary()
                                         : Painting::withOpacity(Theme::textTertiary(), 0.4);
            return look;
        };
    };
    auto *history = new QWidget(right);
    auto *historyLayout = new QHBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    // Undo and redo sit in a holder of their own so they can be 2 pixels apart while the rest of
    // the group keeps its gap of 8.
    historyLayout->setSpacing(2);
    m_undoButton = iconButton(historyLook(
        QStringLiteral("arrow.uturn.backward"), [vm] { return !vm->undoStack().isEmpty(); }));
    m_undoButton->setToolTip(withShortcut(QStringLiteral("撤销"), Qt::CTRL | Qt::Key_Z));
    connect(m_undoButton, &QAbstractButton::clicked, this, [vm] { vm->undo(); });
    m_redoButton = iconButton(historyLook(
        QStringLiteral("arrow.uturn.forward"), [vm] { return !vm->redoStack().isEmpty(); }));
    m_redoButton->setToolTip(
        withShortcut(QStringLiteral("重做"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(m_redoButton, &QAbstractButton::clicked, this, [vm] { vm->redo(); });
    historyLayout->addWidget(m_undoButton);
    historyLayout->addWidget(m_redoButton);
    rightLayout->addWidget(history);
    rightLayout->addWidget(new BarDivider(right));
    const auto switchLook = [](const QString &symbol, std::function<bool()> on) {
        return [symbol, on] {
            Look look;
            // The filled variant of a symbol is found by its name: "ruler" becomes "ruler.fill"
            // when on. A symbol used with this helper therefore needs both forms.
            look.symbol = on() ? symbol + QStringLiteral(".fill") : symbol;
            look.symbolSize = 11;
            look.symbolColor = on() ? Theme::accent() : Theme::textTertiary();
            return look;
        };
    };
    m_gridSwitch = iconButton(
        switchLook(QStringLiteral("square.grid.3x3"), [vm] { return vm->showGrid(); }));
    m_gridSwitch->setToolTip(QStringLiteral("切换画布网格显示"));
    connect(m_gridSwitch, &QAbstractButton::clicked, this, [vm] { vm->toggleShowGrid(); });
    m_rulerSwitch
        = iconButton(switchLook(QStringLiteral("ruler"), [vm] { return vm->showRulers(); }));
    m_rulerSwitch->setToolTip(QStringLiteral("切换标尺刻度显示"));
    connect(m_rulerSwitch, &QAbstractButton::clicked, this, [vm] { vm->toggleShowRulers(); });
    rightLayout->addWidget(m_gridSwitch);
    rightLayout->addWidget(m_rulerSwitch);
    rightLayout->addWidget(new BarDivider(right));
    m_zoomButton = new BarButton(
        QSize(0, 22),
        [vm] {
            Look look;
            // The label's width varies with the zoom, which is why the button has no fixed width
            // and refresh() calls updateGeometry() on it.
            look.text = UIDesignCanvasMarks::zoomLabel(vm->zoom());
            look.textFont = Fonts::monospaced(11, QFont::DemiBold);
            look.textColor = Theme::textPrimary();
            look.horizontalPadding = 6;
            look.fill = Theme::mutedSurface();
            look.radius = 4;
            return look;
        },
        right);
    m_zoomButton->setToolTip(QStringLiteral("缩放比例"));
    // One menu serves two places: it pops up from this button and is also the submenu of the
    // overflow menu, so entries added here appear in both.
    m_zoomMenu = new QMenu(this);
    connect(m_zoomMenu->addAction(QStringLiteral("适应屏幕")), &QAction::triggered, this,
        [vm] { vm->zoomToFit(); });
    connect(m_zoomMenu->addAction(QStringLiteral("实际尺寸 (100%)")), &QAction::triggered, this,
        [vm] { vm->setZoom(1); });
    m_zoomMenu->addSeparator();
    // The next step is worked out from the zoom at the moment of the click, so repeated use goes
    // on from the last result.
    connect(m_zoomMenu->addAction(QStringLiteral("放大 25%")), &QAction::triggered, this,
        [vm] { vm->setZoom(UIDesignCanvasMarks::zoomedIn(vm->zoom())); });
    connect(m_zoomMenu->addAction(QStringLiteral("缩小 25%")), &QAction::triggered, this,
        [vm] { vm->setZoom(UIDesignCanvasMarks::zoomedOut(vm->zoom())); });
    m_zoomMenu->addSeparator();
    // The same function writes these labels and the button's own, so a chosen preset reads the
    // same in both. The value is captured by copy for the later click.
    for (const double preset : { 0.5, 1.0, 2.0 }) {
        connect(m_zoomMenu->addAction(UIDesignCanvasMarks::zoomLabel(preset)), &QAction::triggered,
            this, [vm, preset] { vm->setZoom(preset); });
    }
    connect(m_zoomButton, &QAbstractButton::clicked, this, [this] {
        m_zoomMenu->popup(m_zoomButton->mapToGlobal(QPoint(0, m_zoomButton->height() + 2)));
    });
    rightLayout->addWidget(m_zoomButton);
    rightLayout->addWidget(new BarDivider(right));
    m_exportButton = new BarButton(
        QSize(0, 24),
        [] {
            Look look;
            look.symbol = QStringLiteral("square.and.arrow.up");
            look.symbolSize = 11;
            look.weight = QFont::Bold;
            look.symbolColor = Qt::white;
            look.text = QStringLiteral("导出");
            look.textFont = Painting::font(11, QFont::Bold);
            look.textColor = Qt::white;
            look.spacing = 4;
            look.horizontalPadding = 10;
            look.fill = Theme::accent();
            look.radius = 6;
            return look;
        },
        right);
    m_exportButton->setToolTip(QStringLiteral("导出选中图层或整个设计稿"));
    // Signal connected to signal: the toolbar only passes the wish on and does no exporting
    // itself. The button's checked argument is dropped.
    connect(m_exportButton, &QAbstractButton::clicked, this, &UIDesignToolbarView::exportRequested);
    rightLayout->addWidget(m_exportButton);
    m_inspectorToggle = uiDesignPanelToggle(
        QStringLiteral("right"), [vm] { return vm->isInspectorOpen(); }, right);
    connect(m_inspectorToggle, &QAbstractButton::clicked, this,
        [vm] { vm->setInspectorOpen(!vm->isInspectorOpen()); });
    rightLayout->addWidget(m_inspectorToggle);
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return right;
}

// Shown while the bar is narrower than its row.
void UIDesignToolbarView::addOverflowButton(QHBoxLayout *outer)
{
    // A child of the bar and not of the row, so neither the row's repaint loop in refresh() nor
    // the search for controls in clipToWholeControls() includes it.
    m_overflowButton = new BarButton(
        QSize(28, 28),
        [] {
            Look look;
            look.symbol = QStringLiteral("ellipsis");
            look.symbolSize = 13;
            look.weight = QFont::DemiBold;
            look.symbolColor = Theme::textSecondary();
            look.fill = Theme::mutedSurface();
            look.radius = 6;
            return look;
        },
        this);
    m_overflowButton->setToolTip(QStringLiteral("更多操作"));
    connect(m_overflowButton, &QAbstractButton::clicked, this, [this] {
        overflowMenu()->popup(
            m_overflowButton->mapToGlobal(QPoint(0, m_overflowButton->height() + 2)));
    });
    outer->addSpacing(6);
    outer->addWidget(m_overflowButton, 0, Qt::AlignVCenter);
    outer->addSpacing(8);
    // Starts hidden; resizeEvent() decides from the bar's width when it shows.
    m_overflowButton->hide();
}

// Brings everything up to date that the looks do not fetch for themselves: tooltips, enabled
// states and natural widths. It is connected to every listed signal and runs often, for example on
// each viewport change, so it should stay light.
void UIDesignToolbarView::refresh()
{
    UIDesignViewModel &vm = m_viewModel;
    m_sidebarToggle->setToolTip(vm.isSidebarOpen() ? QStringLiteral("收起左侧图层与资产面板")
                                                   : QStringLiteral("展开左侧图层与资产面板"));
    m_inspectorToggle->setToolTip(vm.isInspectorOpen() ? QStringLiteral("收起右侧属性检查器")
                                                       : QStringLiteral("展开右侧属性检查器"));
    // The disabled buttons explain in their tooltip what is needed; the shortcut is named only
    // when the action is available.
    const bool canGroup = vm.selectedElementIds().size() >= 2;
    m_groupButton->setEnabled(canGroup);
    m_groupButton->setToolTip(canGroup
            ? withShortcut(QStringLiteral("编组所选图元"), Qt::CTRL | Qt::Key_G)
            : QStringLiteral("请至少选中两个图元进行编组"));
    const bool canUngroup = vm.selectionContainsGroup();
    m_ungroupButton->setEnabled(canUngroup);
    m_ungroupButton->setToolTip(canUngroup
            ? withShortcut(QStringLiteral("解散所选编组"), Qt::CTRL | Qt::SHIFT | Qt::Key_G)
            : QStringLiteral("请选中已编组的图元进行解散"));
    m_undoButton->setEnabled(!vm.undoStack().isEmpty());
    m_redoButton->setEnabled(!vm.redoStack().isEmpty());
    // Texts change the natural widths of the document and zoom labels.
    m_documentButton->updateGeometry();
    // updateGeometry() makes the layout ask sizeHint() again, which reads the current text. A
    // repaint alone would draw the new text in the old width.
    m_zoomButton->updateGeometry();
    m_row->update();
    for (QWidget *child : m_row->findChildren<QWidget *>())
        child->update();
    // New label widths can shift the controls after them, so the whole ones have to be found
    // again.
    m_clip.request();
}

// The menu's parent is the toolbar, which also destroys it.
UIDesignDocumentMenu *UIDesignToolbarView::documentMenu()
{
    // Made once: its rows follow the view model's list.
    if (!m_documentMenu)
        m_documentMenu = new UIDesignDocumentMenu(m_viewModel, this);
    return m_documentMenu;
}

// The menu object is kept, but its entries are rebuilt at each call, so enabled states, check
// marks and the panel entry's wording match the view model when the menu opens.
QMenu *UIDesignToolbarView::overflowMenu()
{
    if (!m_overflowMenu)
        m_overflowMenu = new QMenu(this);
    // Deletes the actions this menu owns. The zoom submenu's action belongs to m_zoomMenu, so that
    // menu survives and can be added again below.
    m_overflowMenu->clear();
    UIDesignViewModel *vm = &m_viewModel;
    QAction *undo = m_overflowMenu->addAction(QStringLiteral("撤销"), this, [vm] { vm->undo(); });
    undo->setEnabled(!vm->undoStack().isEmpty());
    QAction *redo = m_overflowMenu->addAction(QStringLiteral("重做"), this, [vm] { vm->redo(); });
    redo->setEnabled(!vm->redoStack().isEmpty());
    m_overflowMenu->addSeparator();
    QAction *grid = m_overflowMenu->addAction(
        QStringLiteral("切换画布网格显示"), this, [vm] { vm->toggleShowGrid(); });
    grid->setCheckable(true);
    // setChecked() does not emit triggered, so showing the current state here does not toggle the
    // grid. The same holds for the rulers.
    grid->setChecked(vm->showGrid());
    QAction *rulers = m_overflowMenu->addAction(
        QStringLiteral("切换标尺刻度显示"), this, [vm] { vm->toggleShowRulers(); });
    rulers->setCheckable(true);
    rulers->setChecked(vm->showRulers());
    // A submenu's entry shows the menu's title, which the zoom button's popup has no need of.
    m_zoomMenu->setTitle(QStringLiteral("缩放比例"));
    m_overflowMenu->addMenu(m_zoomMenu);
    m_overflowMenu->addSeparator();
    m_overflowMenu->addAction(QStringLiteral("导出"), this, &UIDesignToolbarView::exportRequested);
    m_overflowMenu->addAction(vm->isInspectorOpen() ? QStringLiteral("收起右侧属性检查器")
                                                    : QStringLiteral("展开右侧属性检查器"),
        this, [vm] { vm->setInspectorOpen(!vm->isInspectorOpen()); });
    return m_overflowMenu;
}

void UIDesignToolbarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At exactly rowWidth the button stays hidden; one pixel less shows it.
    m_overflowButton->setVisible(width() < rowWidth);
    m_clip.request();
}

// While the row does not fit, what shows of it ends between two controls, never through one: a
// control the bar's edge would cut is left out of view (the menu at the bar's end holds the right
// group's), and comes back whole as the row scrolls.
void UIDesignToolbarView::clipToWholeControls()
{
    // Positions are compared in the viewport's coordinates, where the scroll offset is already
    // included.
    QWidget *viewport = m_scrollArea->viewport();
    const QRect shown = viewport->rect();
    // When the row fits, a mask left from a narrower state has to go, or it would go on hiding
    // controls.
    if (m_row->width() <= shown.width()) {
        viewport->clearMask();
        return;
    }
    QList<QRect> controls;
    for (QAbstractButton *button : m_row->findChildren<QAbstractButton *>()) {
        // isVisibleTo() asks whether the button would show if the row did, so the result does not
        // depend on the window being visible yet.
        if (button->isVisibleTo(m_row))
            controls.append(QRect(button->mapTo(viewport, QPoint(0, 0)), button->size()));
    }
    // Starts as a reversed range outside the viewport, so the first whole control sets both ends.
    // For a viewport from 0 to 499 that is left = 500 and right = -1.
    int left = shown.right() + 1;
    int right = shown.left() - 1;
    for (const QRect &at : std::as_const(controls)) {
        // contains() is true only for a control that lies entirely inside; one cut by either edge
        // does not widen the range.
        if (shown.contains(at)) {
            left = std::min(left, at.left());
            right = std::max(right, at.right());
        }
    }
    if (right < left) {
        viewport->setMask(QRegion());
        return;
    }
    // A little beyond the outer whole controls, for their strip's rounded ends, but short of
    // the next control.
    constexpr int kMargin = 4;
    // Example with a viewport from 0 to 499, whole controls from 14 to 476 and a cut one starting
    // at 480: the margin gives 10 to 480, and the loop below pulls the end back to 479.
    int from = std::max(shown.left(), left - kMargin);
    int to = std::min(shown.right(), right + kMargin);
    for (const QRect &at : std::as_const(controls)) {
        // A control to the left of the range pushes the start past its last pixel, and one to the
        // right pulls the end to just before its first. Whole controls meet neither condition,
        // since they lie within left and right.
        if (at.right() < left)
            from = std::max(from, at.right() + 1);
        if (at.left() > right)
            to = std::min(to, at.left() - 1);
    }
    // QRect edges are inclusive, hence the + 1: from 10 to 479 is 470 pixels wide.
    viewport->setMask(QRegion(from, shown.top(), to - from + 1, shown.height()));
}

bool UIDesignToolbarView::eventFilter(QObject *watched, QEvent *event)
{
    // Needs m_scrollArea, which is why the constructor installs the filter only after creating the
    // scroll area.
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads can report exact pixels, which are preferred; an ordinary mouse reports only
        // the angle, typically 120 per notch.
        const QPoint delta
            = wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
        // The axis with the larger movement wins, and a tie goes to the vertical one. Sideways
        // gestures therefore work as well as a plain wheel.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar *bar = m_scrollArea->horizontalScrollBar();
        // Subtracted because a positive delta means scrolling back towards the start. From 200, a
        // notch of -120 leads to 320; setValue() keeps the result within the bar's range.
        bar->setValue(bar->value() - step);
        // Consuming the event keeps the scroll area from handling the same wheel turn a second
        // time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the full rectangle, as the opaque paint attribute requires, then draws the border in the
// bottom pixel row that the layout's margin leaves uncovered.
void UIDesignToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}

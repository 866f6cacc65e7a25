/*
 * Builds the editor's tool row from three groups, the tools with the palette, the style launchers
 * and the actions, and spreads them over one or two rows by the width at hand. Buttons hold
 * callbacks that read the view model when called, so a change needs only sync(), which sets
 * visibility and refreshes them. Clicks go to EditorStudioState or the view model, not to other
 * widgets. Popovers work through flags in the state: a launcher flips its flag, popoversChanged
 * fires, and syncPopovers() opens or closes the popover to match. The groups must exist before
 * arrange() or sync() runs.
 */
#include "features/imagetools/views/ImageEditorToolbar.h"

#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorControls.h"
#include "features/imagetools/views/ImageEditorPopovers.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace ImageEditorControls;
namespace R = EditorReadouts;

namespace {

// What a launcher shows: its leading element (a fill swatch or a symbol), its text and whether
// its popover is open.
struct LauncherLook
{
    // Read only when swatch is false; the leading element is either this symbol or the colour
    // square.
    QString symbol;
    // Side of the leading element in both cases, so it is also the size of the swatch.
    qreal symbolSize = 9.5;
    bool swatch = false;
    QColor swatchColor;
    double swatchOpacity = 1;
    QColor swatchBorder;
    // Has an effect only together with swatch: the square is then left without its fill colour and
    // gets a red stroke across it.
    bool crossed = false;
    QString text;
    QFont font;
    bool open = false;
    QColor foreground;
    bool chevron = true;
    qreal spacing = 3;
};

// Shared by launcherSize() and paintLauncher(), which have to agree on padding, or the text and
// the chevron would no longer fit the button.
constexpr qreal kLauncherPadH = 6;
constexpr qreal kLauncherPadV = 3;

// Adds up the same parts that paintLauncher() draws from left to right, then rounds up so nothing
// is cut off. With a 10 wide swatch, spacing 3, text 40 by 14 and the chevron, the width is 6 + 10
// + 3 + 40 + 3 + 6.5 + 6 = 74.5, so 75, and the height is 14 + 6 = 20.
QSize launcherSize(const LauncherLook &look)
{
    const QSizeF text = Painting::textSize(look.text, look.font);
    const qreal lead = look.swatch ? look.symbolSize : look.symbolSize;
    qreal width = kLauncherPadH + lead + look.spacing + text.width();
    if (look.chevron)
        width += look.spacing + 6.5;
    width += kLauncherPadH;
    const qreal height = std::max(text.height(), lead) + 2 * kLauncherPadV;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

// Moves x along from part to part using the steps that launcherSize() counted; a new part or gap
// has to be added in both functions.
void paintLauncher(QPainter &painter, const QRectF &rect, const LauncherLook &look)
{
    Painting::paintRoundedRect(painter, rect, 4,
        look.open ? Theme::accentSoft() : Theme::mutedSurface(),
        look.open ? Theme::accent() : QColor(), look.open ? 1 : 0);
    qreal x = rect.left() + kLauncherPadH;
    const qreal cy = rect.center().y();
    const QRectF lead(x, cy - look.symbolSize / 2, look.symbolSize, look.symbolSize);
    if (look.swatch) {
        Painting::paintRoundedRect(painter, lead, 2,
            look.crossed ? QColor() : Painting::withOpacity(look.swatchColor, look.swatchOpacity),
            look.swatchBorder, look.crossed ? 0.8 : 0.6);
        if (look.crossed) {
            // The stroke is drawn around the origin after moving it to the swatch centre and
            // turning by 45 degrees. Without the restore, the text and chevron below would be
            // turned and shifted too.
            painter.save();
            painter.translate(lead.center());
            painter.rotate(-45);
            painter.fillRect(QRectF(-6.5, -0.6, 13, 1.2), QColor(0xD3, 0x2F, 0x2F));
            painter.restore();
        }
    } else {
        Painting::paintSymbol(painter, lead, look.symbol, look.foreground);
    }
    x = lead.right() + look.spacing;
    const QSizeF text = Painting::textSize(look.text, look.font);
    painter.setFont(look.font);
    painter.setPen(look.foreground);
    // The extra unit of width guards against the last glyph being cut by rounding; the chevron
    // position below does not count it.
    painter.drawText(QRectF(x, rect.top(), text.width() + 1, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, look.text);
    if (look.chevron) {
        x += text.width() + look.spacing;
        Painting::paintSymbol(painter, QRectF(x, cy - 3.25, 6.5, 6.5),
            QStringLiteral("chevron.down"), Theme::textTertiary());
    }
}

// Both callbacks own a copy of look and call it anew each time, so size and drawing come from the
// current state, and a longer text also asks for a wider button.
PaintedButton *launcher(std::function<LauncherLook()> look, QWidget *parent)
{
    return new PaintedButton([look] { return launcherSize(look()); },
        [look](
            QPainter &painter, const QRectF &rect, bool) { paintLauncher(painter, rect, look()); },
        parent);
}

} // namespace

ImageEditorToolbar::ImageEditorToolbar(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // The view model is reached through the state, so the toolbar and the state are sure to work
    // on the same one.
    ImageToolsViewModel &vm = state.viewModel();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 8);
    outer->setSpacing(6);
    m_firstRow = new QHBoxLayout;
    m_firstRow->setSpacing(6);
    m_secondRow = new QHBoxLayout;
    m_secondRow->setSpacing(6);
    outer->addLayout(m_firstRow);
    outer->addLayout(m_secondRow);
    buildTools();
    buildStyles();
    buildActions();
    setMinimumWidth(0);
    // Forced because the rows are still empty: if the computed arrangement happened to equal the
    // stored one, arrange() would return without placing any group.
    arrange(true);

    connect(&vm, &ImageToolsViewModel::changed, this, [this] { sync(); });
    // Popovers are opened or closed first, then the launchers are refreshed so that their open
    // look matches the flags.
    connect(&state, &EditorStudioState::popoversChanged, this, [this] {
        syncPopovers();
        sync();
    });
    Painting::repaintOnThemeChange(this);
    sync();
}

// The tools, the crop switch and the palette.
void ImageEditorToolbar::buildTools()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    EditorStudioState *studio = &m_state;
    m_tools = new QWidget(this);
    auto *layout = new QHBoxLayout(m_tools);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    // The buttons are appended in the order of toolbarTools(), and toolButton() relies on that to
    // find them by index. The callbacks capture the tool by value because they run long after the
    // loop has ended.
    for (EditorToolType tool : R::toolbarTools()) {
        auto *b = new PaintedButton(
            QSize(26, 26),
            [model, tool](QPainter &painter, const QRectF &rect, bool) {
                const bool selected = R::isToolSelected(*model, tool);
                if (selected)
                    Painting::paintRoundedRect(painter, rect, 5, Theme::accentSoft());
                const QRectF symbol(rect.center().x() - 6.5, rect.center().y() - 6.5, 13, 13);
                Painting::paintSymbol(painter, symbol, EnumText::icon(tool),
                    selected ? Theme::accent() : Theme::textPrimary(),
                    selected ? QFont::Bold : QFont::Normal);
            },
            this);
        b->setToolTip(EnumText::label(tool));
        b->setObjectName(QStringLiteral("tool:") + EnumText::text(tool));
        connect(b, &QAbstractButton::clicked, this, [studio, tool] { studio->selectTool(tool); });
        m_toolButtons.append(b);
        // Adding to the layout makes m_tools the button's parent in place of the toolbar, so the
        // group moves between rows as one widget.
        layout->addWidget(b);
    }
    layout->addWidget(verticalDivider(18, 4, this));

    m_cropButton = button(
        [model] {
            // Weight, text colour and fill all hang on this one value, read on each call, so the
            // button cannot show a mix of on and off.
            const bool on = model->isCropModeActive();
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("crop");
            capsule.symbolSize = 11;
            capsule.symbolWeight = on ? QFont::Bold : QFont::Normal;
            capsule.spacing = 4;
            capsule.text = QStringLiteral("裁切");
            capsule.font = editorFont(11.5, on ? QFont::Bold : QFont::Medium);
            capsule.padding = QMarginsF(8, 4, 8, 4);
            capsule.radius = 5;
            capsule.textColor = on ? QColor(Qt::white) : Theme::textPrimary();
            capsule.fill = on ? Theme::accent() : Theme::mutedSurface();
            return capsule;
        },
        [studio] { studio->toggleCropMode(); }, this);
    m_cropButton->setObjectName(QStringLiteral("cropButton"));
    layout->addWidget(m_cropButton);
    layout->addWidget(verticalDivider(18, 4, this));

    // This inner layout has no parent widget while it is filled; the addLayout() call at the end
    // is what brings its swatches under m_tools.
    auto *palette = new QHBoxLayout;
    palette->setSpacing(5);
    for (const R::NamedColor &named : R::toolbarPalette()) {
        const QColor color = named.color;
        PaintedButton *b = swatch(
            color, [model, color] { return R::isPaletteSwatchSelected(*model, color); },
            SwatchLook { 14, 2, 1, 1.2 }, [studio, color] { studio->choosePaletteColor(color); },
            this, named.name);
        b->setObjectName(QStringLiteral("palette:") + named.name);
        palette->addWidget(b);
    }
    // A freely picked colour takes the same route as a palette click, so both have the same effect
    // on the style.
    palette->addWidget(colorWell([model] { return R::effectiveStyle(*model).pickerColor; },
        [studio](const QColor &color) { studio->choosePaletteColor(color); }, 0.85, this,
        QStringLiteral("自定义颜色与屏幕吸管吸色")));
    layout->addLayout(palette);
}

// The selected tool's styles: border and fill, font, text background.
void ImageEditorToolbar::buildStyles()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    EditorStudioState *studio = &m_state;
    m_borderLauncher = launcher(
        [model, studio] {
            // One call supplies swatch, symbol, text and font choice together, which keeps the
            // parts of the label consistent with each other.
            const R::BorderLauncher label = R::borderLauncher(*model);
            LauncherLook look;
            look.swatch = label.showsSwatch;
            look.symbol = label.symbol;
            look.symbolSize = label.showsSwatch ? 10 : 9.5;
            look.swatchColor = label.swatchColor;
            look.swatchOpacity = label.swatchOpacity;
            look.swatchBorder = Theme::border();
            look.text = label.text;
            look.font = label.monospaced ? editorFont(11, QFont::Normal, true)
                                         : editorFont(11, QFont::Medium);
            look.open = studio->isShowingToolbarBorderPopover();
            look.foreground = Theme::textPrimary();
            return look;
        },
        this);
    m_borderLauncher->setObjectName(QStringLiteral("borderLauncher"));
    m_borderLauncher->setToolTip(QStringLiteral(
        "形状边框与填充设置：自由调节是否要边框、线宽、线型、圆角、填充颜色与透明度"));
    // Only flips the flag; the popover itself is made or closed in syncPopovers() once the state
    // reports the change.
    connect(m_borderLauncher, &QAbstractButton::clicked, this, [studio] {
        studio->setShowingToolbarBorderPopover(!studio->isShowingToolbarBorderPopover());
    });
    m_styles = new QWidget(this);
    auto *styles = new QHBoxLayout(m_styles);
    styles->setContentsMargins(0, 0, 0, 0);
    styles->setSpacing(6);
    QHBoxLayout *layout = styles;
    // Sets this group off from the tools on its left. It is kept as a member because arrange()
    // hides it when the group starts a row of its own.
    m_stylesDivider = verticalDivider(18, 4, this);
    layout->addWidget(m_stylesDivider);
    layout->addWidget(m_borderLauncher);
    layout->addWidget(verticalDivider(18, 4, this));

    // Shows the family and size as text with a symbol in front. It never sets swatch, so the
    // symbol size stays at its default.
    m_fontLauncher = launcher(
        [model, studio] {
            LauncherLook look;
            look.symbol = QStringLiteral("textformat.size");
            look.text = R::fontLauncherText(
                R::effectiveStyle(*model).fontFamily, R::displayedFontSize(*model));
            look.font = editorFont(11, QFont::Normal, true);
            look.open = studio->isShowingToolbarFontPopover();
            look.foreground = Theme::textPrimary();
            return look;
        },
        this);
    m_fontLauncher->setObjectName(QStringLiteral("fontLauncher"));
    m_fontLauncher->setToolTip(
        QStringLiteral("字体与字号设置：自由拖动调节字号大小、字体家族、字重与精选排版预置"));
    connect(m_fontLauncher, &QAbstractButton::clicked, this,
        [studio] { studio->setShowingToolbarFontPopover(!studio->isShowingToolbarFontPopover()); });
    layout->addWidget(m_fontLauncher);

    // Kept as a member so that sync() can hide it along with the launcher it precedes.
    m_textBackgroundDivider = verticalDivider(18, 4, this);
    layout->addWidget(m_textBackgroundDivider);
    m_textBackground = launcher(
        [model] {
            const R::EffectiveStyle style = R::effectiveStyle(*model);
            LauncherLook look;
            look.swatch = true;
            look.symbolSize = 12;
            // Opacity alone decides whether the swatch is crossed out; the chosen colour is still
            // passed on but not painted in that case.
            look.crossed = R::isTextBackgroundAbsent(style.textBgOpacity);
            look.swatchColor = style.textBgColor;
            look.swatchOpacity = style.textBgOpacity;
            look.swatchBorder = Theme::border();
            look.text = R::textBackgroundLabel(style.textBgOpacity);
            look.font = editorFont(11, QFont::Normal, true);
            look.foreground = Theme::textSecondary();
            look.chevron = false;
            look.spacing = 4;
            return look;
        },
        this);
    m_textBackground->setObjectName(QStringLiteral("textBackgroundLauncher"));
    m_textBackground->setToolTip(QStringLiteral("自定义文字背景底衬颜色与透明度"));
    // This launcher opens a menu, not a popover, so it has no flag in the state and never sets the
    // open look.
    m_textBackground->setMenuBuilder(
        [studio](QMenu &menu) { fillTextBackgroundMenu(menu, *studio); });
    layout->addWidget(m_textBackground);
}

// Delete, undo, redo and clear.
void ImageEditorToolbar::buildActions()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(6);
    // Ends in the same view model call as the Delete key on the page. Unlike the other three
    // actions it is kept as a member, since sync() shows it only at times.
    m_delete = button(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("trash");
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.text = QStringLiteral("删除选中");
            capsule.font = editorFont(11);
            capsule.padding = QMarginsF(6, 4, 6, 4);
            capsule.radius = 4;
            capsule.textColor = Theme::danger();
            capsule.fill = Painting::withOpacity(Theme::danger(), 0.12);
            return capsule;
        },
        [model] { model->deleteSelectedAnnotation(); }, this,
        withShortcut(QStringLiteral("删除当前选中的标注"), QKeySequence(Qt::Key_Delete)));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    actions->addWidget(m_delete);
    // Makes the three icon buttons, which differ only in symbol, tooltip, name and command. They
    // are not stored; their object names identify them.
    const auto action = [this, actions](const QString &symbol, const QString &toolTip,
                            const QString &name, std::function<void()> run) {
        PaintedButton *b = button(
            [symbol] {
                Painting::Capsule capsule = iconCapsule(symbol, 11, Theme::textSecondary());
                capsule.padding = QMarginsF(5, 5, 5, 5);
                capsule.radius = 4;
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            std::move(run), this, toolTip);
        b->setObjectName(name);
        actions->addWidget(b);
    };
    action(QStringLiteral("arrow.uturn.backward"),
        withShortcut(QStringLiteral("撤销"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
        QStringLiteral("undoButton"), [model] { model->undo(); });
    action(QStringLiteral("arrow.uturn.forward"),
        withShortcut(QStringLiteral("重做"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
        QStringLiteral("redoButton"), [model] { model->redo(); });
    action(QStringLiteral("trash.slash"), QStringLiteral("清除所有标注"),
        QStringLiteral("clearButton"), [model] { model->clearAnnotations(); });
}

// Looks the tool up in toolbarTools() and uses its position as the index: the third tool has index
// 2 and gets the button at 2. A tool that is not in the list has index -1 and gives null.
PaintedButton *ImageEditorToolbar::toolButton(EditorToolType tool) const
{
    const int index = int(R::toolbarTools().indexOf(tool));
    return index < 0 ? nullptr : m_toolButtons.at(index);
}

ImageEditorBorderPopover *ImageEditorToolbar::borderPopover() const
{
    return m_borderPopover;
}

ImageEditorFontPopover *ImageEditorToolbar::fontPopover() const
{
    return m_fontPopover;
}

// Works on the state passed in and on no toolbar member. The entries hold a plain pointer to that
// state, which therefore has to outlive the menu.
void ImageEditorToolbar::fillTextBackgroundMenu(QMenu &menu, EditorStudioState &state)
{
    EditorStudioState *studio = &state;
    // Read once while the menu is filled, so the value in the title is the one from that moment
    // and does not follow later changes.
    const double opacity = R::effectiveStyle(state.viewModel()).textBgOpacity;
    // In a menu text, what follows a tab is set in the shortcut column, so the current value
    // stands apart from the title.
    QMenu *opacities = menu.addMenu(
        QStringLiteral("底衬透明度") + QLatin1Char('\t') + R::textBackgroundTitleValue(opacity));
    for (const R::OpacityEntry &entry : R::textBackgroundOpacityPresets()) {
        const double value = entry.opacity;
        // Passing the menu as the context ties the handler to it: the connection ends when the
        // menu is destroyed.
        opacities->addAction(
            entry.label, &menu, [studio, value] { studio->changeTextBackgroundOpacity(value); });
    }
    QMenu *colors = menu.addMenu(QStringLiteral("底衬预设颜色"));
    for (const R::NamedColor &named : R::textBackgroundColorPresets()) {
        const QColor color = named.color;
        colors->addAction(
            named.name, &menu, [studio, color] { studio->changeTextBackgroundColor(color); });
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("设为无底衬 (0%)"), &menu,
        [studio] { studio->changeTextBackgroundOpacity(0); });
    menu.addAction(
        QStringLiteral("恢复默认半透黑 (65%)"), &menu, [studio] { studio->resetTextBackground(); });
}

void ImageEditorToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Moves the three groups between the rows without rebuilding them. The room is the width less the
// outer margins of 16 on each side, and the 6 added between groups is the row spacing set in the
// constructor.
void ImageEditorToolbar::arrange(bool force)
{
    // One row while everything fits; else the launchers, then the actions go to a second row.
    const int room = width() - 32;
    const int tools = m_tools->sizeHint().width();
    const int styles = m_styles->sizeHint().width();
    const int actions = m_actions->sizeHint().width();
    // 0 keeps all in one row, 1 sends the actions down, 2 sends the styles down as well. With
    // hints of 500, 300 and 200 the sums are 1012 and 806: a width of 1044 leaves room for 1012
    // and gives 0, 1000 leaves 968 and gives 1, 800 leaves 768 and gives 2.
    const int stacked = tools + 6 + styles + 6 + actions <= room ? 0
        : tools + 6 + styles <= room                             ? 1
                                                                 : 2;
    // Most resize steps do not change the arrangement, and this spares them from emptying and
    // refilling both rows.
    if (stacked == m_stacked && !force)
        return;
    m_stacked = stacked;
    for (QHBoxLayout *row : { m_firstRow, m_secondRow }) {
        // takeAt() hands the layout item to the caller, so it is deleted here. That frees the item
        // or stretch only, not the widget it stood for; leftover stretches would otherwise pile up
        // with each change.
        while (QLayoutItem *item = row->takeAt(0))
            delete item;
    }
    m_firstRow->addWidget(m_tools);
    if (stacked == 2)
        m_secondRow->addWidget(m_styles);
    else
        m_firstRow->addWidget(m_styles);
    m_firstRow->addStretch(1);
    if (stacked == 0) {
        m_firstRow->addWidget(m_actions);
    } else {
        // The stretch goes in before the actions, so they stay at the right edge in the second row
        // as they do in the first.
        m_secondRow->addStretch(1);
        m_secondRow->addWidget(m_actions);
    }
    m_stylesDivider->setVisible(stacked != 2);
}

// Reports no minimum width, so a parent layout may make the toolbar narrower than one full row.
// With the inherited width the toolbar would be held too wide for arrange() to reach its two-row
// cases.
QSize ImageEditorToolbar::minimumSizeHint() const
{
    return QSize(0, QWidget::minimumSizeHint().height());
}

void ImageEditorToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}

// Sets visibility first and then refreshes the controls, whose callbacks fetch their own values
// from the view model.
void ImageEditorToolbar::sync()
{
    const ImageToolsViewModel &vm = m_state.viewModel();
    const bool text = R::showsTextBackgroundLauncher(vm);
    // The divider and launcher share one condition, so no divider is left standing at the end of
    // the group.
    m_textBackgroundDivider->setVisible(text);
    m_textBackground->setVisible(text);
    m_delete->setVisible(R::showsDeleteButton(vm));
    refreshControls(this);
}

// Compares each flag with whether its popover exists and acts only where they differ, so calling
// it again while a popover is open does not open a second one.
void ImageEditorToolbar::syncPopovers()
{
    if (m_state.isShowingToolbarBorderPopover() && !m_borderPopover) {
        m_borderPopover = new ImageEditorBorderPopover(m_state, this);
        // The popover destroys itself on closing and the next opening builds a new one. The null
        // tests here depend on the member being cleared at that point, as no assignment in these
        // functions does it.
        m_borderPopover->setAttribute(Qt::WA_DeleteOnClose);
        // Covers closing by the user: the flag has to drop too, or the launcher would keep its
        // open look and the next click would only clear the flag.
        connect(m_borderPopover, &Popover::closed, this,
            [this] { m_state.setShowingToolbarBorderPopover(false); });
        m_borderPopover->showFor(m_borderLauncher);
    } else if (!m_state.isShowingToolbarBorderPopover() && m_borderPopover) {
        m_borderPopover->close();
    }
    // Same steps for the font popover. The two flags are handled independently, so this part runs
    // whatever happened to the border popover above.
    if (m_state.isShowingToolbarFontPopover() && !m_fontPopover) {
        m_fontPopover = new ImageEditorFontPopover(m_state, this);
        m_fontPopover->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_fontPopover, &Popover::closed, this,
            [this] { m_state.setShowingToolbarFontPopover(false); });
        m_fontPopover->showFor(m_fontLauncher);
    } else if (!m_state.isShowingToolbarFontPopover() && m_fontPopover) {
        m_fontPopover->close();
    }
}

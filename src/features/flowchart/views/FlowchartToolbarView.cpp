/*
 * Builds the strip's widgets once in the constructor and afterwards keeps them in step with the
 * view model. Clicks on the toggles change only the view model's flags; the new state comes back
 * through its changed signal, which requests refresh(). That method sets visibility and tooltips,
 * starts the eased toggles and repaints the buttons that read their state while painting. The two
 * panel toggles paint from an amount between 0 and 1, which followFlag() and the animations move.
 * The menus bring their checks and icons up to date as they open, not in refresh().
 */
#include "features/flowchart/views/FlowchartToolbarView.h"

#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DiagramTitleEditor.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Rounds up so that a fractional text width doesn't lose its last pixel: 40.2 becomes 41.
int ceilOf(double value)
{
    return int(std::ceil(value));
}

constexpr int kPanelToggleMs = 200;

// Blends each channel, alpha included, in a straight line: red 0.2 toward 0.8 at 0.25 gives 0.35.
// The amount is clamped first, since channels outside 0...1 are no valid input for fromRgbF.
QColor mixed(const QColor &from, const QColor &to, double amount)
{
    const double t = std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// A toggle pill: symbol and text, accent on the soft accent when on, the off colour on the
// toolbar background when off; amount() (0...1) is how far it shows "on", for a change that eases.
PaintedButton *togglePill(const QString &symbol, QFont::Weight symbolWeight, const QString &text,
    qreal textSize, std::function<double()> amount, std::function<QColor()> off, QWidget *parent)
{
    // Font and text size are worked out once here and captured by value, so painting doesn't
    // measure again. The pill therefore keeps this size for its lifetime.
    const QFont font = Painting::font(textSize, QFont::Medium);
    const QSizeF size = Painting::textSize(text, font);
    // Across: 8 of margin, the 11-point symbol, a gap of 4, the text and 8 of margin. A text 22.3
    // wide gives 53.3, rounded up to 54. The offsets used for painting below repeat these numbers
    // and must change with them.
    return new PaintedButton(
        QSize(ceilOf(8 + 11 + 4 + size.width() + 8), ceilOf(size.height() + 8)),
        [=](QPainter &painter, const QRectF &rect, bool) {
            // Read once per paint, so that the background and the text colour show the same moment
            // of the change.
            const double on = amount();
            // The opaque step comes first: the accent background is laid over it with the opacity
            // of the amount, so a half-way pill shows a mixture of both.
            Painting::paintRoundedRect(painter, rect, 6, Theme::toolbarBackground());
            if (on > 0)
                Painting::paintRoundedRect(
                    painter, rect, 6, Painting::withOpacity(Theme::accentSoft(), on));
            // The off colour comes from a function, not a stored value, so a repaint after a theme
            // change picks up the new theme's colour.
            const QColor color = mixed(off(), Theme::accent(), on);
            Painting::paintSymbol(painter, QRectF(rect.left() + 8, rect.center().y() - 5.5, 11, 11),
                symbol, color, symbolWeight);
            painter.setFont(font);
            painter.setPen(color);
            // One point wider than the measured text, so that rounding in the measurement doesn't
            // clip the last glyph.
            painter.drawText(
                QRectF(rect.left() + 8 + 11 + 4, rect.top(), size.width() + 1, rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft, text);
        },
        parent);
}

// The sidebar toggle: a 28-point square, the symbol in the secondary text colour on nothing when
// off, accent on the soft accent when on; amount() as for the pill.
PaintedButton *sidebarToggle(std::function<double()> amount, QWidget *parent)
{
    return new PaintedButton(
        QSize(28, 28),
        [amount](QPainter &painter, const QRectF &rect, bool) {
            const double on = amount();
            if (on > 0)
                Painting::paintRoundedRect(
                    painter, rect, 6, Painting::withOpacity(Theme::accentSoft(), on));
            // Half of 13 is 6.5, which centres the symbol: in a 28-point square it runs from 7.5
            // to 20.5.
            const QRectF icon(rect.center() - QPointF(6.5, 6.5), QSizeF(13, 13));
            Painting::paintSymbol(painter, icon, QStringLiteral("sidebar.left"),
                mixed(Theme::textSecondary(), Theme::accent(), on), QFont::DemiBold);
        },
        parent);
}

// Runs from 0 to 1 whichever way the toggle goes. The value is the eased share of the way covered,
// not the amount to show; the ends of the way are kept outside, in the "from" member and the
// animation's "target" property.
QVariantAnimation *panelToggleAnimation(QObject *parent)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(kPanelToggleMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    return animation;
}

} // namespace

FlowchartToolbarView::FlowchartToolbarView(
    FlowchartViewModel &viewModel, SavePathRequest requestPath, QWidget *parent)
    : DiagramToolbarStrip(parent)
    , m_viewModel(viewModel)
    , m_requestPath(std::move(requestPath))
    , m_refresh([this] { refresh(); })
{
    QHBoxLayout *layout = row();

    // The build methods also fill members: the leading group makes both animations and the sidebar
    // toggle, the trailing group the inspector toggle. All of them must have run before the
    // follow() calls and the repaint list below, which take those pointers.
    layout->addLayout(buildLeadingGroup());
    layout->addWidget(DiagramToolbar::divider(18, this));
    layout->addLayout(buildHistoryButtons());
    layout->addWidget(DiagramToolbar::divider(18, this));

    m_snap = togglePill(
        QStringLiteral("square.grid.3x3"), QFont::Normal, QStringLiteral("吸附"), 11,
        [this] { return m_viewModel.snapToGrid() ? 1.0 : 0.0; },
        [] { return Theme::textTertiary(); }, this);
    m_snap->setObjectName(QStringLiteral("snapToggle"));
    m_snap->setToolTip(QStringLiteral("网格对齐吸附开关"));
    // Flips the model's flag and nothing else. The pill is in m_repaintOnChange, so it shows the
    // new state once refresh() runs.
    connect(m_snap, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setSnapToGrid(!m_viewModel.snapToGrid()); });
    layout->addWidget(m_snap);
    layout->addStretch(1);
    layout->addLayout(buildTrailingGroup());

    // An eased toggle moves from where it was toward its animation's target.
    const auto follow
        = [](QVariantAnimation *animation, double &amount, const double &from, QWidget *button) {
              // The button is the context object, so the connection ends with it. The two amounts
              // are captured by reference and must be members that live as long as the connection,
              // not locals.
              QObject::connect(animation, &QVariantAnimation::valueChanged, button,
                  [animation, &amount, &from, button](const QVariant &value) {
                      const double to = animation->property("target").toDouble();
                      // Starting at 0.4 with target 1, an eased value of 0.5 gives 0.7. The target
                      // is read at each tick because followFlag() may have turned the toggle round
                      // since.
                      amount = from + (to - from) * value.toDouble();
                      button->update();
                  });
          };
    follow(m_sidebarAnimation, m_sidebarAmount, m_sidebarFrom, m_sidebarToggle);
    follow(m_inspectorAnimation, m_inspectorAmount, m_inspectorFrom, m_inspectorToggle);

    // These widgets read the view model or an amount in their paint callbacks and hold no copy of
    // it, so they show a change only when told to repaint.
    m_repaintOnChange = { m_sidebarToggle, m_snap, m_saveStatus, m_themeButton, m_inspectorToggle };
    connect(&viewModel, &FlowchartViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // The first run sets tooltips and visibility before any change arrives. It starts no
    // animation, because the amounts were already set from the panels' flags.
    refresh();
}

// Leading group: sidebar toggle and title.
QHBoxLayout *FlowchartToolbarView::buildLeadingGroup()
{
    auto *leading = new QHBoxLayout;
    leading->setSpacing(8);
    // Starting from the current flags shows a panel that is already open as on at once, instead of
    // easing in when the page is built.
    m_sidebarAmount = m_viewModel.isSidebarOpen() ? 1 : 0;
    m_inspectorAmount = m_viewModel.isInspectorOpen() ? 1 : 0;
    m_sidebarAnimation = panelToggleAnimation(this);
    m_inspectorAnimation = panelToggleAnimation(this);
    m_sidebarToggle = sidebarToggle([this] { return m_sidebarAmount; }, this);
    m_sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    connect(m_sidebarToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setSidebarOpen(!m_viewModel.isSidebarOpen()); });
    leading->addWidget(m_sidebarToggle);

    // The editor asks for the open chart through this callback whenever it needs it, so it isn't
    // bound to one document; an empty answer means that no chart is open.
    m_titleEditor = new DiagramTitleEditor(
        [this]() -> std::optional<DiagramTitleEditor::Document> {
            const std::optional<FlowchartDocument> &open = m_viewModel.selectedDocument();
            if (!open)
                return std::nullopt;
            return DiagramTitleEditor::Document { open->id, open->title };
        },
        QStringLiteral("点击重命名流程图"), QStringLiteral("流程图名称"), leading, this);
    m_titleEditor->button()->setObjectName(QStringLiteral("titleButton"));
    connect(m_titleEditor, &DiagramTitleEditor::renamed, this,
        [this](const QString &title) { m_viewModel.renameSelectedDocument(title); });
    return leading;
}

// Undo and redo.
QHBoxLayout *FlowchartToolbarView::buildHistoryButtons()
{
    // Neither button joins m_chartOnly, so both stay visible while no chart is open.
    auto *history = new QHBoxLayout;
    history->setSpacing(2);
    auto *undo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.backward"), 12, QFont::Normal, {}, this);
    auto *redo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.forward"), 12, QFont::Normal, {}, this);
    undo->setToolTip(withShortcut(QStringLiteral("撤销"), Qt::CTRL | Qt::Key_Z));
    redo->setToolTip(withShortcut(QStringLiteral("重做"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    undo->setObjectName(QStringLiteral("undo"));
    redo->setObjectName(QStringLiteral("redo"));
    connect(undo, &QAbstractButton::clicked, this, [this] { m_viewModel.undo(); });
    connect(redo, &QAbstractButton::clicked, this, [this] { m_viewModel.redo(); });
    history->addWidget(undo);
    history->addWidget(redo);
    return history;
}

// Trailing group: the save status, save, theme, export and the inspector toggle.
QHBoxLayout *FlowchartToolbarView::buildTrailingGroup()
{
    auto *trailing = new QHBoxLayout;
    trailing->setSpacing(8);
    // The flag and the text both come from hasUnsavedChanges(), so the status can't name a save
    // time while it marks the chart as unsaved.
    m_saveStatus = new SaveStatusView([this] { return m_viewModel.hasUnsavedChanges(); },
        [this] {
            return m_viewModel.hasUnsavedChanges() ? QStringLiteral("未保存更改")
                                                   : m_viewModel.lastSavedTimeString();
        },
        this);
    m_saveStatus->setObjectName(QStringLiteral("saveStatus"));
    // A crowded toolbar shortens the status first (the dot stays).
    m_saveStatus->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An explicit minimum takes the place of the size hint's own minimum as the floor to which the
    // layout may shrink the status.
    m_saveStatus->setMinimumWidth(14);
    trailing->addWidget(m_saveStatus);

    {
        auto *save = DiagramToolbar::chip(
            QStringLiteral("tray.and.arrow.down"), QStringLiteral("保存"), {}, this);
        save->setObjectName(QStringLiteral("save"));
        save->setToolTip(withShortcut(QStringLiteral("立即保存流程图"), Qt::CTRL | Qt::Key_S));
        connect(save, &QAbstractButton::clicked, this, [this] { m_viewModel.saveDocument(false); });
        trailing->addWidget(save);
        m_chartOnly.append(save);
    }

    // Has to come before the next line and the list below, since it is what sets m_themeButton.
    buildThemeMenu();
    trailing->addWidget(m_themeButton);

    PaintedButton *exportButton = buildExportMenu();
    trailing->addWidget(exportButton);
    // The save button was appended above. The inspector toggle stays out of the list, so its panel
    // can be opened and closed without a chart.
    m_chartOnly << m_saveStatus << m_themeButton << exportButton;
    trailing->addSpacing(2);
    trailing->addWidget(DiagramToolbar::divider(16, this));
    trailing->addSpacing(2);
    m_inspectorToggle = togglePill(
        QStringLiteral("sidebar.right"), QFont::DemiBold, QStringLiteral("面板"), 12,
        [this] { return m_inspectorAmount; }, [] { return Theme::textPrimary(); }, this);
    m_inspectorToggle->setObjectName(QStringLiteral("inspectorToggle"));
    connect(m_inspectorToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setInspectorOpen(!m_viewModel.isInspectorOpen()); });
    trailing->addWidget(m_inspectorToggle);
    return trailing;
}

// The theme button with its menu, the current theme checked.
void FlowchartToolbarView::buildThemeMenu()
{
    m_themeButton = DiagramToolbar::menuButton(
        QStringLiteral("paintpalette.fill"),
        [this] {
            // Evaluated on demand, so the swatch follows the current theme; m_repaintOnChange
            // makes the button ask again after a switch.
            return colorFromHex(FlowchartPalette::swatchColorHex(m_viewModel.currentTheme()));
        },
        QStringLiteral("主题"), this);
    m_themeButton->setObjectName(QStringLiteral("themeMenu"));
    m_themeButton->setToolTip(QStringLiteral("选择流程图主题与线条配色"));
    m_themeMenu = new QMenu(this);
    // Each action carries its theme twice: in the lambda for the switch, and as an int in its data
    // for the check marks set when the menu opens.
    for (const FlowchartThemeType theme : EnumText::values<FlowchartThemeType>()) {
        QAction *action = m_themeMenu->addAction(EnumText::label(theme));
        action->setCheckable(true);
        action->setData(int(theme));
        connect(
            action, &QAction::triggered, this, [this, theme] { m_viewModel.switchTheme(theme); });
    }
    // The actions form no exclusive group, and clicking a checkable action flips its own mark.
    // Setting all marks anew at each opening leaves just the current theme checked, also after a
    // theme change made elsewhere.
    connect(m_themeMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *action : m_themeMenu->actions())
            action->setChecked(
                FlowchartThemeType(action->data().toInt()) == m_viewModel.currentTheme());
    });
    connect(m_themeButton, &QAbstractButton::clicked, this, [this] {
        // popup() returns at once, unlike exec(). The menu opens 4 points below the button's lower
        // left corner.
        m_themeMenu->popup(m_themeButton->mapToGlobal(QPoint(0, m_themeButton->height() + 4)));
    });
}

// The export button with its menu: picture, clipboard, outline, JSON.
PaintedButton *FlowchartToolbarView::buildExportMenu()
{
    auto *exportButton = DiagramToolbar::menuButton(
        QStringLiteral("square.and.arrow.up"), {}, QStringLiteral("导出"), this);
    exportButton->setObjectName(QStringLiteral("exportMenu"));
    exportButton->setToolTip(QStringLiteral("导出流程图大纲或 JSON 文件"));
    m_exportMenu = new QMenu(this);
    // Only the symbol's name is stored with the entry; the icon is drawn from it when the menu
    // opens.
    const auto entry = [this](const QString &title, const QString &symbol, auto action) {
        QAction *item = m_exportMenu->addAction(title, this, action);
        item->setData(symbol);
    };
    entry(QStringLiteral("导出为图片 (.png)"), QStringLiteral("photo"),
        [this] { m_viewModel.exportPNG(); });
    entry(QStringLiteral("复制图片到剪贴板"), QStringLiteral("doc.on.doc"),
        [this] { m_viewModel.copyImageToPasteboard(); });
    m_exportMenu->addSeparator();
    entry(QStringLiteral("复制流程说明到剪贴板"), QStringLiteral("doc.on.clipboard"),
        [this] { copyOutlineToPasteboard(); });
    entry(QStringLiteral("导出为 JSON 文件 (.json)"), QStringLiteral("curlybraces"),
        [this] { exportJSONWithPanel(); });
    // The entries' symbols in the text colour of the moment.
    connect(m_exportMenu, &QMenu::aboutToShow, this, [this] {
        // Drawing at each opening also takes the current device pixel ratio, so icons stay sharp
        // after the window moves to another screen. Separators carry no symbol name and are passed
        // over.
        for (QAction *item : m_exportMenu->actions()) {
            if (!item->isSeparator())
                item->setIcon(QIcon(Symbols::pixmap(item->data().toString(), 16,
                    Theme::textPrimary(), QFont::Normal, devicePixelRatioF())));
        }
    });
    connect(exportButton, &QAbstractButton::clicked, this, [this, exportButton] {
        m_exportMenu->popup(exportButton->mapToGlobal(QPoint(0, exportButton->height() + 4)));
    });
    return exportButton;
}

// May run after any change, however unrelated: each step sets a state outright or, like
// followFlag(), does nothing when the state already holds.
void FlowchartToolbarView::refresh()
{
    m_titleEditor->refresh();
    const bool open = m_viewModel.selectedDocument().has_value();
    for (QWidget *widget : std::as_const(m_chartOnly))
        widget->setVisible(open);
    // The panel toggles ease into their new colours as their panels slide.
    followFlag(m_viewModel.isSidebarOpen(), m_sidebarAmount, m_sidebarFrom, m_sidebarAnimation);
    followFlag(
        m_viewModel.isInspectorOpen(), m_inspectorAmount, m_inspectorFrom, m_inspectorAnimation);
    m_sidebarToggle->setToolTip(m_viewModel.isSidebarOpen() ? QStringLiteral("收起左侧面板")
                                                            : QStringLiteral("展开左侧面板"));
    m_inspectorToggle->setToolTip(m_viewModel.isInspectorOpen() ? QStringLiteral("收起属性检查器")
                                                                : QStringLiteral("展开属性检查器"));
    for (QWidget *widget : std::as_const(m_repaintOnChange))
        widget->update();
    m_saveStatus->refresh();
}

// Eases a toggle toward the flag from whatever it shows now. Turned round at 0.6 while opening, it
// takes 0.6 as its start and 0 as its target, and passes 0.3 at the eased half. The way back takes
// the full duration again.
void FlowchartToolbarView::followFlag(
    bool on, double &amount, double &from, QVariantAnimation *animation)
{
    const double target = on ? 1 : 0;
    const bool running = animation->state() == QAbstractAnimation::Running;
    // Already on the way there, or at rest there. Without this test every refresh would restart a
    // running animation, and a steady flow of changes would keep it from arriving.
    if ((running && animation->property("target").toDouble() == target)
        || (!running && amount == target))
        return;
    // The start and the target must be in place before start(), because the tick handler reads
    // both. stop() comes first because start() does nothing on a running animation.
    from = amount;
    animation->setProperty("target", target);
    animation->stop();
    animation->start();
}

void FlowchartToolbarView::finishAnimations()
{
    for (QVariantAnimation *animation : { m_sidebarAnimation, m_inspectorAnimation }) {
        // Jumping to the end sends the final value through the tick handler, so the amount lands
        // on its target. A plain stop() would leave the toggle half-way.
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
}

void FlowchartToolbarView::copyOutlineToPasteboard()
{
    QGuiApplication::clipboard()->setText(m_viewModel.markdownDescription());
    // The message is optional; the text is on the clipboard by then either way.
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已复制流程图说明至剪贴板"));
}

void FlowchartToolbarView::exportJSONWithPanel()
{
    // The file holds the chart as it was at the click, named after the same chart.
    const std::optional<FlowchartViewModel::JsonExport> exported
        = m_viewModel.prepareJSONFileExport();
    // Stops when there is nothing to export or when no way to ask for a path was given.
    if (!exported || !m_requestPath)
        return;
    // The answer comes later, so the callback holds its own copy of the export. It also holds a
    // pointer to the view model instead of the toolbar, so the view model has to exist when the
    // path arrives.
    m_requestPath(exported->suggestedFileName, QStringLiteral("JSON (*.json)"),
        [viewModel = &m_viewModel, exported = *exported](
            const QString &path) { viewModel->exportJSONFile(exported, path); });
}

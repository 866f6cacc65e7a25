/*
 * Lays out the UI design page and lets signals from the shared view model decide what it shows.
 * panelsChanged reaches two slots, which animate their own width and keep their panel placed
 * inside it, while the document signals pick one of three children: workspace, empty state or
 * loading state. Edits do not pass through the page; the child views hold the view model
 * themselves, and the page steps in only for export requests and its own background. A slot needs
 * its panel before it can open to a width, so the constructor calls setPanel first and then
 * applies the stored flags.
 */
#include "features/uidesign/views/UIDesignMainView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignCanvasView.h"
#include "features/uidesign/views/UIDesignExportDialog.h"
#include "features/uidesign/views/UIDesignInspectorView.h"
#include "features/uidesign/views/UIDesignLayersSidebarView.h"
#include "features/uidesign/views/UIDesignToolbarView.h"
#include "state/KeloState.h"

#include <QEasingCurve>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

UIDesignPanelSlot::UIDesignPanelSlot(Qt::Edge edge, QWidget *parent)
    : QWidget(parent)
    , m_edge(edge)
{
    // Minimum and maximum both start at 0, so a slot takes no room until setPanel, although m_open
    // is true from the start.
    setFixedWidth(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_animation = new QPropertyAnimation(this, "maximumWidth", this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation drives only maximumWidth; raising or lowering the minimum to the same number
    // makes the width fixed at that step, so the layout cannot choose another. Opacity follows the
    // same number: 60 of a 240 wide panel gives 0.25.
    connect(m_animation, &QPropertyAnimation::valueChanged, this, [this](const QVariant &value) {
        setMinimumWidth(value.toInt());
        if (m_panel && m_panelWidth > 0) {
            if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_panel->graphicsEffect()))
                effect->setOpacity(double(value.toInt()) / m_panelWidth);
        }
        place();
    });
    // Runs only when an animation reaches its end, not when setOpen stops it half way, so a
    // reversed slide keeps its fade and its visible panel. A closing panel must stay visible until
    // here or it would vanish at the first step.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_panel) {
            m_panel->setGraphicsEffect(nullptr);
            m_panel->setVisible(m_open);
        }
    });
}

// The slot owns the panel as its child and deletes the earlier one first, so panel must not be the
// one already held, and pointers to the earlier one end here. Null empties the slot and brings its
// width to 0.
void UIDesignPanelSlot::setPanel(QWidget *panel, int width)
{
    delete m_panel;
    m_panel = panel;
    m_panelWidth = width;
    if (m_panel) {
        m_panel->setParent(this);
        m_panel->setFixedWidth(width);
    }
    // Reapplies the current state without a slide: a new slot counts as open and takes the full
    // width at once.
    setOpen(m_open, false);
}

// A slide starts from the width of the moment. Closing a 240 wide panel and reopening it at 96
// runs from 96 back to 240, with the opacity going on from 0.4.
void UIDesignPanelSlot::setOpen(bool open, bool animated)
{
    m_open = open;
    const int target = open && m_panel ? m_panelWidth : 0;
    m_animation->stop();
    // With no distance to travel the end state is set directly. This also clears the effect when a
    // slide is turned back before its width has moved.
    if (!animated || !m_panel || width() == target) {
        setFixedWidth(target);
        if (m_panel) {
            m_panel->setGraphicsEffect(nullptr);
            m_panel->setVisible(open);
        }
        place();
        return;
    }
    m_panel->setVisible(true);
    // An effect left by an interrupted slide is kept, so the fade does not jump.
    if (!m_panel->graphicsEffect())
        m_panel->setGraphicsEffect(new QGraphicsOpacityEffect(m_panel));
    m_animation->setStartValue(width());
    m_animation->setEndValue(target);
    m_animation->start();
}

void UIDesignPanelSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void UIDesignPanelSlot::place()
{
    if (!m_panel)
        return;
    // The panel keeps its width and slides in from its own edge.
    const int x = m_edge == Qt::LeftEdge ? width() - m_panelWidth : 0;
    // A left slot 96 wide puts its 240 wide panel at x = -144, so the panel's right part shows and
    // the rest is clipped. A right slot uses x = 0 and uncovers the panel from its left side.
    m_panel->setGeometry(x, 0, m_panelWidth, height());
}

UIDesignMainView::UIDesignMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<UIDesignViewModel>())
{
    // The list is read on a worker while the page is built; it arrives once the page exists.
    m_viewModel.loadDocumentsWhenNeeded();
    // paintEvent fills the whole rectangle, so Qt need not clear it beforehand; a change there
    // must keep covering all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_workspace = new QWidget(this);
    page->addWidget(m_workspace, 1);
    auto *workspace = new QHBoxLayout(m_workspace);
    workspace->setContentsMargins(0, 0, 0, 0);
    workspace->setSpacing(0);

    m_sidebarSlot = new UIDesignPanelSlot(Qt::LeftEdge, m_workspace);
    workspace->addWidget(m_sidebarSlot);

    auto *centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    m_toolbar = new UIDesignToolbarView(m_viewModel, m_workspace);
    centre->addWidget(m_toolbar);
    auto *below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    m_canvas = new UIDesignCanvasView(m_viewModel, m_workspace);
    below->addWidget(m_canvas, 1);
    m_inspectorSlot = new UIDesignPanelSlot(Qt::RightEdge, m_workspace);
    below->addWidget(m_inspectorSlot);
    centre->addLayout(below, 1);
    workspace->addLayout(centre, 1);

    // Both panels are made without a parent, and setPanel makes them children of their slots.
    m_sidebar = new UIDesignLayersSidebarView(m_viewModel);
    m_sidebarSlot->setPanel(m_sidebar, UIDesignLayersSidebarView::panelWidth);
    m_inspector = new UIDesignInspectorView(m_viewModel);
    m_inspectorSlot->setPanel(m_inspector, UIDesignInspectorView::panelWidth);
    // The slots count as open after setPanel, so the stored flags are applied without animation; a
    // closed panel then does not slide shut as the page appears.
    m_sidebarSlot->setOpen(m_viewModel.isSidebarOpen(), false);
    m_inspectorSlot->setOpen(m_viewModel.isInspectorOpen(), false);
    // One signal covers both panels. The comparison leaves the unchanged one alone, as another
    // setOpen during its slide would start the 180 ms again.
    connect(&m_viewModel, &UIDesignViewModel::panelsChanged, this, [this] {
        if (m_sidebarSlot->isOpen() != m_viewModel.isSidebarOpen())
            m_sidebarSlot->setOpen(m_viewModel.isSidebarOpen());
        if (m_inspectorSlot->isOpen() != m_viewModel.isInspectorOpen())
            m_inspectorSlot->setOpen(m_viewModel.isInspectorOpen());
    });
    // The page paints the canvas colour itself, so it has to repaint along with the canvas.
    connect(&m_viewModel, &UIDesignViewModel::canvasChanged, this, qOverload<>(&QWidget::update));
    connect(m_toolbar, &UIDesignToolbarView::exportRequested, this,
        &UIDesignMainView::chooseExportPath);
    connect(m_inspector, &UIDesignInspectorView::exportRequested, this,
        &UIDesignMainView::chooseExportPath);

    m_emptyState = new EmptyStateView(
        [] {
            return EmptyStateView::pageLook(QStringLiteral("swatchpalette.fill"),
                QStringLiteral("还没有设计稿"),
                QStringLiteral("新建一份设计稿，在画布上用画板、形状、文字和图片绘制界面原型，\n"
                               "再导出为 PNG、JPG、PDF 或 SVG。"));
        },
        this);
    m_emptyState->setObjectName(QStringLiteral("uiDesignEmptyState"));
    m_emptyState->setBackground([] { return Theme::panelBackground(); });
    m_emptyState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *create = EmptyStateView::pageActionButton(QStringLiteral("新建设计稿"), this);
    create->setObjectName(QStringLiteral("createFirstDesignButton"));
    // The click only asks for a document; which child is shown stays the decision of
    // showWorkspaceOrEmptyState.
    connect(create, &QAbstractButton::clicked, this,
        [this] { m_viewModel.createDocument(QStringLiteral("未命名设计稿")); });
    m_createFirst = create;
    m_emptyState->setAccessory(create, 16);
    page->addWidget(m_emptyState, 1);
    m_loadingState = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.title = QStringLiteral("正在加载设计稿…");
            look.titleFont = Fonts::font(13);
            look.titleColor = Theme::textSecondary();
            return look;
        },
        this);
    m_loadingState->setObjectName(QStringLiteral("uiDesignLoadingState"));
    m_loadingState->setBackground([] { return Theme::panelBackground(); });
    m_loadingState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_loadingState->setAccessory(new ActivitySpinner(1, m_loadingState), 12);
    page->addWidget(m_loadingState, 1);
    connect(&m_viewModel, &UIDesignViewModel::documentChanged, this,
        &UIDesignMainView::showWorkspaceOrEmptyState);
    connect(&m_viewModel, &UIDesignViewModel::documentsChanged, this,
        &UIDesignMainView::showWorkspaceOrEmptyState);
    // Called once directly, because a view model that already has a design open may have nothing
    // left to announce.
    showWorkspaceOrEmptyState();
    Painting::repaintOnThemeChange(this);
}

// An open design wins even before the list has loaded; the empty state needs both no design and a
// finished list.
void UIDesignMainView::showWorkspaceOrEmptyState()
{
    // Until the list arrives the page says that it loads.
    QWidget *shown = m_viewModel.selectedDocument() ? m_workspace
        : m_viewModel.hasLoadedDocuments()          ? m_emptyState
                                                    : m_loadingState;
    // The others are hidden first: showing a child lays the page out at once, and a frame drawn
    // before the next layout would have them share its height. While the same one stays shown
    // nothing is painted again (a list that arrives with a design open changes nothing here).
    bool switched = shown->isHidden();
    for (QWidget *widget :
        std::initializer_list<QWidget *> { m_workspace, m_emptyState, m_loadingState }) {
        // isHidden tells an explicitly hidden child from one that is merely not on screen because
        // the page is not, so the test also works before the page is shown.
        if (widget != shown && !widget->isHidden()) {
            widget->hide();
            switched = true;
        }
    }
    if (!switched)
        return;
    shown->show();
    // The background colour depends on whether a design is open, so it changes with the child.
    update();
}

QFileDialog *UIDesignMainView::saveDialog() const
{
    return m_saveDialog;
}

// The pointer is a QPointer and turns null when the dialog is destroyed, so close is called only
// on one that still exists.
void UIDesignMainView::chooseExportPath()
{
    if (m_saveDialog)
        m_saveDialog->close();
    m_saveDialog = UIDesignExportDialog::chooseAndExport(this, m_viewModel);
}

void UIDesignMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a design (its list still coming) the page has the empty state's background.
    painter.fillRect(rect(),
        m_viewModel.selectedDocument() ? colorFromHex(m_viewModel.canvasBackgroundHex())
                                       : Theme::panelBackground());
}

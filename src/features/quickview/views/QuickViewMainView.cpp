/*
 * Lays out the quick view page: the tab bar on top and, below it, a stack holding the file pane
 * and the empty state. A change of the state requests a coalesced refresh, which picks the stack's
 * page by whether any file is registered. Both pages are built once and stay alive, so switching
 * between them keeps their widgets.
 */
#include "features/quickview/views/QuickViewMainView.h"

#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickFileContentView.h"
#include "features/quickview/views/QuickFileTabBarView.h"
#include "features/quickview/views/QuickViewLook.h"

#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

QuickViewMainView::QuickViewMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
{
    Painting::repaintOnThemeChange(this);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_tabBar = new QuickFileTabBarView(state, this);
    stack->addWidget(m_tabBar);
    m_stack = new QStackedWidget(this);
    m_content = new QuickFileContentView(state, m_stack);
    m_stack->addWidget(m_content);
    m_empty = new EmptyStateView(
        [] {
            return EmptyStateView::pageLook(QStringLiteral("doc.text.magnifyingglass"),
                QStringLiteral("暂未添加任何快捷查看文件"),
                QStringLiteral("您可以将位于各个目录的运行日志（如 app.log）、环境配置（如 "
                               ".env）、Docker 脚本等添加进来，\n"
                               "Kelo 支持一键在文件管理器中定位、快速滚动到行首与行尾。"));
        },
        m_stack);
    m_empty->setBackground([] { return Theme::panelBackground(); });
    auto *add = QuickViewLook::chipButton(
        [] {
            QuickViewLook::ChipLook look;
            look.symbol = QStringLiteral("plus");
            look.symbolSize = 12;
            look.symbolBold = true;
            look.text = QStringLiteral("立即添加快捷文件");
            look.fontSize = 13;
            look.fontWeight = QFont::DemiBold;
            look.spacing = 6;
            look.padding = QMarginsF(16, 8, 16, 8);
            look.radius = 6;
            look.fill = Theme::accent();
            // Computed from the fill set just above, so the order of these two lines matters.
            look.foreground = Painting::textColorOn(look.fill);
            return look;
        },
        m_empty);
    // Sets the view model's flag and creates no dialog itself; the feature's add sheet is
    // presented from that flag.
    connect(add, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingQuickFileSheetOpen(true); });
    m_empty->setAccessory(add, 16);
    m_stack->addWidget(m_empty);
    stack->addWidget(m_stack, 1);
    connect(&state, &KeloState::changed, this, [this] { m_refresh.request(); });
    // The first page is chosen directly, since the signal reports later changes and none may come.
    refresh();
}

void QuickViewMainView::refresh()
{
    // A direct call does the work a pending request was waiting for, so that request is dropped
    // instead of running a second time.
    m_refresh.cancel();
    // The cast gives both branches of the conditional one pointer type; the two view classes are
    // unrelated apart from their base.
    m_stack->setCurrentWidget(
        m_viewModel.quickFiles().isEmpty() ? static_cast<QWidget *>(m_empty) : m_content);
}

bool QuickViewMainView::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

QWidget *QuickViewMainView::emptyStateButton() const
{
    return m_empty->accessory();
}

void QuickViewMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}

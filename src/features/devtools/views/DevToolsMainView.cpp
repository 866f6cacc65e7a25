/*
 * Lays out the page once in the constructor and afterwards swaps a single tool widget below the
 * divider. m_selectedTab is the one piece of state that everything follows: a click on a tab goes
 * to selectTab(), which stores the new value and calls showTool(), and that rewrites the
 * description, repaints the tabs and replaces the tool. The tab buttons hold no selected flag of
 * their own; their painters compare against m_selectedTab each time they draw.
 */
#include "features/devtools/views/DevToolsMainView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "features/devtools/views/Base64ToolView.h"
#include "features/devtools/views/DevToolsLook.h"
#include "features/devtools/views/HashToolView.h"
#include "features/devtools/views/JsonToolView.h"
#include "features/devtools/views/TimestampConverterView.h"
#include "features/devtools/views/UrlToolView.h"
#include "features/devtools/views/UuidToolView.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The header's background: the card colour under the title block and the tab strip.
class Header final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::cardBackground());
    }
};

// Describes one tab's look for both measuring and painting, so the two cannot drift apart.
// Selection wins over hover: a selected tab keeps the soft accent fill under the mouse, while an
// unselected one goes from the muted surface at 0.6 opacity to the plain muted surface.
Painting::Capsule tabCapsule(DevToolTab tab, bool selected, bool hovered)
{
    Painting::Capsule capsule;
    capsule.symbol = EnumText::icon(tab);
    capsule.symbolSize = 11;
    capsule.symbolWeight = selected ? QFont::Bold : QFont::Normal;
    capsule.symbolColor = selected ? Theme::accent() : Theme::textSecondary();
    capsule.spacing = 5;
    capsule.text = EnumText::label(tab);
    capsule.font = Painting::font(12, selected ? QFont::Bold : QFont::Medium);
    capsule.textColor = selected ? Theme::accent() : Theme::textPrimary();
    capsule.padding = { 10, 6, 10, 6 };
    capsule.radius = 6;
    QColor fill
        = selected ? Theme::accentSoft() : Painting::withOpacity(Theme::mutedSurface(), 0.6);
    if (hovered && !selected)
        fill = Theme::mutedSurface();
    capsule.fill = fill;
    if (selected) {
        capsule.border = Painting::withOpacity(Theme::accent(), 0.4);
        capsule.borderWidth = 1;
    }
    return capsule;
}

} // namespace

DevToolsMainView::DevToolsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *header = new Header(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);

    auto *titleBlock = new QVBoxLayout;
    titleBlock->setContentsMargins(16, 12, 16, 10);
    titleBlock->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(DevToolsLook::label(
        QStringLiteral("开发工具"), Painting::font(16, QFont::Bold),
        [] { return Theme::textPrimary(); }, header));
    DevToolsLook::ChipStyle badge;
    badge.text = QStringLiteral("DevTools");
    badge.font = DevToolsLook::mono(11, QFont::DemiBold);
    badge.padding = { 6, 1.5, 6, 1.5 };
    badge.textColor = [] { return Theme::textTertiary(); };
    badge.fill = [] { return Theme::mutedSurface(); };
    auto *badgeView = DevToolsLook::chip(badge, header);
    // The chip is a real button, so its mouse handling, hand cursor and keyboard focus are turned
    // off to leave a plain badge.
    badgeView->setAttribute(Qt::WA_TransparentForMouseEvents);
    badgeView->setCursor(Qt::ArrowCursor);
    badgeView->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(badgeView);
    titleRow->addStretch(1);
    titleBlock->addLayout(titleRow);
    m_description = DevToolsLook::label(
        QString(), Painting::font(11.5), [] { return Theme::textSecondary(); }, header);
    titleBlock->addWidget(m_description);
    headerColumn->addLayout(titleBlock);

    auto *strip = new QWidget;
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(14, 0, 14, 10);
    stripRow->setSpacing(6);
    for (DevToolTab tab : EnumText::values<DevToolTab>()) {
        auto *button = new PaintedButton(
            [tab] {
                // Measured as if selected, whatever the real state, because the selected look uses
                // bold fonts and a border. The width therefore stays the same when the selection
                // moves and the neighbouring tabs do not shift. toSize() rounds to whole pixels,
                // and the extra pixel makes up for a size rounded down, such as 80.4 to 80.
                return Painting::capsuleSize(tabCapsule(tab, true, false)).toSize() + QSize(1, 1);
            },
            [this, tab](QPainter &painter, const QRectF &rect, bool hovered) {
                Painting::paintCapsule(
                    painter, rect, tabCapsule(tab, tab == m_selectedTab, hovered));
            },
            strip);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(EnumText::label(tab));
        connect(button, &PaintedButton::clicked, this, [this, tab] { selectTab(tab); });
        m_tabButtons.append(button);
        stripRow->addWidget(button);
    }
    stripRow->addStretch(1);
    QScrollArea *stripScroll = transparentScrollArea(strip, header, ScrollBars::hidden);
    stripScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Read after the buttons are in the row, since the hint comes from them; earlier it would miss
    // their height.
    stripScroll->setFixedHeight(strip->sizeHint().height());
    headerColumn->addWidget(stripScroll);

    m_layout->addWidget(header);
    m_layout->addWidget(new DividerLine([] { return Theme::border(); }, this));
    Painting::repaintOnThemeChange(this);
    // Has to come last: it writes to m_description, updates m_tabButtons and appends the tool to
    // m_layout, where it must follow the header and the divider.
    showTool();
}

PaintedButton *DevToolsMainView::tabButton(DevToolTab tab) const
{
    // The buttons were appended in the order of EnumText::values(), so a tab's index there is its
    // index here. value() returns null for an index outside the list, including the -1 of a tab
    // that is not found.
    return m_tabButtons.value(EnumText::values<DevToolTab>().indexOf(tab));
}

QString DevToolsMainView::descriptionText() const
{
    return m_description->text();
}

void DevToolsMainView::selectTab(DevToolTab tab)
{
    // Selecting the current tab again changes nothing, so the tool keeps what the user has
    // entered.
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    showTool();
}

void DevToolsMainView::showTool()
{
    m_description->setText(DevToolTabs::description(m_selectedTab));
    for (PaintedButton *button : std::as_const(m_tabButtons))
        button->update();
    if (m_tool) {
        // The delete is immediate, so a pointer taken from toolView() must not be kept across a
        // tab change.
        m_layout->removeWidget(m_tool);
        // Deleted at once: its timers and state go with it.
        delete m_tool;
        m_tool = nullptr;
    }
    m_tool = makeToolView(m_selectedTab, m_state, this);
    m_layout->addWidget(m_tool, 1);
    // A child created while its parent is already visible starts hidden, so a tool built after a
    // click needs this call.
    m_tool->show();
}

QWidget *DevToolsMainView::makeToolView(DevToolTab tab, KeloState &state, QWidget *parent)
{
    switch (tab) {
    case DevToolTab::timestamp:
        return new TimestampConverterView(state, parent);
    case DevToolTab::base64:
        return new Base64ToolView(state, parent);
    case DevToolTab::hash:
        return new HashToolView(state, parent);
    case DevToolTab::url:
        return new UrlToolView(state, parent);
    case DevToolTab::uuid:
        return new UuidToolView(state, parent);
    case DevToolTab::json:
        return new JsonToolView(state, parent);
    }
    // Reached just for a value outside the enumerators above. The blank widget means showTool()
    // still gets something it can add to the layout.
    return new QWidget(parent);
}

void DevToolsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

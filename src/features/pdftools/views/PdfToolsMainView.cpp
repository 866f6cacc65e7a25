/*
 * Paints the tab bar and swaps the tool view below it. A click on a tab goes through the bar's
 * callback into the view model and then refresh(), which rebuilds the tool if the tab differs from
 * the one shown. State changes reach the same refresh() through a coalesced request. Painting, hit
 * testing and the rectangle getters all take their geometry from barLayout(), so they agree as
 * long as they pass the same tab and width.
 */
#include "features/pdftools/views/PdfToolsMainView.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/ImageToPdfView.h"
#include "features/pdftools/views/PdfMergeView.h"
#include "features/pdftools/views/PdfSplitView.h"
#include "features/pdftools/views/PdfToImageView.h"
#include "features/pdftools/views/PdfWatermarkView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kBarHeight = 44;
constexpr qreal kSide = 16;
constexpr qreal kStripPadding = 3;
constexpr qreal kTabSpacing = 4;
constexpr qreal kIconSize = 11;
constexpr qreal kIconSpacing = 6;
constexpr qreal kDescriptionGap = 10;

// Used for measuring in barLayout() and for painting; the two must match or labels would not fit
// their tabs.
QFont labelFont(bool selected)
{
    return Painting::font(12, selected ? QFont::Bold : QFont::Medium);
}

QFont descriptionFont()
{
    return Painting::font(11);
}

// Bar coordinates; tabs follows the order of EnumText::values<PdfToolTab>(), which painting,
// clicks and tabRect() rely on when they index it.
struct BarLayout
{
    QRectF strip;
    QList<QRectF> tabs;
    QRectF description;
};

// Depends on the selected tab because its bold label may be wider, which moves the tabs after it.
// With a label 48 wide and 15 high, the first tab starts at 16 + 3 = 19 and is 12 + 11 + 6 + 48 +
// 12 = 89 wide, so the next starts at 112. If 15 is the tallest label, tabs are 27 high with their
// top at 8.5, and the strip runs from 5.5 for 33.
BarLayout barLayout(PdfToolTab selectedTab, qreal width)
{
    BarLayout layout;
    qreal x = kSide + kStripPadding;
    qreal tabHeight = 0;
    QList<qreal> widths;
    for (PdfToolTab tab : EnumText::values<PdfToolTab>()) {
        const QSizeF text = Painting::textSize(EnumText::label(tab), labelFont(tab == selectedTab));
        widths.append(12 + kIconSize + kIconSpacing + text.width() + 12);
        tabHeight = std::max(tabHeight, 6 + std::max(text.height(), kIconSize) + 6);
    }
    const qreal tabTop = (kBarHeight - tabHeight) / 2;
    // A second pass, since the common height, and so the top, is known after the tallest label has
    // been measured.
    for (qreal tabWidth : widths) {
        layout.tabs.append(QRectF(x, tabTop, tabWidth, tabHeight));
        x += tabWidth + kTabSpacing;
    }
    // Takes back the spacing added after the last tab, so the strip ends 3 past that tab.
    x -= kTabSpacing;
    layout.strip = QRectF(
        kSide, tabTop - kStripPadding, x + kStripPadding - kSide, tabHeight + 2 * kStripPadding);
    const qreal left = layout.strip.right() + kDescriptionGap;
    // In a narrow window the strip may reach past the right margin; the width then stays at 0
    // instead of going negative.
    layout.description = QRectF(left, 0, std::max<qreal>(0, width - kSide - left), kBarHeight);
    return layout;
}

class PdfToolsBar final : public QWidget
{
public:
    PdfToolsBar(
        PdfToolsViewModel &viewModel, std::function<void(PdfToolTab)> select, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
        , m_select(std::move(select))
    {
        setFixedHeight(int(kBarHeight));
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override { return QSize(600, int(kBarHeight)); }
    // A minimum width of 0 keeps the bar from forcing the page wider; the description is shortened
    // first.
    QSize minimumSizeHint() const override { return QSize(0, int(kBarHeight)); }

    QString shownDescription() const
    {
        // Elided to the width paintEvent() draws into, so the returned text is the painted one.
        const BarLayout layout = barLayout(m_viewModel.selectedTab(), width());
        return Painting::elided(PdfToolEnums::description(m_viewModel.selectedTab()),
            descriptionFont(), layout.description.width());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::cardBackground());
        const BarLayout layout = barLayout(m_viewModel.selectedTab(), width());
        Painting::paintRoundedRect(painter, layout.strip, 7, Theme::mutedSurface());
        const QList<PdfToolTab> tabs = EnumText::values<PdfToolTab>();
        for (int i = 0; i < tabs.size(); ++i) {
            const PdfToolTab tab = tabs.at(i);
            const bool selected = tab == m_viewModel.selectedTab();
            const QRectF rect = layout.tabs.at(i);
            if (selected)
                Painting::paintRoundedRect(painter, rect, 5, Theme::cardBackground(), QColor(), 0,
                    Painting::Shadow { QColor(0, 0, 0, 15), 2, QPointF(0, 1) });
            const QRectF icon(
                rect.left() + 12, rect.center().y() - kIconSize / 2, kIconSize, kIconSize);
            Painting::paintSymbol(painter, icon, EnumText::icon(tab),
                selected ? Theme::accent() : Theme::textSecondary(),
                selected ? QFont::Bold : QFont::Medium);
            painter.setFont(labelFont(selected));
            painter.setPen(selected ? Theme::accent() : Theme::textPrimary());
            // The box is the measured label width plus 1, leaving room for rounding so the last
            // glyph is not clipped.
            painter.drawText(
                QRectF(icon.right() + kIconSpacing, rect.top(),
                    rect.right() - 12 - icon.right() - kIconSpacing + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, EnumText::label(tab));
        }
        painter.setFont(descriptionFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(layout.description, Qt::AlignRight | Qt::AlignVCenter, shownDescription());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const BarLayout layout = barLayout(m_viewModel.selectedTab(), width());
        const QList<PdfToolTab> tabs = EnumText::values<PdfToolTab>();
        // The gaps between tabs and the strip's padding belong to no tab; a press there falls
        // through to the base class. Any mouse button selects, and pressing the selected tab again
        // does not rebuild its view.
        for (int i = 0; i < tabs.size(); ++i) {
            if (layout.tabs.at(i).contains(event->position())) {
                m_select(tabs.at(i));
                return;
            }
        }
        QWidget::mousePressEvent(event);
    }

private:
    PdfToolsViewModel &m_viewModel;
    std::function<void(PdfToolTab)> m_select;
};

} // namespace

PdfToolsMainView::PdfToolsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<PdfToolsViewModel>())
    , m_refresh([this] { refresh(); })
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new PdfToolsBar(
        m_viewModel,
        [this](PdfToolTab tab) {
            // At once, without waiting for the turn's refresh.
            m_viewModel.setSelectedTab(tab);
            refresh();
        },
        this);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(new DividerLine(this));
    // showTool() appends to the layout, so the bar and divider have to be in it already.
    showTool();
    connect(&m_state, &KeloState::changed, this, [this] { m_refresh.request(); });
    Painting::onThemeChange(this, [this] { update(); });
}

void PdfToolsMainView::refresh()
{
    // This run covers whatever a pending request was for, so dropping it avoids a second pass in
    // the same turn.
    m_refresh.cancel();
    m_bar->update();
    // A tab change from outside the bar is caught here too. The null test works because m_tool is
    // a QPointer, which clears itself if the view is deleted elsewhere.
    if (m_viewModel.selectedTab() != m_toolTab || !m_tool)
        showTool();
}

void PdfToolsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

void PdfToolsMainView::showTool()
{
    // Deleted at once, before its successor is built, so two tool views never exist side by side.
    // Qt takes a deleted widget out of its layout, and the new one becomes the last entry again.
    if (m_tool)
        delete m_tool;
    m_toolTab = m_viewModel.selectedTab();
    switch (m_toolTab) {
    case PdfToolTab::merge:
        m_tool = new PdfMergeView(m_viewModel, m_state, this);
        break;
    case PdfToolTab::imageToPdf:
        m_tool = new ImageToPdfView(m_viewModel, m_state, this);
        break;
    case PdfToolTab::pdfToImage:
        m_tool = new PdfToImageView(m_viewModel, m_state, this);
        break;
    case PdfToolTab::watermark:
        m_tool = new PdfWatermarkView(m_viewModel, m_state, this);
        break;
    case PdfToolTab::split:
        m_tool = new PdfSplitView(m_viewModel, m_state, this);
        break;
    }
    // Stretch 1 gives the tool the height left over by the fixed bar and the divider.
    m_layout->addWidget(m_tool, 1);
}

QRectF PdfToolsMainView::tabRect(PdfToolTab tab) const
{
    // In the bar's coordinates, not the page's. A tab missing from the list gives index -1, for
    // which value() returns an empty rectangle.
    return barLayout(m_viewModel.selectedTab(), m_bar->width())
        .tabs.value(int(EnumText::values<PdfToolTab>().indexOf(tab)));
}

QString PdfToolsMainView::shownDescription() const
{
    // m_bar is declared as a plain QWidget because PdfToolsBar is local to this source; the cast
    // holds as long as the constructor assigns nothing else to it.
    return static_cast<const PdfToolsBar *>(m_bar)->shownDescription();
}

QRectF PdfToolsMainView::descriptionRect() const
{
    return barLayout(m_viewModel.selectedTab(), m_bar->width()).description;
}

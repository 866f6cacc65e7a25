#include "app/LeftSidebarView.h"

#include "app/SidebarBadges.h"
#include "app/SidebarRow.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The "功能入口" header; painted so that its colour follows the theme at paint time.
class SidebarHeader final : public QWidget
{
public:
    explicit SidebarHeader(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
        setFixedHeight(14 + qCeil(QFontMetricsF(font()).height()) + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(16, 14, width() - 32, height() - 22),
            Qt::AlignLeft | Qt::AlignVCenter, text().toUpper());
    }

private:
    static QString text() { return QStringLiteral("功能入口"); }
    static QFont font() { return Painting::font(11, QFont::Bold); }
};

} // namespace

LeftSidebarView::LeftSidebarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedWidth(sidebarWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SidebarHeader(this));

    auto *list = new QWidget;
    m_scrollArea = transparentScrollArea(list, this, ScrollBars::hidden);
    m_rowsLayout = new QVBoxLayout(list);
    m_rowsLayout->setContentsMargins(10, 0, 10, 6);
    m_rowsLayout->setSpacing(4);
    m_rowsLayout->addStretch(1);
    column->addWidget(m_scrollArea, 1);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(10, 0, 10, 12);
    footer->setSpacing(6);
    footer->addWidget(new DividerLine(this));
    m_settingsRow = new SidebarRow(QStringLiteral("gearshape.fill"), QStringLiteral("设置"), this);
    connect(m_settingsRow, &SidebarRow::clicked, this,
        [this] { m_state.setSelectedNav(NavSection::settings); });
    footer->addWidget(m_settingsRow);
    column->addLayout(footer);

    // The trailing edge lies over everything else of the sidebar without taking its clicks.
    m_trailingEdge = new DividerLine(this, Qt::Vertical);
    m_trailingEdge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_trailingEdge->raise();

    Painting::repaintOnThemeChange(this);
    connect(&m_state, &KeloState::changed, this, &LeftSidebarView::scheduleRefresh);
    refresh();
}

SidebarRow *LeftSidebarView::rowFor(NavSection section) const
{
    const qsizetype index = m_listed.indexOf(section);
    return index < 0 ? nullptr : m_rows.at(index);
}

void LeftSidebarView::scheduleRefresh()
{
    // Many view-model changes can arrive in one turn of the event loop; draw once for them.
    m_refresh.request();
}

void LeftSidebarView::refresh()
{
    if (m_state.orderedNavSections() != m_listed)
        rebuildRows();
    const NavSection selected = m_state.selectedNav();
    for (qsizetype i = 0; i < m_listed.size(); ++i) {
        m_rows[i]->setSelected(m_listed[i] == selected);
        m_rows[i]->setBadge(SidebarBadges::badge(m_listed[i], m_state));
    }
    m_settingsRow->setSelected(selected == NavSection::settings);
}

void LeftSidebarView::rebuildRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    m_listed = m_state.orderedNavSections();
    QWidget *list = m_scrollArea->widget();
    for (qsizetype i = 0; i < m_listed.size(); ++i) {
        const NavSection section = m_listed[i];
        auto *row = new SidebarRow(EnumText::icon(section), EnumText::label(section), list);
        connect(
            row, &SidebarRow::clicked, this, [this, section] { m_state.setSelectedNav(section); });
        m_rowsLayout->insertWidget(int(i), row);
        m_rows.append(row);
    }
}

void LeftSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
}

void LeftSidebarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_trailingEdge->setGeometry(width() - 1, 0, 1, height());
}

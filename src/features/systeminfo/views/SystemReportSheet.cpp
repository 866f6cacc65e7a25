#include "features/systeminfo/views/SystemReportSheet.h"

#include "core/ui/DividerLine.h"
#include "core/ui/FilledWidget.h"
#include "core/ui/TransparentScrollArea.h"
#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/views/SystemReportHeaderBar.h"
#include "features/systeminfo/views/SystemReportLook.h"
#include "features/systeminfo/views/SystemReportNavigation.h"
#include "features/systeminfo/views/SystemReportNotice.h"
#include "features/systeminfo/views/SystemReportSearchResults.h"
#include "features/systeminfo/views/SystemReportSectionCard.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

struct SheetMetrics
{
    static constexpr int minimumWidth = 980;
    static constexpr int idealWidth = 1040;
    static constexpr int minimumHeight = 640;
    static constexpr int idealHeight = 700;
    static constexpr int contentPadding = 20;
    static constexpr int contentSpacing = 16;
    static constexpr qreal pageIcon = 16;
    static constexpr qreal pageTitle = 18;
    static constexpr qreal pageSubtitle = 12;
};

// The page's heading: the category's icon and title, its subtitle under them.
class PageHeader final : public QWidget
{
public:
    PageHeader(ReportCategory category, QWidget *parent)
        : QWidget(parent)
        , m_category(category)
    {
        const qreal title = Painting::textSize(EnumText::label(category), titleFont()).height();
        const qreal subtitle
            = Painting::textSize(ReportCategories::subtitle(category), subtitleFont()).height();
        setFixedHeight(int(std::ceil(std::max(title, SheetMetrics::pageIcon) + 4 + subtitle + 6)));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal line
            = std::max(Painting::textSize(EnumText::label(m_category), titleFont()).height(),
                SheetMetrics::pageIcon);
        const qreal s = SheetMetrics::pageIcon;
        Painting::paintSymbol(painter, QRectF(0, (line - s) / 2, s, s), EnumText::icon(m_category),
            color(m_category), QFont::Bold);
        painter.setFont(titleFont());
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(s + 8, 0, width() - s - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
            EnumText::label(m_category));
        painter.setFont(subtitleFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(0, line + 4, width(), height() - line - 4 - 6),
            Qt::AlignLeft | Qt::AlignVCenter, ReportCategories::subtitle(m_category));
    }

private:
    static QFont titleFont() { return Painting::font(SheetMetrics::pageTitle, QFont::Bold); }
    static QFont subtitleFont() { return Painting::font(SheetMetrics::pageSubtitle); }

    ReportCategory m_category;
};

} // namespace

SystemReportSheet::SystemReportSheet(
    DetailedSystemReportService &service, ReportCategory initialCategory, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_service(&service)
    , m_selected(initialCategory)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("系统详细报告"));
    setMinimumSize(SheetMetrics::minimumWidth, SheetMetrics::minimumHeight);
    QSize size(SheetMetrics::idealWidth, SheetMetrics::idealHeight);
    if (parent && parent->window())
        size = size.boundedTo(parent->window()->size()).expandedTo(minimumSize());
    resize(size);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_header = new SystemReportHeaderBar(this);
    column->addWidget(m_header);
    column->addWidget(new DividerLine(this));

    auto *main = new QHBoxLayout;
    main->setSpacing(0);
    column->addLayout(main, 1);

    auto *navigationBack = new FilledWidget([] { return Theme::contentBackground(); }, this);
    navigationBack->setFixedWidth(220);
    m_navigation = new SystemReportNavigation;
    auto *navigationScroll
        = transparentScrollArea(m_navigation, navigationBack, ScrollBars::hidden);
    auto *navigationLayout = new QVBoxLayout(navigationBack);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    navigationLayout->addWidget(navigationScroll);
    main->addWidget(navigationBack);
    main->addWidget(new DividerLine(this, Qt::Vertical));

    auto *contentBack = new FilledWidget([] { return Theme::panelBackground(); }, this);
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(SheetMetrics::contentPadding, SheetMetrics::contentPadding,
        SheetMetrics::contentPadding, SheetMetrics::contentPadding);
    contentColumn->setSpacing(0);
    m_page = new QWidget(content);
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(SheetMetrics::contentSpacing);
    contentColumn->addWidget(m_page);
    m_results = new SystemReportSearchResults(content);
    m_results->hide();
    contentColumn->addWidget(m_results);
    contentColumn->addStretch(1);
    m_contentArea = transparentScrollArea(content, contentBack);
    auto *contentLayout = new QVBoxLayout(contentBack);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_contentArea);
    main->addWidget(contentBack, 1);

    m_noticeView = new SystemReportNotice(this);

    connect(m_header, &SystemReportHeaderBar::searchTextChanged, this,
        &SystemReportSheet::setSearchText);
    connect(m_header, &SystemReportHeaderBar::copyRequested, this,
        &SystemReportSheet::copyMarkdownReport);
    connect(m_header, &SystemReportHeaderBar::resampleRequested, this,
        &SystemReportSheet::resampleReport);
    connect(m_header, &SystemReportHeaderBar::doneRequested, this, &QDialog::accept);
    connect(m_navigation, &SystemReportNavigation::categoryClicked, this,
        &SystemReportSheet::selectCategory);
    connect(
        m_results, &SystemReportSearchResults::copyRequested, this, &SystemReportSheet::copyItem);
    connect(&service, &DetailedSystemReportService::reportChanged, this, [this] {
        // Several changes of one turn (a fast stage and a merge) show once.
        if (m_refreshPending)
            return;
        m_refreshPending = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshPending = false;
            refresh();
        });
    });
    connect(&service, &DetailedSystemReportService::loadingChanged, this,
        [this](bool loading) { m_header->setLoading(loading); });

    m_navigation->setSelected(m_selected);
    refresh();
    Painting::repaintOnThemeChange(this);
}

SystemReportSheet *SystemReportSheet::present(
    DetailedSystemReportService &service, ReportCategory category, QWidget *parent)
{
    auto *sheet = new SystemReportSheet(service, category, parent ? parent->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

QList<SystemReportSectionCard *> SystemReportSheet::sectionCards() const
{
    return m_page->findChildren<SystemReportSectionCard *>(Qt::FindDirectChildrenOnly);
}

void SystemReportSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_service)
        m_service->loadReport(false);
}

void SystemReportSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_noticeView->place();
}

void SystemReportSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    // A frameless window needs an edge of its own against what lies behind it.
    painter.setPen(QPen(Theme::strongBorder(), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SystemReportSheet::selectCategory(ReportCategory category)
{
    m_selected = category;
    m_navigation->setSelected(category);
    if (!m_header->searchField()->text().isEmpty())
        m_header->searchField()->clear(); // comes back through setSearchText
    else
        refresh();
    m_contentArea->verticalScrollBar()->setValue(0);
}

void SystemReportSheet::setSearchText(const QString &text)
{
    m_searchText = text;
    refresh();
}

int SystemReportSheet::categoryMatchCount(ReportCategory category) const
{
    return m_service ? ::categoryMatchCount(m_service->report(), category, m_searchText) : 0;
}

void SystemReportSheet::refresh()
{
    if (!m_service)
        return;
    m_header->setMachineLine(SystemReportSheetState::machineLine(m_service->report()));
    QList<int> counts;
    for (ReportCategory category : EnumText::values<ReportCategory>())
        counts.append(categoryMatchCount(category));
    m_navigation->setSearch(m_searchText, counts);
    if (isSearching())
        showSearchResults();
    else
        showCategoryPage();
}

void SystemReportSheet::showCategoryPage()
{
    m_results->hide();
    const QList<ReportSection> sections = m_service->report().sections(m_selected);
    while (QLayoutItem *item = m_pageLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_pageLayout->addWidget(new PageHeader(m_selected, m_page));
    for (const ReportSection &section : sections) {
        auto *card = new SystemReportSectionCard(section, m_page);
        connect(card, &SystemReportSectionCard::copyRequested, this, &SystemReportSheet::copyItem);
        m_pageLayout->addWidget(card);
    }
    m_page->show();
}

void SystemReportSheet::showSearchResults()
{
    m_page->hide();
    m_results->setResults(m_searchText, m_service->report().searchItems(m_searchText));
    m_results->show();
}

void SystemReportSheet::copyItem(const ReportItem &item)
{
    QGuiApplication::clipboard()->setText(item.copiedText());
    showCopiedNotice(SystemReportSheetState::copiedNotice(item));
}

void SystemReportSheet::copyMarkdownReport()
{
    if (!m_service)
        return;
    QGuiApplication::clipboard()->setText(m_service->report().markdownReport());
    showCopiedNotice(QStringLiteral("已将完整系统报告 (Markdown) 复制到剪贴板！"));
}

void SystemReportSheet::resampleReport()
{
    if (m_service)
        m_service->loadReport(true);
    showCopiedNotice(QStringLiteral("已触发重新采样深度系统报告"));
}

void SystemReportSheet::showCopiedNotice(const QString &text)
{
    m_notice.show(text);
    m_noticeView->present(text);
    // Each showing ends its own text only: a later text outlives an earlier showing's time.
    QTimer::singleShot(SystemReportSheetState::kNoticeMs, this, [this, text] {
        if (m_notice.expire(text))
            m_noticeView->present(std::nullopt);
    });
}

#pragma once

#include "features/systeminfo/ReportCategory.h"
#include "features/systeminfo/ReportSection.h"
#include "features/systeminfo/SystemReportSheetState.h"

#include <QDialog>
#include <QPointer>

class DetailedSystemReportService;
class QScrollArea;
class QVBoxLayout;
class SystemReportHeaderBar;
class SystemReportNavigation;
class SystemReportNotice;
class SystemReportSearchResults;
class SystemReportSectionCard;

// The detailed system report as a window-modal sheet of its own frame: the header bar, the
// category navigation beside the content column (the selected category's section cards, or the
// search results while a search is typed) and the bottom notice of its copies. It reads the
// service it is given, which outlives it, and asks it for a load when it comes on screen.
class SystemReportSheet final : public QDialog
{
    Q_OBJECT

public:
    SystemReportSheet(DetailedSystemReportService &service, ReportCategory initialCategory,
        QWidget *parent = nullptr);

    // Opens a sheet over parent's window on category; it goes when it closes.
    static SystemReportSheet *present(
        DetailedSystemReportService &service, ReportCategory category, QWidget *parent);

    ReportCategory selectedCategory() const { return m_selected; }
    const QString &searchText() const { return m_searchText; }
    bool isSearching() const { return !m_searchText.isEmpty(); }
    const std::optional<QString> &noticeText() const { return m_notice.text(); }

    void selectCategory(ReportCategory category);
    void showCopiedNotice(const QString &text);
    void copyMarkdownReport();
    void resampleReport();
    void copyItem(const ReportItem &item);
    int categoryMatchCount(ReportCategory category) const;

    SystemReportHeaderBar *headerBar() const { return m_header; }
    SystemReportNavigation *navigation() const { return m_navigation; }
    SystemReportSearchResults *searchResults() const { return m_results; }
    QList<SystemReportSectionCard *> sectionCards() const;
    QScrollArea *contentArea() const { return m_contentArea; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setSearchText(const QString &text);
    void refresh();
    void showCategoryPage();
    void showSearchResults();

    QPointer<DetailedSystemReportService> m_service;
    ReportCategory m_selected;
    QString m_searchText;
    SystemReportSheetState::Notice m_notice;
    SystemReportHeaderBar *m_header = nullptr;
    SystemReportNavigation *m_navigation = nullptr;
    QScrollArea *m_contentArea = nullptr;
    QWidget *m_page = nullptr; // the category page, rebuilt when it changes
    QVBoxLayout *m_pageLayout = nullptr;
    SystemReportSearchResults *m_results = nullptr;
    SystemReportNotice *m_noticeView = nullptr;
    bool m_refreshPending = false;
};

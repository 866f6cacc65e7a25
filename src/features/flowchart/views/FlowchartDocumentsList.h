#pragma once

#include "features/flowchart/FlowchartDocument.h"

#include "core/ui/DocumentListSidebar.h"

class FlowchartViewModel;

// The "文档列表" tab of the flowchart sidebar: "全部流程图" with "新建", the search box, and one
// row per stored chart that matches the search ("暂无流程图" when there is none, "未找到匹配流程图"
// when none matches; while the list is read, that it loads). A click opens a chart; the context
// menu renames it in place, copies it or deletes it.
class FlowchartDocumentsList final : public DocumentListSidebar
{
    Q_OBJECT

public:
    explicit FlowchartDocumentsList(FlowchartViewModel &viewModel, QWidget *parent = nullptr);

    // The rows the list shows: every document for a blank search, else those whose title holds
    // the search text as typed, ignoring case.
    static QList<FlowchartSummary> filteredDocuments(
        const QList<FlowchartSummary> &documents, const QString &searchText);

    QString emptyStateText() const override;
    QMenu *buildMenu(const QString &id, QWidget *parent) override;

protected:
    int documentCount() const override;
    bool isLoading() const override;
    QList<Entry> shownEntries() const override;
    QString openDocumentId() const override;
    QString searchText() const override;
    void openDocument(const QString &id) override;
    void renameDocument(const QString &id, const QString &name) override;

private:
    FlowchartViewModel &m_viewModel;
};

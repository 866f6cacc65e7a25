#pragma once

#include "features/flowchart/FlowchartDocument.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class FlowchartDocumentsList;
class FlowchartViewModel;
class PaintedButton;
class QLineEdit;
class QStackedWidget;

// The 230-point panel at the left of the flowchart page: the tabs "文档列表" (every stored chart
// with search, creation, opening, renaming in place, copying and deleting) and "图形库" (one
// entry per shape; a click adds that shape to the open chart). While no chart is open the
// documents tab shows, whichever tab was chosen: the shapes would have nothing to go into.
class FlowchartSidebarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 230;

    explicit FlowchartSidebarView(FlowchartViewModel &viewModel, QWidget *parent = nullptr);

    FlowchartDocumentsList *documentsList() const { return m_documents; }
    // The tab shown: the chosen one, or the documents while no chart is open.
    FlowchartSidebarTab shownTab() const;
    QLineEdit *searchField() const;
    // The rows as listed now, by document id.
    QStringList listedIds() const;
    const std::optional<QString> &renamingDocumentId() const;
    // The rename field of the row in rename mode, while that row is listed.
    QLineEdit *renameField() const;
    void startRename(const FlowchartDocument &document);
    void commitRename();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QWidget *buildShapesTab();

    FlowchartViewModel &m_viewModel;
    CoalescedWork m_refresh;
    QList<PaintedButton *> m_tabs;
    QStackedWidget *m_pages = nullptr;
    FlowchartDocumentsList *m_documents = nullptr;
};

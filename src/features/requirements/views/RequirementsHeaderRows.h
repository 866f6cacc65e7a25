#pragma once

#include "features/requirements/RequirementsRowItem.h"

#include <QRectF>
#include <QWidget>

class RequirementsViewModel;

// One row widget of the requirements board. The board keeps a few of each kind and binds them
// to whichever rows are in view, so a row widget shows any row of its kind given to bind().
class BoardRowWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void bind(const RequirementsRowItem &row) = 0;
    const RequirementsRowItem &row() const { return m_row; }

    // The fixed height of every row of a kind (points).
    static int rowHeight(RequirementsRowItem::Kind kind);

protected:
    RequirementsRowItem m_row;
};

// The header of a top-level category: chevron, folder and name fold the category; done/total
// with a 48-point progress bar; "加需求" opens the new-issue sheet; the context menu opens the
// category management sheet.
class CategoryHeaderRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    CategoryHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

    QRectF collapseButtonRect() const;
    QRectF addButtonRect() const;
    QRectF progressFillRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    RequirementsViewModel &m_viewModel;
    bool m_addHovered = false;
};

// The header of a subcategory: chevron, folder and name fold it; done/total without a bar; the
// same context menu as the category header.
class SubcategoryHeaderRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    SubcategoryHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

    QRectF collapseButtonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    RequirementsViewModel &m_viewModel;
};

// The header of the uncategorised section: folds it; no context menu.
class UncategorizedHeaderRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    UncategorizedHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

    QRectF collapseButtonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RequirementsViewModel &m_viewModel;
};

// The header of a status group (the status badge without its menu and the count) or of a
// priority group (the priority badge, its title and the count). Display only.
class GroupHeaderRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    explicit GroupHeaderRowView(QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "暂无需求" under an expanded subcategory without issues, 52 points in.
class SubcategoryEmptyRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    explicit SubcategoryEmptyRowView(QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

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

    // Shows the row (and repaints).
    virtual void bind(const RequirementsRowItem &row);
    const RequirementsRowItem &row() const { return m_row; }

    // The fixed height of every row of a kind (points).
    static int rowHeight(RequirementsRowItem::Kind kind);

protected:
    RequirementsRowItem m_row;
};

// A header that folds what is under it: a left click inside collapseButtonRect() (its chevron,
// symbol and name) folds or unfolds.
class FoldingHeaderRowView : public BoardRowWidget
{
    Q_OBJECT

public:
    virtual QRectF collapseButtonRect() const = 0;

protected:
    FoldingHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent);
    virtual void toggleCollapsed() = 0;
    void mouseReleaseEvent(QMouseEvent *event) override;

    RequirementsViewModel &m_viewModel;
};

// The header of a top-level category: chevron, folder and name fold the category; done/total
// with a 48-point progress bar; "加需求" opens the new-issue sheet; the context menu opens the
// category management sheet.
class CategoryHeaderRowView final : public FoldingHeaderRowView
{
    Q_OBJECT

public:
    CategoryHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    QRectF collapseButtonRect() const override;
    QRectF addButtonRect() const;
    QRectF progressFillRect() const;

protected:
    void toggleCollapsed() override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_addHovered = false;
};

// The header of a subcategory: chevron, folder and name fold it; done/total without a bar; the
// same context menu as the category header.
class SubcategoryHeaderRowView final : public FoldingHeaderRowView
{
    Q_OBJECT

public:
    SubcategoryHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    QRectF collapseButtonRect() const override;

protected:
    void toggleCollapsed() override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The header of the uncategorised section: folds it; no context menu.
class UncategorizedHeaderRowView final : public FoldingHeaderRowView
{
    Q_OBJECT

public:
    UncategorizedHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    QRectF collapseButtonRect() const override;

protected:
    void toggleCollapsed() override;
    void paintEvent(QPaintEvent *event) override;
};

// The header of a status group (the status badge without its menu and the count) or of a
// priority group (the priority badge, its title and the count). Display only.
class GroupHeaderRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    explicit GroupHeaderRowView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "暂无需求" under an expanded subcategory without issues, 52 points in.
class SubcategoryEmptyRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    explicit SubcategoryEmptyRowView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include "platform/CoalescedWork.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

template<typename Item, typename Key> class KeyedListModel;
class EmptyStateView;
class PaintedButton;
class QListView;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class UIDesignLayerTreeView;
class UIDesignViewModel;

// The panel left of the design canvas, 240 points wide: a switcher of three tabs over the layer
// tree with its bar of arrangement actions, the assets (device frame presets and quick
// components) and the list of designs (create, open, delete after a question). It holds no
// design data: it reads the view model and changes it only through its operations, refreshing
// once per turn of the event loop after published changes. The tree's collapse and rename state
// belong to the panel and are dropped when it is hidden.
class UIDesignLayersSidebarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 240;

    explicit UIDesignLayersSidebarView(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    UIDesignLayerTreeView *tree() const { return m_tree; }
    QWidget *actionBar() const { return m_actionBar; }
    EmptyStateView *emptyState() const { return m_empty; }
    PaintedButton *tabButton(int index) const { return m_tabs.value(index); }
    PaintedButton *actionButton(int index) const { return m_actions.value(index); }
    // A design as the documents tab lists it.
    struct DocumentRow
    {
        QString id;
        QString title;
        int count = 0; // of its elements, nested ones included
        bool isCurrent = false;
        bool isDeletable = false; // shows the delete button

        bool operator==(const DocumentRow &) const = default;
    };
    // The rows of the documents tab, in list order (read while that tab shows), and the list
    // that paints them.
    const QList<DocumentRow> &documentRows() const;
    QListView *documentList() const { return m_documentList; }
    // Where a row's delete button lies in it.
    static QRectF deleteButtonRect(const QRectF &row);
    PaintedButton *createDocumentButton() const { return m_createButton; }
    const QList<PaintedButton *> &presetRows() const { return m_presetRows; }
    const QList<PaintedButton *> &componentCards() const { return m_componentCards; }
    void refreshNow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    QWidget *buildTabBar();
    QWidget *buildLayersTab();
    QWidget *buildAssetsTab();
    QWidget *buildDocumentsTab();
    void refreshDocumentRows();

    UIDesignViewModel &m_viewModel;
    CoalescedWork m_refresh;
    QList<PaintedButton *> m_tabs;
    QWidget *m_tabStrip = nullptr;
    QWidget *m_selectedTab = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_layersBody = nullptr;
    QWidget *m_actionBar = nullptr;
    QList<PaintedButton *> m_actions;
    UIDesignLayerTreeView *m_tree = nullptr;
    EmptyStateView *m_empty = nullptr;
    QScrollArea *m_assetsScroll = nullptr;
    QList<PaintedButton *> m_presetRows;
    QList<PaintedButton *> m_componentCards;
    PaintedButton *m_createButton = nullptr;
    KeyedListModel<DocumentRow, QString> *m_documents = nullptr;
    QListView *m_documentList = nullptr;
};

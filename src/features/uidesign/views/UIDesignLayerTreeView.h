#pragma once

#include "features/uidesign/UIDesignLayerTree.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class UIDesignViewModel;

// The layer tree of the open design: one painted row per listed element (chevron, type symbol,
// name, lock and eye buttons), children indented 14 points under their frame or group, the
// last-drawn first. Only the rows in view are painted, so a design of thousands of elements
// costs what one screen of rows costs. A click selects the element alone unless it is locked;
// a double click on the name renames it (Return stores the text as typed; Escape and leaving the
// field do nothing; renaming another row drops the first field). The tree keeps the collapse and
// rename state for the layers panel; resetState() drops it.
class UIDesignLayerTreeView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 27;
    static constexpr int rowSpacing = 1;
    static constexpr int verticalInset = 4;
    static constexpr int indentPerLevel = 14;

    enum class Part { none, chevron, name, lock, visibility, row };

    explicit UIDesignLayerTreeView(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    // Reads the open design again.
    void reload();
    void resetState();

    const QList<UIDesignLayerTree::Row> &rows() const { return m_rows; }
    // The element of a listed row.
    const UIDesignElement *element(int row) const;
    int rowOf(const QString &id) const;
    // Where a part of a row lies in the viewport (empty for a chevron the row lacks).
    QRectF partRect(int row, Part part) const;
    // How many rows the last paint drew.
    int paintedRowCount() const { return m_paintedRows; }

    const QSet<QString> &collapsedContainerIds() const { return m_collapsed; }
    void toggleCollapsed(const QString &id);
    const std::optional<QString> &editingElementId() const { return m_editingId; }
    const QString &editingElementName() const { return m_editingName; }
    void startRename(const QString &id);
    QLineEdit *renameField() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::pair<int, Part> hit(QPointF point) const;
    void click(int row, Part part);
    void commitRename();
    void updateScrollRange();
    void placeEditor();
    // Reads the design again when its element list was replaced since the last reading (the
    // panel's refresh comes a turn later): a paint always shows the design as it is.
    void ensureCurrent();

    UIDesignViewModel &m_viewModel;
    QList<UIDesignLayerTree::Row> m_rows;
    QStringList m_rowIds; // the element of each row when it was read: clicks act on what shows
    QSet<QString> m_collapsed;
    std::optional<QString> m_editingId;
    QString m_editingName;
    QLineEdit *m_editor = nullptr;
    int m_paintedRows = 0;
    const UIDesignElement *m_readElements = nullptr;
    qsizetype m_readCount = -1;
};

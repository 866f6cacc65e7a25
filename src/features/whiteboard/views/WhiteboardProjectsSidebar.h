#pragma once

#include "features/whiteboard/WhiteboardRecords.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

#include <optional>

class DocumentSearchField;
class EmptyStateView;
class PaintedButton;
class QLineEdit;
class QMenu;
class QVBoxLayout;
class WhiteboardViewModel;

// One board in the sidebar: an icon tile, the name (or its inline rename field) over the card
// count, the connector count when there are any, and the age of the last change; the open board
// is marked. A click anywhere outside the rename field is clicked().
class WhiteboardProjectRow final : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QString name;
        qint64 cardCount = 0;
        qint64 connectorCount = 0;
        QString time; // "3分钟前"
        bool isCurrent = false;
    };

    WhiteboardProjectRow(const QString &id, QWidget *parent);

    const QString &id() const { return m_id; }
    const Look &look() const { return m_look; }
    void setLook(const Look &look);
    // The statistics line as shown, parts joined by " • ".
    QString statisticsText() const;

    void startRename(const QString &text);
    void endRename();
    bool isRenaming() const;
    QLineEdit *renameField() const { return m_rename; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();
    void contextMenuRequested(const QPoint &globalPosition);
    void renameCommitted(const QString &text); // Return in the rename field

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRectF titleRect() const;

    QString m_id;
    Look m_look;
    QLineEdit *m_rename = nullptr;
    bool m_pressed = false;
};

// The list of boards at the left of the whiteboard page, 230 wide: a header with the number of
// boards and "新建" (the new board sheet), the search box, one row per board whose name or
// description matches (or the empty state), and "打开 base 目录" at the foot. A click opens a
// board; the context menu renames it in place, copies it, shows its folder or deletes it (after
// the page's confirmation). Its only state is the inline rename.
class WhiteboardProjectsSidebar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 230;

    explicit WhiteboardProjectsSidebar(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);

    DocumentSearchField *searchField() const { return m_search; }
    PaintedButton *newButton() const { return m_new; }
    PaintedButton *baseFolderButton() const { return m_baseFolder; }
    QList<WhiteboardProjectRow *> rows() const { return m_rows; }
    WhiteboardProjectRow *row(const QString &id) const;
    bool isEmptyStateShown() const;
    QString emptyStateText() const;
    QString countText() const;
    const std::optional<QString> &renamingProjectId() const { return m_renamingId; }

    // The context menu of a row, built (tests trigger its actions).
    QMenu *buildMenu(const QString &id, QWidget *parent);
    void startRename(const QString &id);
    void commitRename(const QString &text);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WhiteboardViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    PaintedButton *m_new = nullptr;
    PaintedButton *m_count = nullptr;
    DocumentSearchField *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    EmptyStateView *m_empty = nullptr;
    PaintedButton *m_baseFolder = nullptr;
    QWidget *m_footer = nullptr;
    QList<WhiteboardProjectRow *> m_rows;
    std::optional<QString> m_renamingId;
};

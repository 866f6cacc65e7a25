#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

#include <QImage>
#include <QWidget>

class QMenu;

// One card of the downloads grid: the thumbnail (an image's picture once it arrived, else the
// file's icon), the name and the size, drawn by the card's state (multi-selected, selected,
// hovered). A plain click selects, and a second one within 0.35 s opens; with Shift held it
// extends the range; in selection mode it toggles. Under the pointer the card shows its quick
// bar and its checkbox; a secondary click opens its menu. The card decides nothing about files:
// it reports each action.
class FileGridCard final : public QWidget
{
    Q_OBJECT

public:
    struct State
    {
        DownloadItem item;
        bool isSelected = false;
        bool isSelectionMode = false;
        bool isMultiSelected = false;
        int multiSelectedCount = 0;
    };

    static constexpr int kMargin = 5; // room for the shadow around the 122 × 132 card

    explicit FileGridCard(QWidget *parent = nullptr);

    // Another entry than before starts the card over (hover kept, thumbnail and click time not).
    void setState(const State &state);
    const State &state() const { return m_state; }
    const DownloadItem &item() const { return m_state.item; }
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }

    // The click rule at a time in seconds (the mouse passes the current time).
    void click(double now, bool shift);
    // The checkbox's press.
    void pressCheckbox(bool shift);
    // What the card shows now (tests and the probe).
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool showsCheckbox() const;
    bool showsQuickBar() const;
    QList<DownloadActionEntry> quickBar() const;
    QRectF quickButtonRect(int index) const;
    QRectF checkboxRect() const;
    // Fills menu with the card's context menu; each entry reports its action.
    void fillMenu(QMenu &menu);

    QSize sizeHint() const override;

signals:
    void selectRequested();
    void doubleClickRequested();
    void toggleRequested();
    void shiftRequested();
    void actionRequested(DownloadItemAction action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRectF cardRect() const;
    QRectF baseRect() const;
    void loadThumbnail();

    State m_state;
    bool m_hovered = false;
    QImage m_thumbnail;
    DownloadClickPairing m_clicks;
};

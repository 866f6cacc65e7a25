#pragma once

#include "features/downloads/views/FileGridCard.h"

#include <QWidget>

class QMenu;

// One row of the downloads list: the checkbox or the file icon, the name with its category tag,
// the date, the size, the quick buttons (under the pointer or selected) and the kind button, on a
// fill by its state. Its clicks follow the grid card's rule; it reports every action and decides
// nothing about files.
class DownloadItemRow final : public QWidget
{
    Q_OBJECT

public:
    using State = FileGridCard::State;
    static constexpr int kHeight = 34;

    explicit DownloadItemRow(QWidget *parent = nullptr);

    void setState(const State &state);
    const State &state() const { return m_state; }
    const DownloadItem &item() const { return m_state.item; }

    void click(double now, bool shift);
    void pressCheckbox(bool shift);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool showsCheckbox() const;
    bool showsQuickButtons() const;
    QRectF checkboxRect() const;
    QRectF kindButtonRect() const;
    QRectF quickButtonRect(int index) const;
    void fillMenu(QMenu &menu);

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
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRectF stripRect() const;
    QSizeF kindButtonSize() const;

    State m_state;
    bool m_hovered = false;
    DownloadClickPairing m_clicks;
};

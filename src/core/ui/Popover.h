#pragma once

#include "platform/CoalescedWork.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

// A panel that floats next to the button that opened it, as a popover: a frameless Qt::Popup
// (a click outside or Escape closes it) in the popup look (PopupLook). It opens below its anchor,
// centred on it, or above when the window has no room below, never covering the anchor while the
// window has room; it stays inside the anchor's window and follows the anchor whenever the window
// or anything around the anchor moves or changes size, until it closes. A subclass lays out its
// content in a layout of its own, whose margins are the padding inside the card.
class Popover : public QWidget
{
    Q_OBJECT

public:
    explicit Popover(QWidget *parent = nullptr);
    ~Popover() override;

    // Shows the popover for anchor (null: centred on the primary screen).
    void showFor(QWidget *anchor);
    QWidget *anchor() const { return m_anchor; }

    // The card's width: the popover's window is wider by the room for its shadow.
    void setCardWidth(int width);
    // The card inside this widget, and in global coordinates.
    QRect cardRect() const;
    QRect globalCardRect() const;

    // Where a card of this size goes for an anchor, both in global coordinates, inside bounds
    // (the anchor's window): below the anchor (gap apart) centred on it, else above it, else on
    // the side with more room; always inside bounds where it fits.
    static QRect placeCard(const QSize &card, const QRect &anchor, const QRect &bounds, int gap);
    static constexpr int kAnchorGap = 6;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void follow(QWidget *anchor);
    void stopFollowing();

    QPointer<QWidget> m_anchor;
    QList<QPointer<QWidget>> m_watched; // the anchor and its ancestors up to its window
    CoalescedWork m_reposition;
};

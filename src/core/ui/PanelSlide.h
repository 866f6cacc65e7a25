#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// The place of a side panel in its page's layout: it shows the panel at its full width or not at
// all, and on request slides it in from its edge of the page while it fades in, and out the same
// way (0.2 s unless set, ease in-out). The panel keeps its width while it slides: the holder's
// width runs between 0 and the panel's and clips it. Closed, the holder (and so the panel) is
// hidden.
class PanelSlide final : public QWidget
{
    Q_OBJECT

public:
    enum class Edge { leading, trailing };
    static constexpr int durationMs = 200;

    // Takes the panel as its child; put the holder where the panel would go.
    PanelSlide(QWidget *panel, int panelWidth, Edge edge, QWidget *parent);

    QWidget *panel() const { return m_panel; }
    bool isOpen() const { return m_open; }
    // Opens or closes the panel, sliding from where it is now when animated, else at once.
    void setOpen(bool open, bool animated);
    bool isAnimating() const;
    // The length of a whole slide (durationMs unless set).
    void setDuration(int ms) { m_durationMs = ms; }
    // Ends a running slide at its end.
    void finish();
    // How far the panel is in: 0 closed, 1 open.
    qreal amount() const { return m_amount; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(qreal amount);
    void placePanel();

    QWidget *m_panel = nullptr;
    int m_panelWidth = 0;
    int m_durationMs = durationMs;
    Edge m_edge = Edge::leading;
    bool m_open = true;
    qreal m_amount = 1;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_animation = nullptr;
};

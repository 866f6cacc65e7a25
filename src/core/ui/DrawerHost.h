#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// The overlay of a page's detail drawer: over the page area a dimming layer (black, 8 % unless the
// page says otherwise) that
// carries the drawer's shadow and closes the drawer when clicked, and the drawer itself, the full
// height of the area at its right edge, sliding in and out over 0.22 s while it fades in and out.
// The host owns the drawer it presents and deletes it once it has slid out.
class DrawerHost final : public QObject
{
    Q_OBJECT

public:
    // area: the widget the overlay covers. content: the page's own content, kept filling the area
    // (may be null). width: the drawer's width for a width of the area.
    DrawerHost(QWidget *area, QWidget *content, std::function<int(int areaWidth)> width);
    ~DrawerHost() override;

    // A click on the dimming layer.
    std::function<void()> onDimClicked;
    // The black's opacity over the area while the drawer is fully in.
    qreal dimOpacity = 0.08;
    // Told the new width when the area's size changes it, before the drawer is placed.
    std::function<void(QWidget *drawer, int width)> onDrawerWidthChanged;

    // Slides drawer in (it becomes a child of the area); a drawer still sliding out goes at once.
    void present(QWidget *drawer);
    // Slides the drawer out and deletes it.
    void dismiss();
    // Ends a running slide at once (screenshots and tests).
    void finishAnimations();

    QWidget *drawer() const { return m_drawer; }
    bool isShown() const { return m_shown; }
    QWidget *dimLayer() const { return m_dim; }
    int drawerWidth() const;
    qreal progress() const { return m_progress; } // 0 out, 1 fully in

    // Places content, dimming layer and drawer for the area's current size and the slide.
    void layout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slideTo(qreal end);
    void removeDrawer();

    QWidget *m_area;
    QPointer<QWidget> m_content;
    std::function<int(int)> m_width;
    QWidget *m_dim;
    QPointer<QWidget> m_drawer;
    QVariantAnimation *m_animation;
    qreal m_progress = 0;
    bool m_shown = false;
    int m_lastWidth = -1;
};

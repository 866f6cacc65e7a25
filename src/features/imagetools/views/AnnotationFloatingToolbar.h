#pragma once

#include "features/imagetools/AnnotationToolbarModel.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;

// The dark bar that floats over the selected annotation: its kind, the controls of its tool and
// delete, painted white on black whatever the theme. It shows a row of AnnotationToolbarModel
// and reports the action of each click together with the button that was clicked (the anchor of
// the popover it may open). Its size includes the room of its shadow.
class AnnotationFloatingToolbar final : public QWidget
{
    Q_OBJECT

public:
    explicit AnnotationFloatingToolbar(QWidget *parent = nullptr);

    void setItems(const QList<AnnotationToolbarItem> &items);
    const QList<AnnotationToolbarItem> &items() const { return m_items; }
    // The control of that kind, if the bar shows one.
    QWidget *control(AnnotationToolbarItem::Kind kind) const;
    // Places the bar's card (without its shadow room) centred on a point of the parent, moved
    // sideways as far as needed to stay within 0...boundsWidth when it is narrower than that.
    void centreOn(QPointF point, qreal boundsWidth);

signals:
    void actionRequested(const CanvasAction &action, QWidget *control);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeControl(int index);

    QList<AnnotationToolbarItem> m_items;
    QHBoxLayout *m_row;
    QList<QWidget *> m_controls;
    QHash<int, QPointer<QWidget>> m_byKind;
};

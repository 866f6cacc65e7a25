#pragma once

#include "features/downloads/DownloadItemActions.h"

#include <QWidget>

class PaintedButton;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The floating bar of a multi-selection on the downloads page (the list and grid's, and the
// gallery's own): a black capsule at 85 % with its shadow, the count, the image tools' three
// sends and the clear button, resting 20 points above the bottom of the area it floats over. It
// slides in from the bottom while it fades in, and out the same way; a hidden bar keeps the count
// it showed.
class DownloadSendBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 200;

    // tooltips: of the batch, stitch and image-to-PDF buttons.
    DownloadSendBar(const QStringList &tooltips, QWidget *area);

    void setCountText(const QString &text);
    const QString &countText() const { return m_countText; }
    // Shows or hides the bar, sliding when animated.
    void setShown(bool shown, bool animated);
    bool isShown() const;
    // Places the bar in its area (after the area's size changed).
    void place();
    // The button of a send; null for an action the bar has no button for.
    PaintedButton *button(DownloadItemAction send) const;
    PaintedButton *clearButton() const { return m_clear; }

signals:
    void sendRequested(DownloadItemAction send);
    void clearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_area = nullptr;
    QString m_countText;
    PaintedButton *m_count = nullptr;
    QList<PaintedButton *> m_sends;
    QList<DownloadItemAction> m_actions; // of m_sends, in order
    PaintedButton *m_clear = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_animation = nullptr;
    qreal m_progress = 0;
};

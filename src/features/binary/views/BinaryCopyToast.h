#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

// The preview's own copy toast: a black capsule at 85 % with a green check and the message in
// white, centred 64 above the bottom of its parent. It slides up from the bottom edge while
// fading in when a message is set, and back down while fading out when it is cleared.
class BinaryCopyToast final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBottomMargin = 64;
    static constexpr int kAnimationMs = 300;

    explicit BinaryCopyToast(QWidget *parent);

    // Shows message, or hides the toast for none (an empty text).
    void setMessage(const QString &message);
    QString message() const { return m_message; }
    // Whether a message is shown (also while it slides in).
    bool isShowing() const { return m_showing; }
    // Places the toast in its parent.
    void place();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
    bool m_showing = false;
    qreal m_progress = 0; // 0: hidden below, 1: in place
    QVariantAnimation *m_animation = nullptr;
};

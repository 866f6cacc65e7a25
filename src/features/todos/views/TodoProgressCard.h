#pragma once

#include <QWidget>

class QVariantAnimation;

// "今日达成": the share of today's to-dos that are done, as a whole percentage, a bar with the
// accent-to-warning gradient, and a line of encouragement.
class TodoProgressCard final : public QWidget
{
    Q_OBJECT

public:
    explicit TodoProgressCard(QWidget *parent = nullptr);

    // ratio in 0...1; hasTodos: whether any to-do exists at all.
    void setProgress(double ratio, bool hasTodos);
    double ratio() const { return m_ratio; }
    QString percentText() const;
    QString messageText() const;
    void finishAnimation();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_ratio = 0;
    double m_shownRatio = 0; // animated towards m_ratio
    bool m_hasTodos = false;
    QVariantAnimation *m_animation = nullptr;
};

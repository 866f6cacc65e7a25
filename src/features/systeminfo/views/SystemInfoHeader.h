#pragma once

#include "features/systeminfo/SystemMetrics.h"

#include <QTimer>
#include <QWidget>

class PaintedButton;

// The header bar of the system information page: "设备参数" with its "Overview" tag over the
// machine line (model · chip · uptime), then the report button, the 1s / 3s / 5s selector, pause
// and refresh, whose symbol turns once each time a sampling pass starts. It shows what it is
// told and reports the user's choices.
class SystemInfoHeader final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int turnMs = 600;

    explicit SystemInfoHeader(QWidget *parent = nullptr);

    struct Content
    {
        QString modelName;
        QString chipName;
        QString uptimeText;
        SystemMonitorInterval interval = SystemMonitorInterval::normal;
        bool isPaused = false;
        bool isRefreshing = false;

        bool operator==(const Content &) const = default;
    };
    void setContent(const Content &content);
    const Content &content() const { return m_content; }

    // The option shown selected: none while paused.
    std::optional<SystemMonitorInterval> selectedInterval() const;
    qreal refreshTurn() const { return m_turn; } // degrees
    bool isTurning() const { return m_turnTimer.isActive(); }

    PaintedButton *reportButton() const { return m_report; }
    PaintedButton *intervalButton(SystemMonitorInterval interval) const;
    PaintedButton *pauseButton() const { return m_pause; }
    PaintedButton *refreshButton() const { return m_refresh; }

    QSize sizeHint() const override;

signals:
    void reportRequested();
    void intervalChosen(SystemMonitorInterval interval);
    void pauseToggled();
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshControls();

    Content m_content;
    PaintedButton *m_report = nullptr;
    QList<PaintedButton *> m_intervals;
    PaintedButton *m_pause = nullptr;
    PaintedButton *m_refresh = nullptr;
    QTimer m_turnTimer;
    qreal m_turn = 0;
};

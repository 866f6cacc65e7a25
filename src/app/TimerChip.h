#pragma once

#include <QString>
#include <QWidget>

// The top bar's chip for the running time entry: a green dot, the running clock and, when the
// entry has one, "· " and its description cut to one line. A click asks for the time tracker.
class TimerChip final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxDescriptionWidth = 160;

    explicit TimerChip(QWidget *parent = nullptr);

    void setContent(const QString &clock, const QString &description);
    QString clock() const { return m_clock; }
    QString description() const { return m_description; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_clock;
    QString m_description;
};

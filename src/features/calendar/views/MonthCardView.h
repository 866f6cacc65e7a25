#pragma once

#include <QDate>
#include <QRectF>
#include <QWidget>

#include <optional>

class CalendarViewModel;

// One month of the year view, painted as one widget 180 points high: the title with the count of
// the month's visible events, the weekday row and six rows of seven day cells, Monday first. A
// click on a day selects it (or clears the selection when it is selected); a click anywhere else
// on the card is left to the page, which clears the selected day. Hovering a day shows its
// events' titles. Everything it shows comes from the view model's lists of the current state.
class MonthCardView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 180;

    MonthCardView(CalendarViewModel &viewModel, int month, QWidget *parent = nullptr);

    int month() const { return m_month; }
    // The day cell at a point, and the rectangle of a day (tests click it).
    std::optional<QDate> dayAt(QPointF point) const;
    QRectF dayRect(QDate day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRectF cellRect(int index) const;
    qreal gridTop() const;

    CalendarViewModel &m_viewModel;
    int m_month;
};

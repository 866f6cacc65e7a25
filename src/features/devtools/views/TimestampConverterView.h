/*
 * Declares a widget that keeps its data in a TimestampToolModel and holds plain pointers to the
 * controls it shows. Qt and project types are only forward declared here, so a caller that works
 * with an accessor's result has to include that type's own header. The accessors hand out the live
 * widgets and not copies, so a change made through them acts on the view itself.
 */
#pragma once

#include <QList>
#include <QWidget>

class KeloState;
class PaintedButton;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class TimestampToolModel;

namespace DevToolsLook {
class ModeSwitch;
class ResultRow;
} // namespace DevToolsLook

// The timestamp converter: the live clock card, timestamp to date, date to timestamp and the
// common durations. Its one-second clock runs only while it is shown.
class TimestampConverterView final : public QWidget
{
    Q_OBJECT

public:
    explicit TimestampConverterView(KeloState &state, QWidget *parent = nullptr);
    ~TimestampConverterView() override;

    TimestampToolModel &model() { return *m_model; }
    QTimer *clockTimer() const { return m_timer; }
    QLineEdit *timestampField() const { return m_timestampField; }
    QLineEdit *dateField() const { return m_dateField; }
    QLabel *dateError() const { return m_dateError; }
    QDateTimeEdit *datePicker() const { return m_datePicker; }
    DevToolsLook::ModeSwitch *dateModeSwitch() const { return m_dateMode; }
    // The list accessors return a reference to the view's own list, so a caller sees later changes
    // to it and must not keep the reference beyond the view's lifetime.
    const QList<DevToolsLook::ResultRow *> &resultRows() const { return m_resultRows; }
    const QList<DevToolsLook::ResultRow *> &dateRows() const { return m_dateRows; }
    QWidget *failureView() const { return m_failure; }
    QLabel *unitBadge() const { return m_unitBadge; }
    const QList<PaintedButton *> &clockCopyButtons() const { return m_clockCopies; }
    const QList<PaintedButton *> &durationChips() const { return m_durationChips; }
    const QList<QLabel *> &clockValues() const { return m_clockValues; }
    PaintedButton *nowSecondsButton() const { return m_nowSeconds; }
    PaintedButton *nowMillisecondsButton() const { return m_nowMilliseconds; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildClockCard();
    QWidget *buildTimestampCard();
    QWidget *buildDateCard();
    QWidget *buildDurationsCard();
    void refresh();

    // Held by reference, so the state object has to outlive this view.
    KeloState &m_state;
    // This pointer and m_timer have no default value, unlike the widget pointers below, so the
    // constructor has to set both before model() or clockTimer() is used.
    TimestampToolModel *m_model;
    QTimer *m_timer;
    QList<QLabel *> m_clockValues;
    QList<QString> m_clockTexts;
    QList<PaintedButton *> m_clockCopies;
    QLabel *m_zoneBadge = nullptr;
    QLabel *m_unitBadge = nullptr;
    QLineEdit *m_timestampField = nullptr;
    PaintedButton *m_clearTimestamp = nullptr;
    PaintedButton *m_nowSeconds = nullptr;
    PaintedButton *m_nowMilliseconds = nullptr;
    QWidget *m_rowsBox = nullptr;
    QWidget *m_failure = nullptr;
    QList<DevToolsLook::ResultRow *> m_resultRows;
    DevToolsLook::ModeSwitch *m_dateMode = nullptr;
    QStackedWidget *m_dateInput = nullptr;
    QLineEdit *m_dateField = nullptr;
    QLabel *m_dateError = nullptr;
    QDateTimeEdit *m_datePicker = nullptr;
    QList<DevToolsLook::ResultRow *> m_dateRows;
    QList<PaintedButton *> m_durationChips;
};

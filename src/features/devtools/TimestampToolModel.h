#pragma once

#include "core/ToastKind.h"
#include "features/devtools/DevToolsService.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The timestamp converter's state: the live clock, the timestamp field with its parse, the
// date-to-timestamp card (picker or typed text) and the durations. No widgets: the view shows
// what it gives and calls its operations. Nothing is stored.
class TimestampToolModel final : public QObject
{
    Q_OBJECT

public:
    struct Row
    {
        QString label;
        QString value;
        bool highlighted = false;
    };
    struct Duration
    {
        QString label;
        qint64 seconds = 0;
    };

    explicit TimestampToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;
    // The current time in seconds since 1970; tests set a fixed one.
    std::function<double()> clock = &DevToolsService::currentSeconds;

    // Coming on screen: the clock reads the time and an empty field takes the whole seconds.
    void appear();
    // A clock tick: only the clock and the timestamp card follow it (ticked()).
    void tick();
    double now() const { return m_now; }

    // The live clock card.
    QString clockSecondsText() const;
    QString clockMillisecondsText() const;
    QString clockLocalText() const;
    QString clockUtcText() const;
    static QString timeZoneId();

    // The timestamp-to-date card.
    const QString &inputTimestampText() const { return m_inputTimestampText; }
    void setInputTimestampText(const QString &text);
    void fillCurrentSeconds();
    void fillCurrentMilliseconds();
    std::optional<DevToolsService::TimestampParseResult> parse() const;
    static QList<Row> resultRows(const DevToolsService::TimestampParseResult &result);

    // The date-to-timestamp card.
    double selectedDate() const { return m_selectedDate; }
    void setSelectedDate(double seconds);
    void setSelectedDateToNow();
    const QString &inputDateText() const { return m_inputDateText; }
    void setInputDateText(const QString &text);
    // Why the typed date names no moment (a local time the clocks skipped), in text mode;
    // empty otherwise. The rows then show the picked moment.
    QString dateTextError() const;
    void fillCurrentDateText();
    bool useManualTextForDate() const { return m_useManualTextForDate; }
    void setUseManualTextForDate(bool manual);
    double conversionDate() const;
    QList<Row> dateRows() const;

    static const QList<Duration> &commonDurations();

    // Copies the text and toasts "已复制 " + label.
    void copy(const QString &text, const QString &label);
    void copyDuration(const Duration &duration);

    // Seconds since 1970 in a date pattern, in the current zone or in GMT.
    static QString formatDate(double seconds, const QString &pattern, bool utc = false);

signals:
    void changed();
    void ticked();

private:
    void toast(const QString &message);

    double m_now = 0;
    QString m_inputTimestampText;
    double m_selectedDate = 0;
    QString m_inputDateText;
    bool m_useManualTextForDate = false;
};

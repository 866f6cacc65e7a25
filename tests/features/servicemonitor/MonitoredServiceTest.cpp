// A monitored service's derived texts, its status texts and its equality.
#include "features/servicemonitor/MonitoredService.h"

#include <gtest/gtest.h>

namespace {

// The start is counted back from the passed instant, so a test gets the same uptime on each run,
// whatever the clock says.
MonitoredService runningSince(double secondsAgo, Date now)
{
    MonitoredService service;
    service.status = ServiceRunStatus::running;
    service.startTime = now.addingSeconds(-secondsAgo);
    return service;
}

} // namespace

TEST(MonitoredService, UptimeReadsMinutesUnderAnHourAndHoursFromOne)
{
    // The quarter second gives the instant a fraction of its own, so the expected texts hold only
    // if the difference is cut, not each time by itself.
    const Date now { 1'800'000'000.25 };
    // Hours are not wrapped into days: 25 * 3600 + 61 is 90061 seconds, which reads 25 hours, 1
    // minute, 1 second.
    const std::pair<double, const char *> cases[] = {
        { 0, "00:00" },
        { 59, "00:59" },
        { 59.9, "00:59" }, // whole seconds, cut toward zero
        { 3599, "59:59" },
        { 3600, "01:00:00" },
        { 25 * 3600 + 61, "25:01:01" },
        { 100 * 3600, "100:00:00" },
    };
    for (const auto &[secondsAgo, text] : cases)
        EXPECT_EQ(runningSince(secondsAgo, now).uptimeText(now), QString::fromLatin1(text))
            << secondsAgo;

    // The start time stays set here, so the dash has to come from the status alone.
    for (ServiceRunStatus status : { ServiceRunStatus::stopped, ServiceRunStatus::starting,
             ServiceRunStatus::stopping, ServiceRunStatus::error }) {
        MonitoredService service = runningSince(30, now);
        service.status = status;
        EXPECT_EQ(service.uptimeText(now), QStringLiteral("-"))
            << EnumText::text(status).toStdString();
    }
    MonitoredService withoutStart = runningSince(30, now);
    withoutStart.startTime.reset();
    EXPECT_EQ(withoutStart.uptimeText(now), QStringLiteral("-"));
}

TEST(MonitoredService, LocalUrlNeedsAPort)
{
    MonitoredService service;
    EXPECT_FALSE(service.localURL().has_value());
    service.port = 6065;
    EXPECT_EQ(service.localURL(), QStringLiteral("http://127.0.0.1:6065"));
}

TEST(MonitoredService, StatusTextsAreExact)
{
    const std::pair<const char *, std::optional<ServiceRunStatus>> cases[] = {
        { "running", ServiceRunStatus::running },
        { "stopped", ServiceRunStatus::stopped },
        { "starting", ServiceRunStatus::starting },
        { "stopping", ServiceRunStatus::stopping },
        { "error", ServiceRunStatus::error },
        { "Running", std::nullopt },
        { " running", std::nullopt },
        { "", std::nullopt },
    };
    // Parsing neither trims nor folds case. The way back is checked only for texts that gave a
    // status, since an empty optional must not be dereferenced.
    for (const auto &[text, status] : cases) {
        EXPECT_EQ(EnumText::value<ServiceRunStatus>(QString::fromLatin1(text)), status) << text;
        if (status) {
            EXPECT_EQ(EnumText::text(*status), QString::fromLatin1(text));
        }
    }
}

TEST(MonitoredService, RunFieldsTakePartInEqualityAndHash)
{
    MonitoredService a;
    a.id = QStringLiteral("A");
    MonitoredService b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.pid = 42;
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general; this holds only because pid is fed into it.
    EXPECT_NE(qHash(a), qHash(b));
    // Copying again clears the pid, leaving lastError as the sole difference.
    b = a;
    b.lastError = QStringLiteral("x");
    EXPECT_NE(a, b);
}

// The monitored_services table: list order, ports, updates that keep order and creation, refusals;
// the runs kept beside it, and their move out of a table an earlier Kelo gave run_ columns.
#include "features/servicemonitor/ServiceMonitorRepository.h"

#include "core/DatabaseManager.h"
#include "features/servicemonitor/ServiceDemoFolder.h"

#include "EarlierServiceTable.h"
#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

MonitoredService service(
    const QString &id, qint64 order, double created, std::optional<qint64> port = std::nullopt)
{
    MonitoredService record;
    record.id = id;
    record.name = QStringLiteral("服务 ") + id;
    record.workingDirectory = QStringLiteral("~/proj");
    record.launchCommand = QStringLiteral("sleep 30");
    record.port = port;
    record.category = QStringLiteral("开发环境");
    record.colorHex = QStringLiteral("D97B29");
    record.sortOrder = order;
    record.createdAt = Date { created };
    record.updatedAt = Date { created };
    return record;
}

QStringList ids(const QList<MonitoredService> &services)
{
    QStringList result;
    for (const MonitoredService &record : services)
        result << record.id;
    return result;
}

class ServiceMonitorRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::allowWrites("monitored_services");
        ASSERT_TRUE(repository.removeAll());
    }
    void TearDown() override { TestSupport::allowWrites("monitored_services"); }

    ServiceMonitorRepository &repository = ServiceMonitorRepository::shared();
};

} // namespace

TEST_F(ServiceMonitorRepositoryTest, ListsBySortOrderThenOldestFirst)
{
    EXPECT_TRUE(repository.fetchAll().isEmpty());
    ASSERT_TRUE(repository.insert(service(QStringLiteral("C"), 2, 100)));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("B"), 1, 300)));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 1, 200.5)));
    const QList<MonitoredService> listed = repository.fetchAll();
    EXPECT_EQ(ids(listed), (QStringList { "A", "B", "C" }));
    EXPECT_EQ(listed.first(), service(QStringLiteral("A"), 1, 200.5)) << "every field read back";
}

TEST_F(ServiceMonitorRepositoryTest, StoresPortsAsNullOrThirtyTwoBits)
{
    ASSERT_TRUE(repository.insert(service(QStringLiteral("none"), 1, 1)));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("web"), 2, 2, 8080)));
    EXPECT_EQ(StoredRows::row("SELECT quote(port) FROM monitored_services WHERE id = ?",
                  QStringLiteral("none")),
        QStringList { QStringLiteral("NULL") });
    const QList<MonitoredService> listed = repository.fetchAll();
    EXPECT_EQ(listed.value(0).port, std::nullopt);
    EXPECT_EQ(listed.value(1).port, 8080);

    // Wider than 32 bits: refused, not cut off.
    const qint64 wide = qint64(std::numeric_limits<qint32>::max()) + 1;
    EXPECT_FALSE(repository.insert(service(QStringLiteral("wide"), 3, 3, wide)));
    EXPECT_FALSE(repository.insert(service(QStringLiteral("order"), wide, 3)));
    MonitoredService edited = listed.value(1);
    edited.port = wide;
    EXPECT_FALSE(repository.update(edited));
    EXPECT_EQ(repository.fetchAll().value(1).port, 8080);
    EXPECT_EQ(repository.fetchAll().size(), 2);
}

TEST_F(ServiceMonitorRepositoryTest, UpdateKeepsOrderAndCreationAndStampsNow)
{
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 7, 100)));
    MonitoredService edited = service(QStringLiteral("A"), 99, 555);
    edited.name = QStringLiteral("改名");
    edited.description = QString();
    edited.port = 3000;
    const double before = Date::now().secondsSince1970;
    ASSERT_TRUE(repository.update(edited));
    const MonitoredService stored = repository.fetchAll().value(0);
    EXPECT_EQ(stored.name, QStringLiteral("改名"));
    EXPECT_EQ(stored.port, 3000);
    EXPECT_EQ(stored.sortOrder, 7);
    EXPECT_EQ(stored.createdAt, Date { 100 });
    EXPECT_GE(stored.updatedAt.secondsSince1970, before);
    EXPECT_EQ(stored.description, QString());
    EXPECT_EQ(StoredRows::row("SELECT quote(description) FROM monitored_services WHERE id = ?",
                  QStringLiteral("A")),
        QStringList { QStringLiteral("''") })
        << "an empty text, never NULL";

    EXPECT_TRUE(repository.update(service(QStringLiteral("nobody"), 1, 1)));
    EXPECT_TRUE(repository.remove(QStringLiteral("nobody")));
    EXPECT_EQ(repository.fetchAll().size(), 1);
}

TEST_F(ServiceMonitorRepositoryTest, DuplicateIdsAndFailedWritesChangeNothing)
{
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 1, 100)));
    MonitoredService again = service(QStringLiteral("A"), 5, 5);
    again.name = QStringLiteral("another");
    EXPECT_FALSE(repository.insert(again));
    EXPECT_EQ(repository.fetchAll().value(0).name, QStringLiteral("服务 A"));

    TestSupport::failWrites("monitored_services", "UPDATE");
    EXPECT_FALSE(repository.update(again));
    TestSupport::failWrites("monitored_services", "DELETE");
    EXPECT_FALSE(repository.remove(QStringLiteral("A")));
    TestSupport::allowWrites("monitored_services");
    EXPECT_EQ(repository.fetchAll().value(0).name, QStringLiteral("服务 A"));
    EXPECT_TRUE(repository.remove(QStringLiteral("A")));
    EXPECT_TRUE(repository.fetchAll().isEmpty());
}

TEST_F(ServiceMonitorRepositoryTest, SeedsTwoNewSamplesEachTime)
{
    ASSERT_TRUE(repository.seedSampleServices());
    ASSERT_TRUE(repository.seedSampleServices());
    const QList<MonitoredService> listed = repository.fetchAll();
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0].name, QStringLiteral("本地 HTTP 调试服务"));
    EXPECT_EQ(listed[0].port, 8080);
    EXPECT_EQ(
        listed[0].launchCommand, QStringLiteral("python3 -m http.server 8080 --bind 127.0.0.1"));
    EXPECT_EQ(listed[1].name, QStringLiteral("本地 HTTP 调试服务")) << "sort order 1 twice";
    EXPECT_NE(listed[0].id, listed[1].id);
    EXPECT_EQ(listed[2].name, QStringLiteral("本地 WebDAV 同步服务"));
    EXPECT_EQ(listed[3].colorHex, QStringLiteral("007B8C"));
    EXPECT_EQ(listed[3].port, 6065);
    EXPECT_EQ(
        listed[3].launchCommand, QStringLiteral("rclone serve webdav --addr 127.0.0.1:6065 ."));
    for (const MonitoredService &sample : listed) {
        EXPECT_EQ(sample.workingDirectory, ServiceDemoFolder::path());
        for (const QString &text : { sample.description, sample.launchCommand })
            EXPECT_FALSE(text.contains(QStringLiteral("brew"), Qt::CaseInsensitive))
                << text.toStdString();
    }
}

TEST_F(ServiceMonitorRepositoryTest, TheSeedMakesTheDemonstrationFolderAndKeepsAChangedPage)
{
    const QString page = QDir(ServiceDemoFolder::path()).filePath(QStringLiteral("index.html"));
    QDir(ServiceDemoFolder::path()).removeRecursively();
    ASSERT_TRUE(repository.seedSampleServices());
    EXPECT_TRUE(ServiceDemoFolder::path().startsWith(QDir::homePath() + QStringLiteral("/Kelo/")));
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<html"));
    written.close();

    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("mine");
    written.close();
    ASSERT_TRUE(repository.seedSampleServices());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("mine"));
}

TEST_F(ServiceMonitorRepositoryTest, StoresTheRunOfAServiceUntilItIsForgotten)
{
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 1, 100)));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("B"), 2, 100)));
    EXPECT_TRUE(repository.fetchRuns().isEmpty());
    const ServiceRun run { 4321, 4321, 123456789012ULL, QStringLiteral("boot"),
        QStringLiteral("kelo-service-A-1.scope") };
    ASSERT_TRUE(repository.saveRun(QStringLiteral("A"), run));
    EXPECT_EQ(
        repository.fetchRuns(), (QHash<QString, ServiceRun> { { QStringLiteral("A"), run } }));
    MonitoredService edited = service(QStringLiteral("A"), 1, 100);
    edited.name = QStringLiteral("改名");
    ASSERT_TRUE(repository.update(edited));
    EXPECT_EQ(repository.fetchRuns().value(QStringLiteral("A")), run) << "an edit keeps the run";
    ASSERT_TRUE(repository.saveRun(QStringLiteral("A"), std::nullopt));
    EXPECT_TRUE(repository.fetchRuns().isEmpty());
    EXPECT_TRUE(repository.saveRun(QStringLiteral("GONE"), run)) << "an unknown id changes nothing";
    EXPECT_TRUE(repository.fetchRuns().isEmpty());
}

TEST_F(ServiceMonitorRepositoryTest,
    TheServiceTableHasItsOwnColumnsOnlyAndRemovingAServiceForgetsItsRun)
{
    EXPECT_EQ(EarlierServiceTable::storedCreateText(), EarlierServiceTable::kStoredCreateText);
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 1, 100)));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("B"), 2, 100)));
    const ServiceRun run { 7, 7, 99, QStringLiteral("boot"), QString() };
    ASSERT_TRUE(repository.saveRun(QStringLiteral("A"), run));
    ASSERT_TRUE(repository.saveRun(QStringLiteral("B"), run));
    ASSERT_TRUE(repository.remove(QStringLiteral("A")));
    EXPECT_EQ(repository.fetchRuns().keys(), QStringList { QStringLiteral("B") });
    ASSERT_TRUE(repository.insert(service(QStringLiteral("A"), 1, 100)));
    EXPECT_FALSE(repository.fetchRuns().contains(QStringLiteral("A")))
        << "a service added again under the same id has no run of the removed one";
    ASSERT_TRUE(repository.removeAll());
    ASSERT_TRUE(repository.insert(service(QStringLiteral("B"), 2, 100)));
    EXPECT_TRUE(repository.fetchRuns().isEmpty());

    // A failed removal keeps the service and its run.
    ASSERT_TRUE(repository.saveRun(QStringLiteral("B"), run));
    TestSupport::failWrites("monitored_services", "DELETE");
    EXPECT_FALSE(repository.remove(QStringLiteral("B")));
    TestSupport::allowWrites("monitored_services");
    EXPECT_EQ(repository.fetchRuns().value(QStringLiteral("B")), run);
}

TEST_F(ServiceMonitorRepositoryTest, AnEarlierTableGetsItsOwnCreateTextAndItsRunsMovedInOneStep)
{
    MonitoredService web = service(QStringLiteral("A"), 1, 100.25, 8080);
    web.description = QStringLiteral("说明");
    ASSERT_TRUE(repository.insert(web));
    ASSERT_TRUE(repository.insert(service(QStringLiteral("B"), 2, 200)));
    const ServiceRun run { 4321, 4320, 123456789012ULL, QStringLiteral("boot"),
        QStringLiteral("kelo-service-A-1.scope") };
    ASSERT_TRUE(repository.saveRun(QStringLiteral("A"), run));

    // The move fails part way (writing the runs): nothing of it stays, the table reads on, and
    // the next operation makes the move.
    ASSERT_TRUE(EarlierServiceTable::make(true));
    TestSupport::failWrites("monitored_service_runs", "INSERT");
    const ServiceMonitorRepository failed; // as a new run of Kelo opens it
    EXPECT_FALSE(failed.createTable());
    EXPECT_EQ(EarlierServiceTable::columns().size(), 16) << "the earlier table as it was";
    EXPECT_EQ(failed.fetchAll().size(), 2);
    TestSupport::allowWrites("monitored_service_runs");
    EXPECT_EQ(failed.fetchRuns().value(QStringLiteral("A")), run);
    EXPECT_EQ(EarlierServiceTable::columns().size(), 11);

    // A database of the earlier Kelo, without a table of runs.
    ASSERT_TRUE(EarlierServiceTable::make());
    ASSERT_EQ(EarlierServiceTable::columns().size(), 16);
    const ServiceMonitorRepository opened;
    EXPECT_EQ(EarlierServiceTable::storedCreateText(), EarlierServiceTable::kStoredCreateText);
    EXPECT_EQ(EarlierServiceTable::columns().size(), 11);
    EXPECT_EQ(opened.fetchRuns(), (QHash<QString, ServiceRun> { { QStringLiteral("A"), run } }));
    const QList<MonitoredService> listed = opened.fetchAll();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.first(), web) << "every field kept";
    EXPECT_EQ(listed.last(), service(QStringLiteral("B"), 2, 200));

    // The moved run goes on as any other.
    ASSERT_TRUE(opened.saveRun(QStringLiteral("A"), std::nullopt));
    EXPECT_TRUE(opened.fetchRuns().isEmpty());
}

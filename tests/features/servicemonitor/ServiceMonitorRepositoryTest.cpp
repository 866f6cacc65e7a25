// The monitored_services table: list order, ports, updates that keep order and creation, refusals.
#include "features/servicemonitor/ServiceMonitorRepository.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

MonitoredService service(const QString &id, qint64 order, double created,
    std::optional<qint64> port = std::nullopt)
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
        QStringList { QStringLiteral("''") }) << "an empty text, never NULL";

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
    EXPECT_EQ(listed[0].launchCommand, QStringLiteral("python3 -m http.server 8080"));
    EXPECT_EQ(listed[1].name, QStringLiteral("本地 HTTP 调试服务")) << "sort order 1 twice";
    EXPECT_NE(listed[0].id, listed[1].id);
    EXPECT_EQ(listed[2].name, QStringLiteral("本地 WebDAV 同步服务"));
    EXPECT_EQ(listed[3].colorHex, QStringLiteral("007B8C"));
    EXPECT_EQ(listed[3].port, 6065);
}

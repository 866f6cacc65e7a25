// Points in time keep every bit of their double through the database and through JSON-free
// conversions; only the QDateTime view rounds, and it rounds down.
#include "platform/Date.h"

#include "core/SqlStatement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstring>

TEST(Date, RoundTripsExactlyThroughARealColumn)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_TRUE(SqlStatement(db, "CREATE TABLE t (k INTEGER, at REAL NOT NULL);").execute());

    const std::vector<double> moments = {
        Date::now().secondsSince1970, 1718000000.123456789,
        std::nextafter(1718000000.5, 2e9), // the last bit of the mantissa
        0.1,
        -86400.000001, // before 1970
        0.0,
        4102444800.999999, // 2100
    };
    for (size_t i = 0; i < moments.size(); ++i) {
        SqlStatement insert(db, "INSERT INTO t (k, at) VALUES (?, ?);");
        ASSERT_TRUE(
            insert.bind(1, qint64(i)).bind(2, Date { moments[i] }.secondsSince1970).execute());
    }
    SqlStatement select(db, "SELECT k, at FROM t ORDER BY k;");
    size_t row = 0;
    while (select.step()) {
        const Date back { select.real(1) };
        EXPECT_EQ(back, Date { moments[row] }) << row;
        EXPECT_EQ(std::memcmp(&back.secondsSince1970, &moments[row], sizeof(double)), 0) << row;
        ++row;
    }
    EXPECT_EQ(row, moments.size());
    sqlite3_close(db);
}

TEST(Date, ConvertsToDateTimeRoundingDownToTheMillisecond)
{
    EXPECT_EQ(Date { 1718000000.1239 }.toDateTime().toMSecsSinceEpoch(), 1718000000123);
    EXPECT_EQ(Date { -0.0005 }.toDateTime().toMSecsSinceEpoch(), -1);
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(1718000000123);
    EXPECT_EQ(Date::fromDateTime(moment).toDateTime(), moment);
    EXPECT_EQ(Date { 10 }.addingSeconds(2.5).secondsSince(Date { 10 }), 2.5);
    EXPECT_LT(Date { 1 }, Date { 2 });
}

TEST(Date, NowHasSubMillisecondPrecision)
{
    const Date a = Date::now();
    EXPECT_GT(a.secondsSince1970, 1.6e9);
    // Some of many readings carry a fraction finer than a millisecond.
    bool finer = false;
    for (int i = 0; i < 100 && !finer; ++i) {
        const double ms = Date::now().secondsSince1970 * 1000.0;
        finer = ms != std::floor(ms);
    }
    EXPECT_TRUE(finer);
}

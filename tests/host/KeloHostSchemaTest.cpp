// kelo_host creates the memos table itself; its statements must stay those of the application.
#include "core/DatabaseSchema.h"
#include "host/HostSchema.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeloHostSchema, MemosStatementsAreTheApplicationsOwn)
{
    EXPECT_EQ(std::string(HostSchema::kMemosTable), std::string(DatabaseSchema::kMemosTable));
    EXPECT_EQ(std::string(HostSchema::kMemosIndex), std::string(DatabaseSchema::kMemosIndex));
    EXPECT_EQ(std::string(HostSchema::kMemosTableInfo),
        std::string(DatabaseSchema::kMemosSourceUrl.tableInfo));
    EXPECT_EQ(std::string(HostSchema::kSourceUrlColumn),
        std::string(DatabaseSchema::kMemosSourceUrl.column));
    EXPECT_EQ(std::string(HostSchema::kAddSourceUrl),
        std::string(DatabaseSchema::kMemosSourceUrl.addColumn));
}

TEST(KeloHostSchema, TheApplicationRunsThoseStatements)
{
    bool table = false;
    bool index = false;
    for (const QString &text : DatabaseSchema::texts()) {
        table = table || text.contains(QString::fromUtf8(HostSchema::kMemosTable));
        index = index || text.contains(QString::fromUtf8(HostSchema::kMemosIndex));
    }
    EXPECT_TRUE(table);
    EXPECT_TRUE(index);
}

// kelo_host creates the memos table itself, with the texts the application's schema runs.
#include "core/DatabaseSchema.h"
#include "schema/StoredSchema.h"

#include <gtest/gtest.h>

TEST(KeloHostSchema, TheApplicationRunsThoseStatements)
{
    bool table = false;
    bool index = false;
    for (const QString &text : DatabaseSchema::texts()) {
        table = table || text.contains(QString::fromUtf8(StoredSchema::kMemosTable));
        index = index || text.contains(QString::fromUtf8(StoredSchema::kMemosIndex));
    }
    EXPECT_TRUE(table);
    EXPECT_TRUE(index);
}

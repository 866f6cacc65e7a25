// The names of the services' user scopes and the scopes of services that still run.
#include "features/servicemonitor/UserScope.h"

#include <gtest/gtest.h>

TEST(UserScope, UnitNamesAndWhatTheyWereMadeFor)
{
    // The id's own hyphen is kept, so the finished name holds more hyphens than the two that frame
    // id and sequence.
    const QString unit = UserScope::unitName(QStringLiteral("0A1B-C2"), 3);
    EXPECT_EQ(unit, QStringLiteral("kelo-service-0A1B-C2-3"));
    // Space, slash, dot and backslash each turn into one underscore: "a b/c.d\e" gives a_b_c_d_e.
    EXPECT_EQ(UserScope::unitName(QStringLiteral("a b/c.d\\e"), 0),
        QStringLiteral("kelo-service-a_b_c_d_e-0"));

    struct Case
    {
        const char *name;
        // Empty for a name that must not parse; the sequence of such a row is not compared.
        std::optional<QString> id;
        int sequence;
    };
    // The last hyphen parts id from sequence: 0A1B-C2-3 gives 0A1B-C2 and 3, with or without the
    // .scope ending. A missing or non-numeric sequence, an empty id and a foreign prefix are
    // refused.
    const Case cases[] = {
        { "kelo-service-0A1B-C2-3.scope", QStringLiteral("0A1B-C2"), 3 },
        { "kelo-service-0A1B-C2-3", QStringLiteral("0A1B-C2"), 3 },
        { "kelo-service-X-12.scope", QStringLiteral("X"), 12 },
        { "kelo-service-X.scope", std::nullopt, 0 },
        { "kelo-service--4.scope", std::nullopt, 0 },
        { "kelo-service-X-y.scope", std::nullopt, 0 },
        { "other-X-1.scope", std::nullopt, 0 },
    };
    for (const Case &c : cases) {
        const auto parsed = UserScope::parseUnitName(QString::fromLatin1(c.name));
        // Stops the test on a mismatch, so that the id below is dereferenced only where a row has
        // one.
        ASSERT_EQ(parsed.has_value(), c.id.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->serviceId, *c.id) << c.name;
            EXPECT_EQ(parsed->sequence, c.sequence) << c.name;
        }
    }
}

TEST(UserScope, FindsTheLatestRunningScopeOfEachService)
{
    // A's highest sequence stands in the middle, so neither the first nor the last entry would
    // pass for the latest. B has failed, D is no scope, and C counts as running though abandoned.
    const QList<SystemdUserScope::UnitEntry> units {
        { "kelo-service-A-1.scope", "active", "running" },
        { "kelo-service-A-4.scope", "active", "running" },
        { "kelo-service-A-2.scope", "active", "running" },
        { "kelo-service-B-7.scope", "failed", "failed" },
        { "kelo-service-C-1.scope", "active", "abandoned" },
        { "kelo-service-D-1.service", "active", "running" },
        { "unrelated.scope", "active", "running" },
    };
    const QHash<QString, QString> scopes = UserScope::runningScopes(units);
    EXPECT_EQ(scopes,
        (QHash<QString, QString> {
            { "A", "kelo-service-A-4.scope" }, { "C", "kelo-service-C-1.scope" } }));
    EXPECT_EQ(UserScope::scopePattern(), QStringLiteral("kelo-service-*.scope"));
}

// A search text taken literally by LIKE: wildcards and the escape character in the text match
// only themselves, ASCII letters still ignore case.
#include "core/SqlLike.h"

#include "core/SqlStatement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Runs the pattern through a real SQLite connection, since only LIKE itself can show that the
// pattern and the escape clause agree. Each test gets an empty in-memory database; no table is
// needed, as both sides of LIKE are bound values.
class SqlLikeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK); }
    void TearDown() override { sqlite3_close(m_db); }

    // Whether SQLite finds text in value with the pattern and the escape clause.
    bool contains(const QString &value, const QString &text) const
    {
        // kEscape supplies the clause that names the escape character. Without it SQLite's LIKE
        // has none, and a backslash in the pattern would be an ordinary character.
        SqlStatement statement(
            m_db, (QByteArray("SELECT ? LIKE ?") + SqlLike::kEscape + ';').constData());
        EXPECT_TRUE(statement.isValid());
        statement.bind(1, value).bind(2, SqlLike::containing(text));
        EXPECT_TRUE(statement.step());
        return statement.integer(0) == 1;
    }

    // Starts as null because TearDown also runs after a failed SetUp, and sqlite3_close does
    // nothing with a null handle.
    sqlite3 *m_db = nullptr;
};

} // namespace

TEST_F(SqlLikeTest, EscapesOnlyTheWildcardsAndTheEscapeCharacter)
{
    // Two wildcards around nothing match any text, which is why an empty search finds "anything"
    // in the table below.
    EXPECT_EQ(SqlLike::containing(QString()), QStringLiteral("%%"));
    EXPECT_EQ(SqlLike::containing(QStringLiteral("50%_a\\b 中文")),
        QStringLiteral("%50\\%\\_a\\\\b 中文%"));
}

TEST_F(SqlLikeTest, FindsTheTextLiterallyIgnoringTheCaseOfAsciiLetters)
{
    // Cases come in pairs where a wildcard left unescaped would show: as a wildcard, _ would find
    // "ab". The text \% becomes the pattern %\\\%%, which needs a real backslash and then a
    // percent sign, so back%slash is not found.
    const struct
    {
        const char16_t *value;
        const char16_t *text;
        bool found;
    } cases[] = {
        { u"100% done", u"%", true },
        { u"100 done", u"%", false },
        { u"a_b", u"_", true },
        { u"ab", u"_", false },
        { u"50% off", u"50%", true },
        { u"50 cents", u"50%", false },
        { u"a_b", u"a_b", true },
        { u"axb", u"a_b", false },
        { u"C:\\temp", u"\\", true },
        { u"C:/temp", u"\\", false },
        { u"C:\\temp", u":\\t", true },
        { u"back\\%slash", u"\\%", true },
        { u"back%slash", u"\\%", false },
        { u"Deep Work", u"dEEP w", true },
        { u"Café", u"CAFÉ", false }, // only ASCII letters fold
        { u"年度计划", u"计划", true },
        { u"年度计划", u"计_", false },
        { u"  padded", u" p", true },
        { u"anything", u"", true },
        { u"'; DROP TABLE t; --", u"DROP", true },
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(contains(value, text), c.found)
            << value.toStdString() << " / " << text.toStdString();
    }
}

#include "core/DocumentTable.h"

#include "core/SqlStatement.h"
#include "platform/Log.h"

#include <cctype>
#include <vector>

qsizetype DocumentTable::countRows(DatabaseManager &database, const char *table) const
{
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table + ";";
    const QByteArray what = failure("统计", "失败");
    return database.withDatabaseBounded([&](sqlite3 *db) -> qsizetype {
        SqlStatement statement(db, sql.constData());
        if (!m_sql.prepared(statement, what.constData()))
            return 0;
        if (!statement.step()) {
            m_sql.logFailure(statement, what.constData());
            return 0;
        }
        return statement.integer(0);
    });
}

bool DocumentTable::deleteRows(
    DatabaseManager &database, const char *table, const QString &id) const
{
    const QByteArray sql
        = QByteArray("DELETE FROM ") + table + (id.isNull() ? ";" : " WHERE id = ?;");
    const QByteArray what = failure("删除", "失败");
    return database.withDatabaseBounded(
        [&](sqlite3 *db) { return m_sql.run(db, sql.constData(), id, what.constData()); });
}

bool DocumentTable::mayWrite(const QString &id, bool isReadOnly, bool hasFiniteNumbers) const
{
    const QString noun = QString::fromUtf8(m_noun);
    if (isReadOnly) {
        Log::failure(QString::fromUtf8(m_component),
            QStringLiteral("%1 %2 的存储数据无法读取，拒绝覆盖").arg(noun, id));
        return false;
    }
    if (!hasFiniteNumbers) {
        Log::failure(QString::fromUtf8(m_component),
            QStringLiteral("%1 %2 含有非有限数值，拒绝保存").arg(noun, id));
        return false;
    }
    return true;
}

void DocumentTable::noteUnreadable(const QString &id, const char *column) const
{
    Log::warning(QString::fromUtf8(m_component),
        QStringLiteral("%1 %2 的 %3 无法解析，以只读方式读取")
            .arg(QString::fromUtf8(m_noun), id, QString::fromLatin1(column)));
}

QByteArray DocumentTable::failure(const char *verb, const char *rest) const
{
    return QByteArray(verb) + m_noun + rest;
}

QString DocumentTable::sharedText(std::string_view stored, const QStringList &known)
{
    // The known texts are ASCII: no other byte of a UTF-8 text reads as one of theirs.
    const QLatin1StringView bytes(stored.data(), qsizetype(stored.size()));
    for (const QString &text : known) {
        if (text == bytes)
            return text;
    }
    return QString::fromUtf8(stored.data(), qsizetype(stored.size()));
}

namespace {

// A JSON text read from its beginning: each function takes one piece of the grammar (RFC 8259)
// at the position and says whether it was there. Lists of thousands of documents are counted
// this way on each listing, so the loops run over the bytes themselves.
class JsonScan final
{
public:
    explicit JsonScan(std::string_view text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    { }

    bool atEnd() const { return m_at == m_end; }
    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    void skipBlanks()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\t' || *m_at == '\r'))
            ++m_at;
    }
    bool word(std::string_view word)
    {
        if (std::size_t(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }
    bool string()
    {
        if (!take('"'))
            return false;
        while (m_at != m_end) {
            const auto c = static_cast<unsigned char>(*m_at++);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (m_at == m_end)
                return false;
            const char escaped = *m_at++;
            if (escaped == 'u') {
                for (int i = 0; i < 4; ++i) {
                    if (m_at == m_end || !std::isxdigit(static_cast<unsigned char>(*m_at++)))
                        return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool number()
    {
        take('-');
        if (!take('0') && !digits())
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }
    // A value that holds no other: a string, number or literal.
    bool scalar()
    {
        switch (m_at == m_end ? '\0' : *m_at) {
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

private:
    bool digits()
    {
        const char *start = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != start;
    }

    const char *m_at;
    const char *m_end;
};

} // namespace

qsizetype DocumentTable::storedListLength(std::string_view json)
{
    JsonScan scan(json);
    scan.skipBlanks();
    if (!scan.take('['))
        return 0;
    // What each array and object open around the read position ends with (the outer array not
    // among them): a deeply nested text needs no deeper call stack.
    std::vector<char> open;
    enum class Next { itemOrEnd, item, commaOrEnd };
    Next next = Next::itemOrEnd;
    qsizetype entries = 0;
    while (true) {
        scan.skipBlanks();
        if (next != Next::item && scan.take(open.empty() ? ']' : open.back())) {
            if (open.empty())
                break;
            open.pop_back();
            next = Next::commaOrEnd;
            continue;
        }
        if (next == Next::commaOrEnd) {
            if (!scan.take(','))
                return 0;
            next = Next::item;
            continue;
        }
        // A member of an object has its name and a colon before its value.
        if (!open.empty() && open.back() == '}') {
            if (!scan.string())
                return 0;
            scan.skipBlanks();
            if (!scan.take(':'))
                return 0;
            scan.skipBlanks();
        }
        if (open.empty())
            ++entries;
        if (scan.take('[')) {
            open.push_back(']');
            next = Next::itemOrEnd;
        } else if (scan.take('{')) {
            open.push_back('}');
            next = Next::itemOrEnd;
        } else if (scan.scalar()) {
            next = Next::commaOrEnd;
        } else {
            return 0;
        }
    }
    scan.skipBlanks();
    return scan.atEnd() ? entries : 0;
}

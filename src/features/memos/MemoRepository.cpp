#include "features/memos/MemoRepository.h"

#include "core/DatabaseManager.h"
#include "core/JsonStringList.h"
#include "core/SqlLike.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

constexpr auto kComponent = "MemoRepository";
constexpr SqlSteps kSql(kComponent);

// Whether the last write asked for on this thread failed for a reason that passes. The
// statements run on the database queue's thread: they note it in a flag of the caller's.
thread_local bool t_refusedForNow = false;

// Notes in refused why a write failed, on the database queue: another connection's lock or a
// full disk pass, other reasons do not. False, for the write's result.
bool failedWrite(sqlite3 *db, bool &refused)
{
    const int code = sqlite3_errcode(db) & 0xff;
    refused = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_FULL;
    return false;
}

// Runs write(db, refused) on the database queue and keeps in this thread's flag whether its
// failure passes; false without a database. A failed write is tried again later, so the window's
// thread waits for another program's lock only a moment.
template<typename Write> bool runWrite(DatabaseManager &manager, Write &&write)
{
    bool refused = false;
    const bool written
        = manager.withDatabaseBounded([&](sqlite3 *db) { return write(db, refused); });
    t_refusedForNow = !written && refused;
    return written;
}

const char kOrder[] = " ORDER BY is_pinned DESC, created_at DESC";
const char kCountRows[] = "SELECT count(*) FROM memos WHERE id IS NOT NULL AND content IS NOT NULL";
const char kCountRowsAll[]
    = "SELECT count(*) FROM memos WHERE id IS NOT NULL AND content IS NOT NULL;";
const char kSelectIds[] = "SELECT id FROM memos WHERE id IS NOT NULL AND content IS NOT NULL";
const char kSelectRowids[] = "SELECT rowid FROM memos WHERE id IS NOT NULL AND content IS NOT NULL";
const char kTogglePinned[]
    = "UPDATE memos SET is_pinned = CASE WHEN is_pinned = 1 THEN 0 ELSE 1 END WHERE id = ?;";
const char kSelectImages[] = "SELECT images_json FROM memos WHERE id = ?;";
const char kSelectAllImages[] = "SELECT images_json FROM memos;";
const char kDeleteMemo[] = "DELETE FROM memos WHERE id = ?;";
const char kImageNamed[] = "SELECT 1 FROM memos, json_each(CASE WHEN json_valid(memos.images_json) "
                           "THEN memos.images_json ELSE '[]' END) AS image "
                           "WHERE image.type = 'text' AND image.value = ? LIMIT 1;";
const char kAllImagesNamed[]
    = "SELECT DISTINCT image.value FROM memos, json_each(CASE WHEN json_valid(memos.images_json) "
      "THEN memos.images_json ELSE '[]' END) AS image WHERE image.type = 'text';";
// Memos whose stored tag list holds the tag as an element (the exact text).
const char kTagged[] = " AND EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(tags_json) "
                       "THEN tags_json ELSE '[]' END) AS tag "
                       "WHERE tag.type = 'text' AND tag.value = ?)";

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

// The conditions that a search text and a tag add, and their values in binding order.
struct Filter
{
    QByteArray conditions;
    QStringList values;
};

Filter filterFor(const std::optional<QString> &searchText, const std::optional<QString> &tag)
{
    Filter filter;
    if (!isBlank(searchText)) {
        filter.conditions += QByteArray(" AND content LIKE ?") + SqlLike::kEscape;
        filter.values << SqlLike::containing(*searchText);
    }
    if (!isBlank(tag)) {
        // The tag as an element of the stored list (its JSON string, quotes included) or as a
        // hashtag in the content.
        const QString element = JsonStringList::encode({ *tag }).chopped(1).mid(1);
        filter.conditions += QByteArray(" AND (tags_json LIKE ?") + SqlLike::kEscape
            + " OR content LIKE ?" + SqlLike::kEscape + ')';
        filter.values << SqlLike::containing(element);
        filter.values << SqlLike::containing(QLatin1Char('#') + *tag);
    }
    return filter;
}

void bindAll(SqlStatement &statement, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
}

// The text of a column at its exact size. QString::fromUtf8 reserves one UTF-16 unit per byte,
// three times what Chinese text needs; a list of many memos gives the rest back.
QString exactText(const SqlStatement &statement, int column)
{
    const QByteArrayView bytes = QByteArrayView(statement.utf8(column));
    if (!bytes.data())
        return {};
    QString text = QString::fromUtf8(bytes);
    text.squeeze();
    return text;
}

// A list column as stored: NULL reads as empty, text that is no JSON array of strings as nothing.
std::optional<QStringList> decodedColumn(const SqlStatement &statement, int column)
{
    if (statement.isNull(column))
        return QStringList();
    const QByteArrayView raw = QByteArrayView(statement.utf8(column));
    return MemoRepository::decodeStringList(raw.data() ? raw.data() : "", raw.size());
}

// Many memos share the same tag list: one decoded copy serves them all (implicitly shared).
class ListCache
{
public:
    std::optional<QStringList> list(const SqlStatement &statement, int column)
    {
        if (statement.isNull(column))
            return QStringList();
        const QByteArrayView raw = QByteArrayView(statement.utf8(column));
        if (raw.size() <= 2)
            return decodedColumn(statement, column);
        const auto found = m_lists.constFind(raw.toByteArray());
        if (found != m_lists.constEnd())
            return *found;
        std::optional<QStringList> decoded = decodedColumn(statement, column);
        if (decoded)
            m_lists.insert(raw.toByteArray(), *decoded);
        return decoded;
    }

private:
    QHash<QByteArray, QStringList> m_lists;
};

// The tag lists of the memos one listing reads, decoded once each (see ListCache); none outside
// a listing.
thread_local ListCache *tVisibleTagLists = nullptr;

// Makes the listing of this scope share its decoded tag lists.
class SharedTagLists final
{
public:
    SharedTagLists()
        : m_outer(std::exchange(tVisibleTagLists, &m_lists))
    { }
    ~SharedTagLists() { tVisibleTagLists = m_outer; }
    SharedTagLists(const SharedTagLists &) = delete;
    SharedTagLists &operator=(const SharedTagLists &) = delete;

private:
    ListCache m_lists;
    ListCache *m_outer;
};

// A list column that another writer left unreadable reads as empty, with a warning, and is kept
// as stored when the memo is saved with that empty list.
QStringList listOrWarn(std::optional<QStringList> list, const QString &memoId, const char *column)
{
    if (list)
        return *list;
    kSql.unreadableList(QStringLiteral("笔记 ") + memoId, column);
    return {};
}

// An empty source address is stored as NULL; a stored one reads trimmed, a blank one as none.
const SqlTable<&KeloMemo::id> kMemos("memos", nullptr, "id",
    {
        SqlColumn<KeloMemo> { "content",
            [](SqlStatement &statement, int index, const KeloMemo &memo) {
                statement.bind(index, SqlSteps::nonNull(memo.content));
            },
            [](const SqlStatement &statement, int column, KeloMemo &memo, const char *) {
                memo.content = exactText(statement, column);
            } }
            .required(),
        SqlColumns::list<KeloMemo>(
            "images_json",
            [](const SqlStatement &statement, int column, KeloMemo &memo, const char *) {
                memo.images = listOrWarn(decodedColumn(statement, column), memo.id, "images_json");
            },
            [](const KeloMemo &memo) { return SqlSteps::stringListColumn(memo.images); }),
        SqlColumns::list<KeloMemo>(
            "tags_json",
            [](const SqlStatement &statement, int column, KeloMemo &memo, const char *) {
                memo.tags = listOrWarn(tVisibleTagLists ? tVisibleTagLists->list(statement, column)
                                                        : decodedColumn(statement, column),
                    memo.id, "tags_json");
            },
            [](const KeloMemo &memo) { return SqlSteps::stringListColumn(memo.tags); }),
        SqlColumns::flag<&KeloMemo::isPinned>("is_pinned"),
        SqlColumn<KeloMemo> { "source_url",
            [](SqlStatement &statement, int index, const KeloMemo &memo) {
                if (memo.sourceUrl && !memo.sourceUrl->isEmpty())
                    statement.bind(index, *memo.sourceUrl);
                else
                    statement.bindNull(index);
            },
            [](const SqlStatement &statement, int column, KeloMemo &memo, const char *) {
                if (statement.isNull(column))
                    return;
                const QString source = statement.text(column).trimmed();
                if (!source.isEmpty())
                    memo.sourceUrl = source;
            } },
        SqlColumns::real<&KeloMemo::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&KeloMemo::updatedAt>("updated_at"),
    });

const QByteArray kSelectOfRow = kMemos.select("WHERE rowid = ?");

// The memo of a listed row; nothing for a row without id or content.
std::optional<KeloMemo> memoFromRow(const SqlStatement &statement)
{
    if (!kMemos.isComplete(kSql, statement))
        return std::nullopt;
    return kMemos.fromRow(statement);
}

// The SELECT of every column of the memos with the conditions, pinned first, then newest.
QByteArray selectMemos(const QByteArray &conditions)
{
    return kMemos.select((QByteArray("WHERE 1=1") + conditions + kOrder).constData());
}

// The text of a string's bytes, or nothing when they are no valid UTF-8: the JSON parser refuses
// those, where QString::fromUtf8 would read replacement characters in their place.
std::optional<QString> validUtf8(const char *bytes, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, size));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The fast path reads plain arrays of strings without escapes; anything else (also bytes that are
// no valid UTF-8) goes through the full JSON parser.
std::optional<QStringList> decodeSimpleArray(const char *text, qsizetype size)
{
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (
            i < size && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r'))
            ++i;
    };
    skipSpace();
    if (i >= size || text[i] != '[')
        return std::nullopt;
    ++i;
    QStringList list;
    skipSpace();
    if (i < size && text[i] == ']') {
        ++i;
    } else {
        while (true) {
            skipSpace();
            if (i >= size || text[i] != '"')
                return std::nullopt;
            const qsizetype start = ++i;
            unsigned char allBits = 0;
            while (i < size && text[i] != '"') {
                const auto byte = static_cast<unsigned char>(text[i]);
                if (byte == '\\' || byte < 0x20)
                    return std::nullopt;
                allBits |= byte;
                ++i;
            }
            if (i >= size)
                return std::nullopt;
            if (allBits < 0x80) {
                list.append(QString::fromLatin1(text + start, i - start));
            } else if (auto element = validUtf8(text + start, i - start)) {
                list.append(std::move(*element));
            } else {
                return std::nullopt;
            }
            ++i;
            skipSpace();
            if (i < size && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < size && text[i] == ']') {
                ++i;
                break;
            }
            return std::nullopt;
        }
    }
    skipSpace();
    if (i != size)
        return std::nullopt;
    return list;
}

// A new attachment file, whole, under the first name nextName gives that is free.
WholeFile::Result writeAttachmentFile(const QString &directory, const WholeFile::NextName &nextName,
    const WholeFile::Producer &produce, const QString &producerFailure)
{
    QDir().mkpath(directory);
    WholeFile::Result written = WholeFile::create(directory, nextName, produce);
    if (!written.produced)
        written.error = producerFailure;
    return written;
}

} // namespace

MemoRepository &MemoRepository::shared()
{
    static MemoRepository repository(DatabaseManager::shared());
    return repository;
}

MemoRepository::MemoRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

std::optional<QStringList> MemoRepository::decodeStringList(const char *utf8, qsizetype size)
{
    if (!utf8)
        return std::nullopt;
    if (auto simple = decodeSimpleArray(utf8, size))
        return simple;
    return JsonStringList::decode(std::string_view(utf8, size_t(size)));
}

QList<KeloMemo> MemoRepository::fetchMemos(
    const std::optional<QString> &searchText, const std::optional<QString> &tag) const
{
    QList<KeloMemo> memos;
    readMemos(searchText, tag, [&](KeloMemo &&memo) {
        memos.append(std::move(memo));
        return true;
    });
    return memos;
}

namespace {

// The memos that match a filter, counted and handed over one at a time, with one pass of the
// filter over the table: the positions of the matching rows in order, then those rows alone (a
// count and a read of their own would each test every memo's text).
bool readFiltered(sqlite3 *db, const Filter &filter,
    const std::function<bool(KeloMemo &&memo)> &each,
    const std::function<void(qsizetype count)> &counted)
{
    SqlStatement matching(
        db, (QByteArray(kSelectRowids) + filter.conditions + kOrder + ';').constData());
    if (!kSql.prepared(matching, "读取笔记失败"))
        return false;
    bindAll(matching, filter.values);
    QList<qint64> rows;
    while (matching.step())
        rows.append(matching.integer(0));
    counted(rows.size());
    SqlStatement row(db, kSelectOfRow.constData());
    if (!kSql.prepared(row, "读取笔记失败"))
        return false;
    const SharedTagLists tags;
    for (const qint64 rowid : std::as_const(rows)) {
        row.reset();
        row.bind(1, rowid);
        if (!row.step())
            continue;
        if (auto memo = memoFromRow(row); memo && !each(std::move(*memo)))
            return false;
    }
    return true;
}

} // namespace

bool MemoRepository::readMemos(const std::optional<QString> &searchText,
    const std::optional<QString> &tag, const std::function<bool(KeloMemo &&memo)> &each,
    const std::function<void(qsizetype count)> &counted) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const Filter filter = filterFor(searchText, tag);
    return m_databaseManager.dbQueue.sync([&] {
        // The count and the rows come from one snapshot.
        const bool snapshot = counted && m_databaseManager.execute(QStringLiteral("BEGIN;"));
        const auto read = [&] {
            if (counted && !filter.conditions.isEmpty())
                return readFiltered(db, filter, each, counted);
            if (counted) {
                SqlStatement count(
                    db, (QByteArray(kCountRows) + filter.conditions + ';').constData());
                if (!kSql.prepared(count, "读取笔记失败"))
                    return false;
                bindAll(count, filter.values);
                if (!count.step())
                    return false;
                counted(qsizetype(count.integer(0)));
            }
            SqlStatement statement(db, selectMemos(filter.conditions).constData());
            if (!kSql.prepared(statement, "读取笔记失败"))
                return false;
            bindAll(statement, filter.values);
            const SharedTagLists tags;
            while (statement.step()) {
                if (auto memo = memoFromRow(statement); memo && !each(std::move(*memo)))
                    return false;
            }
            return true;
        };
        const bool complete = read();
        if (snapshot)
            m_databaseManager.execute(QStringLiteral("COMMIT;"));
        return complete;
    });
}

bool MemoRepository::readMemosInSlices(qsizetype firstSlice, qsizetype sliceSize,
    const std::function<bool(qsizetype position, QList<KeloMemo> &&memos, qsizetype total)> &slice)
    const
{
    if (!m_databaseManager.db())
        return false;
    // A read-only connection of this thread's own: one snapshot of the table for the whole read,
    // and the program's connection and its queue stay free for everything else meanwhile.
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(m_databaseManager.databaseURL());
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        Log::failure(
            kComponent, QStringLiteral("读取笔记失败: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return false;
    }
    DatabaseManager::waitForLocks(db);
    const auto read = [&] {
        if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        SqlStatement count(db, kCountRowsAll);
        SqlStatement rows(db, selectMemos(QByteArray()).constData());
        if (!kSql.prepared(count, "读取笔记失败") || !kSql.prepared(rows, "读取笔记失败")
            || !count.step())
            return false;
        const qsizetype total = qsizetype(count.integer(0));
        const SharedTagLists tags;
        qsizetype position = 0;
        QList<KeloMemo> memos;
        qsizetype limit = firstSlice;
        while (rows.step()) {
            if (auto memo = memoFromRow(rows))
                memos.append(std::move(*memo));
            if (memos.size() >= limit) {
                const qsizetype size = memos.size();
                if (!slice(position, std::move(memos), total))
                    return false;
                memos = {};
                position += size;
                limit = sliceSize;
            }
        }
        return slice(position, std::move(memos), total);
    };
    const bool complete = read();
    sqlite3_close_v2(db);
    return complete;
}

QSet<QString> MemoRepository::fetchMatchingIds(
    const std::optional<QString> &searchText, const std::optional<QString> &tag) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    const Filter filter = filterFor(searchText, tag);
    return m_databaseManager.dbQueue.sync([&] {
        QSet<QString> ids;
        SqlStatement statement(db, (QByteArray(kSelectIds) + filter.conditions + ';').constData());
        if (!kSql.prepared(statement, "读取笔记失败"))
            return ids;
        bindAll(statement, filter.values);
        while (statement.step())
            ids.insert(statement.text(0));
        return ids;
    });
}

std::optional<qint64> MemoRepository::externalChangeCounter() const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return std::nullopt;
    return m_databaseManager.dbQueue.sync([&]() -> std::optional<qint64> {
        SqlStatement statement(db, "PRAGMA data_version;");
        if (!kSql.prepared(statement, "读取数据版本失败") || !statement.step())
            return std::nullopt;
        return statement.integer(0);
    });
}

QStringList MemoRepository::fetchAllTags() const
{
    return distinctTags(fetchMemos());
}

QStringList MemoRepository::distinctTags(const QList<KeloMemo> &memos)
{
    QSet<QString> seen;
    QStringList tags;
    for (const KeloMemo &memo : memos) {
        for (const QString &tag : memo.tags) {
            const QString clean = tag.trimmed();
            if (clean.isEmpty() || seen.contains(clean))
                continue;
            seen.insert(clean);
            tags.append(clean);
        }
    }
    std::sort(tags.begin(), tags.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    return tags;
}

bool MemoRepository::lastWriteWasRefusedForNow()
{
    return t_refusedForNow;
}

bool MemoRepository::insertMemo(const KeloMemo &memo) const
{
    return runWrite(m_databaseManager, [&](sqlite3 *db, bool &refused) {
        return kSql.save(db, kMemos.insert(), kMemos, memo, "插入笔记失败", "读取笔记失败")
            || failedWrite(db, refused);
    });
}

bool MemoRepository::updateMemo(const KeloMemo &memo, int *changedRows) const
{
    if (changedRows)
        *changedRows = 0;
    KeloMemo changed = memo;
    changed.updatedAt = Date::now();
    return runWrite(m_databaseManager, [&](sqlite3 *db, bool &refused) {
        if (!kSql.save(db, kMemos.update(), kMemos, changed, "更新笔记失败", "读取笔记失败"))
            return failedWrite(db, refused);
        if (changedRows)
            *changedRows = sqlite3_changes(db);
        return true;
    });
}

bool MemoRepository::togglePinned(const QString &id) const
{
    return runWrite(m_databaseManager, [&](sqlite3 *db, bool &refused) {
        SqlStatement statement(db, kTogglePinned);
        if (!kSql.prepared(statement, "切换置顶失败"))
            return failedWrite(db, refused);
        statement.bind(1, id);
        return kSql.executed(statement, "切换置顶失败") || failedWrite(db, refused);
    });
}

bool MemoRepository::deleteMemo(const QString &id) const
{
    t_refusedForNow = false;
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const QStringList images = m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kSelectImages);
        if (!kSql.prepared(statement, "读取笔记失败"))
            return QStringList();
        statement.bind(1, id);
        if (!statement.step())
            return QStringList();
        return decodedColumn(statement, 0).value_or(QStringList());
    });
    const bool deleted = runWrite(m_databaseManager, [&](sqlite3 *, bool &refused) {
        SqlStatement statement(db, kDeleteMemo);
        if (!kSql.prepared(statement, "删除笔记失败"))
            return failedWrite(db, refused);
        statement.bind(1, id);
        return kSql.executed(statement, "删除笔记失败") || failedWrite(db, refused);
    });
    if (!deleted)
        return false;
    for (const QString &name : images) {
        // A file another memo still shows stays; so does anything that is no plain file name.
        if (!attachmentPath(name) || isImageNamedByAnyMemo(name))
            continue;
        deleteAttachment(name);
    }
    return true;
}

bool MemoRepository::isImageNamedByAnyMemo(const QString &fileName) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return true;
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kImageNamed);
        // When the question cannot be answered the file counts as named, so it is kept.
        if (!kSql.prepared(statement, "读取笔记失败"))
            return true;
        statement.bind(1, fileName);
        const int result = sqlite3_step(statement.handle());
        return result != SQLITE_DONE;
    });
}

bool MemoRepository::removeTagFromAllMemos(const QString &tag) const
{
    // Only the memos whose stored list holds the tag are read, not every memo.
    t_refusedForNow = false;
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return true;
    QList<KeloMemo> tagged;
    bool refusedForNow = false;
    const bool read = m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(
            db, kMemos.select((QByteArray("WHERE 1=1") + kTagged).constData()).constData());
        if (!kSql.prepared(statement, "读取笔记失败"))
            return failedWrite(db, refusedForNow);
        statement.bind(1, tag);
        const SharedTagLists tags;
        while (statement.step()) {
            if (auto memo = memoFromRow(statement); memo && memo->tags.contains(tag))
                tagged.append(std::move(*memo));
        }
        return true;
    });
    bool allStored = read;
    for (KeloMemo &memo : tagged) {
        memo.tags.removeAll(tag);
        if (!updateMemo(memo)) {
            allStored = false;
            refusedForNow = refusedForNow || t_refusedForNow;
        }
    }
    t_refusedForNow = !allStored && refusedForNow;
    return allStored;
}

QString MemoRepository::attachmentsDirectory() const
{
    return m_databaseManager.attachmentsDirectory();
}

bool MemoRepository::isPlainFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QChar(0));
}

std::optional<QString> MemoRepository::attachmentPath(const QString &fileName) const
{
    if (!isPlainFileName(fileName))
        return std::nullopt;
    return attachmentPathIn(attachmentsDirectory(), fileName);
}

std::optional<QString> MemoRepository::attachmentPathIn(
    const QString &directory, const QString &fileName)
{
    // One plain component (no separator, not "." or ".."): its parent is the folder itself.
    if (!isPlainFileName(fileName))
        return std::nullopt;
    return directory + QLatin1Char('/') + fileName;
}

QString MemoRepository::makeAttachmentStem()
{
    const QString stamp
        = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss"));
    const QString random = QUuid::createUuid().toString(QUuid::WithoutBraces).left(6).toLower();
    return stamp + QLatin1Char('_') + random;
}

std::optional<QString> MemoRepository::newAttachmentName(
    const QString &directory, const QString &extension)
{
    QDir().mkpath(directory);
    // The random part makes a clash unlikely; never write over a file that is there.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name
            = QStringLiteral("memo_") + makeAttachmentStem() + QLatin1Char('.') + extension;
        if (!QFileInfo::exists(directory + QLatin1Char('/') + name))
            return name;
    }
    return std::nullopt;
}

std::optional<QString> MemoRepository::copyImageToAttachments(const QString &sourcePath) const
{
    return copyImageToAttachments(sourcePath, attachmentsDirectory());
}

std::optional<QString> MemoRepository::copyImageToAttachments(
    const QString &sourcePath, const QString &directory)
{
    QString extension = QFileInfo(sourcePath).suffix().toLower();
    if (extension.isEmpty() || !isPlainFileName(QStringLiteral("x.") + extension))
        extension = QStringLiteral("png");
    QString error;
    if (!QFileInfo(sourcePath).isFile()) {
        error = QStringLiteral("源文件不存在: ") + sourcePath;
    } else {
        const WholeFile::Result copied = writeAttachmentFile(
            directory, [&] { return newAttachmentName(directory, extension).value_or(QString()); },
            WholeFile::copyOf(sourcePath), QStringLiteral("无法读取源文件"));
        if (copied.ok())
            return QFileInfo(copied.path).fileName();
        error = copied.error;
    }
    Log::line(QStringLiteral("❌ 复制附件图片到集中目录失败: ") + error);
    return std::nullopt;
}

std::optional<QString> MemoRepository::savePastedImage(const QImage &image) const
{
    return savePastedImage(image, attachmentsDirectory());
}

std::optional<QString> MemoRepository::savePastedImage(
    const QImage &image, const QString &directory)
{
    if (image.isNull())
        return std::nullopt;
    const WholeFile::Result written = writeAttachmentFile(
        directory,
        [&] { return newAttachmentName(directory, QStringLiteral("png")).value_or(QString()); },
        [&image](QIODevice &device) { return QImageWriter(&device, "png").write(image); },
        QStringLiteral("生成图片数据失败"));
    if (written.ok())
        return QFileInfo(written.path).fileName();
    Log::line(QStringLiteral("❌ 写入粘贴图片到集中目录失败: ") + written.error);
    return std::nullopt;
}

void MemoRepository::deleteAttachment(const QString &fileName) const
{
    if (const auto path = attachmentPath(fileName))
        QFile::remove(*path);
}

bool MemoRepository::seedDemoMemos() const
{
    const Date now = Date::now();
    bool stored = true;
    const auto demo
        = [&](const QStringList &lines, const QStringList &tags, bool pinned, double age) {
              KeloMemo memo;
              memo.id = Uuid::upperCase();
              memo.content = lines.join(QLatin1Char('\n'));
              memo.tags = tags;
              memo.isPinned = pinned;
              memo.createdAt = now.addingSeconds(-age);
              memo.updatedAt = Date::now();
              stored = insertMemo(memo) && stored;
          };
    demo({ QStringLiteral("💡 #想法 个人深度工作与时间颗粒度管理："),
             QStringLiteral(
                 "建议将一天的时间块划分为 2-3 个 90 "
                 "分钟的「深度专注区」，在此期间阻断一切非必要即时消息干扰，优先攻坚架构设计、核心"
                 "逻辑编写等高认知负荷任务。零碎事务与邮件沟通则集中在下午统一批处理。") },
        { QStringLiteral("想法"), QStringLiteral("效率"), QStringLiteral("时间管理") }, true, 7200);
    demo({ QStringLiteral("📋 #计划 本周核心工作与技能提升清单："),
             QStringLiteral("- [x] 完成本地多维数据视图与卡片交互调优"),
             QStringLiteral("- [x] 整理季度个人成长目标与阅读书单"),
             QStringLiteral("- [ ] 撰写基于响应式状态流的设计模式复盘手记"),
             QStringLiteral("- [ ] 完成个人工作流效能优化总结") },
        { QStringLiteral("计划"), QStringLiteral("目标"), QStringLiteral("工作流") }, false, 43200);
    demo({ QStringLiteral("🛠️ #技巧 本地优先 (Local-First) 架构演进实践："),
             QStringLiteral("将离线秒级响应与数据自闭环作为核心原则。通过本地 SQLite WAL "
                            "模式配合覆盖索引，让所有数据查询与状态流转在毫秒内完成渲染，彻底消除网"
                            "络加载等待。") },
        { QStringLiteral("技巧"), QStringLiteral("架构"), QStringLiteral("技术沉淀") }, false,
        86400);
    return stored;
}

bool MemoRepository::deleteAll() const
{
    // The images the deleted memos named, read in the same turn of the queue as the delete.
    QStringList images;
    const bool deleted = m_databaseManager.withDatabase([&](sqlite3 *db) {
        {
            SqlStatement statement(db, kSelectAllImages);
            if (!kSql.prepared(statement, "读取笔记失败"))
                return false;
            while (statement.step())
                images += decodedColumn(statement, 0).value_or(QStringList());
        }
        return m_databaseManager.execute(QStringLiteral("DELETE FROM memos;"));
    });
    if (!deleted)
        return false;
    images.removeDuplicates();
    if (images.isEmpty())
        return true;
    // A memo stored since (by another program) may name one again: what any memo names now is
    // read in one query, not one for each image; when it cannot be read, every image stays.
    std::optional<QSet<QString>> named
        = m_databaseManager.withDatabase([](sqlite3 *db) -> std::optional<QSet<QString>> {
              SqlStatement statement(db, kAllImagesNamed);
              if (!kSql.prepared(statement, "读取笔记失败"))
                  return std::nullopt;
              QSet<QString> names;
              while (statement.step())
                  names.insert(statement.text(0));
              return names;
          });
    if (!named)
        return true;
    for (const QString &name : std::as_const(images)) {
        if (attachmentPath(name) && !named->contains(name))
            deleteAttachment(name);
    }
    return true;
}

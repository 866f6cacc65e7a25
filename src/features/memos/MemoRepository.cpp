#include "features/memos/MemoRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr auto kComponent = "MemoRepository";

const char kSelectColumns[] = "SELECT id, content, images_json, tags_json, is_pinned, source_url, "
                              "created_at, updated_at FROM memos WHERE 1=1";

QString trimmed(const QString &text)
{
    return text.trimmed();
}

// A null QString would bind NULL, which the NOT NULL columns refuse.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

std::optional<QString> storedSourceUrl(const std::optional<QString> &sourceUrl)
{
    if (!sourceUrl || sourceUrl->isEmpty())
        return std::nullopt;
    return sourceUrl;
}

QStringList listColumn(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return MemoRepository::decodeStringList(text, size).value_or(QStringList());
}

// Many memos share the same tag list: one decoded copy serves them all (implicitly shared).
class ListCache
{
public:
    QStringList list(sqlite3_stmt *stmt, int column)
    {
        if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
            return {};
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        const QByteArrayView raw(text, size);
        if (raw.size() <= 2)
            return MemoRepository::decodeStringList(text, size).value_or(QStringList());
        const auto found = m_lists.constFind(raw.toByteArray());
        if (found != m_lists.constEnd())
            return *found;
        QStringList decoded = MemoRepository::decodeStringList(text, size).value_or(QStringList());
        m_lists.insert(raw.toByteArray(), decoded);
        return decoded;
    }

private:
    QHash<QByteArray, QStringList> m_lists;
};

std::optional<KeloMemo> memoFromRow(const SqlStatement &statement, ListCache &tags)
{
    if (statement.isNull(0) || statement.isNull(1))
        return std::nullopt;
    KeloMemo memo;
    memo.id = statement.text(0);
    memo.content = statement.text(1);
    memo.images = listColumn(statement.handle(), 2);
    memo.tags = tags.list(statement.handle(), 3);
    memo.isPinned = !statement.isNull(4) && statement.integer(4) == 1;
    if (!statement.isNull(5)) {
        const QString source = trimmed(statement.text(5));
        if (!source.isEmpty())
            memo.sourceUrl = source;
    }
    memo.createdAt = Date { statement.real(6) };
    memo.updatedAt = Date { statement.real(7) };
    return memo;
}

// The fast path reads plain arrays of strings without escapes; anything else goes through the
// full JSON parser.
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
            while (i < size && text[i] != '"') {
                if (text[i] == '\\' || static_cast<unsigned char>(text[i]) < 0x20)
                    return std::nullopt;
                ++i;
            }
            if (i >= size)
                return std::nullopt;
            list.append(QString::fromUtf8(text + start, i - start));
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

} // namespace

MemoRepository &MemoRepository::shared()
{
    static MemoRepository repository(DatabaseManager::shared());
    return repository;
}

MemoRepository::MemoRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QString MemoRepository::encodeStringList(const QStringList &list)
{
    auto array = nlohmann::json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    return QString::fromStdString(
        array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<QStringList> MemoRepository::decodeStringList(const char *utf8, qsizetype size)
{
    if (!utf8)
        return std::nullopt;
    if (auto simple = decodeSimpleArray(utf8, size))
        return simple;
    const auto json = nlohmann::json::parse(utf8, utf8 + size, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    QStringList list;
    for (const auto &element : json) {
        if (!element.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

QList<KeloMemo> MemoRepository::fetchMemos(
    const std::optional<QString> &searchText, const std::optional<QString> &tag) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    QByteArray sql(kSelectColumns);
    QStringList parameters;
    if (!isBlank(searchText)) {
        sql += " AND content LIKE ?";
        parameters << QLatin1Char('%') + *searchText + QLatin1Char('%');
    }
    if (!isBlank(tag)) {
        sql += " AND (tags_json LIKE ? OR content LIKE ?)";
        parameters << QStringLiteral("%\"") + *tag + QStringLiteral("\"%");
        parameters << QStringLiteral("%#") + *tag + QLatin1Char('%');
    }
    sql += " ORDER BY is_pinned DESC, created_at DESC;";
    return m_databaseManager.dbQueue.sync([&] {
        QList<KeloMemo> memos;
        SqlStatement statement(db, sql.constData());
        if (!statement.isValid())
            return memos;
        for (int i = 0; i < parameters.size(); ++i)
            statement.bind(i + 1, parameters.at(i));
        ListCache tags;
        while (statement.step()) {
            if (auto memo = memoFromRow(statement, tags))
                memos.append(std::move(*memo));
        }
        return memos;
    });
}

MemoRepository::FilteredMemos MemoRepository::fetchMemosFiltered(
    const std::optional<QString> &searchText, const std::optional<QString> &tag) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    // The filter of fetchMemos() as a column, so one read gives both lists.
    QByteArray condition("1");
    QStringList parameters;
    if (!isBlank(searchText)) {
        condition += " AND content LIKE ?";
        parameters << QLatin1Char('%') + *searchText + QLatin1Char('%');
    }
    if (!isBlank(tag)) {
        condition += " AND (tags_json LIKE ? OR content LIKE ?)";
        parameters << QStringLiteral("%\"") + *tag + QStringLiteral("\"%");
        parameters << QStringLiteral("%#") + *tag + QLatin1Char('%');
    }
    const QByteArray sql
        = "SELECT id, content, images_json, tags_json, is_pinned, source_url, created_at, "
          "updated_at, ("
        + condition + ") FROM memos ORDER BY is_pinned DESC, created_at DESC;";
    return m_databaseManager.dbQueue.sync([&] {
        FilteredMemos result;
        SqlStatement statement(db, sql.constData());
        if (!statement.isValid())
            return result;
        for (int i = 0; i < parameters.size(); ++i)
            statement.bind(i + 1, parameters.at(i));
        ListCache tags;
        while (statement.step()) {
            if (auto memo = memoFromRow(statement, tags)) {
                if (statement.integer(8) == 1)
                    result.matching.append(*memo);
                result.all.append(std::move(*memo));
            }
        }
        return result;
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

bool MemoRepository::insertMemo(const KeloMemo &memo) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const QString images = encodeStringList(memo.images);
    const QString tags = encodeStringList(memo.tags);
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db,
            "INSERT INTO memos (id, content, images_json, tags_json, "
            "is_pinned, source_url, created_at, updated_at)\n"
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
        if (!statement.isValid())
            return false;
        statement.bind(1, nonNull(memo.id))
            .bind(2, nonNull(memo.content))
            .bind(3, images)
            .bind(4, tags)
            .bind(5, memo.isPinned)
            .bind(6, storedSourceUrl(memo.sourceUrl))
            .bind(7, memo.createdAt.secondsSince1970)
            .bind(8, memo.updatedAt.secondsSince1970);
        const bool done = statement.execute();
        if (!done)
            Log::failure(kComponent, QStringLiteral("插入笔记失败: ") + statement.errorMessage());
        return done;
    });
}

bool MemoRepository::updateMemo(const KeloMemo &memo, int *changedRows) const
{
    if (changedRows)
        *changedRows = 0;
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const QString images = encodeStringList(memo.images);
    const QString tags = encodeStringList(memo.tags);
    const double now = Date::now().secondsSince1970;
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db,
            "UPDATE memos SET content = ?, images_json = ?, tags_json = ?, "
            "is_pinned = ?, source_url = ?, updated_at = ?\n"
            "WHERE id = ?;");
        if (!statement.isValid())
            return false;
        statement.bind(1, nonNull(memo.content))
            .bind(2, images)
            .bind(3, tags)
            .bind(4, memo.isPinned)
            .bind(5, storedSourceUrl(memo.sourceUrl))
            .bind(6, now)
            .bind(7, nonNull(memo.id));
        const bool done = statement.execute();
        if (!done)
            Log::failure(kComponent, QStringLiteral("更新笔记失败: ") + statement.errorMessage());
        else if (changedRows)
            *changedRows = sqlite3_changes(db);
        return done;
    });
}

bool MemoRepository::togglePinned(const QString &id) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db,
            "UPDATE memos SET is_pinned = CASE WHEN is_pinned = 1 THEN 0 "
            "ELSE 1 END WHERE id = ?;");
        if (!statement.isValid())
            return false;
        statement.bind(1, id);
        const bool done = statement.execute();
        if (!done)
            Log::failure(kComponent, QStringLiteral("切换置顶失败: ") + statement.errorMessage());
        return done;
    });
}

bool MemoRepository::deleteMemo(const QString &id) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const QStringList images = m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, "SELECT images_json FROM memos WHERE id = ?;");
        if (!statement.isValid())
            return QStringList();
        statement.bind(1, id);
        if (!statement.step())
            return QStringList();
        return listColumn(statement.handle(), 0);
    });
    const bool deleted = m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, "DELETE FROM memos WHERE id = ?;");
        if (!statement.isValid())
            return false;
        statement.bind(1, id);
        const bool done = statement.execute();
        if (!done)
            Log::failure(kComponent, QStringLiteral("删除笔记失败: ") + statement.errorMessage());
        return done;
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
        SqlStatement statement(db,
            "SELECT 1 FROM memos, json_each(CASE WHEN json_valid(memos.images_json) "
            "THEN memos.images_json ELSE '[]' END) AS image "
            "WHERE image.type = 'text' AND image.value = ? LIMIT 1;");
        // When the question cannot be answered the file counts as named, so it is kept.
        if (!statement.isValid())
            return true;
        statement.bind(1, fileName);
        const int result = sqlite3_step(statement.handle());
        return result != SQLITE_DONE;
    });
}

bool MemoRepository::removeTagFromAllMemos(const QString &tag) const
{
    bool allStored = true;
    for (KeloMemo memo : fetchMemos()) {
        if (!memo.tags.contains(tag))
            continue;
        memo.tags.removeAll(tag);
        if (!updateMemo(memo))
            allStored = false;
    }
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
    const auto name = newAttachmentName(directory, extension);
    QString error;
    if (!name) {
        error = QStringLiteral("无法生成新文件名");
    } else if (!QFileInfo(sourcePath).isFile()) {
        error = QStringLiteral("源文件不存在: ") + sourcePath;
    } else {
        QFile source(sourcePath);
        if (source.copy(directory + QLatin1Char('/') + *name))
            return name;
        error = source.errorString();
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
    const auto name = newAttachmentName(directory, QStringLiteral("png"));
    QString error = QStringLiteral("无法生成新文件名");
    if (name) {
        QSaveFile file(directory + QLatin1Char('/') + *name);
        if (file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, "png");
            if (writer.write(image) && file.commit())
                return name;
            error = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                 : file.errorString();
        } else {
            error = file.errorString();
        }
    }
    Log::line(QStringLiteral("❌ 写入粘贴图片到集中目录失败: ") + error);
    return std::nullopt;
}

void MemoRepository::deleteAttachment(const QString &fileName) const
{
    if (const auto path = attachmentPath(fileName))
        QFile::remove(*path);
}

void MemoRepository::seedDemoMemos() const
{
    const Date now = Date::now();
    const auto demo
        = [&](const QStringList &lines, const QStringList &tags, bool pinned, double age) {
              KeloMemo memo;
              memo.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
              memo.content = lines.join(QLatin1Char('\n'));
              memo.tags = tags;
              memo.isPinned = pinned;
              memo.createdAt = now.addingSeconds(-age);
              memo.updatedAt = Date::now();
              insertMemo(memo);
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
}

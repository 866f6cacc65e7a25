/*
 * Reads and writes the calendar's two tables in SQLite. Two table descriptions tie record members
 * to columns, and the select, upsert and insert statements are derived from them, while the
 * deletes and the reordering are written out by hand. Each operation hands a function to
 * DatabaseManager, which supplies the connection. Changes that need several statements run in a
 * transaction, except the demo data, which is stored row by row.
 */
#include "features/calendar/CalendarRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <algorithm>

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "CalendarRepository";
constexpr SqlSteps kSql(kComponent);

// The id is the key of the row. created_at is marked as kept on update, so saving an edited
// category cannot change when it was created, which fetchCategories uses to order equal sort
// orders.
const SqlTable<&CalendarEventCategory::id> kCategories("calendar_categories", nullptr, "id",
    {
        SqlColumns::text<&CalendarEventCategory::name>("name"),
        SqlColumns::text<&CalendarEventCategory::colorHex>("color_hex"),
        SqlColumns::text<&CalendarEventCategory::iconName>("icon_name"),
        SqlColumns::integer<&CalendarEventCategory::sortOrder>("sort_order"),
        SqlColumns::real<&CalendarEventCategory::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&CalendarEventCategory::updatedAt>("updated_at"),
    });

// The column names here must agree with the handwritten statements below, which name category_id
// and id directly.
const SqlTable<&CalendarEvent::id> kEvents("calendar_events", nullptr, "id",
    {
        SqlColumns::text<&CalendarEvent::categoryId>("category_id"),
        SqlColumns::text<&CalendarEvent::title>("title"),
        SqlColumns::text<&CalendarEvent::detail>("detail"),
        SqlColumns::text<&CalendarEvent::eventDate>("event_date"),
        SqlColumns::text<&CalendarEvent::startTime>("start_time"),
        SqlColumns::text<&CalendarEvent::endTime>("end_time"),
        SqlColumns::boolean<&CalendarEvent::isAllDay>("is_all_day"),
        SqlColumns::text<&CalendarEvent::url>("url"),
        SqlColumns::real<&CalendarEvent::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&CalendarEvent::updatedAt>("updated_at"),
    });

// These texts are built from the table objects when the program starts. Objects in one source file
// are initialised from top to bottom, so they must stay below kCategories and kEvents.
const QByteArray kSelectCategories = kCategories.select("ORDER BY sort_order ASC, created_at ASC");
const QByteArray kSelectEvents = kEvents.select("ORDER BY event_date DESC, created_at DESC");

const char kDeleteEvent[] = "DELETE FROM calendar_events WHERE id = ?;";
const char kDeleteEventsOfCategory[] = "DELETE FROM calendar_events WHERE category_id = ?;";
const char kDeleteCategory[] = "DELETE FROM calendar_categories WHERE id = ?;";
const char kReorder[]
    = "UPDATE calendar_categories SET sort_order = ?, updated_at = ? WHERE id = ?;";
const char kDeleteAllEvents[] = "DELETE FROM calendar_events;";
const char kDeleteAllCategories[] = "DELETE FROM calendar_categories;";

} // namespace

CalendarRepository &CalendarRepository::shared()
{
    // Created on the first call, and by one thread only even when several call at once.
    static CalendarRepository repository(DatabaseManager::shared());
    return repository;
}

CalendarRepository::CalendarRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<CalendarEventCategory> CalendarRepository::fetchCategories() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectCategories, kCategories, "读取事件分类失败");
    });
}

QList<CalendarEvent> CalendarRepository::fetchEvents() const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectEvents, kEvents, "读取日历事件失败"); });
}

bool CalendarRepository::upsertCategory(const CalendarEventCategory &category) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kCategories.upsert(), kCategories, category, "保存事件分类失败");
    });
}

bool CalendarRepository::upsertEvent(const CalendarEvent &event) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kEvents.upsert(), kEvents, event, "保存日历事件失败");
    });
}

bool CalendarRepository::deleteEventById(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.run(db, kDeleteEvent, SqlSteps::nonNull(id), "删除日历事件失败");
    });
}

bool CalendarRepository::deleteCategoryWithEvents(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "删除分类失败";
        // The events refer to the category through the foreign key, so they are deleted first. If
        // that step fails, && skips the second one and the false result reaches inTransaction.
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kDeleteEventsOfCategory, SqlSteps::nonNull(id), what)
                && kSql.run(db, kDeleteCategory, SqlSteps::nonNull(id), what);
        });
    });
}

bool CalendarRepository::reorderCategories(
    const QList<CalendarEventCategory> &categories, double now) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "调整分类次序失败";
        return kSql.inTransaction(db, what, [&] {
            // Prepared once and run again for each category in the list.
            SqlStatement statement(db, kReorder);
            if (!kSql.prepared(statement, what))
                return false;
            // Positions follow the list and not the old sort orders: a list of B, A, C stores B as
            // 1, A as 2 and C as 3. An empty list changes nothing and still succeeds.
            int position = 1;
            for (const CalendarEventCategory &category : categories) {
                statement.bind(1, position++).bind(2, now).bind(3, SqlSteps::nonNull(category.id));
                if (!kSql.executed(statement, what))
                    return false;
                // SQLite refuses new bindings on a statement that has been stepped and not reset,
                // so the second category would fail without this.
                statement.reset();
            }
            return true;
        });
    });
}

QString CalendarRepository::sampleDateKey(QDate today, int offset)
{
    // addDays crosses month ends: 5 March 2026 with offset -30 gives "2026-02-03". An invalid
    // today stays invalid and gives an empty key.
    return CalendarDateKey::key(today.addDays(offset));
}

bool CalendarRepository::seedDemoData(QDate today, double now) const
{
    // Checked before anything else, so that without a connection no row is tried. The handle is
    // used again below for the insert that goes straight to the queue.
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    // Turns false at the first failure and stays so, but the seeding goes on. There is no
    // transaction around the whole, so rows stored before or after a failure remain.
    bool ok = true;
    QList<CalendarEventCategory> stored = fetchCategories();
    if (stored.isEmpty()) {
        for (const CalendarEventCategory &category : defaultCalendarCategories(now)) {
            // The call stands to the left of && on purpose: the other way round, one failure would
            // keep all later categories from being tried.
            ok = upsertCategory(category) && ok;
        }
        // Read again so that the checks below see what the table really holds, even if an upsert
        // failed.
        stored = fetchCategories();
    }
    // The sample events name these; each is added only where it is missing, after the others.
    QList<CalendarEventCategory> named = sampleCalendarCategories(now);
    // The release category is needed here too, because a table that was not empty did not get the
    // built-in ones and may lack it.
    named.prepend(defaultCalendarCategories(now).first());
    for (CalendarEventCategory category : named) {
        const bool present = std::any_of(stored.begin(), stored.end(),
            [&](const CalendarEventCategory &existing) { return existing.id == category.id; });
        if (present)
            continue;
        // Places the category after those stored. With only the four built-in ones present,
        // meeting, duty and life get 5, 6 and 7.
        category.sortOrder = int(stored.size()) + 1;
        const bool added = m_databaseManager.dbQueue.sync([&] {
            return kSql.save(
                db, kCategories.insertIfAbsent(), kCategories, category, "保存事件分类失败");
        });
        ok = added && ok;
        // Counting only what was added keeps the numbers without gaps: after a failure the next
        // category takes the same position.
        if (added)
            stored.append(category);
    }

    // Each categoryId must be one of the categories ensured above, or the foreign key refuses the
    // event. start and end are either both set or both nullptr, since the loop looks at start
    // alone.
    const struct
    {
        const char *categoryId;
        const char *title;
        const char *detail;
        // Days from today, negative for the past. Near the turn of a year some samples therefore
        // fall into the neighbouring year.
        int offset;
        const char *start; // nullptr: all day
        const char *end;
    } rows[] = {
        { "cat-meeting", "团队敏捷站会 & 迭代评审",
            "对齐各模块交付进度与联调测试，梳理当前阻塞点与排期风险", 0, "10:00", "11:30" },
        { "cat-duty", "线上服务例行巡检与备份校验",
            "检查数据库 WAL 日志归档与服务器 CPU/内存峰值状态", 1, "14:00", "16:00" },
        { kReleaseCategoryId, "Kelo v2.0 阶段里程碑验收",
            "完成全模块功能验收，测试多端渲染性能与离线数据持久化", 5, nullptr, nullptr },
        { "cat-life", "团队户外技术分享沙龙",
            "探讨响应式状态驱动架构与本地离线持久化最佳实践，复盘季度指标", -3, "15:00", "18:00" },
        { "cat-meeting", "架构设计与技术方案评审", "评审本地离线索引调优方案与多维视图联动设计", -8,
            "14:30", "16:00" },
        { "cat-duty", "个人技能进阶与阅读手记复盘",
            "精读《现代桌面软件架构设计》，整理个人知识库与实践笔记", -14, "20:00", "21:30" },
        { kReleaseCategoryId, "Kelo 核心稳定版正式发布",
            "全面开放个人工作台三大核心套件：手记流、待办清单与年度日历", -30, nullptr, nullptr },
        { "cat-life", "周末近郊徒步与体能恢复", "保持每周规律有氧运动与健康体魄，远离久坐疲劳", 6,
            "09:00", "14:00" },
    };
    for (const auto &row : rows) {
        CalendarEvent event;
        event.id = Uuid::upperCase();
        event.categoryId = QString::fromUtf8(row.categoryId);
        event.title = QString::fromUtf8(row.title);
        event.detail = QString::fromUtf8(row.detail);
        event.eventDate = sampleDateKey(today, row.offset);
        // A row without a start becomes an all-day event, and both its times stay absent.
        event.isAllDay = row.start == nullptr;
        if (row.start) {
            event.startTime = QString::fromUtf8(row.start);
            event.endTime = QString::fromUtf8(row.end);
        }
        event.createdAt = now;
        event.updatedAt = now;
        ok = upsertEvent(event) && ok;
    }
    return ok;
}

bool CalendarRepository::deleteAll() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "清空日历数据失败";
        // The events go first because they refer to the categories; a failure there skips the
        // second delete.
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kDeleteAllEvents, QString(), what)
                && kSql.run(db, kDeleteAllCategories, QString(), what);
        });
    });
}

#include "features/calendar/CalendarRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <algorithm>

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "CalendarRepository";
constexpr SqlSteps kSql(kComponent);

const char kSelectCategories[]
    = "SELECT id, name, color_hex, icon_name, sort_order, created_at, updated_at FROM "
      "calendar_categories ORDER BY sort_order ASC, created_at ASC;";

const char kSelectEvents[]
    = "SELECT id, category_id, title, detail, event_date, start_time, end_time, is_all_day, url, "
      "created_at, updated_at FROM calendar_events ORDER BY event_date DESC, created_at DESC;";

const char kUpsertCategory[]
    = "INSERT INTO calendar_categories (id, name, color_hex, icon_name, sort_order, created_at, "
      "updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    name = excluded.name,\n"
      "    color_hex = excluded.color_hex,\n"
      "    icon_name = excluded.icon_name,\n"
      "    sort_order = excluded.sort_order,\n"
      "    updated_at = excluded.updated_at;";

// Seeding adds a category only where none with its id exists.
const char kInsertCategoryIfAbsent[]
    = "INSERT INTO calendar_categories (id, name, color_hex, icon_name, sort_order, created_at, "
      "updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO NOTHING;";

const char kUpsertEvent[]
    = "INSERT INTO calendar_events (id, category_id, title, detail, event_date, start_time, "
      "end_time, is_all_day, url, created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    category_id = excluded.category_id,\n"
      "    title = excluded.title,\n"
      "    detail = excluded.detail,\n"
      "    event_date = excluded.event_date,\n"
      "    start_time = excluded.start_time,\n"
      "    end_time = excluded.end_time,\n"
      "    is_all_day = excluded.is_all_day,\n"
      "    url = excluded.url,\n"
      "    updated_at = excluded.updated_at;";

const char kDeleteEvent[] = "DELETE FROM calendar_events WHERE id = ?;";
const char kDeleteEventsOfCategory[] = "DELETE FROM calendar_events WHERE category_id = ?;";
const char kDeleteCategory[] = "DELETE FROM calendar_categories WHERE id = ?;";
const char kReorder[]
    = "UPDATE calendar_categories SET sort_order = ?, updated_at = ? WHERE id = ?;";
const char kDeleteAllEvents[] = "DELETE FROM calendar_events;";
const char kDeleteAllCategories[] = "DELETE FROM calendar_categories;";

CalendarEventCategory categoryFromRow(const SqlStatement &statement)
{
    CalendarEventCategory category;
    category.id = statement.text(0);
    category.name = SqlSteps::textOrEmpty(statement, 1);
    category.colorHex = SqlSteps::textOrEmpty(statement, 2);
    category.iconName = SqlSteps::textOrEmpty(statement, 3);
    category.sortOrder = int(statement.integer(4));
    category.createdAt = statement.real(5);
    category.updatedAt = statement.real(6);
    return category;
}

CalendarEvent eventFromRow(const SqlStatement &statement)
{
    CalendarEvent event;
    event.id = statement.text(0);
    event.categoryId = SqlSteps::textOrEmpty(statement, 1);
    event.title = SqlSteps::textOrEmpty(statement, 2);
    event.detail = SqlSteps::textOrEmpty(statement, 3);
    event.eventDate = SqlSteps::textOrEmpty(statement, 4);
    event.startTime = statement.optionalText(5);
    event.endTime = statement.optionalText(6);
    event.isAllDay = statement.integer(7) != 0;
    event.url = statement.optionalText(8);
    event.createdAt = statement.real(9);
    event.updatedAt = statement.real(10);
    return event;
}

bool bindAndRunCategory(sqlite3 *db, const char *sql, const CalendarEventCategory &category)
{
    SqlStatement statement(db, sql);
    if (!kSql.prepared(statement, "保存事件分类失败"))
        return false;
    statement.bind(1, SqlSteps::nonNull(category.id))
        .bind(2, SqlSteps::nonNull(category.name))
        .bind(3, SqlSteps::nonNull(category.colorHex))
        .bind(4, SqlSteps::nonNull(category.iconName))
        .bind(5, category.sortOrder)
        .bind(6, category.createdAt)
        .bind(7, category.updatedAt);
    return kSql.executed(statement, "保存事件分类失败");
}

bool runUpsertEvent(sqlite3 *db, const CalendarEvent &event)
{
    SqlStatement statement(db, kUpsertEvent);
    if (!kSql.prepared(statement, "保存日历事件失败"))
        return false;
    statement.bind(1, SqlSteps::nonNull(event.id))
        .bind(2, SqlSteps::nonNull(event.categoryId))
        .bind(3, SqlSteps::nonNull(event.title))
        .bind(4, SqlSteps::nonNull(event.detail))
        .bind(5, SqlSteps::nonNull(event.eventDate))
        .bind(6, event.startTime)
        .bind(7, event.endTime)
        .bind(8, event.isAllDay ? 1 : 0)
        .bind(9, event.url)
        .bind(10, event.createdAt)
        .bind(11, event.updatedAt);
    return kSql.executed(statement, "保存日历事件失败");
}

} // namespace

CalendarRepository &CalendarRepository::shared()
{
    static CalendarRepository repository(DatabaseManager::shared());
    return repository;
}

CalendarRepository::CalendarRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<CalendarEventCategory> CalendarRepository::fetchCategories() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectCategories, { 0 }, categoryFromRow, "读取事件分类失败");
    });
}

QList<CalendarEvent> CalendarRepository::fetchEvents() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectEvents, { 0 }, eventFromRow, "读取日历事件失败");
    });
}

bool CalendarRepository::upsertCategory(const CalendarEventCategory &category) const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return bindAndRunCategory(db, kUpsertCategory, category); });
}

bool CalendarRepository::upsertEvent(const CalendarEvent &event) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) { return runUpsertEvent(db, event); });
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
            SqlStatement statement(db, kReorder);
            if (!kSql.prepared(statement, what))
                return false;
            int position = 1;
            for (const CalendarEventCategory &category : categories) {
                statement.bind(1, position++).bind(2, now).bind(3, SqlSteps::nonNull(category.id));
                if (!kSql.executed(statement, what))
                    return false;
                statement.reset();
            }
            return true;
        });
    });
}

QString CalendarRepository::sampleDateKey(QDate today, int offset)
{
    return CalendarDateKey::key(today.addDays(offset));
}

bool CalendarRepository::seedDemoData(QDate today, double now) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    bool ok = true;
    QList<CalendarEventCategory> stored = fetchCategories();
    if (stored.isEmpty()) {
        for (const CalendarEventCategory &category : defaultCalendarCategories(now)) {
            ok = upsertCategory(category) && ok;
        }
        stored = fetchCategories();
    }
    // The sample events name these; each is added only where it is missing, after the others.
    QList<CalendarEventCategory> named = sampleCalendarCategories(now);
    named.prepend(defaultCalendarCategories(now).first());
    for (CalendarEventCategory category : named) {
        const bool present = std::any_of(stored.begin(), stored.end(),
            [&](const CalendarEventCategory &existing) { return existing.id == category.id; });
        if (present)
            continue;
        category.sortOrder = int(stored.size()) + 1;
        const bool added = m_databaseManager.dbQueue.sync(
            [&] { return bindAndRunCategory(db, kInsertCategoryIfAbsent, category); });
        ok = added && ok;
        if (added)
            stored.append(category);
    }

    const struct
    {
        const char *categoryId;
        const char *title;
        const char *detail;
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
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kDeleteAllEvents, QString(), what)
                && kSql.run(db, kDeleteAllCategories, QString(), what);
        });
    });
}

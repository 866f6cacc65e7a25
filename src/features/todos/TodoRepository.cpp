#include "features/todos/TodoRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "features/todos/TodoDates.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "TodoRepository";
constexpr SqlSteps kSql(kComponent);

const char kSelectLists[] = "SELECT id, name, color_hex, icon_name, sort_order, is_system_inbox, "
                            "created_at, updated_at FROM todo_lists ORDER BY sort_order ASC, "
                            "created_at ASC;";

const char kUpsertList[] = "INSERT INTO todo_lists (id, name, color_hex, icon_name, sort_order, "
                           "is_system_inbox, created_at, updated_at)\n"
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)\n"
                           "ON CONFLICT(id) DO UPDATE SET\n"
                           "    name = excluded.name,\n"
                           "    color_hex = excluded.color_hex,\n"
                           "    icon_name = excluded.icon_name,\n"
                           "    sort_order = excluded.sort_order,\n"
                           "    is_system_inbox = excluded.is_system_inbox,\n"
                           "    updated_at = excluded.updated_at;";

const char kReleaseList[] = "UPDATE todo_items SET list_id = NULL WHERE list_id = ?;";
const char kDeleteList[] = "DELETE FROM todo_lists WHERE id = ?;";

const char kSelectTodos[] = "SELECT id, list_id, title, notes, is_completed, completed_at, "
                            "due_date, is_all_day, priority, tags_json, subtasks_json, sort_order, "
                            "created_at, updated_at\n"
                            "FROM todo_items\n"
                            "ORDER BY is_completed ASC, sort_order ASC, created_at DESC;";

const char kUpsertTodo[]
    = "INSERT INTO todo_items (id, list_id, title, notes, is_completed, completed_at, due_date, "
      "is_all_day, priority, tags_json, subtasks_json, sort_order, created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    list_id = excluded.list_id,\n"
      "    title = excluded.title,\n"
      "    notes = excluded.notes,\n"
      "    is_completed = excluded.is_completed,\n"
      "    completed_at = excluded.completed_at,\n"
      "    due_date = excluded.due_date,\n"
      "    is_all_day = excluded.is_all_day,\n"
      "    priority = excluded.priority,\n"
      "    tags_json = excluded.tags_json,\n"
      "    subtasks_json = excluded.subtasks_json,\n"
      "    sort_order = excluded.sort_order,\n"
      "    updated_at = excluded.updated_at;";

const char kSelectJsonColumns[] = "SELECT tags_json, subtasks_json FROM todo_items WHERE id = ?;";

const char kDeleteTodo[] = "DELETE FROM todo_items WHERE id = ?;";
const char kDeleteCompleted[] = "DELETE FROM todo_items WHERE is_completed = 1;";
const char kDeleteAllTodos[] = "DELETE FROM todo_items;";
const char kDeleteAllLists[] = "DELETE FROM todo_lists;";

TodoList listFromRow(const SqlStatement &statement)
{
    TodoList list;
    list.id = statement.text(0);
    list.name = statement.text(1);
    list.colorHex = statement.isNull(2) ? QStringLiteral("D97B29") : statement.text(2);
    list.iconName = statement.isNull(3) ? QStringLiteral("folder.fill") : statement.text(3);
    list.sortOrder = int(statement.integer(4));
    list.isSystemInbox = statement.integer(5) == 1;
    list.createdAt = Date { statement.real(6) };
    list.updatedAt = Date { statement.real(7) };
    return list;
}

TodoItem todoFromRow(const SqlStatement &statement)
{
    TodoItem todo;
    todo.id = statement.text(0);
    if (!statement.isNull(1)) {
        const QString listId = statement.text(1);
        if (!listId.isEmpty())
            todo.listId = listId;
    }
    todo.title = statement.text(2);
    todo.notes = statement.isNull(3) ? QString() : statement.text(3);
    todo.isCompleted = statement.integer(4) == 1;
    if (!statement.isNull(5))
        todo.completedAt = Date { statement.real(5) };
    if (!statement.isNull(6))
        todo.dueDate = Date { statement.real(6) };
    todo.isAllDay = statement.integer(7) == 1;
    todo.priority
        = statement.isNull(8) ? TodoPriority::none : todoPriorityFromRaw(statement.text(8));
    todo.tags = kSql.storedStringList(statement, 9, QStringLiteral("待办 ") + todo.id, "tags_json");
    if (!statement.isNull(10)) {
        if (auto subtasks
            = TodoRepository::decodeSubtasks(QByteArrayView(statement.utf8(10)).toByteArray()))
            todo.subtasks = *subtasks;
        else
            kSql.unreadableList(QStringLiteral("待办 ") + todo.id, "subtasks_json");
    }
    todo.sortOrder = int(statement.integer(11));
    todo.createdAt = Date { statement.real(12) };
    todo.updatedAt = Date { statement.real(13) };
    return todo;
}

bool upsertList(sqlite3 *db, const TodoList &list)
{
    SqlStatement statement(db, kUpsertList);
    if (!kSql.prepared(statement, "保存清单失败"))
        return false;
    statement.bind(1, SqlSteps::nonNull(list.id))
        .bind(2, SqlSteps::nonNull(list.name))
        .bind(3, SqlSteps::nonNull(list.colorHex))
        .bind(4, SqlSteps::nonNull(list.iconName))
        .bind(5, list.sortOrder)
        .bind(6, list.isSystemInbox)
        .bind(7, list.createdAt.secondsSince1970)
        .bind(8, list.updatedAt.secondsSince1970);
    return kSql.executed(statement, "保存清单失败");
}

// The tags and subtasks columns to save, keeping what could not be read.
std::pair<QByteArray, QByteArray> jsonColumns(sqlite3 *db, const TodoItem &todo)
{
    const QList<QByteArray> texts = kSql.keptListColumns(db, kSelectJsonColumns, todo.id,
        { SqlSteps::stringListColumn(todo.tags),
            { TodoRepository::encodeSubtasks(todo.subtasks), todo.subtasks.isEmpty(),
                [](std::string_view text) {
                    return TodoRepository::decodeSubtasks(
                        QByteArray(text.data(), qsizetype(text.size())))
                        .has_value();
                } } },
        "读取待办失败");
    return { texts[0], texts[1] };
}

bool upsertTodo(sqlite3 *db, const TodoItem &todo)
{
    const auto [tagsJson, subtasksJson] = jsonColumns(db, todo);
    SqlStatement statement(db, kUpsertTodo);
    if (!kSql.prepared(statement, "保存待办失败"))
        return false;
    statement.bind(1, SqlSteps::nonNull(todo.id));
    if (todo.listId && !todo.listId->isEmpty())
        statement.bind(2, *todo.listId);
    else
        statement.bindNull(2);
    statement.bind(3, SqlSteps::nonNull(todo.title))
        .bind(4, SqlSteps::nonNull(todo.notes))
        .bind(5, todo.isCompleted);
    if (todo.completedAt)
        statement.bind(6, todo.completedAt->secondsSince1970);
    else
        statement.bindNull(6);
    if (todo.dueDate)
        statement.bind(7, todo.dueDate->secondsSince1970);
    else
        statement.bindNull(7);
    statement.bind(8, todo.isAllDay)
        .bind(9, rawValue(todo.priority))
        .bindUtf8(10, tagsJson)
        .bindUtf8(11, subtasksJson)
        .bind(12, todo.sortOrder)
        .bind(13, todo.createdAt.secondsSince1970)
        .bind(14, todo.updatedAt.secondsSince1970);
    return kSql.executed(statement, "保存待办失败");
}

} // namespace

TodoRepository &TodoRepository::shared()
{
    static TodoRepository repository(DatabaseManager::shared());
    return repository;
}

TodoRepository::TodoRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QString TodoRepository::encodeSubtasks(const QList<TodoSubtask> &subtasks)
{
    auto array = nlohmann::ordered_json::array();
    for (const TodoSubtask &subtask : subtasks)
        array.push_back(subtask.toJson());
    return QString::fromStdString(
        array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<QList<TodoSubtask>> TodoRepository::decodeSubtasks(const QByteArray &utf8)
{
    const auto json = nlohmann::json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    QList<TodoSubtask> subtasks;
    for (const auto &element : json) {
        auto subtask = TodoSubtask::fromJson(element);
        if (!subtask)
            return std::nullopt;
        subtasks.append(*subtask);
    }
    return subtasks;
}

QList<TodoList> TodoRepository::fetchTodoLists() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectLists, { 0, 1 }, listFromRow, "读取清单失败");
    });
}

bool TodoRepository::saveTodoList(const TodoList &list) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) { return upsertList(db, list); });
}

bool TodoRepository::deleteTodoList(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "删除清单失败";
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kReleaseList, SqlSteps::nonNull(id), what)
                && kSql.run(db, kDeleteList, SqlSteps::nonNull(id), what);
        });
    });
}

QList<TodoItem> TodoRepository::fetchTodos() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectTodos, { 0, 2 }, todoFromRow, "读取待办失败");
    });
}

bool TodoRepository::saveTodo(const TodoItem &todo) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) { return upsertTodo(db, todo); });
}

bool TodoRepository::run(const char *sql, const QString &parameter, const char *what) const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.run(db, sql, parameter, what); });
}

bool TodoRepository::deleteTodo(const QString &id) const
{
    return run(kDeleteTodo, SqlSteps::nonNull(id), "删除待办失败");
}

std::optional<TodoItem> TodoRepository::toggleTodoCompletion(
    const QString &id, Date now, bool *failed) const
{
    if (failed)
        *failed = false;
    if (!m_databaseManager.db()) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    const QList<TodoItem> todos = fetchTodos();
    const auto found = std::find_if(
        todos.begin(), todos.end(), [&](const TodoItem &todo) { return todo.id == id; });
    if (found == todos.end())
        return std::nullopt;
    TodoItem todo = *found;
    todo.isCompleted = !todo.isCompleted;
    todo.completedAt = todo.isCompleted ? std::optional<Date>(now) : std::nullopt;
    todo.updatedAt = now;
    if (!saveTodo(todo)) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    return todo;
}

bool TodoRepository::deleteCompletedTodos() const
{
    return run(kDeleteCompleted, QString(), "清空已完成待办失败");
}

bool TodoRepository::deleteAll() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "清空待办失败";
        const bool items = kSql.run(db, kDeleteAllTodos, QString(), what);
        const bool lists = kSql.run(db, kDeleteAllLists, QString(), what);
        return items && lists;
    });
}

bool TodoRepository::seedDemoData(Date now) const
{
    const Date d0 = TodoDates::startOfToday(now);
    const Date d1 = TodoDates::startOfDayFromToday(now, 1);
    const Date d2 = TodoDates::startOfDayFromToday(now, 2);

    bool ok = true;
    const struct
    {
        const char *id;
        const char *name;
        const char *color;
        const char *icon;
        int order;
    } lists[] = {
        { "list-work", "工作协同", "D97B29", "briefcase.fill", 1 },
        { "list-life", "日常备忘", "1976D2", "house.fill", 2 },
        { "list-study", "技术沉淀", "2E7D32", "book.fill", 3 },
    };
    for (const auto &entry : lists) {
        ok = saveTodoList(TodoList { QString::fromUtf8(entry.id), QString::fromUtf8(entry.name),
                 QString::fromUtf8(entry.color), QString::fromUtf8(entry.icon), entry.order, false,
                 now, now })
            && ok;
    }

    const auto subtask = [now](const char *title, bool done) {
        return TodoSubtask { TodoItem::newId(), QString::fromUtf8(title), done, now };
    };
    const auto todo
        = [now](const char *list, const char *title, const char *notes, TodoPriority priority,
              std::optional<Date> due, QStringList tags, int order, Date createdAt) {
              TodoItem item;
              item.id = TodoItem::newId();
              if (list)
                  item.listId = QString::fromUtf8(list);
              item.title = QString::fromUtf8(title);
              item.notes = QString::fromUtf8(notes);
              item.dueDate = due;
              item.priority = priority;
              item.tags = std::move(tags);
              item.sortOrder = order;
              item.createdAt = createdAt;
              item.updatedAt = now;
              return item;
          };

    TodoItem first = todo("list-work", "完成 Kelo 待办清单模块体验验证",
        "验证快捷录入、子任务展开、优先级色彩与分类抽屉的交互设计。", TodoPriority::high, d0,
        { QStringLiteral("重要"), QStringLiteral("Kelo") }, 1, now);
    first.subtasks = { subtask("检查左侧智能分类与徽章计数", true),
        subtask("测试顶部快捷添加栏回车创建", true), subtask("验证右侧子检查项与备注保存", false) };
    TodoItem second = todo("list-work", "团队敏捷任务排期与阶段目标对齐",
        "梳理近期核心功能交付物与风险阻塞点，评估下个周期的重点攻坚方向。", TodoPriority::medium,
        d0, { QStringLiteral("工作"), QStringLiteral("协同") }, 2, now.addingSeconds(-3600));
    TodoItem third = todo("list-study", "研读 Qt Widgets 界面性能调优实践",
        "整理按需构建列表、稳定的控件复用与合并重绘的要点。", TodoPriority::low, d1,
        { QStringLiteral("Qt"), QStringLiteral("性能") }, 3, now.addingSeconds(-7200));
    third.subtasks = { subtask("理解 Qt 的合并重绘与 update() 机制", false),
        subtask("阅读 WWDC 性能分析 session", false) };
    TodoItem fourth
        = todo("list-life", "给工位绿植浇水 & 整理桌面理线", "每周五下午定期清理工作区与理线整理。",
            TodoPriority::none, d2, { QStringLiteral("生活") }, 4, now.addingSeconds(-10000));
    TodoItem fifth = todo(nullptr, "尝试用本地 SQLite 优化多库数据加载性能",
        "在收集箱随手记录的灵感，后续可移入对应清单。", TodoPriority::medium, std::nullopt,
        { QStringLiteral("灵感") }, 5, now.addingSeconds(-12000));
    TodoItem sixth
        = todo("list-work", "需求管理多级分类与树状过滤功能上线", "支持无限层级项目与分类映射。",
            TodoPriority::medium, d0, { QStringLiteral("需求管理") }, 6, now.addingSeconds(-86400));
    sixth.isCompleted = true;
    sixth.completedAt = now.addingSeconds(-1800);
    sixth.updatedAt = now.addingSeconds(-1800);

    for (const TodoItem &item : { first, second, third, fourth, fifth, sixth })
        ok = saveTodo(item) && ok;
    return ok;
}

/*
 * Stores to-do lists and to-dos in two SQLite tables and reads them back as values. Two column
 * tables describe how each member is bound and read, and both the selects and the upserts are made
 * from them. Each method reaches the connection through the database manager's withDatabase and
 * leaves running the statements to kSql, handing it the message for a failure. Checklists live as
 * JSON text inside their to-do's row, converted by encodeSubtasks and decodeSubtasks.
 */
#include "features/todos/TodoRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "features/todos/TodoDates.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "TodoRepository";
constexpr SqlSteps kSql(kComponent);

const SqlTable<&TodoList::id> kLists("todo_lists", nullptr, "id",
    {
        SqlColumns::text<&TodoList::name>("name").required(),
        SqlColumns::text<&TodoList::colorHex>("color_hex").readingNullAs("D97B29"),
        SqlColumns::text<&TodoList::iconName>("icon_name").readingNullAs("folder.fill"),
        SqlColumns::integer<&TodoList::sortOrder>("sort_order"),
        SqlColumns::flag<&TodoList::isSystemInbox>("is_system_inbox"),
        SqlColumns::real<&TodoList::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&TodoList::updatedAt>("updated_at"),
    });

// An empty list id is no list: stored as NULL, and read as none.
const SqlTable<&TodoItem::id> kTodos("todo_items", nullptr, "id",
    {
        { "list_id",
            [](SqlStatement &statement, int index, const TodoItem &todo) {
                // An id made of spaces is not empty and is stored as it stands; isInInbox still
                // counts it as the inbox.
                if (todo.listId && !todo.listId->isEmpty())
                    statement.bind(index, *todo.listId);
                else
                    statement.bindNull(index);
            },
            [](const SqlStatement &statement, int column, TodoItem &todo, const char *) {
                const QString listId
                    = statement.isNull(column) ? QString() : statement.text(column);
                todo.listId = listId.isEmpty() ? std::nullopt : std::optional<QString>(listId);
            } },
        SqlColumns::text<&TodoItem::title>("title").required(),
        SqlColumns::text<&TodoItem::notes>("notes"),
        SqlColumns::flag<&TodoItem::isCompleted>("is_completed"),
        SqlColumns::real<&TodoItem::completedAt>("completed_at"),
        SqlColumns::real<&TodoItem::dueDate>("due_date"),
        SqlColumns::flag<&TodoItem::isAllDay>("is_all_day"),
        { "priority",
            [](SqlStatement &statement, int index, const TodoItem &todo) {
                statement.bind(index, EnumText::text(todo.priority));
            },
            [](const SqlStatement &statement, int column, TodoItem &todo, const char *) {
                // NULL and unknown text both become none, so an odd priority does not cost the
                // whole row.
                todo.priority = statement.isNull(column)
                    ? TodoPriority::none
                    : EnumText::valueOr(statement.text(column), TodoPriority::none);
            } },
        SqlColumns::list<TodoItem>(
            "tags_json",
            [](const SqlStatement &statement, int column, TodoItem &todo, const char *) {
                // The label names the to-do by its id, so the id has to be read before this
                // column.
                todo.tags = kSql.storedStringList(
                    statement, column, QStringLiteral("待办 ") + todo.id, "tags_json");
            },
            [](const TodoItem &todo) { return SqlSteps::stringListColumn(todo.tags); }),
        SqlColumns::list<TodoItem>(
            "subtasks_json",
            [](const SqlStatement &statement, int column, TodoItem &todo, const char *) {
                // NULL leaves the default empty checklist and is not reported as unreadable.
                if (statement.isNull(column))
                    return;
                // Text that cannot be decoded leaves the checklist empty and is reported with the
                // to-do's id, while the rest of the row is still read.
                if (auto subtasks = TodoRepository::decodeSubtasks(
                        QByteArrayView(statement.utf8(column)).toByteArray()))
                    todo.subtasks = *subtasks;
                else
                    kSql.unreadableList(QStringLiteral("待办 ") + todo.id, "subtasks_json");
            },
            [](const TodoItem &todo) {
                // Hands over the new text, whether the checklist is empty, and a test that tells
                // if a given text can be decoded. The test uses decodeSubtasks, so saving and
                // reading judge stored text by the same rule.
                return SqlSteps::ListColumn { TodoRepository::encodeSubtasks(todo.subtasks),
                    todo.subtasks.isEmpty(), [](std::string_view text) {
                        // A string_view need not end in a null byte, so the length is passed along
                        // with the pointer.
                        return TodoRepository::decodeSubtasks(
                            QByteArray(text.data(), qsizetype(text.size())))
                            .has_value();
                    } };
            }),
        SqlColumns::integer<&TodoItem::sortOrder>("sort_order"),
        SqlColumns::real<&TodoItem::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&TodoItem::updatedAt>("updated_at"),
    });

// Built from kLists at start-up. Globals of one source file are initialised in order of
// definition, so the tables must stay above the selects.
const QByteArray kSelectLists = kLists.select("ORDER BY sort_order ASC, created_at ASC");
// Open to-dos come first because 0 sorts before 1. With equal sort_order the newer to-do leads,
// whereas lists put the older one first.
const QByteArray kSelectTodos
    = kTodos.select("ORDER BY is_completed ASC, sort_order ASC, created_at DESC");

const char kReleaseList[] = "UPDATE todo_items SET list_id = NULL WHERE list_id = ?;";
const char kDeleteList[] = "DELETE FROM todo_lists WHERE id = ?;";
const char kDeleteTodo[] = "DELETE FROM todo_items WHERE id = ?;";
const char kDeleteCompleted[] = "DELETE FROM todo_items WHERE is_completed = 1;";
const char kDeleteAllTodos[] = "DELETE FROM todo_items;";
const char kDeleteAllLists[] = "DELETE FROM todo_lists;";

} // namespace

TodoRepository &TodoRepository::shared()
{
    // Created on the first call. The manager is held by reference and must outlive the repository.
    static TodoRepository repository(DatabaseManager::shared());
    return repository;
}

TodoRepository::TodoRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QString TodoRepository::encodeSubtasks(const QList<TodoSubtask> &subtasks)
{
    // The explicit array makes an empty checklist "[]"; a default-constructed JSON value would be
    // written as "null".
    auto array = nlohmann::ordered_json::array();
    for (const TodoSubtask &subtask : subtasks)
        array.push_back(subtask.toJson());
    // Compact output with non-ASCII text left readable. The replace handler substitutes invalid
    // UTF-8, which dump would otherwise answer with an exception.
    return QString::fromStdString(
        array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<QList<TodoSubtask>> TodoRepository::decodeSubtasks(const QByteArray &utf8)
{
    // The final false turns parse errors into a discarded value instead of an exception. Empty
    // input is such an error and gives nothing, while "[]" gives an empty list.
    const auto json = nlohmann::json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    QList<TodoSubtask> subtasks;
    for (const auto &element : json) {
        auto subtask = TodoSubtask::fromJson(element);
        // One unreadable entry fails the whole list: with two good entries and one bad, the caller
        // gets nothing rather than a checklist of two that looks complete.
        if (!subtask)
            return std::nullopt;
        subtasks.append(*subtask);
    }
    return subtasks;
}

QList<TodoList> TodoRepository::fetchTodoLists() const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectLists, kLists, "读取清单失败"); });
}

bool TodoRepository::saveTodoList(const TodoList &list) const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.save(db, kLists.upsert(), kLists, list, "保存清单失败"); });
}

bool TodoRepository::deleteTodoList(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "删除清单失败";
        // Releases the list's to-dos into the inbox and deletes the list as one unit. If the
        // release fails, the delete is not tried and the false result reaches inTransaction, so
        // to-dos are not left pointing at a list that is gone.
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kReleaseList, SqlSteps::nonNull(id), what)
                && kSql.run(db, kDeleteList, SqlSteps::nonNull(id), what);
        });
    });
}

QList<TodoItem> TodoRepository::fetchTodos() const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectTodos, kTodos, "读取待办失败"); });
}

bool TodoRepository::saveTodo(const TodoItem &todo) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kTodos.upsert(), kTodos, todo, "保存待办失败", "读取待办失败");
    });
}

// Shared by the deletes that need a single statement. Those without a placeholder pass a null
// QString as the parameter.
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
    // Cleared first, so that an empty result with failed still false means that no to-do has this
    // id.
    if (failed)
        *failed = false;
    // Checked before fetching, since an empty fetch from a closed database could pass for an
    // unknown id.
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
    // Reopening drops the completion time, so a to-do completed again gets the new moment.
    todo.completedAt = todo.isCompleted ? std::optional<Date>(now) : std::nullopt;
    todo.updatedAt = now;
    // The changed to-do is returned only once it is stored; otherwise the caller would show a
    // state that the database does not have.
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
        // Both deletes run before the results are combined, so a failure on the to-dos does not
        // keep the lists from being emptied. A false result can therefore mean that one of the two
        // tables was cleared.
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
    // The fixed ids make a second seeding update these three lists. The to-dos get new ids each
    // time, so seeding twice gives twelve of them.
    for (const auto &entry : lists) {
        // The save stands before "&& ok" because the other order would skip the remaining saves
        // after the first failure.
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
              // A null list leaves listId absent, which puts the to-do in the inbox, as the fifth
              // one below.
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
    // Two of three entries are done, so completedSubtaskCount gives 2 here.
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
    // The helper makes open to-dos, so completion is set afterwards. It was created a day ago and
    // completed 1800 seconds, half an hour, before now; updatedAt follows the completion.
    sixth.isCompleted = true;
    sixth.completedAt = now.addingSeconds(-1800);
    sixth.updatedAt = now.addingSeconds(-1800);

    for (const TodoItem &item : { first, second, third, fourth, fifth, sixth })
        ok = saveTodo(item) && ok;
    return ok;
}

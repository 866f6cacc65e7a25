/*
 * Fills a repository with its own sample data, then adds two to-dos whose due dates are counted
 * from now. Each step runs even after an earlier one failed, and the result is true only if every
 * save succeeded.
 */
#include "features/todos/TodoDemoData.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodoRepository.h"

namespace TodoDemoData {

bool seed(TodoRepository &repository, Date now)
{
    bool ok = repository.seedDemoData(now);

    TodoItem overdue;
    overdue.id = TodoItem::newId();
    overdue.listId = QStringLiteral("list-life");
    overdue.title = QStringLiteral("续费云服务器与域名");
    overdue.notes = QStringLiteral("到期前完成续费，**避免服务中断**。");
    // Two days back rather than one, so that dueDateLabel gives a date instead of "昨天".
    overdue.dueDate = TodoDates::startOfDayFromToday(now, -2);
    overdue.priority = TodoPriority::high;
    overdue.tags = { QStringLiteral("生活"), QStringLiteral("账单") };
    // Sort orders 7 and 8 follow the 1 to 6 used by seedDemoData.
    overdue.sortOrder = 7;
    overdue.createdAt = now.addingSeconds(-5 * 86400);
    overdue.updatedAt = overdue.createdAt;
    ok = repository.saveTodo(overdue) && ok;

    TodoItem nextWeek;
    nextWeek.id = TodoItem::newId();
    nextWeek.listId = QStringLiteral("list-study");
    nextWeek.title = QStringLiteral("整理季度技术分享提纲");
    // Six days ahead still falls within isWithinNext7Days.
    nextWeek.dueDate = TodoDates::startOfDayFromToday(now, 6);
    nextWeek.priority = TodoPriority::low;
    nextWeek.tags = { QStringLiteral("分享") };
    nextWeek.subtasks = { TodoSubtask { TodoItem::newId(), QStringLiteral("确定主题"), true, now },
        TodoSubtask { TodoItem::newId(), QStringLiteral("准备示例代码"), true, now } };
    nextWeek.sortOrder = 8;
    nextWeek.createdAt = now.addingSeconds(-20000);
    nextWeek.updatedAt = nextWeek.createdAt;
    ok = repository.saveTodo(nextWeek) && ok;
    return ok;
}

} // namespace TodoDemoData

// kelo-probe memos list [--search TEXT] [--tag TAG] | tags | stats
//                 | add --content TEXT [--image FILE]... [--tag TAG]... | delete ID
// The memos feature through the same view model and repository the app uses.
#include "Probe.h"

#include "state/KeloState.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatistics.h"
#include "features/memos/MemoStatisticsModel.h"
#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"

#include "platform/EventWait.h"

#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace MemosVerbs {

constexpr size_t kListBufferBytes = 1 << 20;

nlohmann::ordered_json daysJson(const QList<DailyActivity> &days)
{
    auto list = nlohmann::ordered_json::array();
    for (const DailyActivity &day : days) {
        list.push_back(
            { { "date", day.date.secondsSince1970 }, { "dateString", Probe::utf8(day.dateString) },
                { "count", day.count }, { "wordCount", day.wordCount } });
    }
    return list;
}

// The window's state with the memos feature, loaded as the window loads it; its toasts are
// collected.
struct Session
{
    Session()
    {
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            if (state.isToastVisible())
                toasts.append(state.toastMessage());
        });
        // The state reads the memos off the main thread, as in the window: wait for them (they
        // arrive through this thread's event loop, not before it runs).
        EventWait::until([this] { return viewModel.hasLoadedMemos(); }, 600000);
    }
    KeloState state { QList<FeatureModel> { MemosFeature::model() } };
    MemosViewModel &viewModel = state.viewModel<MemosViewModel>();
    QStringList toasts;
};

// Memos read on one thread and printed on another, a few hundred at most in between.
class MemoPipe
{
public:
    void put(KeloMemo &&memo)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_memos.size() < kPipeMemos; });
        m_memos.push_back(std::move(memo));
        m_ready.notify_one();
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_one();
    }
    // The next memo, or nothing once the pipe is closed and empty.
    std::optional<KeloMemo> take()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_memos.empty() || m_closed; });
        if (m_memos.empty())
            return std::nullopt;
        KeloMemo memo = std::move(m_memos.front());
        m_memos.pop_front();
        m_space.notify_one();
        return memo;
    }

private:
    static constexpr size_t kPipeMemos = 256;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<KeloMemo> m_memos;
    bool m_closed = false;
};

// {"count": N, "memos": [...]} in the layout of Probe::print, written memo by memo as the rows
// are read: the memos are never all held at once. The rows are read and turned into memos on
// one thread while this one prints them.
int list(const QStringList &args)
{
    const auto search = Probe::option(args, QStringLiteral("search"));
    const auto tag = Probe::option(args, QStringLiteral("tag"));
    MemoPipe pipe;
    std::optional<qsizetype> count;
    std::mutex countMutex;
    std::condition_variable counted;
    std::thread reader([&] {
        MemoRepository::shared().readMemos(
            search, tag,
            [&](KeloMemo &&memo) {
                pipe.put(std::move(memo));
                return true;
            },
            [&](qsizetype total) {
                std::lock_guard lock(countMutex);
                count = total;
                counted.notify_one();
            });
        {
            std::lock_guard lock(countMutex);
            if (!count)
                count = 0;
            counted.notify_one();
        }
        pipe.close();
    });

    std::string buffer;
    {
        std::unique_lock lock(countMutex);
        counted.wait(lock, [&] { return count.has_value(); });
        buffer = "{\n  \"count\": " + std::to_string(*count) + ",\n  \"memos\": [";
    }
    // The library's own printer, started two levels deep, prints each memo as the whole answer
    // printed at once would show it.
    nlohmann::detail::serializer<nlohmann::ordered_json> printer(
        nlohmann::detail::output_adapter<char>(buffer), ' ',
        nlohmann::json::error_handler_t::replace);
    const auto flush = [&] {
        std::cout.write(buffer.data(), std::streamsize(buffer.size()));
        buffer.clear();
    };
    qsizetype written = 0;
    while (std::optional<KeloMemo> memo = pipe.take()) {
        buffer += written++ == 0 ? "\n    " : ",\n    ";
        printer.dump(memo->toJson(), true, false, 2, 4);
        if (buffer.size() > kListBufferBytes)
            flush();
    }
    reader.join();
    buffer += written == 0 ? "]\n}" : "\n  ]\n}";
    flush();
    std::cout << std::endl;
    return 0;
}

int tags()
{
    Session session;
    const MemosViewModel &vm = session.viewModel;
    auto tags = nlohmann::ordered_json::array();
    for (const QString &tag : vm.memoTags()) {
        tags.push_back({ { "tag", Probe::utf8(tag) }, { "count", vm.memoTagCounts().value(tag) },
            { "isPinned", vm.pinnedMemoTags().contains(tag) } });
    }
    Probe::print({ { "memoTags", tags } });
    return 0;
}

int stats()
{
    Session session;
    const MemoStatistics statistics = session.viewModel.statistics().current();
    Probe::print({ { "totalMemos", statistics.totalMemos }, { "totalTags", statistics.totalTags },
        { "totalWords", statistics.totalWords },
        { "totalDaysRecorded", statistics.totalDaysRecorded },
        { "maxMemosInSingleDay", statistics.maxMemosInSingleDay },
        { "maxWordsInSingleDay", statistics.maxWordsInSingleDay },
        { "miniHeatmapDays", daysJson(statistics.miniHeatmapDays) },
        { "fullHeatmapDays", daysJson(statistics.fullHeatmapDays) },
        { "last30DaysTrend", daysJson(statistics.last30DaysTrend) } });
    return 0;
}

int add(const QStringList &args)
{
    Session session;
    MemosViewModel &vm = session.viewModel;
    const QStringList images = Probe::options(args, QStringLiteral("image"));
    if (!images.isEmpty()) {
        bool copied = false;
        vm.addImageFilesToNewMemo(images, [&copied] { copied = true; });
        EventWait::until([&copied] { return copied; }, 600000);
        if (vm.newMemoImages().size() != images.size()) {
            for (int i = int(vm.newMemoImages().size()) - 1; i >= 0; --i)
                vm.removeNewMemoImage(i);
            return Probe::fail(QStringLiteral("图片保存失败"));
        }
    }
    for (const QString &tag : Probe::options(args, QStringLiteral("tag")))
        vm.addNewMemoTag(tag);
    vm.setNewMemoText(Probe::option(args, QStringLiteral("content")).value_or(QString()));

    session.toasts.clear();
    // The memo this call inserted, by its id: other programs may add memos at the same time.
    const std::optional<QString> id = vm.createMemo();
    EventWait::until([&vm] { return !vm.isWriting(); }, 600000);
    if (id) {
        for (const KeloMemo &memo : vm.allMemos()) {
            if (memo.id != *id)
                continue;
            Probe::print(
                { { "toast", Probe::utf8(session.toasts.value(session.toasts.size() - 1)) },
                    { "memo", memo.toJson() } });
            return 0;
        }
    }
    // The draft's images stay in the attachments folder only while a draft holds them.
    for (int i = int(vm.newMemoImages().size()) - 1; i >= 0; --i)
        vm.removeNewMemoImage(i);
    return Probe::fail(
        session.toasts.value(session.toasts.size() - 1, QStringLiteral("保存笔记失败")));
}

int remove(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: memos delete ID"));
    Session session;
    MemosViewModel &vm = session.viewModel;
    std::optional<KeloMemo> found;
    for (const KeloMemo &memo : vm.allMemos()) {
        if (memo.id == args.first())
            found = memo;
    }
    if (!found)
        return Probe::fail(QStringLiteral("没有这条笔记: ") + args.first());
    // A copy: deleting reloads the list the memo was found in.
    vm.deleteMemo(*found);
    EventWait::until([&vm] { return !vm.isWriting(); }, 600000);
    const QString toast = session.toasts.value(session.toasts.size() - 1);
    if (toast != QStringLiteral("已删除笔记"))
        return Probe::fail(toast);
    Probe::print({ { "id", Probe::utf8(found->id) }, { "toast", Probe::utf8(toast) } });
    return 0;
}

const ProbeVerb kMemos { "memos",
    "memos list [--search TEXT] [--tag TAG] | tags | stats | add --content TEXT [--image FILE]... "
    "[--tag TAG]... | delete ID",
    [](const QStringList &args) {
        if (const auto failed = Probe::failOnDatabaseProblem())
            return *failed;
        const QString command = args.value(0);
        const QStringList rest = args.mid(1);
        if (command == QLatin1String("list"))
            return list(rest);
        if (command == QLatin1String("tags"))
            return tags();
        if (command == QLatin1String("stats"))
            return stats();
        if (command == QLatin1String("add"))
            return add(rest);
        if (command == QLatin1String("delete"))
            return remove(rest);
        return Probe::fail(QStringLiteral("usage: memos list|tags|stats|add|delete"));
    } };

} // namespace MemosVerbs

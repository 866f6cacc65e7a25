// 1,000 clips through the real kelo_host on one native-messaging connection, as the browser
// sends them (one message, then its reply), against the sqlite3 command-line tool inserting the
// same rows one per transaction into the same table in write-ahead-log mode. The clips are
// realistic (RealisticMemos.h): 50 to 2,000 characters of mixed Chinese and English, hashtags,
// tags, pages and links. Run: build/bench/KeloHostBench
// The counters give both rates and their ratio, measured in the same run. A second benchmark
// sends one message of 64 MiB of several shapes and reports the host's peak resident memory
// against the message's size.
#include "RealisticMemos.h"
#include "ScratchHome.h"

#include "schema/StoredSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kClips = 1000;

using Clock = std::chrono::steady_clock;

// A child process with pipes to its standard input and output.
struct Child
{
    pid_t pid = -1;
    int input = -1; // we write
    int output = -1; // we read

    bool start(const std::vector<std::string> &arguments, const std::string &home)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        std::vector<std::string> environment { "HOME=" + home };
        for (char **entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "HOME=", 5) != 0)
                environment.emplace_back(*entry);
        }
        std::vector<char *> envp;
        for (std::string &entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = arguments;
        std::vector<char *> argv;
        for (std::string &argument : args)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned
            = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        input = toChild[1];
        output = fromChild[0];
        return spawned == 0;
    }

    bool write(const std::string &bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(input, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            done += static_cast<size_t>(written);
        }
        return true;
    }

    bool read(char *buffer, size_t size) const
    {
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(output, buffer + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

    // Closes its input and waits for it; true when it exited with status 0.
    bool finish()
    {
        ::close(input);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(output);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The most memory the running program has held (the kernel's high-water mark; read from
    // /proc, as a spawned child's own accounting starts from its parent's).
    long peakKiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }
};

// The saveMemo messages of the clips, framed as the browser frames them.
std::vector<std::string> realisticClips()
{
    RealisticMemos::Generator generate(7);
    const QStringList tags = RealisticMemos::tagNames();
    const auto tag = [&] { return tags.at(generate.between(0, int(tags.size()) - 1)); };
    std::vector<std::string> frames;
    for (int i = 0; i < kClips; ++i) {
        QString text = generate.text(generate.between(50, 2000));
        for (int n = generate.between(0, 4); n > 0; --n)
            text += QStringLiteral(" #") + tag();
        nlohmann::json payload = { { "text", text.toStdString() } };
        const double kind = generate.unit();
        const std::string url = "https://example.com/articles/" + std::to_string(i);
        if (kind < 0.2) {
            payload["type"] = "page";
            payload["pageTitle"] = generate.text(generate.between(8, 40)).toStdString();
            payload["url"] = url;
        } else if (kind < 0.3) {
            payload["type"] = "link";
            payload["linkUrl"] = url + "/link";
            payload["linkText"] = generate.text(generate.between(4, 20)).toStdString();
            payload["url"] = url;
        } else {
            payload["type"] = "selection";
            if (generate.unit() < 0.6)
                payload["url"] = url;
        }
        nlohmann::json chosen = nlohmann::json::array();
        for (int n = generate.between(0, 2); n > 0; --n)
            chosen.push_back(tag().toStdString());
        payload["tags"] = chosen;
        const std::string body
            = nlohmann::json { { "action", "saveMemo" }, { "payload", payload } }.dump();
        const auto length = static_cast<uint32_t>(body.size());
        frames.push_back(std::string(reinterpret_cast<const char *>(&length), 4) + body);
    }
    return frames;
}

std::string quoted(const char *text)
{
    if (!text)
        return "NULL";
    std::string sql = "'";
    for (const char *c = text; *c; ++c) {
        sql += *c;
        if (*c == '\'')
            sql += '\'';
    }
    return sql + "'";
}

// The rows the host wrote, as an SQL script for the sqlite3 tool: the same table and index in
// write-ahead-log mode, then one INSERT (one transaction) per row.
std::string insertScript(const std::string &databasePath)
{
    std::string script = "PRAGMA journal_mode = WAL;\n";
    script += StoredSchema::kMemosTable;
    script += "\n";
    script += StoredSchema::kMemosIndex;
    script += "\n";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT id, content, images_json, tags_json, is_pinned, source_url, created_at, "
        "updated_at FROM memos ORDER BY created_at",
        -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
        const auto text = [&](int column) {
            return quoted(reinterpret_cast<const char *>(sqlite3_column_text(rows, column)));
        };
        char times[80];
        std::snprintf(times, sizeof times, "%.17g, %.17g", sqlite3_column_double(rows, 6),
            sqlite3_column_double(rows, 7));
        script += "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
                  "source_url, created_at, updated_at) VALUES ("
            + text(0) + ", " + text(1) + ", " + text(2) + ", " + text(3) + ", "
            + std::to_string(sqlite3_column_int(rows, 4)) + ", " + text(5) + ", " + times + ");\n";
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return script;
}

int countRows(const std::string &databasePath)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM memos", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Every clip sent and its reply read before the next; seconds from start to exit.
double runHost(const std::vector<std::string> &frames, const std::string &home)
{
    Child host;
    const auto start = Clock::now();
    if (!host.start({ KELO_HOST_PATH }, home)) {
        std::fprintf(stderr, "cannot start %s\n", KELO_HOST_PATH);
        std::exit(1);
    }
    std::string reply;
    for (const std::string &frame : frames) {
        uint32_t length = 0;
        if (!host.write(frame) || !host.read(reinterpret_cast<char *>(&length), 4)) {
            std::fprintf(stderr, "kelo_host stopped answering\n");
            std::exit(1);
        }
        reply.resize(length);
        host.read(reply.data(), length);
        if (reply.find("\"success\":true") == std::string::npos) {
            std::fprintf(stderr, "clip not saved: %s\n", reply.c_str());
            std::exit(1);
        }
    }
    host.finish();
    return seconds(Clock::now() - start);
}

// The script fed to sqlite3; seconds from start to exit.
double runSqlite3(const std::string &script, const std::string &databasePath)
{
    Child sqlite;
    const auto start = Clock::now();
    if (!sqlite.start({ "sqlite3", "-batch", databasePath }, QDir::tempPath().toStdString())) {
        std::fprintf(stderr, "cannot start sqlite3\n");
        std::exit(1);
    }
    sqlite.write(script);
    if (!sqlite.finish()) {
        std::fprintf(stderr, "sqlite3 failed\n");
        std::exit(1);
    }
    return seconds(Clock::now() - start);
}

void BM_ThousandClipsHostVersusSqlite3(benchmark::State &state)
{
    const std::vector<std::string> frames = realisticClips();
    size_t bytes = 0;
    for (const std::string &frame : frames)
        bytes += frame.size();
    double hostSeconds = 0;
    double sqliteSeconds = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("Kelo"));
        const std::string hostDatabase
            = home.filePath(QStringLiteral("Kelo/kelo.sqlite")).toStdString();
        const double host = runHost(frames, home.path().toStdString());
        state.SetIterationTime(host);
        hostSeconds += host;

        const std::string script = insertScript(hostDatabase);
        QTemporaryDir other;
        const std::string sqliteDatabase
            = other.filePath(QStringLiteral("kelo.sqlite")).toStdString();
        sqliteSeconds += runSqlite3(script, sqliteDatabase);
        if (countRows(hostDatabase) != kClips || countRows(sqliteDatabase) != kClips) {
            std::fprintf(stderr, "a run did not store %d rows\n", kClips);
            std::exit(1);
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["host_clips_per_s"] = kClips * runs / hostSeconds;
    state.counters["sqlite3_rows_per_s"] = kClips * runs / sqliteSeconds;
    state.counters["ratio"] = sqliteSeconds / hostSeconds;
    state.counters["clip_bytes"] = static_cast<double>(bytes) / kClips;
}
BENCHMARK(BM_ThousandClipsHostVersusSqlite3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A saveMemo message of nearly the browser's 64 MiB limit, of one of four shapes.
std::string largeMessage(int shape)
{
    constexpr size_t kSize = 64u * 1024 * 1024 - 1024;
    std::string body = R"({"action":"saveMemo","payload":{)";
    switch (shape) {
    case 0: { // one long selection of mixed Chinese and English
        RealisticMemos::Generator generate(3);
        std::string paragraph = nlohmann::json(generate.text(2000).toStdString()).dump();
        paragraph = paragraph.substr(1, paragraph.size() - 2); // escaped, without its quotes
        body += R"("text":")";
        while (body.size() + paragraph.size() + 8 < kSize)
            body += paragraph;
        body += R"("})";
        break;
    }
    case 1: // an inline image
        body += R"("type":"image","imageData":"data:image/png;base64,)";
        body.append(kSize - body.size() - 8, 'Q');
        body += R"("})";
        break;
    case 2: // a short clip beside a large structure the host does not read
        body += R"("text":"short #clip","extra":[)";
        while (body.size() + 16 < kSize)
            body += R"({"k":[1,2]},)";
        body += R"({}]})";
        break;
    default: // very many tags
        body += R"("text":"many tags","tags":[)";
        for (int i = 0; body.size() + 32 < kSize; ++i)
            body += "\"t" + std::to_string(i % 5000) + "\",";
        body += R"("last"]})";
        break;
    }
    body += "}";
    const auto length = static_cast<uint32_t>(body.size());
    return std::string(reinterpret_cast<const char *>(&length), 4) + body;
}

void BM_LargeMessagePeakMemory(benchmark::State &state)
{
    const std::string frame = largeMessage(static_cast<int>(state.range(0)));
    long peakKiB = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("Kelo"));
        Child host;
        const auto start = Clock::now();
        host.start({ KELO_HOST_PATH }, home.path().toStdString());
        uint32_t length = 0;
        std::string reply;
        if (!host.write(frame) || !host.read(reinterpret_cast<char *>(&length), 4)) {
            std::fprintf(stderr, "kelo_host gave no reply\n");
            std::exit(1);
        }
        reply.resize(length);
        host.read(reply.data(), length);
        if (reply.find("\"success\":true") == std::string::npos) {
            std::fprintf(stderr, "message not saved: %s\n", reply.substr(0, 300).c_str());
            std::exit(1);
        }
        peakKiB = host.peakKiB(); // the reply is out: the message has been handled
        host.finish();
        state.SetIterationTime(seconds(Clock::now() - start));
    }
    const double messageMiB = static_cast<double>(frame.size()) / (1024 * 1024);
    state.counters["message_MiB"] = messageMiB;
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["peak_per_message"] = peakKiB / 1024.0 / messageMiB;
}
BENCHMARK(BM_LargeMessagePeakMemory)
    ->ArgName("shape") // 0 text, 1 image, 2 unread structure, 3 many tags
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN); // a host that stops reading is reported, not fatal
    return runBenchmarksInScratchHome<NoApplication>(argc, argv);
}

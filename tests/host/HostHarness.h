#pragma once

// Runs kelo_host as the browser does: a child process fed framed messages on standard input,
// its framed replies read back from standard output. The wait runs the event loop, so servers
// of the test (a local image server) keep answering meanwhile.

#include "support/Paths.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace HostHarness {

// How long kelo_host may take to start, to answer or to end before a test counts it as hung.
// Every wait ends as soon as what it waits for has happened, so the limit costs a passing test
// nothing; it only has to outlast a machine busy with many builds at once.
constexpr int kHostPatienceMs = 120000;

inline QString hostPath()
{
    return TestSupport::buildPath(QStringLiteral("kelo_host"));
}

inline QByteArray lengthPrefix(uint32_t length)
{
    return QByteArray(reinterpret_cast<const char *>(&length), sizeof length);
}

inline QByteArray frame(const QByteArray &body)
{
    return lengthPrefix(static_cast<uint32_t>(body.size())) + body;
}

inline QByteArray frame(const nlohmann::json &message)
{
    return frame(QByteArray::fromStdString(message.dump()));
}

struct HostRun
{
    bool finished = false; // exited by itself within the time allowed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    std::vector<nlohmann::json> replies;
    bool framesComplete = true; // standard output held nothing but whole frames of JSON
};

inline std::vector<nlohmann::json> parseReplies(const QByteArray &out, bool &complete)
{
    std::vector<nlohmann::json> replies;
    complete = true;
    qsizetype offset = 0;
    while (offset < out.size()) {
        if (out.size() - offset < 4) {
            complete = false;
            break;
        }
        uint32_t length = 0;
        std::memcpy(&length, out.constData() + offset, 4);
        offset += 4;
        if (out.size() - offset < static_cast<qsizetype>(length)) {
            complete = false;
            break;
        }
        nlohmann::json reply = nlohmann::json::parse(
            out.constData() + offset, out.constData() + offset + length, nullptr, false);
        if (reply.is_discarded())
            complete = false;
        replies.push_back(std::move(reply));
        offset += length;
    }
    return replies;
}

struct RunOptions
{
    QStringList arguments;
    bool closeInput = true; // false: standard input stays open, as a browser that says nothing
    int timeoutMs = kHostPatienceMs; // for starting and ending together
};

inline bool waitWithEvents(QProcess &process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return process.state() == QProcess::NotRunning;
}

// Runs kelo_host with HOME set to home and input written in one write.
inline HostRun runHost(const QString &home, const QByteArray &input, RunOptions options = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(hostPath(), options.arguments);
    HostRun run;
    if (!process.waitForStarted(options.timeoutMs)) {
        ADD_FAILURE() << "kelo_host did not start within " << options.timeoutMs
                      << " ms: " << process.errorString().toStdString();
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    if (options.closeInput)
        process.closeWriteChannel();
    run.finished = waitWithEvents(
        process, static_cast<int>(std::max<qint64>(0, options.timeoutMs - clock.elapsed())));
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.replies = parseReplies(run.out, run.framesComplete);
    return run;
}

// kelo_host kept running as during a browser session: messages sent one at a time, each reply
// awaited, standard input open until finish().
class HostSession
{
public:
    explicit HostSession(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        m_process.setProcessEnvironment(environment);
        m_process.start(hostPath(), {});
        if (!m_process.waitForStarted(kHostPatienceMs))
            ADD_FAILURE() << "kelo_host did not start within " << kHostPatienceMs
                          << " ms: " << m_process.errorString().toStdString();
    }
    ~HostSession()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    // Sends one message and waits for its reply; nothing (and a failure saying why) when none
    // came in time or the host ended first.
    std::optional<nlohmann::json> request(
        const nlohmann::json &message, int timeoutMs = kHostPatienceMs)
    {
        m_process.write(frame(message));
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            if (m_buffer.size() >= 4) {
                uint32_t length = 0;
                std::memcpy(&length, m_buffer.constData(), 4);
                if (m_buffer.size() >= 4 + static_cast<qsizetype>(length)) {
                    nlohmann::json reply = nlohmann::json::parse(m_buffer.constData() + 4,
                        m_buffer.constData() + 4 + length, nullptr, false);
                    m_buffer.remove(0, 4 + length);
                    return reply;
                }
            }
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0 || m_process.state() == QProcess::NotRunning) {
                ADD_FAILURE() << (left <= 0
                        ? "no reply from kelo_host within " + std::to_string(timeoutMs) + " ms"
                        : std::string("kelo_host ended without a reply"))
                              << "; its error output: "
                              << m_process.readAllStandardError().toStdString();
                return std::nullopt;
            }
            m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 100)));
            m_buffer += m_process.readAllStandardOutput();
        }
    }

    // Closes standard input as the browser does when the connection ends; true when the host
    // then exited by itself with status 0.
    bool finish(int timeoutMs = kHostPatienceMs)
    {
        m_process.closeWriteChannel();
        return waitWithEvents(m_process, timeoutMs)
            && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
};

// A fresh home folder below the test's own HOME.
inline QString freshHome(const QString &name)
{
    const QString path = QDir::home().filePath(QStringLiteral("homes/") + name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline nlohmann::json saveMemo(const nlohmann::json &payload)
{
    return { { "action", "saveMemo" }, { "payload", payload } };
}

// One row of the memos table as stored.
struct MemoRow
{
    std::string id;
    std::string content;
    std::string imagesJson;
    std::string tagsJson;
    int isPinned = 0;
    std::optional<std::string> sourceUrl;
    double createdAt = 0;
    double updatedAt = 0;
};

inline std::vector<MemoRow> readMemos(const QString &databasePath)
{
    std::vector<MemoRow> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *statement = nullptr;
    const auto text = [&](int column) {
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return value ? std::string(value) : std::string();
    };
    if (sqlite3_prepare_v2(db,
            "SELECT id, content, images_json, tags_json, is_pinned, source_url, "
            "created_at, updated_at FROM memos ORDER BY created_at",
            -1, &statement, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            MemoRow row;
            row.id = text(0);
            row.content = text(1);
            row.imagesJson = text(2);
            row.tagsJson = text(3);
            row.isPinned = sqlite3_column_int(statement, 4);
            if (sqlite3_column_type(statement, 5) != SQLITE_NULL)
                row.sourceUrl = text(5);
            row.createdAt = sqlite3_column_double(statement, 6);
            row.updatedAt = sqlite3_column_double(statement, 7);
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

inline QString databasePath(const QString &home)
{
    return home + QStringLiteral("/Kelo/kelo.sqlite");
}

} // namespace HostHarness

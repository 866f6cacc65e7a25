#pragma once

// A headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe):
// commands go to the browser's descriptor 3, answers come from its descriptor 4, each message
// a JSON text ended by a NUL byte. No port is opened, so parallel tests never collide. The
// browser runs in a session of its own; stop() (also run by the destructor) ends it and every
// helper process it started.
// Every wait lasts until what it waits for comes or the browser closes its pipe: there is no
// clock here (a browser that hangs is ended by the test's own time limit).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

class HeadlessChromium final
{
public:
    HeadlessChromium() = default;
    ~HeadlessChromium() { stop(); }
    HeadlessChromium(const HeadlessChromium &) = delete;
    HeadlessChromium &operator=(const HeadlessChromium &) = delete;

    // Starts the browser (its output goes to logPath) and waits until it answers a first
    // command. False, with error() saying why, when it could not be started or did not answer.
    bool start(const QString &program, const QStringList &arguments, const QString &logPath)
    {
        m_logPath = logPath;
        // The browser's ends are moved above the standard descriptors and 3 and 4, so that the
        // copies made at 3 and 4 are new descriptors that survive exec.
        int toBrowser[2] = { -1, -1 };
        int fromBrowser[2] = { -1, -1 };
        if (!pipeAbove(toBrowser) || !pipeAbove(fromBrowser)) {
            m_error = QStringLiteral("no pipe");
            closeAll({ toBrowser[0], toBrowser[1], fromBrowser[0], fromBrowser[1] });
            return false;
        }
        // A browser that dies mid-command must not take the test process with it.
        std::signal(SIGPIPE, SIG_IGN);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const QByteArray log = QFile::encodeName(logPath);
        posix_spawn_file_actions_addopen(
            &actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 3);
        posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 4);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

        std::vector<QByteArray> texts { QFile::encodeName(program) };
        for (const QString &argument : arguments)
            texts.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        const int spawned = posix_spawnp(
            &m_pid, texts[0].constData(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        closeAll({ toBrowser[0], fromBrowser[1] });
        m_toBrowser = toBrowser[1];
        m_fromBrowser = fromBrowser[0];
        if (spawned != 0) {
            m_pid = -1;
            m_error = QString::fromLocal8Bit(std::strerror(spawned));
            return false;
        }
        if (!call("Browser.getVersion", nlohmann::json::object())) {
            m_error += QStringLiteral("\n") + logTail();
            stop();
            return false;
        }
        return true;
    }

    // Sends one command (to a target when sessionId is given) and waits for its answer: the
    // command's "result", or nothing with error() set (an error answer, the browser gone). Events
    // read meanwhile are kept for waitForEvent(). An event that passes abandonOn, also one kept
    // from before, means no answer will come (its target went away): the wait ends at once with
    // nothing, and abandonedBy() holds that event.
    std::optional<nlohmann::json> call(const std::string &method, const nlohmann::json &params,
        const std::string &sessionId = {},
        const std::function<bool(const nlohmann::json &event)> &abandonOn = {})
    {
        m_abandonedBy.reset();
        if (abandonOn) {
            const auto kept = std::find_if(m_events.begin(), m_events.end(), abandonOn);
            if (kept != m_events.end()) {
                m_abandonedBy = std::move(*kept);
                m_events.erase(kept);
                m_error = QString::fromStdString(
                    method + ": not sent, " + m_abandonedBy->value("method", "") + " came first");
                return std::nullopt;
            }
        }
        const int id = ++m_lastId;
        nlohmann::json command = { { "id", id }, { "method", method }, { "params", params } };
        if (!sessionId.empty())
            command["sessionId"] = sessionId;
        const std::string bytes = command.dump() + '\0';
        if (!writeAll(bytes)) {
            m_error = QStringLiteral("%1: the browser is gone").arg(QString::fromStdString(method));
            return std::nullopt;
        }
        std::optional<nlohmann::json> answer;
        const bool answered = readUntil([&](const nlohmann::json &message) {
            if (!message.contains("id") && abandonOn && abandonOn(message)) {
                m_abandonedBy = message;
                return true;
            }
            if (message.value("id", 0) != id)
                return false;
            answer = message;
            return true;
        });
        if (m_abandonedBy) {
            m_error = QString::fromStdString(
                method + ": abandoned, " + m_abandonedBy->value("method", "") + " came in");
            return std::nullopt;
        }
        if (!answered) {
            m_error = QString::fromStdString(method + ": " + m_waitProblem);
            return std::nullopt;
        }
        if (answer->contains("error")) {
            m_error = QString::fromStdString(method + ": " + (*answer)["error"].dump());
            return std::nullopt;
        }
        return answer->value("result", nlohmann::json::object());
    }

    // Waits for an event that passes the test (its "method" and "params"), also among the events
    // read while waiting for answers: the event, or nothing with error() set (the browser gone).
    std::optional<nlohmann::json> waitForEvent(
        const std::function<bool(const nlohmann::json &event)> &wanted)
    {
        for (auto kept = m_events.begin(); kept != m_events.end(); ++kept) {
            if (wanted(*kept)) {
                nlohmann::json event = std::move(*kept);
                m_events.erase(kept);
                return event;
            }
        }
        std::optional<nlohmann::json> found;
        const bool seen = readUntil([&](const nlohmann::json &message) {
            if (message.contains("id") || !wanted(message))
                return false;
            found = message;
            return true;
        });
        if (!seen) {
            m_error = QString::fromStdString("waiting for an event: " + m_waitProblem);
            return std::nullopt;
        }
        return found;
    }

    QString error() const { return m_error; }
    const std::optional<nlohmann::json> &abandonedBy() const { return m_abandonedBy; }

    // The last lines the browser wrote, for failure messages, without its complaints about the
    // missing D-Bus of a test machine (they would fill the tail).
    QString logTail() const
    {
        QFile log(m_logPath);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList kept;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (!line.contains("dbus/"))
                kept.append(QString::fromUtf8(line));
        }
        return kept.mid(std::max<qsizetype>(0, kept.size() - 40)).join(QLatin1Char('\n'));
    }

    void stop()
    {
        if (m_pid > 0) {
            // Asked politely, so that the profile is closed cleanly: the browser closes its end
            // of the pipe as it goes. Helpers still alive in its session (its process group) go
            // too.
            if (m_toBrowser >= 0
                && writeAll(
                    nlohmann::json({ { "id", ++m_lastId }, { "method", "Browser.close" } }).dump()
                    + '\0')) {
                while (readMore())
                    m_buffer.clear();
            }
            ::kill(-m_pid, SIGKILL);
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
            m_pid = -1;
        }
        closeAll({ m_toBrowser, m_fromBrowser });
        m_toBrowser = m_fromBrowser = -1;
    }

private:
    // Reads messages until done() takes one (true) or the browser closes the pipe (false, with
    // m_waitProblem saying so). Events done() does not take are kept.
    bool readUntil(const std::function<bool(const nlohmann::json &)> &done)
    {
        for (;;) {
            for (size_t end = m_buffer.find('\0'); end != std::string::npos;
                 end = m_buffer.find('\0')) {
                nlohmann::json message
                    = nlohmann::json::parse(m_buffer.substr(0, end), nullptr, false);
                m_buffer.erase(0, end + 1);
                if (!message.is_object())
                    continue;
                if (done(message))
                    return true;
                if (!message.contains("id") && message.contains("method"))
                    m_events.push_back(std::move(message));
            }
            if (!readMore()) {
                m_waitProblem = "the browser closed the pipe";
                return false;
            }
        }
    }

    static bool pipeAbove(int ends[2])
    {
        int raw[2];
        if (::pipe2(raw, O_CLOEXEC) != 0)
            return false;
        ends[0] = ::fcntl(raw[0], F_DUPFD_CLOEXEC, 10);
        ends[1] = ::fcntl(raw[1], F_DUPFD_CLOEXEC, 10);
        closeAll({ raw[0], raw[1] });
        return ends[0] >= 0 && ends[1] >= 0;
    }

    static void closeAll(std::initializer_list<int> descriptors)
    {
        for (const int descriptor : descriptors) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }

    bool writeAll(const std::string &bytes)
    {
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t sent
                = ::write(m_toBrowser, bytes.data() + written, bytes.size() - written);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            written += static_cast<size_t>(sent);
        }
        return true;
    }

    // Waits for bytes from the browser; false once it closed its end.
    bool readMore()
    {
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(m_fromBrowser, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            m_buffer.append(chunk, static_cast<size_t>(got));
            return true;
        }
    }

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_lastId = 0;
    std::string m_buffer;
    std::deque<nlohmann::json> m_events; // events not yet asked for, oldest first
    std::string m_waitProblem;
    std::optional<nlohmann::json> m_abandonedBy; // the event that ended the last call's wait
    QString m_logPath;
    QString m_error;
};

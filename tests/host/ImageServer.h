/*
 * Serves canned HTTP answers to a client under test, one connection at a time, on a thread that
 * the constructor starts and the destructor joins. The test thread fills the route table and later
 * reads back what was asked; the server thread looks up the route and records the request. One
 * mutex guards the tables both threads touch. A path with no route gets a 404, so a route has to
 * be set before the client asks for it.
 */
#pragma once

// A tiny HTTP/1.0 server on 127.0.0.1 for tests, on its own thread: fixed answers per path, and
// the headers of each request it got. Loopback only.

#include <QByteArray>
#include <QHash>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class ImageServer final
{
public:
    struct Response
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        bool silent = false; // accept the connection, never answer
        // With false the client can tell the end of the body only by the connection being closed.
        bool lengthHeader = true; // send Content-Length
        QByteArray location; // a redirect target
    };

    static Response reply(int status, const QByteArray &contentType, const QByteArray &body)
    {
        Response response;
        response.status = status;
        response.contentType = contentType;
        response.body = body;
        return response;
    }
    static Response redirect(const QByteArray &location)
    {
        Response response = reply(302, "text/plain", {});
        response.location = location;
        return response;
    }

    ImageServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so tests running side by side do not clash;
        // getsockname() below reads back which one it was.
        address.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last: serve() needs the listening socket, and the members declared after
        // m_thread are already constructed once this body runs.
        m_thread = std::thread([this] { serve(); });
    }

    ~ImageServer()
    {
        // An idle serve() sees the flag within its 100 ms poll. Joining comes before the closing,
        // so the thread never works on a closed descriptor and m_silentClients can be read here
        // without the lock.
        m_stopping = true;
        m_thread.join();
        ::close(m_listener);
        for (const int client : m_silentClients)
            ::close(client);
    }

    ImageServer(const ImageServer &) = delete;
    ImageServer &operator=(const ImageServer &) = delete;

    void route(const QByteArray &path, Response response)
    {
        // A second route for the same path replaces the first. The path is given without a query,
        // since answer() cuts the query off before the lookup.
        std::lock_guard lock(m_mutex);
        m_routes.insert(path, response);
    }

    QByteArray url(const QByteArray &path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
    }

    // The headers (lower-cased names) of the last request for path.
    QHash<QByteArray, QByteArray> lastHeaders(const QByteArray &path) const
    {
        std::lock_guard lock(m_mutex);
        return m_requests.value(path);
    }

    int requestCount(const QByteArray &path) const
    {
        std::lock_guard lock(m_mutex);
        return m_counts.value(path);
    }

private:
    void serve()
    {
        while (!m_stopping) {
            // The timeout brings the loop back to m_stopping even when no client connects.
            pollfd waiting { m_listener, POLLIN, 0 };
            if (::poll(&waiting, 1, 100) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                answer(client);
        }
    }

    static void sendAll(int client, const QByteArray &bytes)
    {
        qsizetype offset = 0;
        while (offset < bytes.size()) {
            // send() may take just part of the bytes, hence the offset. MSG_NOSIGNAL turns a
            // client that hung up into an error return instead of a SIGPIPE that would end the
            // test.
            const ssize_t sent = ::send(client, bytes.constData() + offset,
                static_cast<size_t>(bytes.size() - offset), MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            offset += sent;
        }
    }

    void answer(int client)
    {
        QByteArray request;
        char buffer[4096];
        // Reads up to the blank line after the headers. A client silent for 5 seconds ends the
        // reading, as the thread serves nobody else meanwhile.
        while (!request.contains("\r\n\r\n")) {
            pollfd readable { client, POLLIN, 0 };
            if (::poll(&readable, 1, 5000) <= 0)
                break;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, got);
        }
        const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
        // "GET /a.png?x=1 HTTP/1.1" gives "/a.png?x=1" here and "/a.png" after the cut below.
        QByteArray path = lines.value(0).trimmed().split(' ').value(1);
        if (const qsizetype query = path.indexOf('?'); query >= 0)
            path.truncate(query);
        QHash<QByteArray, QByteArray> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        Response response;
        {
            // The request is recorded before the answer goes out, so a client holding its answer
            // finds it counted. The response is copied, so the slow sending runs without the lock.
            std::lock_guard lock(m_mutex);
            m_requests.insert(path, headers);
            m_counts[path] += 1;
            response = m_routes.value(path, reply(404, "text/plain", "not found"));
        }
        if (response.silent) {
            m_silentClients.push_back(client); // held open until the server ends
            return;
        }
        QByteArray head = "HTTP/1.0 " + QByteArray::number(response.status) + " X\r\n";
        if (!response.contentType.isEmpty())
            head += "Content-Type: " + response.contentType + "\r\n";
        if (response.lengthHeader)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty())
            head += "Location: " + response.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        sendAll(client, head + response.body);
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    QHash<QByteArray, Response> m_routes;
    QHash<QByteArray, QHash<QByteArray, QByteArray>> m_requests;
    QHash<QByteArray, int> m_counts;
    std::vector<int> m_silentClients;
};

#pragma once

// A TCP relay between the service and its database that can lose an
// answer: once armed with a piece of SQL, the first client packet holding
// it is passed on to the database, the database's answer is read and
// thrown away, and both connections are cut. The statement ran; the service
// never learns how it ended - what a network fault or a database crash
// does at the worst moment.

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

class FaultProxy {
public:
    explicit FaultProxy(quint16 databasePort) : FTarget(databasePort)
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
        socklen_t len = sizeof sa;
        ::getsockname(FListen, reinterpret_cast<sockaddr *>(&sa), &len);
        FPort = ntohs(sa.sin_port);
        ::listen(FListen, 64);
        FAccept = std::thread([this] { acceptLoop(); });
    }

    ~FaultProxy()
    {
        FStop = true;
        ::shutdown(FListen, SHUT_RDWR);
        ::close(FListen);
        FAccept.join();
        std::lock_guard lock(FMutex);
        for (std::thread &t : FRelays)
            t.join();
    }

    quint16 port() const { return FPort; }

    // The next client packet holding sql loses its answer.
    void arm(const QByteArray &sql)
    {
        std::lock_guard lock(FMutex);
        FTrigger = sql;
        FFired = false;
    }
    bool fired() const { return FFired; }

private:
    void acceptLoop()
    {
        while (!FStop) {
            const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sa.sin_port = htons(FTarget);
            if (::connect(server, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::lock_guard lock(FMutex);
            FRelays.emplace_back([this, client, server] { relay(client, server); });
        }
    }

    bool takeTrigger(const QByteArray &chunk)
    {
        std::lock_guard lock(FMutex);
        if (FTrigger.isEmpty() || !chunk.contains(FTrigger))
            return false;
        FTrigger.clear();
        return true;
    }

    void relay(int client, int server)
    {
        char buffer[65536];
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        while (!FStop) {
            if (::poll(fds, 2, 200) <= 0)
                continue;
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                const bool lose = takeTrigger(QByteArray::fromRawData(buffer, qsizetype(n)));
                if (::send(server, buffer, size_t(n), MSG_NOSIGNAL) != n)
                    break;
                if (lose) {
                    // Wait for the database's answer, so the statement surely
                    // ran to its end, and drop it.
                    pollfd answer{server, POLLIN, 0};
                    if (::poll(&answer, 1, 10000) > 0)
                        (void)::recv(server, buffer, sizeof buffer, 0);
                    FFired = true;
                    break;
                }
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0 || ::send(client, buffer, size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
        }
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        ::close(server);
    }

    quint16 FTarget;
    quint16 FPort = 0;
    int FListen = -1;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FFired{false};
    std::thread FAccept;
    std::mutex FMutex;
    std::list<std::thread> FRelays;
    QByteArray FTrigger;
};

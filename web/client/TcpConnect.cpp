/*
 * Opens outbound sockets without blocking and offers the short waits that go with them. A
 * connection attempt runs through name lookup, then one non-blocking connect per address, each
 * followed by a poll for the outcome. The waiting helper is shared with callers, who use it
 * between their own reads and writes.
 */
#include "web/client/TcpConnect.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;)
    {
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        // An error or hang-up also makes poll return 1, so true means that the socket has news,
        // not that it works.
        return r > 0;
    }
}

int TryAddress(const addrinfo* a, int timeoutMs)
{
    int fd = socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0)
        return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs))
    {
        int error = 0;
        socklen_t length = sizeof error;
        // Writability alone does not prove a connection: a refused one wakes the poll too, and
        // SO_ERROR tells them apart.
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return fd;
    }
    close(fd);
    return -1;
}

} // namespace

String StripBrackets(const String& host)
{
    if (host.GetLength() >= 2 && host[0] == '[' && host[host.GetLength() - 1] == ']')
        return host.Mid(1, host.GetLength() - 2);
    return host;
}

bool IsAddressLiteral(const String& host)
{
    unsigned char buffer[16];
    String bare = StripBrackets(host);
    return inet_pton(AF_INET, bare.GetText(), buffer) == 1 || inet_pton(AF_INET6, bare.GetText(), buffer) == 1;
}

int ConnectTcp(const String& host, int port, int timeoutMs)
{
    // A peer that closes while we write must give an error, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (port <= 0 || port > 65535 || host.IsEmpty())
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    String bare = StripBrackets(host);
    if (getaddrinfo(bare.GetText(), service.c_str(), &hints, &list) != 0 || !list)
        return -1;
    int fd = -1;
    // Each address gets the full timeoutMs, so two silent ones at 1000 ms take about 2000 ms.
    for (const addrinfo* a = list; a && fd < 0; a = a->ai_next)
        fd = TryAddress(a, timeoutMs);
    freeaddrinfo(list);
    return fd;
}

bool WaitReadable(int fd, int timeoutMs)
{
    return WaitFor(fd, POLLIN, timeoutMs);
}

bool WaitWritable(int fd, int timeoutMs)
{
    return WaitFor(fd, POLLOUT, timeoutMs);
}

void CloseTcp(int fd)
{
    if (fd >= 0)
        close(fd);
}

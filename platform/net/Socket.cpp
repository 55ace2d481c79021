/*
 * Opens, accepts, reads, writes and closes TCP sockets, turning errno into small result values. A
 * server calls OpenListener, then AcceptConnection for each peer, then ReceiveBytes and SendBytes,
 * which retry after a signal and answer WouldBlock when the kernel has nothing to give or no room.
 * Descriptors are plain ints without an owner object, so whoever receives one must pass it to
 * CloseSocket. On failure the opening functions close what they had opened.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

namespace
{

// A peer that went away must give an error value, not end the process.
void IgnoreBrokenPipes()
{
    // A static initialiser runs once even when several threads arrive together; the setting holds
    // for the whole process.
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// Accepts numeric text only and looks up no host names. IPv4 is tried first; length receives the
// size of the form that matched, which bind and connect need.
bool ParseAddress(const std::string& text, int port, sockaddr_storage& address, socklen_t& length)
{
    std::memset(&address, 0, sizeof address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1)
    {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1)
    {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

std::string NumericAddress(const sockaddr_storage& address, socklen_t length)
{
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return std::string();
    std::string text = host;
    // A mapped IPv4 peer loses its seven-character prefix, so it reads the same whether the
    // listener was IPv6 or IPv4. The test for a dot leaves addresses written wholly in hexadecimal
    // groups alone.
    if (text.rfind("::ffff:", 0) == 0 && text.find('.') != std::string::npos)
        text.erase(0, 7);
    return text;
}

} // namespace

ListenResult OpenListener(const std::string& bindAddress, int port, int& fd, bool sharedPort)
{
    IgnoreBrokenPipes();
    fd = -1;
    sockaddr_storage address;
    socklen_t length = 0;
    bool dualStack = false;
    if (bindAddress.empty())
    {
        // Every address: IPv6 with IPv4-mapped peers when the system has IPv6.
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        std::memset(&address, 0, sizeof address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_any;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in6);
        dualStack = true;
    }
    else if (!ParseAddress(bindAddress, port, address, length))
        return ListenResult::CannotCreate;

    int s = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Falls back to IPv4 only when every address was asked for; an explicit IPv6 address must not
    // silently become something else.
    if (s < 0 && dualStack)
    {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        std::memset(&address, 0, sizeof address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_ANY);
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in);
        dualStack = false;
        s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    if (s < 0)
        return ListenResult::CannotCreate;
    int one = 1;
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // SO_REUSEPORT has to be set before bind, and its failure is fatal because the caller counts
    // on sharing the port.
    if (sharedPort && setsockopt(s, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0)
    {
        close(s);
        return ListenResult::CannotCreate;
    }
    if (dualStack)
    {
        int zero = 0;
        // The system default may be IPv6 only; clearing the flag before bind lets IPv4 peers in
        // too.
        setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
    }
    if (bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0)
    {
        // Saved first, because close may change errno.
        const int error = errno;
        close(s);
        return error == EADDRINUSE ? ListenResult::AddressInUse : ListenResult::CannotCreate;
    }
    // The kernel cuts the backlog down to its own limit. With SO_REUSEADDR two sockets can both
    // pass bind, so a port conflict may show only here.
    if (listen(s, 2147483647) != 0)
    {
        const int error = errno;
        close(s);
        return error == EADDRINUSE ? ListenResult::AddressInUse : ListenResult::OtherFailure;
    }
    fd = s;
    return ListenResult::Ok;
}

int LocalPort(int fd)
{
    sockaddr_storage address;
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return -1;
}

int AcceptConnection(int listenFd, std::string& peerAddress)
{
    sockaddr_storage address;
    socklen_t length = sizeof address;
    // An accepted socket does not inherit the listener's non-blocking mode on Linux, so the flags
    // are given again.
    const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return -1;
    peerAddress = NumericAddress(address, length);
    int one = 1;
    // Small replies go out at once instead of waiting for earlier data to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

long BytesWaiting(int fd)
{
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0)
        return -1;
    return count;
}

// size must be above 0: a count of 0 is read as the peer's close.
IoResult ReceiveBytes(int fd, char* buffer, std::size_t size)
{
    for (;;)
    {
        const ssize_t n = recv(fd, buffer, size, 0);
        if (n >= 0)
            return {IoStatus::Done, static_cast<std::size_t>(n)};
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {IoStatus::WouldBlock, 0};
        return {IoStatus::Failed, 0};
    }
}

IoResult SendBytes(int fd, const char* bytes, std::size_t size)
{
    if (size == 0)
        return {IoStatus::Done, 0};
    for (;;)
    {
        // May take only part of the bytes; the caller keeps the rest and sends from count onwards.
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n >= 0)
            return {IoStatus::Done, static_cast<std::size_t>(n)};
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {IoStatus::WouldBlock, 0};
        return {IoStatus::Failed, 0};
    }
}

void DrainInput(int fd)
{
    char buffer[4096];
    // At most 16 reads of 4096 bytes, 65536 in all, so a peer that keeps sending cannot hold the
    // thread. Closed, empty and failed all end it early.
    for (int i = 0; i < 16; ++i)
    {
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            break;
    }
}

void CloseSocket(int fd)
{
    if (fd >= 0)
        close(fd);
}

int ConnectTo(const std::string& address, int port)
{
    IgnoreBrokenPipes();
    sockaddr_storage storage;
    socklen_t length = 0;
    if (!ParseAddress(address, port, storage, length))
        return -1;
    // Made without SOCK_NONBLOCK, so connect waits for its result and later reads and writes on
    // this socket block too.
    const int fd = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

std::string HostName()
{
    char name[256] = {};
    // The last byte stays zero, so a name cut short is still terminated.
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    std::string text = name;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace platform

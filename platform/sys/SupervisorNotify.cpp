/*
 * Sends a message as one datagram to the Unix socket named in the environment. The name is read
 * again for each call and the socket is opened and closed within it, so no state is kept between
 * messages.
 */
#include "platform/sys/SupervisorNotify.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

namespace
{

std::string SocketName()
{
    const char* value = std::getenv("NOTIFY_SOCKET");
    if (value == nullptr)
        return {};
    std::string name(value);
    // Only local sockets: a path or an abstract name.
    if (name.size() < 2 || (name[0] != '/' && name[0] != '@'))
        return {};
    return name;
}

} // namespace

bool HasSupervisor() { return !SocketName().empty(); }

bool NotifySupervisor(std::string_view message)
{
    const std::string name = SocketName();
    if (name.empty())
        return false;
    struct sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the ending zero, which the zeroed structure already holds.
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    // The length counts just the bytes of the name, since in an abstract name trailing zeros would
    // be part of it and name another socket.
    socklen_t length = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + name.size());
    if (name[0] == '@')
        address.sun_path[0] = '\0';
    else
        ++length; // the ending zero of a path
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const ssize_t sent = ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const struct sockaddr*>(&address), length);
    ::close(fd);
    return sent == static_cast<ssize_t>(message.size());
}

} // namespace platform

/*
 * Lets the first instance of a user receive the command lines of later starts over a Unix stream
 * socket. Claim tries to hand its text to a listener and, when nobody takes it, binds the socket
 * and listens itself. StartListening then runs Listen on a thread of its own, which reads each
 * client's text to its end, passes it on and answers "1". SendHandOver is the client's half of
 * that exchange, and Close stops the thread before giving up the socket.
 */
#include "analysis/shell/app/SingleInstance.h"

#include "platform/sys/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorin
{

namespace
{

constexpr int HandOverTimeoutMs = 5000;

// A folder that is ours, a real folder and closed to everyone else.
bool IsPrivateFolder(const std::string& folder)
{
    // lstat does not follow links, so a symbolic link to a folder is refused. Mode 0700 passes;
    // 0750 fails on its group bits.
    struct stat info{};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool MakePrivateFolder(const std::string& folder)
{
    // Each level is made in turn: "/a/b" tries "/a", then "/a/b". Results are ignored because
    // mkdir fails on folders that already exist; the check at the end decides.
    for (std::size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            (void)::mkdir(folder.substr(0, i).c_str(), 0700);
    return IsPrivateFolder(folder);
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The comparison keeps one byte for the closing zero, which the memset has already put there.
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

bool PeerIsOurUser(int socket)
{
    // These credentials are recorded by the kernel for the connection, not sent by the peer.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

bool WriteAll(int socket, const char* data, std::size_t size)
{
    while (size > 0)
    {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t written = ::send(socket, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WaitReadable(int socket, int timeoutMs)
{
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// The text a client sends up to its end of writing, cut at the maximum.
std::string ReadHandOver(int socket)
{
    std::string text;
    char buffer[4096];
    while (WaitReadable(socket, HandOverTimeoutMs))
    {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        // Text beyond the maximum is still received but dropped, so the client can finish writing.
        // With 30000 bytes held and 4096 received, 2000 are kept.
        if (text.size() < MaximumHandOver)
            text.append(buffer, std::min(static_cast<std::size_t>(got), MaximumHandOver - text.size()));
    }
    return text;
}

int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address))
        return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

std::string InstanceSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return std::string(runtime) + "/" + InstanceSocketName;
    const std::string folder = platform::GetSettingsFolder() + "/run";
    (void)MakePrivateFolder(folder);
    return folder + "/" + InstanceSocketName;
}

bool SendHandOver(const std::string& socketPath, const std::string& commandLine)
{
    const int socket = Connect(socketPath);
    if (socket < 0)
        return false;
    // Only an instance of our own user gets the command line.
    bool taken = PeerIsOurUser(socket) && WriteAll(socket, commandLine.data(), commandLine.size());
    ::shutdown(socket, SHUT_WR);
    // The shutdown just before marks the end of the text for ReadHandOver; without it the listener
    // would wait out its timeout before answering.
    char answer = 0;
    taken = taken && WaitReadable(socket, HandOverTimeoutMs) && ::recv(socket, &answer, 1, 0) == 1 && answer == '1';
    ::close(socket);
    return taken;
}

InstanceChannel::~InstanceChannel() { Close(); }

InstanceRole InstanceChannel::Claim(const std::string& socketPath, const std::string& commandLine)
{
    const std::string folder = socketPath.substr(0, socketPath.rfind('/'));
    if (!IsPrivateFolder(folder))
        return InstanceRole::Failed;
    if (SendHandOver(socketPath, commandLine))
        return InstanceRole::Second;
    // Nobody answered: what is there is left by a dead instance.
    struct stat info{};
    // Only a socket is removed. Any other kind of file at that path stays, and the bind below then
    // fails.
    if (::lstat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(socketPath.c_str());
    sockaddr_un address;
    if (!FillAddress(socketPath, &address))
        return InstanceRole::Failed;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return InstanceRole::Failed;
    // The socket file takes its mode from the umask at bind, so group and others get no access
    // from the moment it exists. The umask belongs to the whole process and is put back at once.
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(socket, 8) != 0)
    {
        ::close(socket);
        return InstanceRole::Failed;
    }
    // Set only after bind and listen succeed: a listener of 0 or more means this object owns both
    // the descriptor and the socket file, which Close relies on before unlinking.
    listener = socket;
    path = socketPath;
    return InstanceRole::First;
}

void InstanceChannel::StartListening(std::function<void(const std::string&)> received)
{
    // Does nothing unless Claim returned First, or when the thread is already running.
    if (listener < 0 || thread.joinable())
        return;
    onReceived = std::move(received);
    stopping = false;
    thread = std::thread([this] { Listen(); });
}

void InstanceChannel::Listen()
{
    while (!stopping)
    {
        // The short wait lets the loop notice stopping within about 100 ms while no client is
        // connected.
        if (!WaitReadable(listener, 100))
            continue;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (PeerIsOurUser(client))
        {
            const std::string text = ReadHandOver(client);
            // The text is passed on before the "1" is sent, so a client that gets the answer knows
            // its command line was delivered.
            if (onReceived)
                onReceived(text);
            (void)WriteAll(client, "1", 1);
        }
        ::close(client);
    }
}

void InstanceChannel::Close()
{
    // The thread is stopped and joined before the descriptor is closed, since it still polls that
    // descriptor. Resetting listener to -1 makes a second call, such as the destructor's after an
    // explicit Close, leave the socket file alone.
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
    {
        ::close(listener);
        listener = -1;
        ::unlink(path.c_str());
    }
}

} // namespace quorin

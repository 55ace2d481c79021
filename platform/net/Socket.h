#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Thin POSIX socket calls with plain C++ types. Every socket made here is
// non-blocking and close-on-exec; the server loop thread owns them.
namespace platform
{

enum class ListenResult : int
{
    Ok = 0,
    CannotCreate = 1, // socket or bind refused
    AddressInUse = 2,
    OtherFailure = 3,
};

// Outcome of a receive or send that may move fewer bytes than asked.
enum class IoStatus : int
{
    Done = 0,       // count bytes moved (0 on receive: the peer closed)
    WouldBlock = 1, // nothing moved, try again at the next notification
    Failed = 2,
};

struct IoResult
{
    IoStatus status = IoStatus::Failed;
    std::size_t count = 0;
};

// Opens a listening stream socket on port, bound to bindAddress (IPv4 or IPv6
// text) or to every address when it is empty. fd receives the socket or -1.
// With sharedPort, several such listeners may take the same port (each
// accepting its part of the connections); all of them must ask it.
[[nodiscard]] ListenResult OpenListener(const std::string& bindAddress, int port, int& fd, bool sharedPort = false);

// The local port of a bound socket (useful when port 0 was asked); -1 on failure.
int LocalPort(int fd);

// Accepts one pending connection; -1 when none is pending or on failure.
// peerAddress receives the numeric address (IPv4-mapped IPv6 shown dotted).
int AcceptConnection(int listenFd, std::string& peerAddress);

// Bytes waiting to be read, -1 when the query fails.
long BytesWaiting(int fd);

[[nodiscard]] IoResult ReceiveBytes(int fd, char* buffer, std::size_t size);
[[nodiscard]] IoResult SendBytes(int fd, const char* bytes, std::size_t size);

// Reads and drops what the peer sent and we never read, so that the close that
// follows does not reset a reply still in flight; bounded.
void DrainInput(int fd);

void CloseSocket(int fd);

// Connects to address:port (blocking, for clients in tests and tools); -1 on failure.
int ConnectTo(const std::string& address, int port);

// The host name of this machine, lower-cased; empty when unknown.
std::string HostName();

} // namespace platform

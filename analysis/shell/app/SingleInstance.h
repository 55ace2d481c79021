#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// One analysis program per user: the first instance listens on a Unix socket
// in a folder only its user may enter, and a second start hands its command
// line over and ends. Only connections of the same user are taken.
namespace quorin
{

inline constexpr const char* InstanceSocketName = "quorin.sock";
// The most a hand-over may carry; more is cut.
inline constexpr std::size_t MaximumHandOver = 32000;

// $XDG_RUNTIME_DIR/quorin.sock when that folder is ours and closed to others,
// else "run/quorin.sock" in the settings folder, its folder made with mode 0700.
std::string InstanceSocketPath();

enum class InstanceRole
{
    First,  // this process listens
    Second, // another instance took the command line
    Failed, // neither (no socket could be made): the start goes on alone
};

class InstanceChannel
{
public:
    InstanceChannel() = default;
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Hands commandLine to a running instance (Second), or becomes the first:
    // a socket left by a dead instance is removed first.
    InstanceRole Claim(const std::string& socketPath, const std::string& commandLine);
    // First instance: each hand-over is given to received, on the listening thread.
    void StartListening(std::function<void(const std::string&)> received);
    void Close();

private:
    void Listen();

    std::string path;
    int listener = -1; // owned
    std::atomic<bool> stopping{false};
    std::function<void(const std::string&)> onReceived;
    std::thread thread;
};

// Hands the text to the instance listening at socketPath: true when it took it.
bool SendHandOver(const std::string& socketPath, const std::string& commandLine);

} // namespace quorin

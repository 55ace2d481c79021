/*
 * Runs a private Xvfb process for a test, and saves what a window shows as a PNG. Start looks for
 * the program, spawns it with the write end of a pipe, and waits for the display number to come
 * back through that pipe before it sets the name. Stop ends the process and collects it; the
 * destructor and a failed wait both go through it. A processId above 0 marks a running server,
 * which makes a repeated Stop harmless.
 */
#include "XvfbServer.h"

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/LoadStretch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <filesystem>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::IsInstalled()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // Cuts PATH at its colons. For "/usr/bin:/bin" the first folder ends at 8, the second runs
    // from 9 to 13, and start = 14 then exceeds the size and ends the loop.
    for (std::size_t start = 0; start <= folders.size();)
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool XvfbServer::Start(const std::vector<std::string>& extraArguments, std::string* reason)
{
    if (!IsInstalled())
    {
        *reason = "Xvfb is not installed";
        return false;
    }
    // ends[0] is read here; ends[1] is inherited by the server under the same number, which is why
    // that number can be passed as an argument.
    int ends[2];
    if (::pipe(ends) != 0)
    {
        *reason = std::strerror(errno);
        return false;
    }
    // The server writes its display number on this descriptor once it takes clients.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", std::to_string(ends[1]), "-nolisten", "tcp",
                                          "-screen", "0", "1024x768x24", "-nolock"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // These pointers lead into the strings of arguments, so that vector must not change until the
    // spawn is done. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno, so the message below is made
    // from rc.
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (rc != 0)
    {
        ::close(ends[0]);
        *reason = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    // Set before the wait, so that Stop can end a server that never reports its number.
    processId = pid;
    std::string number;
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
    while (number.empty() || number.back() != '\n')
    {
        // The time left is worked out anew for each byte, so the limit covers the whole wait and
        // not each poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd descriptor{ends[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c;
        // This process has closed its own write end, so a server that exits early yields end of
        // file here and the wait stops at once.
        if (::read(ends[0], &c, 1) != 1)
            break;
        number.push_back(c);
    }
    ::close(ends[0]);
    // The newline proves the number complete: a lone "9" could be the start of "99".
    if (number.empty() || number.back() != '\n')
    {
        Stop();
        *reason = "Xvfb did not start";
        return false;
    }
    // "99\n" becomes ":99".
    number.pop_back();
    name = ":" + number;
    return true;
}

void XvfbServer::Stop()
{
    // Besides sparing a second stop, this keeps -1 away from kill, where it would signal every
    // process the user may signal.
    if (processId <= 0)
        return;
    ::kill(processId, SIGTERM);
    // Waiting collects the ended child, so it does not remain as a zombie and the server is gone
    // when Stop returns.
    int status = 0;
    ::waitpid(processId, &status, 0);
    // The system may give the number to another process now, so it must not be signalled again.
    processId = -1;
}

void SaveScreenshot(_XDisplay* client, unsigned long window, const std::string& path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(client, window, &attributes))
        return;
    XImage* image = XGetImage(client, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return;
    auto bitmap = platform::Bitmap::Create(attributes.width, attributes.height);
    // The low 24 bits hold the colour and the alpha is forced to opaque: 0x123456 becomes
    // 0xFF123456. If no bitmap could be made the loop is skipped, but the image is still released
    // below.
    for (int y = 0; bitmap && y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            bitmap->SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (bitmap)
        (void)platform::SavePng(*bitmap, path);
}

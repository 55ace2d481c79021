#pragma once

#include <string>
#include <vector>

struct _XDisplay;

// A private X server for one test program: Xvfb on a display number it
// picks itself (so parallel tests never clash), stopped at the end.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False with a reason when Xvfb is not installed or does not start.
    bool Start(const std::vector<std::string>& extraArguments, std::string* reason);
    void Stop();
    // ":N" once started.
    const std::string& Name() const { return name; }

    static bool IsInstalled();

private:
    int processId = -1;
    std::string name;
};

// What the server shows of a window, saved as PNG under the given path (test
// output for a person to look at); nothing when the window is gone.
void SaveScreenshot(_XDisplay* client, unsigned long window, const std::string& path);

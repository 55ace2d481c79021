#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small FTP server on 127.0.0.1 for one control connection at a time (up to
// maxSessions), with passive data connections: enough for USER, PASS, PWD,
// CWD, TYPE, EPSV, PASV, SIZE, RETR and QUIT over the given files (names
// without folders). Commands are recorded; every wait is bounded.
class FakeFtpServer
{
public:
    FakeFtpServer(std::map<std::string, std::string> files, int maxSessions);
    ~FakeFtpServer();
    int GetPort() const { return port; }
    std::vector<std::string> GetCommands();

private:
    void Run();
    void Session(int fd);
    std::string Retrieve(int control, int& dataListen, const std::string& name);

    std::map<std::string, std::string> files;
    int maxSessions;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::mutex lock; // guards commands
    std::vector<std::string> commands;
    std::thread thread;
};

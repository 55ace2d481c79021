/*
 * Plays the server side of FTP on a thread of its own, so that a test can run a blocking client
 * against it. Run accepts the control connections one after another, Session answers their command
 * lines, and Retrieve sends a file over the passive port that an earlier EPSV or PASV opened. The
 * test's thread and the server's thread share the recorded commands under a lock, and the stop
 * flag ends the loops.
 */
#include "tests/web/client/FakeFtpServer.h"

#include "tests/web/client/TestPeers.h"
#include "tests/support/LoadStretch.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// One command line without its CR LF; empty on close or after 5 s of silence.
std::string ReadLine(int fd)
{
    // Reads byte by byte so that nothing after the LF is taken from the socket and no rest must be
    // kept between calls. A blank line gives the same empty result as a close.
    std::string line;
    char c;
    while (line.size() < 4096)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(testsupport::Stretched(std::chrono::seconds(30)).count())) <= 0 || recv(fd, &c, 1, 0) != 1)
            return std::string();
        if (c == '\n')
            break;
        if (c != '\r')
            line += c;
    }
    return line;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FakeFtpServer::FakeFtpServer(std::map<std::string, std::string> files, int maxSessions)
    : files(std::move(files)), maxSessions(maxSessions)
{
    // Listening starts before the thread does, so GetPort is valid as soon as the constructor
    // returns.
    listenFd = ListenLocal(port);
    if (listenFd >= 0)
        thread = std::thread([this] { Run(); });
}

FakeFtpServer::~FakeFtpServer()
{
    // The thread is joined before the listening socket is closed, since Run still polls it. A
    // thread waiting in ReadLine does not see the flag until that wait ends, so clients should be
    // gone first.
    stop = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close(listenFd);
}

std::vector<std::string> FakeFtpServer::GetCommands()
{
    std::lock_guard<std::mutex> hold(lock);
    return commands;
}

void FakeFtpServer::Run()
{
    for (int session = 0; session < maxSessions && !stop; session++)
    {
        int fd = -1;
        // Waits in slices of 100 ms, about 20 s in all, so that stop is noticed soon.
        for (int i = 0; i < 200 && !stop && fd < 0; i++)
        {
            pollfd p{listenFd, POLLIN, 0};
            if (poll(&p, 1, 100) > 0)
                fd = accept(listenFd, nullptr, nullptr);
        }
        if (fd < 0)
            return;
        Session(fd);
        close(fd);
    }
}

std::string FakeFtpServer::Retrieve(int control, int& dataListen, const std::string& name)
{
    auto file = files.find(BaseName(name));
    // Without an earlier EPSV or PASV there is no data port, and the answer is the same 550 as for
    // an unknown name.
    if (file == files.end() || dataListen < 0)
        return "550 No such file\r\n";
    SendAllBytes(control, "150 Opening BINARY mode data connection\r\n");
    pollfd p{dataListen, POLLIN, 0};
    int data = poll(&p, 1, static_cast<int>(testsupport::Stretched(std::chrono::seconds(30)).count())) > 0 ? accept(dataListen, nullptr, nullptr) : -1;
    // A data port serves one transfer. The -1 reaches Session through the reference, so the socket
    // is not closed twice.
    close(dataListen);
    dataListen = -1;
    if (data < 0)
        return "425 No data connection\r\n";
    SendAllBytes(data, file->second);
    // The close marks the end of the file for the client; it comes before the 226 on the control
    // connection.
    close(data);
    return "226 Transfer complete\r\n";
}

void FakeFtpServer::Session(int fd)
{
    SendAllBytes(fd, "220 test server ready\r\n");
    int dataListen = -1;
    for (int i = 0; i < 100 && !stop; i++)
    {
        std::string line = ReadLine(fd);
        if (line.empty())
            break;
        {
            // Recorded before the reply goes out, so a client that has its answer finds the
            // command in the list.
            std::lock_guard<std::mutex> hold(lock);
            commands.push_back(line);
        }
        std::string verb = line.substr(0, line.find(' '));
        // "RETR f.txt" splits into "RETR" and "f.txt"; a line without a blank is all verb and
        // leaves the argument empty.
        std::string argument = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : std::string();
        std::string reply = "502 Not implemented\r\n";
        if (verb == "USER")
            reply = "331 Password required\r\n";
        else if (verb == "PASS")
            reply = "230 Logged in\r\n";
        else if (verb == "PWD")
            reply = "257 \"/\" is the current directory\r\n";
        else if (verb == "CWD")
            reply = "250 Directory changed\r\n";
        else if (verb == "TYPE")
            reply = "200 Type set\r\n";
        else if (verb == "EPSV" || verb == "PASV")
        {
            if (dataListen >= 0)
                close(dataListen);
            int dataPort = 0;
            dataListen = ListenLocal(dataPort);
            // PASV sends the port as two bytes: 50000 becomes 195,80, since 195 * 256 + 80 =
            // 50000.
            if (verb == "EPSV")
                reply = "229 Entering Extended Passive Mode (|||" + std::to_string(dataPort) + "|)\r\n";
            else
                reply = "227 Entering Passive Mode (127,0,0,1," + std::to_string(dataPort / 256) + "," +
                        std::to_string(dataPort % 256) + ")\r\n";
        }
        else if (verb == "SIZE")
        {
            auto file = files.find(BaseName(argument));
            reply = file == files.end() ? "550 No such file\r\n" : "213 " + std::to_string(file->second.size()) + "\r\n";
        }
        else if (verb == "RETR")
            reply = Retrieve(fd, dataListen, argument);
        else if (verb == "QUIT")
        {
            SendAllBytes(fd, "221 Bye\r\n");
            break;
        }
        SendAllBytes(fd, reply);
    }
    if (dataListen >= 0)
        close(dataListen);
}

// The talvek server killed (SIGKILL) while respondents submit the sample
// study's form, then started again: every submission that got its thank-you
// page is among the study's answers.
#include "platform/net/Socket.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/server/TlsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef TALVEK_PROGRAM

extern char** environ;

namespace
{

constexpr int KilledRespondents = 400;
constexpr int KilledClients = 16;
constexpr int KilledTrials = 10;
const char* const KilledThanks = "Merci de votre participation !";

std::string KilledExchange(int port, const std::string& request)
{
    const int fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return {};
    std::string reply;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        reply = ReadUntilClosed(fd);
    platform::CloseSocket(fd);
    return reply;
}

std::string KilledBody(const std::string& reply)
{
    if (reply.compare(0, 15, "HTTP/1.0 200 OK") != 0)
        return {};
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

std::string KilledHidden(const std::string& html, const std::string& name)
{
    const std::regex field("type=\"hidden\" name=\"" + name + "\" value=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(html, match, field) ? match[1].str() : std::string();
}

// The post of one page: its hidden fields, "1" for every control, and the
// respondent's mark in the text areas (the open question "avis").
std::string KilledPostBack(const std::string& page, const std::string& mark)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = KilledHidden(page, name);
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    body += "&nextpage=0";
    static const std::regex area("<textarea[^>]*name=\"(v[0-9]+)\"");
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), area); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1].str()).second)
            body += "&" + (*it)[1].str() + "=" + mark;
    static const std::regex control("name=\"(v[0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), control); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1].str()).second)
            body += "&" + (*it)[1].str() + "=1";
    return "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One respondent through the three pages; true when the last reply thanked.
bool KilledRespondent(int port, const std::string& mark)
{
    std::string page = KilledBody(KilledExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
    for (int p = 0; p < 3 && !page.empty(); ++p)
        page = KilledBody(KilledExchange(port, KilledPostBack(page, mark)));
    return page.find(KilledThanks) != std::string::npos;
}

class KilledServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Write("root/Pages/index.htm", "<p>ok</p>");
        site.Write("root/Logs/.keep", "");
        port = FreeLoopbackPort();
        ASSERT_GT(port, 0);
        site.Write("config/Quorin/Talvek.ini", "[Version]\r\nServeur=1\r\nServeur98=0\r\n[Serveur]\r\nIP=127.0.0.1\r\nPort=" +
                                                   std::to_string(port) + "\r\n");
    }
    void TearDown() override { Kill(); }

    // A fresh copy of the sample study, without the answers of a former trial.
    void CopySampleStudy()
    {
        const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
        std::filesystem::remove_all(site.Path("root/Etudes"));
        std::filesystem::create_directories(site.Path("root/Etudes"));
        for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
            std::filesystem::copy_file(samples / name, site.Path(std::string("root/Etudes/") + name),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Starts the server and waits until it answers; false when it does not.
    bool Start()
    {
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + site.root,
                                                "XDG_CONFIG_HOME=" + site.Path("config"),
                                                "TALVEK_SERVER_ROOT=" + site.Path("root"), "TMPDIR=" + site.root};
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = TALVEK_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return false;
        for (int i = 0; i < 500; ++i)
        {
            if (KilledExchange(port, "GET / HTTP/1.0\r\n\r\n").compare(0, 15, "HTTP/1.0 200 OK") == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Kill()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    void Stop()
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    SiteTree site;
    pid_t pid = -1;
    int port = 0;
};

TEST_F(KilledServerTest, EverySubmissionThankedBeforeAKillIsStored)
{
    std::mt19937 random(std::random_device{}());
    for (int trial = 1; trial <= KilledTrials; ++trial)
    {
        SCOPED_TRACE(trial);
        CopySampleStudy();
        ASSERT_TRUE(Start());
        std::atomic<int> next{0};
        std::mutex lock;
        std::vector<std::string> thanked;
        std::vector<std::thread> clients;
        for (int c = 0; c < KilledClients; ++c)
            clients.emplace_back([&, c] {
                for (int n = next++; n < KilledRespondents; n = next++)
                {
                    const std::string mark = "T" + std::to_string(trial) + "R" + std::to_string(n) + "X";
                    if (KilledRespondent(port, mark))
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        thanked.push_back(mark);
                    }
                }
            });
        // The kill comes at a random moment of the run: once a random number
        // of respondents were thanked, give or take a few milliseconds.
        const std::size_t before = std::uniform_int_distribution<std::size_t>(1, KilledRespondents * 3 / 4)(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (thanked.size() >= before || next >= KilledRespondents)
                    break;
            }
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        Kill();
        for (std::thread& client : clients)
            client.join();
        // The lock file the killed server left is no concern of this test.
        std::filesystem::remove(site.Path("root/Etudes/enquete.lck"));

        ASSERT_TRUE(Start());
        const std::string table =
            KilledBody(KilledExchange(port, "GET /enquete.hyp?query=table&frames=no&table=1 HTTP/1.0\r\n\r\n"));
        Stop();
        ASSERT_FALSE(table.empty());
        int stored = 0;
        for (const std::string& mark : thanked)
        {
            const bool found = table.find(mark) != std::string::npos;
            stored += found ? 1 : 0;
            EXPECT_TRUE(found) << mark << " was thanked but is not stored";
        }
        std::printf("trial %d: %zu submissions thanked before the kill, %d of them stored after the restart\n", trial,
                    thanked.size(), stored);
    }
}

} // namespace

#endif

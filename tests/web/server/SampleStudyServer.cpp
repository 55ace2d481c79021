/*
 * Runs the talvek program as a child process on a site tree of its own and plays respondents
 * against it over plain HTTP. The constructor writes the tree and its port, CopySampleStudy lays
 * down a fresh study, Start spawns the child and waits for a first good answer, and Stop or Kill
 * ends it. A failed exchange travels as an empty string, which ends a respondent's run. The
 * process methods share pid, status and ending: a pid above 0 is a child not yet collected, and
 * Reap is where it is collected.
 */
#include "tests/web/server/SampleStudyServer.h"

#include "platform/net/Socket.h"
#include "tests/web/server/TlsTestSupport.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

const char* const SampleThanks = "Merci de votre participation !";

// Sends one request and reads until the server closes, which is how an HTTP/1.0 reply ends. Gives
// an empty string if the connection or the sending fails.
std::string SampleExchange(int port, const std::string& request, int seconds)
{
    const int fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return {};
    std::string reply;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
    {
        // The limit holds for each recv, not for the whole reply: a server that keeps sending
        // within it can take longer in total.
        timeval limit{seconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[16384];
        for (int i = 0; i < 100000; ++i)
        {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // A close, an error and a timeout all end the reading alike, and what came before is
            // kept, so a reply may be cut short.
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    platform::CloseSocket(fd);
    return reply;
}

std::string SampleReplyBody(const std::string& reply)
{
    // The text compared is 15 characters long. An empty or shorter reply just compares unequal, so
    // it needs no check of its own.
    if (reply.compare(0, 15, "HTTP/1.0 200 OK") != 0)
        return {};
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

// Finds a field only when its attributes stand in exactly this order, and returns the value as
// written in the page. A missing field and an empty one both give an empty string.
std::string SampleHidden(const std::string& html, const std::string& name)
{
    const std::string field = "type=\"hidden\" name=\"" + name + "\" value=\"";
    const std::size_t at = html.find(field);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + field.size();
    const std::size_t to = html.find('"', from);
    return to == std::string::npos ? std::string() : html.substr(from, to - from);
}

namespace
{

// The control's name "v<digits>" of an attribute name="v..." found at `at`
// before `before`; empty when there is none.
std::string SampleControlName(const std::string& page, std::size_t at, std::size_t before)
{
    if (at == std::string::npos || at >= before)
        return {};
    // Skips the six characters of name=" to reach the v. For name="v12" found at 100, from is 106,
    // to stops at 109 and the result is "v12".
    const std::size_t from = at + 6;
    std::size_t to = from + 1;
    while (to < page.size() && std::isdigit(static_cast<unsigned char>(page[to])))
        ++to;
    // Rejects a v with no digit after it, such as name="value", and a name that doesn't close
    // right after its digits.
    if (to == from + 1 || to >= page.size() || page[to] != '"')
        return {};
    return page.substr(from, to - from);
}

// The post of one page: its hidden fields, "1" for every control, and the
// respondent's mark in the text areas (the open question "avis").
std::string SamplePostBack(const std::string& page, const std::string& mark)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = SampleHidden(page, name);
        // Fields the page lacks are left out of the post rather than sent empty.
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    body += "&nextpage=0";
    // Plain scans rather than regular expressions: the respondents run side by
    // side, and the library's expressions share a cache of the locale's.
    std::set<std::string> seen;
    // Text areas go first: their names enter seen with the mark, so the general scan below doesn't
    // send them again with "1".
    for (std::size_t at = page.find("<textarea"); at != std::string::npos; at = page.find("<textarea", at + 1))
    {
        // The tag's own '>' bounds the search, so a text area without such a name doesn't take
        // that of a later control.
        const std::string name = SampleControlName(page, page.find("name=\"v", at), page.find('>', at));
        if (!name.empty() && seen.insert(name).second)
            body += "&" + name + "=" + mark;
    }
    for (std::size_t at = page.find("name=\"v"); at != std::string::npos; at = page.find("name=\"v", at + 1))
    {
        const std::string name = SampleControlName(page, at, std::string::npos);
        // Controls that share a name, as the radio buttons of one question do, are posted once.
        if (!name.empty() && seen.insert(name).second)
            body += "&" + name + "=1";
    }
    // Content-Length counts the finished body, so the head can be built only now.
    return "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// Asks for the form, then posts back each page received, three times in all. The thanks are looked
// for in the last page, so they must come in answer to the final post. A failed exchange empties
// the page, ends the loop and gives false.
bool SampleRespondent(int port, const std::string& mark, int seconds)
{
    std::string page = SampleReplyBody(
        SampleExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n", seconds));
    for (int p = 0; p < 3 && !page.empty(); ++p)
        page = SampleReplyBody(SampleExchange(port, SamplePostBack(page, mark), seconds));
    return page.find(SampleThanks) != std::string::npos;
}

SampleStudyServer::SampleStudyServer(const std::string& parent) : site(parent)
{
    // The page that Start asks for to learn whether the server answers.
    site.Write("root/Pages/index.htm", "<p>ok</p>");
    site.Write("root/Logs/.keep", "");
    // Chosen before the settings are written, because the server reads the port from them and the
    // clients use this same field.
    port = FreeLoopbackPort();
    site.Write("config/Quorin/Talvek.ini", "[Version]\r\nServeur=1\r\nServeur98=0\r\n[Serveur]\r\nIP=127.0.0.1\r\nPort=" +
                                               std::to_string(port) + "\r\n");
}

// A test that leaves early on a failed assertion still doesn't leave its server running.
SampleStudyServer::~SampleStudyServer() { Kill(); }

void SampleStudyServer::CopySampleStudy() const
{
    const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
    // Clears the answers of an earlier run as well, so each start meets the study as it was
    // shipped.
    std::filesystem::remove_all(site.Path("root/Etudes"));
    std::filesystem::create_directories(site.Path("root/Etudes"));
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(samples / name, site.Path(std::string("root/Etudes/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
}

// Returns the child's pid, which the caller must wait for, or -1 if it couldn't be spawned or no
// program was built in.
pid_t SpawnTalvekServer(const SiteTree& site, const std::vector<std::string>& extraEnvironment)
{
#ifdef TALVEK_PROGRAM
    // This list is the child's whole environment; nothing is inherited, so the user's own settings
    // can't reach the server.
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + site.root,
                                            "XDG_CONFIG_HOME=" + site.Path("config"),
                                            "TALVEK_SERVER_ROOT=" + site.Path("root"), "TMPDIR=" + site.root};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // These pointers lead into the strings of environment, so they are gathered after its last
    // insertion, which could have moved them.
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
    // Truncated at each spawn, so the file holds the messages of the latest run.
    posix_spawn_file_actions_addopen(&actions, 2, site.Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number on failure and doesn't set pid to an error value, hence
    // the test against 0.
    return spawned == 0 ? pid : -1;
#else
    (void)site;
    (void)extraEnvironment;
    return -1;
#endif
}

bool SampleStudyServer::Start(int seconds)
{
#ifdef TALVEK_PROGRAM
    // The spawned server inherits nothing, so sanitizer options must be handed on by name.
    std::vector<std::string> sanitizers;
    for (const char* sanitizer : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* options = std::getenv(sanitizer))
            sanitizers.push_back(std::string(sanitizer) + "=" + options);
    pid = SpawnTalvekServer(site, sanitizers);
    if (pid < 0)
        return false;
    ending.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Running also collects a child that has ended, so a server that dies at startup ends the wait
    // at once.
    while (Running() && std::chrono::steady_clock::now() < deadline)
    {
        // Until the server listens, the connection is refused and the reply is empty, which counts
        // as not ready yet.
        if (SampleExchange(port, "GET / HTTP/1.0\r\n\r\n", seconds).compare(0, 15, "HTTP/1.0 200 OK") == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
#else
    (void)seconds;
#endif
    // After a timeout the child may still be alive; pid is kept so that Stop, Kill or the
    // destructor can end it.
    return false;
}

// True when no child is left to wait for. Without wait, a child still running makes waitpid return
// 0 and the answer is false.
bool SampleStudyServer::Reap(bool wait)
{
    if (pid <= 0)
        return true;
    if (::waitpid(pid, &status, wait ? 0 : WNOHANG) != pid)
        return false;
    // Kept for failure messages: an exit status of 1 reads "exit 1", a death by SIGKILL "signal
    // 9".
    ending = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                               : "signal " + std::to_string(WTERMSIG(status));
    // Once collected, the number may pass to another process, so it must not be signalled again.
    pid = -1;
    return true;
}

bool SampleStudyServer::Running() { return !Reap(false); }

int SampleStudyServer::Stop(int seconds)
{
    if (pid > 0)
        ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!Reap(false))
    {
        // The child is left running and pid kept, so a later Kill can still end it.
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A death by signal is given the shell's way: signal 9 becomes 137. For a child collected
    // earlier, this is the status Reap stored then.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void SampleStudyServer::Kill()
{
    // Needed because kill with pid -1 would signal every process the user may signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    (void)Reap(true);
}

// The page is empty if the request fails, so callers check for that before looking for marks in
// it.
std::string SampleStudyServer::ObservationsTable(int seconds) const
{
    return SampleReplyBody(SampleExchange(port, "GET /enquete.hyp?query=table&frames=no&table=1 HTTP/1.0\r\n\r\n", seconds));
}

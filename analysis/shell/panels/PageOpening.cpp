/*
 * Opens web addresses through the registered LinkOpener service, either directly or by way of a
 * local page. For an address that must stay private, the text is escaped into a small HTML page,
 * the page is written to the run's temporary folder, and the opener receives only the file's path.
 */
#include "analysis/shell/panels/PageOpening.h"

#include "analysis/shell/ShellServices.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace quorin
{

namespace
{

std::string EscapeForwardingAttribute(const std::string& text)
{
    std::string out;
    for (const char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    return out;
}

// Quotes and backslashes get a backslash, control bytes are dropped because a line break would end
// the string literal, and '<' becomes \x3c so that the address cannot close the script element.
std::string EscapeForwardingScript(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        if (c == '\\' || c == '"' || c == '\'')
            out += '\\';
        if (c == '<')
        {
            out += "\\x3c";
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out;
}

bool WritePrivateFile(const std::string& path, const std::string& text)
{
    // The mode given to open counts only when the file is created, so fchmod sets it again for a
    // file that already existed. O_NOFOLLOW makes the open fail on a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    (void)::fchmod(fd, 0600);
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
        {
            (void)::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

} // namespace

bool OpenPage(const std::string& address)
{
    return Service<LinkOpener>::Get().OpenLink(address);
}

std::string ForwardingPageText(const std::string& address)
{
    // The refresh forwards even where scripts are off; location.replace keeps this page out of the
    // browser's history.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\">"
           "<meta name=\"referrer\" content=\"no-referrer\">"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
           EscapeForwardingAttribute(address) + "\"><script>location.replace(\"" + EscapeForwardingScript(address) +
           "\");</script></head><body></body></html>\n";
}

bool OpenPageCarryingSecret(const std::string& address)
{
    const std::string folder = GetRunTempFolder().GetText();
    if (folder.empty())
        return false;
    static std::atomic<int> counter{0};
    const std::string path = folder + "/forward" + std::to_string(++counter) + ".htm";
    if (!WritePrivateFile(path, ForwardingPageText(address)))
        return false;
    return OpenPage(path);
}

} // namespace quorin

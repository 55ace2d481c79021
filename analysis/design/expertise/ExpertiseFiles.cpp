/*
 * Hands a text over in a private temporary file and reads the answer back from a sibling name:
 * Create writes the first and only names the second, ReadOutput reads the second, and the
 * destructor removes both.
 */
#include "analysis/design/expertise/ExpertiseFiles.h"

#include "analysis/shell/util/FileUtilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

std::string WithNewExtension(const std::string& path, const char* extension)
{
    // A dot counts only after the last slash: "/tmp/q.tmp" becomes "/tmp/q.dat", while
    // "/tmp/a.b/q" just gets ".dat" added.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

} // namespace

TemporaryPair::~TemporaryPair()
{
    for (const std::string* path : {&input, &output})
        if (!path->empty())
            (void)::unlink(NativePath(*path).c_str());
}

bool TemporaryPair::Create(const std::string& contents)
{
    std::string name;
    if (MakeTempFileName(&name) == 0)
        return false;
    (void)::unlink(NativePath(name).c_str());
    const std::string dat = WithNewExtension(name, ".dat");
    // O_EXCL refuses a name that already exists and O_NOFOLLOW a link, so the contents go only
    // into a file made here; 0600 keeps it to the user.
    const int fd = ::open(NativePath(dat).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // Named only once the file is ours, so the destructor does not remove anything after an
    // earlier false.
    input = dat;
    output = WithNewExtension(name, ".res");
    (void)::unlink(NativePath(output).c_str());
    std::size_t written = 0;
    // write may take fewer bytes than asked, hence the loop.
    while (written < contents.size())
    {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = ::close(fd) == 0 && written == contents.size();
    return complete;
}

std::string TemporaryPair::ReadOutput() const { return output.empty() ? std::string() : ReadWholeTextFile(output); }

std::string ReadWholeTextFile(const std::string& path)
{
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        return std::string();
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace quorin

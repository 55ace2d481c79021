/*
 * Turns names from requests and studies into files, folders and page addresses, and draws short
 * random ids. A requested name passes two checks in FindRequestFile: first its characters, then
 * the place where the file really lies on disk. The folder, leaf and stem helpers only cut text at
 * "/" and ".", so they work for paths that do not exist.
 */
#include "web/study/StudyFiles.h"

#include "core/io/File.h"
#include "core/io/RandomBytes.h"
#include "web/study/StudyText.h"

#include <filesystem>

namespace
{

bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    // Links are resolved on both sides before comparing, and a path that cannot be resolved counts
    // as outside.
    const std::filesystem::path resolved = std::filesystem::canonical(file, error);
    if (error)
        return false;
    const std::string baseText = base.string();
    const std::string fileText = resolved.string();
    // The "/" check keeps out a sibling whose name merely starts alike: for base /data/st, the
    // file /data/study/a matches the prefix but has "u" where "/" must stand.
    return fileText.size() > baseText.size() && fileText.compare(0, baseText.size(), baseText) == 0
           && fileText[baseText.size()] == '/';
}

} // namespace

bool SafeLeafName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
    {
        // Where char is signed, the bytes of accented UTF-8 letters are negative and would fall
        // below 0x20, so such names would be refused.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string FindRequestFile(const std::vector<std::string>& folders, const std::string& name)
{
    if (!SafeLeafName(name))
        return {};
    for (const std::string& folder : folders)
    {
        if (folder.empty())
            continue;
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        // A match that leads out of its folder does not end the search; the next folder is still
        // tried.
        if (std::filesystem::is_regular_file(path, error) && IsInside(folder, path))
            return path.string();
    }
    return {};
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LeafOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StemOf(const std::string& path)
{
    const std::string leaf = LeafOf(path);
    const std::size_t dot = leaf.find_last_of('.');
    // A leading dot does not start an extension: ".conf" stays whole, while "a.b.hyp" gives "a.b".
    return dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}

std::string StudyPagesFolder(const std::string& studyFile, const std::string& studiesFolder,
                             const std::string& pagesFolder)
{
    const std::string folder = FolderOf(studyFile);
    std::string root = studiesFolder;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (root.empty() || pagesFolder.empty())
        return folder;
    if (folder == root)
        return pagesFolder;
    // With root /s and pages folder /p, the study /s/x/a.hyp gives /p/x, while /s2/a.hyp keeps /s2
    // because "2" is not a "/".
    if (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 && folder[root.size()] == '/')
        return pagesFolder + folder.substr(root.size());
    return folder;
}

std::string NewStudyWorkFileName(const std::string& studyName, const std::string& extension)
{
    const std::string prefix = "_" + studyName;
    return ToStdString(File::MakeUniqueName(prefix.c_str())) + "." + extension;
}

std::string FileURL(const std::string& file) { return LeafOf(file); }

std::string StudyURL(const std::string& studyFile) { return LeafOf(studyFile) + "?"; }

std::string RandomId()
{
    static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    while (id.size() < 5)
    {
        unsigned char bytes[16];
        // A failed draw counts as no bytes, so the id is never built from an unfilled buffer.
        const std::size_t got = FillRandomBytes(bytes, sizeof bytes) ? sizeof bytes : 0;
        for (std::size_t i = 0; i < got && id.size() < 5; ++i)
            if (bytes[i] < 252) // 252 = 7 x 36: every digit equally likely
                id.push_back(Digits[bytes[i] % 36]);
    }
    return id;
}

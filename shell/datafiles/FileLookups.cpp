/*
 * Finds data and media files by trying a list of folders in order, and shortens full paths against
 * such folders. The order of the list is the priority: the first existing file wins. A name that
 * is found nowhere still gives a path, so callers must check that the file exists before relying
 * on it. DataBases supplies the same folders for finding and for shortening data paths.
 */
#include "shell/datafiles/FileLookups.h"

#include "core/text/Strings.h"

namespace
{

File InFolder(const File& folder, const String& name) { return File(name).MakeAbsolute(folder); }

File FirstExisting(const std::vector<File>& candidates, const File& fallback)
{
    for (const File& candidate : candidates)
        if (candidate.Exists())
            return candidate;
    return fallback;
}

File Shortest(const String& path, const std::vector<File>& bases)
{
    File best(path);
    bool found = false;
    for (const File& base : bases)
    {
        if (base.IsEmpty())
            continue;
        const File relative = File(path).MakeRelative(base);
        // The first usable base replaces the full path whatever the length; later ones must be
        // strictly shorter, so a tie keeps the earlier base. Without a usable base the path comes
        // back unchanged.
        if (!found || relative.GetLength() < best.GetLength())
            best = relative;
        found = true;
    }
    return best;
}

std::vector<File> DataBases(const DataFolders& folders)
{
    std::vector<File> bases;
    // The interface language goes before French, and both before the folders common to all
    // languages. An empty code is left out, as it names no folder of its own.
    if (!folders.interfaceCode.IsEmpty())
        bases.push_back(InFolder(folders.dataFolder, folders.interfaceCode));
    bases.push_back(InFolder(folders.dataFolder, "FR"));
    bases.push_back(folders.dataFolder);
    bases.push_back(folders.programFolder);
    return bases;
}

} // namespace

bool HasRoot(const String& path) { return !path.IsEmpty() && !File(path).GetDrive().IsEmpty(); }

File FindLanguageFile(const DataFolders& folders, const String& name)
{
    if (name.IsEmpty() || HasRoot(name))
        return File(name);
    std::vector<File> candidates;
    for (const File& base : DataBases(folders))
        candidates.push_back(InFolder(base, name));
    // A missing file is placed directly in the data folder, not in a language folder.
    return FirstExisting(candidates, InFolder(folders.dataFolder, name));
}

File FindMediaFile(const DataFolders& folders, const String& name, const String& studyFolder)
{
    // With a study folder even a full path is searched for, so that a copy beside the study can
    // stand in for it.
    if (name.IsEmpty() || (studyFolder.IsEmpty() && HasRoot(name)))
        return File(name);
    std::vector<File> candidates;
    if (!studyFolder.IsEmpty())
    {
        const File study(studyFolder);
        // For C:\Pics\a.png and the study folder D:\S, the bare name leads to D:\S\a.png and then
        // D:\S\multimedia\a.png.
        const String bare = File(name).GetName();
        candidates.push_back(InFolder(study, name));
        candidates.push_back(InFolder(study, bare));
        candidates.push_back(InFolder(InFolder(study, "multimedia"), bare));
    }
    for (const File& folder : folders.mediaFolders)
        candidates.push_back(InFolder(folder, name));
    candidates.push_back(InFolder(folders.programFolder, name));
    return FirstExisting(candidates, File(name));
}

File MakeMediaPathRelative(const DataFolders& folders, const String& path, const String& studyFolder)
{
    if (path.IsEmpty() || !HasRoot(path))
        return File(path);
    // These are the folders that FindMediaFile searches, so the shortened path is relative to one
    // it will try.
    std::vector<File> bases = folders.mediaFolders;
    if (!studyFolder.IsEmpty())
    {
        bases.push_back(File(studyFolder));
        bases.push_back(InFolder(File(studyFolder), "multimedia"));
    }
    bases.push_back(folders.programFolder);
    return Shortest(path, bases);
}

File MakeDataPathRelative(const DataFolders& folders, const String& path)
{
    if (path.IsEmpty() || !HasRoot(path))
        return File(path);
    return Shortest(path, DataBases(folders));
}

std::vector<File> BuildMediaFolders(const File& programFolder, const std::vector<String>& userFolders,
                                    const std::vector<String>& catalogueFolders)
{
    std::vector<File> folders;
    // The literal is split after \xE9 because the "d" that follows is a hexadecimal digit and
    // would be taken into the escape.
    for (const char* name : {"Internet", "Formes", "Multim\xE9" "dia", "Dictionnaires"})
        folders.push_back(InFolder(programFolder, name));
    for (const String& folder : userFolders)
        folders.push_back(InFolder(programFolder, folder));
    // The count is fixed before the loop, which appends to the same vector: folders added there
    // are not listed in turn. An index is used because growth may move the elements.
    const std::size_t roots = folders.size();
    for (std::size_t i = 0; i < roots; ++i)
    {
        const Strings subFolders = folders[i].ListDirectories(true);
        for (int k = 0; k < subFolders.GetCount(); ++k)
            folders.push_back(File(*subFolders[k]));
    }
    // Added after the listing, so the subfolders of catalogue folders are not included by it.
    for (const String& folder : catalogueFolders)
        folders.push_back(InFolder(programFolder, folder));
    return folders;
}

/*
 * Walks a folder tree and collects the questionnaire files whose header gives the wanted language.
 * Search filters first by file type and name, which is cheap, and only then has the header of a
 * remaining file read. The name test and the header reading can also be called on their own.
 */
#include "analysis/design/wizard/ModelFinder.h"

#include "core/que/QueCodec.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace quorin
{

namespace
{

// Deep enough for any real tree of models; a bound against odd file systems.
constexpr int MaxFolderDepth = 32;

void Search(const std::string& folder, const std::string& language, int depth, std::vector<ModelSurvey>& found)
{
    if (depth > MaxFolderDepth)
        return;
    // The handle closes itself on every way out, and stays open while the subfolders of this
    // folder are searched. A folder that cannot be opened is skipped without an error.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing.get()))
    {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        struct stat info{};
        // lstat describes a link itself, so a symbolic link is neither a directory nor a regular
        // file here and is passed over.
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            // Leaves out "." and "..", which would make the search go round in circles, and hidden
            // folders with them.
            if (!name.starts_with('.'))
                Search(path, language, depth + 1, found);
            continue;
        }
        if (!S_ISREG(info.st_mode) || !IsModelFileName(name))
            continue;
        ModelSurvey model;
        std::string modelLanguage;
        if (ReadSurveyHeaderInfo(path, model, modelLanguage) && modelLanguage == language)
            found.push_back(std::move(model));
    }
}

} // namespace

bool IsModelFileName(const std::string& name)
{
    // Only the last dot counts: "a.b.que" passes, while "a.QUE" and "que" do not.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "que") != 0)
        return false;
    return name.find("enquete") == std::string::npos && name.find("biblio") == std::string::npos;
}

bool ReadSurveyHeaderInfo(const std::string& path, ModelSurvey& model, std::string& language)
{
    QuestionnaireDescription header;
    header.filePath = path.c_str();
    // Reading stops after the header. On failure neither model nor language has been touched.
    if (ReadQuestionnaireDescription(nullptr, header, QueStopAfterHeader) != QueReadDone)
        return false;
    model.path = path;
    model.title = header.Titre.Get();
    // The header's comment is what a model tells about its use.
    model.instructions = header.Commentaire.Get();
    model.organisation = header.Organisme.Get();
    model.period = header.Periode.Get();
    language = header.Langue.Get();
    return true;
}

std::vector<ModelSurvey> FindModelSurveys(const std::string& folder, const std::string& language)
{
    std::vector<ModelSurvey> found;
    Search(folder, language, 0, found);
    return found;
}

} // namespace quorin

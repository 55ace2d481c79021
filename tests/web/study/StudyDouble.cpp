/*
 * Plays a served study out of plain containers that a test fills, and records what is asked of it.
 * The opener makes one for a file with the right first bytes, lets the test set it up, and notes
 * it before handing it over. Results sheets are held as a list of names that lookups, page writing
 * and temporary sheets all share. A report run sets the current stratum around each callback, and
 * pages written meanwhile carry it.
 */
#include "tests/web/study/StudyDouble.h"

#include "web/study/StudyFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::string StudyDouble::GetName() const { return StemOf(file); }

int StudyDouble::FindRecordByKey(const std::string& key) const
{
    const auto found = keys.find(key);
    return found == keys.end() ? -1 : found->second;
}

void StudyDouble::SetAccess(int level, int state, const std::string& code)
{
    // Each level has its own bit: level 2 sets or clears 4. Only state 2 keeps a code; another
    // state wipes the one stored before.
    if (state == 0)
        access.mask &= ~(1 << level);
    else
        access.mask |= 1 << level;
    access.codes[level] = state == 2 ? code : std::string();
}

bool StudyDouble::SaveAnswers(bool force)
{
    if (force || pendingSince != 0)
    {
        // Cleared first: a test that sees the save counted and marks new
        // answers pending is not undone by this save.
        pendingSince = 0;
        // Counted through a pointer that the opener also notes, so a test can follow the saves
        // from there. The method returns true even when nothing was pending and nothing was
        // counted.
        ++*savedCount;
        ++answerSaves;
    }
    return true;
}

std::string StudyDouble::GetSignature(const std::string& lang) const
{
    const auto found = signatures.find(lang);
    return found == signatures.end() ? std::string() : found->second;
}

std::string StudyDouble::ResolvePath(const std::string& name) const
{
    // A name starting with a slash stays as it is; others are taken from the folder of the study's
    // file.
    return !name.empty() && name[0] == '/' ? name : FolderOf(file) + "/" + name;
}

std::optional<StudySheet> StudyDouble::FindQuerySheet(const std::string& value) const
{
    for (const StudySheet& sheet : sheets)
        if (sheet.name == value)
            return sheet;
    return std::nullopt;
}

std::unique_ptr<ServedStudy> StudyOpenerDouble::OpenFromFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tests the prefix only. A file that cannot be read gives no bytes and is refused here as
    // well.
    if (bytes.rfind("STUDY", 0) != 0)
        return nullptr;
    auto study = std::make_unique<StudyDouble>(file);
    // Runs before the server gets the study, so its first request already meets what the test
    // prepared.
    if (setup)
        setup(*study);
    // The caller owns the study, so this pointer may outlive it. The three lists grow together:
    // the same index means the same study.
    opened.push_back(study.get());
    destroyedFlags.push_back(study->destroyed);
    savedCounts.push_back(study->savedCount);
    return study;
}

bool StudyDouble::WriteSheetPages(const SheetPagesRequest& request, SheetPagesMode mode, SheetPages& out)
{
    // Noted before the sheet is looked up, so refused requests are recorded too.
    pageModes.push_back(mode);
    pageRequests.push_back(request);
    if (std::find(resultsSheets.begin(), resultsSheets.end(), request.sheet) == resultsSheets.end())
        return false;
    for (int i = 1; i <= sheetPages; ++i)
    {
        // Sheet A in stratum North gives "[North] A page 1;". The file name has no stratum, so
        // A1.htm comes back for each one.
        out.pages.push_back((currentStratum.empty() ? std::string() : "[" + currentStratum + "] ") + request.sheet +
                            " page " + std::to_string(i) + ";");
        out.fileNames.push_back(request.sheet + std::to_string(i) + ".htm");
    }
    return true;
}

std::string StudyDouble::FindResultsSheet(const std::string& reference) const
{
    // Names go first: a sheet called "1" wins over the sheet at index 1.
    for (const std::string& name : resultsSheets)
        if (name == reference)
            return name;
    char* end = nullptr;
    const long number = std::strtol(reference.c_str(), &end, 10);
    // The whole text must be a number, counted from 0. The empty reference is ruled out by hand,
    // since it would parse as 0 and give the first sheet.
    if (!reference.empty() && *end == 0 && number >= 0 && number < static_cast<long>(resultsSheets.size()))
        return resultsSheets[static_cast<std::size_t>(number)];
    return {};
}

std::string StudyDouble::MakeTemporaryResultsSheet(const std::string& objects, const std::string& variables,
                                                   const std::string&)
{
    // Added at the end, so the numbers of the sheets already there do not move. It is found like
    // the others until deleted.
    resultsSheets.push_back("temp:" + objects + variables);
    return resultsSheets.back();
}

void StudyDouble::DeleteTemporarySheet(const std::string& name)
{
    // Removes each sheet of that name, temporary or not; an unknown name changes nothing. Sheets
    // after a removed one move down in number.
    resultsSheets.erase(std::remove(resultsSheets.begin(), resultsSheets.end(), name), resultsSheets.end());
}

std::vector<std::string> StudyDouble::GetReportSheets(int index)
{
    if (index < 0 || index >= static_cast<int>(reports.size()))
        return {};
    return reports[static_cast<std::size_t>(index)];
}

bool StudyDouble::ForEachReportStratum(int index,
                                       const std::function<void(int number, const std::string& description)>& write)
{
    // The index is just checked for range: all reports share the same strata. Without strata the
    // callback is not called.
    if (index < 0 || index >= static_cast<int>(reports.size()) || reportStrata.empty())
        return false;
    for (std::size_t i = 0; i < reportStrata.size(); ++i)
    {
        // Set before the callback, because WriteSheetPages reads it when called from there.
        currentStratum = reportStrata[i];
        write(static_cast<int>(i) + 1, reportStrata[i]);
    }
    // Pages written after the run must carry no stratum; the counter lets a test see that the run
    // got this far.
    currentStratum.clear();
    ++strataRestored;
    return true;
}

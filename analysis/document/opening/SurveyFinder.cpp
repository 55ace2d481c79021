/*
 * Fills a finder's list from a folder walk, the history section of a settings file or the example
 * folder, then sorts, summarises and opens its entries. The walk passes each questionnaire file to
 * AddFoundSurvey, which applies the filters and appends an entry. Escape sets the finder's stopped
 * flag, which ends the walk at every level of recursion. Sorting yields a list of indexes and
 * leaves the entries in place, so SurveySummaryText and SurveyToOpen expect entry indexes, not
 * sorted positions.
 */
#include "analysis/document/opening/SurveyFinder.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Folding.h"
#include "core/io/FileSystem.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace quorin
{

namespace
{

// Looks for the word anywhere in the text, comparing through the folding table. An empty word
// matches everything, which is how an unset filter lets all files through.
bool ContainsFolded(const std::string& text, const std::string& word)
{
    if (word.empty())
        return true;
    const FoldTable& table = FullFoldTable();
    auto same = [&](char a, char b) {
        return CompareFoldedChars(table, static_cast<unsigned char>(a), static_cast<unsigned char>(b)) == 0;
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// Cuts at the last dot only: "club.2020.que" gives "club.2020".
std::string Stem(const std::string& fileName)
{
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The ending is compared in lower case, so "CLUB.QUE" is accepted too.
bool IsQuestionnaireName(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".que";
}

// Searches the survey's comment, then the question texts, and last the open-answers file, so that
// extra file is read only when nothing earlier matched. A survey that cannot be read does not
// match.
bool MatchesWord(const std::string& path, const std::string& word)
{
    QuestionnaireDescription d;
    d.filePath = String(path.c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(d, 0, layout) != SurveyFileRead)
        return false;
    if (ContainsFolded(d.Commentaire.Get(), word))
        return true;
    for (const QuestionRecord* q : d.questions)
    {
        if (!q)
            continue;
        // For these types the Modalites text is searched as well as the question's wording.
        bool closed = q->Type == 1 || q->Type == 2 || q->Type == 3 || q->Type == 5;
        if (ContainsFolded(q->Libelle.Get(), word) || (closed && ContainsFolded(q->Modalites.Get(), word)))
            return true;
    }
    std::string texts;
    return d.observationCount > 0 && !layout.openAnswersPath.empty() && ReadWholeFile(layout.openAnswersPath, texts) &&
           ContainsFolded(texts, word);
}

// The answers file is expected beside the questionnaire, with the same stem and the extension
// ".rep".
int AnswersState(const std::string& folder, const std::string& name)
{
    return PathExists(Join(folder, name + ".rep")) ? 1 : 0;
}

} // namespace

int& SortClickCount()
{
    static int clicks = 0;
    return clicks;
}

std::string FormatFinderTime(std::int64_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    // The file's time as stored: a survey lists the same whichever zone shows it.
    std::tm stored{};
    gmtime_r(&t, &stored);
    char text[32];
    // Months count from 0 and years from 1900 in std::tm: 90060 seconds gives "02/01/70 01:01".
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", stored.tm_mday, stored.tm_mon + 1,
                  stored.tm_year % 100, stored.tm_hour, stored.tm_min);
    return text;
}

bool AddFoundSurvey(SurveyFinder& finder, const std::string& folder, const std::string& fileName)
{
    // The cheap name test comes first, as the word test has to read the file. The name still
    // carries its extension, so a filter of "que" lets every questionnaire through.
    if (!ContainsFolded(fileName, finder.fileText))
        return false;
    std::string path = Join(folder, fileName);
    if (!finder.wordText.empty() && !MatchesWord(path, finder.wordText))
        return false;
    // Models are left out by a text match on the whole path, so a file whose own name contains
    // "modèles" is dropped too.
    if ((!finder.modelsFolder.empty() && ContainsFolded(path, finder.modelsFolder)) ||
        ContainsFolded(path, "mod\xE8les"))
        return false;
    SurveyListEntry entry;
    entry.name = Stem(fileName);
    entry.folder = folder;
    entry.state = AnswersState(folder, entry.name);
    struct stat info{};
    // When stat fails the time stays 0 and the entry is listed with the date "01/01/70 00:00".
    if (stat(NativePath(path).c_str(), &info) == 0)
        entry.fileTime = static_cast<std::int64_t>(info.st_mtime);
    entry.dateText = FormatFinderTime(entry.fileTime);
    finder.list.push_back(entry);
    if (finder.found)
        finder.found(finder.list.size());
    // Escape here does not undo the entry: it stays in the list and the result is still true. The
    // walk ends at its next test of stopped.
    if (finder.escapeDown && finder.escapeDown())
        finder.stopped = true;
    return true;
}

// Adds to the list without clearing it or resetting stopped; the caller prepares both, or a walk
// stopped earlier would end at once. A folder that cannot be opened is skipped.
void SearchSurveyFolder(SurveyFinder& finder, const std::string& folder)
{
    DIR* dir = opendir(NativePath(folder).c_str());
    if (!dir)
        return;
    // All names are read and the folder closed before any recursion, so a deep tree does not hold
    // one open handle per level. Sorting makes the order independent of the file system's.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        names.emplace_back(FromNativePath(entry->d_name).GetText());
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        if (finder.escapeDown && finder.escapeDown())
            finder.stopped = true;
        if (finder.stopped)
            return;
        std::string path = Join(folder, name);
        struct stat info{};
        // lstat: a symbolic link is neither followed nor listed.
        if (lstat(NativePath(path).c_str(), &info) != 0 || S_ISLNK(info.st_mode))
            continue;
        if (S_ISDIR(info.st_mode))
        {
            // Besides hidden folders this skips "." and "..", which would otherwise make the
            // recursion endless.
            if (name[0] != '.')
            {
                SearchSurveyFolder(finder, path);
                if (finder.folderSearched)
                    finder.folderSearched(path);
            }
        }
        else if (S_ISREG(info.st_mode) && IsQuestionnaireName(name))
            (void)AddFoundSurvey(finder, folder, name);
    }
}

void LoadSurveyHistory(SurveyFinder& finder, const std::string& iniPath)
{
    finder.list.clear();
    finder.mode = FinderMode::History;
    // Keys are numbered from 1 and the first empty value ends the list, so entries after a gap are
    // not read.
    for (int k = 1;; k++)
    {
        std::string key = "FICHISTORIQUE" + std::to_string(k);
        std::string value = ReadIniString("HISTORIQUE", key.c_str(), "", iniPath, 1024);
        if (value.empty())
            break;
        // A value is a path, a star and a date: "/data/club.que*12/03/20" gives folder "/data",
        // name "club" and date text "12/03/20". Without a star the whole value is the path and the
        // date stays 0.
        std::size_t star = value.find('*');
        std::string path = value.substr(0, star);
        std::size_t slash = path.find_last_of("/\\");
        SurveyListEntry entry;
        entry.folder = slash == std::string::npos ? "" : path.substr(0, slash);
        entry.name = Stem(slash == std::string::npos ? path : path.substr(slash + 1));
        // A missing questionnaire keeps its line, marked -1, so the history still shows it.
        if (!PathExists(Join(entry.folder, entry.name + ".que")))
            entry.state = -1;
        else
            entry.state = AnswersState(entry.folder, entry.name);
        entry.dateText = star == std::string::npos ? "" : value.substr(star + 1);
        if (!entry.dateText.empty())
            (void)ParseDateText(entry.dateText.c_str(), 5, &entry.date);
        finder.list.push_back(entry);
    }
}

void ListExampleSurveys(SurveyFinder& finder, const std::string& programFolder)
{
    finder.list.clear();
    finder.stopped = false;
    finder.mode = FinderMode::Examples;
    // Filters left from an earlier search would hide examples, since the walk applies them here
    // too. The models folder filter stays in force.
    finder.fileText.clear();
    finder.wordText.clear();
    SearchSurveyFolder(finder, Join(programFolder, "enqu\xEAtes"));
}

int CompareSurveyEntries(const SurveyFinder& finder, const SurveyListEntry& first, const SurveyListEntry& second,
                         int column)
{
    // An odd click count swaps the two entries, which reverses every test below, including the
    // example grouping.
    bool odd = SortClickCount() % 2 != 0;
    const SurveyListEntry& a = odd ? second : first;
    const SurveyListEntry& b = odd ? first : second;
    // Examples are grouped by folder before the column counts: with an even click count, folders
    // containing "exemples" come after the others, then those containing "cas". The column decides
    // between entries with the same marks.
    if (finder.mode == FinderMode::Examples)
        for (const char* mark : {"exemples", "cas"})
        {
            bool inA = ContainsFolded(a.folder, mark);
            bool inB = ContainsFolded(b.folder, mark);
            if (inA != inB)
                return inA ? 1 : -1;
        }
    switch (column)
    {
    case 0: return CompareFolded(a.name.c_str(), b.name.c_str());
    case 1: return a.state - b.state;
    case 2:
        // History entries carry a date but no file time. With an even click count they run from
        // latest to earliest, while the other modes go from the oldest file time to the newest.
        if (finder.mode == FinderMode::History)
            return a.date > b.date ? -1 : a.date < b.date ? 1 : 0;
        return a.fileTime < b.fileTime ? -1 : a.fileTime > b.fileTime ? 1 : 0;
    default: return CompareFolded(a.folder.c_str(), b.folder.c_str());
    }
}

// For names "b", "a" and column 0 the order is 1, 0. The stable sort keeps equal entries in list
// order, whichever direction is in force.
std::vector<int> SortedSurveyOrder(const SurveyFinder& finder, int column)
{
    std::vector<int> order(finder.list.size());
    for (std::size_t i = 0; i < order.size(); i++)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return CompareSurveyEntries(finder, finder.list[static_cast<std::size_t>(x)],
                                    finder.list[static_cast<std::size_t>(y)], column) < 0;
    });
    return order;
}

std::string SurveySummaryText(const SurveyFinder& finder, int index)
{
    if (index < 0 || index >= static_cast<int>(finder.list.size()))
        return "";
    const SurveyListEntry& e = finder.list[static_cast<std::size_t>(index)];
    QuestionnaireDescription d;
    d.filePath = String(Join(e.folder, e.name + ".que").c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(d, 0, layout) != SurveyFileRead)
        return "";
    // The observation count always appears; title, period and organisation take a line each only
    // when not empty. The comment is cut at 32000 characters.
    std::string text = std::to_string(d.observationCount) + " observations\r\n";
    for (const char* part : {d.Titre.Get(), d.Periode.Get(), d.Organisme.Get()})
        if (*part)
            text += std::string(part) + "\r\n";
    return text + std::string(d.Commentaire.Get()).substr(0, 32000);
}

std::string SurveyToOpen(const SurveyFinder& finder, int index)
{
    if (index < 0 || index >= static_cast<int>(finder.list.size()))
        return "";
    const SurveyListEntry& e = finder.list[static_cast<std::size_t>(index)];
    std::string path = Join(e.folder, e.name + ".que");
    // Checked at the time of opening, because the file may have gone since the list was built.
    return PathExists(path) ? path : "";
}

} // namespace quorin

/*
 * Turns the state of a posted form page into the next page to show, and prepares the address and
 * names used in a usage report. The functions keep no state: the visited pages travel in the
 * history text, which ChooseNextPage lengthens on a move forward and shortens on a move back.
 */
#include "web/study/pages/PageSequence.h"

#include "html/UrlCoding.h"
#include "web/study/StudyFiles.h"

#include <cctype>
#include <cstdlib>

namespace
{

// Only the text is folded, so the prefix must be given in lower case.
bool StartsWithFolded(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != 0; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

PageChoice ChooseNextPage(int postedPage, const std::string& history, int next, bool checkFailed,
                          const std::function<int(int page)>& following)
{
    PageChoice choice;
    if (checkFailed)
    {
        choice.page = postedPage;
        choice.history = history;
        return choice;
    }
    // With no page posted there is nothing to add or go back from: the default choice, page 0 with
    // an empty history, holds whatever next says.
    if (postedPage == 0)
        return choice;
    if (next == -1)
    {
        // Going back takes the last number off the history: "1;2;5" gives page 5 and leaves "1;2",
        // "4" gives page 4 and leaves it empty, and an empty history gives page 0.
        const std::size_t last = history.find_last_of(';');
        const std::string lastNumber = last == std::string::npos ? history : history.substr(last + 1);
        choice.page = lastNumber.empty() ? 0 : std::atoi(lastNumber.c_str());
        choice.history = last == std::string::npos ? std::string() : history.substr(0, last);
        return choice;
    }
    choice.history = history.empty() ? std::to_string(postedPage) : history + ";" + std::to_string(postedPage);
    if (next > 0)
    {
        choice.page = next;
        return choice;
    }
    // An absent callback counts as no page following, so the form completes.
    const int after = following ? following(postedPage) : -1;
    if (after < 0)
        choice.complete = true;
    else
        choice.page = after;
    return choice;
}

std::string UsageReportURL(const std::string& accountsAddress, const std::string& account,
                           const std::string& studyName, int questionCount)
{
    if (!StartsWithFolded(accountsAddress, "http://") && !StartsWithFolded(accountsAddress, "https://"))
        return {};
    return accountsAddress + "?p_user=" + UrlEncode(account) + "&p_study=" + UrlEncode(studyName)
           + "&p_units=" + std::to_string(questionCount);
}

void UsageNames(const std::string& studyFile, std::string& account, std::string& studyFolder)
{
    const std::string folder = FolderOf(studyFile);
    studyFolder = LeafOf(folder);
    account = LeafOf(FolderOf(folder));
}

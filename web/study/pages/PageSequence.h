#pragma once

#include <functional>
#include <string>

// Which page of a screen form a post leads to, and the pages visited before
// it. Pages are numbered from 1 in requests and 0 means the form's start.
struct PageChoice
{
    int page = 0;
    std::string history; // numbers separated by ";"
    bool complete = false; // no page follows: the form is completed
};

// postedPage: the page just posted (0 none); history: the request's "pages";
// next: -1 back, above 0 that page, 0 the page that follows; checkFailed:
// the posted page did not pass its checks. following gives, for a 1-based
// page, the 1-based page the form goes to after it, or -1 when none follows.
PageChoice ChooseNextPage(int postedPage, const std::string& history, int next, bool checkFailed,
                          const std::function<int(int page)>& following);

// The usage report of a new unit to the accounts site: the setting's address
// followed by the account, the study and the number of questions; empty when
// the setting is empty or is no http or https address.
std::string UsageReportURL(const std::string& accountsAddress, const std::string& account,
                           const std::string& studyName, int questionCount);

// The account and the study folder of a study file's path: the names of the
// folder two levels above the file and of the file's own folder.
void UsageNames(const std::string& studyFile, std::string& account, std::string& studyFolder);

#pragma once

#include <string>
#include <vector>

// "Diviser en plusieurs enquêtes": for each category of a closed question a
// reduced copy of the open survey, in a folder of its own beside it, keeping
// the observations whose (first) answer is that category. The open survey
// is left as it was.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

struct SplitSettings
{
    int question = 0;
    bool copyFolder = false; // every file of the survey's folder, not only its own
};
SplitSettings& Split();

// The folder suffixes of the categories 1 to n of question q: each label with
// < > ! : * ? / \ " | and the control characters made '_', cut to 20
// characters; a suffix already given gets "_2", "_3" ...
std::vector<std::string> SplitSuffixes(const SurveyDocument& doc, int q);

// One file set: "<folder>/<B>-<suffix>/<B>-<suffix>.{que,rep,ouv,hyp}" with the
// observations answering the category first; the number kept, -1 when the
// set could not be made.
int SplitByCategory(SurveyDocument& doc, int q, int category, const std::string& suffix, bool copyFolder);
// Every category of q (a closed question), else the dialog asks the question.
// The number of file sets made.
int SplitSurvey(SurveyDocument& doc, int q, bool copyFolder);
int ShowSplitDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin

#pragma once

#include "analysis/text/corpus/CorpusSettings.h"

#include <string>
#include <vector>

// A text corpus imported as a new survey: the list file of several corpus
// files, the survey's creation from the settings, and the whole import as
// the data-file opening runs it.
namespace quorin
{

struct SurveyDocument;

// The document emptied for a survey made by an import: no question, no
// answer held, no file name.
void ResetImportedSurvey(SurveyDocument& doc);

// A chosen file whose extension is ".ini" (any case) lists the corpus files.
bool IsCorpusListFile(const std::string& path);
// The files of a list ([FICHIERS] FIC01, FIC02, ...; a value without a
// folder is beside the list), up to the first empty or missing one, at most
// 510.
std::vector<CorpusFile> ReadCorpusListFile(const std::string& path);

// The survey of the files made at target (its questionnaire, answers and
// open answers written) and left open in the document; 1 when created, 0
// with nothing of it left (files of that name already there, a write that
// failed, no file).
int CreateCorpusSurvey(SurveyDocument& doc, const std::string& target, const CorpusImportSettings& settings,
                       const std::vector<CorpusFile>& files);

// The import of the chosen file (or list) as the survey target: the options
// dialog, the creation, the review of the variable names, then the offer of
// the text's main lexical variables. 1 when the survey was made.
int ImportTextCorpus(SurveyDocument& doc, const std::string& path, const std::string& target);

} // namespace quorin

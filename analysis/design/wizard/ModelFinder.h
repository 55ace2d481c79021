#pragma once

#include <string>
#include <vector>

// The model questionnaires offered by the new-survey wizard: the survey
// files of a folder and its subfolders written in the working language.
namespace quorin
{

struct ModelSurvey
{
    std::string path;
    std::string title;
    std::string instructions; // the header's comment; empty: the model gives none
    std::string organisation;
    std::string period;
};

// The title, instructions and language written in a survey file's header;
// false when the file cannot be read as a questionnaire.
bool ReadSurveyHeaderInfo(const std::string& path, ModelSurvey& model, std::string& language);
// Whether a file name is offered as a model: extension exactly "que", and
// neither "enquete" nor "biblio" in it (case-sensitive, as the models are named).
bool IsModelFileName(const std::string& name);
// In listing order; subfolders are searched in turn, never through a
// symbolic link, so a link back to a parent ends nothing in a loop.
std::vector<ModelSurvey> FindModelSurveys(const std::string& folder, const std::string& language);

} // namespace quorin

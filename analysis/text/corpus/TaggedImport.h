#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

// A tagged text file (interview turns introduced by "Name:", bibliographic
// records of "Field: text" lines) imported as a new survey: one question
// per distinct tag, one observation per record, each question's type decided
// from its values.
namespace quorin
{

struct SurveyDocument;

// The start and end marks of a tag, as characters (the settings file keeps
// them in the separator notation: "^p <" and ": >").
struct TagMarks
{
    std::string starts = "\r\n<";
    std::string ends = ":>";
};
// [EXPORTIMPORT] "DEBUT DE BALISE" and "FIN DE BALISE".
void LoadTagMarks(TagMarks& marks);
void SaveTagMarks(const TagMarks& marks);

// Options of a tag.
enum TagOption : int
{
    TagIsNoTag = 1,       // the name is no tag
    TagKeepsValue = 2,    // the previous value stays when the tag is absent
    TagResetsFollowing = 4, // the values of the following tags are reset
    TagStartsRecord = 8,  // the tag always starts a new observation
};

struct TaggedTag
{
    std::string name;
    int count = 0;
    int options = 0;
};

// The option set chosen last ("Entretien semi-directif" 0, "Extrait de base
// documentaire" 1, "Autre texte" 2), kept for the program run.
int& TagOptionSet();

// The first pass: the distinct tags in order of first appearance, with their
// counts. A name is read after a start mark (or at the file's start) up to
// an end mark, trimmed, with a word character and at most 51 characters.
std::vector<TaggedTag> DetectTags(const std::string& text, const TagMarks& marks);
// The automatic options of a set (those set by hand are replaced); the set 1
// turns useTagOrder off when a tag is named "Reference Type".
void ApplyTagOptionSet(std::vector<TaggedTag>& tags, int set, bool& useTagOrder);
// The kept tags' marks become '<' and '>'; other tags stay text.
std::string NormalizeTagMarks(const std::string& text, const TagMarks& marks, const std::vector<TaggedTag>& tags);
// The records of the normalised text: one value per tag (trimmed), by the
// tags' options and the tag order rule.
std::vector<std::vector<std::string>> GenerateTaggedRecords(const std::string& normalized,
                                                            const std::vector<TaggedTag>& tags, bool useTagOrder);
// The index of the tag of that name (case and accents ignored), -1 when none.
int FindTag(const std::vector<TaggedTag>& tags, const std::string& name);

// The choices of the tag choice dialog.
struct TagChoice
{
    std::vector<TaggedTag> tags;
    int set = 0;
    bool useTagOrder = false;
    bool numberParts = false;
};
// "Confirmer le choix automatique des variables"; 1 when confirmed.
int RunTagChoiceDialog(TagChoice& choice);
// "Ouvrir un fichier de données balisées"; 1 when confirmed (the marks stored).
int RunTagMarksDialog(const std::string& path, TagMarks& marks);
// A tag's line of the choice list.
std::string TagChoiceLine(const TaggedTag& tag, int index);

// The parts dialog of the data tools, run after an import that numbers its
// parts; installed by the program.
std::function<int(SurveyDocument&)>& TaggedPartsDialog();

// The whole import of the file as the survey target; 1 when made.
int ImportTaggedData(SurveyDocument& doc, const std::string& path, const std::string& target);
// The survey of the records made at target, from the chosen tags and marks,
// without the dialogs; review asks the user to confirm the detected types
// (null: taken as they are). 1 when made.
int CreateTaggedSurvey(SurveyDocument& doc, const std::string& path, const std::string& target, const TagMarks& marks,
                       const TagChoice& choice, const std::function<int(SurveyDocument&)>& review);

platform::INT_PTR TagChoiceDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

} // namespace quorin

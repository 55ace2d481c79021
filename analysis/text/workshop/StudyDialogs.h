#pragma once

#include <functional>

// The analysis stage's "Etudier des textes" (what to do with a text
// question) and the workshop's "Atelier lexical" (which text question it
// studies, and whether its saved lexicon is taken up again).
namespace quorin
{

struct SurveyDocument;

enum StudyKind
{
    ContentAnalysisStudy = 1,
    VerbatimStudy = 2,
    AnswerTableStudy = 3,
    WorkshopStudy = 4,
    CommandPanelStudy = 5,
    WholeVerbatimStudy = 6,
};

inline constexpr int StudyTextsCommand = 53;

// Kept for the program run.
struct StudyChoice
{
    int kind = ContentAnalysisStudy;
    int question = -1; // the studied question, -1 none yet
    bool resumeLexicon = true;
};
StudyChoice& TextStudy();

// What "Etudier des textes" hands to other parts of the program.
struct StudyTextsHooks
{
    std::function<int()> showWholeVerbatim; // every text question's answers listed
    std::function<void()> showCommandPanel; // the analysis window's command panel
};
StudyTextsHooks& StudyTextsServices();

// "Etudier des textes": true when not cancelled (kind and question chosen).
bool ChooseStudyKind(SurveyDocument& doc);
// The dialog, then the chosen study; 1 when one ran.
int StudyTexts(SurveyDocument& doc);
// The content analysis of a text question: the coding's target first, then
// the workshop, whose "Décrire" opens the coding panel on its first
// observation once the workshop is shown. 1 when the workshop opened.
int StartContentAnalysis(SurveyDocument& doc, int question);
// "Atelier lexical": the question and whether to resume its lexicon; true on OK.
bool ChooseWorkshopQuestion(SurveyDocument& doc);
// "Autre": the workshop opened again on another text question; true when it was.
bool StudyOtherQuestion(SurveyDocument& doc);
// Installs command 53 of the analysis stage.
void InstallStudyTextsCommand();

} // namespace quorin

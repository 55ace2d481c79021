#include "analysis/text/variables/TextVariableServices.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

namespace
{

// The observations of the selection that pass the workshop's filter get
// their entry mark; the description names the question, the filter and the words.
void FlagMatchingObservations(std::string& description)
{
    SurveyDocument& doc = TheSurvey();
    WorkshopSession& w = Workshop();
    const int q = w.lexicon.studiedQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return;
    doc.entryMarks.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), 0);
    for (int i = 0; i < doc.observationCount; i++)
        if (IsObservationSelected(doc, i) != 0)
            doc.entryMarks[static_cast<std::size_t>(i)] =
                MatchesObservationFilter(w.lexicon, Navigation(), i, ReadAnswerText(doc, q, i)) ? 1 : 0;
    description = ("'" + std::string(doc.Question(q).Variable.Get()) + "' : " + FilterText(Navigation().filter) +
                   " (" + DescribeMarkedWords(w.lexicon) + ")")
                      .substr(0, 255);
}

} // namespace

void InstallTextVariableServices()
{
    InstallBriefListing();
    InstallNavigationFilter();
    InstallLexicalComputations();
    InstallMainVariables();
    CodingPanelServices().markCharacterised = FlagMatchingObservations;
}

} // namespace quorin

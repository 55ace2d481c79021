/*
 * Links the workshop's text filter with the parts of the program that work on a group of
 * observations. MatchingObservations turns the filter into one mark per observation and a title;
 * the coding panel's hook stores those marks in the document, while the brief listing takes them
 * as its group. An empty title is the shared signal that no question is studied, and both callers
 * then stop without using the marks.
 */
#include "analysis/text/variables/TextVariableServices.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ObservationSearch.h"
#include "analysis/text/listing/ListingCounts.h"
#include "analysis/text/listing/ResultWindowKeys.h"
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
    std::vector<std::int32_t> marks;
    // Marks go to a local vector first, so the document keeps its earlier entry marks when no
    // description comes back.
    description = MatchingObservations(doc, marks);
    if (!description.empty())
        doc.entryMarks = std::move(marks);
}

} // namespace

std::string MatchingObservations(SurveyDocument& doc, std::vector<std::int32_t>& marks)
{
    WorkshopSession& w = Workshop();
    const int q = w.lexicon.studiedQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return "";
    NavigationSettings& s = Navigation();
    // A stale remarkable set is recomputed before the loop, since the filter below is given these
    // same settings for every selected observation. Expression mode skips this step.
    if (!w.expressionMode && s.filter == RemarkableFilter && s.remarkableStale)
        ComputeRemarkableSet(w.lexicon, s, doc.observationCount, DocumentAnswerReader(doc, q));
    // Everything starts at 0, so an unselected observation stays unmarked without its answer being
    // read.
    marks.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), 0);
    for (int i = 0; i < doc.observationCount; i++)
        if (IsObservationSelected(doc, i) != 0)
            marks[static_cast<std::size_t>(i)] =
                MatchesObservationFilter(w.lexicon, s, i, ReadAnswerText(doc, q, i), w.expressionMode) ? 1 : 0;
    // The cut counts bytes from the start, so an overlong title loses its end, where the marked
    // words stand.
    return ("'" + std::string(doc.Question(q).Variable.Get()) + "' : " + CurrentFilterText(w.expressionMode) + " (" +
            DescribeMarkedWords(w.lexicon) + ")")
        .substr(0, 255);
}

int ListMatchingObservations(SurveyDocument& doc)
{
    std::vector<std::int32_t> marks;
    const std::string title = MatchingObservations(doc, marks);
    if (title.empty())
        return 0;
    ListingGroup().marks.assign(marks.begin(), marks.end());
    // The criterion is reset before it is filled, so nothing remains from an earlier listing;
    // category 1 then picks the observations whose mark is 1.
    BriefListingCriterion& group = TheBriefListingCriterion();
    group = BriefListingCriterion{};
    group.kind = GroupMarks;
    group.rowCategories = {1};
    return ShowBriefListing(doc, title, 0);
}

void InstallTextVariableServices()
{
    InstallBriefListing();
    InstallObservationSearch();
    InstallResultWindowKeys();
    InstallNavigationFilter();
    InstallLexicalComputations();
    InstallMainVariables();
    CodingPanelServices().markCharacterised = FlagMatchingObservations;
}

} // namespace quorin

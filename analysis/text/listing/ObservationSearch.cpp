/*
 * Searches the answers of the selected observations for a text and shows the matches in the brief
 * listing. The dialog procedure reaches its state through a pointer kept in the window, and the
 * search itself runs on OK while the dialog is still open, so a search without a match can be
 * corrected at once. The indexes found are then turned into marks that stand in for the listing's
 * shared group while it is shown. Comparison goes through one folding function applied to both the
 * text and the answers.
 */
#include "analysis/text/listing/ObservationSearch.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ListingCounts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The longest text searched, and the longest answer text compared.
constexpr int SearchTextLimit = 255;
constexpr int AnswerTextLimit = 32000;

// Replaces each byte by its weight in the table, so the length stays the same and two letters with
// one weight compare equal.
std::string Folded(const std::string& text)
{
    const FoldTable& table = FullFoldTable();
    std::string folded = text;
    // The cast to unsigned char keeps bytes above 127 from becoming negative indexes where char is
    // signed.
    for (char& c : folded)
        c = static_cast<char>(table.weights[static_cast<unsigned char>(c)]);
    return folded;
}

// The text must come already folded; only the answer is folded here. The match is a plain
// substring: "art" is found inside "carton".
bool AnswerHolds(SurveyDocument& doc, int question, int observation, const std::string& folded)
{
    if (IsQuestionAnswered(doc, question, observation, nullptr) == 0)
        return false;
    const std::string answer = FormatAnswer(doc, question, observation, GetAnswerField(doc, -1, observation),
                                            AnswerTextLimit);
    return Folded(answer).find(folded) != std::string::npos;
}

// Lives on the stack of SearchObservations for the length of the modal dialog. SearchConfirm fills
// search and found, which are read after the dialog closes.
struct SearchDialogState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> questions; // combo entry -> question
    ObservationSearch search;
    std::vector<int> found;
};

void SearchUpdate(HWND dialog)
{
    platform::EnableWindow(platform::GetDlgItem(dialog, SearchQuestionCombo),
                           IsDlgItemChecked(dialog, SearchEveryQuestion) == 0);
}

void SearchInit(HWND dialog, SearchDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    // Questions are entered in order, so entry n stands for question n; the selection below relies
    // on this when it passes last.question as an entry number.
    for (int q = 0; q < doc.QuestionCount(); q++)
        s.questions.push_back(q);
    (void)MakeQuestionCombo(doc, dialog, SearchQuestionCombo, s.questions);
    const ObservationSearch& last = LastObservationSearch();
    // The remembered number may not exist in the present survey: with 10 questions, a remembered
    // 12 falls back to every question.
    const bool every = last.question < 0 || last.question >= doc.QuestionCount();
    (void)SetComboSelection(dialog, SearchQuestionCombo, every ? 0 : last.question);
    (void)CheckDlgItem(dialog, SearchEveryQuestion, every ? 1 : 0);
    SetDlgItemString(dialog, SearchText, last.text);
    // Comes after the box is set, since it reads the box to enable or grey the combo.
    SearchUpdate(dialog);
}

void SayWhy(const std::string& text)
{
    MessageBuffer() = text;
    (void)ShowMessage(0, 1);
}

// OK: false keeps the dialog open (nothing to search, or nothing found).
bool SearchConfirm(HWND dialog, SearchDialogState& s)
{
    std::string text;
    (void)GetDlgItemString(dialog, SearchText, &text, SearchTextLimit + 1);
    if (text.empty())
    {
        SayWhy(FrenchText("Indiquer le texte à chercher dans les réponses."));
        return false;
    }
    s.search.text = text;
    // Reset on each try, because an earlier OK that found nothing may have left a question here.
    s.search.question = -1;
    if (IsDlgItemChecked(dialog, SearchEveryQuestion) == 0)
    {
        const int entry = GetComboSelection(dialog, SearchQuestionCombo);
        if (entry < 0 || entry >= static_cast<int>(s.questions.size()))
        {
            SayWhy(FrenchText("Sélectionner une question dans la liste."));
            return false;
        }
        s.search.question = s.questions[static_cast<std::size_t>(entry)];
    }
    // Stored before searching, so a text without a match is offered again too.
    LastObservationSearch() = s.search;
    s.found = FindObservations(*s.doc, s.search);
    if (s.found.empty())
    {
        SayWhy(FrenchText("Aucune observation ne répond à cette recherche."));
        return false;
    }
    return true;
}

platform::INT_PTR SearchDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SearchInit(dialog, *reinterpret_cast<SearchDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<SearchDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no stored pointer and are left to the default
    // handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // When SearchConfirm refuses, no later branch matches IDOK and the dialog stays open.
    if (id == platform::IDOK && SearchConfirm(dialog, *s))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == SearchEveryQuestion)
        SearchUpdate(dialog);
    return 1;
}

// The found observations as the listing's group, the listing's own group
// given back afterwards.
int ShowFound(SurveyDocument& doc, const ObservationSearch& search, const std::vector<int>& found)
{
    BriefListingCriterion& criterion = TheBriefListingCriterion();
    // Copies, not references: the criterion and the group are shared objects overwritten below and
    // put back once the listing returns.
    const BriefListingCriterion keptCriterion = criterion;
    const ListingGroupData keptGroup = ListingGroup();
    // One mark per observation, so the indexes found fit: with 5 observations and 1 and 3 found,
    // the marks are 0 1 0 1 0.
    ListingGroup().marks.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), 0);
    for (int i : found)
        ListingGroup().marks[static_cast<std::size_t>(i)] = 1;
    criterion = BriefListingCriterion{};
    criterion.kind = GroupMarks;
    // Mark 1 is the value that admits an observation to the group.
    criterion.rowCategories = {1};
    const int end = ShowBriefListing(doc, ObservationSearchTitle(doc, search), 0);
    criterion = keptCriterion;
    ListingGroup() = keptGroup;
    return end;
}

} // namespace

// One object for the whole run, returned by reference so that SearchConfirm can overwrite it.
ObservationSearch& LastObservationSearch()
{
    static ObservationSearch search;
    return search;
}

std::vector<int> FindObservations(SurveyDocument& doc, const ObservationSearch& search)
{
    std::vector<int> found;
    // An empty text would be found in every answered question, as find returns 0 for it.
    if (search.text.empty())
        return found;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    const std::string folded = Folded(search.text);
    const bool every = search.question < 0;
    if (!every && search.question >= doc.QuestionCount())
        return found;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        bool holds = false;
        // One loop serves both cases: question 4 alone runs from 4 to below 5, every question from
        // 0 to the count. It stops at the first match, so an observation is listed once.
        for (int q = every ? 0 : search.question; !holds && q < (every ? doc.QuestionCount() : search.question + 1); q++)
            holds = AnswerHolds(doc, q, i, folded);
        if (holds)
            found.push_back(i);
    }
    return found;
}

std::string ObservationSearchTitle(const SurveyDocument& doc, const ObservationSearch& search)
{
    const std::string where = search.question < 0 || search.question >= doc.QuestionCount()
                                  ? FrenchText("Observations dont une réponse contient")
                                  : FrenchText("Observations dont la réponse à '") +
                                        doc.Question(search.question).Variable.Get() + "' contient";
    // The cut at 255 bytes can drop the end of a long search text and its closing quote.
    return (where + " \"" + search.text + "\"").substr(0, 255);
}

int SearchObservations(SurveyDocument& doc)
{
    if (doc.observationCount <= 0)
        return 0;
    SearchDialogState state;
    state.doc = &doc;
    if (RunModalDialog(ObservationSearchTemplate, SearchDialogProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return 0;
    const int end = ShowFound(doc, state.search, state.found);
    // A listing result of 0 becomes 1, since 0 tells the caller that the search was cancelled or
    // had no observations.
    return end == 0 ? 1 : end;
}

void InstallObservationSearch()
{
    // The survey is looked up when the command runs, not when it is installed.
    Handlers().entry.commands[SearchObservationsCommand] = [](int) { return SearchObservations(TheSurvey()); };
}

} // namespace quorin

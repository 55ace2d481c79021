/*
 * Keeps the values derived from the open survey in step with its questions, and drives the main
 * window's title and the open views. RefreshSurveyState is the central pass: it clears stale
 * weights, renumbers slots and offsets, has a modified survey saved, then works out the disk
 * capacity and the question flags. A selection change goes the other way, from the document to the
 * views. Windows and hooks are reached through services that may not be installed, so most
 * functions look them up first and do without them.
 */
#include "analysis/document/opening/SurveyState.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/ProgramVersion.h"
#include "core/Service.h"

#include <algorithm>

namespace quorin
{

namespace
{

const char* const ProgramTitle = "Le Quorin";

// Categories count from 1: with NbModalites 3, weights 4 up to the end of the array are unset and
// 1 to 3 kept. This comes before the weight test, so that a removed category's weight no longer
// counts. The clamp keeps a negative count from starting the loop outside the array.
void CheckCategoryValues(SurveyDocument& doc)
{
    doc.hasCategoryValues = false;
    for (auto& q : doc.questions)
    {
        int count = std::clamp(q->NbModalites, 0, MaxModalityCount);
        for (int i = count + 1; i < ModalityArraySize; i++)
            q->Ponderations[static_cast<std::size_t>(i)] = UnsetNumber;
        if (HasCategoryWeights(*q))
            doc.hasCategoryValues = true;
    }
}

} // namespace

SurveyDocument::SurveyDocument() : freeSpace(GetFreeDiskSpace)
{
    SetQuestionRecordDefaults(questionTemplate);
}

SurveyDocument::~SurveyDocument() = default;

SurveyDocument& TheSurvey()
{
    // Built at the first call; every later call returns the same object.
    static SurveyDocument survey;
    return survey;
}

DocumentHooks* FindDocumentHooks() { return Service<DocumentHooks>::Find(); }

// Joins the digits of the version text and pads to at least four: "5.2" gives 52, then 5200. Nine
// digits at most keep the value within an int, and a text without digits gives 0, which the
// padding loop leaves alone.
int ProgramVersionNumber()
{
    std::string digits;
    for (char c : std::string(ProgramVersionText))
        if (c >= '0' && c <= '9')
            digits += c;
    long long v = digits.empty() ? 0 : std::stoll(digits.substr(0, 9));
    while (v > 0 && v < 1000)
        v *= 10;
    return static_cast<int>(v);
}

void RefreshSurveyState(SurveyDocument& doc)
{
    FillShellSurveyFacts(doc);
    if (doc.questions.empty())
        return;
    if (doc.version == 0)
        doc.version = ProgramVersionNumber();
    CheckCategoryValues(doc);
    CountQuestionTypes(doc);
    NumberAnswerSlots(doc);
    AssignRecordOffsets(doc);
    DocumentHooks* hooks = FindDocumentHooks();
    // Refreshing a modified survey asks the hooks to save it, after the slots and offsets are up
    // to date. A caller not ready for a save must not refresh with modified set.
    if (doc.modified && hooks)
        hooks->SaveSurvey();
    if (doc.surveyFileName.empty())
        return;
    long long per = static_cast<long long>(doc.recordSize) + doc.textReserve;
    long long free = doc.freeSpace ? doc.freeSpace(doc.surveyFileName) : 0;
    // The number of further records the disk can hold: 200 bytes per record and 1,000,000 free
    // give 5000. A zero record size or unknown free space gives 0 instead of a division by zero.
    doc.diskCapacity = per > 0 && free > 0 ? free / per : 0;
    BuildStructureSignature(doc);
    doc.hasNumericOrDate = false;
    doc.textQuestionCount = 0;
    for (const auto& q : doc.questions)
    {
        doc.hasNumericOrDate = doc.hasNumericOrDate || q->Type == 4 || q->Type == 5 || q->Type == 8;
        doc.textQuestionCount += q->Type == 6 ? 1 : 0;
    }
    doc.hasTextQuestion = doc.textQuestionCount > 0;
    if (hooks)
        hooks->RefreshDesignerState();
}

std::string MainTitle(const SurveyDocument& doc, int stageItem, bool libraryOpen, bool outsidePanel)
{
    std::string program = ProgramTitle;
    if (stageItem == -1)
        return program + " (V5)";
    if (stageItem == 0 && libraryOpen)
        return program + " (V5)- [" + doc.surveyName + " - Enrichissement de la biblioth\xE8que]";
    if (outsidePanel)
        return program;
    std::string item;
    if (SurveyViews* views = Service<SurveyViews>::Find())
        item = views->GetMenuItemText(stageItem);
    // '&' marks the shortcut letter in a menu text and would show up in a title.
    item.erase(std::remove(item.begin(), item.end(), '&'), item.end());
    return program + " (V5)- [" + doc.surveyName + " - " + item + "]";
}

void UpdateMainTitle(SurveyDocument& doc, int stageItem)
{
    DocumentHooks* hooks = FindDocumentHooks();
    bool library = hooks && hooks->IsQuestionLibraryOpen();
    // An outside panel carries its own title: the window then names only the program.
    const bool outside = SidePanel().kind == OutsidePanel;
    Service<SurveyViews>::Get().SetMainTitle(MainTitle(doc, stageItem, library, outside));
}

// Without the views service the loop never runs and the result is Count, the same as when no view
// is open.
ViewKind GetActiveView()
{
    SurveyViews* views = Service<SurveyViews>::Find();
    for (int k = 0; views && k < static_cast<int>(ViewKind::Count); k++)
        if (views->IsViewOpen(static_cast<ViewKind>(k)))
            return static_cast<ViewKind>(k);
    return ViewKind::Count;
}

void CloseActiveView()
{
    ViewKind active = GetActiveView();
    if (active != ViewKind::Count)
        Service<SurveyViews>::Get().CloseView(active);
}

void NotifySelectionChanged(SurveyDocument& doc)
{
    SurveyViews* views = Service<SurveyViews>::Find();
    if (!views)
        return;
    // With an empty selection only the first open view is closed, and nothing is recomputed.
    if (doc.selection.selectedCount == 0)
    {
        CloseActiveView();
        return;
    }
    if (views->IsViewOpen(ViewKind::Analysis))
        views->RecomputeAnalysisResult();
    if (views->IsViewOpen(ViewKind::AutomaticAnalysis))
        views->RecomputeAutomaticAnalysis();
    // Sent after the recomputations above, so that a view reacting to the message finds new
    // results. Analysis is not listed: it is only recomputed, while AutomaticAnalysis gets both.
    static const ViewKind Order[] = {ViewKind::Listing,          ViewKind::GeneralisedTable,
                                     ViewKind::TextPanel,        ViewKind::Classification,
                                     ViewKind::AutomaticAnalysis, ViewKind::MultipleCorrespondence,
                                     ViewKind::PrincipalComponents, ViewKind::Correlation,
                                     ViewKind::TextWorkshop,     ViewKind::Histogram,
                                     ViewKind::Regression};
    for (ViewKind kind : Order)
        if (views->IsViewOpen(kind))
            views->SendToView(kind, SelectionChangedMessage);
}

} // namespace quorin

#include "analysis/text/listing/BriefListingDialog.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/text/listing/ListingCounts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

struct ListingRun
{
    SurveyDocument* doc = nullptr;
    std::string title;
    int style = 0;
    std::string shown;
    bool opened = false;
};

ListingRun& Run()
{
    static ListingRun run;
    return run;
}

bool Characterisable(int type) { return type != 6 && type != 7 && type != 8; }

int DefaultQuestion(const SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (Characterisable(doc.Question(q).Type))
            return q;
    return doc.QuestionCount() > 0 ? 0 : -1;
}

void Refresh(HWND dialog)
{
    ListingRun& run = Run();
    SurveyDocument& doc = *run.doc;
    BriefListingSettings& s = TheBriefListingSettings();
    if (CharacterisedQuestion() < 0 || CharacterisedQuestion() >= doc.QuestionCount())
        CharacterisedQuestion() = DefaultQuestion(doc);
    for (int id : {ListingObservations, ListingDistribution, ListingSpecificities, ListingChart})
        ShowDlgItemIf(dialog, id, s.mode == 2);
    ShowDlgItemIf(dialog, ListingQuestionCombo, s.mode == 2);
    const ListingCounts c = CountListing(doc, s.mode == 2 ? CharacterisedQuestion() : -1, s);
    const std::string header = ListingHeader(doc, run.title, c, s);
    const std::string text = BuildListingText(doc, c, s);
    run.shown = header + "\r\n\r\n" + text;
    SetDlgItemString(dialog, ListingHeaderLabel, header);
    SetDlgItemString(dialog, ListingText, text);
}

void Initialise(HWND dialog)
{
    ListingRun& run = Run();
    SurveyDocument& doc = *run.doc;
    ShowDlgItemIf(dialog, ListingPrevious, run.style == 1);
    ShowDlgItemIf(dialog, ListingNext, run.style == 1);
    ShowDlgItemIf(dialog, ListingProfile, run.style == 2);
    ClearCombo(dialog, ListingQuestionCombo);
    for (int q = 0; q < doc.QuestionCount(); q++)
        AddComboString(dialog, ListingQuestionCombo,
                       std::string(doc.Question(q).Variable.Get()) + " : " + doc.Question(q).Libelle.Get());
    if (CharacterisedQuestion() < 0 || CharacterisedQuestion() >= doc.QuestionCount())
        CharacterisedQuestion() = DefaultQuestion(doc);
    SetComboSelection(dialog, ListingQuestionCombo, CharacterisedQuestion());
    const BriefListingSettings& s = TheBriefListingSettings();
    CheckDlgItem(dialog, s.mode == 1 ? ListingNumbersMode : s.mode == 3 ? ListingWholeMode : ListingVariableMode, 1);
    CheckDlgItem(dialog,
                 s.display == 4    ? ListingObservations
                 : s.display == 16 ? ListingSpecificities
                 : s.display == 32 ? ListingChart
                                   : ListingDistribution,
                 1);
    Refresh(dialog);
}

platform::INT_PTR ListingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        Run().opened = true;
        Initialise(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
    BriefListingSettings& s = TheBriefListingSettings();
    switch (id)
    {
    case ListingNumbersMode: s.mode = 1; break;
    case ListingVariableMode: s.mode = 2; break;
    case ListingWholeMode: s.mode = 3; break;
    case ListingObservations: s.display = 4; break;
    case ListingDistribution: s.display = 8; break;
    case ListingSpecificities: s.display = 16; break;
    case ListingChart: s.display = 32; break;
    case ListingQuestionCombo:
        if (notification != platform::CBN_SELCHANGE)
            return 0;
        CharacterisedQuestion() = GetComboSelection(dialog, ListingQuestionCombo);
        break;
    case ListingPrevious: platform::EndDialog(dialog, -1); return 1;
    case ListingNext:
    case ListingProfile: platform::EndDialog(dialog, 1); return 1;
    case ListingDescribe: platform::EndDialog(dialog, 3); return 1;
    case platform::IDOK:
    case platform::IDCANCEL: platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
    Refresh(dialog);
    return 1;
}

class ListingService : public BriefListing
{
public:
    int Show(SurveyDocument& doc, const std::string& title, int mode) override
    {
        return ShowBriefListing(doc, title, mode);
    }
};

} // namespace

int& CharacterisedQuestion()
{
    static int question = -1;
    return question;
}

int ShowBriefListing(SurveyDocument& doc, const std::string& title, int style)
{
    ListingRun& run = Run();
    run.doc = &doc;
    run.title = title;
    run.style = style;
    run.shown.clear();
    run.opened = false;
    const platform::INT_PTR end = RunModalDialog(BriefListingTemplate, ListingProc);
    // A dialog that could not be made ends with -1 too: that is no "previous".
    if (!run.opened)
        return 0;
    return end == -1 || end == 1 || end == 3 ? static_cast<int>(end) : 0;
}

std::string CurrentListingText() { return Run().shown; }

void InstallBriefListing()
{
    static ListingService service;
    Service<BriefListing>::Install(&service);
}

} // namespace quorin

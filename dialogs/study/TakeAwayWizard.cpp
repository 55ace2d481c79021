/*
 * Runs the wizard that gathers the choices for taking a survey away, and supplies the services
 * around it, such as the destination file. One page class plays four roles, and the role decides
 * which controls a page fills, watches and reads. The pages write to one working copy of the
 * choice: the first records the kind and leads to the page for it, or finishes at once for kind 5.
 * Only a finished run copies the working choice to the caller and to the remembered one, so
 * cancelling changes neither.
 */
#include "dialogs/study/TakeAwayWizard.h"

#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/WorkStages.h"
#include "survey/SystemVariables.h"
#include "ui/draw/Font.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

namespace {

// The role has to be tested before a control id is used, because ids repeat from page to page: 3
// is the entry box, the local return or the processor list.
enum class TakeAwayPageRole
{
    Selection,
    Operator,
    Applet,
    Handheld
};

constexpr int TakeAwayFirstKindId = 3; // ids 3 to 6 are the kinds 3 to 6
constexpr int TakeAwayExplanationId = 7;
constexpr int TakeAwayProcessorNoteId = 11;
// The operator page's functions.
constexpr int TakeAwayEntryId = 3;
constexpr int TakeAwayBrowseId = 4;
constexpr int TakeAwayImportId = 5;
constexpr int TakeAwayResultsId = 6;
constexpr int TakeAwaySharedId = 7;
constexpr int TakeAwayAnswersId = 8;
constexpr int TakeAwayLocalId = 3;
constexpr int TakeAwayMailId = 4;
constexpr int TakeAwayAddressId = 5;
constexpr int TakeAwayServerId = 6;
constexpr int TakeAwayProcessorId = 3;
constexpr const char* TakeAwayNoFunctionTicked =
    "Aucune fonction n'est cochée : cocher au moins une des fonctions disponibles du module opérateur.";
constexpr const char* TakeAwayNoStageAllowed =
    "Aucune étape de saisie, de consultation ou de résultats n'est autorisée : le module opérateur n'aurait aucune "
    "fonction.";
// The combo box is filled in this order and its index is read back into this table, so both must
// keep the same order. The blank first entry stands for no processor.
const char* const TakeAwayProcessors[] = {"", "ARM", "MIPS", "PPC", "SH3", "SH4"};

const char* TakeAwayExplanation(int kind)
{
    switch (kind)
    {
    case 3:
        return "Tous les fichiers nécessaires vont être copiés dans un répertoire. Installer ce répertoire sur le "
               "serveur ou sur chacun des postes de saisie équipé du module opérateur.";
    case 4: return "Un fichier unique permettant la saisie va être créé. Transmettre ce fichier par disquette ou par e-mail.";
    case 5:
        return "Un fichier unique permettant la visualisation va être créé. Transmettre ce fichier par disquette ou par "
               "e-mail.";
    default: return "Pour créer les éléments nécessaires à la saisie sous Windows Mobile.";
    }
}

class TakeAwayPage : public PropPage
{
public:
    TakeAwayPage(const char* templateName, TakeAwayPageRole role, Setup& setup, bool form, TakeAwayChoice& choice)
        : PropPage(templateName), role(role), setup(setup), form(form), choice(choice)
    {
    }

protected:
    // The kind, the mail return and the processor start from the working choice, the address and
    // server from the settings, and the operator ticks from the stages allowed now.
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        if (role == TakeAwayPageRole::Selection)
        {
            // The kinds in a larger face, their explanation in the bold one.
            for (int id = TakeAwayFirstKindId; id <= 6; ++id)
                SetItemFont(id, kindFont);
            SetItemFont(TakeAwayExplanationId, explanationFont);
            // Kinds 4 and 6 are offered for forms and kind 5 for anything else; kind 3 stays
            // available for both.
            ShowItem(4, form);
            ShowItem(6, form);
            ShowItem(5, !form);
            // The remembered kind may come from a run on the other sort of sheet, and its button
            // is then hidden. A remembered 6 becomes 5 outside a form, and a remembered 5 becomes
            // 4 on a form.
            if (!form && (choice.kind == 4 || choice.kind == 6))
                choice.kind = 5;
            if (form && choice.kind == 5)
                choice.kind = 4;
            CheckRadio(3, 6, TakeAwayFirstKindId + choice.kind - 3);
        }
        else if (role == TakeAwayPageRole::Operator)
        {
            // Stage 1 gives the entry functions, stage 4 the results.
            const bool entry = IsStageAllowed(1);
            const bool results = IsStageAllowed(4);
            for (int id : {TakeAwayEntryId, TakeAwayBrowseId, TakeAwayImportId})
            {
                // A hidden box is also unticked, since OperatorStages reads the ticks and does not
                // look at visibility.
                ShowItem(id, entry);
                CheckItem(id, entry);
            }
            ShowItem(TakeAwayResultsId, results);
            CheckItem(TakeAwayResultsId, results);
            CheckItem(TakeAwaySharedId, true);
            CheckItem(TakeAwayAnswersId, false);
            UpdateOperatorItems();
        }
        else if (role == TakeAwayPageRole::Applet)
        {
            CheckRadio(TakeAwayLocalId, TakeAwayMailId, choice.mailReturn ? TakeAwayMailId : TakeAwayLocalId);
            SetItemText(TakeAwayAddressId, setup.GetSetting("Mail", "From"));
            SetItemText(TakeAwayServerId, setup.GetSetting("Mail", "SMTP"));
        }
        else if (role == TakeAwayPageRole::Handheld)
        {
            Strings processors;
            for (const char* processor : TakeAwayProcessors)
                processors.Add(processor);
            FillComboBox(GetItem(TakeAwayProcessorId).GetHandle(), processors);
            (void)SelectComboString(GetItem(TakeAwayProcessorId).GetHandle(), choice.processor);
        }
        return true;
    }

    // The wizard buttons belong to the sheet and not to a page, so each page sets them again when
    // it comes up; otherwise those of the page before would remain.
    bool OnSetActive() override
    {
        if (role == TakeAwayPageRole::Selection)
            ShowKind();
        else if (role == TakeAwayPageRole::Applet)
            UpdateAppletButtons();
        else
            GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
        return true;
    }

    // A null control means a menu or accelerator command, which is left to the base class. The
    // minimal program's page reacts to any control, so that typing in its fields is followed as
    // well as its radio buttons.
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override
    {
        if (control != nullptr && role == TakeAwayPageRole::Selection && id >= 3 && id <= 6 &&
            code == platform::BN_CLICKED)
            ShowKind();
        if (control != nullptr && role == TakeAwayPageRole::Applet)
            UpdateAppletButtons();
        if (control != nullptr && role == TakeAwayPageRole::Operator && id == TakeAwayEntryId)
            UpdateOperatorItems();
        return PropPage::OnCommand(id, code, control);
    }

    // Windows colours are written 0xBBGGRR, so 0xFF0000 is blue. A zero brush falls through to the
    // base class.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        // The handheld page's advice about processors is blue.
        if (role == TakeAwayPageRole::Handheld && message == platform::WM_CTLCOLORSTATIC)
            if (const platform::LRESULT brush =
                    platform::ColourStaticsText(wParam, lParam, {TakeAwayProcessorNoteId}, 0xFF0000))
                return brush;
        return PropPage::WindowProc(message, wParam, lParam);
    }

    // Returns the next page's number, counted from 1: kind 3 goes to page 2, kind 4 to page 3 and
    // kind 6 to page 4. The kind is stored here because finishing on a later page does not set it.
    int OnWizardNext() override
    {
        // The pages stand in the order selection, operator, minimal program, handheld.
        const int kind = GetCheckedButton(3, 6) - TakeAwayFirstKindId + 3;
        choice.kind = kind;
        return kind == 3 ? 2 : (kind == 6 ? 4 : 3);
    }

    // The later pages are each reached from the selection page and not from one another, so Back
    // goes to page 1 and not to the page before.
    int OnWizardBack() override { return 1; }

    // Stores the fields of this page's role only; the rest of the working choice keeps what it
    // held. Returning false refuses the finish.
    bool OnWizardFinish() override
    {
        if (role == TakeAwayPageRole::Selection)
            choice.kind = GetCheckedButton(3, 6) - TakeAwayFirstKindId + 3;
        else if (role == TakeAwayPageRole::Operator)
        {
            // The operator module reads an empty stage text as every stage:
            // finishing with none ticked would grant them all.
            const String stages = OperatorStages();
            if (stages.IsEmpty())
            {
                // If an entry or results box is on show the user can tick one; if neither is, the
                // message names the stages as the reason instead.
                ShowError(Literal(AnyOperatorStageOffered() ? TakeAwayNoFunctionTicked : TakeAwayNoStageAllowed));
                return false;
            }
            choice.stages = stages;
            choice.importAllowed = IsItemChecked(TakeAwayImportId);
            choice.sharedFiles = IsItemChecked(TakeAwaySharedId);
            choice.withAnswers = IsItemChecked(TakeAwayAnswersId);
        }
        else if (role == TakeAwayPageRole::Applet)
        {
            choice.mailReturn = IsItemChecked(TakeAwayMailId);
            choice.mailAddress = GetItemText(TakeAwayAddressId);
            choice.smtpServer = GetItemText(TakeAwayServerId);
            // Finishing with the local return leaves the stored address and server settings as
            // they were.
            if (choice.mailReturn)
            {
                setup.SetSetting("Mail", "From", choice.mailAddress);
                setup.SetSetting("Mail", "SMTP", choice.smtpServer);
            }
        }
        else
        {
            const int index = GetComboSelection(TakeAwayProcessorId);
            // Index 0 is the blank entry and a negative index means no selection; both give an
            // empty text. Index 2 gives "MIPS".
            choice.processor = index > 0 ? String(TakeAwayProcessors[index]) : String();
        }
        return true;
    }

private:
    void UpdateOperatorItems() { EnableItem(TakeAwayImportId, IsItemChecked(TakeAwayEntryId)); }

    // Tests the control's own style bit, as IsWindowVisible would also depend on the parent
    // windows. The browse box needs no test because it is shown and hidden together with the entry
    // box.
    bool AnyOperatorStageOffered() const
    {
        auto shown = [this](int id) {
            return (platform::GetWindowLong(GetItem(id).GetHandle(), platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
        };
        return shown(TakeAwayEntryId) || shown(TakeAwayResultsId);
    }

    // One digit per ticked function, in rising order: entry and results give "25", all three give
    // "235". The import tick adds no digit and is passed on in importAllowed.
    String OperatorStages() const
    {
        String stages;
        if (IsItemChecked(TakeAwayEntryId))
            stages += "2";
        if (IsItemChecked(TakeAwayBrowseId))
            stages += "3";
        if (IsItemChecked(TakeAwayResultsId))
            stages += "5";
        return stages;
    }

    void ShowKind()
    {
        const int kind = GetCheckedButton(3, 6) - TakeAwayFirstKindId + 3;
        SetItemText(TakeAwayExplanationId, Literal(TakeAwayExplanation(kind)));
        GetSheet()->SetWizardButtons(kind == 5 ? platform::PSWIZB_FINISH : platform::PSWIZB_NEXT);
    }

    // The local return can be finished at once. The mail return needs a valid address and a server
    // that is not blank; until then only Back is offered.
    void UpdateAppletButtons()
    {
        const bool mail = IsItemChecked(TakeAwayMailId);
        EnableItem(TakeAwayAddressId, mail);
        EnableItem(TakeAwayServerId, mail);
        String server = GetItemText(TakeAwayServerId);
        server.Trim();
        const bool complete = !mail || (IsValidMailAddress(GetItemText(TakeAwayAddressId)) && !server.IsEmpty());
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | (complete ? platform::PSWIZB_FINISH : 0));
    }

    TakeAwayPageRole role;
    Setup& setup;
    bool form;
    TakeAwayChoice& choice;
    // Members rather than locals of OnInitDialog, since a Windows control does not copy the font
    // it is given.
    Font kindFont{String("MS Sans Serif"), 10, 0};
    Font explanationFont{String("MS Sans Serif"), 8, FontStyleBold};
};

} // namespace

TakeAwayChoice& TakeAwayWizard::Remembered()
{
    static TakeAwayChoice choice = [] {
        TakeAwayChoice first;
        first.kind = 3;
        first.processor = String();
        return first;
    }();
    return choice;
}

TakeAwayWizard::TakeAwayWizard(Setup& setup, bool form) : setup(setup), form(form) {}

int TakeAwayWizard::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

bool TakeAwayWizard::Run(TakeAwayChoice& choice)
{
    // Declared before the pages and the sheet: locals are destroyed in reverse order, so the sheet
    // goes first, then the pages it was given, then the choice they refer to.
    TakeAwayChoice working = Remembered();
    std::vector<std::unique_ptr<TakeAwayPage>> pages;
    pages.push_back(std::make_unique<TakeAwayPage>("IDD_STUDY_TAKEAWAY", TakeAwayPageRole::Selection, setup, form, working));
    pages.push_back(std::make_unique<TakeAwayPage>("IDD_STUDY_TAKEAWAYOPERATOR", TakeAwayPageRole::Operator, setup, form, working));
    pages.push_back(std::make_unique<TakeAwayPage>("IDD_STUDY_TAKEAWAYAPPLET", TakeAwayPageRole::Applet, setup, form, working));
    pages.push_back(std::make_unique<TakeAwayPage>("IDD_STUDY_TAKEAWAYHANDHELD", TakeAwayPageRole::Handheld, setup, form, working));
    PropSheet wizard(Literal("Emporter l'enquête").GetText(), 0);
    wizard.SetWizardMode();
    for (const auto& page : pages)
        wizard.AddPage(page.get());
    if (RunWizard(wizard) != static_cast<int>(platform::ID_WIZFINISH))
        return false;
    Remembered() = working;
    choice = working;
    return true;
}

String StudyTakeAway::GetModuleFile(const String& name) const { return setup.GetModuleFile(name); }

String StudyTakeAway::WriteSheetParams(Sheet& sheet, const String& studyId, const String& mailAddress,
                                       const String& smtpServer)
{
    return sheet.WriteCollectionParameters(studyId, mailAddress, smtpServer);
}

// Without a sheet, or when the study has no sheet collection, the run counts as not on a form,
// which leaves kinds 3 and 5.
bool StudyTakeAway::RunWizard(Study& study, Sheet* sheet, TakeAwayChoice& choice)
{
    const bool form = sheet != nullptr && study.sheets && study.sheets->IsForm(sheet);
    TakeAwayWizard wizard(setup, form);
    return wizard.Run(choice);
}

// An empty result means that no file chooser is installed or that the user cancelled; the two are
// not told apart.
String StudyTakeAway::AskDestination(const String& proposed)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (chooser == nullptr)
        return String();
    FileQuestion question;
    question.save = true;
    question.title = Literal("Emporter l'enquête");
    question.filter = Literal("Fichiers exécutables (*.exe)|*.exe|Tous fichiers (*.*)|*.*||");
    question.initialFolder = File(proposed).GetDirectory();
    question.proposedName = File(proposed).GetName();
    question.defaultExtension = "exe";
    question.overwritePrompt = true;
    File chosen;
    return chooser->Choose(question, &chosen) ? String(chosen) : String();
}

/*
 * Opens the entry controls dialog for the working question and handles the controls that its pages
 * share. OpenEntryControlsDialog chooses both template and procedure from the question type and
 * passes the session along; the page then calls back here to fill the shared controls, to handle
 * commands it does not treat itself, and to save on OK. Most values go straight into the
 * document's questionTemplate, while the automatic kind is kept in the session's extras. Only an
 * OK ending marks the survey modified.
 */
#include "analysis/design/dialogs/EntryControlsDialog.h"

#include "analysis/design/dialogs/EntryControlPages.h"
#include "analysis/design/dialogs/FormulaDialogs.h"
#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/Formulas.h"
#include "analysis/design/model/PresentationConditions.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;
namespace E = EntryControls;

// The order is significant: the position plus 1 is the kind that is stored and tested. "Clé", at
// position 2, is kind 3, which is KeyKind.
constexpr const char* AutomaticKindTexts[] = {
    "Calcul BASIC", "Compteur", "Clé", "Date/heure de saisie", "Date/heure d'enregistrement",
    "Date/heure de modification", "Identique à l'observation précédente", "Adresse IP / Nom de la machine",
    "Durée de la saisie",
};

constexpr int KeyKind = 3;

void ShowKindControls(HWND dialog)
{
    const bool automatic = IsDlgItemChecked(dialog, E::AutomaticCheck) != 0;
    (void)EnableDlgItemIf(dialog, E::KindCombo, automatic);
    // Kinds start at 1 and combo positions at 0, hence the minus 1. The combo keeps its selection
    // when disabled, so the box is tested too.
    const bool basic = automatic && GetComboSelection(dialog, E::KindCombo) == BasicCalculationKind - 1;
    (void)ShowDlgItemIf(dialog, E::FormulaNote, basic);
    (void)ShowDlgItemIf(dialog, E::FormulaButton, basic);
}

void ShowCondition(HWND dialog, EntryControlsState& s)
{
    const bool on = IsDlgItemChecked(dialog, E::ConditionCheck) != 0;
    (void)EnableDlgItemIf(dialog, E::ConditionText, on);
    (void)EnableDlgItemIf(dialog, E::ConditionButton, on);
    // The text comes from the question's restriction, not from the box. An active restriction
    // therefore stays described, greyed, after unticking, and is dropped only by
    // SaveCommonControls.
    QuestionRecord& w = s.session->doc->questionTemplate;
    std::string text;
    if (IsRestrictionActive(*s.session->doc, w))
        text = DescribeFilter(*s.session->doc, *w.Restriction);
    SetDlgItemString(dialog, E::ConditionText, text);
}

void EditCondition(HWND dialog, EntryControlsState& s)
{
    SurveyDocument& doc = *s.session->doc;
    QuestionRecord& w = doc.questionTemplate;
    (void)EditPresentationCondition(doc, w);
    // If the editor leaves no active restriction, the box is unticked so that it does not announce
    // a condition the question lacks.
    if (!IsRestrictionActive(doc, w))
        (void)CheckDlgItem(dialog, E::ConditionCheck, 0);
    ShowCondition(dialog, s);
}

// Every other question loses the key when this one takes it.
void TakeKeyFromOthers(SurveyDocument& doc, int self)
{
    // This changes the survey's own questions, not the working copy. A negative self matches no
    // position, so every question is then examined.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (q != self && doc.Runtime(q).automaticKind == KeyKind)
        {
            // The runtime kind and the attribute bit describe the same fact and have to be cleared
            // together.
            doc.Runtime(q).automaticKind = 0;
            doc.Question(q).Attributs &= ~AutomaticVariableBit;
        }
}

} // namespace

const char* EntryControlsTemplate(int type)
{
    switch (type)
    {
    case 1: case 2: case 3: case 5: return "IDD_128_CTRLFERM";
    case 4: return "IDD_128_CTRLNUME";
    case 6: return "IDD_128_CTRLTEXT";
    case 7: return "IDD_128_CTRLCODE";
    case 8: return "IDD_128_CTRLDATE";
    default: return "IDD_128_CTRL";
    }
}

// A counter suits numeric and code questions, a key or machine address text and code, the three
// date/time kinds only dates, and the duration only numbers. Kinds 1 and 7 fall to the default and
// suit every type.
bool IsAutomaticKindCompatible(int type, int kind)
{
    switch (kind)
    {
    case 2: return type == 4 || type == 7;
    case 3: case 8: return type == 6 || type == 7;
    case 4: case 5: case 6: return type == 8;
    case 9: return type == 4;
    default: return true;
    }
}

void FillCommonControls(HWND dialog, EntryControlsState& s)
{
    const QuestionRecord& w = s.session->doc->questionTemplate;
    ClearCombo(dialog, E::KindCombo);
    for (const char* text : AutomaticKindTexts)
        AddComboString(dialog, E::KindCombo, TranslateScreenText(FrenchText(text)));
    (void)CheckDlgItem(dialog, E::RequiredCheck, w.Attributs & 0x01 ? 1 : 0);
    (void)CheckDlgItem(dialog, E::AutomaticCheck, w.Attributs & AutomaticVariableBit ? 1 : 0);
    (void)SetComboSelection(dialog, E::KindCombo, s.session->extras.automaticKind - 1);
    (void)CheckDlgItem(dialog, E::InstructionCheck, w.Attributs & 0x80 ? 1 : 0);
    if (w.Attributs & 0x80)
        SetDlgItemString(dialog, E::InstructionField, w.Consigne.Get());
    SetDlgItemString(dialog, E::AlertField, w.Alerte.Get());
    (void)CheckDlgItem(dialog, E::ConditionCheck, w.Attributs & PresentationConditionBit ? 1 : 0);
    (void)SetEditLimit(dialog, E::InstructionField, 254);
    (void)SetEditLimit(dialog, E::AlertField, 254);
    // The two Show functions read the boxes and the combo, so they run after those are set. A
    // stored kind of 0 gives position -1, which is no selection.
    ShowKindControls(dialog);
    (void)EnableDlgItemIf(dialog, E::InstructionField, IsDlgItemChecked(dialog, E::InstructionCheck) != 0);
    ShowCondition(dialog, s);
}

int CommonControlsCommand(HWND dialog, EntryControlsState& s, int id)
{
    switch (id)
    {
    case E::RequiredCheck:
        for (int c : {E::MinAnswersField, E::MinAnswersLabel, E::UniqueCheck})
            (void)EnableDlgItemIf(dialog, c, IsDlgItemChecked(dialog, E::RequiredCheck) != 0);
        return 1;
    case E::AutomaticCheck: case E::KindCombo: ShowKindControls(dialog); return 1;
    case E::FormulaButton:
        // When the formula dialog ends by asking for the assisted editor, the page sees the
        // request and saves as if OK had been pressed. The target counts from 1: index 4 is passed
        // on as 5.
        if (OpenFormulaDialog(*s.session->doc, s.session->doc->questionTemplate) == AssistedEditorEnd)
        {
            s.session->companionRequest = true;
            FormulaCompanionTarget() = s.session->mode.index + 1;
        }
        return 1;
    case E::ConditionCheck:
        // With a restriction already active, a click only refreshes the enabled state and the
        // text. Without one, ticking leads directly to the editor.
        if (IsRestrictionActive(*s.session->doc, s.session->doc->questionTemplate))
            ShowCondition(dialog, s);
        else
            EditCondition(dialog, s);
        return 1;
    case E::ConditionButton: EditCondition(dialog, s); return 1;
    case E::InstructionCheck:
        (void)EnableDlgItemIf(dialog, E::InstructionField, IsDlgItemChecked(dialog, E::InstructionCheck) != 0);
        return 1;
    // Ids 100 to 132 are the shared range, so notifications such as typing in the alert field
    // count as handled although nothing is done.
    default: return id >= 100 && id <= 132 ? 1 : 0;
    }
}

bool SaveCommonControls(HWND dialog, EntryControlsState& s)
{
    SurveyDocument& doc = *s.session->doc;
    QuestionRecord& w = doc.questionTemplate;
    // Automatic without a chosen kind is treated as not automatic: the box is unticked here, so
    // the next test takes the other branch.
    if (IsDlgItemChecked(dialog, E::AutomaticCheck) && GetComboSelection(dialog, E::KindCombo) < 0)
        (void)CheckDlgItem(dialog, E::AutomaticCheck, 0);
    if (IsDlgItemChecked(dialog, E::AutomaticCheck))
    {
        const int kind = GetComboSelection(dialog, E::KindCombo) + 1;
        // Checked before anything is written, so a refusal leaves the working question as it was
        // and no other question loses its key.
        if (!IsAutomaticKindCompatible(w.Type, kind))
        {
            ShowDesignerMessage("Ce type de variable automatique est incompatible avec le type de la variable.");
            return false;
        }
        if (kind == KeyKind)
            TakeKeyFromOthers(doc, s.session->mode.index);
        w.Attributs |= AutomaticVariableBit;
        s.session->extras.automaticKind = kind;
    }
    else
    {
        w.Attributs &= ~AutomaticVariableBit;
        s.session->extras.automaticKind = 0;
    }
    // Unticking clears only the bit; the instruction's text stays in the record.
    if (IsDlgItemChecked(dialog, E::InstructionCheck))
    {
        w.Attributs |= 0x80;
        std::string text;
        (void)GetDlgItemString(dialog, E::InstructionField, &text, 255);
        w.Consigne.Set(text.c_str());
    }
    else
        w.Attributs &= ~0x80;
    w.Attributs = IsDlgItemChecked(dialog, E::RequiredCheck) ? w.Attributs | 0x01 : w.Attributs & ~0x01;
    // Templates without this field leave MinReponses alone. Otherwise the value is held between 1
    // and MaxReponses, and the inner max keeps the range valid when MaxReponses is 0.
    if (platform::GetDlgItem(dialog, E::MinAnswersField) != nullptr)
        w.MinReponses = ReadDlgItemClamped(dialog, E::MinAnswersField, 1, std::max(1, w.MaxReponses));
    w.Attributs = IsDlgItemChecked(dialog, E::UniqueCheck) ? w.Attributs | 0x40000 : w.Attributs & ~0x40000;
    if (IsDlgItemChecked(dialog, E::ConditionCheck))
        w.Attributs |= PresentationConditionBit;
    else
    {
        w.Attributs &= ~PresentationConditionBit;
        // The restriction is really discarded here, on saving; until then, ticking the box again
        // finds it in place.
        w.Restriction.reset();
    }
    std::string alert;
    (void)GetDlgItemString(dialog, E::AlertField, &alert, 255);
    w.Alerte.Set(alert.c_str());
    return true;
}

int OpenEntryControlsDialog(QuestionDialogSession& session)
{
    // Lives on the stack for the length of the modal run; the dialog holds only its address.
    EntryControlsState state{&session};
    const int type = session.doc->questionTemplate.Type;
    const int end = static_cast<int>(RunModalDialog(EntryControlsTemplate(type), EntryControlsProcOf(type),
                                                    reinterpret_cast<platform::LPARAM>(&state)));
    // Any ending other than OK returns before the survey is marked modified.
    if (end != platform::IDOK)
        return 0;
    session.doc->questionnaire.ControlesActifs = 1;
    session.doc->modified = true;
    return 1;
}

} // namespace quorin

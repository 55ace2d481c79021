/*
 * Turns the factor analysis shown on the map into new survey questions, holding either coordinates
 * or typology classes. CreateVariableFromFactors refreshes stale coordinates and runs the dialog;
 * on OK the dialog procedure reads the controls into a choice and hands it to
 * AppendFactorVariables. That function fills the document's question template and calls
 * AppendNewVariable with a callback that supplies the value of an observation. The values come
 * from the shared observation arrays and typology state, so these must be up to date before the
 * dialog opens.
 */
#include "analysis/analyses/factor/typology/FactorVariables.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

constexpr std::size_t FvDescriptionLength = 511;
constexpr std::size_t FvCategoryListLength = 10000;
constexpr std::size_t FvShortestClassName = 12;
constexpr int FvCoordinateDecimals = 3;

// Lives on the stack of CreateVariableFromFactors and reaches the dialog procedure through the
// window's DWL_USER slot, to carry back whether a variable was added.
struct FvRecafState
{
    bool created = false;
};

// Replaces only the first "#", so a text with two of them needs two successive replacements. A
// text without one comes back unchanged.
std::string FvWithNumber(std::string text, int number)
{
    const std::size_t at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, std::to_string(number));
    return text;
}

// The analysed question names and the notes of the analysis the map shows.
FactorQuestionNames FvAnalysedNames(int kind)
{
    FactorQuestionNames names;
    const SurveyDocument& doc = EngineSurvey();
    // Criteria keep their order and a repeated question counts once: 4, 7, 4 gives the names of 4
    // and 7. For the multiple correspondence kind, questions that are not closed are left out.
    std::vector<int> seen;
    for (int q : AcpCriteria())
        if (IsValidQuestionIndex(doc, q) && (kind != McaCoordinateKind || IsClosedQuestion(doc, q)) &&
            std::find(seen.begin(), seen.end(), q) == seen.end())
        {
            seen.push_back(q);
            names.push_back(GetQuestionName(doc, q));
        }
    return names;
}

// The notes of the analysis the map shows (its title strip: the analysis and its questions).
std::string FvCurrentNotes()
{
    const ResultTable* t = CurrentResult();
    if (t != nullptr && t->Kind == McaResultKind)
        return Mca().notesText;
    return t != nullptr && t->Kind == AcpResultKind ? Acp().notesText : std::string();
}

// The share entry is in hundredths of a percent, so 4256 becomes 42.56. A missing block or an axis
// out of range gives 0.
double FvAxisShare(int axis)
{
    const MapBlock* b = CurrentMapBlock();
    return b != nullptr && axis >= 0 && axis < MapFactors ? b->Factor(axis, FactorShareEntry) / 100.0 : 0.0;
}

bool FvAppendCoordinate(SurveyDocument& doc, int kind, int axis, const std::string& name)
{
    // AppendNewVariable receives the document and not this record, so every field has to be set in
    // the document's own template before that call.
    QuestionRecord& q = doc.questionTemplate;
    SetQuestionRecordDefaults(q);
    q.Variable.Set(name.substr(0, 40).c_str());
    q.Type = 4;
    q.TypeNombre = 3;
    q.MaxReponses = 1;
    q.NbModalites = 1;
    q.NbDecimales = FvCoordinateDecimals;
    q.Libelle.Set(BuildFactorVariableText(kind, axis, FvAxisShare(axis), FvAnalysedNames(kind), FvCurrentNotes()).c_str());
    return AppendNewVariable(doc, kind, [axis](const unsigned char*, int observation) {
        return FactorCoordinateValue(observation, axis);
    });
}

bool FvAppendTypology(SurveyDocument& doc)
{
    const TypologyState& t = Typology();
    std::vector<std::string> names;
    // After ResetTypology the list holds the maximum number of classes whatever the count, so only
    // the first count names are taken. The size test covers a list emptied by FreeTypology.
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
        names.push_back(t.classes[static_cast<std::size_t>(k)].name);
    QuestionRecord& q = doc.questionTemplate;
    SetQuestionRecordDefaults(q);
    q.Variable.Set(MakeDefaultQuestionName(doc).c_str());
    q.Type = 1;
    q.MaxReponses = 1;
    // The number of categories and the category list come from the same names in the same order,
    // so code 1 from NearestClass stands for the first name.
    q.NbModalites = static_cast<int>(names.size());
    q.Modalites.Set(TypologyCategoryList(names).c_str());
    q.Libelle.Set(BuildFactorVariableText(TypologyVariableKind, 0, 0.0, {}, FvCurrentNotes()).c_str());
    return AppendNewVariable(doc, TypologyVariableKind,
                             [](int observation, unsigned char* field, const QuestionRecord&) {
                                 field[0] = NearestClass(observation);
                             });
}

void FvRecafInit(platform::HWND dialog)
{
    // Translation comes first, because the labels are read back below and their "#" replaced in
    // the translated text.
    TranslateDialog(dialog);
    const MapBlock* b = CurrentMapBlock();
    // Axes count from 0 in the block and from 1 on screen. Without a block the fallbacks are 0 and
    // 1, the same as in FvRecafChoice.
    const int h = b != nullptr ? b->horizontalAxis : 0;
    const int v = b != nullptr ? b->verticalAxis : 1;
    std::string text;
    (void)GetDlgItemString(dialog, RecafHorizontal, &text, 256);
    SetDlgItemString(dialog, RecafHorizontal, FvWithNumber(text, h + 1));
    (void)GetDlgItemString(dialog, RecafVertical, &text, 256);
    SetDlgItemString(dialog, RecafVertical, FvWithNumber(text, v + 1));
    for (int id : {RecafTypology, RecafHorizontal, RecafVertical, RecafAllAxes})
        (void)CheckDlgItem(dialog, id, 0);
    // With no class the typology button is disabled and the horizontal axis preselected instead,
    // so the dialog opens with one choice checked in both cases.
    if (Typology().count > 0)
        (void)CheckDlgItem(dialog, RecafTypology, 1);
    else
    {
        DisableDlgItem(dialog, RecafTypology);
        (void)CheckDlgItem(dialog, RecafHorizontal, 1);
    }
}

FactorVariableChoice FvRecafChoice(platform::HWND dialog)
{
    FactorVariableChoice c;
    const MapBlock* b = CurrentMapBlock();
    // The typology is tested first and ends the choice; its axis stays at 0 and is not used.
    if (IsDlgItemChecked(dialog, RecafTypology))
    {
        c.kind = TypologyVariableKind;
        return c;
    }
    // By the result the map shows: the analysis windows lose their active
    // flag while this dialog is open.
    const ResultTable* t = CurrentResult();
    c.kind = t != nullptr && t->Kind == AcpResultKind ? AcpCoordinateKind : McaCoordinateKind;
    // The horizontal axis is the fallback when neither of the other two buttons is checked. With
    // axes 0 and 2 on the map, the vertical button gives 2, the one for all axes gives -1, and
    // otherwise the result is 0.
    c.axis = IsDlgItemChecked(dialog, RecafVertical) ? (b ? b->verticalAxis : 1)
             : IsDlgItemChecked(dialog, RecafAllAxes) ? AllComputedAxes
                                                      : (b ? b->horizontalAxis : 0);
    return c;
}

} // namespace

FactorVariableChoice& FactorVariableChosen()
{
    static FactorVariableChoice choice;
    return choice;
}

std::string BuildFactorVariableText(int kind, int axis, double sharePercent, const FactorQuestionNames& names,
                                    const std::string& notes)
{
    if (kind == TypologyVariableKind)
    {
        const std::string text = PaperText(316, "Variable créée d'après la typologie interactive :") + " " + notes;
        return text.substr(0, FvDescriptionLength);
    }
    std::string text = kind == AcpCoordinateKind
                           ? PaperText(318, "Coordonnée factorielle selon l'axe # (qui explique #% de la variance) dans l'ACP des critères")
                           : PaperText(317, "Coordonnée factorielle selon l'axe # (qui explique #% de la variance) dans l'AFC des modalités des variables");
    char share[32];
    std::snprintf(share, sizeof share, "%s", FormatDecimalText(false, 2, sharePercent).c_str());
    // The axis has to go in before the share, as each replacement takes the first "#" left. Axis 1
    // puts 2 in the first place and the formatted share in the second.
    text = FvWithNumber(text, axis + 1);
    if (const std::size_t at = text.find('#'); at != std::string::npos)
        text.replace(at, 1, share);
    text += " ";
    for (std::size_t i = 0; i < names.size(); i++)
    {
        // At 505 characters, ", Age" brings the text to 510 and goes in, leaving room for the
        // final period. At 506 the sum reaches 511 and the loop ends, even if a later name is
        // shorter.
        const std::string next = (i == 0 ? "" : ", ") + names[i];
        // A name goes in while the text stays under the limit; the final "."
        // may then take the last place.
        if (text.size() + next.size() >= FvDescriptionLength)
            break;
        text += next;
    }
    text += ".";
    return text.substr(0, FvDescriptionLength);
}

std::string TypologyCategoryList(const std::vector<std::string>& names)
{
    // The number of characters taken off the long names. Each pass rebuilds the list from the full
    // names, so the cuts do not add up.
    std::size_t cut = 0;
    while (true)
    {
        std::string list;
        for (const std::string& name : names)
        {
            std::string shown = name;
            // With a cut of 5, a name of 20 characters keeps 15, one of 14 stops at 12 and one of
            // 10 stays whole. The inner size test keeps the unsigned subtraction from wrapping.
            if (cut > 0 && shown.size() > FvShortestClassName)
                shown.resize(std::max(FvShortestClassName, shown.size() > cut ? shown.size() - cut : 0));
            list += (list.empty() ? "" : " ; ") + shown;
        }
        list += " ;";
        // True while the next cut would still shorten some name: one of 20 characters can shrink
        // at a cut of 7 (20 > 19) but not at 8. Once none can, the list is cut at the limit, which
        // also guarantees that the loop ends.
        bool shorter = false;
        for (const std::string& name : names)
            shorter = shorter || (name.size() > FvShortestClassName && name.size() > cut + FvShortestClassName);
        if (list.size() <= FvCategoryListLength || !shorter)
            return list.substr(0, FvCategoryListLength);
        cut++;
    }
}

double FactorCoordinateValue(int observation, int axis)
{
    const ObservationArrays& a = Observations();
    // These range tests must precede the lines below, which index the arrays unchecked. The mode
    // bit tells whether coordinates are held at all.
    if (observation < 0 || observation >= a.count || axis < 0 || axis >= MapFactors || !(a.mode & ArrayCoordinates))
        return MissingValue;
    if (a.excluded[static_cast<std::size_t>(observation)] || a.hidden[static_cast<std::size_t>(observation)] ||
        !IsObservationSelected(EngineSurvey(), observation))
        return MissingValue;
    return a.coordinates[static_cast<std::size_t>(observation)][static_cast<std::size_t>(axis)];
}

bool AppendFactorVariables(const FactorVariableChoice& choice)
{
    SurveyDocument& doc = EngineSurvey();
    // Recorded before anything is added, so it keeps the choice even when the append fails.
    FactorVariableChosen() = choice;
    if (choice.kind == TypologyVariableKind)
        return FvAppendTypology(doc);
    if (choice.axis != AllComputedAxes)
        return FvAppendCoordinate(doc, choice.kind, choice.axis, MakeDefaultQuestionName(doc));
    const MapBlock* b = CurrentMapBlock();
    const int factors = b != nullptr ? std::clamp(static_cast<int>(b->factorCount), 0, MapFactors) : 0;
    // Taken once, before the loop, so that the new questions share one stem: a base of Q7 gives
    // Q7_F1, Q7_F2 and so on.
    const std::string base = MakeDefaultQuestionName(doc);
    bool added = false;
    for (int k = 0; k < factors; k++)
    {
        // The first failure ends the loop. Variables already added stay in the survey, and the
        // result is true if there is at least one.
        if (!FvAppendCoordinate(doc, choice.kind, k, base + "_F" + std::to_string(k + 1)))
            return added;
        added = true;
    }
    return added;
}

bool CreateVariableFromFactors()
{
    // Both the coordinate values and the nearest classes are read from the stored arrays, so stale
    // ones are recomputed before the user can press OK.
    if (Acp().dialog != nullptr && Acp().coordinatesStale)
        (void)ComputeAcpCoordinates();
    FvRecafState state;
    PushHelpContext(FactorVariablesTemplate);
    const platform::INT_PTR result =
        RunModalDialog(FactorVariablesTemplate, RecafDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    PopHelpContext();
    // Tells how the dialog was closed, whereas the return value tells whether a variable was
    // added; OK with a failed append sets this to true and returns false.
    LastDialogOk() = result == platform::IDOK;
    return state.created;
}

platform::INT_PTR RecafDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FvRecafInit(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<FvRecafState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // The pointer is null until WM_INITDIALOG has stored it, so a command arriving earlier is left
    // unhandled.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        s->created = AppendFactorVariables(FvRecafChoice(dialog));
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace quorin

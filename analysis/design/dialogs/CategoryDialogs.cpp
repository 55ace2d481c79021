/*
 * Runs two modal dialogs that help to define the categories of a question: one puts a ready-made
 * scale into a field of the calling dialog, the other edits a score for each category. Each
 * opening function builds a small state on its stack and passes its address to the dialog
 * procedure, which keeps it in the window's user data. In the scores dialog a selected list line
 * is split at '=' into two fields, typing rebuilds the line and stores the number in the question,
 * and OK reads the lines back.
 */
#include "analysis/design/dialogs/CategoryDialogs.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

// Categories are separated by ';'. The texts pass through PaperText before they are offered, so
// the list may show them in another language.
constexpr const char* PresetScales[] = {
    "Pas d'accord du tout ; Plutôt pas d'accord ; Plutôt d'accord ; Tout à fait d'accord ;",
    "Sans importance ; Peu important ; Assez important ; Très important ;",
    "Moins de x1 ; De x1 à x2 ; De x2 à x3 ; Plus de x3 ;",
    "1 ; 2 ; 3 ; 4 ; 5 ; 6 ; 7 ; 8 ; 9 ; 10 ;",
    "Pas du tout satisfait ; Plutôt pas satisfait ; Plutôt satisfait ; Tout à fait satisfait",
    "Moins ; Egal ; Plus ;",
    "Pas du tout ; Plutôt non ; Cela dépend ; Plutôt oui ; Tout à fait ;",
    "Mauvais ; Passable ; Moyen ; Bon ; Excellent ;",
    "Jamais ; Rarement ; Occasionnellement ; Assez souvent ; Très souvent ; ",
};

enum ScaleControls : int
{
    ScalesList = 3,
};

enum ScoreControls : int
{
    ScoresLabelField = 5,
    ScoresValueField = 9,
    ScoresList = 8,
    ScoresAutomaticButton = 53,
};

// With this width '=' stands at offset 39 in the lines ScoreLine makes, after the 38 characters of
// the label and one blank.
constexpr std::size_t ScoreLabelWidth = 38;

// target and control name the field, in the dialog that opened this one, which receives the scale.
// The procedure keeps only a pointer to the state, so it must live until the modal run ends.
struct ScaleState
{
    const SurveyDocument* doc = nullptr;
    HWND target = nullptr;
    int control = 0;
};

// False when no scale is selected; the dialog then stays open and the caller's field is untouched.
bool TakeScale(HWND dialog, const ScaleState& s)
{
    const int k = GetListSelection(dialog, ScalesList);
    if (k < 0)
        return false;
    std::string text;
    GetListItemText(dialog, ScalesList, k, &text);
    SetDlgItemString(s.target, s.control, text);
    return true;
}

platform::INT_PTR ScalesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Kept for the later messages. Those that arrive before this find a null pointer and are
        // left to the default handling.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto& s = *reinterpret_cast<ScaleState*>(lParam);
        TranslateDialog(dialog);
        for (const std::string& scale : ScaleChoices(*s.doc))
            (void)AddListStringOnce(dialog, ScalesList, scale);
        FitListHorizontalExtent(dialog, ScalesList);
        return 1;
    }
    auto* s = reinterpret_cast<ScaleState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    const bool doubleClick = id == ScalesList && platform::HIWORD(wParam) == platform::LBN_DBLCLK;
    if (id == platform::IDOK || doubleClick)
    {
        if (TakeScale(dialog, *s))
            platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

// The labels of the categories text, '=' read as ':' so that a label never holds the score mark.
std::vector<std::string> ScoreLabels(const QuestionRecord& q)
{
    // Splits at ';' and drops the blanks in front of each label but not those behind it: "Bon ;
    // Moyen ;" with two categories gives "Bon " and "Moyen ".
    std::string text = q.Modalites.Get();
    std::replace(text.begin(), text.end(), '=', ':');
    std::vector<std::string> labels;
    // Because start may equal the size, the empty piece after a final ';' still counts when more
    // labels are wanted: "A;" with two categories gives "A" and an empty label.
    for (std::size_t start = 0; start <= text.size() && static_cast<int>(labels.size()) < q.NbModalites;)
    {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        // A piece made of blanks has no first other character, and erasing up to npos empties it.
        piece.erase(0, piece.find_first_not_of(' '));
        labels.push_back(piece);
        start = end + 1;
    }
    return labels;
}

std::string ScoreText(double score)
{
    // Nothing after '=' is how a line says that there is no score, and TakeScores reads it back as
    // unset. A score of 5 gives "  5" and 2.5 gives " 2.5".
    if (score == UnsetNumber)
        return "";
    char text[64];
    std::snprintf(text, sizeof text, "% 3g", score);
    return text;
}

struct ScoreState
{
    QuestionRecord* question = nullptr;
    // The automatic scores edit the working question only.
    bool workingQuestion = false;
    // True while the fields are being filled from the list. Setting the value field raises
    // EN_CHANGE, which TypeScore must not take for typing.
    bool showing = false;
};

bool OffersAutomaticScores(const ScoreState& s)
{
    return s.workingQuestion && static_cast<bool>(Designer().neighbours.chooseAutomaticScores);
}

void FillScores(HWND dialog, const QuestionRecord& q)
{
    (void)ClearList(dialog, ScoresList);
    // Categories count from 1 and list rows from 0, so row k belongs to Ponderations[k + 1].
    // TypeScore and TakeScores rely on this order.
    for (int k = 1; k <= q.NbModalites; k++)
        (void)AddListString(dialog, ScoresList, ScoreLine(q, k));
}

void ShowSelectedScore(HWND dialog, ScoreState& s)
{
    const int k = GetListSelection(dialog, ScoresList);
    if (k < 0)
        return;
    std::string line;
    GetListItemText(dialog, ScoresList, k, &line);
    // ScoreLabels has replaced any '=' in the label, so the first one found is the score mark.
    const std::size_t mark = line.find('=');
    s.showing = true;
    SetDlgItemString(dialog, ScoresLabelField, line.substr(0, mark));
    SetDlgItemString(dialog, ScoresValueField, mark == std::string::npos ? "" : line.substr(mark + 1));
    s.showing = false;
    // The whole value is selected, so that the next digits typed replace it.
    SelectEditText(dialog, ScoresValueField, 0, -1);
}

// Runs at each change of the value field and updates the list line and the question together.
void TypeScore(HWND dialog, ScoreState& s)
{
    const int k = GetListSelection(dialog, ScoresList);
    if (k < 0 || s.showing)
        return;
    std::string typed, label;
    (void)GetDlgItemString(dialog, ScoresValueField, &typed, 64);
    (void)GetDlgItemString(dialog, ScoresLabelField, &label, 256);
    // A blank field means no score, which is kept apart from a score of 0.
    const double value = typed.find_first_not_of(' ') == std::string::npos ? UnsetNumber : GetDlgItemDouble(dialog, ScoresValueField);
    // The label field holds all that stood before '=', padding included, so the rebuilt line keeps
    // its form.
    ReplaceListItem(dialog, ScoresList, k, label + "=" + ScoreText(value));
    (void)SetListSelection(dialog, ScoresList, k);
    s.question->Ponderations[static_cast<std::size_t>(k + 1)] = value;
    // Needed at each change and not just after OK, because the new score is already in the
    // question.
    ClearEngineCounts();
}

void TakeScores(HWND dialog, QuestionRecord& q)
{
    for (int k = 0; k < GetListCount(dialog, ScoresList) && k < MaxModalityCount; k++)
    {
        std::string line;
        GetListItemText(dialog, ScoresList, k, &line);
        const std::size_t mark = line.find('=');
        std::string value = mark == std::string::npos ? "" : line.substr(mark + 1);
        value.erase(0, value.find_first_not_of(' '));
        char* end = nullptr;
        const double parsed = std::strtod(value.c_str(), &end);
        // When strtod can convert nothing it leaves end at the start of the text, and the score
        // becomes unset; "  5" gives 5.
        q.Ponderations[static_cast<std::size_t>(k + 1)] = value.empty() || end == value.c_str() ? UnsetNumber : parsed;
    }
}

platform::INT_PTR ScoresProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<ScoreState*>(lParam);
        TranslateDialog(dialog);
        FillScores(dialog, *s.question);
        (void)SetListSelection(dialog, ScoresList, 0);
        ShowSelectedScore(dialog, s);
        (void)EnableDlgItemIf(dialog, ScoresAutomaticButton, OffersAutomaticScores(s));
        return 1;
    }
    auto* s = reinterpret_cast<ScoreState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    const int code = platform::HIWORD(wParam);
    switch (id)
    {
    case ScoresList:
        if (code == static_cast<int>(platform::LBN_SELCHANGE))
            ShowSelectedScore(dialog, *s);
        return 1;
    case ScoresValueField:
        if (code == static_cast<int>(platform::EN_CHANGE))
            TypeScore(dialog, *s);
        return 1;
    case ScoresAutomaticButton:
        if (OffersAutomaticScores(*s) && Designer().neighbours.chooseAutomaticScores())
        {
            // The callback edits the question itself, so the lines are made again from it.
            // Otherwise OK would write the old lines over the new scores.
            FillScores(dialog, *s->question);
            (void)SetListSelection(dialog, ScoresList, 0);
            ShowSelectedScore(dialog, *s);
        }
        return 1;
    case platform::IDOK:
        TakeScores(dialog, *s->question);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

} // namespace

std::vector<std::string> ScaleChoices(const SurveyDocument& doc)
{
    std::vector<std::string> out;
    auto add = [&out](const std::string& text) {
        // Only identical texts count as repeats: "Moins ; Plus" and "Moins;Plus" would both be
        // offered.
        if (!text.empty() && std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(text);
    };
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 5)
            add(doc.Question(q).Modalites.Get());
    // The preset scales are printed with the questionnaire: in its paper language.
    for (const char* scale : PresetScales)
        add(PaperText(scale));
    return out;
}

int OpenScalesDialog(const SurveyDocument& doc, HWND dialog, int control)
{
    ScaleState state{&doc, dialog, control};
    return RunModalDialog(ScalesTemplate, ScalesProc, reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK ? 1 : 0;
}

std::string ScoreLine(const QuestionRecord& question, int k)
{
    const std::vector<std::string> labels = ScoreLabels(question);
    // A k beyond the labels gives a blank label, and one outside the score array an unset score,
    // so the line has its '=' in any case.
    std::string label = k >= 1 && k <= static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(k - 1)] : "";
    label.resize(ScoreLabelWidth, ' ');
    const double score = k >= 1 && k < ModalityArraySize ? question.Ponderations[static_cast<std::size_t>(k)] : UnsetNumber;
    return label + " =" + ScoreText(score);
}

int OpenScoresDialog(QuestionRecord& question, bool workingQuestion)
{
    ScoreState state{&question, workingQuestion};
    return RunModalDialog(ScoresTemplate, ScoresProc, reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK ? 1 : 0;
}

} // namespace quorin

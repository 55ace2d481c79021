/*
 * Lets the user choose the axes, the basis and the overlays of a card's factorial analysis, and
 * ask for its numerical results. The combos and check boxes are loaded from and written to
 * numbered properties, while the illustrative variable is kept by name in the card's map and needs
 * a single card. LoadFromObjects sets the card pointer and fills the axis combos, and the handlers
 * mapped in the constructor then keep the controls consistent. Asking for the results records the
 * card and presses OK, so the page is applied like any other and the caller reads GetResultsCard
 * afterwards.
 */
#include "dialogs/objects/results/CardGraphic3Page.h"

#include "core/text/NumberText.h"
#include "dialogs/objects/ObjectProperties.h"
#include "objects/Object.h"
#include "objects/results/CardObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/multivariate/StatisticXXX.h"
#include "survey/Survey.h"
#include "survey/controls/SurveyControls.h"
#include "ui/window/ControlFunctions.h"

namespace {

enum CardAnalysisControl
{
    CardHorizontalAxis = 3,
    CardVerticalAxis = 4,
    CardVarimax = 5,
    CardBasis = 6,
    CardLinkPairs = 7,
    CardCircle = 8,
    CardPoorlyShown = 9,
    CardResultsButton = 10,
    CardRegression = 11,
    CardIllustrative = 12,
    CardIllustrativeQuestion = 13,
};

// The closed questions offered as the illustrative variable.
constexpr unsigned CardIllustrativeTypes = 15;

// The properties of the page's check boxes and combo.
constexpr std::pair<int, int> CardAnalysisChecks[] = {
    {CardVarimax, 156}, {CardLinkPairs, 166}, {CardCircle, 158}, {CardPoorlyShown, 171}, {CardRegression, 159}};

// The number of axes a card's computed analysis has, 2 otherwise.
int CardAxisCount(const CardObject* card)
{
    // An analysis with a message, or with fewer than two eigenvalues, counts as not computed. With
    // 5 eigenvalues the answer is 5, with 1 it is 2. The result is thus at least 2, which OnAxis
    // needs: it must have a second axis to move to.
    const StatisticXXX* analysis = card ? card->analysis : nullptr;
    if (!analysis || !analysis->GetMessage().IsEmpty() || analysis->GetEigenvalues().GetCount() < 2)
        return 2;
    return analysis->GetEigenvalues().GetCount();
}

} // namespace

CardGraphic3Page::CardGraphic3Page(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_CARDANALYSIS")
{
    MapControl(CardHorizontalAxis, platform::CBN_SELCHANGE, [this] { OnAxis(CardHorizontalAxis); });
    MapControl(CardVerticalAxis, platform::CBN_SELCHANGE, [this] { OnAxis(CardVerticalAxis); });
    MapControl(CardBasis, platform::CBN_SELCHANGE, [this] { Refresh(); });
    MapCommand(CardIllustrative, [this] { Refresh(); });
    MapCommand(CardResultsButton, [this] { OnResults(); });
}

void CardGraphic3Page::PrepareControls()
{
    // Index 0 has to stay the contingency table, as Refresh tests for it.
    Strings bases;
    (void)bases.AddString(Literal("Sur le tableau de contingence"));
    (void)bases.AddString(Literal("Sur la table des observations"));
    FillComboBox(GetItem(CardBasis).GetHandle(), bases);
    if (const Survey* survey = GetSurvey())
        FillComboBox(*survey, GetItem(CardIllustrativeQuestion).GetHandle(), CardIllustrativeTypes);
}

void CardGraphic3Page::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    card = dynamic_cast<CardObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    // The axis lists are rebuilt at each load because their length depends on the card, and they
    // must be filled before the stored axes can be selected in them.
    Strings axes;
    for (int axis = 1; axis <= CardAxisCount(card); ++axis)
        (void)axes.AddString(IntegerText(axis));
    for (int combo : {static_cast<int>(CardHorizontalAxis), static_cast<int>(CardVerticalAxis)})
        FillComboBox(GetItem(combo).GetHandle(), axes);
    SetComboIndex(CardHorizontalAxis, ReadProperty(kind, 147, defaultStyle, selectionOnly));
    SetComboIndex(CardVerticalAxis, ReadProperty(kind, 148, defaultStyle, selectionOnly));
    SetComboIndex(CardBasis, ReadProperty(kind, 157, defaultStyle, selectionOnly));
    for (const auto& [check, number] : CardAnalysisChecks)
        SetCheck(check, ReadProperty(kind, number, defaultStyle, selectionOnly));
    for (int id : {static_cast<int>(CardResultsButton), static_cast<int>(CardRegression),
                   static_cast<int>(CardIllustrative), static_cast<int>(CardIllustrativeQuestion)})
        EnableItem(id, card != nullptr);
    const Survey* survey = GetSurvey();
    if (card && survey)
    {
        // A name that is empty or no longer found in the survey gives null. The box is then
        // unticked, and the combo is set to the first suitable question, so that ticking the box
        // later starts from a valid choice.
        const Question* illustrative =
            card->map.illustrativeVariable.IsEmpty() ? nullptr : survey->FindQuestion(card->map.illustrativeVariable);
        CheckItem(CardIllustrative, illustrative != nullptr);
        const Question* shown = illustrative ? illustrative : survey->FindFirstQuestion(CardIllustrativeTypes);
        SelectQuestionInComboBox(*survey, GetItem(CardIllustrativeQuestion).GetHandle(), CardIllustrativeTypes, shown);
    }
    Refresh();
}

void CardGraphic3Page::Refresh() const
{
    // Linking pairs is offered for the contingency table basis alone; the question combo needs
    // both a card and the ticked box.
    EnableItem(CardLinkPairs, GetComboSelection(CardBasis) == 0);
    EnableItem(CardIllustrativeQuestion, card != nullptr && IsItemChecked(CardIllustrative));
}

void CardGraphic3Page::OnAxis(int changed)
{
    const int other = changed == CardHorizontalAxis ? CardVerticalAxis : CardHorizontalAxis;
    // The indices count from 0. If both combos come to stand on index 3, the other one goes to 2;
    // if both stand on 0, it goes to 1. A negative index means that nothing is selected, and
    // nothing moves.
    const int chosen = GetComboSelection(changed);
    if (chosen < 0 || chosen != GetComboSelection(other))
        return;
    // The axis before, or the second one when the first is chosen.
    SetComboSelection(other, chosen == 0 ? 1 : chosen - 1);
}

void CardGraphic3Page::OnResults()
{
    // Must be set before the button is pressed, since that ends the sheet. The button is enabled
    // only while there is a card.
    resultsCard = card;
    GetOwner().PressButton(platform::IDOK);
}

bool CardGraphic3Page::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 147, GetComboIndex(CardHorizontalAxis), defaultStyle, selectionOnly);
    WriteProperty(kind, 148, GetComboIndex(CardVerticalAxis), defaultStyle, selectionOnly);
    WriteProperty(kind, 157, GetComboIndex(CardBasis), defaultStyle, selectionOnly);
    for (const auto& [check, number] : CardAnalysisChecks)
        WriteProperty(kind, number, GetCheck(check), defaultStyle, selectionOnly);
    if (card)
    {
        const Survey* survey = GetSurvey();
        // An unticked box gives no question and so an empty name, which removes the illustrative
        // variable from the card.
        const Question* question =
            survey && IsItemChecked(CardIllustrative)
                ? GetSelectedQuestion(*survey, GetItem(CardIllustrativeQuestion).GetHandle(), CardIllustrativeTypes)
                : nullptr;
        const String name = question ? question->GetName() : String();
        // The map is changed directly, not by WriteProperty, so the change must be noted here; an
        // equal name leaves the card untouched.
        if (name != card->map.illustrativeVariable)
        {
            card->map.illustrativeVariable = name;
            NoteDirectChange();
        }
    }
    return true;
}

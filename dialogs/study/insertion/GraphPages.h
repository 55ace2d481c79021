#pragma once

#include "dialogs/study/insertion/ViewStyleChoice.h"
#include "forms/pages/SheetStylePage.h"
#include "stats/StatisticRules.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Object;
class Question;
class Setup;
class Statistics;

// The aims of a relations graph, in the order of the page's option buttons.
enum class GraphAim
{
    Hypotheses,
    MainRelations,
    Explain,
    CloseGroups
};

// "Relations entre variables": the variables and the aim of a relations
// graph. Next places one variable card per question on an ellipse (the
// explained one last) and records them; Finish (aim "Formuler des
// hypothèses") leaves the cards organised, with no relation. Inside the
// wizard its style half chooses the program's style of the sheet's kind
// (copied to the sheet at once) and names the view; "Format..." edits the
// default variable card of the cards it will make.
class GraphStylePage : public SheetStylePage
{
public:
    // inWizard: inside the new-view wizard (the name box shows); first: the
    // wizard's first page (no Back).
    GraphStylePage(Sheet& sheet, const Setup& setup, bool inWizard, bool first);

    // Kept for the run: the aim and the explained question's name.
    static GraphAim& RememberedAim();
    static String& RememberedExplained();
    // Kept for the run: the name of the style last chosen for a sheet kind
    // (empty before any choice).
    static String& RememberedStyle(int kind);

    // The cards the last Next placed, in list order; the explained card
    // (the last one) or none; the top edge below which they were placed.
    const std::vector<Object*>& GetPlacedCards() const { return placed; }
    Object* GetExplainedCard() const { return explained; }
    int GetPlacedTop() const { return top; }
    GraphAim GetAim() const { return RememberedAim(); }
    // Takes exactly the placed cards off the sheet again (Back, Cancel).
    void RemovePlacedCards();
    // Forgets them once the graph is confirmed.
    void KeepPlacedCards();

    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;

private:
    void OnAim();
    // The questions chosen, the explained one last; false (and a message)
    // when the aim needs an explained variable and none is chosen.
    bool ReadQuestions(std::vector<Question*>& chosen);
    // The bottom edge of the objects already on the sheet (0 when none).
    int ObjectsBottom() const;
    void PlaceCards(const std::vector<Question*>& chosen);
    void OnArrange();
    void OnPage();
    void OnFormat();
    // The style combo filled with the kind's styles and the one to show
    // chosen (the remembered one, else the sheet's own from the second on).
    void RefreshStyleHalf();
    // The chosen style remembered, its commentary shown (from the second
    // style on) and copied to the sheet.
    void OnStyleChosen();

    bool inWizard;
    bool first;
    std::vector<Object*> placed;
    Object* explained = nullptr;
    int top = 0;
    ViewStyleChoice styleChoice;
    ::Font commentaryFont{String("MS Sans Serif"), 8, 1};
};

// "Seuils": the relations of the placed cards computed, counted per kind of
// test at the current thresholds or by number, and at Finish the relations
// kept, the unrelated cards taken off and the graph organised.
class SheetTestPage : public PropPage
{
public:
    // setup: for the options sheet of "..." (none: the button is disabled).
    SheetTestPage(Sheet& sheet, GraphStylePage& style, Setup* setup);

    // Kept for the run: the three test switches and the mode (true: number
    // of relations).
    static bool* RememberedSwitches();
    static bool& RememberedCountMode();

    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    // False when the user interrupted the computation (the wizard then ends as cancelled).
    bool Compute();
    void ComputeOrAbandon();
    void FillThresholds();
    void ReadThreshold(int test, bool fromList);
    void ShowCounts(int test);
    void ShowRows();
    void OnStep(int step);
    void OnStrict();
    void OnStrictOptions();
    void OnRules();
    // The count typed for the test, the computed count when nothing valid is typed.
    int TypedCount(int test) const;
    void AddIndependentCards(const std::vector<Question*>& questions);

    Sheet& sheet;
    GraphStylePage& style;
    Setup* setup;
    Statistics* statistics;
    StatisticRules rules;
    int tested[3] = {0, 0, 0};
    bool computed = false;
    bool filling = false;
};

#pragma once

#include "stats/StatisticRules.h"
#include "ui/window/DialogBases.h"

class Object;
class Setup;
class Sheet;
class Statistics;

// "Etudier": the statistics of the pairs of variable cards of a graph (all,
// the selected ones, or those of one card), how many are significant at the
// thresholds of the three kinds of test, and at OK the relations drawn,
// removed, documented or marked tested by them. The thresholds, the strict
// flag and the cards' computation rules change at once (study and program
// settings, the cards); the relations only at OK.
class SheetTestDialog : public Dialog
{
public:
    SheetTestDialog(Sheet& sheet, Object* card, Setup& setup);

    // Remembered for the run: the three kinds studied, then "Enrichir le
    // modèle", "Documenter les relations" and "Tester le modèle".
    static bool* Remembered();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    void FillThresholds();
    void ReadThreshold(int kind, bool fromList);
    void ShowThreshold(int kind);
    void Refresh();
    void OnLimit();
    void OnStrict();
    void OnOptions();
    void OnRules();
    void OnStep(int step);
    void OnModelCheck(int id);

    Sheet& sheet;
    Object* card;
    Setup& setup;
    // The study's statistics cache, which holds the relation thresholds.
    Statistics* statistics;
    // The variable cards' computation rules, read from the sheet at opening.
    StatisticRules rules;
    bool selectedOnly = false;
    bool filling = false;
};

#pragma once

#include "dialogs/study/start/StudyIconButtons.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Report;
class Sheet;
class Study;

// "Rapports": the study's reports edited in place (title, views, strata mode
// and its variable), printed, saved as HTML pages or copied to an office
// document. The report shown becomes the study's current one.
class ReportsDialog : public Dialog
{
public:
    ReportsDialog(Study& study, int report, bool withHtml);

    Report* GetCurrent() const;

    // Reports of 100 strata or more ask first.
    static constexpr int AskedStrataCount = 100;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The three actions once the report is valid (tests replace them).
    virtual void PrintReport(Report& report);
    virtual void SaveHtml(Report& report);
    virtual void SaveToOffice(Report& report);
    // "Règles de calcul...": the report's rules with its strata variable;
    // true on OK.
    virtual bool RunRulesDialog(Report& report);

private:
    void Refresh();
    void ApplyMode();
    void OnTitleChosen();
    void OnTitleTyped();
    void OnNew();
    void OnDelete();
    void AddViews(bool all);
    void RemoveViews(bool all);
    void OnModeBox(int id);
    void OnQuestionChosen();
    void EditRules();
    // False keeps the dialog open; counting asks about the strata too.
    bool Validate(bool countStrata);
    void RunAction(void (ReportsDialog::*action)(Report&));
    std::vector<int> SelectedLines(int id) const;
    std::vector<Sheet*> StudyViewsOutside(const Report& report) const;

    Study& study;
    bool withHtml;
    // The lists' sheets, in their lines' order.
    std::vector<Sheet*> studyLines;
    std::vector<Sheet*> reportLines;
    StudyIconButtons icons;
};

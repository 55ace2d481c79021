#pragma once

#include "analysis/document/ViewRegistry.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"

#include <string>

// The program's views as far as the tabulation has them: the analysis window
// and the results window, open while their windows are, closed by their own
// closing.
class TabulationViews : public quorin::SurveyViews
{
public:
    bool IsViewOpen(quorin::ViewKind kind) override
    {
        return (kind == quorin::ViewKind::Analysis && quorin::AnalysisWindow() != nullptr) ||
               (kind == quorin::ViewKind::AutomaticAnalysis && quorin::ResultsBrowser() != nullptr);
    }
    void SendToView(quorin::ViewKind, unsigned) override {}
    void CloseView(quorin::ViewKind kind) override
    {
        if (kind == quorin::ViewKind::Analysis)
            quorin::CloseAnalysisWindow();
        else if (kind == quorin::ViewKind::AutomaticAnalysis)
            quorin::CloseResultsBrowser();
    }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return {}; }
};

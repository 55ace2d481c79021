#pragma once

#include <memory>

class PropPage;
class PropSheet;
struct ComputationWizardState;

// The four pages of the computation wizard, in their order: the kind
// ("BasicSelectionPage"), the source ("BasicSourcePage"), the results
// ("BasicResultsPage") and the new question ("BasicQuestionPage").
class ComputationPages
{
public:
    explicit ComputationPages(ComputationWizardState& state);
    ~ComputationPages();

    void AddTo(PropSheet& wizard);

    // Page indexes in the wizard.
    static constexpr int KindPage = 0;
    static constexpr int SourcePage = 1;
    static constexpr int ResultsPage = 2;
    static constexpr int QuestionPage = 3;

private:
    std::unique_ptr<PropPage> pages[4];
};

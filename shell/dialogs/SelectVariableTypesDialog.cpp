/*
 * Builds a list of survey questions from the criteria ticked in the dialog. OnInitDialog shows the
 * stored criteria; OnOK writes the controls back to them and calls Select, which tests each
 * question's type first and its share of non-responses second. Statistics are requested only when
 * the few-missing criterion is ticked. The caller reads the result through GetSelection, which
 * holds pointers to the survey's own questions.
 */
#include "shell/dialogs/SelectVariableTypesDialog.h"

#include "core/Service.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "stats/Statistic.h"
#include "stats/StatisticRules.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "ui/texts/Translation.h"

#include <memory>

namespace
{

enum SelectVariableTypesControl
{
    SelectTypesClosed = 5,
    SelectTypesScales = 6,
    SelectTypesNumbers = 7,
    SelectTypesTexts = 8,
    SelectTypesFewMissing = 9,
    SelectTypesThreshold = 10,
};

} // namespace

SelectVariableTypesDialog::SelectVariableTypesDialog(Study& study, Sheet* sheet)
    : Dialog("IDD_SELECT_VARIABLE_TYPES"), study(study), sheet(sheet)
{
}

SelectVariableTypesDialog::Criteria& SelectVariableTypesDialog::StoredCriteria()
{
    // One static object serves all instances of the dialog. OnOK changes it through the returned
    // reference, so the next dialog opens with those values.
    static Criteria criteria;
    return criteria;
}

bool SelectVariableTypesDialog::TypeIsTicked(const Criteria& criteria, unsigned typeBits)
{
    // The order decides when several bits are set: a question with both TypeScale and TypeClosed
    // counts as a scale. One with none of the tested bits falls under texts.
    if (typeBits & TypeScale)
        return criteria.scales;
    if (typeBits & (TypeClosed | TypeMultiple | TypeOrdered))
        return criteria.closed;
    if (typeBits & TypeNumeric)
        return criteria.numbers;
    return criteria.texts;
}

double SelectVariableTypesDialog::MissingPercent(double missingWeight, double totalWeight)
{
    // A weight of 5 missing out of 20 gives 25. The zero test avoids a division by zero and ranks
    // a question without weight as wholly missing.
    return totalWeight == 0 ? 100 : missingWeight * 100 / totalWeight;
}

bool SelectVariableTypesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const Criteria& criteria = StoredCriteria();
    CheckItem(SelectTypesClosed, criteria.closed);
    CheckItem(SelectTypesScales, criteria.scales);
    CheckItem(SelectTypesNumbers, criteria.numbers);
    CheckItem(SelectTypesTexts, criteria.texts);
    CheckItem(SelectTypesFewMissing, criteria.fewMissing);
    SetItemText(SelectTypesThreshold, FormatPercent(criteria.threshold, -1));
    EnableItem(SelectTypesThreshold, criteria.fewMissing);
    return true;
}

bool SelectVariableTypesDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // A null control means that the command came from a menu or an accelerator rather than from
    // the check box.
    if (control != nullptr && code == platform::BN_CLICKED && static_cast<int>(id) == SelectTypesFewMissing)
        EnableItem(SelectTypesThreshold, IsItemChecked(SelectTypesFewMissing));
    return Dialog::OnCommand(id, code, control);
}

bool SelectVariableTypesDialog::Select(const Criteria& criteria)
{
    selection.clear();
    Survey* survey = study.GetSurvey();
    // Without a survey the selection is empty but the result is true, so OK closes the dialog
    // normally.
    if (!survey)
        return true;
    Samples samples;
    if (sheet)
        sheet->GetProfiles(samples);
    else
        study.GetActiveSamples(samples);
    const int count = survey->GetQuestionCount();
    std::unique_ptr<ProgressSteps> wait;
    // Counted without a window where the program installs no wait dialog.
    if (criteria.fewMissing)
        if (ProgressDialogs* dialogs = Service<ProgressDialogs>::Find())
            wait = dialogs->Open(InterfaceText("Calculs statistiques"), count, true);
    const StatisticRules defaults;
    for (int i = 0; i < count; ++i)
    {
        Question* question = survey->GetQuestion(i);
        // The type test comes before the statistics, so no counting is done for questions that are
        // left out anyway.
        if (!TypeIsTicked(criteria, question->GetType()))
            continue;
        if (criteria.fewMissing)
        {
            if (wait && wait->Step())
                return false;
            // Kinds the engine does not count have no weight at all.
            const auto* statistic =
                dynamic_cast<const StatisticX*>(study.statistics.GetStatisticX(samples, *question, defaults));
            // A null statistic gives 100 percent, so such a question is kept only when the
            // threshold is 100 or more.
            const double percent = statistic ? MissingPercent(statistic->GetMissingWeight(), statistic->GetTotalWeight())
                                             : MissingPercent(0, 0);
            // A share equal to the threshold is kept: with a threshold of 25, 25 percent passes
            // and 26 does not.
            if (percent > criteria.threshold)
                continue;
        }
        selection.push_back(question);
    }
    return true;
}

void SelectVariableTypesDialog::OnOK()
{
    // The criteria are stored before the counting starts, so they are remembered even when the
    // user stops it.
    Criteria& criteria = StoredCriteria();
    criteria.closed = IsItemChecked(SelectTypesClosed);
    criteria.scales = IsItemChecked(SelectTypesScales);
    criteria.numbers = IsItemChecked(SelectTypesNumbers);
    criteria.texts = IsItemChecked(SelectTypesTexts);
    criteria.fewMissing = IsItemChecked(SelectTypesFewMissing);
    // Text that is not a number gives a threshold of 0, which keeps only questions without any
    // missing weight.
    criteria.threshold = ParsePercent(GetItemText(SelectTypesThreshold));
    if (!Select(criteria))
    {
        // Questions found before the stop are dropped, so the caller never sees a partial
        // selection.
        selection.clear();
        EndDialog(platform::IDCANCEL);
        return;
    }
    Dialog::OnOK();
}

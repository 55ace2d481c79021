#pragma once

#include "survey/Question.h"

// Gathers evidence about the values of a question to be created (a computed
// variable, an imported column) and then decides its type, categories and
// format. The code that looks at the values sets the evidence levels: 0 ruled
// out, 1 possible, 2 strong. The collected labels are the categories seen;
// positions the number of answers per observation.
class NewQuestion : public Question
{
public:
    NewQuestion();

    void Reset(const Question* from);
    void DecideType(const Question* from);
    // A new question of the survey, which the caller inserts.
    Question* CreateQuestion(Survey& survey) const;

    void SetPositions(int n) { positions = n < 1 ? 1 : n; }
    void AddLabel(const String& label) { modalities.Add(label.GetText()); }
    const Strings& GetLabels() const { return modalities; }

    int dateEvidence = 1;
    int numberEvidence = 1;
    int closedEvidence = 1;
    int codeEvidence = 1;
    String dateFormat;

private:
    bool LabelsAreOneToN() const;
};

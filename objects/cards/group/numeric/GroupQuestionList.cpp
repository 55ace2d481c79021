// The list of a group card's questions shown above its table.
#include "objects/cards/group/GroupObject.h"

#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "survey/Survey.h"

namespace
{

// Works on a copy, so the caller's caption keeps its blanks. "Age group" becomes "Age_group",
// which leaves the blank after a comma as the only one in a joined list.
String GroupListBlanksToUnderscores(const String& text)
{
    String result = text;
    result.ReplaceChar(' ', '_');
    return result;
}

// The captions of the questions joined by ", ", blanks made "_".
String GroupListJoin(const std::vector<String>& captions)
{
    String text;
    for (const String& caption : captions)
    {
        // The separator depends on the text so far, not on the position: an empty first caption
        // puts no comma before the second.
        if (!text.IsEmpty())
            text += ", ";
        text += GroupListBlanksToUnderscores(caption);
    }
    return text;
}

} // namespace

String GroupObject::MakeQuestionListText() const
{
    if (!showVariables)
        return String();
    const bool byLabels = captionMode == 1 || captionMode == 2;
    const bool cross = crossStatistics.GetRowCount() > 0 && crossStatistics.GetColumnCount() > 0;
    const bool mixed = closedNumericStatistics.GetRowCount() > 0 && closedNumericStatistics.GetColumnCount() > 0;
    // The label modes win over the crossing form. Without them, only a card with neither a cross
    // nor a mixed table gets the plain list.
    if (byLabels || (!cross && !mixed))
    {
        String text;
        bool first = true;
        for (const String& name : variables)
        {
            const Question* question = survey ? survey->FindQuestion(name) : nullptr;
            if (question && byLabels)
                text += Caption(*question) + "\r\n";
            else
            {
                if (!first)
                    text += ", ";
                // A name the survey cannot resolve, or any name when there is no survey, is shown
                // as it stands.
                text += GroupListBlanksToUnderscores(question ? Caption(*question) : name);
            }
            first = false;
        }
        return text;
    }
    std::vector<String> columns;
    std::vector<String> rows;
    if (cross)
    {
        // Column captions are read from row 0 alone and row captions from column 0 alone, so a
        // null cell there drops that caption.
        for (int c = 0; c < crossStatistics.GetColumnCount(); ++c)
            if (const StatisticFF* cell = crossStatistics.GetAt(0, c); cell && cell->GetColumnStatistic())
                if (const Question* q = cell->GetColumnStatistic()->GetQuestion())
                    columns.push_back(Caption(*q));
        for (int r = 0; r < crossStatistics.GetRowCount(); ++r)
            if (const StatisticFF* cell = crossStatistics.GetAt(r, 0); cell && cell->GetRowStatistic())
                if (const Question* q = cell->GetRowStatistic()->GetQuestion())
                    rows.push_back(Caption(*q));
        // The cross form puts columns before rows, the mixed form below rows before columns. With
        // both tables filled, the cross one decides.
        return GroupListJoin(columns) + " * " + GroupListJoin(rows);
    }
    const int longest = Service<ResultsSetup>::Get().GetMaxCaptionLength();
    for (int r = 0; r < closedQuestions.GetCount(); ++r)
        rows.push_back(Caption(*closedQuestions[r]));
    // Only the numeric names are abbreviated; the closed captions keep their full length.
    for (int c = 0; c < numericQuestions.GetCount(); ++c)
        columns.push_back(numericQuestions[c]->GetName().Abbreviate(longest));
    return GroupListJoin(rows) + " * " + GroupListJoin(columns);
}

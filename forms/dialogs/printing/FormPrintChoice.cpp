/*
 * Converts between the print dialog's radios and texts and the inclusive, 1-based ranges used for
 * printing. Numbers are written as compact runs, and typed or selected lists are read back through
 * the same range reader.
 */
#include "forms/dialogs/printing/FormPrintChoice.h"

#include "core/containers/Array.h"
#include "script/builtins/BasicDates.h"
#include "sheets/Sheet.h"

#include <string>

String WriteNumberRuns(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size();)
    {
        // Extends the run while numbers follow each other: 5, 6, 7, 9 gives "5-7", then i moves to
        // 9 and the text ends as "5-7;9".
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        if (!text.empty())
            text += ';';
        text += std::to_string(numbers[i]);
        if (last > i)
            text += '-' + std::to_string(numbers[last]);
        i = last + 1;
    }
    return String(text.c_str());
}

std::vector<int> ListSelectedObservations(const Sheet& sheet)
{
    std::vector<int> numbers;
    for (int o = sheet.FindObservation(0, 1); o >= 0; o = sheet.FindObservation(o + 1, 1))
        numbers.push_back(o + 1);
    return numbers;
}

PrintRanges ReadNumberRanges(const String& text, int lowest, int highest)
{
    Array<int> pairs;
    ParseNumberList(text, pairs, lowest, highest);
    PrintRanges ranges;
    // The parsed array is flat and read two by two: 2, 2, 5, 7 becomes (2, 2) and (5, 7).
    for (int i = 0; i + 1 < pairs.GetCount(); i += 2)
        ranges.emplace_back(pairs[i], pairs[i + 1]);
    return ranges;
}

PrintRanges FormPrintChoice::GetObservationRanges(int current, int observationCount) const
{
    switch (observations)
    {
    // With current at -1 this gives (0, 0), the empty questionnaire.
    case CurrentQuestionnaire: return {{current + 1, current + 1}};
    case EmptyQuestionnaire: return {{0, 0}};
    // Without observations the list stays empty instead of holding the reversed range (1, 0).
    case AllQuestionnaires: return observationCount > 0 ? PrintRanges{{1, observationCount}} : PrintRanges{};
    case TypedQuestionnaires: return ReadNumberRanges(typedObservations, 1, observationCount);
    case Selection: return ReadNumberRanges(selection, 1, observationCount);
    default: return {};
    }
}

PrintRanges FormPrintChoice::GetPageRanges(int page, int pageCount) const
{
    if (pages == CurrentPage)
        return {{page + 1, page + 1}};
    if (pages == TypedPages)
        return ReadNumberRanges(typedPages, 1, pageCount);
    return {};
}

int& RememberedPrintObservationChoice()
{
    static int choice = FormPrintChoice::CurrentQuestionnaire;
    return choice;
}

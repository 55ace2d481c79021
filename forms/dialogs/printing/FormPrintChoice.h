#pragma once

#include "core/text/String.h"

#include <utility>
#include <vector>

class Sheet;

// What the questionnaire print choice hands to the printing: pairs (first,
// last), 1-based and inclusive; (0, 0) is the empty questionnaire and an
// empty page list means every page.
using PrintRanges = std::vector<std::pair<int, int>>;

// Ascending numbers written as runs: "1;3;5-12;21".
String WriteNumberRuns(const std::vector<int>& numbers);
// The 1-based numbers of the observations the sheet selects (the study's
// active profiles and the sheet's own).
std::vector<int> ListSelectedObservations(const Sheet& sheet);
// A typed list such as "2;5-7" read within lowest..highest; an item out of
// range, or reversed, is left out whole.
PrintRanges ReadNumberRanges(const String& text, int lowest, int highest);

// The radio choices of the print dialog and the texts they read.
struct FormPrintChoice
{
    enum Observations
    {
        CurrentQuestionnaire = 3,
        EmptyQuestionnaire = 4,
        AllQuestionnaires = 5,
        TypedQuestionnaires = 6,
        Selection = 7
    };
    enum Pages
    {
        CurrentPage = 10,
        AllPages = 11,
        TypedPages = 12
    };
    int observations = CurrentQuestionnaire;
    int pages = AllPages;
    String typedObservations;
    String selection;
    String typedPages;

    // current is the current observation (-1 none), page the current page (0-based).
    PrintRanges GetObservationRanges(int current, int observationCount) const;
    PrintRanges GetPageRanges(int page, int pageCount) const;
};

// The observation choice remembered from one use of the dialog to the next
// within the run (starts at 3).
int& RememberedPrintObservationChoice();

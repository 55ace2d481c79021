#pragma once

#include <functional>
#include <string>
#include <vector>

// The command bar of the consult page: the strata list, the move buttons,
// the record choice, print and delete, as one HTML form whose controls change
// the page's address. Each query is a study query text without the study's
// address; an empty one leaves its part out.
struct CommandBar
{
    std::string address; // the study's address (StudyURL)
    std::string strataQuery, recordQuery, moveQuery, printQuery, deleteQuery;
    // The strata list's texts: the whole sample, then each profile.
    std::vector<std::string> strata;
    int currentStratum = 0;      // -1: the typed stratum
    std::string typedCondition;  // the typed stratum's condition
    // Finds, from a record (inclusive) in a direction, the first accepted
    // record; -1 when none.
    std::function<int(int start, int step)> find;
    int recordCount = 0;
    // The records the samples accept, in record order.
    std::vector<int> selected;
    // The record list's label of a record (the list question's value); none:
    // the 1-based number.
    std::function<std::string(int record)> label;
    int listLimit = 0; // 0: 256
};

// The bar for the 0-based record; empty when every query is empty. A record
// outside the survey leaves only the strata list.
std::string WriteCommandBarHtml(const CommandBar& bar, int record);

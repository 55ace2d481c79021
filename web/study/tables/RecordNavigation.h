#pragma once

#include <functional>
#include <string>

// The record navigation bar: the buttons that move through the records the
// study's active samples accept, written as an HTML form whose buttons change
// the page's address.
struct RecordNavigation
{
    // Finds, from a record (inclusive) in a direction (1 or -1), the first
    // accepted record; -1 when none.
    std::function<int(int start, int step)> find;
    int recordCount = 0;   // records of the survey
    int selectedCount = 0; // records the samples accept
    // "location='" or "parent.location='" (page form) and the study's address.
    std::string prefix;
    // The query without its record part.
    std::string query;
    // The query completed with the request's session parameters.
    std::function<std::string(const std::string& query)> complete;
};

// The bar for the 0-based record: empty when the record lies outside the
// survey. With page, the count cell goes on a row of its own.
std::string WriteRecordNavigationHtml(const RecordNavigation& bar, int record, bool page);
// The count of selected records, "observation(s)" or "Aucune observation".
std::string SelectedCountText(int selectedCount);

#pragma once

#include "tests/analysis/tabulation/roads/PsppReference.h"

#include <map>
#include <string>
#include <vector>

namespace quorin
{
struct SurveyDocument;
}

// The comparison of an open survey with what PSPP reads of an SPSS file of
// the same data: the program's observation listing cell by cell, and the
// counting pass's means against DESCRIPTIVES, both to the digits printed.
namespace spss_road
{

// A variable of the file and the question (and slot, for the variables of
// a multiple question) whose answers it holds.
struct Column
{
    std::string name; // as the file spells it (UTF-8)
    int question = -1;
    int slot = 0;
};

// Variable i holds question i (the import).
std::vector<Column> ImportColumns(const quorin::SurveyDocument& doc, const std::string& sav);
// The variables in file order, matched to the questions in order, a
// multiple question's slot variables following one another (the export).
std::vector<Column> ExportColumns(const quorin::SurveyDocument& doc, const std::string& sav);

struct Reference
{
    std::vector<std::string> names;
    std::vector<char> numeric; // per variable
    pspp_reference::Rows list;   // LIST's cells, one row per case
    pspp_reference::Rows labels; // the same cases with value labels
    std::map<std::string, std::vector<std::string>> descriptives; // by name: N, Mean, ...
    std::string log;
};

// Runs PSPP on the file: user-missing values become system-missing (the
// program's no answer); dates and times are shown with the program's masks
// (day.month.year, hh:mm:ss), which changes how they are printed, not what.
bool ReadReference(const quorin::SurveyDocument& doc, const std::string& sav, const std::string& folder,
                   const std::vector<Column>& columns, Reference& reference);

struct Listing
{
    bool ok = false;
    std::vector<std::vector<std::string>> cells; // per observation, per question (UTF-8); empty when not listed
    std::vector<int> ranks;
};

// The program's listing of every question, a table of labels.
Listing ListEveryQuestion(quorin::SurveyDocument& doc, const std::string& file);

// The cells that differ, described; empty when all are equal. compared
// counts the cells looked at (one per observation and question).
std::vector<std::string> CompareListing(const quorin::SurveyDocument& doc, const std::vector<Column>& columns,
                                        const Reference& reference, const Listing& listing, int& compared);
// The means (and counts) of the numeric questions that differ from PSPP's.
std::vector<std::string> CompareMeans(const quorin::SurveyDocument& doc, const std::vector<Column>& columns,
                                      const Reference& reference);

} // namespace spss_road

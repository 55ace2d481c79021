#pragma once

#include <map>
#include <string>
#include <vector>

// PSPP as the outside reference of the SPSS roads: it runs syntax and gives
// back its tables (its CSV output), and converts a file to CSV with labels.
namespace pspp_reference
{

using Rows = std::vector<std::vector<std::string>>;

// Runs the syntax in folder (files name.sps, name.csv, name.log); the tables
// by title ("Data List", "Descriptive Statistics"), each with its header row
// first. False when PSPP could not run or reported an error.
bool RunSyntax(const std::string& folder, const std::string& name, const std::string& syntax,
               std::map<std::string, Rows>& tables, std::string& log);

// pspp-convert --recode --labels: value labels in place of labelled values,
// user-missing values as system-missing; the header row first.
bool ConvertWithLabels(const std::string& sav, const std::string& csv, Rows& rows);

// The lines of a CSV text, each split into its cells (quotes removed).
Rows ParseCsv(const std::string& text);

// A quoted file name for syntax.
std::string Quoted(const std::string& path);

std::string TrimBoth(const std::string& text);

// The number a cell prints ("$34,356", "1,798.90", ".88"), with the count
// of its decimals; false when it holds none.
bool PrintedNumber(const std::string& text, double& value, int& decimals);

} // namespace pspp_reference

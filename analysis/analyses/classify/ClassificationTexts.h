#pragma once

#include <string>
#include <vector>

// The texts of a classification: its title, comment and class table, the
// line of each saved run in the window's list, and the categories of the
// classification variable. Pure over what they are given, so that the
// window, the exports and the variable share them.
namespace quorin
{

struct KMeansRun;

struct ClassificationDescription
{
    std::vector<std::string> criteriaNames;
    int excludedCount = 0;
    // Empty unless the initial partition came from a question.
    std::string partitionName;
};

// "Classification automatique %0D " then a blank, the criteria names
// separated by ", " and a final ".".
std::string BuildClassificationTitle(const std::vector<std::string>& criteriaNames);
// The sentences of the comment, each ended by CR LF.
std::string BuildClassificationComment(const ClassificationDescription& description);
// The criteria list of the comment: the names each followed by ", " until
// the list passes 212 characters (then "...." closes it), the last two
// characters dropped.
std::string CriteriaListText(const std::vector<std::string>& names);
// The class table: header, then one line per class (its name from names,
// else "Classe n° #"), tab-separated, each ended by a tab, a blank and CR LF.
std::string BuildClassTable(const KMeansRun& run, const std::vector<std::string>& criteriaNames,
                            const std::vector<std::string>& names = {});
// The default name of class n (from 1).
std::string DefaultClassName(int n);
// The line of a saved run in the window's combo.
std::string ClassificationLine(const std::string& partitionName, int k, double homogeneity, double distribution,
                               double dispersion);
// The categories of the classification variable: names trimmed at the end,
// shortened alike until the whole fits 10,000 characters.
std::string ClassificationCategories(const std::vector<std::string>& names);
// The variable's label: the title's first 511 characters, CR as a blank
// and LF as ':'.
std::string ClassificationVariableLabel(const std::string& title);

} // namespace quorin

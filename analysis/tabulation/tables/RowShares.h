#pragma once

#include <array>
#include <string>
#include <vector>

// The expected distribution of a flat table's rows: one share per data row
// of the current table, in per mille, and its validation.
namespace quorin
{

std::array<int, 256>& RowShares();
// Every share 0, then each data row 1000 / (data rows), integer division.
void ResetRowShares();

struct RowSharesCheck
{
    int accepted = 0;
    // 1 a zero share, 2 a total above the tolerance (with the total in whole percent).
    int errorState = 0;
    int totalPercent = 0;
};
// Accepts with the last data row's share completing the total to 1000.
RowSharesCheck ValidateRowShares();

// The dialog "Définir une répartition" as a model: its edits' texts by data
// row and what OK does with them.
class RowSharesDialogModel
{
public:
    RowSharesDialogModel();
    // "%s : " of each data row's label.
    const std::vector<std::string>& Labels() const { return labels; }
    std::vector<std::string>& Edits() { return edits; }
    // Reads each edit (share = value x 10, truncated), validates; true when
    // the dialog ends. The error text shown otherwise.
    bool Ok();
    const std::string& ErrorText() const { return error; }

private:
    std::vector<std::string> labels;
    std::vector<std::string> edits;
    std::string error;
};

} // namespace quorin

#pragma once

#include "analysis/document/opening/DataFileOpening.h"

// A table of counts read from a text file, opened in the analysis window:
// what opening a data file of the count-table kind asks of the tabulation.
namespace quorin
{

class FileCountTableOpening : public CountTableOpening
{
public:
    // 1 when the file was read and the analysis window shows its table.
    int OpenCountTableFile(const std::string& path) override;
};

} // namespace quorin

#include "analysis/tabulation/tables/HandedCountTable.h"

#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

namespace quorin
{

platform::HWND AnalyseHandedCountTable(const std::string& text)
{
    PendingCountTableText() = text;
    // The tool chose its rows: no warning about the table's size.
    CountTableWarningsSuppressed() = true;
    OpenCountTableAnalysis();
    CountTableWarningsSuppressed() = false;
    return OpenAnalysisWindowOnResult();
}

} // namespace quorin

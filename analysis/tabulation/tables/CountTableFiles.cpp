#include "analysis/tabulation/tables/CountTableFiles.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/tables/CountTable.h"

namespace quorin
{

int FileCountTableOpening::OpenCountTableFile(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return 0;
    // As the typed table's OK: runs of blanks become one separator, line breaks and tabs kept.
    CollapseWhitespace(text, false);
    if (text.empty())
        return 0;
    CountTableImportPath() = path;
    PendingCountTableText() = text;
    OpenCountTableAnalysis();
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin

#pragma once

#include "analysis/analyses/output/ReportWriter.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The report output: the choice of the target ("Inclure dans le rapport"),
// the output run (begin, paste, save, end) over the report writer (target 1)
// or the word-processor link (target 2), and the paste styles. The report
// writer's document outlives a run, as a word processor's open document
// does: each run adds to it, and the end of a run saves it (the first time
// under a name asked for).
namespace quorin
{

inline constexpr const char* ReportChoiceTemplate = "IDD_310_RAPPORT";
inline constexpr int ReportTargetWriter = 1;
inline constexpr int ReportTargetWordProcessor = 2;

struct ReportSettings
{
    int target = -1; // none chosen yet
    int format = 0;  // 2 RTF, 4 OpenDocument; 0 is taken as 2
    bool automaticChoice = false;
    bool offerSwitch = false;
};

ReportSettings& ReportOutputSettings();
ReportWriter& TheReportWriter();

// The choice dialog as data: the list (opening on its first entry), the
// tables as text or pictures, the automatic box.
struct ReportChoiceBoxes
{
    std::vector<std::string> targets;
    int position = 0;
    bool tablesAsText = true;
    bool automatic = false;
};
ReportChoiceBoxes OpenReportChoiceBoxes();
// OK: position 0 the writer in RTF, 1 the writer in OpenDocument, 2 the word processor.
void AcceptReportChoice(const ReportChoiceBoxes& boxes);

// Runs the choice dialog; false when it was cancelled.
class ReportChoiceDialog
{
public:
    virtual ~ReportChoiceDialog() = default;
    virtual bool Run(ReportChoiceBoxes& boxes) = 0;
};

platform::INT_PTR ReportChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
// 1 when confirmed.
int OpenReportChoice();

// The paste of a piece through the report writer's operations.
int PluginPaste(int pasteCode);
// Asks the file (the format's type) and saves the document there; 0 when
// cancelled or when the file could not be written.
int SaveReportAs();
// Saves under the document's name; non-zero when that failed.
int SaveReport();
void ActivateReportTarget();
void PluginPageBreak();
// The report's file save dialog: title, filter and extension of the format.
struct ReportFileType
{
    std::string filter;
    std::string extension;
};
ReportFileType ReportFileTypeOf(int format);

class ReportOutputRun : public ReportOutput
{
public:
    int Begin() override;
    int CreateDocument() override;
    int Paste(int pasteCode) override;
    int Failed() override;
    void End() override;
};

// Installs the report output, the rich-text picture builder and the file
// dialog hook.
void InstallReportOutput();

} // namespace quorin

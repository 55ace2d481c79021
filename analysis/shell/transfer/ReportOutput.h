#pragma once

// The report output run the senders use: begin, pieces pasted from the
// clipboard with their paste codes, end. The program installs the report
// output (the choice of target, the report writer, the saved document);
// without it the pieces go to the word-processor link's document.
namespace quorin
{

class ReportOutput
{
public:
    virtual ~ReportOutput() = default;
    // 1 ready, 0 not (cancelled or no target).
    virtual int Begin() = 0;
    // A new document under a name asked for; 0 when cancelled or not saved.
    virtual int CreateDocument() = 0;
    // Pastes what the clipboard holds; non-zero when the target failed.
    virtual int Paste(int pasteCode) = 0;
    // Non-zero once the target is no longer available.
    virtual int Failed() = 0;
    virtual void End() = 0;
};

int BeginReportOutput();
// Without an installed output the link's document is saved at its first save.
int CreateReportDocument();
int PasteResultToReport(int pasteCode);
int ReportTargetFailed();
void EndReportOutput();

} // namespace quorin

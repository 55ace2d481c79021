/*
 * Passes each step of a report to the installed ReportOutput service, or without one to the word
 * processor link. The service is looked up again at each step, so it must not be installed or
 * removed between begin and end, or the steps reach different targets.
 */
#include "analysis/shell/transfer/ReportOutput.h"

#include "analysis/shell/transfer/WordProcessorLink.h"
#include "core/Service.h"

namespace quorin
{

int BeginReportOutput()
{
    if (ReportOutput* output = Service<ReportOutput>::Find())
        return output->Begin();
    return WordProcessorBegin();
}

int CreateReportDocument()
{
    if (ReportOutput* output = Service<ReportOutput>::Find())
        return output->CreateDocument();
    // Without a service this step does nothing and returns 1.
    return 1;
}

int PasteResultToReport(int pasteCode)
{
    if (ReportOutput* output = Service<ReportOutput>::Find())
        return output->Paste(pasteCode);
    return WordProcessorPaste(pasteCode);
}

int ReportTargetFailed()
{
    if (ReportOutput* output = Service<ReportOutput>::Find())
        return output->Failed();
    return WordProcessorLastError();
}

void EndReportOutput()
{
    if (ReportOutput* output = Service<ReportOutput>::Find())
        output->End();
    else
        WordProcessorEnd();
}

} // namespace quorin

/*
 * Exports the C entry point that answers 1 for a null list file, then hands the work and a
 * platform document opener to CopyListToOffice.
 */
#include "platform/modules/ReportModuleApi.h"

#include "platform/sys/Process.h"
#include "tools/qvnrpt/OfficeReport.h"

extern "C" __attribute__((visibility("default"))) int RPT_CopyToMSOffice(const char* file, const char* study, int mode)
{
    if (!file)
        return 1;
    return CopyListToOffice(file, study ? study : "", mode, [](const std::string& document) {
        return platform::OpenDocument(document) == platform::OpenResult::Opened;
    });
}

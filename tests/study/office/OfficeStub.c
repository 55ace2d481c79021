/*
 * Appends a call's arguments to the file named by OFFICE_STUB_LOG, if set, and returns
 * OFFICE_STUB_ANSWER as a number, or 0 when it is unset.
 */
#include "platform/modules/ReportModuleApi.h"

#include <stdio.h>
#include <stdlib.h>

__attribute__((visibility("default"))) int RPT_CopyToMSOffice(const char* file, const char* study, int mode)
{
    const char* log = getenv("OFFICE_STUB_LOG");
    if (log)
    {
        FILE* out = fopen(log, "a");
        if (out)
        {
            fprintf(out, "%s|%s|%d\n", file, study, mode);
            fclose(out);
        }
    }
    const char* answer = getenv("OFFICE_STUB_ANSWER");
    return answer ? atoi(answer) : 0;
}

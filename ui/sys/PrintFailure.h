#pragma once

#include "core/text/String.h"
#include "platform/print/PrintJob.h"

// Why a print did not reach its printer or its file, in the user's words;
// empty for a print that went through or that the user cancelled.
String DescribePrintFailure(platform::PrintError error);
// The reason in an error box, when there is one; true when the print went through.
bool ReportPrintFailure(platform::PrintError error);

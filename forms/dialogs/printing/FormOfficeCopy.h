#pragma once

#include "forms/dialogs/printing/FormPrintChoice.h"

class Sheet;

// The questionnaire choice's observations and pages (1-based ranges; the
// observation range (0, 0) is the empty questionnaire) copied to an office
// document through the study. False when nothing was written.
bool CopyFormToOffice(Sheet& form, const PrintRanges& observations, const PrintRanges& pages);

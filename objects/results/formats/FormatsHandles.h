#pragma once

class ResultsFormats;

// Property 51 of result cards exchanges highlighting rules as a small integer
// (a Variant holds no pointer): one process-wide registry of live lists. A
// list leaves it when it is destroyed; handles are never reused.

// The handle of the list, registering it on first use (never 0).
int GetFormatsHandle(const ResultsFormats& formats);
// The live list of a handle; null for a stale or unknown one.
const ResultsFormats* FindFormatsByHandle(int handle);
// Called by the list's destructor.
void ForgetFormatsHandle(const ResultsFormats* formats);

/* The office copy entry of the report module ("QvnRpt"): builds an office
 * document from an export list file. Plain C, so that the program and the
 * module, loaded at run time, agree on nothing else.
 *
 * file is the list file (lines "label=name;value" or "name;value", CR LF),
 * study the study file's path, both UTF-8; mode 1 for forms and
 * observation exports, 0 for views and reports. Answers 0 on success,
 * 2 when no document service is available, 3 when no application opens
 * the document, any other value for another failure. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*RPT_CopyToMSOfficeFunction)(const char* file, const char* study, int mode);

int RPT_CopyToMSOffice(const char* file, const char* study, int mode);

#ifdef __cplusplus
}
#endif

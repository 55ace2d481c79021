#pragma once

#include <functional>
#include <string>

// The office copy of the report module: the texts and pictures named by an
// export list file (lines "label=name;value" or "name;value", CR LF; the
// value is the written file's path, in the program's code page) gathered in
// one RTF document beside the list file (its name with ".rtf"), which open
// then shows. Answers 0 when it was opened, 3 when nothing opened it, 1 when
// the list could not be read or the document not written.
int CopyListToOffice(const std::string& listFile, const std::string& study, int mode,
                     const std::function<bool(const std::string& document)>& open);

// The RTF document of a list text (exposed for the tests).
std::string BuildOfficeReport(const std::string& listText);

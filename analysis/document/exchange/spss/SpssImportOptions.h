#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The options of an SPSS file read as a new survey (IDD_240_OPTSPSS1): how
// the questions are named, whether value labels make closed questions, and
// a test import of the first cases only.
namespace quorin
{

inline constexpr const char* SpssImportOptionsTemplate = "IDD_240_OPTSPSS1";

// The dialog on the file at source (its "Voir le fichier SPSS" shows it);
// OK keeps the options for the import. 1 on OK, else 0.
int RunSpssImportOptions(const std::string& source);
// The test count's edit only with the test box, the zero label and the kind
// of closed question only with the labels box.
void EnableSpssImportOptions(platform::HWND dialog);

} // namespace quorin

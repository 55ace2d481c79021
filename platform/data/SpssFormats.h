#pragma once

// The display formats of SPSS files by code and by the name the files spell.
namespace platform
{

// The code of a format text such as "F8.2" or "EDATE10"; 0 when unknown.
int SpssFormatCode(const char* text);
// The name of a code ("F" for 5), null when unknown.
const char* SpssFormatNameOf(int code);

} // namespace platform

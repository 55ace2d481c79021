/*
 * Turns request text into the values the form pages work with, and turns away what does not fit. A
 * form parameter becomes a screen form, by name first and then by position; a start time becomes a
 * day count; an outside address comes back unchanged or empty. The functions keep no state between
 * calls and answer a misfit with null, 0 or an empty string, so callers test the result.
 */
#include "web/study/pages/FormPage.h"

#include "core/text/StdString.h"
#include "core/time/DateTime.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "web/http/HTTPRequest.h"

#include <cctype>
#include <cstdlib>

namespace
{

bool FormPageWholeNumber(const std::string& text, int& number)
{
    // Nine digits at most keep the value within a 32-bit int; number is left as it was on failure.
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    number = std::atoi(text.c_str());
    return true;
}

bool FormPageStartsFolded(const std::string& text, const char* prefix)
{
    // Only the text is folded, so the prefix must be given in lower case.
    for (std::size_t i = 0; prefix[i] != 0; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

Sheet* FindFormSheet(const Study& study, const std::string& value)
{
    if (!study.sheets)
        return nullptr;
    const StudySheets& sheets = *study.sheets;
    const String wanted = FromStdString(value);
    for (int i = 0; i < sheets.GetCount(); ++i)
        if (Sheet* sheet = sheets.GetAt(i);
            sheet != nullptr && sheet->kind == 5 && sheets.GetName(sheet).Equals(wanted, false))
            return sheet;
    int number = 0;
    if (!FormPageWholeNumber(value.empty() ? std::string("0") : value, number))
        return nullptr;
    // The count goes down on screen forms alone, because the tests before it stop at other sheets:
    // "2" passes over two forms and returns the third.
    for (int i = 0; i < sheets.GetCount(); ++i)
        if (Sheet* sheet = sheets.GetAt(i); sheet != nullptr && sheet->kind == 5 && number-- == 0)
            return sheet;
    return nullptr;
}

std::string FormSheetName(const Study& study, const Sheet& sheet)
{
    return study.sheets ? ToStdString(study.sheets->GetName(&sheet)) : std::string();
}

double ReadStartTime(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text after the number, as in "12.5x", makes the whole value 0.
    return end != nullptr && *end == 0 && value > 0 ? value : 0;
}

double StartTimeNow()
{
    DateTime now;
    now.SetNow();
    return now.ToDays();
}

std::string OutsideCallAddress(const std::string& address)
{
    if (FormPageStartsFolded(address, "http://") || FormPageStartsFolded(address, "https://"))
        return address;
    return {};
}

StudyRequest RequestForStudy(const HTTPRequest& request)
{
    StudyRequest posted;
    posted.text = request.Query();
    posted.parameters = request.Parameters();
    posted.arrival = request.time;
    posted.address = FromStdString(request.clientAddress);
    return posted;
}

/*
 * Converts publication settings between the text that study files hold and the values a Study
 * keeps. After-save types and period dates convert both ways, passwords only towards their
 * protected form. Apart from these value conversions, which share no state,
 * EqualisePagesAndRequests works on a whole study and is meant for when both its lists are filled.
 */
#include "study/files/StudyPublishValues.h"

#include "core/time/DateTime.h"
#include "platform/sys/PasswordHash.h"
#include "study/Study.h"

#include <string>

namespace
{

const char* const afterSaveNames[] = {"confirm", "message", "file", "url", "form", "script", "scriptpost"};
constexpr int afterSaveCount = 7;
const char* const periodPattern = "jj/mm/aaaa hh:mm";

} // namespace

String GetAfterSaveName(int type)
{
    // A type out of range, such as 7, is named "message", the same default FindAfterSaveType
    // gives.
    if (type < 0 || type >= afterSaveCount)
        return String(afterSaveNames[1]);
    return String(afterSaveNames[type]);
}

int FindAfterSaveType(const String& name)
{
    const String key = name.ToLowerNoAccents();
    for (int i = 0; i < afterSaveCount; i++)
        if (key.Compare(afterSaveNames[i], true) == 0)
            return i;
    return 1;
}

String ProtectPassword(const String& stored)
{
    // Saving and reading both pass here, so a value already hashed must stay as it is; hashed
    // again, it would no longer match its password.
    if (stored.IsEmpty() || platform::IsPasswordHash(stored.GetText()))
        return stored;
    return String(platform::HashPassword(stored.GetText()).c_str());
}

String FormatPeriodDate(double days)
{
    if (days == 0)
        return String();
    return DateTime(days).Format(periodPattern);
}

bool ParsePeriodDate(const String& text, double& days)
{
    String trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
    {
        days = 0;
        return true;
    }
    // Older writers formatted an unset date as the first day of year 1.
    if (trimmed.Compare("01/01/0001 00:00", true) == 0 || trimmed.Compare("01/01/0001", true) == 0)
    {
        days = 0;
        return true;
    }
    DateTime date;
    if (!date.Parse(trimmed.GetText()))
        return false;
    days = date.ToDays();
    return true;
}

void EqualisePagesAndRequests(Study& study)
{
    while (study.pages.GetCount() > study.requests.GetCount())
        study.pages.RemoveAndDelete(study.pages.GetCount() - 1);
    while (study.requests.GetCount() > study.pages.GetCount())
        study.requests.RemoveAndDelete(study.requests.GetCount() - 1);
}

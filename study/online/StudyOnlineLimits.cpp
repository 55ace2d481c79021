// Collection limits, access levels and page texts of on-line collection.
#include "study/Study.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/io/InputStream.h"
#include "core/time/DateTime.h"
#include "platform/sys/PasswordHash.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"

#include <cmath>

namespace
{

// Decides whether a study still takes answers, and who may open which level or page. The time
// tests compare the clock, counted in days with the time of day as the fraction, with the study's
// period, the respondent's start and the host's expiry; a zero setting switches its test off. The
// host's limits and signatures come from one XML reply that replaces the earlier ones. Access is
// held per level as one bit of a mask plus a password hash, and the login check works from both.
double OnlineLimitsNow()
{
    DateTime now;
    now.SetNow();
    return now.ToDays();
}

bool OnlineLimitsValidLevel(int level) { return level >= 0 && level < 4; }

// The "values" element of the host's reply: the answers limit and the expiry.
void ReadHostedValues(XMLPropertyReader& reader, Study& study)
{
    reader.GetAttributeInt("maxrep", study.maxReplies);
    String expire;
    reader.GetAttributeString("expire", expire);
    expire.Trim();
    DateTime date;
    if (!expire.IsEmpty() && date.Parse(expire.GetText()))
    {
        double days = date.ToDays();
        // A date without a time lasts to the end of its day.
        if (days == std::floor(days))
            days += 1;
        // A whole number means midnight: 10 March is stored as 11 March 00:00, the first instant
        // at which IsHostedExpired is true, while 10 March 14:30 stays as read. An empty or
        // unreadable date never gets here and leaves the 0 set by ReadHostedLimits.
        study.expiry = days;
    }
}

void ReadHostedSignatures(XMLPropertyReader& reader, Study& study)
{
    const StudySettings& settings = GetStudySettings();
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String name = reader.GetStartName();
        if (name.IsEmpty())
            continue;
        String code;
        for (int i = 0; i < settings.GetLanguageCount() && code.IsEmpty(); i++)
            if (settings.GetLanguageCode(i).Compare(name, false) == 0)
                code = settings.GetLanguageCode(i);
        String content;
        if (code.IsEmpty() || !reader.ReadElementCData(name, content))
        {
            reader.SkipElement();
            continue;
        }
        // The code goes in front in the settings' spelling. GetSignature cuts it off again as
        // exactly two characters, so a longer code would not be found.
        study.signatures.AddString(code + content);
    }
}

} // namespace

bool Study::CheckPeriod(String& link) const
{
    if (periodBegin == 0 && periodEnd == 0)
        return false;
    const double now = OnlineLimitsNow();
    // A bound of 0 is open, and an instant equal to a bound still lies inside the period.
    if ((periodBegin != 0 && now < periodBegin) || (periodEnd != 0 && now > periodEnd))
    {
        link = periodLink;
        return true;
    }
    return false;
}

bool Study::CheckTimeOut(double start, String& link) const
{
    if (timeOutSeconds == 0 || start == 0)
        return false;
    // Days become whole seconds, cut down: with a limit of 600, an elapsed 599.9 counts as 599 and
    // passes, while 600 is timed out.
    const double seconds = std::trunc((OnlineLimitsNow() - start) * 86400.0);
    if (seconds < timeOutSeconds)
        return false;
    link = timeOutLink;
    return true;
}

int Study::GetTimeOut(double start) const { return timeOutSeconds != 0 && start != 0 ? timeOutSeconds : 0; }

bool Study::CheckQuota(int observation, String& link) const
{
    return database && quota.IsExceeded(*database, observation, link);
}

bool Study::IsHostedExpired() const { return expiry != 0 && OnlineLimitsNow() >= expiry; }

bool Study::IsHostedLimitReached() const
{
    return maxReplies > 0 && database && maxReplies < database->GetRecordCount();
}

void Study::ReadHostedLimits(const String& reply)
{
    // Cleared before parsing, so an unreadable reply leaves no host limits or signatures instead
    // of outdated ones.
    maxReplies = 0;
    expiry = 0;
    signatures.RemoveAll();
    BufferInputStream input(reply);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return;
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
        if (!reader.GetEndName().IsEmpty())
            return;
    if (!reader.EnterElement("root"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String name = reader.GetStartName();
        if (name == "values")
        {
            ReadHostedValues(reader, *this);
            // ReadHostedValues takes only attributes, so the element itself is still to be passed
            // before the next one is read.
            reader.SkipElement();
        }
        else if (name == "signature" && reader.EnterElement("signature"))
            ReadHostedSignatures(reader, *this);
        else if (!name.IsEmpty())
            reader.SkipElement();
    }
}

// Case and accents are ignored, so "fr" finds the entry "FR...". An unknown code falls back once
// to "EN"; the test on "EN" itself ends the recursion with an empty text.
String Study::GetSignature(const String& code) const
{
    const String wanted = code.ToLowerNoAccents();
    for (const String* entry : signatures)
        if (entry->Left(2).ToLowerNoAccents() == wanted)
            return entry->MidToEnd(2);
    if (code.Compare("EN", false) != 0)
        return GetSignature("EN");
    return String();
}

void Study::SetAccessLevel(int level, int mode, const String& password)
{
    if (!OnlineLimitsValidLevel(level))
        return;
    // Level 2 is the bit of value 4. The range check has to come first, because the level also
    // indexes accessPasswords.
    const int bit = 1 << level;
    if (mode == 0)
    {
        accessMask &= ~bit;
        accessPasswords[level].Clear();
        return;
    }
    // Only mode 2 with a password stores a hash; any other non-zero mode drops an earlier one, so
    // GetAccessState then gives 1.
    accessMask |= bit;
    if (mode == 2 && !password.IsEmpty())
        accessPasswords[level] = String(platform::HashPassword(password.GetText()).c_str());
    else
        accessPasswords[level].Clear();
}

// Gives 0 for a level that is off or out of range, 1 for one open without a password and 2 for one
// that has a password.
int Study::GetAccessState(int level) const
{
    if (!OnlineLimitsValidLevel(level) || (accessMask & (1 << level)) == 0)
        return 0;
    return accessPasswords[level].IsEmpty() ? 1 : 2;
}

int Study::CheckLogin(int level, const String& typed, bool strict) const
{
    const int state = GetAccessState(level);
    const bool matches = state == 2 && !typed.IsEmpty() &&
                         platform::VerifyPassword(accessPasswords[level].GetText(), typed.GetText());
    // Strict accepts nothing but a matching password: a level that is off or has no password gives
    // 2 here, where the code below gives 0 or 1.
    if (strict)
        return matches ? 1 : 2;
    if (state == 0)
        return 0;
    if (state == 1)
        return 1;
    return matches ? 1 : 2;
}

bool Study::IsPageAllowed(const String& name) const
{
    if (forbiddenPages.IsEmpty())
        return true;
    int start = 0;
    // For "a;b" the entries start at 0 and 2, then start becomes 4, past the length 3, and the
    // loop ends. Names must match exactly, since spaces around an entry are not trimmed.
    while (start <= forbiddenPages.GetLength())
    {
        int end = forbiddenPages.FindChar(';', start);
        if (end < 0)
            end = forbiddenPages.GetLength();
        if (forbiddenPages.Mid(start, end - start) == name)
            return false;
        start = end + 1;
    }
    return true;
}

String Study::GetSendButtonText() const { return saveButtonText.IsEmpty() ? String("Envoyer") : saveButtonText; }

String Study::GetSaveErrorText() const
{
    return saveErrorText.IsEmpty() ? String("Erreur d'enregistrement.") : saveErrorText;
}

/*
 * Leaves the whole import to a fetch from the server: Open passes on the address, user and
 * password, and the result is read through GetQuestionnaire, not as records. The options are split
 * by position, token 1 being the user and token 2 the password, in Open as in the free functions.
 */
#include "import/ImportNetSurvey.h"

namespace {

// The blank-separated tokens of the options.
Strings NetSurveyTokens(const String& options)
{
    Strings tokens;
    Strings parts;
    parts.Split(options.GetText(), ' ');
    for (int i = 0; i < parts.GetCount(); i++)
        if (!parts.GetAt(i).IsEmpty())
            tokens.AddString(parts.GetAt(i));
    return tokens;
}

String NetSurveyAddress(const String& source)
{
    const int length = source.GetLength();
    // Case is ignored: "host/a.NET" gives "host/a".
    return length >= 4 && source.Right(4).Compare(".net", false) == 0 ? source.Left(length - 4) : source;
}

} // namespace

bool ImportNetSurvey::Open(const String& source, const String& options, Strings& tables, String& error,
                           bool& cancelled)
{
    cancelled = false;
    Close();
    const Strings tokens = NetSurveyTokens(options);
    if (!fetch.ImportNetSurvey(NetSurveyAddress(source), tokens.GetAt(1), tokens.GetAt(2), questionnaire, error))
    {
        // Emptied so that a failed fetch leaves no partial result to GetQuestionnaire.
        questionnaire = String();
        return false;
    }
    tables.Add("");
    return true;
}

void ImportNetSurvey::Close()
{
    fetch.DeleteFetchedFiles();
    questionnaire = String();
}

int ImportNetSurvey::ReadFields(const String&, Strings& names, Strings&)
{
    names.Add("");
    return 0;
}

String NetSurveyOptionsWithoutPassword(const String& options)
{
    // "survey anna secret" gives "survey anna"; options without a password keep their tokens.
    const Strings tokens = NetSurveyTokens(options);
    String kept = tokens.GetAt(0);
    if (tokens.GetCount() > 1)
        kept += " " + tokens.GetAt(1);
    return kept;
}

String NetSurveyUser(const String& options) { return NetSurveyTokens(options).GetAt(1); }

bool NetSurveyLacksPassword(const String& options)
{
    const Strings tokens = NetSurveyTokens(options);
    // Exactly two tokens: "survey" alone names no user, so it gives false.
    return tokens.GetCount() == 2;
}

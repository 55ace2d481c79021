#pragma once

#include "import/ImportType.h"
#include "import/NetSurveyFetch.h"

// The engine of a survey installed on a distant server (options "survey",
// the user name and the password): it gives no table to map, one table of
// no name; the fetched questionnaire is the survey itself.
class ImportNetSurvey : public ImportType
{
public:
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
    // Deletes the fetched files.
    void Close() override;
    // One empty name and no record.
    int ReadFields(const String& table, Strings& names, Strings& labels) override;
    void ReadRecord(int, Strings&) override {}
    // The local questionnaire of the last fetch.
    const String& GetQuestionnaire() const { return questionnaire; }

private:
    NetSurveyFetch fetch;
    String questionnaire;
};

// The source options of a survey source without its password ("survey" and
// the user name), as a study keeps them.
String NetSurveyOptionsWithoutPassword(const String& options);

// The user name of survey source options ("survey", user, password).
String NetSurveyUser(const String& options);
// Whether the options name a user but hold no password, as a study keeps them.
bool NetSurveyLacksPassword(const String& options);

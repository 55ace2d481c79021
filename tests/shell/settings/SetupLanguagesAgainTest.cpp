// The study server asks for its study's language on every page, from page
// workers side by side: the languages in force asked again write nothing
// (what follows from them is only read), while a real change, or codes
// changed behind SetLanguages' back, applies everything again.
#include "shell/settings/Setup.h"
#include "shell/settings/SetupStudySettings.h"

#include "core/text/NumberText.h"
#include "shell/datafiles/Languages.h"

#include <gtest/gtest.h>

namespace
{

TEST(SetupLanguagesAgain, TheLanguagesInForceAskedAgainWriteNothing)
{
    ::Setup setup;
    setup.languages = ReadLanguageList(String());
    SetupStudySettings study(setup);
    setup.SetLanguages("FR", "EN");
    ASSERT_EQ(setup.languageDecimalChar, '.');
    // A mark no row gives: whatever writes the languages' values again shows.
    setup.languageDecimalChar = '#';
    struct Case
    {
        const char* step;
        void (*ask)(::Setup& setup, SetupStudySettings& study);
        char expected;
    } cases[] = {
        {"the same codes", [](::Setup& s, SetupStudySettings&) { s.SetLanguages("FR", "EN"); }, '#'},
        {"the study's language in force", [](::Setup&, SetupStudySettings& st) { st.SelectLanguages("EN"); }, '#'},
        {"the survey texts' language in force", [](::Setup&, SetupStudySettings& st) { st.SetSurveyTextLanguage("EN"); },
         '#'},
        {"another language", [](::Setup& s, SetupStudySettings&) { s.SetLanguages("FR", "FR"); }, ','},
        {"back again", [](::Setup& s, SetupStudySettings&) { s.SetLanguages("FR", "EN"); }, '.'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        c.ask(setup, study);
        EXPECT_EQ(setup.languageDecimalChar, c.expected);
        setup.languageDecimalChar = '#';
    }
    // The survey texts' language changed alone: the next ask applies all.
    study.SetSurveyTextLanguage("FR");
    EXPECT_EQ(setup.dataCode, "FR");
    setup.SetLanguages("FR", "EN");
    EXPECT_EQ(setup.languageDecimalChar, '.');
    SetDecimalChars('*', '.');
}

} // namespace

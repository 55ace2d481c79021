/*
 * Checks how a study gathers its languages, loads a translation and picks a text from a list of
 * translations. The fixture gives the study a path in a folder emptied for the test, because
 * translation files are looked for there under the study's name followed by a language code, as in
 * EtudeEN.txt. The tests write such files or change the questionnaire's header, then read the
 * languages, the translation or the chosen text.
 */
#include "study/Study.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace studytest;

namespace
{

class StudyLanguagesTest : public ::testing::Test
{
protected:
    StudyLanguagesTest() : folder(TestFolder("languages"))
    {
        study.path = (folder + "/Etude.hyp").c_str();
        study.SetDatabase(MakeDatabase((folder + "/survey.que").c_str()));
    }

    StudyEnvironment environment;
    std::string folder;
    Study study;
};

} // namespace

TEST_F(StudyLanguagesTest, QuestionnaireLanguagesThenTranslationFilesBesideTheStudy)
{
    study.database->GetHeader().Langue.Set("EN");
    LanguageEntry german;
    german.texts[SlotLanguage] = String("DE");
    study.database->GetHeader().Traductions.push_back(german);
    // German is both in the header and in a file but must be listed once, which makes three
    // languages: EN, then DE from the header's translations, then ES, known from its file alone.
    std::ofstream(folder + "/EtudeES.txt") << "Oui\tSi\r\n";
    std::ofstream(folder + "/EtudeDE.txt") << "Oui\tJa\r\n";
    study.RefreshLanguages();
    ASSERT_EQ(study.languages.GetCount(), 3);
    EXPECT_EQ(ToStdString(study.languages.GetAt(0)), "EN");
    EXPECT_EQ(ToStdString(study.languages.GetAt(1)), "DE");
    EXPECT_EQ(ToStdString(study.languages.GetAt(2)), "ES");

    study.database->GetHeader().Langue.Clear();
    study.RefreshLanguages();
    EXPECT_EQ(ToStdString(study.languages.GetAt(0)), "FR"); // the interface language
}

TEST_F(StudyLanguagesTest, SetLanguageLoadsTheStudysTranslation)
{
    std::ofstream(folder + "/EtudeEN.txt") << "Hommes\tMen\r\n";
    // Starts the count at zero, so the 1 expected below comes from SetLanguage and not from the
    // setup.
    Sheets(study).allInvalidated = 0;
    study.SetLanguage("EN");
    EXPECT_EQ(environment.settings.selected, (std::vector<std::string>{"EN"}));
    EXPECT_EQ(ToStdString(study.languageCode), "EN");
    ASSERT_NE(study.translation, nullptr);
    Profile profile;
    profile.SetName("Hommes");
    EXPECT_EQ(ToStdString(study.DescribeSample(&profile, false)), "Men");
    EXPECT_EQ(Sheets(study).allInvalidated, 1);

    // The same code again only selects the program's text language.
    study.SetLanguage("EN");
    EXPECT_EQ(environment.settings.selected.size(), 2u);
    EXPECT_EQ(Sheets(study).allInvalidated, 1);

    // No EtudePO.txt was written, so the English translation must be dropped rather than kept.
    study.SetLanguage("PO");
    EXPECT_EQ(study.translation, nullptr);
}

TEST_F(StudyLanguagesTest, SurveyMainLanguageComesAfterTheInterfaceLanguage)
{
    study.database->GetHeader().Langue.Set("DE");
    // Place 0 belongs to the interface language and place 2 to the survey's German. As place 0 is
    // empty, Männer is taken; once place 2 is emptied too, the scan from the end stops at Hombres
    // in place 4; a text in place 0 then wins over both.
    LanguageTexts list;
    for (const char* entry : {"", "Men", "Männer", "", "Hombres"})
        list.Add(entry);
    EXPECT_EQ(ToStdString(GetLanguageText(list, study.GetSurvey())), "Männer");
    EXPECT_EQ(ToStdString(GetLanguageText(list, nullptr)), "Hombres"); // the scan from the end
    *list[2] = "";
    EXPECT_EQ(ToStdString(GetLanguageText(list, study.GetSurvey())), "Hombres");
    *list[0] = "Hommes";
    EXPECT_EQ(ToStdString(GetLanguageText(list, study.GetSurvey())), "Hommes");
}

// The translation files are found in the study's folder as File::Exists finds
// a file: whatever the case of its name, never a folder, and one added or
// removed since the folder was last looked at counts at once.
TEST_F(StudyLanguagesTest, TranslationFilesFollowTheFolderWhateverTheirCase)
{
    struct Case
    {
        const char* what;
        const char* make;   // made beside the study before the refresh
        bool folder;        // made as a folder
        bool found;         // EN among the languages
    };
    const Case cases[] = {
        {"the name as the study's", "EtudeEN.txt", false, true},
        {"another case", "ETUDEen.TXT", false, true},
        {"a folder of that name", "EtudeEN.txt", true, false},
        {"nothing", nullptr, false, false},
    };
    // Gives the questionnaire another language, so that EN has to come from the folder.
    study.database->GetHeader().Langue.Set("DE");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both names are removed because they are two files where the file system tells case
        // apart; remove_all also takes a folder and accepts a missing path.
        std::filesystem::remove_all(folder + "/EtudeEN.txt");
        std::filesystem::remove_all(folder + "/ETUDEen.TXT");
        // Looks at the folder while it holds no English file, so a second refresh that reused this
        // result would fail the case.
        study.RefreshLanguages();
        if (c.make && c.folder)
            std::filesystem::create_directory(folder + "/" + c.make);
        else if (c.make)
            std::ofstream(folder + "/" + c.make) << "Oui\tYes\r\n";
        study.RefreshLanguages();
        EXPECT_EQ(study.languages.IndexOf("EN", false) >= 0, c.found);
    }
}

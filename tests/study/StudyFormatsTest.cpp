/*
 * Checks the texts a study makes of values, percentages, samples and paths, and the check of a
 * typed code against a codes file. The table tests run their cases through one method and compare
 * the results as standard strings. In the fixture the environment stands before the study, so the
 * doubles for settings, sheets and printer are installed before the study is built and are still
 * there when it is destroyed.
 */
#include "study/Study.h"

#include "core/MissingValue.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace studytest;

namespace
{

class StudyFormatsTest : public ::testing::Test
{
protected:
    StudyEnvironment environment;
    Study study;
};

} // namespace

TEST_F(StudyFormatsTest, ValuesOfIntegerQuestionsAreRoundedOthersTakeTheDecimals)
{
    Survey survey;
    Question* integer = AddQuestion(survey, TypeNumeric, "N");
    integer->GetRecord().TypeNombre = 1;
    Question* real = AddQuestion(survey, TypeNumeric, "R");
    real->GetRecord().TypeNombre = 3;
    real->GetRecord().NbDecimales = 2;
    Question* closed = AddQuestion(survey, TypeClosed, "C", "a;b");
    // An integer question rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and 3e9
    // must come out whole although it does not fit in 32 bits. A closed or null question takes two
    // decimals, the count a new study starts with. A missing value gives an empty text.
    struct Case
    {
        const Question* question;
        double value;
        const char* text;
    } cases[] = {
        {integer, 2.5, "3"},
        {integer, -2.5, "-3"},
        {integer, 3e9, "3000000000"},
        {integer, 2147483647.0, "2147483647"},
        {integer, -2147483648.0, "-2147483648"},
        {real, 2.5, "2.50"},
        {closed, 1.0, "1.00"},
        {nullptr, 1234.5, "1234.50"},
        {integer, MissingValue, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToStdString(study.FormatValue(c.value, c.question)), c.text);
    }
    EXPECT_EQ(ToStdString(study.FormatPercent(12.34)), "12.3%");
}

TEST_F(StudyFormatsTest, DescriptionsOfSamplesAndTitles)
{
    EXPECT_EQ(ToStdString(study.DescribeSample(nullptr, false)), "Echantillon total");
    Profile unnamed;
    EXPECT_EQ(ToStdString(study.DescribeSample(&unnamed, false)), ToStdString(Literal("Indéfini")));
    study.path = "/etudes/Satisfaction.hyp";
    EXPECT_EQ(ToStdString(study.GetTitle()), "Satisfaction");
    EXPECT_EQ(ToStdString(study.GetTitleWithFolder()), "Satisfaction (/etudes)");
    study.onlineName = "satis";
    EXPECT_EQ(ToStdString(study.GetOnlineName()), "satis");
}

TEST_F(StudyFormatsTest, PathsWithoutRootStayAndOthersBecomeRelative)
{
    study.path = "/etudes/a/Etude.hyp";
    // With the study in /etudes/a, the third path loses its first ten characters and becomes
    // images/logo.png; the one in /ailleurs lies outside that folder and is kept whole.
    struct Case
    {
        const char* path;
        const char* stored;
    } cases[] = {
        {"images\\logo.png", "images\\logo.png"},
        {"logo.png", "logo.png"},
        {"/etudes/a/images/logo.png", "images/logo.png"},
        {"/ailleurs/logo.png", "/ailleurs/logo.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ToStdString(study.MakeRelativePath(c.path, false)), c.stored);
    }
}

TEST_F(StudyFormatsTest, ResolvedPathsAreFoundBesideTheStudy)
{
    const std::string folder = TestFolder("resolve");
    std::ofstream(folder + "/codes.txt") << "A=Alpha\r\n";
    study.path = (folder + "/Etude.hyp").c_str();
    EXPECT_EQ(ToStdString(study.ResolvePath("codes.txt", false)), folder + "/codes.txt");
    // An absent file still resolves to a place beside the study, although FindMediaFile of the
    // settings double returns an empty text for it.
    EXPECT_EQ(ToStdString(study.ResolvePath("absent.txt", false)), folder + "/absent.txt");
    EXPECT_EQ(ToStdString(study.ResolvePath("/x/y.txt", false)), "/x/y.txt");
    Strings files;
    std::int64_t total = 0;
    study.SetDatabase(MakeDatabase((folder + "/survey.que").c_str()));
    Question* code = AddQuestion(*study.database, TypeCode, "Code");
    code->GetRecord().FichierCodes.Set("codes.txt");
    study.CollectFiles(files, total);
    ASSERT_EQ(files.GetCount(), 1);
    // The total is the size of codes.txt in bytes: seven characters for A=Alpha and two for the
    // line end.
    EXPECT_EQ(total, 9);
}

TEST_F(StudyFormatsTest, CodesMissingFromTheCodesFileAreRefused)
{
    const std::string folder = TestFolder("codes");
    std::ofstream(folder + "/codes.txt") << "A=Alpha\r\nB=Beta\r\n";
    study.SetDatabase(MakeDatabase((folder + "/survey.que").c_str()));
    Question* code = AddQuestion(*study.database, TypeCode, "Code");
    code->GetRecord().FichierCodes.Set("codes.txt");
    code->GetRecord().NbCarCode = 2; // codes of one character
    Question* free = AddQuestion(*study.database, TypeCode, "Libre");
    free->GetRecord().NbCarCode = 2;
    struct Case
    {
        const Question* question;
        const char* text;
        // With 1 the code must be in the codes file, so Z is refused; with 0 the same Z passes. An
        // empty answer passes even with 1, and so does Z for the question without a codes file.
        int option;
        bool accepted;
    } cases[] = {{code, "A", 1, true}, {code, "Z", 1, false}, {code, "Z", 0, true}, {code, "", 1, true},
                 {free, "Z", 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Made anew for each case, since an accepted answer must leave the message empty.
        String message;
        EXPECT_EQ(study.ValidateAnswer(*c.question, 0, c.text, -1, c.option, message), c.accepted);
        EXPECT_EQ(ToStdString(message), c.accepted ? "" : "Ce code est absent de la liste des codes.");
    }
}

/*
 * Evaluates member expressions such as Q1.Mode or [Age].Moyenne against small surveys and compares
 * both the value and the error code. Most tests build a survey, wrap it in a QuorinBasicVariables
 * table and hand a list of cases to Check, which moves the table to each case's record before
 * evaluating. The survey and the statistics are passed to the table by address, so they are
 * declared first and outlive it. Results read as a type digit, a colon and the value: 1 for whole
 * numbers, 2 for reals, 3 for texts. Tests that need a code dictionary write it to a temporary
 * folder and delete it afterwards.
 */
#include "core/Service.h"
#include "core/text/StdString.h"
#include "script/language/BasicErrors.h"
#include "script/study/QuorinBasicVariable.h"
#include "script/study/StudyScriptHooks.h"
#include "stats/hooks/MediaFiles.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace studytest;

namespace
{

// One expression evaluated at one record, where -1 stands for no current record. The expected
// value is compared only when error is 0, so failing cases leave it empty.
struct Case
{
    int record;
    const char* expression;
    const char* expected;
    int error;
};

void Check(QuorinBasicVariables& table, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        table.Reset(nullptr, c.record);
        // Starting from -1, which no case expects, makes an evaluation that never sets the error
        // fail.
        int error = -1;
        // Expression and expected value both go through Literal, so accented member names and
        // labels are converted the same way on each side.
        std::string value = Evaluate(table, ToStdString(Literal(c.expression)).c_str(), &error);
        EXPECT_EQ(error, c.error);
        if (c.error == 0)
        {
            EXPECT_EQ(value, ToStdString(Literal(c.expected)));
        }
    }
}

} // namespace

TEST(QuestionMembers, AnswerMembers)
{
    StudySurvey s;
    // These scores make a and c the quiz answer, while b with score 0 is left out. Multiple
    // answers keep the order in which they were given, hence "b ; a" for record 1.
    SetScores(*s.q5, {2, 0, 1});
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, false);
    Check(table, {
                     {0, "Q1.Libellé", "3:Q1", 0},
                     {0, "Q1.Label", "3:Q1", 0},
                     {0, "Q1.Modalités", "3:a ; b ; c", 0},
                     {1, "Q5.Chaîne", "3:b ; a", 0},
                     {0, "Q5.Nombre", "2:2", 0},
                     {0, "Q5.NbRéponsesPossibles", "1:4", 0},
                     {0, "Q5.RéponseQuiz", "3:a ; c", 0},
                     {0, "Q5.NbRéponsesEffectives", "1:2", 0},
                     {3, "Q5.NbRéponsesEffectives", "1:0", 0},
                     {4, "Q1.EstNonRéponse", "1:1", 0},
                     {-1, "Q1.Nombre", "1:0", 0},
                     {0, "Q1.CatCode", "", BasicErrorNoSuchMember},
                     {0, "Q1.Inconnu", "", BasicErrorNoSuchMember},
                     {0, "Enquête.Titre", "3:", 0},
                     {0, "Enquête.Autre", "", BasicErrorNoSuchMember},
                 });
    table.Reset(nullptr, 0);
    // Observation follows viewRecord rather than the current record: record 2 answers b, whereas
    // record 0 would have given a.
    table.viewRecord = 2;
    EXPECT_EQ(Evaluate(table, "Q1.Observation"), "3:b");
}

TEST(QuestionMembers, StatisticMembers)
{
    StudySurvey s;
    // Age has four values with sum 122, so the mean is 30.5, and the 50th percentile lies midway
    // between 20 and 35, at 27.5. The filter Q1 = 1 keeps the first two records, whose mean is
    // also 27.5. Q1.Pourcentage(1) is 2 of 5 records, or 40, and the response rate is 4 of 5, or
    // 80. A filter that no record meets gives a rate of 0 instead of an error.
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    // Q1 = 1 1 2 3 0, Q2 = 1 3 2 1 1, Age = 20 35 - 50 17
    Check(table, {
                     {0, "[Age].Minimum", "2:17", 0},
                     {0, "[Age].Maximum", "2:50", 0},
                     {0, "[Age].Moyenne", "2:30.5", 0},
                     {0, "[Age].Somme", "2:122", 0},
                     {0, "[Age].Moyenne(\"Q1 = 1\")", "2:27.5", 0},
                     {0, "[Age].NbValeurs", "1:4", 0},
                     {0, "[Age].Percentile(50)", "2:27.5", 0},
                     {0, "Q1.Mode", "3:a", 0},
                     {0, "Q1.Mode(2)", "3:b", 0},
                     {0, "Q1.Valeurs", "3:a ; b ; c", 0},
                     {0, "Q1.Effectif", "2:4", 0},
                     {0, "Q1.Effectif(1)", "2:2", 0},
                     {0, "Q1.Effectif(\"a;b\")", "2:3", 0},
                     {0, "Q1.Effectif(\"b\")", "2:1", 0},
                     {0, "Q1.Effectif(\"a\", \"Q2 = 1\")", "2:1", 0},
                     {0, "Q1.Pourcentage(1)", "2:40", 0}, // over every record counted
                     {0, "Q1.Pourcentage(4)", "", BasicErrorRankOutOfRange},
                     {0, "Q1.Effectif(\"z\")", "", BasicErrorRankOutOfRange},
                     {0, "Q1.TauxRéponse", "2:80", 0},
                     {0, "Q1.TauxRéponse(\"Q1 = 9 Ou Q1 <> Q1\")", "2:0", 0},
                     {0, "Q1.Moyenne", "", BasicErrorNoSuchMember},
                     {0, "Q1.Pourcentage", "", BasicErrorNoSuchMember},
                     {0, "Q1.Corrélation(\"Q1\")", "", BasicErrorNoSuchMember},
                     {0, "Q1.Corrélation(\"Q9\")", "", BasicErrorNoSuchMember},
                 });
    table.Reset(nullptr, 0);
    int error = -1;
    // Only the type is checked here: correlating two different closed questions gives a real
    // number, while the cases above show that the question itself or an unknown name is an error.
    std::string chi = Evaluate(table, Literal("Q1.Corrélation(\"Q2\")").ToUTF8().FromUTF8().GetText(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(chi.substr(0, 2), "2:");
}

// With no answers there is no most frequent category, and the member returns an empty text without
// raising a rank error.
TEST(QuestionMembers, ModeWithNoAnswerIsEmpty)
{
    Survey survey;
    survey.SetRecordCount(3);
    AddQuestion(survey, TypeClosed, "Vide", "a;b");
    Statistics statistics;
    QuorinBasicVariables table(&survey, &statistics, nullptr, 1, true);
    table.Reset(nullptr, 0);
    int error = -1;
    EXPECT_EQ(Evaluate(table, "Vide.Mode", &error), "3:");
    EXPECT_EQ(error, 0);
}

TEST(QuestionMembers, RankSharesTheSmallestRankAmongEqualValues)
{
    Survey survey;
    survey.SetRecordCount(3);
    Question* x = AddQuestion(survey, TypeNumeric, "X");
    SetNumbers(*x, {5, 7, 7});
    // Ranks are worked out from the survey's own values, so this table does without a Statistics
    // object.
    QuorinBasicVariables table(&survey, nullptr, nullptr, 1, true);
    // A rank is one more than the number of values strictly ahead. Ascending, 5 is first and both
    // 7s are second; descending, both 7s are first and 5 is third, so rank 2 is skipped.
    const char* ascending[] = {"1:1", "1:2", "1:2"};
    const char* descending[] = {"1:3", "1:1", "1:1"};
    for (int r = 0; r < 3; r++)
    {
        SCOPED_TRACE(r);
        table.Reset(nullptr, r);
        EXPECT_EQ(Evaluate(table, "X.Rang"), ascending[r]);
        EXPECT_EQ(Evaluate(table, "X.Rang(-1)"), descending[r]);
    }
    // Without a current record the rank is 0, which no real record can have.
    table.Reset(nullptr, -1);
    EXPECT_EQ(Evaluate(table, "X.Rang"), "1:0");
}

namespace
{

// Finds media files by name in one fixed folder, ignoring the second argument. A missing file
// gives an empty String.
class FolderLookup : public MediaFileLookup
{
public:
    explicit FolderLookup(std::string folder) : folder(std::move(folder)) {}
    String FindMediaFile(const String& name, const String&) const override
    {
        std::string path = folder + "/" + ToStdString(name);
        return std::filesystem::exists(path) ? String(path.c_str()) : String();
    }
    std::string folder;
};

} // namespace

TEST(QuestionMembers, CatCodeMasksAndLooksUpTheDictionary)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "study_catcode";
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the text is on disk before anything reads the
        // file.
        std::ofstream out(folder / "codes.txt");
        out << "AB=Alpha=Premier\nAC=Gamma=Second\n";
    }
    FolderLookup lookup(folder.string());
    // The service keeps the address of lookup, which is declared first and so is destroyed after
    // it is uninstalled.
    ScopedService<MediaFileLookup> installed(&lookup);
    Survey survey;
    survey.SetRecordCount(2);
    Question* code = AddQuestion(survey, TypeCode, "C");
    code->GetRecord().NbCarCode = 40;
    code->GetRecord().FichierCodes.Set("codes.txt");
    code->SetValueText(0, "AXB", -1);
    Statistics statistics;
    QuorinBasicVariables table(&survey, &statistics, nullptr, 1, true);
    // The mask "1;3" keeps characters 1 and 3 of "AXB", giving the key AB. Column 1 of its line is
    // Alpha, column 2 is Premier, and asking for a third returns the key itself. Without a mask
    // AXB is not in the dictionary and comes back unchanged, while the unanswered record 1 gives
    // an empty text.
    Check(table, {
                     {0, "C.CatCode(1, \"1;3\")", "3:Alpha", 0},
                     {0, "C.CatCode(2, \"1;3\")", "3:Premier", 0},
                     {0, "C.CatCode(3, \"1;3\")", "3:AB", 0},
                     {0, "C.CatCode(1)", "3:AXB", 0},
                     {0, "C.CatCode(1, \"1;35\")", "3:Alpha", 0}, // position 35 wraps to position 3
                     {1, "C.CatCode(1)", "3:", 0},
                     {0, "[Age].CatCode(1)", "", BasicErrorNoSuchMember},
                 });
    std::filesystem::remove_all(folder);
}

TEST(QuestionMembers, DateMinimumAndMaximumAreTheEarliestAndLatestDatesInTheQuestionsFormat)
{
    StudySurvey s;
    const char* dates[] = {"12/03/2021", "01/02/2020", "", "30/11/2022", "05/06/2021"};
    // Blank entries are skipped so that record 2 stays unanswered.
    for (int r = 0; r < 5; r++)
        if (dates[r][0] != '\0')
            s.date->SetValueText(r, dates[r], -1);
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    // Q1 = 1 keeps records 0 and 1, so the bounds come from 12/03/2021 and 01/02/2020 alone. The
    // last filter keeps nothing, because the only record with Q1 = 3 has Q2 = 1.
    Check(table, {
                     {0, "D.Minimum", "3:01/02/2020", 0},
                     {0, "D.Maximum", "3:30/11/2022", 0},
                     {0, "D.Minimum(\"Q1 = 1\")", "3:01/02/2020", 0},
                     {0, "D.Maximum(\"Q1 = 1\")", "3:12/03/2021", 0},
                     // No date among the records: the substitute of mode 1.
                     {0, "D.Minimum(\"Q1 = 3 Et Q2 = 2\")", "1:0", 0},
                 });
}

TEST(QuestionMembers, CategoryMembersCountCodesThroughTheRulesDictionary)
{
    // The folder name differs from that of the CatCode test, so neither test deletes the other's
    // dictionary.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "study_category_codes";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "codes.txt");
        out << "Code=Nom\nAB=Alpha\nAC=Gamma\n"; // a rules dictionary has a header line
    }
    Survey survey;
    survey.SetRecordCount(3);
    Question* code = AddQuestion(survey, TypeCode, "C");
    code->GetRecord().NbCarCode = 10;
    const char* answers[] = {"AB", "AC", "AB"};
    for (int r = 0; r < 3; r++)
        code->SetValueText(r, answers[r], -1);
    Statistics statistics;
    QuorinBasicVariables table(&survey, &statistics, nullptr, 1, true);
    // A dictionary named but not switched on: the category members switch it on.
    table.rules.codeDictionary = String((folder / "codes.txt").string().c_str());
    // The rules hold the full path of the file, so this test installs no media lookup.
    table.rules.useCodeDictionary = 0;
    // Answers are counted under their dictionary labels: AB occurs twice and AC once, so Alpha has
    // 2, Gamma has 1, and the mode is reported as Alpha rather than AB.
    Check(table, {
                     {0, "C.Effectif(\"Alpha\")", "2:2", 0},
                     {0, "C.Effectif(\"Gamma\")", "2:1", 0},
                     {0, "C.Mode(1)", "3:Alpha", 0},
                 });
    std::filesystem::remove_all(folder);
}

#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

namespace
{

class TabulatedFileTest : public DocumentFixture
{
protected:
    // One column of values under the name "C".
    int TypeOfColumn(const std::vector<std::string>& values)
    {
        std::string file = "C\r\n";
        for (const auto& v : values)
            file += v + "\r\n";
        WriteFile(Path("col.txt"), file);
        SurveyDocument fresh;
        if (!AnalyseTabulatedFile(fresh, Path("col.txt"), settings, options) || fresh.QuestionCount() != 1)
            return -1;
        kind = fresh.Question(0).TypeNombre;
        categories = fresh.Question(0).NbModalites;
        format = fresh.Question(0).Format.Get();
        return fresh.Question(0).Type;
    }
    ExchangeSettings settings;
    TabulatedOptions options;
    int kind = 0;
    int categories = 0;
    std::string format;
};

std::vector<std::string> TabulatedRange(int from, int to, int repeat = 1)
{
    std::vector<std::string> values;
    for (int r = 0; r < repeat; r++)
        for (int i = from; i <= to; i++)
            values.push_back(std::to_string(i));
    return values;
}

} // namespace

TEST_F(TabulatedFileTest, ColumnsDecideTheirTypes)
{
    EXPECT_EQ(5, TypeOfColumn(TabulatedRange(1, 6, 2)));
    EXPECT_EQ(6, categories);
    EXPECT_EQ(4, TypeOfColumn(TabulatedRange(0, 5, 2)));
    EXPECT_EQ(1, TypeOfColumn({"oui", "non", "oui", "nsp"}));
    EXPECT_EQ(6, TypeOfColumn({"a", "b", "c", "d"}));
    EXPECT_EQ(8, TypeOfColumn({"12/05/2020", "13/05/2020", "14/05/2020", "15/05/2020", "16/05/2020"}));
    EXPECT_EQ("jj/mm/aaaa hh:nn:ss", format);
    EXPECT_EQ(4, TypeOfColumn(TabulatedRange(1, 150)));
    EXPECT_EQ(2, kind);
    std::vector<std::string> decimals = TabulatedRange(1, 150);
    decimals.push_back("3,5");
    EXPECT_EQ(4, TypeOfColumn(decimals));
    EXPECT_EQ(GetDefaultNumericFormat(), kind);
    std::vector<std::string> codes = {"c1", "c1"};
    for (int i = 0; i < 120; i++)
        codes.push_back("k" + std::to_string(i));
    EXPECT_EQ(7, TypeOfColumn(codes));
}

TEST_F(TabulatedFileTest, GroupingMakesOneMultipleQuestion)
{
    WriteFile(Path("g.txt"), "Q1\tQ2\tQ3\tAGE\r\na\tb\ta\t1\r\nb\tc\ta\t2\r\n");
    options.grouping = true;
    SurveyDocument fresh;
    ASSERT_EQ(1, AnalyseTabulatedFile(fresh, Path("g.txt"), settings, options));
    ASSERT_EQ(2, fresh.QuestionCount());
    EXPECT_EQ("Q1", std::string(fresh.Question(0).Variable.Get()));
    EXPECT_EQ(2, fresh.Question(0).Type);
    EXPECT_EQ(3, fresh.Question(0).MaxReponses);
    EXPECT_EQ(3, fresh.Question(0).NbModalites);
    EXPECT_EQ("AGE", std::string(fresh.Question(1).Variable.Get()));
}

TEST_F(TabulatedFileTest, StartLineAndExtraFields)
{
    WriteFile(Path("s.txt"), "titre\r\nvide\r\nA\tB\r\n1\tx\r\n2\ty\tz\r\n");
    options.startLine = 3;
    std::filesystem::create_directories(Path("new"));
    ASSERT_EQ(1, AnalyseTabulatedFile(doc, Path("s.txt"), settings, options));
    ASSERT_EQ(3, doc.QuestionCount());
    EXPECT_EQ("A", std::string(doc.Question(0).Variable.Get()));
    EXPECT_EQ("VARIABLE_3", std::string(doc.Question(2).Variable.Get()));
    ASSERT_EQ(1, CreateSurveyFromTabulatedFile(doc, Path("s.txt"), Path("new/new.que"), settings, options));
    EXPECT_EQ(2, doc.observationCount);
    EXPECT_TRUE(std::filesystem::exists(Path("new/new.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("new/new.tmp")));
    GetOpenAnswerText(doc, 1, 1);
    EXPECT_EQ("y", doc.openAnswers.current);
}

// The second pass over the file shows its wait dialog, advanced at each line
// by the kilobytes read, up to the file's size.
TEST_F(TabulatedFileTest, TheValuesPassShowsTheWaitDialogInKilobytes)
{
    std::string file = "A\tB\r\n";
    for (int line = 0; line < 40; line++)
        file += std::to_string(line) + "\t" + std::string(100, 'x') + "\r\n";
    WriteFile(Path("kb.txt"), file);
    RecordedPassProgress progress;
    ScopedService<PassProgress> installed(&progress);
    SurveyDocument fresh;
    ASSERT_EQ(1, AnalyseTabulatedFile(fresh, Path("kb.txt"), settings, options));
    const int kilobytes = static_cast<int>(file.size() / 1024);
    ASSERT_EQ(43u, progress.log.size());
    EXPECT_EQ("open Analyse du fichier...", progress.log.front());
    EXPECT_EQ("0/" + std::to_string(kilobytes), progress.log[1]);
    EXPECT_EQ(std::to_string(kilobytes) + "/" + std::to_string(kilobytes), progress.log[41]);
    EXPECT_EQ("close", progress.log.back());
    int previous = 0;
    for (std::size_t i = 1; i + 1 < progress.log.size(); i++)
    {
        const int done = std::stoi(progress.log[i]);
        EXPECT_LE(previous, done) << progress.log[i];
        previous = done;
    }
}

// The words the opening writes into the new survey (the default name of an
// unnamed column, the survey's title) are printed ones: in the paper language.
TEST_F(TabulatedFileTest, TheNewSurveysWordsFollowThePaperLanguage)
{
    WriteFile(Path("p.txt"), "A\t\r\n1\t2\r\n");
    std::filesystem::create_directories(Path("new"));
    const std::string savedIni = Paths().quorinIniPath;
    const LanguageState languages = Languages();
    ResetLanguages();
    WriteFile(Path("QuorinEN.txt"), "h\r\n\"VARIABLE_#\"\tFIELD_#\r\n"
                                    "\"Donn\xE9" "es provenant du fichier '#'\"\tData from the file '#'\r\n");
    WriteFile(Path("quorin.ini"), "[FICHIERS]\r\nQuorinEN=" + Path("QuorinEN.txt") + "\r\n");
    Paths().quorinIniPath = Path("quorin.ini");
    FreeTranslationTables();
    Languages().paperTableLanguage = 1; // the English table
    const int analysed = AnalyseTabulatedFile(doc, Path("p.txt"), settings, options);
    const int created = analysed ? CreateSurveyFromTabulatedFile(doc, Path("p.txt"), Path("new/p.que"), settings, options) : 0;
    Languages() = languages;
    FreeTranslationTables();
    Paths().quorinIniPath = savedIni;
    ASSERT_EQ(1, created);
    ASSERT_EQ(2, doc.QuestionCount());
    EXPECT_EQ("FIELD_2", std::string(doc.Question(1).Variable.Get()));
    EXPECT_EQ("Data from the file 'p.txt'", std::string(doc.questionnaire.Titre.Get()));
}

TEST_F(TabulatedFileTest, ALineTooLongIsRefused)
{
    WriteFile(Path("long.txt"), "A\r\n" + std::string(128001, 'x') + "\r\n");
    SurveyDocument fresh;
    EXPECT_EQ(0, AnalyseTabulatedFile(fresh, Path("long.txt"), settings, options));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("La ligne 2 est trop longue (128001 caract\xE8res) : le fichier ne peut pas \xEAtre ouvert.", messages.shown[0]);
}

// A shifted row of a file opened as a new survey is put to the user, as the
// import into an open survey does: "Annuler" creates nothing.
TEST_F(TabulatedFileTest, AShiftedRowIsAskedAboutAndCancellingCreatesNothing)
{
    WriteFile(Path("shift.txt"), "A\tB\tC\r\n1\t2\t3\r\n4\t5\r\n6\t7\t8\r\n");
    std::filesystem::create_directories(Path("new"));
    ASSERT_EQ(1, AnalyseTabulatedFile(doc, Path("shift.txt"), settings, options));
    ASSERT_EQ(3, doc.QuestionCount());
    platform::ClearMessageBoxLog();
    platform::QueueMessageBoxAnswer(platform::IDCANCEL);
    EXPECT_EQ(0, CreateSurveyFromTabulatedFile(doc, Path("shift.txt"), Path("new/new.que"), settings, options));
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].text.find("La r\xE9ponse n\xB0 3 comporte 2 variable/colonne(s) au lieu des 3 "
                                                  "\xE0 importer."))
        << log[0].text;
    EXPECT_FALSE(std::filesystem::exists(Path("new/new.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("new/new.rep")));
}

// The file of R's write.csv (UTF-8, LF line ends, quoted names and texts, a
// separator and a line break inside quotes) opened as a new survey: the
// names and texts as R reads them, in the survey's code page.
TEST_F(TabulatedFileTest, AFileWrittenByROpensAsTheSurveyRReads)
{
    WriteFile(Path("r.csv"), "\"\",\"nom\",\"l\"\"avis\",\"age\",\"ville\"\n"
                             "\"1\",\"Dupont, Jean\",\"Tr\xC3\xA8s bien;\n\xC3\xA0 revoir\",34,\"Orl\xC3\xA9" "ans\"\n"
                             "\"2\",\"\xC3\x89lodie \"\"Lili\"\" Martin\",\"ok\",NA,\"Besan\xC3\xA7on\"\n"
                             "\"3\",\"Zo\xC3\xAB\",\"Mauvais, dit-il\",27.5,\"\xE4\xB8\xAD\xE5\xB1\xB1\"\n");
    settings.fieldSeparator = ',';
    std::filesystem::create_directories(Path("new"));
    ASSERT_EQ(1, AnalyseTabulatedFile(doc, Path("r.csv"), settings, options));
    ASSERT_EQ(5, doc.QuestionCount());
    std::vector<std::string> names;
    for (int q = 0; q < doc.QuestionCount(); q++)
        names.push_back(doc.Question(q).Variable.Get());
    EXPECT_EQ(names, (std::vector<std::string>{"VARIABLE_1", "nom", "l\"avis", "age", "ville"}));
    platform::ClearMessageBoxLog();
    ASSERT_EQ(1, CreateSurveyFromTabulatedFile(doc, Path("r.csv"), Path("new/new.que"), settings, options));
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << platform::GetMessageBoxLog()[0].text;
    ASSERT_EQ(3, doc.observationCount);
    struct Cell
    {
        int question, observation;
        const char* text;
    };
    const Cell cells[] = {
        {1, 0, "Dupont, Jean"}, {1, 1, "\xC9lodie \"Lili\" Martin"}, {2, 0, "Tr\xE8s bien;\r\n\xE0 revoir"}, // the survey's texts break lines with CR LF
        {2, 2, "Mauvais, dit-il"}, {4, 0, "Orl\xE9" "ans"}, {4, 2, "??"},
    };
    for (const Cell& c : cells)
    {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(6, doc.Question(c.question).Type);
        GetOpenAnswerText(doc, c.question, c.observation);
        EXPECT_EQ(c.text, doc.openAnswers.current);
    }
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("2 caract\xE8re(s)")) << messages.shown.back();
    EXPECT_NE(std::string::npos, messages.shown.back().find("U+4E2D, U+5C71")) << messages.shown.back();
}

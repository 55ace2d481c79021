#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "core/que/QuestionnaireRecords.h"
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

TEST_F(TabulatedFileTest, ALineTooLongIsRefused)
{
    WriteFile(Path("long.txt"), "A\r\n" + std::string(128001, 'x') + "\r\n");
    SurveyDocument fresh;
    EXPECT_EQ(0, AnalyseTabulatedFile(fresh, Path("long.txt"), settings, options));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("La ligne 2 est trop longue (128001 caract\xE8res) : le fichier ne peut pas \xEAtre ouvert.", messages.shown[0]);
}

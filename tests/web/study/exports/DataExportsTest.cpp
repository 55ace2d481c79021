/*
 * Checks the CSV, tab-separated, record card and template exports byte for byte over one small
 * survey. The fixture builds three records and four questions in memory; Table chooses the
 * variables, records and text mode, and Csv runs the writer into a String. Expected texts are
 * UTF-8 behind the byte order mark, while the survey's own texts are single-byte, so conversion is
 * tested along the way.
 */
#include "core/io/OutputStream.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "web/study/exports/DataExports.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

constexpr char Bom[] = "\xEF\xBB\xBF";

// Three records: Q1 single "a;b;c", Multi multiple over 3 positions
// "a;b;c;d;e", Comment text, Age numeric.
class DataExportsTest : public ::testing::Test
{
protected:
    DataExportsTest()
    {
        survey.SetRecordCount(3);
        q1 = AddQuestion(survey, TypeClosed, "Q1", "a;b;c");
        multi = AddQuestion(survey, TypeMultiple, "Multi", "a;b;c;d;e", 3);
        comment = AddQuestion(survey, TypeText, "Comment");
        age = AddQuestion(survey, TypeNumeric, "Age");
        // Codes count from 1 and 0 means no answer: Q1 reads b, nothing, c. Multi has b and e in
        // record 0, nothing in record 1, and an empty first position before a in record 2.
        SetCodes(*q1, {2, 0, 3});
        SetCodeLists(*multi, {{2, 5, 0}, {}, {0, 1}});
        comment->SetValueText(0, "ligne un\r\nligne deux", -1);
        SetNumbers(*age, {20.4, 35, 17});
    }

    std::string Csv(char separator, const VariablesExport& table)
    {
        String bytes;
        BufferOutputStream out(bytes);
        WriteVariablesCSV(out, separator, table);
        // The length is passed explicitly, so a zero byte in the output would show up in the
        // comparison instead of cutting the text short.
        return std::string(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
    }
    VariablesExport Table(std::vector<const Question*> variables, std::vector<int> records, int mode = ItemLabels)
    {
        VariablesExport table;
        table.variables = std::move(variables);
        table.records = std::move(records);
        table.style.mode = mode;
        return table;
    }

    Survey survey;
    Question* q1 = nullptr;
    Question* multi = nullptr;
    Question* comment = nullptr;
    Question* age = nullptr;
};

} // namespace

TEST(ExportSeparatorTest, FollowsSepElseTheDecimalCharacter)
{
    struct Case { const char* sep; char decimal; char expected; };
    // An empty sep falls back on the decimal character: a decimal comma gives ';', since ',' would
    // split numbers, and a point gives ','. Otherwise the first character of sep wins, so "|x"
    // gives '|'.
    const Case cases[] = {{"", '.', ','}, {"", ',', ';'}, {";", '.', ';'}, {"|x", ',', '|'}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.sep) + " " + c.decimal);
        EXPECT_EQ(ExportSeparator(c.sep, c.decimal), c.expected);
    }
}

TEST_F(DataExportsTest, CsvStartsWithTheMarkAndEndsLinesWithCrLf)
{
    // Records are passed counting from 0 but numbered from 1 in the file, so 0 and 2 appear as 1
    // and 3. Age 20.4 is written as 20.
    EXPECT_EQ(Csv(';', Table({q1, age}, {0, 2})),
              std::string(Bom) + "N\xC2\xB0;Q1;Age\r\n1;b;20\r\n3;c;17\r\n");
}

TEST_F(DataExportsTest, ValueTextsByMode)
{
    struct Case { const Question* question; int record; int mode; const char* expected; };
    const Case cases[] = {
        {multi, 0, ItemLabels, "b ; e"},  // the empty third position dropped
        {multi, 0, ItemCodes, "2 ; 5"},
        {multi, 2, ItemLabels, "- ; a"},  // an empty position before an answer
        {multi, 1, ItemLabels, ""},       // no answer
        {q1, 1, ItemLabels, ""},
        {q1, 0, ItemValues, "b"},         // values only for scales
        {comment, 0, ItemLabels, "ligne un  ligne deux"},
        {age, 0, ItemLabels, "20"},
        {age, 7, ItemLabels, ""},         // outside the survey
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.question->GetName().GetText()) + " " + std::to_string(c.record));
        ValueTextStyle style;
        style.mode = c.mode;
        const String text = ExportValueText(*c.question, c.record, style);
        EXPECT_EQ(std::string(text.GetText()), c.expected);
    }
}

TEST_F(DataExportsTest, TextWithALineBreakStaysOnOneCsvLine)
{
    VariablesExport table = Table({comment}, {0});
    table.withNumbers = false;
    // Both bytes of the \r\n become a space, hence the two spaces between the lines.
    EXPECT_EQ(Csv(',', table), std::string(Bom) + "Comment\r\nligne un  ligne deux\r\n");
}

TEST_F(DataExportsTest, LabelsHeaderTakesTheShortLabelFirst)
{
    // Q1 has a short label and shows it; Age has none and falls back to its full label, whose \xE2
    // is written as C3 A2. With no records, the header line stands alone.
    q1->GetRecord().LibelleCourt.Set("Court");
    age->SetLabel("Votre \xE2ge");
    VariablesExport table = Table({q1, age}, {});
    table.withLabels = true;
    EXPECT_EQ(Csv(',', table), std::string(Bom) + "N\xC2\xB0,Court,Votre \xC3\xA2ge\r\n");
}

TEST_F(DataExportsTest, TabTextHasNamesAndTabs)
{
    String bytes;
    BufferOutputStream out(bytes);
    WriteVariablesText(out, Table({q1, multi}, {0}));
    // Unlike the CSV, this form has no record number column, although the table leaves withNumbers
    // at its default.
    EXPECT_EQ(std::string(bytes.GetText()), std::string(Bom) + "Q1\tMulti\r\nb\tb ; e\r\n");
}

TEST_F(DataExportsTest, RecordCardWritesPartThenGroupThenQuestion)
{
    titrerec part;
    part.Libelle.Set("Partie");
    part.Consigne.Set("Lisez");
    // Premiere and Criteres count questions from 0: 1 is Multi, the second question. Both headings
    // therefore come after Q1 and before Multi, the part ahead of the group.
    part.Premiere = 1;
    survey.GetHeader().parts.push_back(part);
    grouperec group;
    group.Libelle.Set("Groupe");
    group.NbCriteres = 2;
    group.Criteres[0] = 1;
    group.Criteres[1] = 2;
    survey.GetHeader().groups.push_back(group);
    String bytes;
    BufferOutputStream out(bytes);
    WriteRecordCardCSV(out, ';', survey, 0, ValueTextStyle());
    // Heading lines have an empty number cell, so numbering runs on across them. "b ; e" is quoted
    // because it contains the separator.
    EXPECT_EQ(std::string(bytes.GetText()), std::string(Bom)
                                                + "\"1. \";Q1;b\r\n"
                                                  "\"\";Partie;Lisez\r\n"
                                                  "\"\";Groupe;\"\"\r\n"
                                                  "\"2. \";Multi;\"b ; e\"\r\n"
                                                  "\"3. \";Comment;ligne un  ligne deux\r\n"
                                                  "\"4. \";Age;20\r\n");
}

TEST_F(DataExportsTest, TemplateTextHeadsEachRunOfTheFirstVariable)
{
    // Records 0 and 1 share code 2 and form one run under "Q1 b"; record 2 has no answer and opens
    // a second run. The template text is repeated for each record, the heading just once per run.
    SetCodes(*q1, {2, 2, 0});
    TemplateExport job;
    job.text = "fiche\r\n";
    job.records = {0, 1, 2};
    job.variables = {q1};
    String bytes;
    BufferOutputStream out(bytes);
    WriteTemplateText(out, job);
    EXPECT_EQ(std::string(bytes.GetText()),
              std::string(Bom) + "Q1 b\r\nfiche\r\nfiche\r\nQ1 Non r\xC3\xA9ponse\r\nfiche\r\n");
}

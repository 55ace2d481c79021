/*
 * Tests the import of delimited text at two levels. ImportText takes its layout from an options
 * string or detects it, then hands out names, labels and records as strings; ImportTextSurvey and
 * OpenSurveyDatabase turn such a file into the questions and records of a DBase. Each test writes
 * its own input into a folder emptied by the fixture. An engine is opened first, then its fields
 * are read, then its records.
 */
#include <gtest/gtest.h>

#include "core/Service.h"
#include "dialogs/ImportText.h"
#include "dialogs/SurveyImport.h"
#include "study/StudyShellValues.h"
#include "survey/DBase.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ImportUtf8(const String& text) { return text.ToUTF8().GetText(); }

std::vector<std::string> ImportList(const Strings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); i++)
        out.push_back(ImportUtf8(list.GetAt(i)));
    return out;
}

class ImportTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("importtext");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Binary mode keeps each "\n" as given, where a text stream on Windows would write "\r\n". The
    // temporary stream is destroyed at the end of its statement, so the file is complete before
    // its path is returned.
    String Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return String(path.string().c_str());
    }

    std::filesystem::path folder;
};

struct DetectionCase
{
    const char* text;
    char separator;
    bool names;
    std::vector<std::string> fieldNames;
    int records;
};

} // namespace

TEST_F(ImportTextTest, DetectionFindsTheSeparatorAndTheNamesLine)
{
    // Without a names line the names are made up and the first line counts as data, which is why
    // "1,2,3" over "4,5,6" gives two records. Leading empty lines are passed over, as the last
    // case shows.
    const DetectionCase cases[] = {
        {"Name;Age\nAnn;34\nBob;51\n", ';', true, {"Name", "Age"}, 2},
        {"1,2,3\n4,5,6\n", ',', false, {"Variable1", "Variable2", "Variable3"}, 2},
        {"Yes No\nYes Maybe\n", ' ', false, {"Variable1", "Variable2"}, 2},
        {"\n\nA\tB\n1\t2\n", '\t', true, {"A", "B"}, 1},
    };
    int n = 0;
    for (const DetectionCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ImportText engine;
        ASSERT_TRUE(engine.Open(Write("d" + std::to_string(n++) + ".txt", c.text), String()));
        EXPECT_EQ(engine.fieldSeparator, c.separator);
        EXPECT_EQ(engine.namesLine, c.names);
        Strings names;
        Strings labels;
        EXPECT_EQ(engine.ReadFields(names, labels), c.records);
        EXPECT_EQ(ImportList(names), c.fieldNames);
    }
}

TEST_F(ImportTextTest, OptionsChooseLinesSeparatorsAndMissingMarks)
{
    // The long line stands between the two data lines, so a reader that stopped at it would find
    // one record instead of two.
    const std::string longLine(40000, 'x');
    const String path = Write("o.txt", "\nAge\tVille\nÂge\tVille de résidence\n-\t.\n" + longLine + "\n--\tParis\n");
    ImportText engine;
    // The second and third numbers say whether there is a names line and a labels line, the fourth
    // is the code of the field separator (9 is the tab), and the characters at the end are the
    // missing-value marks.
    ASSERT_TRUE(engine.Open(path, "1 1 1 9 10 -."));
    Strings names;
    Strings labels;
    EXPECT_EQ(engine.ReadFields(names, labels), 2) << "the long line is skipped";
    EXPECT_EQ(ImportList(labels), (std::vector<std::string>{"Âge", "Ville de résidence"}));
    Strings first;
    engine.ReadRecord(0, first);
    EXPECT_EQ(ImportList(first), (std::vector<std::string>{"", ""})) << "one missing-value character reads empty";
    Strings second;
    // "--" is made of mark characters but is longer than one, so it stays text.
    engine.ReadRecord(1, second);
    EXPECT_EQ(ImportList(second), (std::vector<std::string>{"--", "Paris"}));
    Strings beyond;
    // An index past the last record gives an empty list.
    engine.ReadRecord(2, beyond);
    EXPECT_EQ(beyond.GetCount(), 0);
    EXPECT_EQ(ImportUtf8(engine.GetOptions()), "1 1 1 9 10 -.");

    // No names line but a labels line: the names are made, data from line 2.
    ImportText labelled;
    ASSERT_TRUE(labelled.Open(Write("l.txt", "Sexe\tAge\n1\t20\n2\t30\n"), "1 0 1 9 10"));
    Strings made;
    Strings madeLabels;
    EXPECT_EQ(labelled.ReadFields(made, madeLabels), 2);
    EXPECT_EQ(ImportList(made), (std::vector<std::string>{"Variable1", "Variable2"}));
    EXPECT_EQ(ImportList(madeLabels), (std::vector<std::string>{"Sexe", "Age"}));
    // A fresh engine shows the defaults: a names line, no labels line, tabs between fields and "-"
    // as the only missing mark.
    EXPECT_EQ(ImportUtf8(ImportText().GetOptions()), "1 1 0 9 10 -");
    ImportText signedSeparator;
    // 0xA7 is 167, which a signed char holds as 167 - 256 = -89.
    signedSeparator.fieldSeparator = static_cast<char>(0xA7);
    EXPECT_EQ(ImportUtf8(signedSeparator.GetOptions()), "1 1 0 -89 10 -") << "codes above 127 are negative";
}

TEST_F(ImportTextTest, SurveyFieldsJoinRepeatedColumnsAndGuessTypes)
{
    // Names are compared without case, so the first three columns become one question. The last A
    // stays apart because B lies between it and the first A: six columns, four questions.
    const String path = Write("s.txt", "Q1;q1;Q1;A;B;A\na;;c;1;oui;x\nb;d;;2;non;y\nb;d;;3;oui;y\nb;d;;4;oui;y\nb;d;;5;non;y\n");
    DBase database{File(path), String()};
    ASSERT_TRUE(ImportTextSurvey(database));
    ASSERT_EQ(database.GetQuestionCount(), 4) << "only consecutive equal names merge";
    EXPECT_EQ(ImportUtf8(database.GetQuestion(0)->GetName()), "Q1");
    EXPECT_EQ(database.GetRecordCount(), 5);
    EXPECT_EQ(database.GetQuestion(0)->GetType(), static_cast<unsigned>(TypeMultiple)) << "three columns, several answers";
    EXPECT_EQ(ImportUtf8(database.GetQuestion(0)->GetValueText(0, -1)), "a ; c") << "the empty column adds no answer";
    // Column A holds the numbers 1 to 5 and is guessed numeric, while B repeats "oui" and "non"
    // and becomes a closed question.
    EXPECT_EQ(database.GetQuestion(1)->GetType(), static_cast<unsigned>(TypeNumeric));
    EXPECT_EQ(ImportUtf8(database.GetQuestion(1)->GetValueText(1, -1)), "2");
    EXPECT_TRUE(database.GetQuestion(2)->IsClosed()) << database.GetQuestion(2)->GetType();
    EXPECT_EQ(ImportUtf8(database.GetQuestion(2)->GetValueText(0, -1)), "oui");

    // Imported again into the former questions: their types, no guess.
    DBase again{File(path), String()};
    // The earlier database is passed as the model for the types. The two modalities checked below
    // are "oui" and "non".
    ASSERT_TRUE(ImportTextSurvey(again, &database));
    EXPECT_EQ(again.GetQuestion(2)->GetModalities().GetCount(), 2);
    EXPECT_TRUE(again.GetQuestion(2)->IsClosed());

    DBase missing{File(String((folder / "none.txt").string().c_str())), String()};
    EXPECT_FALSE(ImportTextSurvey(missing));
}

namespace {

// Neutral answers for opening a survey: mode 0, no recompute asked, and requests to show or enable
// something do nothing.
class ImportShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

} // namespace

TEST_F(ImportTextTest, OpeningATextSourceImportsIt)
{
    ImportShellValues values;
    // Declared after the values it points to, so it is destroyed before them.
    ScopedService<StudyShellValues> valuesService{&values};
    const String path = Write("open.txt", "Age\tVille\n20\tParis\n30\tLyon\n");
    DBase database{File(path), String()};
    // The database file is left empty, and the open call then takes the records from the text
    // source and reports this through its last argument.
    database.SetDatabaseFile(File());
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_TRUE(imported);
    EXPECT_EQ(database.GetQuestionCount(), 2);
    EXPECT_EQ(database.GetRecordCount(), 2);
}

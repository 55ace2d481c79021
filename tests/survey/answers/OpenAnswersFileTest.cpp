#include "survey/answers/AnswersFile.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

void BuildTexts(Survey& s)
{
    s.GetHeader().Version = 5000;
    AddQuestion(s, TypeText, "t1");
    AddQuestion(s, TypeClosed, "c", "a;b");
    AddQuestion(s, TypeText, "t2");
    s.SetRecordCount(3);
    s.GetQuestion(0)->SetValueText(0, "a", -1);
    s.GetQuestion(2)->SetValueText(1, "b", -1);
    s.GetQuestion(0)->SetValueText(2, "c", -1);
    s.GetQuestion(2)->SetValueText(2, "d", -1);
}

TEST(OpenAnswersFile, BlocksWithAndWithoutTheMark)
{
    for (bool mark : {false, true})
    {
        SCOPED_TRACE(mark);
        TempFolder dir;
        File file(dir.File("o.que").c_str());
        Survey s;
        BuildTexts(s);
        s.utf8 = mark;
        ASSERT_TRUE(s.WriteDataFile(file));
        std::string expected = std::string(mark ? "\xEF\xBB\xBF" : "") + "a|*|b*c|d*";
        EXPECT_EQ(ReadBytes(dir.File("o.ouv")), expected);
        Survey t;
        BuildTexts(t);
        t.SetRecordCount(0);
        t.utf8 = !mark;
        ASSERT_EQ(t.ReadDataFile(file, false), SurveyReadResult::Read);
        EXPECT_EQ(t.utf8, mark);
        EXPECT_STREQ(t.GetQuestion(0)->GetValueText(0, -1).GetText(), "a");
        EXPECT_STREQ(t.GetQuestion(2)->GetValueText(0, -1).GetText(), "");
        EXPECT_STREQ(t.GetQuestion(2)->GetValueText(1, -1).GetText(), "b");
        EXPECT_STREQ(t.GetQuestion(2)->GetValueText(2, -1).GetText(), "d");
    }
}

TEST(OpenAnswersFile, ReservedCharactersBecomeBlanks)
{
    TempFolder dir;
    File file(dir.File("r.que").c_str());
    Survey s;
    AddQuestion(s, TypeText, "t");
    s.SetRecordCount(1);
    s.GetQuestion(0)->SetValueText(0, "x|y*", -1);
    ASSERT_TRUE(s.WriteDataFile(file));
    EXPECT_EQ(ReadBytes(dir.File("r.ouv")), "x y*");
}

TEST(OpenAnswersFile, ShortAndLongBlocks)
{
    TempFolder dir;
    File file(dir.File("s.que").c_str());
    // First block too few '|', second too many, third missing.
    WriteBytes(dir.File("s.ouv"), std::string("only*p|q|extra*"));
    Survey s;
    AddQuestion(s, TypeText, "t1");
    AddQuestion(s, TypeText, "t2");
    s.SetRecordCount(3);
    s.GetQuestion(0)->SetText(2, "kept");
    s.ReadOpenAnswersFile(file);
    EXPECT_STREQ(s.GetQuestion(0)->GetValueText(0, -1).GetText(), "only");
    EXPECT_STREQ(s.GetQuestion(1)->GetValueText(0, -1).GetText(), "");
    EXPECT_STREQ(s.GetQuestion(1)->GetValueText(1, -1).GetText(), "q");
    EXPECT_STREQ(s.GetQuestion(0)->GetValueText(2, -1).GetText(), "kept");
}

TEST(OpenAnswersFile, SavingOneObservationCreatesTheFile)
{
    TempFolder dir;
    File file(dir.File("n.que").c_str());
    WriteBytes(dir.File("n.que"), "q");
    Survey s;
    s.GetHeader().Version = 5000;
    AddQuestion(s, TypeText, "t1");
    AddQuestion(s, TypeText, "t2");
    s.SetRecordCount(3);
    s.utf8 = true;
    s.GetQuestion(0)->SetText(1, "mid");
    ASSERT_TRUE(s.SaveRecord(file, 1, false, false));
    EXPECT_EQ(ReadBytes(dir.File("n.ouv")), "|*mid|*|*");
    EXPECT_FALSE(s.utf8);
    // The mark of an existing file is kept by the next save.
    WriteBytes(dir.File("n.ouv"), "\xEF\xBB\xBF" "a|b*c|d*e|f*");
    s.GetQuestion(1)->SetText(2, "z");
    ASSERT_TRUE(s.SaveRecord(file, 2, false, false));
    EXPECT_EQ(ReadBytes(dir.File("n.ouv")), "\xEF\xBB\xBF" "a|b*c|d*|z*");
    EXPECT_TRUE(s.utf8);
}

} // namespace

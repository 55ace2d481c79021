#include "survey/answers/AnswersFile.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A file of several megabytes is read in pieces: blocks that straddle the
// pieces, zero bytes anywhere (also across a piece's end) and the mark must
// give the same texts as a file read whole; a last block without its '*'
// still counts, observations beyond the file keep what they had.
TEST(OpenAnswersFile, ALargeFileReadsTheSameInPieces)
{
    for (bool mark : {false, true})
    {
        SCOPED_TRACE(mark);
        TempFolder dir;
        File file(dir.File("g.que").c_str());
        constexpr int Count = 160000;
        std::vector<std::string> first(Count), second(Count);
        std::string bytes = mark ? "\xEF\xBB\xBF" : "";
        for (int o = 0; o < Count; o++)
        {
            first[static_cast<std::size_t>(o)] = std::string(static_cast<std::size_t>(1 + o % 23), static_cast<char>('a' + o % 26));
            second[static_cast<std::size_t>(o)] = o % 7 == 0 ? "" : "n" + std::to_string(o);
            bytes += first[static_cast<std::size_t>(o)] + "|" + second[static_cast<std::size_t>(o)];
            if (o + 1 < Count)
                bytes += "*";
        }
        ASSERT_GT(bytes.size(), std::size_t(2) << 20);
        // Zero bytes at the edges of the first pieces and at a few places within.
        for (std::size_t at : {std::size_t(1) << 20, (std::size_t(1) << 20) + 1, std::size_t(2) << 20, std::size_t(77777)})
            bytes.insert(at, 1, '\0');
        WriteBytes(dir.File("g.ouv"), bytes);
        Survey s;
        AddQuestion(s, TypeText, "t1");
        AddQuestion(s, TypeText, "t2");
        s.SetRecordCount(Count + 1);
        s.GetQuestion(0)->SetText(Count, "beyond");
        s.ReadOpenAnswersFile(file);
        EXPECT_FALSE(s.answersUnread);
        EXPECT_EQ(s.utf8, mark);
        int wrong = 0;
        for (int o = 0; o < Count; o++)
            wrong += !(s.GetQuestion(0)->GetValueText(o, -1) == first[static_cast<std::size_t>(o)].c_str()) ||
                     !(s.GetQuestion(1)->GetValueText(o, -1) == second[static_cast<std::size_t>(o)].c_str());
        EXPECT_EQ(wrong, 0);
        // The last block, without its '*'.
        EXPECT_STREQ(s.GetQuestion(0)->GetValueText(Count - 1, -1).GetText(), first.back().c_str());
        EXPECT_STREQ(s.GetQuestion(0)->GetValueText(Count, -1).GetText(), "beyond");
    }
}

// Blocks of every shape, their separators at every place of the 16 bytes
// the reader looks at together: each text reads as the part of its block
// between its separators, blanks trimmed, missing parts empty and parts
// beyond the text questions dropped.
TEST(OpenAnswersFile, SeparatorsAnywhereSplitTheTextsAsWritten)
{
    TempFolder dir;
    File file(dir.File("p.que").c_str());
    constexpr int Count = 3000;
    auto trimmed = [](std::string t) {
        const char* blanks = " \t\r\n";
        const std::size_t from = t.find_first_not_of(blanks);
        if (from == std::string::npos)
            return std::string();
        return t.substr(from, t.find_last_not_of(blanks) - from + 1);
    };
    std::vector<std::string> expected[2];
    std::string bytes;
    unsigned state = 12345;
    auto next = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int o = 0; o < Count; o++)
    {
        const unsigned parts = next(4); // 1 to 4 parts: too few, as many, too many
        std::string block;
        std::string part[2];
        for (unsigned k = 0; k <= parts; k++)
        {
            std::string text(next(40), 'x');
            for (char& c : text)
                c = next(6) == 0 ? ' ' : static_cast<char>('a' + next(26));
            if (k > 0)
                block += '|';
            block += text;
            if (k < 2)
                part[k] = text;
        }
        bytes += block + "*";
        for (int k = 0; k < 2; k++)
            expected[k].push_back(trimmed(part[k]));
    }
    WriteBytes(dir.File("p.ouv"), bytes);
    Survey s;
    AddQuestion(s, TypeText, "t1");
    AddQuestion(s, TypeText, "t2");
    s.SetRecordCount(Count);
    s.ReadOpenAnswersFile(file);
    int wrong = 0;
    for (int o = 0; o < Count; o++)
        for (int k = 0; k < 2; k++)
            wrong += !(s.GetQuestion(k)->GetValueText(o, -1) == expected[k][static_cast<std::size_t>(o)].c_str());
    EXPECT_EQ(wrong, 0);
}

} // namespace

/*
 * Tests the older questionnaire form, a run of zero-terminated text fields followed by named
 * sections, some of which hold binary data. Writer and reader are first checked apart, against
 * bytes put together by hand with Field and Word, so an error shared by both cannot hide; the last
 * test sends a file through the two. When the older-form calls are used directly, questions must
 * be stored in the header before writing and taken from it after reading.
 */
#include "survey/answers/AnswersFile.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

std::string Field(const char* text)
{
    return std::string(text) + '\0';
}

// Two bytes, low byte first: 9 gives 09 00 and 0xFFFF gives FF FF.
std::string Word(int v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

TEST(OldQuestionnaire, WrittenFieldsAndSections)
{
    Survey s;
    s.GetHeader().Version = 2000;
    s.GetHeader().Titre.Set("Titre");
    AddQuestion(s, TypeDate, "d");
    AddQuestion(s, TypeClosed, "c", "a;b");
    // The writer works from the header, so the questions have to be copied there first.
    s.StoreQuestionsInHeader();
    std::string bytes = s.WriteOlderQuestionnaire(2000);
    std::string head = Field("2000 0 0") + Field("Titre") + Field("") + Field("") + Field("") + Field("2");
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    // A date question has no type part: its theme follows its type.
    std::string date = Field("") + Field("d") + Field("8") + Field("") + Field("") + Field("");
    EXPECT_EQ(bytes.substr(head.size(), date.size()), date);
    // A closed question of type 1 has no maximum between labels and weights.
    std::size_t closed = bytes.find(Field("a ; b"));
    ASSERT_NE(closed, std::string::npos);
    // The labels set as a;b are written as "a ; b", five characters and a zero, so the next field
    // starts 6 bytes on. It already holds the weights.
    EXPECT_EQ(bytes.substr(closed + 6, 6), "32767 ");
    std::size_t attributes = bytes.find(Field("ATTRIBUTS"));
    ASSERT_NE(attributes, std::string::npos);
    // ATTRIBUTS and its zero take 10 bytes, then two questions take 2 bytes each, which puts CACHE
    // at 10 + 4 = 14.
    EXPECT_EQ(bytes.substr(attributes + 10, 4), Word(s.GetQuestion(0)->GetRecord().Attributs) + Word(s.GetQuestion(1)->GetRecord().Attributs));
    EXPECT_EQ(bytes.substr(attributes + 14, 6), Field("CACHE"));
    EXPECT_NE(bytes.find(Field("GROUPES") + Word(0) + Field("BASIC")), std::string::npos);
    // Without data these two sections are left out altogether, while GROUPES is still written with
    // a count of 0.
    EXPECT_EQ(bytes.find(Field("FILTRES")), std::string::npos);
    EXPECT_EQ(bytes.find(Field("OPTIONS")), std::string::npos);
}

TEST(OldQuestionnaire, ReadsSectionsInAnyOrder)
{
    std::string options(1024, '\0');
    options[1] = 1;
    // One group takes 738 bytes, with its name at byte 2. The reader has to consume exactly that
    // many, or it would not find FILTRES after it.
    std::string group(738, '\0');
    std::memcpy(&group[2], "G1", 2);
    std::memcpy(&group[23], "Groupe", 6);
    group[224] = 1;
    group[226] = 1;
    // BASIC comes before ATTRIBUTS here, the reverse of what the writer does. Sections with one
    // entry per question follow question order, so the empty script belongs to age and V = 1 to
    // sexe. Reading ends at FIN: the second ATTRIBUTS, with its nines, must not replace the 0xFFFF
    // read earlier.
    std::string bytes = Field("1500 0 0") + Field("T") + Field("C") + Field("P") + Field("O") + Field("2") +
                        Field("Age") + Field("age") + Field("4") + Field("2 0 120") + Field("th") + Field("") +
                        Field("") + Field("0 0 0 0") + Field("18 65") +
                        Field("Sexe") + Field("sexe") + Field("2") + Field("2") + Field("H ; F") + Field("2") +
                        Field("1 2") + Field("") + Field("") + Field("") + Field("1 2 3") + Field("") +
                        Field("BASIC") + Field("") + Field("V = 1") + Field("OPTIONS") + options +
                        Field("ATTRIBUTS") + Word(0xFFFF) + Word(2) + Field("GROUPES") + Word(1) + group +
                        Field("FILTRES") + Word(0) + Field("FIN") + Field("ATTRIBUTS") + Word(9) + Word(9);
    Survey s;
    ASSERT_EQ(s.ReadOlderQuestionnaire(bytes), SurveyReadResult::Read);
    s.TakeQuestionsFromHeader();
    ASSERT_EQ(s.GetQuestionCount(), 2);
    const QuestionRecord& age = s.GetQuestion(0)->GetRecord();
    EXPECT_EQ(age.TypeNombre, 2);
    EXPECT_EQ(age.MaxNombre, 120);
    EXPECT_EQ(age.Classes[1], 65);
    EXPECT_EQ(age.Attributs, 0xFFFF);
    const QuestionRecord& sexe = s.GetQuestion(1)->GetRecord();
    EXPECT_EQ(sexe.MaxReponses, 2);
    EXPECT_EQ(s.GetQuestion(1)->GetModalityCount(), 2);
    EXPECT_EQ(sexe.weightsPresent, 1);
    QuestionRecord defaults{};
    SetQuestionRecordDefaults(defaults);
    // Three parts: the four numbers stay at their defaults.
    EXPECT_EQ(sexe.NbCarCode, defaults.NbCarCode);
    EXPECT_STREQ(sexe.Basic.value_or(String()).GetText(), "V = 1");
    EXPECT_EQ(s.GetHeader().GroupesActifs, 1);
    ASSERT_EQ(s.GetHeader().groups.size(), 1u);
    EXPECT_STREQ(s.GetHeader().groups[0].Nom.Get(), "G1");
    EXPECT_EQ(s.GetHeader().groups[0].Criteres[0], 1);
    // The count word of 0 is kept as part of the block, hence two bytes and not none.
    EXPECT_EQ(s.filterBlock.size(), 2u);
    EXPECT_EQ(s.optionsBlock.size(), 1024u);
}

// Number fields beyond an int are read as 0, never converted out of range.
TEST(OldQuestionnaire, NumbersBeyondAnIntReadAsZero)
{
    for (const char* number : {"2E67", "-1E300", "4294967296", "nan"})
    {
        SCOPED_TRACE(number);
        // The third number stays a plain 0; the other three positions are checked below. MaxNombre
        // must still read 120, so one bad number does not spoil those after it.
        const std::string four = std::string(number) + " " + number + " 0 " + number;
        std::string bytes = Field("1500 0 0") + Field("T") + Field("C") + Field("P") + Field("O") + Field("1") +
                            Field("Age") + Field("age") + Field("4") + Field((std::string(number) + " 0 120").c_str()) +
                            Field("th") + Field("") + Field("") + Field(four.c_str()) + Field("18 65") + Field("FIN");
        Survey s;
        ASSERT_EQ(s.ReadOlderQuestionnaire(bytes), SurveyReadResult::Read);
        s.TakeQuestionsFromHeader();
        ASSERT_EQ(s.GetQuestionCount(), 1);
        const QuestionRecord& age = s.GetQuestion(0)->GetRecord();
        EXPECT_EQ(age.TypeNombre, 0);
        EXPECT_EQ(age.Calculee, 0);
        EXPECT_EQ(age.NbCarCode, 0);
        EXPECT_EQ(age.Plan, 0);
        EXPECT_EQ(age.MaxNombre, 120);
    }
    // The result is ignored: the check is that reading this fixture comes to an end.
    Survey hostile;
    (void)hostile.ReadOlderQuestionnaire(ReadBytes(std::string(SUITE_FIXTURES_DIR) + "/hostile/que-older-number-overflow.que"));
}

TEST(OldQuestionnaire, VersionOutsideTheRangeIsRefused)
{
    // The first entry has a version but not the two numbers that follow it; the other two have
    // versions outside the accepted range.
    for (const char* version : {"2000", "999 0 0", "3000 0 0"})
    {
        SCOPED_TRACE(version);
        Survey s;
        EXPECT_EQ(s.ReadOlderQuestionnaire(Field(version) + Field("T")), SurveyReadResult::Refused);
    }
}

TEST(OldQuestionnaire, BlocksAreWrittenBackAsRead)
{
    TempFolder dir;
    File file(dir.File("b.que").c_str());
    {
        Survey s;
        s.GetHeader().Version = 2500;
        AddQuestion(s, TypeClosed, "c", "a;b");
        // The two blocks differ in length and in fill byte, so a swap or a shifted read would
        // show.
        s.filterBlock.assign(7940, '\x05');
        s.acceleratorBlock.assign(2551, '\x07');
        ASSERT_TRUE(s.WriteQuestionnaireFile(file, false));
    }
    Survey s;
    ASSERT_EQ(s.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
    EXPECT_EQ(s.GetHeader().Version, 2500);
    EXPECT_EQ(s.filterBlock, std::vector<char>(7940, '\x05'));
    EXPECT_EQ(s.acceleratorBlock, std::vector<char>(2551, '\x07'));
    std::string bytes = ReadBytes(dir.File("b.que"));
    // Eight characters and the closing zero make the 9 bytes compared.
    EXPECT_EQ(bytes.substr(0, 9), Field("2500 0 0"));
}

} // namespace

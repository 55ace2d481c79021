/*
 * Checks how survey description files of several generations are recognised, read and written.
 * Descriptions are built in memory with Add(), turned into bytes or a file, and read back through
 * ReadSurveyFile, whose result code, version, byte order flag and record layout are compared.
 * Other tests work out the lowest version a survey's content requires, open a written file with
 * the main program's reader, and fetch a short summary of a file.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/OlderQuestionnaire.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "core/que/QueCodec.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/io/File.h"
#include "survey/files/DBase.h"
#include "survey/Survey.h"

using namespace quorin;

namespace
{

// Appends a question owned by the description and returns it, so a caller can change one more
// field in the same statement. With 3 categories the labels are "c1;c2;c3", and the first
// question's variable is Q1.
QuestionRecord* Add(QuestionnaireDescription& d, int type, int categories = 0, int numberKind = 2)
{
    QuestionRecord* q = d.AddOwnedQuestion();
    // The defaults come first, since the assignments below replace some of them.
    SetQuestionDefaults(*q);
    q->Type = type;
    q->NbModalites = categories;
    q->TypeNombre = numberKind;
    q->MaxReponses = 1;
    q->NbCarCode = 10;
    std::string labels;
    for (int i = 1; i <= categories; i++)
        labels += (i > 1 ? ";" : "") + std::string("c") + std::to_string(i);
    q->Modalites.Set(labels.c_str());
    q->Variable.Set(("Q" + std::to_string(d.questions.size())).c_str());
    q->Libelle.Set("Question");
    return q;
}

} // namespace

class QuestionnaireFilesTest : public DocumentFixture
{
protected:
    // The reader takes its path from the description, so the bytes are written first and filePath
    // is then pointed at them.
    int ReadFileNamed(const std::string& name, const std::string& bytes, QuestionnaireDescription& d,
                      DescriptionLayout& layout)
    {
        WriteFile(Path(name), bytes);
        d.filePath = String(Path(name).c_str());
        return ReadSurveyFile(d, 0, layout);
    }
};

TEST(QuestionnaireVersions, CheckOlderVersion)
{
    struct Case
    {
        int number, result;
        bool swapped;
    };
    // Numbers below 1000 count as generation 1000 with swapped bytes, 1000 to 1999 as 1000 and
    // 2000 to 2999 as 2000. From 3000 on the result is 0: not an older version.
    const Case cases[] = {{850, 1000, true}, {0, 1000, true}, {1000, 1000, false}, {1999, 1000, false},
                          {2000, 2000, false}, {2500, 2000, false}, {2999, 2000, false}, {3000, 0, false},
                          {3100, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        // Starts as the opposite of the expected value, so a call that leaves the flag alone
        // fails.
        bool swapped = !c.swapped;
        EXPECT_EQ(c.result, CheckOlderVersion(c.number, swapped));
        if (c.result != 0)
        {
            EXPECT_EQ(c.swapped, swapped);
        }
    }
}

TEST_F(QuestionnaireFilesTest, FirstTokenChoosesTheReader)
{
    QuestionnaireDescription keyed;
    Add(keyed, 6);
    keyed.Version = 5108;
    keyed.Titre.Set("Cl\xE9");
    std::string keyedImage = WriteQuestionnaireDescriptionBytes(keyed);
    // The cases rest on this: a keyed file opens with the word Version, an older one with a
    // number.
    ASSERT_EQ(0u, keyedImage.find("Version"));
    QuestionnaireDescription older;
    Add(older, 6);
    older.Titre.Set("Ancien");
    std::string olderImage = WriteOlderSurveyBytes(older, 1010);

    struct Case
    {
        const char* what;
        std::string bytes;
        int result;
        bool swapped;
        const char* title;
    };
    // The older cases replace only the first four characters of the same image, so the leading
    // number alone decides; "850 " is padded to four to keep the body in place. The case without a
    // token gives its length, 5, because the string would otherwise end at the zero byte.
    const Case cases[] = {
        {"keyed", keyedImage, SurveyFileRead, false, "Cl\xE9"},
        {"2500", "2500" + olderImage.substr(4), SurveyFileRead, false, "Ancien"},
        {"850", "850 " + olderImage.substr(4), SurveyFileRead, true, "Ancien"},
        {"3100", "3100" + olderImage.substr(4), SurveyFileNotQuestionnaire, false, ""},
        {"no token", std::string("\t = \0", 5), SurveyFileNotQuestionnaire, false, ""},
        {"a word", "Bonjour tout le monde", SurveyFileNotQuestionnaire, false, ""},
        {"too new", "Version=6000\r\n", SurveyFileTooNew, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuestionnaireDescription d;
        DescriptionLayout layout;
        EXPECT_EQ(c.result, ReadFileNamed("v.que", c.bytes, d, layout));
        EXPECT_EQ(c.swapped, layout.byteSwapped);
        if (c.result == SurveyFileRead)
        {
            EXPECT_STREQ(c.title, d.Titre.Get());
        }
    }
    QuestionnaireDescription missing;
    missing.filePath = String(Path("absent.que").c_str());
    DescriptionLayout layout;
    EXPECT_EQ(SurveyFileMissing, ReadSurveyFile(missing, 0, layout));
}

TEST(QuestionnaireVersions, RequiredVersionByQuestion)
{
    struct Case
    {
        const char* what;
        int type, categories, numberKind, codeLength;
        int need, survey;
    };
    // A question without special needs counts 0, while the survey as a whole still gives 1000.
    // Categories raise the need in steps, as 31, 60 and 120 show, and a code of length 14 needs
    // 4000 where one of 10 needs 3000.
    const Case cases[] = {
        {"plain closed", 1, 5, 2, 10, 0, 1000},
        {"31 categories", 1, 31, 2, 10, 2000, 2000},
        {"60 categories", 1, 60, 2, 10, 4000, 4000},
        {"120 categories", 2, 120, 2, 10, 5000, 5000},
        {"double numeric", 4, 0, 4, 10, 5000, 5000},
        {"float numeric", 4, 0, 3, 10, 0, 1000},
        {"code", 7, 0, 2, 10, 3000, 3000},
        {"long code", 7, 0, 2, 14, 4000, 4000},
        {"date", 8, 0, 2, 10, 3000, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuestionnaireDescription d;
        Add(d, c.type, c.categories, c.numberKind)->NbCarCode = c.codeLength;
        std::vector<int> needs;
        EXPECT_EQ(c.survey, RequiredVersion(d, &needs));
        ASSERT_EQ(1u, needs.size());
        EXPECT_EQ(c.need, needs[0]);
    }
    // Jumps and groups belong to the survey, not to a question: the closed question alone would
    // give 1000, but one jump raises the result to 4000 and one group to 3000.
    QuestionnaireDescription routed;
    Add(routed, 1, 3);
    routed.jumps.emplace_back();
    EXPECT_EQ(4000, RequiredVersion(routed));
    QuestionnaireDescription grouped;
    Add(grouped, 1, 3);
    grouped.groups.emplace_back();
    EXPECT_EQ(3000, RequiredVersion(grouped));
}

TEST_F(QuestionnaireFilesTest, VersionWrittenFollowsTheFlags)
{
    struct Case
    {
        const char* what;
        OlderSaveFlags flags;
        int written;
    };
    // The flags outrank the 5108 asked for. The names of the two older forms do not follow the
    // generations: firstOlderForm writes 2000 and secondOlderForm 1010.
    const Case cases[] = {
        {"ordinary", {}, 5108},
        {"generation 4000", {.generation4000 = true}, 4108},
        {"generation 3000", {.generation3000 = true}, 3108},
        {"second generation", {.firstOlderForm = true}, 2000},
        {"Macintosh", {.secondOlderForm = true}, 1010},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuestionnaireDescription d;
        Add(d, 1, 3);
        d.filePath = String(Path("w.que").c_str());
        EXPECT_EQ(c.written, WriteSurveyFile(d, c.flags, 5108));
        QuestionnaireDescription back;
        back.filePath = d.filePath;
        DescriptionLayout layout;
        ASSERT_EQ(SurveyFileRead, ReadSurveyFile(back, 0, layout));
        // The number WriteSurveyFile returned must also be the one found in the file.
        EXPECT_EQ(c.written, back.Version);
        ASSERT_EQ(1u, back.questions.size());
        EXPECT_STREQ("c1;c2;c3", back.questions[0]->Modalites.Get());
    }
}

TEST_F(QuestionnaireFilesTest, CompletionLaysOutTheRecordAndCountsObservations)
{
    QuestionnaireDescription d;
    Add(d, 5, 3);
    // A code question saved with length 0 comes back with 13, filled in by the reading.
    Add(d, 7)->NbCarCode = 0;
    Add(d, 6);
    d.Version = 3000;
    d.filePath = String(Path("c.que").c_str());
    ASSERT_EQ(0, WriteQuestionnaireDescription(nullptr, d));
    QuestionnaireDescription back;
    back.filePath = d.filePath;
    DescriptionLayout layout;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(back, 0, layout));
    ASSERT_EQ(3u, back.questions.size());
    EXPECT_EQ(13, back.questions[1]->NbCarCode);
    // The first field starts at offset 16 and the second where the first ends, with no gap.
    EXPECT_EQ(16, back.questions[0]->fieldOffset);
    EXPECT_EQ(16 + back.questions[0]->fieldWidth, back.questions[1]->fieldOffset);
    EXPECT_EQ(1, layout.textQuestionCount);
    int record = layout.recordSize;
    EXPECT_TRUE(layout.answersPath.empty());

    // Every byte is zero, so the count of 3 can only come from the file's size: 320 bytes, then
    // three records of recordSize.
    WriteFile(Path("c.rep"), std::string(320 + 3 * static_cast<std::size_t>(record), '\0'));
    QuestionnaireDescription withAnswers;
    withAnswers.filePath = d.filePath;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(withAnswers, 0, layout));
    EXPECT_EQ(3, withAnswers.observationCount);
    EXPECT_EQ(Path("c.rep"), layout.answersPath);
}

TEST_F(QuestionnaireFilesTest, WrittenHereReadsInTheMainProgram)
{
    QuestionnaireDescription d;
    Add(d, 1, 3);
    Add(d, 4, 0, 4);
    Add(d, 6);
    d.questions[1]->Libelle.Set("Montant \xE0 payer");
    d.Titre.Set("Pour le programme principal");
    d.filePath = String(Path("m.que").c_str());
    ASSERT_EQ(5108, WriteSurveyFile(d, {}, 5108));
    Survey survey;
    // The same file goes through two more readers, Survey and DBase, so an error shared by this
    // writer and ReadSurveyFile would still show.
    ASSERT_EQ(SurveyReadResult::Read, survey.ReadQuestionnaireFile(File(Path("m.que").c_str()), 0, false));
    ASSERT_EQ(3, survey.GetCount());
    // The main program's survey opens it with the same questions.
    DBase base(File(Path("m.que").c_str()), "m");
    ASSERT_TRUE(base.Open(0, false, nullptr));
    ASSERT_EQ(3, base.GetQuestionCount());
    EXPECT_STREQ("Pour le programme principal", base.GetHeader().Titre.Get());
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        // Questions are matched by position, so the order in the file is checked along with the
        // fields.
        const QuestionRecord& mine = *d.questions[static_cast<std::size_t>(i)];
        const QuestionRecord& theirs = base.GetQuestion(i)->GetRecord();
        EXPECT_STREQ(mine.Variable.Get(), theirs.Variable.Get());
        EXPECT_STREQ(mine.Libelle.Get(), theirs.Libelle.Get());
        EXPECT_EQ(mine.Type, theirs.Type);
        EXPECT_EQ(mine.NbModalites, theirs.NbModalites);
        EXPECT_STREQ(mine.Modalites.Get(), theirs.Modalites.Get());
        EXPECT_EQ(mine.TypeNombre, theirs.TypeNombre);
    }
    base.Unlock();
}

TEST_F(QuestionnaireFilesTest, SummaryGivesTheTitleOrTheFileName)
{
    QuestionnaireDescription d;
    Add(d, 6);
    d.Commentaire.Set("deux");
    d.Organisme.Set("trois");
    d.Version = 5108;
    // The title is left unset, so the summary falls back on the file name without its extension,
    // accents included.
    d.filePath = String(Path("r\xE9sum\xE9.que").c_str());
    ASSERT_EQ(0, WriteQuestionnaireDescription(nullptr, d));
    std::string title, second, third;
    EXPECT_EQ(1, ReadSurveySummary(Path("r\xE9sum\xE9.que"), title, second, third));
    EXPECT_EQ("r\xE9sum\xE9", title);
    EXPECT_EQ("deux", second);
    EXPECT_EQ("trois", third);
    EXPECT_EQ(0, ReadSurveySummary(Path("absent.que"), title, second, third));
    EXPECT_EQ("???", title);
    EXPECT_EQ("???", third);
}

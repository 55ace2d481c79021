/*
 * Checks the reading of surveys from older generations: Macintosh texts, files with reversed byte
 * order, and DOS surveys. The first tests cover the conversion of single texts and fields. The
 * fixture tests then build small files or byte strings by hand, convert them, and read the
 * resulting records at their field offsets. For a DOS survey the questions are parsed first, since
 * their widths and types tell how to cut the answer lines into records.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/OlderGenerations.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

using namespace quorin;

TEST(OlderGenerations, MacintoshCharacters)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // A carriage return becomes a blank, while a line feed and 0x7F are dropped: "a\rb\nc\x7Fd"
    // gives "a bcd". The text ends at the first NUL, so the last case passes its length explicitly
    // to get the NUL into the input.
    const Case cases[] = {
        {"\x8E\x8D", "\xE9\xE7"},
        {"a\rb\nc\x7F" "d", "a bcd"},
        {"\x88\x98\xA1\xCA", "\xE0o\xB0 "},
        {"plain", "plain"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.out);
        // The conversion works in place, so it is given a copy.
        std::string text = c.in;
        ConvertMacText(text);
        EXPECT_EQ(c.out, text);
    }
}

TEST(OlderGenerations, DosFields)
{
    struct Case
    {
        std::string bytes;
        bool number;
        int result;
        std::string out;
    };
    // A field ends at a carriage return; without one it fails with 1. A numeric field loses its
    // blanks, so " 1 2" gives "12", and is refused if it holds a letter. 250 characters are
    // accepted and 251 are not.
    const Case cases[] = {
        {"abc\r\nrest", false, 0, "abc"},
        {" 1 2\r", true, 0, "12"},
        {"1.5\r", true, 0, "1.5"},
        {"1a\r", true, 1, ""},
        {"no end", false, 1, ""},
        {std::string(251, 'x') + "\r", false, 1, ""},
        {std::string(250, 'x') + "\r", false, 0, std::string(250, 'x')},
        {"\x82t\x82\r", false, 0, "\xE9t\xE9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes.substr(0, 10));
        std::size_t at = 0;
        std::string out;
        EXPECT_EQ(c.result, ReadDosField(c.bytes, at, out, c.number));
        // The output is compared only on success.
        if (c.result == 0)
        {
            EXPECT_EQ(c.out, out);
        }
    }
    int count = 0;
    std::string title;
    // The first line must be a plain number and the third is the title; "1x" is refused.
    EXPECT_FALSE(ParseDosHeader("1x\r\nA\r\nTitre\r\n", count, title));
    EXPECT_TRUE(ParseDosHeader("2\r\nA\r\nTitre\r\n", count, title));
    EXPECT_EQ(2, count);
    EXPECT_EQ("Titre", title);
}

class OlderGenerationsTest : public DocumentFixture
{
};

TEST_F(OlderGenerationsTest, PassNineReversesNumericFields)
{
    AddQuestion({.type = 4, .numberKind = 1, .name = "A"});
    AddQuestion({.type = 4, .numberKind = 4, .name = "D"});
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    Open();
    // Two bytes for A, eight for D and one for C.
    std::vector<unsigned char> fields = {0x01, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 2};
    AppendObservation(fields);
    ASSERT_EQ(1, doc.observationCount);
    doc.byteSwapped = true;
    ASSERT_TRUE(ConvertByteOrder(doc));
    EXPECT_FALSE(doc.byteSwapped);
    std::string bytes = ReadFile(doc.answersFileName);
    // The file holds a header of 320 bytes, then the single record.
    ASSERT_EQ(320u + static_cast<std::size_t>(doc.recordSize), bytes.size());
    const unsigned char* record = reinterpret_cast<const unsigned char*>(bytes.data()) + 320;
    // The fields begin at byte 16 of the record. The bytes 01 02 were turned into 02 01, which
    // reads low byte first as 0x0102, or 258.
    EXPECT_EQ(258, answer_layout::LoadInt16(record + 16));
    EXPECT_EQ((std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}),
              std::vector<unsigned char>(record + 18, record + 26));
    // A one-byte answer has no order to reverse and stays the same.
    EXPECT_EQ(2, record[26]);
}

TEST_F(OlderGenerationsTest, DosQuestionsAndAnswers)
{
    // Q: first field; then per question: label, name, width, type, answers,
    // categories + 1, one field, the labels, and one field per answer.
    std::string q = "entete\r\n"
                    "Couleur\r\nCOUL\r\n1\r\n2\r\n3\r\n4\r\nx\r\nrouge\r\nvert\r\nbleu\r\na\r\nb\r\nc\r\n"
                    "Age\r\nAGE\r\n3\r\n4\r\n1\r\n1\r\nx\r\na\r\n"
                    "*Remarque\r\nREM\r\n10\r\n1\r\n1\r\n1\r\nx\r\na\r\n";
    // Worked example for "Couleur": width 1, type 2, 3 answers, then 4, which means three
    // categories. Three labels and three answer fields follow. "Age" has 1 there, so no label
    // follows, only one answer field.
    std::vector<DosQuestion> questions;
    ASSERT_TRUE(ParseDosQuestions(q, 3, questions));
    ASSERT_EQ(3u, questions.size());
    EXPECT_EQ(2, questions[0].record->Type);
    EXPECT_EQ(3, questions[0].record->MaxReponses);
    EXPECT_EQ(3, questions[0].record->NbModalites);
    EXPECT_STREQ("rouge ; vert ; bleu", questions[0].record->Modalites.Get());
    EXPECT_EQ(4, questions[1].record->Type);
    EXPECT_EQ(6, questions[2].record->Type);
    EXPECT_EQ(5, questions[2].record->NbLignes);
    std::vector<DosQuestion> cut;
    // The cut falls inside the third question, so the announced three cannot be read.
    EXPECT_FALSE(ParseDosQuestions(q.substr(0, q.size() - 10), 3, cut));

    for (auto& dos : questions)
    {
        // The document gets copies, because BuildDosRecords still needs the parsed questions. Each
        // question also gets its runtime entry, which keeps the two lists the same length.
        dos.record->index = doc.QuestionCount();
        doc.questions.push_back(std::make_unique<QuestionRecord>(*dos.record));
        doc.runtime.emplace_back();
    }
    Open();
    // Two observations: answers 3, 0, 2 then 1, 2, 9; ages 42 and n.
    std::string d = std::string("\x02\x00\x00  ", 5) + "302 42texte     \r\n" + "129  ntexte     ";
    // After five leading bytes, each line has 3 characters for the colours, 3 for the age and 10
    // for the text, then a line end.
    std::string records;
    int count = 0;
    ASSERT_TRUE(BuildDosRecords(doc, questions, d, records, count));
    ASSERT_EQ(2, count);
    ASSERT_EQ(2u * static_cast<std::size_t>(doc.recordSize), records.size());
    const unsigned char* first = reinterpret_cast<const unsigned char*>(records.data());
    const QuestionRecord& multiple = doc.Question(0);
    // The 2 that follows the 0 is not kept: 3, 0, 2 is stored as 3, 0, 0.
    EXPECT_EQ((std::vector<unsigned char>{3, 0, 0}),
              std::vector<unsigned char>(first + multiple.fieldOffset, first + multiple.fieldOffset + 3));
    EXPECT_EQ(42, answer_layout::LoadNumericField(first + doc.Question(1).fieldOffset, doc.Question(1).TypeNombre));
    EXPECT_EQ(1, first[doc.Question(2).fieldOffset]);
    EXPECT_EQ(0xFFFF, answer_layout::LoadUInt16(first + 4));
    const unsigned char* second = first + doc.recordSize;
    EXPECT_EQ(1, answer_layout::LoadUInt16(second));
    // The 9 lies beyond the three categories and is stored as 0.
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 0}),
              std::vector<unsigned char>(second + multiple.fieldOffset, second + multiple.fieldOffset + 3));
    // The "n" in the age column stands for no number and becomes UnsetNumber.
    EXPECT_EQ(UnsetNumber,
              answer_layout::LoadNumericField(second + doc.Question(1).fieldOffset, doc.Question(1).TypeNombre));
    // A record cut short is refused.
    EXPECT_FALSE(BuildDosRecords(doc, questions, d.substr(0, d.size() - 5), records, count));
    // The first two characters are skipped, a single star becomes "|" and a double star becomes
    // one star.
    EXPECT_EQ("un|deux*trois*", ConvertDosTexts("xxun*deux**trois**"));
}

TEST_F(OlderGenerationsTest, DosImportRefusesAnInvalidHeader)
{
    // The import is given the name of the D file and finds the Q and N files beside it by the same
    // ending. Here the header in N is the invalid part.
    WriteFile(Path("Qenq01.dat"), "x\r\n");
    WriteFile(Path("Nenq01.dat"), "1x\r\nA\r\nB\r\n");
    EXPECT_EQ(0, ImportDosSurvey(doc, Path("Denq01.dat")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Le fichier n'est pas un fichier cr\xE9\xE9 par Le Quorin.", messages.shown[0]);
    EXPECT_EQ(0, doc.QuestionCount());
    messages.shown.clear();
    // No Q or N file goes with this name, so a different message is expected; find must return 0,
    // that is, the message starts with these words.
    EXPECT_EQ(0, ImportDosSurvey(doc, Path("Dautre.dat")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(0u, messages.shown[0].find("Fichiers non conformes"));
}

// The answers in memory and in the answers files: every type, missing values
// and the largest widths go through the files and come back byte for byte,
// and values the files cannot hold are reported rather than lost unseen.
#include "survey/answers/AnswersFile.h"

#include "core/io/IoSettings.h"
#include "core/que/QueCodec.h"
#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using surveyfiles::ReadBytes;
using surveyfiles::RecordingPrompts;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

// A linear congruential generator with a fixed start, so each run fills a survey with the same
// values and a failure can be repeated. The shift by 33 keeps the 31 high bits, so Next lies
// between 0 and 2147483647 and fits a signed int.
struct Sequence
{
    std::uint64_t state = 2718281828;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // From 0 to n - 1; n must be above zero, as it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// Small blocks, so that reading crosses many block boundaries.
class SmallBlocks
{
public:
    // The buffer size outlives this object, so the destructor puts it back even when an ASSERT
    // leaves the test early. It restores the default, not the size found before, so two of these
    // should not be nested.
    explicit SmallBlocks(int bytes) { SetWriteBufferSize(bytes); }
    ~SmallBlocks() { SetWriteBufferSize(DefaultWriteBufferSize); }
};

// Labels(3) gives "m1;m2;m3"; below 1 the text is empty.
String Labels(int n)
{
    String text;
    for (int i = 1; i <= n; i++)
    {
        if (i > 1)
            text += ";";
        text += String(("m" + std::to_string(i)).c_str());
    }
    return text;
}

// Every type at its largest: 255 categories, 255 positions, the four number
// widths, a code of 255 characters, long texts.
void BuildWidest(Survey& s)
{
    s.GetHeader().Version = 5000;
    String labels = Labels(255);
    AddQuestion(s, TypeClosed, "fermee", labels.GetText());
    AddQuestion(s, TypeScale, "echelle", "1;2;3;4;5");
    for (unsigned type : {TypeMultiple, TypeOrdered})
    {
        Question* q = AddQuestion(s, type, type == TypeMultiple ? "multiple" : "ordonnee", labels.GetText());
        q->SetMaxAnswers(MaxAnswerPositions);
    }
    // One question per number width, n1 to n4. The width goes straight into the record, and
    // SetType is called again once it is there.
    for (int kind = 1; kind <= 4; kind++)
    {
        Question* q = AddQuestion(s, TypeNumeric, ("n" + std::to_string(kind)).c_str());
        q->GetRecord().TypeNombre = kind;
        q->SetType(TypeNumeric);
    }
    AddQuestion(s, TypeText, "texte1");
    Question* code = AddQuestion(s, TypeCode, "code");
    code->GetRecord().NbCarCode = 255;
    AddQuestion(s, TypeText, "texte2");
    AddQuestion(s, TypeDate, "date")->GetRecord().Format.Set("jj/mm/aaaa hh:mm");
}

// The length is an upper bound: trimming can shorten the text, down to nothing when only spaces
// were drawn.
std::string Text(Sequence& r, int length)
{
    static const char letters[] = "abcdefghij KLMNOP\xE9\xE8\xE0\xE7;,.-";
    std::string text;
    for (int i = 0; i < length; i++)
        text.push_back(letters[r.Below(static_cast<int>(sizeof letters) - 1)]);
    // The open answers file keeps texts trimmed.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // The writer would drop leading spaces too, and the comparison after reading would then fail
    // on a text that was handled properly.
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return text;
}

// About one value in five is missing; numbers use every width's range.
void Fill(Survey& s, Sequence& r)
{
    // Values are drawn question by question, then record by record, so the same survey shape and a
    // fresh Sequence give the same answers. The record count must be set before this runs,
    // otherwise there is nothing to fill.
    for (Question* q : s)
    {
        for (int o = 0; o < s.GetRecordCount(); o++)
        {
            bool missing = r.Below(5) == 0;
            if (missing)
                q->ClearValue(o);
            else if (q->IsClosed())
            {
                // From one answer up to the number of positions, packed from position 0. The codes
                // are drawn independently, so one may appear twice in a record. A question with a
                // single position is addressed with -1.
                int given = q->HasSeveralPositions() ? 1 + r.Below(q->GetPositions()) : 1;
                for (int p = 0; p < given; p++)
                    q->SetClosedAnswer(o, 1 + r.Below(q->GetModalityCount()), q->HasSeveralPositions() ? p : -1);
            }
            else if (q->GetType() == TypeNumeric)
            {
                double v = 0;
                // Width 1 runs from -32768 to 32766, which stops short of the missing marker.
                // Width 3 is rounded to a float and divided by a power of two, so it stays exact
                // as a float. Width 4 takes thirds plus a tiny fraction, which need the full
                // precision of a double.
                switch (q->GetRecord().TypeNombre)
                {
                case 1: v = -32768 + r.Below(65535); break;
                case 2: v = static_cast<std::int32_t>(r.Next()); break;
                case 3: v = static_cast<float>(static_cast<std::int32_t>(r.Next())) / 1024.0f; break;
                default: v = static_cast<std::int32_t>(r.Next()) / 3.0 + 1e-9 * r.Below(1000); break;
                }
                // A draw that lands on the missing marker becomes 0, so that a value meant as
                // given is not taken for a missing one.
                q->SetNumericValue(o, v == MissingNumber ? 0 : v, -1);
            }
            else if (q->GetType() == TypeDate)
                q->SetNumericValue(o, 730000 + r.Below(20000) + r.Below(86400) / 86400.0, -1);
            else if (q->GetType() == TypeCode)
                q->SetValueText(o, Text(r, 1 + r.Below(255)).c_str(), -1);
            else
                q->SetText(o, Text(r, r.Below(8) == 0 ? 5000 + r.Below(27000) : r.Below(40)).c_str());
        }
    }
}

// An ASSERT in here leaves this function, not the test that called it. The counts are compared
// first because the loops index the second survey with the limits of the first.
void ExpectSameValues(const Survey& a, const Survey& b)
{
    ASSERT_EQ(a.GetQuestionCount(), b.GetQuestionCount());
    ASSERT_EQ(a.GetRecordCount(), b.GetRecordCount());
    for (int i = 0; i < a.GetQuestionCount(); i++)
    {
        const Question* x = a.GetQuestion(i);
        const Question* y = b.GetQuestion(i);
        for (int o = 0; o < a.GetRecordCount(); o++)
        {
            for (int p = 0; p < x->GetPositions(); p++)
                ASSERT_EQ(x->GetClosedAnswer(o, p), y->GetClosedAnswer(o, p)) << x->GetName().GetText() << " " << o << " " << p;
            // Compared bit by bit rather than with ==, so a lost last digit or a changed sign of
            // zero shows up.
            double u = x->GetNumericValue(o, -1), v = y->GetNumericValue(o, -1);
            ASSERT_EQ(std::memcmp(&u, &v, sizeof u), 0) << x->GetName().GetText() << " " << o << ": " << u << " " << v;
            ASSERT_STREQ(x->GetValueText(o, -1).GetText(), y->GetValueText(o, -1).GetText())
                << x->GetName().GetText() << " " << o;
        }
    }
}

// Filled, written, read into an empty survey, compared, then written again. The values are checked
// through the accessors and the files by their bytes, so a difference the accessors do not show
// can still be caught.
TEST(AnswersStore, WidestSurveyOfEveryTypeRoundTripsByteForByte)
{
    TempFolder dir;
    SmallBlocks blocks(5000);
    Survey first;
    BuildWidest(first);
    first.SetRecordCount(300);
    Sequence r;
    Fill(first, r);
    File one(dir.File("un.que").c_str());
    ASSERT_TRUE(first.WriteQuestionnaireFile(one, true));

    Survey second;
    ASSERT_EQ(second.ReadQuestionnaireFile(one, 0, false), SurveyReadResult::Read);
    EXPECT_FALSE(second.answersUnread);
    ExpectSameValues(first, second);
    File two(dir.File("deux.que").c_str());
    ASSERT_TRUE(second.WriteQuestionnaireFile(two, true));
    std::string rep = ReadBytes(dir.File("un.rep"));
    std::string ouv = ReadBytes(dir.File("un.ouv"));
    // 300 records of two questions with 255 positions, at one byte each at the least, make 153,000
    // bytes. A smaller file would mean that answers were left out, and two equally short files
    // would still compare equal.
    ASSERT_GT(rep.size(), 300u * 255u * 2u);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole of both files.
    EXPECT_TRUE(rep == ReadBytes(dir.File("deux.rep")));
    EXPECT_TRUE(ouv == ReadBytes(dir.File("deux.ouv")));
    // Every closed code and every missing marker went through the file.
    EXPECT_NE(rep.find(static_cast<char>(255)), std::string::npos);
}

// Both surveys take their questions from the same description bytes in memory, so the answers
// alone make the trip through the files.
TEST(AnswersStore, FixtureQuestionnaireWithAnswersRoundTrips)
{
    std::ifstream in(std::string(SUITE_FIXTURES_DIR) + "/every_type.que", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened reads as an empty string, so this also catches a missing
    // file.
    ASSERT_FALSE(image.empty());
    TempFolder dir;
    // The copy in the temporary folder gives the answers files their place, away from the fixture
    // itself.
    WriteBytes(dir.File("fixture.que"), image);
    // Returns nothing, as ASSERT needs; a failure in it ends the lambda and not the test.
    auto open = [&](Survey& s) {
        ASSERT_EQ(ReadQuestionnaireDescriptionBytes(image.data(), image.size(), s.GetHeader(), QueReadAll),
                  QueReadDone);
        s.TakeQuestionsFromHeader();
    };
    Survey first;
    open(first);
    first.SetRecordCount(1000);
    Sequence r;
    Fill(first, r);
    File file(dir.File("fixture.que").c_str());
    ASSERT_TRUE(first.WriteDataFile(file));
    // Read now, because the second survey writes to the same file names further down.
    std::string rep = ReadBytes(dir.File("fixture.rep"));
    std::string ouv = ReadBytes(dir.File("fixture.ouv"));

    Survey second;
    open(second);
    ASSERT_EQ(second.ReadDataFile(file, true), SurveyReadResult::Read);
    ExpectSameValues(first, second);
    ASSERT_TRUE(second.WriteDataFile(file));
    EXPECT_TRUE(rep == ReadBytes(dir.File("fixture.rep")));
    EXPECT_TRUE(ouv == ReadBytes(dir.File("fixture.ouv")));
}

// One survey is decoded record by record from the bytes of the file, the others are read through
// the buffer at several sizes, and all must hold the same answers.
TEST(AnswersStore, ReadingByBlocksEqualsReadingByRecords)
{
    TempFolder dir;
    Survey first;
    BuildWidest(first);
    first.SetRecordCount(57);
    Sequence r;
    Fill(first, r);
    File file(dir.File("blocs.que").c_str());
    ASSERT_TRUE(first.WriteQuestionnaireFile(file, true));
    std::string rep = ReadBytes(dir.File("blocs.rep"));
    Survey byRecord;
    BuildWidest(byRecord);
    byRecord.SetRecordCount(57);
    std::size_t size = static_cast<std::size_t>(byRecord.GetRecordSize());
    // A header, then records of equal size without gaps. The loop below relies on it: record 2
    // starts at the header size plus twice the record size.
    ASSERT_EQ(rep.size(), AnswersHeaderSize + 57 * size);
    for (int o = 0; o < 57; o++)
        byRecord.DecodeRecord(o, reinterpret_cast<const unsigned char*>(rep.data()) + AnswersHeaderSize + o * size);
    // From a buffer of one byte, far less than a record, up to 1,048,576 bytes; 7777 makes block
    // ends fall at uneven places.
    for (int bytes : {1, 1000, 7777, 1 << 20})
    {
        SCOPED_TRACE(bytes);
        SmallBlocks blocks(bytes);
        Survey byBlock;
        BuildWidest(byBlock);
        ASSERT_EQ(byBlock.ReadDataFile(file, false), SurveyReadResult::Read);
        // DecodeRecord was given the .rep bytes alone, without the open texts of the .ouv file, so
        // the texts are cleared here before the two are compared.
        for (int i = 0; i < byBlock.GetQuestionCount(); i++)
            if (byBlock.GetQuestion(i)->GetType() == TypeText)
                for (int o = 0; o < 57; o++)
                    byBlock.GetQuestion(i)->ClearValue(o);
        ExpectSameValues(byRecord, byBlock);
    }
}

// Each case is written twice, as a whole file and as a single record, then read back to see
// whether the value survived.
TEST(AnswersStore, NumbersTheFileWouldTurnIntoMissingAreReported)
{
    struct Case
    {
        int kind;
        double value;
        bool reported;
    };
    // A value is reported when storing it would yield the missing marker. As a whole number
    // 32767.9 loses its fraction and becomes 32767, and 1e10 does not fit 32 bits. As a float
    // 32767.0005 rounds to 32767, since neighbouring floats there are about 0.002 apart, while
    // 32766.9 stays apart. A double keeps 32767.0000001. The marker itself was missing from the
    // start, so nothing is lost and nothing reported.
    const Case cases[] = {
        {1, 32766, false},     {1, 32767.5, true},  {1, 40000, true},        {1, -32768, false},
        {2, 32767.9, true},    {2, 1e10, true},     {2, 32768, false},       {3, 32767.0005, true},
        {3, 32768, false},     {3, 32766.9, false}, {4, 32767.0000001, false}, {4, MissingNumber, false},
        {1, MissingNumber, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value));
        TempFolder dir;
        // Has to exist before the write, so that the warnings land in it.
        RecordingPrompts prompts;
        Survey s;
        s.GetHeader().Version = 5000;
        Question* q = AddQuestion(s, TypeNumeric, "poids");
        q->GetRecord().TypeNombre = c.kind;
        q->SetType(TypeNumeric);
        s.SetRecordCount(3);
        q->SetNumericValue(1, c.value, -1);
        File file(dir.File("m.que").c_str());
        ASSERT_TRUE(s.WriteDataFile(file));
        ASSERT_EQ(prompts.Warnings().size(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            // The warning has to name the question and carry the number 1 between spaces.
            EXPECT_NE(prompts.Warnings()[0].find("poids"), std::string::npos) << prompts.Warnings()[0];
            EXPECT_NE(prompts.Warnings()[0].find(" 1 "), std::string::npos) << prompts.Warnings()[0];
        }
        // Saving the one observation warns the same way.
        prompts.Clear();
        WriteBytes(dir.File("m.que"), "");
        // Record 1 is the one that holds the value.
        ASSERT_TRUE(s.SaveRecord(file, 1, false, false));
        EXPECT_EQ(prompts.Warnings().size(), c.reported ? 1u : 0u);
        Survey back;
        // The .que file was written empty, so the question and its width are declared by hand, the
        // same as on the writing side.
        Question* b = AddQuestion(back, TypeNumeric, "poids");
        b->GetRecord().TypeNombre = c.kind;
        b->SetType(TypeNumeric);
        ASSERT_EQ(back.ReadDataFile(file, false), SurveyReadResult::Read);
        // A reported value comes back as missing, like one that was missing before; the others
        // must still count as given.
        EXPECT_EQ(b->IsMissing(1, false), c.reported || c.value == MissingNumber);
    }
}

// The file is written with an ordinary value, which is then replaced in the bytes by the marker,
// to get a file whose answered value equals it.
TEST(AnswersStore, AnAnswered32767OfTheIndexedFileIsReportedAsRead)
{
    TempFolder dir;
    Survey s;
    Question* q = AddQuestion(s, TypeNumeric, "revenu");
    q->GetRecord().TypeNombre = 4;
    q->SetType(TypeNumeric);
    AddQuestion(s, TypeNumeric, "autre")->GetRecord().TypeNombre = 4;
    s.SetRecordCount(3);
    // 1234.5 in records 0 and 2 is there to be found again in the file; the 8 in the other
    // question must come through unchanged.
    q->SetNumericValue(0, 1234.5, -1);
    q->SetNumericValue(2, 1234.5, -1);
    s.GetQuestion(1)->SetNumericValue(1, 8, -1);
    File file(dir.File("i.que").c_str());
    ASSERT_TRUE(s.WriteIndexedDataFile(file));
    // The file may hold an answered 32767 (its own missing flag is apart).
    std::string bytes = ReadBytes(dir.File("i.qvnd"));
    double from = 1234.5, to = MissingNumber;
    // The eight raw bytes of the double. The replacement has the same length, so nothing else in
    // the file moves.
    std::string pattern(reinterpret_cast<const char*>(&from), 8);
    int replaced = 0;
    for (std::size_t at = bytes.find(pattern); at != std::string::npos; at = bytes.find(pattern, at + 8), replaced++)
        std::memcpy(bytes.data() + at, &to, 8);
    // Any other count means that the pattern was stored differently or also turned up elsewhere,
    // and the checks below would then prove nothing.
    ASSERT_EQ(replaced, 2);
    WriteBytes(dir.File("i.qvnd"), bytes);

    // Created after the writing, so it collects the warnings of the reading.
    RecordingPrompts prompts;
    Survey back;
    AddQuestion(back, TypeNumeric, "revenu")->GetRecord().TypeNombre = 4;
    AddQuestion(back, TypeNumeric, "autre")->GetRecord().TypeNombre = 4;
    ASSERT_EQ(back.ReadIndexedDataFile(file, false), SurveyReadResult::Read);
    ASSERT_EQ(prompts.Warnings().size(), 1u);
    EXPECT_NE(prompts.Warnings()[0].find("revenu"), std::string::npos) << prompts.Warnings()[0];
    // Two values were replaced, in records 0 and 2, and they share one warning that gives their
    // number.
    EXPECT_NE(prompts.Warnings()[0].find(" 2 "), std::string::npos) << prompts.Warnings()[0];
    EXPECT_TRUE(back.GetQuestion(0)->IsMissing(0, false));
    EXPECT_EQ(back.GetQuestion(1)->GetNumericValue(1, -1), 8);
}

// The two ways of getting a record's codes must agree on a full answer, on none and on one with
// gaps.
TEST(AnswersStore, AnswerCodeListMatchesTheCodesArray)
{
    Survey s;
    Question* q = AddQuestion(s, TypeMultiple, "m", "a;b;c;d");
    q->SetMaxAnswers(4);
    s.SetRecordCount(3);
    q->SetClosedAnswersText(0, "b;d", true);
    // Code 3 goes to position 2 while positions 0 and 1 stay empty; both lists are expected to
    // skip the gap and give just 3.
    q->SetClosedAnswer(2, 3, 2);
    struct Case
    {
        int o;
        std::vector<int> codes;
    };
    // "b;d" stands for the second and fourth category, hence 2 and 4. Record 1 has no answer and
    // gives a single 0, not an empty list.
    const Case cases[] = {{0, {2, 4}}, {1, {0}}, {2, {3}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.o);
        AnswerCodes list = q->GetAnswerCodeList(c.o);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.codes);
        Array<int> old = q->GetAnswerCodes(c.o);
        EXPECT_EQ(std::vector<int>(old.begin(), old.end()), c.codes);
        // Calling back() on an empty vector is undefined, so this must hold before the next check.
        ASSERT_FALSE(c.codes.empty());
        // The codes within a case differ, so the last one is found at the last index and not
        // earlier.
        EXPECT_EQ(list.IndexOf(c.codes.back()), list.GetCount() - 1);
    }
}

} // namespace

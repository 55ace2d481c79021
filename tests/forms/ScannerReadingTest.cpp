/*
 * Exercises the path from a scanned zone to a survey answer. ReadScannerItem and ReadScannerPage
 * measure zones through a fake engine and fill their darkness, code, text and uncertainty;
 * ScannerItemToAnswer and ScannerItemsToData then store these in the question for one observation.
 * The fake finds its reply by the left edge of the zone, so a zone without an entry there is a
 * failed read. The tests of the second half set the zone members directly and leave the engine
 * out.
 */
#include "FakeScanEngine.h"
#include "FormsTestSupport.h"

#include "forms/scanner/ScannerReading.h"
#include "sheets/ScannerItem.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"

#include <memory>

using namespace formstest;

namespace
{

class ScannerReadingFields : public ScannerFieldSource
{
public:
    int GetRecognitionKind(const Question&, String& ocr) const override
    {
        ocr = "0123456789";
        return kind;
    }
    String GetStudyPath() const override { return "/tmp/etude.qst"; }
    // One more than the kind handed to the engine: 1 arrives as 0 and 3 as 2. With 0 the object
    // has no recognition and the engine is not called.
    int kind = 1;
};

class ScannerReadingTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The engine is one shared instance, so replies and log entries of an earlier test would
        // otherwise distort the log counts checked here.
        FakeScanEngine::Get().Reset();
    }
    // The left edge doubles as the key of the fake's replies, so zones read in one test need
    // different values. The list owns the zone; the reference ends with RemoveAll.
    ScannerItem& AddZone(Question* q, int item, int left, int shape = ScannerBox, int page = 0)
    {
        return *items.Add(std::make_unique<ScannerItem>(page, q, item, platform::Rect{left, 10, left + 20, 30}, shape, false));
    }
    // Reads for page 0 whatever the page of the zone, which lets a test show that a zone of
    // another page is skipped.
    bool Read(ScannerItem& zone, ScannerReadOptions options = {})
    {
        const ScannerBinding engine = FakeScanEngine::Get().Binding();
        return ReadScannerItem(zone, 0, options, engine, fields);
    }

    ScannerItems items;
    ScannerReadingFields fields;
};

TEST_F(ScannerReadingTest, ScaleMarkPositionsGiveSteps)
{
    Question* q = AddClosed(TypeScale, "Echelle", 5);
    ScannerItem& zone = AddZone(q, 0, 100, ScannerLine);
    struct Case
    {
        int position;
        int code;
    };
    // Five categories put the steps at 0, 25, 50, 75 and 100, and a mark goes to the nearest one.
    // The limits are the midpoints: 12 is below 12.5 and gives code 1, 13 gives code 2.
    const Case cases[] = {{1, 1}, {12, 1}, {13, 2}, {37, 2}, {38, 3}, {62, 3}, {63, 4}, {87, 4}, {88, 5}, {100, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        FakeScanEngine::Get().darkness[100] = c.position;
        ASSERT_TRUE(Read(zone));
        EXPECT_EQ(zone.darkness, c.position);
        EXPECT_EQ(zone.code, c.code);
    }
    // A single category leaves no interval to divide the line by, yet the mark must still give
    // code 1.
    EXPECT_EQ(ScannerScaleCode(50, 1), 1);
    // Position 0 means no mark on the line: the read succeeds and the code falls back from the 5
    // of the last case to 0.
    FakeScanEngine::Get().darkness[100] = 0;
    ASSERT_TRUE(Read(zone));
    EXPECT_EQ(zone.code, 0);
}

TEST_F(ScannerReadingTest, BoxesAreMarkedBetweenTheThresholdsBothIncluded)
{
    Question* q = AddClosed(TypeClosed, "Q", 4);
    ScannerItem& zone = AddZone(q, 2, 100, ScannerOval);
    // Lowest and highest darkness accepted as a mark, then whether text recognition is wanted.
    const ScannerReadOptions options{20, 95, true};
    // Item 2 gives code 3, as codes start at 1. A darkness outside 20 to 95, even a negative one,
    // is a successful read of an unmarked box, not a failure.
    const struct
    {
        int darkness;
        int code;
    } cases[] = {{19, 0}, {20, 3}, {50, 3}, {95, 3}, {96, 0}, {-3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.darkness);
        FakeScanEngine::Get().darkness[100] = c.darkness;
        ASSERT_TRUE(Read(zone, options));
        EXPECT_EQ(zone.code, c.code);
    }
    ASSERT_FALSE(FakeScanEngine::Get().log.empty());
    EXPECT_EQ(FakeScanEngine::Get().log.back(), "ScanScanOval 100");
}

TEST_F(ScannerReadingTest, UnknownShapesAndEngineFailuresFail)
{
    Question* q = AddClosed(TypeClosed, "Q", 4);
    ScannerItem& odd = AddZone(q, 0, 100, 3);
    // A reply is ready for this zone, so the failure can only come from its shape.
    FakeScanEngine::Get().darkness[100] = 50;
    EXPECT_FALSE(Read(odd));
    ScannerItem& unread = AddZone(q, 1, 200);
    EXPECT_FALSE(Read(unread));
    // A failed read leaves -1, the value of a zone that was not measured.
    EXPECT_EQ(unread.darkness, -1);
    // Another page, or no question: nothing is read and nothing fails.
    ScannerItem& later = AddZone(q, 1, 300, ScannerBox, 1);
    EXPECT_TRUE(Read(later));
    ScannerItem& orphan = AddZone(nullptr, 0, 400);
    EXPECT_TRUE(Read(orphan));
    // Four reads leave a single log entry: a zone skipped for its page or its missing question
    // must not cost an engine call.
    EXPECT_EQ(FakeScanEngine::Get().log.size(), 1u);
}

TEST_F(ScannerReadingTest, PageStopsAtTheFailureLimit)
{
    Question* a = AddClosed(TypeClosed, "A", 2);
    Question* b = AddClosed(TypeClosed, "B", 2);
    Question* c = AddClosed(TypeClosed, "C", 2);
    AddZone(a, 0, 100);
    AddZone(b, 0, 200); // fails
    AddZone(c, 0, 300); // fails
    AddZone(c, 1, 400);
    // The zones at 200 and 300 get no entry, which makes them the two failures.
    FakeScanEngine::Get().darkness = {{100, 50}, {400, 50}};
    const ScannerBinding engine = FakeScanEngine::Get().Binding();
    // The second failure, at 300, reaches the limit of 2; the result is the question of that zone
    // and the zone at 400 stays unread.
    EXPECT_EQ(ReadScannerPage(items, 0, {}, 2, engine, fields), c);
    EXPECT_EQ(items.GetAt(3).darkness, -1); // not reached
    // A limit of -1 never stops the page, so the same two failures give a null result and the last
    // zone is read.
    EXPECT_EQ(ReadScannerPage(items, 0, {}, -1, engine, fields), nullptr);
    EXPECT_EQ(items.GetAt(3).darkness, 50);
}

TEST_F(ScannerReadingTest, TextZonesGoThroughRecognition)
{
    Question* number = AddQuestion(TypeNumeric, "Age");
    Question* code = AddQuestion(TypeCode, "Code");
    ScannerItem& ageZone = AddZone(number, 0, 100);
    ScannerItem& codeZone = AddZone(code, 0, 200);
    // The second string holds one sign per character, '+' for a sure one and '-' for a doubtful
    // one. Without a '-' the zone keeps no signs; with one it keeps the whole string.
    FakeScanEngine::Get().fields[100] = {"42", "++"};
    FakeScanEngine::Get().fields[200] = {"AB", "-+"};
    ASSERT_TRUE(Read(ageZone));
    EXPECT_EQ(Str(ageZone.text), "42");
    EXPECT_TRUE(ageZone.uncertainty.IsEmpty()); // nothing doubtful
    EXPECT_EQ(FakeScanEngine::Get().lastKind, 0);
    EXPECT_EQ(FakeScanEngine::Get().lastClass, SCAN_CLASS_NUMBER);
    EXPECT_EQ(FakeScanEngine::Get().lastVariable, "Age");
    EXPECT_EQ(FakeScanEngine::Get().lastOcr, "0123456789");
    fields.kind = 3;
    ASSERT_TRUE(Read(codeZone));
    EXPECT_EQ(Str(codeZone.uncertainty), "-+");
    EXPECT_EQ(FakeScanEngine::Get().lastKind, 2);
    EXPECT_EQ(FakeScanEngine::Get().lastClass, SCAN_CLASS_CODE);
    // No recognition asked, or none for the object: no call.
    const std::size_t calls = FakeScanEngine::Get().log.size();
    ASSERT_TRUE(Read(codeZone, {20, 95, false}));
    fields.kind = 0;
    ASSERT_TRUE(Read(codeZone));
    // The "AB" of the earlier read must be gone: a zone left without recognition is emptied, or
    // old text could end up in the answer.
    EXPECT_TRUE(codeZone.text.IsEmpty());
    EXPECT_EQ(FakeScanEngine::Get().log.size(), calls);
}

TEST_F(ScannerReadingTest, UnterminatedEngineTextStopsAtTheBuffer)
{
    Question* text = AddQuestion(TypeText, "Nom");
    ScannerItem& zone = AddZone(text, 0, 100);
    // Long enough to fill both buffers with no room for a terminator, so the reader has to stop at
    // the buffer length by itself.
    FakeScanEngine::Get().fields[100] = {std::string(1200, 'x'), std::string(1200, '-')};
    ASSERT_TRUE(Read(zone));
    EXPECT_EQ(zone.text.GetLength(), SCAN_FIELD_TEXT_LENGTH);
    EXPECT_EQ(zone.uncertainty.GetLength(), SCAN_FIELD_TEXT_LENGTH);
}

// Two marked boxes of a single closed question, in both orders.
TEST_F(ScannerReadingTest, TooManyMarksKeepTheDarkerBoxOrClear)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    struct Case
    {
        const char* name;
        int firstItem, firstDarkness, secondItem, secondDarkness;
        bool ignore;
        int expected;
    };
    // Boxes 0 at 60 and 1 at 80 keep the darker one, stored as code 2; with ignore set, neither is
    // kept. Both orders are tried because a reader that just kept the last mark would pass one of
    // them.
    const Case cases[] = {
        {"lighter first", 0, 60, 1, 80, false, 2},
        {"darker first", 1, 80, 0, 60, false, 2},
        {"ignored", 0, 60, 1, 80, true, 0},
        {"ignored, darker first", 1, 80, 0, 60, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items.RemoveAll();
        ScannerItem& first = AddZone(q, c.firstItem, 100);
        ScannerItem& second = AddZone(q, c.secondItem, 200);
        first.darkness = c.firstDarkness;
        first.code = c.firstItem + 1;
        second.darkness = c.secondDarkness;
        second.code = c.secondItem + 1;
        std::vector<Question*> toCheck;
        Strings messages;
        // The result is false even when the darker box was kept, and the question is listed once
        // although two zones are marked.
        EXPECT_FALSE(ScannerItemsToData(items, 0, 0, false, c.ignore, toCheck, messages));
        EXPECT_EQ(q->GetClosedAnswer(0, 0), c.expected);
        ASSERT_EQ(toCheck.size(), 1u);
        EXPECT_EQ(toCheck[0], q);
        ASSERT_EQ(messages.GetCount(), 1);
        EXPECT_EQ(Str(*messages[0]), "Cocher 1 cases au maximum");
    }
}

TEST_F(ScannerReadingTest, OrderedZonesStoreTheirRank)
{
    Question* q = AddClosed(TypeOrdered, "Rangs", 4, 3);
    ScannerItem& zone = AddZone(q, 2, 100);
    // The zone stands for category 3 and its text is the rank, so "2" stores 3 at position 1.
    // Ranks outside 1 to 3 and text that is no number store nothing, yet are not reported as
    // errors.
    const struct
    {
        const char* text;
        int position;
    } cases[] = {{"2", 1}, {"1", 0}, {"3", 2}, {"0", -1}, {"4", -1}, {"x", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Empties the positions so that a rank stored by the previous case is not taken for one of
        // this case.
        q->ClearValue(0);
        zone.text = c.text;
        String message;
        EXPECT_TRUE(ScannerItemToAnswer(items, 0, 0, false, false, message));
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(q->GetClosedAnswer(0, p), p == c.position ? 3 : 0) << p;
    }
}

TEST_F(ScannerReadingTest, DoubtfulCharactersAreStoredAndShown)
{
    Question* q = AddQuestion(TypeText, "Nom");
    ScannerItem& zone = AddZone(q, 0, 100);
    zone.text = "AB";
    zone.uncertainty = "--";
    String message;
    // False asks for a check here, it does not mean refusal: the doubtful text is stored all the
    // same.
    EXPECT_FALSE(ScannerItemToAnswer(items, 0, 0, false, false, message));
    EXPECT_EQ(Str(q->GetValueText(0, -1)), "AB");
    EXPECT_EQ(Str(message), Str(Literal("Certains caractères sont peut-être mal reconnus : (A)(B)")));
    zone.uncertainty = "";
    message = String();
    EXPECT_TRUE(ScannerItemToAnswer(items, 0, 1, false, false, message));
    EXPECT_EQ(Str(q->GetValueText(1, -1)), "AB");
}

TEST_F(ScannerReadingTest, RefusedTextIsNotStoredAndIsListed)
{
    Question* q = AddQuestion(TypeNumeric, "Age");
    ScannerItem& zone = AddZone(q, 0, 100);
    zone.text = "douze";
    std::vector<Question*> toCheck;
    Strings messages;
    // Unlike doubtful characters, text that is no number leaves the answer missing.
    EXPECT_FALSE(ScannerItemsToData(items, 0, 0, false, false, toCheck, messages));
    EXPECT_TRUE(q->IsMissing(0, false));
    ASSERT_EQ(toCheck.size(), 1u);
    EXPECT_FALSE(messages[0]->IsEmpty());
}

TEST_F(ScannerReadingTest, EntryChecksListUnansweredMandatoryQuestionsOfThePage)
{
    Question* required = AddClosed(TypeClosed, "Obligatoire", 2);
    required->GetRecord().Attributs |= QuestionMandatory;
    Question* free = AddClosed(TypeClosed, "Libre", 2);
    Question* elsewhere = AddClosed(TypeClosed, "Ailleurs", 2);
    // Mandatory too, but its zone is on page 1, so checking page 0 must not list it.
    elsewhere->GetRecord().Attributs |= QuestionMandatory;
    AddZone(required, 0, 100);
    AddZone(required, 1, 120);
    AddZone(free, 0, 200);
    AddZone(elsewhere, 0, 300, ScannerBox, 1);
    required->SetClosedAnswer(0, 2, 0); // cleared first: the page's answers come from its zones
    std::vector<Question*> toCheck;
    Strings messages;
    EXPECT_TRUE(ScannerItemsToData(items, 0, 0, false, false, toCheck, messages));
    EXPECT_TRUE(required->IsMissing(0, false));
    // The lists are reused from the call above, so the count of 1 also shows that nothing was
    // listed while the entry checks were off.
    EXPECT_FALSE(ScannerItemsToData(items, 0, 0, true, false, toCheck, messages));
    ASSERT_EQ(toCheck.size(), 1u);
    EXPECT_EQ(toCheck[0], required);
    EXPECT_EQ(Str(*messages[0]), "Saisie obligatoire.");
}

} // namespace

// The placement of a survey an import made: its files of a survey made
// meanwhile under its name stay, and the answers' header it places is whole.
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/NewSurveyPlacement.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <array>
#include <filesystem>

using namespace quorin;

namespace
{

// Gives each test an opened survey of two questions, plus replacement files that are written but
// not yet placed.
class NewSurveyPlacementTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        // Agrees with the two records and the two texts that Write puts in the files.
        doc.observationCount = 2;
    }
    // The new files written, the header's count still unknown (0).
    void Write(FileReplacement& answers, FileReplacement& texts)
    {
        // The header goes out as zeros; filling it in is left to the placement.
        std::array<unsigned char, answer_layout::HeaderSize> header = {};
        const std::string records(2 * static_cast<std::size_t>(doc.recordSize), '\x01');
        // The chain stops at the first failed write. A failed assertion leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(answers.Open(doc.answersFileName) && answers.Write(header.data(), header.size()) &&
                    answers.Write(records.data(), records.size()));
        ASSERT_TRUE(texts.Open(doc.openAnswersFileName) && texts.Write("un*deux*", 8));
    }
};

// Each round lets a different one of the three files appear after the new ones were written. The
// placement must refuse, keep the stranger's content and leave neither of the other two names
// behind.
TEST_F(NewSurveyPlacementTest, AFileOfTheSurveysNameMadeMeanwhileStays)
{
    for (const char* extension : {".que", ".rep", ".ouv"})
    {
        SCOPED_TRACE(extension);
        // The file taken in the round before would otherwise block this one as well.
        for (const char* other : {".que", ".rep", ".ouv"})
            std::filesystem::remove(WithExtension(doc.surveyFileName, other));
        FileReplacement answers;
        FileReplacement texts;
        Write(answers, texts);
        const std::string taken = WithExtension(doc.surveyFileName, extension);
        WriteFile(taken, "autre");
        messages.shown.clear();
        EXPECT_FALSE(PlaceNewSurvey(doc, &texts, answers));
        EXPECT_EQ(ReadFile(taken), "autre");
        // Exactly one of the three names may exist: the one that was taken.
        for (const char* other : {".que", ".rep", ".ouv"})
            EXPECT_EQ(PathExists(WithExtension(doc.surveyFileName, other)), other == std::string(extension)) << other;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].find("existe d"), std::string::npos) << messages.shown[0];
    }
}

// The header was written with a count of 0, so the 2 read back here can only come from the
// placement.
TEST_F(NewSurveyPlacementTest, TheAnswersHeaderIsPlacedWithItsCountAndTheQuestionnairesVersion)
{
    FileReplacement answers;
    FileReplacement texts;
    Write(answers, texts);
    ASSERT_TRUE(PlaceNewSurvey(doc, &texts, answers));
    const std::string placed = ReadFile(doc.answersFileName);
    ASSERT_EQ(placed.size(), answer_layout::HeaderSize + 2 * static_cast<std::size_t>(doc.recordSize));
    const auto* header = reinterpret_cast<const unsigned char*>(placed.data());
    EXPECT_EQ(answer_layout::ReadHeaderCount(header), 2);
    // The header's signature field has a fixed size, so a longer signature is compared only up to
    // that length.
    const std::string signature = doc.signature.substr(0, answer_layout::SignatureFieldSize);
    EXPECT_EQ(placed.compare(0, signature.size(), signature), 0);
    // The version the questionnaire was written with.
    EXPECT_GT(doc.version, 0);
    // The header keeps 16 bits of the version, so only the low half is compared: 0x10002 would
    // read back as 2.
    EXPECT_EQ(answer_layout::LoadUInt16(header + answer_layout::VersionOffset), doc.version & 0xFFFF);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "un*deux*");
    EXPECT_TRUE(PathExists(doc.surveyFileName));
}

} // namespace

/*
 * Checks the simplify button of the processing tools page, control 3, against a real answers file.
 * Each test declares its questions, opens the survey, appends observations, queues the click and
 * then calls ShowProcessingTools, which consumes the queued step. The outcome is read from the
 * question records, the record size and the rewritten answers.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/menus/ToolPages.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

using namespace quorin;

namespace
{

class SimplifyButtonTest : public ToolsDialogFixture
{
};

// "Simplifier les questions multiples": the multiple questions, then the
// numeric storage, then the default scores.
TEST_F(SimplifyButtonTest, MultipleQuestionsAndWholeDoublesAreShrunk)
{
    // The slots in use decide the new size. M has 5 slots but at most 2 are filled, V has 3 and
    // none are filled, W holds whole doubles and F holds one 1.5.
    AddQuestion({.type = 2, .name = "M", .maxAnswers = 5, .categoryCount = 5});
    AddQuestion({.type = 2, .name = "V", .maxAnswers = 3, .categoryCount = 3});
    AddQuestion({.type = 4, .name = "W", .numberKind = 4});
    AddQuestion({.type = 4, .name = "F", .numberKind = 4});
    Open();
    const double whole[] = {1.0, 2.0, 32767.0};
    const double fractional[] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; i++)
    {
        // Field bytes in question order: 5 for M, 3 for V, then two 8-byte doubles, so W starts at
        // 8 and F at 16.
        std::vector<unsigned char> fields(5 + 3 + 16, 0);
        fields[0] = 1;
        // Only the first observation gives M a second answer, and that one is enough to keep two
        // slots for all of them.
        fields[1] = i == 0 ? 2 : 0;
        answer_layout::StoreDouble(fields.data() + 8, whole[i]);
        answer_layout::StoreDouble(fields.data() + 16, fractional[i]);
        AppendObservation(fields);
    }
    PrepareObservations(doc);
    const int before = doc.recordSize;
    Step([](platform::HWND dialog) { Click(dialog, 3); });
    // One yes answers the confirmation; it has to be in place before the page opens.
    prompts.answers = {true};
    EXPECT_EQ(tools::ShowProcessingTools(doc, 76), 1);
    EXPECT_EQ(doc.Question(0).MaxReponses, 2);
    EXPECT_EQ(doc.Question(1).MaxReponses, 1) << "never answered";
    EXPECT_EQ(doc.Question(2).TypeNombre, 2);
    EXPECT_EQ(doc.Question(3).TypeNombre, 4) << "1.5 is kept as a double";
    // M loses 3 of its 5 bytes, V 2 of its 3, and W goes from 8 bytes to 4.
    EXPECT_EQ(doc.recordSize, before - 3 - 2 - 4);
    // The observation is read back through the new offsets, which shows that the answers moved
    // along with the layout and that 1.0 became the integer 1.
    ReadObservation(doc, 0);
    EXPECT_EQ(doc.currentRecord[static_cast<std::size_t>(doc.Question(0).fieldOffset) + 1], 2);
    EXPECT_EQ(answer_layout::LoadInt32(doc.currentRecord.data() + doc.Question(2).fieldOffset), 1);
    EXPECT_EQ(WaitDialog().text, "Simplification des fichiers") << "the files are rewritten under the wait text";
}

// Every multiple question uses all its slots: the button says so and asks nothing.
TEST_F(SimplifyButtonTest, NothingToShrinkIsSaid)
{
    AddQuestion({.type = 2, .name = "M", .maxAnswers = 2, .categoryCount = 3});
    Open();
    AppendObservation({1, 2});
    PrepareObservations(doc);
    // Both slots of M are filled by the single observation and no numeric question exists, so the
    // size must come out the same.
    const int before = doc.recordSize;
    Step([](platform::HWND dialog) { Click(dialog, 3); });
    EXPECT_EQ(tools::ShowProcessingTools(doc, 76), 1);
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0], FrenchText("Aucune question fermée multiple ne peut être simplifiée."));
    EXPECT_EQ(doc.recordSize, before);
}

} // namespace

#include "analysis/document/answers/AnswerValueReader.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

class AnswerValueReaderTest : public DocumentFixture
{
};

// Every kind of question, numbers of each storage among them, over records of
// arbitrary bytes: the reader gives what GetAnswerValue gives, to the bit, and
// so do questions that do not exist.
TEST_F(AnswerValueReaderTest, EveryQuestionReadsAsGetAnswerValueReadsIt)
{
    AddQuestion({.type = 1, .maxAnswers = 2, .name = "C", .categories = "a;b;c", .categoryCount = 3});
    for (int kind = 1; kind <= 4; kind++)
        AddQuestion({.type = 4, .numberKind = kind, .name = "N"});
    AddQuestion({.type = 7, .codeLength = 6, .name = "K"});
    AddQuestion({.type = 8, .name = "D"});
    Open();
    unsigned state = 11;
    for (int o = 0; o < 40; o++)
    {
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16));
        for (unsigned char& b : fields)
            b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
        // Every fourth record all zeros: the closed question unanswered.
        if (o % 4 == 0)
            std::fill(fields.begin(), fields.end(), 0);
        AppendObservation(fields);
    }
    std::vector<int> questions = {-1, doc.QuestionCount()};
    for (int q = 0; q < doc.QuestionCount(); q++)
        questions.push_back(q);
    const quorin::AnswerValueReader reader(doc, questions);
    std::vector<double> values(questions.size());
    for (int o = 0; o < doc.observationCount; o++)
    {
        ASSERT_TRUE(quorin::ReadObservation(doc, o));
        reader.Read(doc.currentRecord.data(), values.data());
        for (std::size_t i = 0; i < questions.size(); i++)
        {
            const double expected = quorin::GetAnswerValue(doc, questions[i], doc.currentRecord.data());
            EXPECT_EQ(std::memcmp(&values[i], &expected, sizeof expected), 0)
                << "observation " << o << ", question " << questions[i] << ": " << values[i] << " against "
                << expected;
        }
    }
}

} // namespace

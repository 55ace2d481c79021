#pragma once

#include <vector>

// The values of some questions read from many answer records, each as
// GetAnswerValue gives it: a question's field and storage are found once,
// not per record, and doubles are read in place on a little-endian machine.
namespace quorin
{

struct SurveyDocument;

class AnswerValueReader
{
public:
    // The document must outlive the reader and keep its questions.
    AnswerValueReader(const SurveyDocument& doc, const std::vector<int>& questions);
    // values[i]: the answer to the i-th question in the record.
    void Read(const unsigned char* record, double* values) const;

private:
    struct Field
    {
        int question = 0;
        int offset = 0;
        // The storage of a numeric question; -1: read by GetAnswerValue.
        int numberKind = -1;
    };
    const SurveyDocument* doc;
    std::vector<Field> fields;
};

} // namespace quorin

/*
 * Builds an answer record in memory, so that a test can compute on it without reading the answers
 * file. The buffer takes its size from the document's recordSize, so the survey must be open
 * before a builder is made. The setters write at the question's field offset and return the
 * builder for chaining; data() then hands the whole record to a computing function, while Fields()
 * drops the 16 header bytes.
 */
#pragma once

#include "analysis/document/SurveyDocument.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <string>
#include <vector>

// A whole answer record of the open survey built field by field.
class RecordBuilder
{
public:
    explicit RecordBuilder(const quorin::SurveyDocument& doc)
        : doc(doc), bytes(static_cast<std::size_t>(doc.recordSize), 0)
    {
        // Zero is a real answer in a number field, so type 4 questions start at 32767, the
        // no-answer value. The other fields stay at zero.
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (doc.Question(q).Type == 4)
                Number(q, 32767);
    }
    RecordBuilder& Number(int q, double value)
    {
        const QuestionRecord& r = doc.Question(q);
        answer_layout::StoreNumericField(bytes.data() + r.fieldOffset, r.TypeNombre, value);
        return *this;
    }
    RecordBuilder& Codes(int q, std::vector<unsigned char> codes)
    {
        const QuestionRecord& r = doc.Question(q);
        // Codes beyond the field width are dropped, which keeps them out of the next question's
        // field.
        for (std::size_t k = 0; k < codes.size() && static_cast<int>(k) < r.fieldWidth; k++)
            bytes[static_cast<std::size_t>(r.fieldOffset) + k] = codes[k];
        return *this;
    }
    RecordBuilder& Code(int q, const std::string& text)
    {
        const QuestionRecord& r = doc.Question(q);
        for (std::size_t k = 0; k < text.size() && static_cast<int>(k) < r.fieldWidth; k++)
            bytes[static_cast<std::size_t>(r.fieldOffset) + k] = static_cast<unsigned char>(text[k]);
        return *this;
    }
    const unsigned char* data() const { return bytes.data(); }
    // The fields after the record header, as the fixture appends them.
    std::vector<unsigned char> Fields() const { return {bytes.begin() + 16, bytes.end()}; }

private:
    const quorin::SurveyDocument& doc;
    std::vector<unsigned char> bytes;
};

/*
 * Looks up offset and storage of numeric questions once, so that Read can run over many records
 * cheaply. Fields keep the order and number of the questions given, repeated or unknown ones
 * included, so values needs room for that many doubles.
 */
#include "analysis/document/answers/AnswerValueReader.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <bit>
#include <cstring>

namespace quorin
{

namespace
{

constexpr int NumericType = 4;
// Compared with TypeNombre, while NumericType is compared with Type; the equal numbers are
// unrelated.
constexpr int DoubleStorage = 4;

} // namespace

AnswerValueReader::AnswerValueReader(const SurveyDocument& doc, const std::vector<int>& questions) : doc(&doc)
{
    fields.reserve(questions.size());
    for (int q : questions)
    {
        Field f;
        f.question = q;
        if (q >= 0 && q < doc.QuestionCount() && doc.Question(q).Type == NumericType)
        {
            f.offset = doc.Question(q).fieldOffset;
            f.numberKind = doc.Question(q).TypeNombre;
        }
        fields.push_back(f);
    }
}

void AnswerValueReader::Read(const unsigned char* record, double* values) const
{
    for (std::size_t i = 0; i < fields.size(); i++)
    {
        const Field& f = fields[i];
        // Questions that are not numeric, and a null record, take the general way, which gives 0
        // for an unknown question or a null record.
        if (f.numberKind < 0 || record == nullptr)
            values[i] = GetAnswerValue(*doc, f.question, record);
        else if (std::endian::native == std::endian::little && f.numberKind == DoubleStorage)
            std::memcpy(&values[i], record + f.offset, sizeof(double));
        else
            values[i] = answer_layout::LoadNumericField(record + f.offset, f.numberKind);
    }
}

} // namespace quorin

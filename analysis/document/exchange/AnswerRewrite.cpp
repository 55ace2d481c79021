/*
 * Writes the answer files again after the questionnaire's layout has changed. The document must
 * already hold the new layout, while the old field places and record size describe the file still
 * on disk. Records are converted one by one into a replacement file, which is then committed
 * together with the questionnaire and, if given, the open texts. A failure at one stage keeps the
 * next from running.
 */
#include "analysis/document/exchange/AnswerRewrite.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

namespace quorin
{

bool RewriteAnswersLayout(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old, int oldRecordSize,
                          const std::function<void(unsigned char* record)>& complete)
{
    RecordCompletion completion;
    // An empty function must stay an empty completion: wrapped in the lambda it would pass the
    // later test and throw when called. The reference capture is fine, as the completion does not
    // outlive this call.
    if (complete)
        completion = [&complete](unsigned char* record, const unsigned char*, int) { complete(record); };
    return RewriteAnswersRecords(doc, old, oldRecordSize, completion);
}

bool RewriteAnswersRecords(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old, int oldRecordSize,
                           const RecordCompletion& complete)
{
    FileReplacement out;
    return out.Open(doc.answersFileName) && WriteAnswersRecords(doc, old, oldRecordSize, complete, out) &&
           PlaceRewrittenSet(doc, nullptr, out);
}

bool PlaceRewrittenSet(SurveyDocument& doc, FileReplacement* texts, FileReplacement& answers)
{
    // With no questionnaire on disk, only the answer files are committed. Null texts mean the open
    // answers are not replaced.
    if (doc.surveyFileName.empty() || !PathExists(doc.surveyFileName))
        return texts ? CommitAnswerSet(doc, *texts, answers) : answers.Commit();
    // The questionnaire of the new layout goes with the records in it: the
    // one before over the new records (or the reverse) would read garbage.
    const bool modified = doc.modified;
    const bool placed = CommitQuestionnaireSet(doc, [&doc] { return SaveSurvey(doc) == 1; }, texts, answers);
    doc.modified = modified; // the caller's, who knows what the table holds
    return placed;
}

bool WriteAnswersRecords(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old, int oldRecordSize,
                         const RecordCompletion& complete, FileReplacement& out)
{
    std::ifstream in(doc.answersFileName, std::ios::binary);
    // The old header is skipped, not copied: a new one is filled from the document.
    in.seekg(answer_layout::HeaderSize);
    std::array<unsigned char, answer_layout::HeaderSize> header = {};
    answer_layout::FillAnswersHeader(header.data(), doc.signature, doc.observationCount, doc.version);
    bool ok = in.good() && out.Write(header.data(), header.size());
    std::vector<unsigned char> from(static_cast<std::size_t>(oldRecordSize));
    std::vector<unsigned char> to(static_cast<std::size_t>(doc.recordSize));
    // One block of at most the answer-buffer size (and the record that passes it), never regrown.
    std::string block;
    block.reserve(static_cast<std::size_t>(SurveyDocument::AnswerBufferBytes) + to.size());
    for (int i = 0; ok && i < doc.observationCount; i++)
    {
        in.read(reinterpret_cast<char*>(from.data()), oldRecordSize);
        // A file shorter than the observation count promises makes the rewrite fail.
        ok = in.gcount() == oldRecordSize;
        // The buffer is reused, so it is cleared for each record. New questions and the tails of
        // widened fields thus read as zeros.
        std::fill(to.begin(), to.end(), 0);
        std::copy(from.begin(), from.begin() + answer_layout::RecordHeaderSize, to.begin());
        // Fields are paired by question index, so old[q] must describe the question now at q.
        for (int q = 0; ok && q < doc.QuestionCount() && q < static_cast<int>(old.size()); q++)
        {
            const QuestionRecord& r = doc.Question(q);
            const AnswerFieldPlace& place = old[static_cast<std::size_t>(q)];
            if (place.width <= 0)
                continue;
            // A number stored in another kind is converted by value, since its bytes would be
            // misread. Other fields keep the shorter width: 10 bytes going into 6 lose 4, and 6
            // going into 10 leave 4 zeros.
            if (r.Type == 4 && r.TypeNombre != place.kind)
                answer_layout::StoreNumericField(to.data() + r.fieldOffset, r.TypeNombre,
                                                 answer_layout::LoadNumericField(from.data() + place.offset, place.kind));
            else
                std::copy(from.begin() + place.offset, from.begin() + place.offset + std::min(place.width, r.fieldWidth),
                          to.begin() + r.fieldOffset);
        }
        // Runs after the copy, so it can overwrite any field and still consult the old record.
        if (ok && complete)
            complete(to.data(), from.data(), i);
        block.append(reinterpret_cast<const char*>(to.data()), to.size());
        if (block.size() >= static_cast<std::size_t>(SurveyDocument::AnswerBufferBytes))
        {
            ok = ok && out.Write(block.data(), block.size());
            block.clear();
        }
    }
    return ok && out.Write(block.data(), block.size());
}

bool WriteOpenAnswersReplacement(SurveyDocument& doc, const OpenTextSource& source, FileReplacement& out,
                                 AnswersFingerprint* fingerprint)
{
    const auto write = [&](const std::string& encoded) {
        // The fingerprint covers the encoded bytes and is fed before the write, so it matches the
        // file only if this function returns true.
        if (fingerprint)
            fingerprint->Add(encoded.data(), encoded.size());
        return out.Write(encoded.data(), encoded.size());
    };
    const auto limit = static_cast<std::size_t>(SurveyDocument::AnswerBufferBytes);
    std::string block;
    block.reserve(limit);
    std::string line;
    std::string text;
    bool ok = true;
    bool first = true; // the first block carries the UTF-8 mark of a UTF-8 file
    for (int i = 0; ok && i < doc.observationCount; i++)
    {
        line.clear();
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            // A refused text adds no separator either; an accepted empty one still keeps its
            // place.
            if (doc.Question(q).Type != 6 || !source(q, i, text))
                continue;
            line += text;
            line += answer_layout::TextSeparator;
        }
        if (line.empty())
            continue;
        // The last separator becomes the end mark: texts a and b give a, separator, b, end. An
        // observation with no text accepted writes nothing at all.
        line.back() = answer_layout::ObservationEnd;
        // Blocks are cut between observations, never inside one; a line over the limit gets a
        // block of its own.
        if (!block.empty() && block.size() + line.size() > limit)
        {
            ok = write(EncodeOpenAnswers(doc, block, first));
            block.clear();
            first = false;
        }
        block += line;
    }
    return ok && write(EncodeOpenAnswers(doc, block, first));
}

} // namespace quorin

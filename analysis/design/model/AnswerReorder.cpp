/*
 * Rewrites the answers file, and the open answers when text questions change places, to follow a
 * new question order. PrepareAnswerReorder writes the replacements and PlaceAnswerReorder commits
 * them, with the questionnaire if a writer is given. Preparation reads field offsets, widths and
 * types from the question table, which must therefore keep its old order until preparation has
 * returned. The texts are handled before the records because their fingerprint goes into the
 * answers header.
 */
#include "analysis/design/model/AnswerReorder.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace quorin
{

namespace
{

// 4 MiB, the target size of one read: records of 1000 bytes are handled 4194 at a time.
constexpr std::size_t BlockBytes = 4u << 20;

// Equal length, indexes in range and no repeats together prove that each question appears once.
// For three questions {2, 0, 1} passes, while {0, 0, 1} fails at the second 0.
bool IsPermutation(const SurveyDocument& doc, const std::vector<int>& order)
{
    if (static_cast<int>(order.size()) != doc.QuestionCount())
        return false;
    std::vector<char> seen(order.size(), 0);
    for (int q : order)
    {
        if (q < 0 || q >= doc.QuestionCount() || seen[static_cast<std::size_t>(q)])
            return false;
        seen[static_cast<std::size_t>(q)] = 1;
    }
    return true;
}

// Built from the leading questions of the new order, up to SignatureQuestions, so moving a
// question within or into that range can change the signature.
std::string SignatureOf(const SurveyDocument& doc, const std::vector<int>& order)
{
    std::string signature;
    const int n = std::min(static_cast<int>(order.size()), answer_layout::SignatureQuestions);
    for (int k = 0; k < n; k++)
    {
        const QuestionRecord& q = doc.Question(order[static_cast<std::size_t>(k)]);
        answer_layout::AppendSignatureBytes(signature, q.Type, q.MaxReponses, q.TypeNombre);
    }
    return signature;
}

// The text questions' old positions among the texts, in the new order.
std::vector<int> TextOrder(const SurveyDocument& doc, const std::vector<int>& order)
{
    // Numbers the type 6 questions in table order, leaving -1 for the others. With types 6, 1, 6
    // the positions are 0, -1, 1, and the order {2, 0, 1} gives {1, 0}.
    std::vector<int> position(doc.questions.size(), -1);
    int texts = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
            position[static_cast<std::size_t>(q)] = texts++;
    std::vector<int> result;
    for (int q : order)
        if (position[static_cast<std::size_t>(q)] >= 0)
            result.push_back(position[static_cast<std::size_t>(q)]);
    return result;
}

// A sorted text order means the texts keep their relative places, even if other questions moved
// around them.
bool InOrder(const std::vector<int>& v) { return std::is_sorted(v.begin(), v.end()); }

// Splits each observation into its texts and joins them again in the new order: with textOrder {1,
// 0}, the texts A, B come out as B, A. textOrder must not be empty, since the end mark is written
// with the last text; the caller checks this.
std::string ReorderTexts(const std::string& text, const std::vector<int>& textOrder)
{
    std::string out;
    out.reserve(text.size());
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(static_cast<char>(answer_layout::ObservationEnd), start);
        // A last observation without its end mark is still taken, and gets one in the output.
        if (end == std::string::npos)
            end = text.size();
        const std::string_view observation(text.data() + start, end - start);
        pieces.clear();
        std::size_t from = 0;
        for (;;)
        {
            const std::size_t bar = observation.find(static_cast<char>(answer_layout::TextSeparator), from);
            pieces.push_back(observation.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
            if (bar == std::string_view::npos)
                break;
            from = bar + 1;
        }
        for (std::size_t k = 0; k < textOrder.size(); k++)
        {
            const std::size_t old = static_cast<std::size_t>(textOrder[k]);
            // An observation with fewer texts than expected yields an empty text here, but the
            // separator below is still written so that later texts keep their places.
            if (old < pieces.size())
                out.append(pieces[old]);
            out += k + 1 < textOrder.size() ? static_cast<char>(answer_layout::TextSeparator)
                                             : static_cast<char>(answer_layout::ObservationEnd);
        }
        start = end + 1;
    }
    return out;
}

// One copy within a record: byte offsets in the old and new layouts, and the length.
struct FieldMove
{
    int from = 0;
    int to = 0;
    int width = 0;
};

// The copies that make a new record from an old one, the record header
// first; fields that stay side by side are copied in one piece.
std::vector<FieldMove> FieldMoves(const SurveyDocument& doc, const std::vector<int>& order)
{
    std::vector<FieldMove> moves{{0, 0, answer_layout::RecordHeaderSize}};
    int offset = answer_layout::RecordHeaderSize;
    for (int q : order)
    {
        const QuestionRecord& r = doc.Question(q);
        FieldMove& last = moves.back();
        // Merging needs the field to follow the last piece in both layouts. With header size H,
        // widths 2, 3, 4 and order {2, 0, 1}, question 2 moves from H+5 to H, then questions 0 and
        // 1 merge into one move of 5 bytes from H to H+4.
        if (last.from + last.width == r.fieldOffset && last.to + last.width == offset)
            last.width += r.fieldWidth;
        else
            moves.push_back({r.fieldOffset, offset, r.fieldWidth});
        offset += r.fieldWidth;
    }
    return moves;
}

// Streams the old records into the replacement file, whose header is a changed copy so that the
// document's own header stays as it is. With no observations just the header is written.
bool WriteReorderedRecords(SurveyDocument& doc, const std::vector<int>& order, const std::uint64_t* fingerprint,
                           FileReplacement& out)
{
    std::ifstream in(doc.answersFileName, std::ios::binary);
    std::array<unsigned char, answer_layout::HeaderSize> header = doc.answersHeader;
    answer_layout::FillAnswersHeader(header.data(), SignatureOf(doc, order), doc.observationCount, doc.version);
    if (fingerprint)
        StoreAnswerSetFingerprint(header.data(), *fingerprint);
    in.seekg(answer_layout::HeaderSize);
    // Also catches a file that could not be opened, since the seek then leaves the stream in a
    // failed state.
    if (!in.good() || !out.Open(doc.answersFileName) || !out.Write(header.data(), header.size()))
        return false;
    const std::vector<FieldMove> moves = FieldMoves(doc, order);
    const std::size_t size = static_cast<std::size_t>(doc.recordSize);
    // A layout that does not fit the records (questions added since the file was laid out) is refused.
    for (const FieldMove& m : moves)
        if (m.from < 0 || m.to < 0 || m.width < 0 || static_cast<std::size_t>(m.from + m.width) > size ||
            static_cast<std::size_t>(m.to + m.width) > size)
            return false;
    // At least one record per block, even when a single record is larger than BlockBytes.
    const std::size_t perBlock = std::max<std::size_t>(1, BlockBytes / size);
    std::vector<char> from(perBlock * size);
    std::vector<char> to(perBlock * size);
    for (int done = 0; done < doc.observationCount;)
    {
        const std::size_t records = std::min<std::size_t>(perBlock, static_cast<std::size_t>(doc.observationCount - done));
        in.read(from.data(), static_cast<std::streamsize>(records * size));
        // Fewer bytes than asked for means the file holds fewer records than observationCount, and
        // the rewrite is refused.
        if (static_cast<std::size_t>(in.gcount()) != records * size)
            return false;
        for (std::size_t r = 0; r < records; r++)
        {
            const char* a = from.data() + r * size;
            char* b = to.data() + r * size;
            // Old and new records lie in separate buffers, so a move cannot overwrite a field that
            // a later one still has to read, and memcpy never sees overlapping ranges.
            for (const FieldMove& m : moves)
                std::memcpy(b + m.to, a + m.from, static_cast<std::size_t>(m.width));
        }
        if (!out.Write(to.data(), records * size))
            return false;
        done += static_cast<int>(records);
        (void)StepWaitDialog(done, doc.observationCount);
    }
    return true;
}

} // namespace

bool PrepareAnswerReorder(SurveyDocument& doc, const std::vector<int>& order, PreparedReorder& prepared)
{
    if (!IsPermutation(doc, order))
        return false;
    DropAnswerPage(doc);
    const std::vector<int> textOrder = TextOrder(doc, order);
    std::uint64_t fingerprint = 0;
    // Needs text questions, a change in their relative order and an open answers file.
    // PlaceAnswerReorder reads this flag to know whether there is a second file to commit.
    prepared.textsRewritten = !textOrder.empty() && !InOrder(textOrder) && !doc.openAnswersFileName.empty();
    if (prepared.textsRewritten)
    {
        std::string text;
        if (!LoadOpenAnswers(doc, text))
            return false;
        const std::string content = EncodeOpenAnswers(doc, ReorderTexts(text, textOrder), true);
        if (!prepared.texts.Open(doc.openAnswersFileName) || !prepared.texts.Write(content.data(), content.size()))
            return false;
        // Taken over the encoded content exactly as written to the file, not over the decoded
        // text.
        fingerprint = AnswerSetFingerprint(doc.observationCount, content);
    }
    // The wait dialog shows itself only for long passes (300 records or more).
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText("Reformatage en cours...");
    // The result is kept rather than returned at once, so the wait dialog is closed after a
    // failure too.
    const bool written =
        WriteReorderedRecords(doc, order, prepared.textsRewritten ? &fingerprint : nullptr, prepared.answers);
    CloseWaitDialog();
    return written;
}

bool PlaceAnswerReorder(SurveyDocument& doc, PreparedReorder& prepared, const std::function<bool()>& writeQuestionnaire)
{
    // An optional check that can refuse before any file is replaced.
    if (doc.replacementCheck && !doc.replacementCheck())
        return false;
    // The questionnaire and both answer files change: they are replaced as
    // one set, so that a kill at any step still opens as the old survey or
    // the new one.
    FileReplacement* texts = prepared.textsRewritten ? &prepared.texts : nullptr;
    // The questionnaire writer decides first, with texts possibly null; without it, two answer
    // files are committed as a set and a lone answers file by itself.
    const bool placed = writeQuestionnaire ? CommitQuestionnaireSet(doc, writeQuestionnaire, texts, prepared.answers)
                        : texts            ? CommitAnswerSet(doc, *texts, prepared.answers)
                                           : prepared.answers.Commit();
    // Open answers and records held in memory may still follow the former order, so both are
    // dropped, whether or not the commit succeeded.
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    return placed;
}

bool ReorderAnswerFiles(SurveyDocument& doc, const std::vector<int>& order)
{
    PreparedReorder prepared;
    // Placement runs only after a complete preparation; nullptr becomes an empty function, which
    // selects the answer files alone.
    return PrepareAnswerReorder(doc, order, prepared) && PlaceAnswerReorder(doc, prepared, nullptr);
}

} // namespace quorin

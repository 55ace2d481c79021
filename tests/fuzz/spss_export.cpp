// quorin's SPSS export of hostile values: the input is the answers file's
// records (after one byte of options) for a survey of every answer kind,
// then its open answers; the survey is exported whole and the file written
// is read back by the reader the import uses.
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "platform/data/SpssFile.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzQuorinMessages.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace
{

// Builds a survey in memory, lets the input stand for its answers, exports it to SPSS and reads
// the exported file back. MakeSurvey turns each row of the question table into a question, and the
// record size and field offsets found in the document afterwards decide how an input is cut and
// where a seed puts its values. The fuzz run and the seeds both go through MakeSurvey, so they
// agree on that layout. The order of the rows counts, because the seeds address questions by
// position.
struct ExportQuestion
{
    int type;
    int maxAnswers;
    int numberKind;
    const char* name;
    const char* categories;
    int categoryCount;
};

// A single, a multiple, a ranked, a scale, a numeric of each storage form, a text, a code, a date.
const ExportQuestion exportQuestions[] = {
    {1, 1, 2, "S", "Oui;Non", 2}, {2, 3, 2, "M", "a;b;c", 3},  {3, 2, 2, "R", "a;b;c", 3}, {5, 1, 2, "E", "1;2;3", 3},
    {4, 1, 1, "N16", "", 0},      {4, 1, 2, "N32", "", 0},     {4, 1, 3, "NF", "", 0},     {4, 1, 4, "N64", "", 0},
    {6, 1, 2, "T", "", 0},        {7, 1, 2, "K", "", 0},       {8, 1, 2, "D", "", 0},
};

// Each question is pushed together with an entry of runtime, which keeps the two lists the same
// length. RefreshSurveyState comes last, when the questions and the file names are in place.
void MakeSurvey(quorin::SurveyDocument& doc, const std::string& folder)
{
    for (const ExportQuestion& q : exportQuestions)
    {
        auto record = quorin::InitQuestion();
        record->Type = q.type;
        record->MaxReponses = q.maxAnswers;
        record->TypeNombre = q.numberKind;
        record->NbCarCode = 12;
        record->Variable.Set(q.name);
        record->Modalites.Set(q.categories);
        record->NbModalites = q.categoryCount;
        // Taken before the push, so the indexes run from 0 for S to 10 for D.
        record->index = doc.QuestionCount();
        doc.questions.push_back(std::move(record));
        doc.runtime.emplace_back();
    }
    doc.surveyFileName = folder + "/x.que";
    doc.surveyName = std::string(1, 'x');
    doc.answersFileName = folder + "/x.rep";
    doc.openAnswersFileName = folder + "/x.ouv";
    // A fixed answer of 2 to the power 30 for any folder, so that a run does not depend on the
    // room left on the disk.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    quorin::RefreshSurveyState(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceQuorinMessages();
    // The library is loaded once for the process; without it, every input returns at once.
    static const bool loaded = quorin::LoadSpssLibrary() == 1;
    if (!loaded || size == 0)
        return 0;
    const std::string folder = fuzz::ScratchFolder();
    quorin::SurveyDocument doc;
    MakeSurvey(doc, folder);
    // At most 64 records; what follows them is the open answers file.
    const std::size_t recordSize = static_cast<std::size_t>(doc.recordSize);
    // Only whole records count. If a record took 100 bytes, an input of 251 would give 2 records
    // and leave 50 bytes for the open answers. Records beyond the 64th go to the open answers as
    // well.
    const std::size_t records = std::min<std::size_t>((size - 1) / recordSize, 64);
    std::array<unsigned char, answer_layout::HeaderSize> header{};
    // The header is made from the document's own signature and version and the real number of
    // records, so the input's bytes go to the values and not to guessing a header.
    answer_layout::FillAnswersHeader(header.data(), doc.signature, static_cast<std::int64_t>(records), doc.version);
    std::string answers(reinterpret_cast<const char*>(header.data()), header.size());
    answers.append(reinterpret_cast<const char*>(data + 1), records * recordSize);
    fuzz::WriteFile(doc.answersFileName, answers.data(), answers.size());
    fuzz::WriteFile(doc.openAnswersFileName, data + 1 + records * recordSize, size - 1 - records * recordSize);
    (void)quorin::CheckAnswersFile(doc, 0);
    quorin::PrepareObservations(doc);
    // The exchange settings outlive the document, so both are set for each input; otherwise a
    // result would depend on the run before.
    quorin::TheSpssExchange().textLimit = (data[0] & 1) != 0;
    quorin::TheSpssExchange().missingValue = (data[0] & 2) != 0 ? 0 : 9999;
    // The 4 bit is inverted: questions are marked when it is clear, as it is in both seeds.
    quorin::MarkEveryQuestion(doc, (data[0] & 4) == 0);
    const std::string out = folder + "/x.sav";
    if (quorin::ExportSpssFile(doc, out) == 1)
    {
        platform::SpssReader reader;
        (void)reader.Read(
            out, [](const platform::SpssDictionary&) { return true; },
            [](long, const std::vector<platform::SpssValue>&) { return true; });
    }
    // Done whether or not the export succeeded, so that no file is left for the next run to meet.
    std::filesystem::remove(out);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    quorin::SurveyDocument doc;
    MakeSurvey(doc, fuzz::ScratchFolder());
    std::vector<std::string> seeds;
    for (unsigned char options : {0, 3})
    {
        std::string seed(1, static_cast<char>(options));
        for (int i = 0; i < 3; i++)
        {
            // Starts at zero, so the fields not stored below, such as the text and the code, stay
            // zero.
            std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
            record[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = static_cast<unsigned char>(i);
            answer_layout::StoreInt16(record.data() + doc.Question(4).fieldOffset, static_cast<std::int16_t>(i * 100));
            answer_layout::StoreInt32(record.data() + doc.Question(5).fieldOffset, 32767);
            answer_layout::StoreFloat(record.data() + doc.Question(6).fieldOffset, 1.5f);
            // 1e300 fits a double but is far beyond the range of a float.
            answer_layout::StoreDouble(record.data() + doc.Question(7).fieldOffset, i == 1 ? 1e300 : -2.5);
            answer_layout::StoreDouble(record.data() + doc.Question(10).fieldOffset, i == 2 ? 0.0 : 737000.5);
            seed.append(reinterpret_cast<const char*>(record.data()), record.size());
        }
        // These 19 bytes are shorter than a record, whose five numbers stored above already take
        // 26, so the fuzz run's division leaves them to the open answers.
        seed += "un texte*|deux*\xE9t\xE9*";
        seeds.push_back(seed);
    }
    return seeds;
}

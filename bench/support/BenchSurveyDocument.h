#pragma once

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

// What the analysis program's benchmarks share: a survey document in a
// temporary folder, with messages that nobody answers, and the reference
// answers (closed questions of random categories, numeric ones of random
// values, about 3 % without answer, short random texts).
namespace bench_survey
{

class QuietMessages : public quorin::ShellMessages
{
public:
    void ShowMessage(const quorin::ShellMessage&) override {}
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }
};

inline void InstallQuietMessages()
{
    static QuietMessages quiet;
    Service<quorin::ShellMessages>::Install(&quiet);
}

inline long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A fresh folder under /tmp, removed with everything in it at the end.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& name)
    {
        std::string pattern = "/tmp/bench-" + name + "-XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (path != "/tmp")
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path;
};

// A question of the survey, with its runtime record; labels "m1;m2;…" when
// the question has categories and labelled is set.
inline QuestionRecord& AddQuestion(quorin::SurveyDocument& doc, int type, int categories,
                                           const std::string& variable, bool labelled = false)
{
    auto q = quorin::InitQuestion();
    q->Type = static_cast<decltype(q->Type)>(type);
    q->NbModalites = static_cast<decltype(q->NbModalites)>(categories);
    if (labelled)
    {
        std::string labels;
        for (int k = 1; k <= categories; k++)
            labels += (k > 1 ? ";m" : "m") + std::to_string(k);
        q->Modalites.Set(labels.c_str());
    }
    q->Variable.Set(variable.c_str());
    QuestionRecord& added = *q;
    doc.questions.push_back(std::move(q));
    doc.runtime.emplace_back();
    return added;
}

// The document's three files named folder/name.que, .rep and .ouv.
inline void NameFiles(quorin::SurveyDocument& doc, const std::string& folder, const std::string& name)
{
    doc.surveyFileName = folder + "/" + name + ".que";
    doc.answersFileName = folder + "/" + name + ".rep";
    doc.openAnswersFileName = folder + "/" + name + ".ouv";
}

// The reference survey's questions: closed ones of 2 to 12 categories first,
// then numeric ones stored as doubles, then texts.
inline void DefineReferenceQuestions(quorin::SurveyDocument& doc, int closed, int numeric, int texts,
                                     bool labelled = false)
{
    for (int i = 0; i < closed + numeric + texts; i++)
        AddQuestion(doc, i < closed ? 1 : (i < closed + numeric ? 4 : 6), i < closed ? 2 + i % 11 : 0,
                    "v" + std::to_string(i), labelled)
            .TypeNombre = 4;
}

// The same pseudo-random sequence on every run, so that runs compare.
struct Sequence
{
    explicit Sequence(std::uint64_t seed) : state(seed) {}
    std::uint32_t Below(std::uint32_t n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % n;
    }
    std::uint64_t state;
};

// Writes count records of reference answers for the first closed and
// numeric questions, and (texts > 0) an open answers file of that many
// texts a record; the document's questions must already be laid out.
inline void WriteReferenceAnswers(const quorin::SurveyDocument& doc, int count, int closed, int numeric, int texts,
                                  std::uint64_t seed)
{
    Sequence random(seed);
    std::ofstream rep(doc.answersFileName, std::ios::binary);
    std::ofstream ouv;
    if (texts > 0)
        ouv.open(doc.openAnswersFileName, std::ios::binary);
    unsigned char header[answer_layout::HeaderSize] = {};
    answer_layout::FillAnswersHeader(header, doc.signature, count, doc.version);
    rep.write(reinterpret_cast<const char*>(header), sizeof header);
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
    std::string textBlock;
    for (int o = 0; o < count; o++)
    {
        std::fill(record.begin(), record.end(), 0);
        for (int i = 0; i < closed + numeric; i++)
        {
            const QuestionRecord& q = doc.Question(i);
            bool missing = random.Below(100) < 3;
            if (i < closed)
                record[static_cast<std::size_t>(q.fieldOffset)] =
                    missing ? 0 : static_cast<unsigned char>(1 + random.Below(static_cast<std::uint32_t>(q.NbModalites)));
            else
                answer_layout::StoreDouble(record.data() + q.fieldOffset,
                                           missing ? 32767.0 : random.Below(100000) / 100.0);
        }
        rep.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        for (int t = 0; t < texts; t++)
        {
            if (t > 0)
                textBlock += '|';
            textBlock.append(8 + random.Below(13), static_cast<char>('a' + random.Below(26)));
        }
        if (texts > 0)
            textBlock += '*';
        if (textBlock.size() > (1 << 20))
        {
            ouv << textBlock;
            textBlock.clear();
        }
    }
    if (texts > 0)
        ouv << textBlock;
}

// With BENCH_R_EXPORT set to a folder, writes folder/name the answers of the
// reference questions given, as doubles, observation after observation: a
// closed question's code (0 without answer), a numeric one's value (32767
// without), for bench/analyses_vs_r.sh to give R the same data.
inline void ExportAnswersForR(const quorin::SurveyDocument& doc, const std::vector<int>& questions,
                              const std::string& name)
{
    const char* folder = std::getenv("BENCH_R_EXPORT");
    if (folder == nullptr)
        return;
    std::ifstream rep(doc.answersFileName, std::ios::binary);
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    rep.seekg(answer_layout::HeaderSize);
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
    std::vector<double> row(questions.size());
    for (int o = 0; o < doc.observationCount; o++)
    {
        if (!rep.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size())))
            break;
        for (std::size_t i = 0; i < questions.size(); i++)
        {
            const QuestionRecord& q = doc.Question(questions[i]);
            const unsigned char* field = record.data() + q.fieldOffset;
            row[i] = q.Type == 1 ? static_cast<double>(field[0]) : answer_layout::LoadDouble(field);
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size() * sizeof(double)));
    }
}

} // namespace bench_survey

namespace bench_survey
{

// The reference survey of the analysis benchmarks in a temporary folder of its
// own: 1,000,000 observations of 40 closed, 8 numeric and 2 text questions in
// folder/name.que, .rep and .ouv, the answers file checked and the
// observations prepared, messages going nowhere.
struct ReferenceSurvey
{
    static constexpr int Observations = 1000000;
    static constexpr int Closed = 40;
    static constexpr int Numeric = 8;
    static constexpr int Texts = 2;

    ReferenceSurvey(const std::string& folderName, const std::string& fileName, std::uint64_t seed)
        : folder(folderName)
    {
        InstallQuietMessages();
        DefineReferenceQuestions(doc, Closed, Numeric, Texts);
        NameFiles(doc, folder.path, fileName);
        doc.version = 5108;
        quorin::RefreshSurveyState(doc);
        WriteReferenceAnswers(doc, Observations, Closed, Numeric, Texts, seed);
        quorin::CheckAnswersFile(doc, 0);
        quorin::PrepareObservations(doc);
    }

    TemporaryFolder folder;
    quorin::SurveyDocument doc;
};

} // namespace bench_survey

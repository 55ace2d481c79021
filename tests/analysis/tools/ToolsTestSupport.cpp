/*
 * Builds a small survey on disk for each test and reads its answers back as raw bytes. A test
 * calls AddQuestion for its questions, then Open, which settles the record size, and only then
 * AppendObservation, which needs that size. The tools keep their settings in process-wide objects,
 * so SetUp replaces these with default ones before the test touches them.
 */
#include "tests/analysis/tools/ToolsTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/categories/CategoryRegroup.h"
#include "analysis/tools/transform/Derivations.h"
#include "analysis/tools/scores/Scores.h"
#include "analysis/tools/images/ImageCoding.h"
#include "analysis/tools/combine/BestCombinations.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombinedValues.h"
#include "analysis/tools/combine/MergeValues.h"
#include "analysis/tools/numbering/Numbering.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void ToolsFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/toolsXXXXXX";
    // mkdtemp writes the unique name over the six X's in pattern itself, so pattern then names the
    // folder made.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    installedMessages = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    installedPrompts = std::make_unique<ScopedService<quorin::DocumentPrompts>>(&prompts);
    installedOpening = std::make_unique<ScopedService<quorin::SurveyOpeningServices>>(&opening);
    // The same 2^30 for whatever path is asked, so no result depends on the real disk.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    quorin::Pipeline() = quorin::VariablePipeline();
    quorin::PipelineServices() = quorin::PipelineHooks();
    quorin::RegisterPipelineKinds();
    quorin::tools::RegisterAnswerCountKind();
    quorin::tools::RegisterCombinedKinds();
    quorin::tools::RegisterMergeKinds();
    quorin::tools::RegisterCombinationKind();
    quorin::tools::RegisterRegroupKinds();
    quorin::tools::RegisterDerivationKinds();
    quorin::tools::RegisterScoreKind();
    quorin::tools::Scores() = quorin::tools::ScoreSettings();
    quorin::tools::ImageCoding() = quorin::tools::ImageCodingState();
    quorin::tools::Transform() = quorin::tools::TransformState();
    quorin::tools::Regrouping() = quorin::tools::RegroupState();
    quorin::tools::Combinations() = quorin::tools::CombinationSettings();
    quorin::tools::Combine() = quorin::tools::CombineSettings();
    quorin::tools::Numbering() = quorin::tools::NumberingSettings();
}

void ToolsFixture::TearDown()
{
    // Released in the reverse order of their installation, while the doubles they point to,
    // members of the fixture, still exist.
    installedOpening.reset();
    installedPrompts.reset();
    installedMessages.reset();
    // With an error code remove_all does not throw, so a failed removal does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ToolsFixture::AddQuestion(const ToolQuestion& fields)
{
    auto record = quorin::InitQuestion();
    record->Type = fields.type;
    record->MaxReponses = fields.maxAnswers;
    record->TypeNombre = fields.numberKind;
    record->NbCarCode = fields.codeLength;
    record->Variable.Set(fields.name);
    // The name serves as the label too; dialogs and tests then show one text for both.
    record->Libelle.Set(fields.name);
    record->Modalites.Set(fields.categories);
    record->NbModalites = fields.categoryCount;
    // Read before the push, so it is the question's zero-based place.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    // The runtime entries run parallel to the questions and must grow with them.
    doc.runtime.emplace_back();
}

void ToolsFixture::Open()
{
    doc.surveyFileName = Path("s.que");
    doc.surveyName = "s";
    doc.surveyFolder = folder;
    doc.answersFileName = Path("s.rep");
    doc.openAnswersFileName = Path("s.ouv");
    // Comes after the questions and file names are set, as it works from the document.
    quorin::RefreshSurveyState(doc);
    WriteFile(Path("s.que"), "");
}

void ToolsFixture::AppendObservation(const std::vector<unsigned char>& fields, const std::string& texts)
{
    // The record starts as zeros, so fields not given read as no answer. Byte i lands at 16 + i,
    // and bytes past the end are dropped: a 20-byte record takes the first four.
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t i = 0; i < fields.size() && 16 + i < doc.currentRecord.size(); i++)
        doc.currentRecord[16 + i] = fields[i];
    doc.currentTexts = texts;
    // The index equal to the count is the place just after the last observation.
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount));
}

std::string ToolsFixture::ReadFile(const std::string& path) const
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void ToolsFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the file again at each call, so it shows what was really saved, not what the document
// holds in memory. With 20-byte records, record 2 starts 40 bytes after the header. The result is
// empty when the file ends before the record does; i must not be negative.
std::vector<unsigned char> ToolsFixture::Record(int i)
{
    const std::string bytes = ReadFile(doc.answersFileName);
    const std::size_t start = answer_layout::HeaderSize + static_cast<std::size_t>(i) * doc.recordSize;
    if (start + static_cast<std::size_t>(doc.recordSize) > bytes.size())
        return {};
    return {bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + doc.recordSize)};
}

/*
 * Builds the surveys that the document tests work on and removes them afterwards. SetUp makes the
 * folder and installs the recording services, then a test adds questions, calls Open to name the
 * files and compute the layout, and may append observations. Open has to come between the two,
 * because the size of a record follows from the questions.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void DocumentFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/docXXXXXX";
    // mkdtemp replaces the six X's inside pattern itself, so pattern then holds the folder's real
    // name.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    installedMessages = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    installedPrompts = std::make_unique<ScopedService<quorin::DocumentPrompts>>(&prompts);
    // Reports 1 GiB free whatever the disk holds, so results do not depend on the machine.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
}

void DocumentFixture::TearDown()
{
    installedPrompts.reset();
    installedMessages.reset();
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of TearDown.
    std::filesystem::remove_all(folder, ignored);
}

void AppendTestQuestion(quorin::SurveyDocument& doc, const QuestionFields& fields)
{
    auto record = quorin::InitQuestion();
    record->Type = fields.type;
    record->MaxReponses = fields.maxAnswers;
    record->TypeNombre = fields.numberKind;
    record->NbLignes = fields.lines;
    record->NbCarCode = fields.codeLength;
    record->Variable.Set(fields.name);
    record->Modalites.Set(fields.categories);
    record->NbModalites = fields.categoryCount;
    // Taken before the push, when the count equals the new question's zero-based position. The
    // runtime list grows along with it, so both share one index.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
}

void DocumentFixture::Open()
{
    doc.surveyFileName = Path("s.que");
    doc.surveyName = "s";
    doc.answersFileName = Path("s.rep");
    doc.openAnswersFileName = Path("s.ouv");
    quorin::RefreshSurveyState(doc);
}

void DocumentFixture::AppendObservation(const std::vector<unsigned char>& fields, const std::string& texts)
{
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    // Bytes beyond the record are dropped and fields not given stay zero. With a record size of
    // 18, only the first two bytes are stored, at 16 and 17.
    for (std::size_t i = 0; i < fields.size() && 16 + i < doc.currentRecord.size(); i++)
        doc.currentRecord[16 + i] = fields[i];
    doc.currentTexts = texts;
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount));
}

std::string DocumentFixture::ReadFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void DocumentFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

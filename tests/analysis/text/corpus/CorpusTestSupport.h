/*
 * Builds small corpus surveys for import tests and reads their answers back from disk. Make writes
 * the given texts to the fixture's folder, calls CreateCorpusSurvey with the shared settings and
 * keeps the survey's path in target. The readers open the files beside target and cut them up,
 * taking the record size and field offsets from doc. So an import that sets target and fills doc
 * must come before any of them.
 */
#pragma once

#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/corpus/CorpusImport.h"
#include "analysis/text/corpus/CorpusSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <memory>
#include <string>
#include <vector>

// The opening's questions to the program, answered for a test.
class CorpusOpeningServices : public quorin::SurveyOpeningServices
{
public:
    // Declining leaves the output arguments untouched, so a test has to pass its paths in directly
    // instead of going through a chooser.
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(quorin::SaveDialogKind, const std::string&, const std::string&, quorin::SaveChoice&) override
    {
        return false;
    }
    int AskYesNoCancel(const char*) override { return 1; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "testeur"; }
};

// A corpus survey made in the fixture's folder from texts written there, and
// its answers read back from the files.
class CorpusFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        opening = std::make_unique<ScopedService<quorin::SurveyOpeningServices>>(&openingServices);
        // Words() is shared by the whole program, so each test sets the separators again and does
        // not inherit those of the test before. The escapes are single bytes because the texts
        // hold one byte per character.
        quorin::Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        quorin::Words().groupSeparators = " , / ( ) { } [ ] < > ";
        quorin::Words().sentenceSeparators = " . ? \xBF ! : ; ";
        // The reset comes first: done any later, it would wipe the level separators and the
        // annotation names.
        settings = quorin::CorpusImportSettings{};
        settings.levelSeparators = {"$", "\xA7", "\xA4"};
        quorin::FillDefaultAnnotationNames(settings);
    }

    // The survey made of files (name, text); 1 when created.
    int Make(const std::vector<std::pair<std::string, std::string>>& texts, const std::string& name = "corpus")
    {
        // A second Make in the same test must not import the texts of the first again.
        files.clear();
        for (const auto& [file, text] : texts)
        {
            WriteFile(Path(file), text);
            files.push_back(quorin::MakeCorpusFile(Path(file)));
        }
        // Records and OpenAnswers swap this extension for .rep and .ouv, so target has to be set
        // even when a test expects the creation to fail.
        target = Path(name + ".que");
        return quorin::CreateCorpusSurvey(doc, target, settings, files);
    }
    int Make(const std::string& text) { return Make({{"texte.txt", text}}); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int q = 0; q < doc.QuestionCount(); q++)
            names.push_back(doc.Question(q).Variable.Get());
        return names;
    }
    // Compares the exact name, case included, and gives the first match. The -1 for an unknown
    // name must be tested before it is used as an index.
    int Find(const char* name) const
    {
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (std::string(doc.Question(q).Variable.Get()) == name)
                return q;
        return -1;
    }
    // The records of the answers file.
    std::vector<std::string> Records() const
    {
        const std::string bytes = ReadFile(quorin::WithExtension(target, ".rep"));
        std::vector<std::string> records;
        // Only whole records are taken: with a recordSize of 10 and 25 bytes after the header,
        // records start at 0 and 10 and the last 5 bytes are left out. recordSize must be
        // positive, since the loop advances by it.
        for (std::size_t at = answer_layout::HeaderSize; at + static_cast<std::size_t>(doc.recordSize) <= bytes.size();
             at += static_cast<std::size_t>(doc.recordSize))
            records.push_back(bytes.substr(at, static_cast<std::size_t>(doc.recordSize)));
        return records;
    }
    int Int(const std::string& record, const char* name) const
    {
        const int q = Find(name);
        EXPECT_GE(q, 0) << name;
        // The expectation above marks the test as failed but does not stop it, so a missing
        // question must not reach the offset lookup.
        return q < 0 ? -1
                     : answer_layout::LoadInt32(reinterpret_cast<const unsigned char*>(record.data()) +
                                                doc.Question(q).fieldOffset);
    }
    int Byte(const std::string& record, const char* name) const
    {
        const int q = Find(name);
        EXPECT_GE(q, 0) << name;
        // The unsigned cast keeps codes above 127 positive: byte 200 reads as 200, not -56.
        return q < 0 ? -1 : static_cast<unsigned char>(record[static_cast<std::size_t>(doc.Question(q).fieldOffset)]);
    }
    std::vector<int> Ints(const char* name) const
    {
        std::vector<int> values;
        for (const std::string& r : Records())
            values.push_back(Int(r, name));
        return values;
    }
    std::vector<int> Bytes(const char* name) const
    {
        std::vector<int> values;
        for (const std::string& r : Records())
            values.push_back(Byte(r, name));
        return values;
    }
    std::string OpenAnswers() const { return ReadFile(quorin::WithExtension(target, ".ouv")); }
    // The first text of each observation.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        std::string all = OpenAnswers();
        std::size_t at = 0;
        // A star closes an observation and a bar separates its texts: "a\r\n|b*c*" gives "a", then
        // "c". The final star adds no empty text, because at then equals the size.
        while (at < all.size())
        {
            std::size_t end = all.find('*', at);
            std::string record = all.substr(at, end - at);
            std::string first = record.substr(0, record.find('|'));
            // One line break at the end is dropped; those inside the text stay.
            if (first.size() >= 2 && first.compare(first.size() - 2, 2, "\r\n") == 0)
                first.resize(first.size() - 2);
            texts.push_back(first);
            // Without a closing star the rest of the file is the last observation, and moving at
            // to the size ends the loop.
            at = end == std::string::npos ? all.size() : end + 1;
        }
        return texts;
    }

    void TearDown() override
    {
        // The service is withdrawn before the base fixture is taken down, the reverse of SetUp.
        opening.reset();
        DocumentFixture::TearDown();
    }

    quorin::CorpusImportSettings settings;
    std::vector<quorin::CorpusFile> files;
    std::string target;
    CorpusOpeningServices openingServices;
    // Declared after openingServices and so destroyed before it: the installed pointer does not
    // outlive its object.
    std::unique_ptr<ScopedService<quorin::SurveyOpeningServices>> opening;
};


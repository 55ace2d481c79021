#pragma once

#include "web/study/ServedStudy.h"

#include <atomic>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A study the test sets up field by field; it counts what the server asks of it.
class StudyDouble : public ServedStudy
{
public:
    explicit StudyDouble(std::string file) : file(std::move(file)) {}

    std::string GetFile() const override { return file; }
    std::string GetDataSourceFile() const override { return dataFile; }
    std::string GetAnswersFile() const override { return answersFile; }
    std::string GetName() const override;
    std::string GetTitle() const override { return title; }
    std::string GetOnlineId() const override { return onlineId; }
    int GetQuestionCount() const override { return questions; }
    int GetRecordCount() const override { return records; }
    std::optional<std::string> GetKeyQuestionLabel() const override { return keyLabel; }
    bool HasSheets() const override { return true; }
    int FindRecordByKey(const std::string& key) const override;
    StudyAccess GetAccess() const override { return access; }
    void SetAccess(int level, int state, const std::string& code) override;
    bool Save() override
    {
        ++saves;
        return true;
    }
    bool IsValidReference(const std::string& reference) const override { return reference.rfind("R", 0) == 0; }
    bool IsReferenceUsed(const std::string& reference) const override { return reference == "Rused"; }
    std::int64_t PendingAnswersSince() const override { return pendingSince; }
    bool SaveAnswers(bool force) override;
    void ReadCompanionSettings() override { ++companionReads; }
    void SetHostedInfo(const std::string& xml) override { hostedInfo = xml; }
    void SetLanguage(const std::string& code) override { language = code; }
    std::vector<std::string> GetLanguages() const override { return languages; }
    std::string GetSignature(const std::string& lang) const override;
    std::string GetModel() const override { return model; }
    std::string ResolvePath(const std::string& name) const override;
    bool SelectSample(const std::string&) override { return true; }
    std::optional<StudySheet> FindQuerySheet(const std::string& value) const override;
    std::string WriteIdentificationForm(int, const std::string&, const std::string&) override { return {}; }
    void EnsureQuerySheets(int, const std::string&, int, const std::string&, const std::string&, bool) override {}
    // Results sheets: each page of a sheet is "<sheet> page <n>".
    bool WriteSheetPages(const SheetPagesRequest& request, SheetPagesMode mode, SheetPages& out) override;
    std::string FindResultsSheet(const std::string& reference) const override;
    std::string MakeTemporaryResultsSheet(const std::string& objects, const std::string& variables,
                                          const std::string& style) override;
    void DeleteTemporarySheet(const std::string& name) override;
    int GetSheetCount() const override { return static_cast<int>(resultsSheets.size()); }
    std::vector<std::string> GetReportSheets(int index) override;
    bool ForEachReportStratum(int index,
                              const std::function<void(int number, const std::string& description)>& write) override;

    std::string file, dataFile, answersFile;
    std::string title = "Titre";
    std::string onlineId = "ID7";
    int questions = 12;
    int records = 3;
    std::optional<std::string> keyLabel;
    std::map<std::string, int> keys;
    StudyAccess access;
    std::string hostedInfo;
    std::string language;
    std::vector<std::string> languages;
    std::map<std::string, std::string> signatures;
    std::string model;
    std::vector<StudySheet> sheets;
    std::vector<std::string> resultsSheets;
    int sheetPages = 2;
    // Reports: each one's sheets; the strata descriptions of every report
    // (none: reports without strata). A page written while a stratum is
    // current begins with "[<description>] ".
    std::vector<std::vector<std::string>> reports;
    std::vector<std::string> reportStrata;
    std::string currentStratum;
    int strataRestored = 0;
    std::vector<SheetPagesMode> pageModes;       // asked of WriteSheetPages, in order
    std::vector<SheetPagesRequest> pageRequests; // the same
    std::atomic<std::int64_t> pendingSince{0};
    int saves = 0;
    std::atomic<int> answerSaves{0};
    int companionReads = 0;
    // Set by the destructor (the test keeps the flag alive).
    std::shared_ptr<std::atomic<bool>> destroyed = std::make_shared<std::atomic<bool>>(false);
    // The answer saves, readable after the study is gone.
    std::shared_ptr<std::atomic<int>> savedCount = std::make_shared<std::atomic<int>>(0);
    ~StudyDouble() override { *destroyed = true; }
};

// Opens every file whose bytes begin with "STUDY" as a StudyDouble; the test
// prepares each study through the setup function.
class StudyOpenerDouble : public StudyOpener
{
public:
    std::unique_ptr<ServedStudy> OpenFromFile(const std::string& file) override;

    std::function<void(StudyDouble&)> setup;
    std::vector<StudyDouble*> opened; // not owned: the server's cache owns them
    std::vector<std::shared_ptr<std::atomic<bool>>> destroyedFlags;
    std::vector<std::shared_ptr<std::atomic<int>>> savedCounts;
};

#pragma once

#include "core/text/String.h"
#include "web/study/ServedStudy.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServerClock;
class Sheet;
class Study;

// The study server's view of one study document of study/: the server speaks
// native paths and std::string, the study its own String and File. It owns
// the study, which stays in the program's list of open studies (Studies) as
// long as the adapter lives.
class StudyAdapter : public ServedStudy
{
public:
    // clock gives the server's millisecond time (the pending-answers time is
    // reported on it); null for the system clock.
    explicit StudyAdapter(std::unique_ptr<Study> study, const ServerClock* clock = nullptr);
    // Over a study someone else owns and keeps alive (the desktop's own
    // document, for a local publication's pages).
    explicit StudyAdapter(Study& borrowed);
    ~StudyAdapter() override;

    Study* GetStudyDocument() override { return study; }

    std::string GetFile() const override;
    std::string GetDataSourceFile() const override;
    std::string GetAnswersFile() const override;
    std::string GetName() const override;
    std::string GetTitle() const override;
    std::string GetOnlineId() const override;
    int GetQuestionCount() const override;
    int GetRecordCount() const override;
    std::optional<std::string> GetKeyQuestionLabel() const override;
    bool HasSheets() const override;
    int FindRecordByKey(const std::string& key) const override;

    StudyAccess GetAccess() const override;
    void SetAccess(int level, int state, const std::string& code) override;
    [[nodiscard]] bool Save() override;
    bool IsValidReference(const std::string& reference) const override;
    bool IsReferenceUsed(const std::string& reference) const override;

    std::int64_t PendingAnswersSince() const override;
    [[nodiscard]] bool SaveAnswers(bool force) override;
    std::function<void(DurableDone)> TakeDurableWait() override;

    bool HasLanguage(const std::string& code) const override;
    // Copies through the sheet's XML text.
    Sheet* GetWorkerSheet(Sheet& original) override;
    void SheetsMayChange() override;

    void ReadCompanionSettings() override;
    void SetHostedInfo(const std::string& xml) override;
    void SetLanguage(const std::string& code) override;
    std::vector<std::string> GetLanguages() const override;
    std::string GetSignature(const std::string& language) const override;
    std::string GetModel() const override;
    std::string ResolvePath(const std::string& name) const override;
    [[nodiscard]] bool SelectSample(const std::string& sample) override;
    [[nodiscard]] bool SelectNamedSample(const std::string& sample, const std::string& name) override;

    std::optional<StudySheet> FindQuerySheet(const std::string& value) const override;
    std::string WriteIdentificationForm(int which, const std::string& text, const std::string& fieldName) override;
    void EnsureQuerySheets(int query, const std::string& xstyle, int content, const std::string& variables,
                           const std::string& objects, bool place) override;
    // The sheets' pages through the sheets' page writers; the applet page
    // is not written (false).
    bool WriteSheetPages(const SheetPagesRequest& request, SheetPagesMode mode, SheetPages& out) override;
    std::string FindResultsSheet(const std::string& reference) const override;
    std::string MakeTemporaryResultsSheet(const std::string& objects, const std::string& variables,
                                          const std::string& style) override;
    void DeleteTemporarySheet(const std::string& name) override;
    int GetSheetCount() const override;
    std::vector<std::string> GetReportSheets(int index) override;
    bool ForEachReportStratum(int index,
                              const std::function<void(int number, const std::string& description)>& write) override;

private:
    struct WorkerSheet
    {
        std::thread::id worker;
        const Sheet* original = nullptr;
        std::unique_ptr<Sheet> copy;
    };

    std::unique_ptr<Study> owned;
    Study* study;
    const ServerClock& clock;
    // Guards workerSheets. The copies go before the study.
    std::mutex workerSheetsLock;
    std::vector<WorkerSheet> workerSheets;
    // The study file's system path, kept for the path it was worked out from
    // when that file was there: each page asks for it several times, and
    // working it out looks at the disk.
    mutable std::mutex nativeFileLock;
    mutable String nativeFileOf;
    mutable std::string nativeFile;
};

// Opens the study of a requested file for the server: the study file of the
// same name with ".hyp", else ".qvnx", else the file itself as a study file
// or, with another extension, as a questionnaire. Nothing is asked: a study
// that does not open gives null.
class StudyFileOpener : public StudyOpener
{
public:
    std::unique_ptr<ServedStudy> OpenFromFile(const std::string& file) override;
};

// The real study services of the study server (the opener), installed once
// by the program's start-up.
void InstallStudyServerServices();

// What the server's page wrapper needs of one of the study's sheets.
StudySheet DescribeStudySheet(const Study& study, const Sheet& sheet);

#pragma once

#include "study/online/StudyOnlineServices.h"
#include "web/publish/Publisher.h"

#include <functional>
#include <vector>

class WaitCopyDialog;

// The study's publish operation over a Publisher: the study chooses the order
// of the files, the publisher sends or copies each.
class PublisherSession : public PublicationSession
{
public:
    // The copy dialog of a web publication: the publisher, whether the study
    // has local answers and the size of the files it refers to; false on cancel.
    using CopyDialogRunner = std::function<bool(Publisher&, bool hasLocalAnswers, std::int64_t totalBytes)>;

    PublisherSession(Publisher& publisher, CopyDialogRunner copyDialog);

    bool IsFormMode() const override { return publisher.forms; }
    String GetPageName() const override;
    int GetControlSwitch(int which) const override;
    String GetBaseUrl() const override;
    [[nodiscard]] bool Prepare(const String& studyId, const String& structure, int questions, bool xml) override;
    [[nodiscard]] bool ShowCopyDialog(int observations, std::int64_t totalBytes) override;
    int GetAnswersMode() const override { return publisher.answersMode; }
    bool SendsReferencedFiles() const override { return publisher.sendDictionaries; }
    void RequestClose() override;
    [[nodiscard]] bool Connect() override;
    [[nodiscard]] bool SendQuestionnaire(const String& file, int questions) override;
    [[nodiscard]] bool SendFile(const String& local, const String& remoteName, bool scriptsFolder) override;
    String GetOpenAddress() const override;
    String GetDestinationText() const override;
    String GetManagementAddress() const override;
    String GetServiceAccountAddress() const override;
    bool OpensSummaryPage() const override;
    bool IsLocalExport() const override { return publisher.local; }
    [[nodiscard]] bool WritePages(Study& study, Sheet* sheet, Report* report) override;
    [[nodiscard]] bool PrepareFolders() override;
    [[nodiscard]] bool SendApplet() override;
    [[nodiscard]] bool SendPages() override;

    // The texts kept by WritePages, one per page file.
    const Strings& GetPageTexts() const { return pageTexts; }

    void SetWaitDialog(WaitCopyDialog* dialog) { waitDialog = dialog; }
    // Opens the copy's wait window with its title once the copy starts (the
    // study saved, the close query about to go), not while the copy dialog asks.
    using WaitOpener = std::function<WaitCopyDialog*(const String& title)>;
    void SetWaitOpener(WaitOpener opener) { waitOpener = std::move(opener); }

    // Dictionaries and pictures up to this size are always sent.
    static constexpr std::int64_t SmallReferencedFiles = 32767;

private:
    String GetLanguage() const;
    // The body of a report's pages as the study server writes a report; the
    // pictures it made are added to pagePictures.
    String WriteReportBody(Study& study, Report& report);
    // The online service with the user's own account (not the test one).
    bool UsesOwnServiceAccount() const;

    Publisher& publisher;
    CopyDialogRunner copyDialog;
    WaitCopyDialog* waitDialog = nullptr;
    WaitOpener waitOpener;
    String studyId;
    int questionCount = 0;
    bool xml = false;
    // The local export's pages: their texts, their files (written when
    // sent) and the pictures the page writers made for them.
    Strings pageTexts;
    std::vector<File> pageFiles;
    std::vector<File> pagePictures;
};

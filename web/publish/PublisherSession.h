#pragma once

#include "study/StudyOnlineServices.h"
#include "web/publish/Publisher.h"

#include <functional>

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

    void SetWaitDialog(WaitCopyDialog* dialog) { waitDialog = dialog; }

    // Dictionaries and pictures up to this size are always sent.
    static constexpr std::int64_t SmallReferencedFiles = 32767;

private:
    String GetLanguage() const;

    Publisher& publisher;
    CopyDialogRunner copyDialog;
    WaitCopyDialog* waitDialog = nullptr;
    String studyId;
    int questionCount = 0;
    bool xml = false;
};

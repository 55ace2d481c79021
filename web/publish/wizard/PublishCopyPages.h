#pragma once

#include "core/io/File.h"
#include "web/publish/wizard/PublishWizard.h"

// "Copie des fichiers" for the online service's test account: its conditions,
// which must be accepted before going on.
class PublishConditionsPage : public PublishPage
{
public:
    explicit PublishConditionsPage(PublishWizard& wizard);

    static constexpr int ConditionsText = 3;
    static constexpr int AcceptCheck = 4;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    void UpdateButtons();
};

// "Copie des fichiers", the last page: a summary of the publication, and
// Finish runs it.
class PublishCopyPage : public PublishPage
{
public:
    explicit PublishCopyPage(PublishWizard& wizard);

    static constexpr int SummaryText = 3;
    static constexpr int OpenAccountCheck = 4;

    // The summary's lines (no password is ever part of it).
    String BuildSummary();

protected:
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
};

// The text of an HTML document without its tags.
String ReadDocumentText(const File& file);

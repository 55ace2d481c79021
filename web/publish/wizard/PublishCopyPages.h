#pragma once

#include "core/io/File.h"
#include "web/publish/wizard/PublishWizard.h"

#include <memory>

class HtmlView;

// "Copie des fichiers" for the online service's test account: its conditions
// (a page of the language folder shown by the program's viewer over box 3,
// which keeps its text when the page cannot be shown), which must be
// accepted before going on.
class PublishConditionsPage : public PublishPage
{
public:
    explicit PublishConditionsPage(PublishWizard& wizard);
    ~PublishConditionsPage() override;
    // The viewer of the conditions, null when the page could not be shown.
    HtmlView* GetViewer() const { return viewer.get(); }

    static constexpr int ConditionsText = 3;
    static constexpr int AcceptCheck = 4;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    void UpdateButtons();

    std::unique_ptr<HtmlView> viewer;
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

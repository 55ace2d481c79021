#pragma once

#include "platform/framework/ViewBase.h"

#include "platform/print/PrintJob.h"

#include <memory>
#include <vector>

#include "forms/qview/QuestionnaireRows.h"

class Study;
class QuestionsHeaderDialog;
class QuestionsTitleDialog;
class QuestionsGroupDialog;
class QuestionsQuestionDialog;
class QuestionsControlsDialog;
class QuestionsPaneDialog;

namespace platform {
class Font;
class ReportControl;
struct ImageListHandle;
}

// The questionnaire view of a study: the survey's parts, groups and
// questions in the report control (control 100), grouped under the part
// they belong to, with a pane of the survey's header above (34443, under its
// caption "Propriétés de l'enquête") and a tabbed frame below (34490 "Rédaction", 33748 "Contrôles") that shows the
// selected item. A viewer: nothing typed in it reaches the survey.
class QView : public platform::ViewBase
{
public:
    static constexpr int SurveyPane = 34443;
    static constexpr int EditPane = 34490;
    static constexpr int ControlsPane = 33748;
    static constexpr int ReportId = 100;
    static constexpr int ToggleSurveyPaneCommand = 35188;
    static constexpr int ToggleEditPanesCommand = 35185;
    static constexpr int SurveyPaneHeight = 90;
    static constexpr int EditPanesHeight = 140;

    explicit QView(Study& study);
    ~QView() override;

    Study& GetStudy() const { return study; }
    void OnInitialUpdate() override;
    // Commands it does not take go to its study's document (the study
    // window, saving), as a sheet's view's do.
    bool RouteCommand(platform::UINT id, platform::CommandState* update) override;
    // Fills the report from the survey's rows.
    void FillGrid();
    // Sorts the selected rows into parts, groups and questions and shows the first of them.
    void OnSelectionChanged();
    void OnToggleSurveyPane();
    void OnToggleEditPanes();

    platform::ReportControl* GetReport() const;
    const std::vector<QuestionnaireRow>& GetRows() const { return rows; }
    bool IsPaneShown(int pane) const;
    // The dialog the pane shows now (null: none).
    QuestionsPaneDialog* GetPaneDialog(int pane) const;
    QuestionsHeaderDialog& GetHeaderPane() const { return *header; }
    QuestionsTitleDialog& GetTitlePane() const { return *title; }
    QuestionsGroupDialog& GetGroupPane() const { return *group; }
    QuestionsQuestionDialog& GetQuestionPane() const { return *question; }
    QuestionsControlsDialog& GetControlsPane() const { return *controls; }
    platform::HWND GetTabs() const { return tabs; }
    // The caption strip over the survey's header pane.
    platform::HWND GetSurveyCaption() const { return surveyCaption; }
    // 0 through the print dialog, 1 directly, 2 the preview: a PDF in the run's
    // temporary folder, opened with the desktop's viewer. False when nothing printed.
    bool PrintQuestionnaire(int mode);
    // The printer, paper and orientation of the next prints.
    void PageSetup();
    const platform::PrintSettings& GetPrintSetup() const { return printSetup; }

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    void OnSize(platform::UINT type, int width, int height) override;
    void OnSetFocus(platform::HWND previous) override;
    void OnDestroy() override;

private:
    void Layout();
    void ShowInPane(int pane, QuestionsPaneDialog* dialog);
    void ShowActiveTab();

    Study& study;
    std::unique_ptr<QuestionsHeaderDialog> header;
    std::unique_ptr<QuestionsTitleDialog> title;
    std::unique_ptr<QuestionsGroupDialog> group;
    std::unique_ptr<QuestionsQuestionDialog> question;
    std::unique_ptr<QuestionsControlsDialog> controls;
    platform::ImageListHandle* images = nullptr;
    std::shared_ptr<const platform::Font> reportFont; // kept alive for the report
    platform::HWND report = nullptr;
    platform::HWND tabs = nullptr;
    platform::HWND surveyCaption = nullptr;
    std::vector<QuestionnaireRow> rows;
    bool surveyPaneShown = true;
    bool editPanesShown = true;
    QuestionsPaneDialog* editDialog = nullptr;
    QuestionsPaneDialog* controlsDialog = nullptr;
    platform::PrintSettings printSetup;
};

// The six columns of the view's report, its tree column and its grouping column.
void SetUpQuestionnaireColumns(platform::ReportControl& report);
// The records of the view's report (the toolkit's record classes of the view).
void FillQuestionnaireReport(platform::ReportControl& report, const Study& study,
                             const std::vector<QuestionnaireRow>& rows, bool numberedTitles);

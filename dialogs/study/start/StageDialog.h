#pragma once

#include "dialogs/study/start/OwnerButtons.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <array>
#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

class DC;
class Document;
class Sheet;

// The work-stage chooser of an open study: the stages the user may enter,
// the study's forms and views, and the chosen stage entered through the
// document. Run enters at once, without showing the dialog, the only allowed
// stage or the start stage given at start-up; true when a stage was entered.
class StageDialog : public Dialog
{
public:
    explicit StageDialog(Document& document);

    bool Run();

    // Where the two survey lines are painted at the bottom (the upper one,
    // then the lower one): the boxes of their texts in the client area.
    std::array<platform::Rect, 2> GetSurveyLineBoxes(DC& dc);

    // The stage buttons' ids, in the order of their stages 1 to 6 (the
    // scanner button enters stage 2 too).
    static constexpr int EditQuestionnaireId = 20;
    static constexpr int DefineFormsId = 21;
    static constexpr int EnterDataId = 22;
    static constexpr int ScannerId = 23;
    static constexpr int ConsultId = 24;
    static constexpr int ExploreId = 25;
    static constexpr int ResultsId = 26;
    static constexpr int TablesId = 27;
    static constexpr int ImportId = 28;
    static constexpr int QuitId = 3;
    static constexpr int FormsListId = 30;
    static constexpr int ViewsListId = 31;

    // The painted look: the background picture (the about box's too), the
    // title's colour (also the lists' selected line), the lists' background
    // and selected text (0x00BBGGRR).
    static constexpr unsigned BackgroundPicture = 34875;
    static constexpr int TitleColor = 0xB45000;
    static constexpr int ListBackground = 0xFFF3EF;
    static constexpr int SelectedTextColor = 0xFFFFFF;
    // The title's rectangle ends this far below the top of the window.
    static constexpr int TitleBottom = 70;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void AttachButtons();
    void Paint(DC& dc);
    bool DrawListItem(const platform::DRAWITEMSTRUCT& item);
    [[nodiscard]] bool IsStageList(platform::HWND control) const;
    bool EnterAutomatically(int stage);
    void FillList(int listId, std::vector<Sheet*>& listed, bool forms);
    Sheet* SelectedSheet(int listId, const std::vector<Sheet*>& listed) const;
    void Enter(int stage, bool scanner);
    void EnterFirstAllowed(const std::vector<int>& stages);
    void OnFormSelected();
    void ShowSurveyLines();
    void Quit();
    // A command of the document that opens its own modal window (the
    // database sheet), and the end of what it opened.
    void RunNestedCommand(unsigned command);
    void EndNestedDialogs();

    Document& document;
    std::vector<Sheet*> forms;
    std::vector<Sheet*> views;
    std::vector<std::unique_ptr<TextButton>> buttons;
    std::vector<platform::HWND> nestedBefore;
    bool nestedRunning = false;
    Font stageFont{String("Arial"), 14, 0};
    // "Fermer", "Quitter" and the lists' lines.
    Font closeFont{String("Arial"), 11, FontStyleBold};
    Font titleFont{String("Arial"), 13, FontStyleBold};
    Font lineFont{String("MS Sans Serif"), 8, 0};
    std::shared_ptr<platform::Bitmap> background;
};

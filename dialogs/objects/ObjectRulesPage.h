#pragma once

#include "dialogs/objects/ObjectVisibilityPage.h"
#include "dialogs/study/requests/RequestEditor.h"

#include <vector>

class Object;
class Question;

// "Fonctionnement" of shapes, text boxes, media and external objects: the
// visibility of the base page, and the click action of the one object the
// scope holds (none with several: the action controls are hidden), with the
// text box's and the media's own settings of the action.
class ObjectRulesPage : public ObjectVisibilityPage
{
public:
    enum Control : int
    {
        ActionCheck = 6, ActionList = 7, RecordList = 8,
        AskLabel = 11, AskList = 12,
        PageLabel = 13, PageEdit = 14,
        ViewLabel = 15, ViewBox = 16,
        VariableLabel = 17, VariableList = 18, CategoryLabel = 19, CategoryList = 20,
        NewWindowCheck = 21,
        FileLabel = 22, FileEdit = 23, FileButton = 24,
        UrlLabel = 25, UrlEdit = 26,
        RequestOffset = 24, RequestFirst = 27, RequestLast = 38, RequestButton = 39,
        LibraryList = 40, ParametersButton = 41,
        CalculationCheck = 42, CalculationMode = 43, CalculationEdit = 44, CalculationButton = 45,
        ScriptEdit = 46,
        EditableCheck = 47,
        DynamicCheck = 48, DynamicEdit = 49, DynamicHint = 50,
        PresentationLabel = 51, PresentationList = 52,
    };

    explicit ObjectRulesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The object whose action the page shows, null when there is none.
    Object* GetTarget() const { return target; }
    // The library file names of the list, in the order of "DLLExternes.txt".
    const std::vector<String>& GetLibraryNames() const { return libraryNames; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void FillLists();
    void LoadLibraryList();
    void FillCategories();
    void LoadAction();
    void LoadOwnSettings();
    void ApplyAction();
    // Shows the controls of the action chosen.
    void RefreshAction();
    void RefreshCalculation(bool shown);
    void RefreshRequest(bool shown);
    int ChosenAction() const;
    bool IsFormSheet() const;
    void ChooseFile();
    void EditRequest();
    void EditCalculation();
    void EditParameters();
    void SelectQuestion(int list, const String& name);

    RequestEditor request;
    std::vector<String> libraryNames;
    std::vector<const Question*> variables;
    Object* target = nullptr;
    bool textBoxSheet = false;
};

#pragma once

#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "forms/pages/FormPageServices.h"

class Setup;

// The dialogs the view's insertion and sheet commands open, and the profile
// menu of a form's constraints: the file choosers and the dialogs this
// layer has; the others say that they are not available in this version.
class StudyViewInsertDialogs : public ViewInsertDialogs
{
public:
    explicit StudyViewInsertDialogs(Setup& setup) : setup(setup) {}
    bool RunInsertion(Sheet& sheet, Insertion which) override;
    String AskImageFile(const String& title) override;
    String ChoosePicture(const Study* study, bool fromPictureDialog) override;
    String ChooseShape(const Study* study) override;
    String ChooseMedia(const Study* study, int kind) override;
    bool AskAutomaticText(Sheet& sheet, String& text, bool& inHeader) override;
    String ChooseExternLibrary() override;
    void ShowTip(const String& topic) override;

private:
    Setup& setup;
};

class StudyViewSheetDialogs : public ViewSheetDialogs
{
public:
    bool AskDuplicate(Sheet& sheet, String& name, int& placement) override;
    int RunSheetProperties(Sheet& sheet, int page) override;
    String AskOpenFile(const String& title, const String& filter) override;
    void ImportSheets(Study& from, Sheet& into, bool form) override;
    bool EditNewInput(Sheet& sheet) override;
    void EditQuestionStyle(Sheet& sheet) override;
    bool EditFont(FontValues& values) override;
};

// A constraint's profile edited in the profile dialog.
class StudyConstraintProfileMenu : public ConstraintProfileMenu
{
public:
    bool EditConstraint(Profile& constraint, Survey* survey, Study& study, Sheet& sheet,
                        const platform::Point& at) override;
};

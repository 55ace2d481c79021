#pragma once

#include "shell/view/commands/ViewGeometryDialogs.h"
#include "platform/gdi/Color.h"
#include "ui/window/DialogBases.h"

class Survey;

// The align and resize dialogs show beside each choice, in blue, the key of
// the same command in the view: labels from this id on, in the order of the choices.
constexpr int SheetShortcutFirstLabel = 20;
constexpr platform::ColorRef SheetShortcutColour = 0xFF0000;

// "Aligner / Répartir": the alignment on each axis, a distribution on an axis
// left without alignment, and the frame of reference.
class SheetAlignDialog : public Dialog
{
public:
    explicit SheetAlignDialog(Sheet& sheet);
    const ViewGeometryDialogs::AlignChoice& GetChoice() const { return choice; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void UpdateDistribution();

    Sheet& sheet;
    bool anySelected;
    ViewGeometryDialogs::AlignChoice choice;
};

// "Agrandir / Réduire": one width rule, remembered for the run.
class SheetResizeDialog : public Dialog
{
public:
    SheetResizeDialog();
    // The chosen radio, 3 to 8.
    static int& RememberedChoice();
    // The width command's code of a radio.
    static int WidthCodeOf(int choice);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

// "Zoom": real size, the whole view or a reduction; OK stores the wanted
// mode negated (real size 1, whole view -1, reduction -2) and the percentage.
class SheetZoomDialog : public Dialog
{
public:
    explicit SheetZoomDialog(Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Sheet& sheet;
};

// "Substituer une variable": the question to replace and its replacement,
// both remembered by name for the run (a name the survey lacks becomes its
// first question's).
class SheetChangeVariableDialog : public Dialog
{
public:
    explicit SheetChangeVariableDialog(Survey* survey);
    static String& RememberedName(int which);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Survey* survey;
};

// The study dialogs behind Service<ViewGeometryDialogs>.
class StudyViewGeometryDialogs : public ViewGeometryDialogs
{
public:
    bool AskAlign(Sheet& sheet, AlignChoice& choice) override;
    bool AskResize(Sheet& sheet, int& widthCode) override;
    bool AskZoom(Sheet& sheet) override;
    bool AskSubstitute(Sheet& sheet, String& oldName, String& newName) override;
};

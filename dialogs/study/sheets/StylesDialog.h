#pragma once

#include "platform/win/WinTypes.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Sheet;

// "Définir les styles": the program's styles of the sheet's kind, made from
// the sheet, renamed, described, reordered, modified, and the styles file
// opened or saved under another name. The list is saved to the current
// styles file when the window goes.
class StylesDialog : public Dialog
{
public:
    explicit StylesDialog(Sheet& sheet);

    // The style whose line is selected, null for none.
    Sheet* GetCurrentStyle() const;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnDestroy() override;

private:
    void Fill(int select);
    void OnSelect();
    void OnNameChanged();
    void OnDescriptionChanged();
    void OnNew();
    void OnDelete();
    void OnMove(int step);
    void OnOpen();
    void OnSave();
    void OnModify();

    Sheet& sheet;
    std::vector<Sheet*> styles;
    int current = -1;
};

// "Modifier le style": the chosen parts of the sheet copied into the style.
class StyleDialog : public Dialog
{
public:
    StyleDialog(Sheet& sheet, Sheet& style);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableKinds();

    Sheet& sheet;
    Sheet& style;
};

#pragma once

#include "core/draw/DrawingDescriptions.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

class DC;
class Sheet;

// "Insérer des parties": the questionnaire's parts chosen in a list, put on
// the sheet as their titles alone or with their questions, placed below the
// sheet's objects.
class InsertTitlesDialog : public Dialog
{
public:
    explicit InsertTitlesDialog(Sheet& sheet);

    // One part of the list: its label in bold over the left half, its
    // instruction over the right half.
    void DrawEntry(DC& dc, const platform::Rect& rect, int line, bool selected);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    Sheet& sheet;
    Font boldFont{String("MS Sans Serif"), 8, FontStyleBold};
    Font regularFont{String("MS Sans Serif"), 8, 0};
};

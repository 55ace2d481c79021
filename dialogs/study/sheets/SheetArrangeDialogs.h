#pragma once

#include "ui/window/DialogBases.h"

class Object;
class Sheet;

// "Rapprocher / Eloigner": the objects' top-left corners moved towards or
// away from the centre of the objects by a factor; sizes stay.
class SheetScaleDialog : public Dialog
{
public:
    explicit SheetScaleDialog(Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowFactor();

    Sheet& sheet;
};

// "Placer": the sheet's placement settings; with the options (from the
// view) also the frame reference and whether only the selection is placed.
class SheetPlaceDialog : public Dialog
{
public:
    SheetPlaceDialog(Sheet& sheet, bool options);

    int GetFrame() const { return frame; }
    bool IsSelectionOnly() const { return selectedOnly; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableMode();
    void KeepOneSize(int ticked);

    Sheet& sheet;
    bool options;
    bool selectedOnly = false;
    int frame = 0;
};

// "Organiser": the sheet's organisation of a relation graph; with the
// options (from the view) also the pivot card and the selection flag.
class SheetArrangeDialog : public Dialog
{
public:
    SheetArrangeDialog(Sheet& sheet, Object* pivot, bool options);

    Object* GetPivot() const { return pivot; }
    bool IsSelectionOnly() const { return selectedOnly; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableMode();

    Sheet& sheet;
    Object* pivot;
    bool options;
    bool selectedOnly = false;
};

#pragma once

#include "ui/window/DialogBases.h"

class LegendObject;

// "Modifier le texte": the text of one text box in the current language in
// a multi-line field; OK gives the box that text and marks it for redrawing,
// Cancel changes nothing.
class LegendEditDialog : public Dialog
{
public:
    explicit LegendEditDialog(LegendObject& legend);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    LegendObject& legend;
};

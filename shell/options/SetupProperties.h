#pragma once

#include "ui/window/DialogBases.h"

class Setup;
class Study;

// The options property sheet, without an Apply button: the general options
// (pages 33151, 33153, 33148, 33149) or the statistics options (33154,
// 33152, 33150), their pages built by ShowSetupProperties.
class SetupProperties : public PropSheet
{
public:
    SetupProperties(const char* title, int startPage) : PropSheet(title, startPage) {}

protected:
    bool OnInitDialog() override;
};

// Opens the options sheet on the page of that id, modally; with a study, the
// pages edit its values too, without one only the program-wide values. True
// when OK was pressed: every open study then takes the settings again. A
// page id outside the seven opens nothing and gives false.
bool ShowSetupProperties(Setup& setup, Study* study, int pageId);

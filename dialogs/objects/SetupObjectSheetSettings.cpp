/*
 * Answers the object sheets' questions straight from the setup and keeps no copy, so
 * UsesSimpleCardDialogs looks up the same entry that SetSimpleCardDialogs stores as "1" or "0".
 */
#include "dialogs/objects/SetupObjectSheetSettings.h"

#include "shell/settings/Setup.h"

bool SetupObjectSheetSettings::CopiesChangesToStyle() const
{
    return setup.GetFlagSetting("MiseAuPoint", "PropriétésVersStyle");
}

bool SetupObjectSheetSettings::UsesSimpleCardDialogs() const
{
    return setup.GetFlagSetting("Fichiers", "PropriétésObjets");
}

void SetupObjectSheetSettings::SetSimpleCardDialogs(bool simple)
{
    setup.SetSetting("Fichiers", "PropriétésObjets", String(simple ? "1" : "0"));
}

std::vector<SelectMenuIcon::Item> SetupObjectSheetSettings::GetPictogramSets() const { return BuildPictogramItems(setup); }

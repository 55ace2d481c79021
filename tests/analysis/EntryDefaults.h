#pragma once

#include "analysis/document/entry/EntrySettings.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"

// The entry settings of a fresh run, with the entry mode and the passage
// options the program's settings start from.
inline void ResetEntrySettings()
{
    quorin::TheEntrySettings() = quorin::EntrySettings();
    quorin::EntryMode() = quorin::Settings().entryMode;
    quorin::PassageOptions() = quorin::Preferences().optionspassageauto;
}

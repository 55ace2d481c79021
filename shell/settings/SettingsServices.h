#pragma once

class Setup;

// Installs the settings object as every receiver of the lower layers that it
// implements: the script's and the survey's settings, the media-file lookup
// of the statistics and the script, the study's settings, the settings of
// result presentation. The object must outlive the run.
void InstallSettingsServices(Setup& setup);

// The settings that the study files, the sheets and the page objects read
// (open mode, languages, smoothing, the printed forms' numbering, picture
// quality, how relations print).
void InstallPageSettingsServices(Setup& setup);

#pragma once

#include <string>
#include <vector>

// The fonts of the program: one font map over a fontconfig configuration of
// our own (data/fonts/fonts.conf), which maps the faces the program names to
// installed fonts without touching the system's configuration.

namespace platform {

// Loads the configuration; called at start-up (the drawing calls call it on
// first use otherwise). An empty path looks for data/fonts/fonts.conf in
// $SUITE_DATA_DIR, beside the program and in the source tree. False when no
// configuration could be loaded: text then uses the system's configuration.
[[nodiscard]] bool InitializeFonts(const std::string& configPath = {});
// The configuration file in use; empty when the system's is used.
std::string FontConfigurationPath();
// The installed family a face name resolves to ("Arial" -> "Liberation Sans").
std::string ResolveFontFamily(const std::string& face);
// The families that can be chosen, sorted, without duplicates.
std::vector<std::string> ListFontFamilies();

// Whether device contexts draw their (hinted) text smoothed. The program turns
// it off for its own drawing while it runs; anti-aliased graphics text keeps
// its smoothing. Taken by each device context when it first draws text.
void SetRasterTextSmoothing(bool smooth);
bool RasterTextSmoothing();

} // namespace platform

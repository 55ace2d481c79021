#pragma once

#include <string>

class HTTPSServer;
class SettingsStore;
struct ServerSettings;

// Gives the server its certificate file and key pass phrase from the loaded
// settings. The pass phrase comes from the file named by the key
// "FichierMotDePasse" of section "Serveur" when it is set (its first line; a
// relative name is taken from the program folder), else from the decoded
// "MotDePasse". An unreadable pass-phrase file leaves the phrase empty, so the
// start then fails on the key. Nothing happens without "Sécurisé".
void ApplyTlsSettings(SettingsStore& store, const std::string& programFolder, const ServerSettings& settings,
                      HTTPSServer& server);

// The first line of a pass-phrase file, without its line end; false when the
// file cannot be read.
[[nodiscard]] bool ReadPassPhraseFile(const std::string& path, std::string& passPhrase);

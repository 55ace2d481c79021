/*
 * Copies the certificate and the key's pass phrase from the settings into the server, which uses
 * them at its next Start.
 */
#include "web/server/TlsSettings.h"

#include "web/ServerSettings.h"
#include "core/io/PosixFiles.h"
#include "web/server/HTTPSServer.h"

#include <fstream>

namespace
{

constexpr char KeyPassPhraseFile[] = "FichierMotDePasse";
// A pass phrase is short; a bigger file is not one.
constexpr std::size_t MaxPassPhraseFile = 64 * 1024;

} // namespace

bool ReadPassPhraseFile(const std::string& path, std::string& passPhrase)
{
    std::ifstream file(posix_files::ToOsPath(path), std::ios::binary);
    if (!file)
        return false;
    // One byte more than the limit is requested so that an oversized file shows: 65536 bytes pass,
    // 65537 are refused. A shorter file sets the stream's fail bit, hence the test of bad() alone.
    std::string text(MaxPassPhraseFile + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto count = static_cast<std::size_t>(file.gcount());
    if (count > MaxPassPhraseFile || file.bad())
        return false;
    text.resize(count);
    // Only the first line counts, so "abc" followed by a line end gives "abc".
    const std::size_t end = text.find_first_of("\r\n");
    passPhrase = end == std::string::npos ? text : text.substr(0, end);
    return true;
}

void ApplyTlsSettings(SettingsStore& store, const std::string& programFolder, const ServerSettings& settings,
                      HTTPSServer& server)
{
    // Clearing first means that switching TLS off leaves a plain server.
    server.certificateFile.clear();
    server.keyPassPhrase.clear();
    if (!settings.secure || settings.certificate.empty())
        return;
    server.certificateFile = settings.certificate;
    std::string file;
    // A named file takes precedence over the phrase in the settings, even when it cannot be read;
    // the phrase is then empty.
    if (store.Read("Serveur", KeyPassPhraseFile, file) && !file.empty())
    {
        const std::string path = file[0] == '/' ? file : posix_files::MakeAbsolute(programFolder, file);
        std::string phrase;
        if (ReadPassPhraseFile(path, phrase))
            server.keyPassPhrase = phrase;
        return;
    }
    server.keyPassPhrase = settings.keyPassPhrase;
}

// qvn-lemmatiser: the analysis program's lemmatiser. It works in the
// exchange folder given as its one argument (else the current folder): it
// reads the options of wlemb.ini [OPTIONS], lemmatises each '*' record of
// the input file into the output file, reports the input bytes done in
// [SUIVI] TAILLE, stops early when CONTROL/wlemb.stp appears, and creates
// CONTROL/wlemb.rok when it has finished.
#include "platform/sys/IniFile.h"
#include "tools/qvnlemma/Lemmatiser.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{

using platform::IniFile;

// Accepts anything at that path, not just regular files; used for the options file and the stop
// signal.
bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

std::string Option(const std::string& ini, const char* key, const char* fallback)
{
    return IniFile::ReadString(ini, "OPTIONS", key, fallback);
}

void Touch(const std::string& path, const std::string& text)
{
    // Truncates, so an earlier run's content is replaced; an empty text still creates the file,
    // which is all a marker needs.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string ini = folder + "/wlemb.ini";
    if (!Exists(ini))
    {
        std::fprintf(stderr, "qvn-lemmatiser: no %s\n", ini.c_str());
        return 2;
    }
    qvnlemma::LemmaOptions options;
    options.lexicons = Option(ini, "lexiques", "/usr/share/hunspell");
    const std::string separator = Option(ini, "separation character", "_");
    // Only the first byte is kept, and an empty setting falls back to the underscore.
    options.separator = separator.empty() ? '_' : separator[0];
    options.language = Option(ini, "language", "fr");
    // Only the exact text "yes" turns a switch on; a missing key counts as yes, and any other
    // value turns it off.
    options.categories = Option(ini, "categories", "yes") == "yes";
    options.compoundWords = Option(ini, "compound words", "yes") == "yes";
    options.grammaticalWords = Option(ini, "grammatical words", "yes") == "yes";
    // Both paths are used as written, not taken relative to the exchange folder.
    const std::string inputPath = Option(ini, "input file", "");
    const std::string outputPath = Option(ini, "output file", "");
    (void)::mkdir((folder + "/CONTROL").c_str(), 0700);
    (void)::mkdir((folder + "/LOG").c_str(), 0700);
    const std::string stop = folder + "/CONTROL/wlemb.stp";
    const std::string done = folder + "/CONTROL/wlemb.rok";

    std::ifstream in(inputPath, std::ios::binary);
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    // A missing path setting is an empty name, which cannot be opened, so it ends here too, with
    // code 3.
    if (!in || !out)
    {
        std::fprintf(stderr, "qvn-lemmatiser: cannot read %s or write %s\n", inputPath.c_str(), outputPath.c_str());
        return 3;
    }
    // Read whole and in binary, so that the positions reported as progress are true byte counts of
    // the file.
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qvnlemma::Lemmatiser lemmatiser(options);
    // Anything before the first '*' is not copied to the output.
    std::size_t at = input.find('*');
    std::size_t reported = 0;
    long records = 0;
    while (at != std::string::npos)
    {
        const std::size_t next = input.find('*', at + 1);
        // The record runs from after its '*' up to the next one. In "*ab*cd" the first has at 0
        // and next 3, so two bytes are taken; the last runs to the end of the input.
        const std::string record = input.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        out << '*' << lemmatiser.Lemmatise(record);
        records++;
        at = next;
        const std::size_t processed = next == std::string::npos ? input.size() : next;
        // Progress is written, and the stop file looked for, only after at least 256 KB more
        // input, which keeps file access rare. A stop therefore takes effect between records, not
        // at once.
        if (processed - reported >= 256 * 1024)
        {
            reported = processed;
            (void)IniFile::WriteString(ini, "SUIVI", "TAILLE", std::to_string(processed));
            if (Exists(stop))
                break;
        }
    }
    // Closing flushes what is still buffered, and a failure there marks the stream, which the exit
    // code then reports as 4. It must come before the finish marker.
    out.close();
    (void)IniFile::WriteString(ini, "SUIVI", "TAILLE", std::to_string(input.size()));
    Touch(folder + "/LOG/wlemb.log", std::to_string(records) + " records\n");
    // Created last: whoever waits for this marker finds the output closed and the size and log
    // already written.
    Touch(done, "");
    return out ? 0 : 4;
}

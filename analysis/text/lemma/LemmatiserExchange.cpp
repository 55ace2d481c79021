/*
 * Lemmatises text by handing it to a separate program through files in a private folder.
 * FindLemmatiser comes first: it fills the one shared state with the program, folder and lexicon
 * settings that the other steps read. An input file of records starting with '*' is then written,
 * RunLemmatiser writes the options to an ini file, starts the program, watches marker files until
 * it ends and tidies the output in place. IndexLemmatiserOutput finally cuts that output back into
 * records, so that a record's position gives its observation.
 */
#include "analysis/text/lemma/LemmatiserExchange.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/text/dict/DictionaryText.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace quorin
{

namespace
{

bool IsFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of the user's own with mode 0700, made when missing; false for
// anything else there (a link, another's folder).
bool OwnFolder(const std::string& path)
{
    // lstat sees a link itself and not its target, so a link fails the S_ISDIR test below even
    // when it leads to a folder of the user's own.
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0)
    {
        if (::mkdir(path.c_str(), 0700) != 0 || ::lstat(path.c_str(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // A folder of the user's that is open to group or others is narrowed to 0700 rather than
    // refused; a failing chmod makes the result false.
    return (st.st_mode & 0077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// For "/a/b/c" this makes "/a" and "/a/b" and leaves "/a/b/c" to OwnFolder. A failing mkdir of a
// parent is ignored, since it usually exists already; a parent that is really missing shows when
// OwnFolder cannot make the last folder.
bool MakeFolders(const std::string& path)
{
    // The parents are ordinary folders; only the last one is the user's private one.
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        (void)::mkdir(path.substr(0, at).c_str(), 0755);
    return OwnFolder(path);
}

// A file that cannot be opened reads as an empty text, with no error to the caller.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the stream is tested, so that a write failing late, as on a full disk, still
    // gives false.
    out.flush();
    return static_cast<bool>(out);
}

long long FileSize(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Runs of blanks: one CR LF when the run holds a line break, one TAB when
// it holds a TAB, else one blank; the leading and trailing runs removed.
std::string CollapseRuns(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (!IsBlank(text[i]))
        {
            out += text[i++];
            continue;
        }
        bool line = false, tab = false;
        // Nothing written yet means that this run opens the text. With the test for the end of the
        // text below, " a \t b \r\n c " becomes "a", TAB, "b", CR LF, "c": the line break wins
        // over the TAB, and the TAB over the blank.
        const bool leading = out.empty();
        for (; i < text.size() && IsBlank(text[i]); i++)
        {
            line = line || text[i] == '\n' || text[i] == '\r';
            tab = tab || text[i] == '\t';
        }
        if (leading || i >= text.size())
            continue;
        out += line ? "\r\n" : tab ? "\t" : " ";
    }
    return out;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

} // namespace

// One state for the whole process: a new run replaces the file names of the last one, and a new
// index replaces its records, so an output must be used up before the next run.
LemmatiserState& Lemmatiser()
{
    static LemmatiserState state;
    return state;
}

std::string LemmatiserExchangeFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, and the folder under the home folder is taken.
    const std::string base = data != nullptr && data[0] == '/' ? std::string(data)
                                                               : platform::GetHomeFolder() + "/.local/share";
    const std::string folder = base + "/Quorin/lemmatiser";
    if (!MakeFolders(folder) || !OwnFolder(folder + "/CONTROL") || !OwnFolder(folder + "/LOG"))
        return "";
    return folder;
}

bool FindLemmatiser(bool showMessage)
{
    LemmatiserState& s = Lemmatiser();
    std::string program = ReadIniString("LEXICAL", "LEMMATISEUR", "", QuorinIni(), 512);
    // The configured path is tried first; when it is missing or not executable the program beside
    // the analysis program takes its place. The path retained is written back to the ini below.
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        program = platform::GetProgramFolder() + "/qvn-lemmatiser";
    const std::string folder = LemmatiserExchangeFolder();
    if (!IsFile(program) || ::access(program.c_str(), X_OK) != 0 || folder.empty())
    {
        if (showMessage)
            ShowShellMessage(0, "Le lemmatiseur n'est pas install\xE9.", {});
        return false;
    }
    // The state changes from here on, once both the program and the folder are there. A failed
    // search leaves the earlier values standing.
    s.program = program;
    s.folder = folder;
    (void)WriteIniString("LEXICAL", "LEMMATISEUR", program.c_str(), QuorinIni());
    s.lexicons = ReadIniString("LEXICAL", "LEXIQUES", "/usr/share/hunspell", QuorinIni(), 512);
    s.userLexicon = ReadIniString("LEXICAL", "USER LEXIQUE", "dlxi", QuorinIni());
    return true;
}

bool WriteLemmatiserInput(SurveyDocument& doc, int question, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string piece;
    for (int i = 0; i < doc.observationCount; i++)
    {
        std::string answer;
        // An observation that is not selected still gets its record, with an empty answer. Leaving
        // it out would shift the following records against their observations and make the count
        // in IndexLemmatiserOutput fail.
        if (IsObservationSelected(doc, i) != 0)
        {
            const long long length = GetOpenAnswerText(doc, question, i);
            if (length > 0)
                answer.assign(doc.openAnswers.current, 0, static_cast<std::size_t>(length));
        }
        // A '*' starts a record of the exchange: inside an answer it would split it.
        for (char& c : answer)
            if (c == '*')
                c = ' ';
        piece += "* " + Trimmed(answer) + "\r\n";
        // The records are gathered and written in blocks of about 32000 bytes; the remainder goes
        // out after the loop.
        if (piece.size() >= 32000)
        {
            out << piece;
            piece.clear();
        }
    }
    out << piece;
    out.flush();
    return static_cast<bool>(out);
}

bool WriteLemmatiserFragment(const std::string& fragment, const std::string& path)
{
    std::string text = fragment;
    for (char& c : text)
        if (c == '*')
            c = ' ';
    return WriteWhole(path, "* " + Trimmed(text) + "\r\n");
}

std::string LemmatiserInputPath(const SurveyDocument& doc)
{
    // Without a '/' find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
    // "/home/x/sondage.abc" gives "sondage.dat"; a name with nothing before its dot falls back to
    // "enquete.dat".
    std::string base = doc.surveyFileName.substr(doc.surveyFileName.find_last_of('/') + 1);
    base = base.substr(0, base.find_last_of('.'));
    return Lemmatiser().folder + "/" + (base.empty() ? std::string("enquete") : base) + ".dat";
}

bool WriteLemmatiserParameters(const std::string& ini, const std::string& input, const std::string& output)
{
    const LemmatiserState& s = Lemmatiser();
    std::vector<std::pair<const char*, std::string>> keys = {
        {"lexiques", s.lexicons},
        {"user lexique", s.userLexicon},
        {"separation character", "_"},
        {"input file", input},
        {"Grammaire", (s.options & LemmaTraits) != 0 ? "1" : "0"},
    };
    // The trait values are written only with the traits option. The names stand in the order of
    // LemmatiserState::traits, which differs from the order of the dialog's controls.
    if ((s.options & LemmaTraits) != 0)
    {
        const char* names[] = {"Mode", "Temps", "Genre", "Nombre", "Personne"};
        for (int k = 0; k < 5; k++)
            keys.emplace_back(names[k], std::to_string(s.traits[k]));
    }
    keys.emplace_back("output file", output);
    keys.emplace_back("language", s.language == 5 ? "en" : "fr");
    keys.emplace_back("categories", (s.options & LemmaCategories) != 0 ? "yes" : "no");
    keys.emplace_back("morphological prefixes", (s.options & LemmaFilterPrefixes) != 0 ? "1" : "0");
    keys.emplace_back("compound words", (s.options & LemmaCompoundWords) != 0 ? "yes" : "no");
    // The sense is reversed here: the option filters the grammatical words out, while the key says
    // whether they are kept.
    keys.emplace_back("grammatical words", (s.options & LemmaFilterGrammatical) != 0 ? "no" : "yes");
    // The section is written afresh so that the keys stand in this order; the file once.
    platform::IniFileBatch batch(ini);
    (void)platform::IniFile::DeleteSection(ini, "OPTIONS");
    for (const auto& [key, value] : keys)
        if (!platform::IniFile::WriteString(ini, "OPTIONS", key, value))
            return false;
    (void)platform::IniFile::WriteString(ini, "SUIVI", "TAILLE", "0");
    return batch.Commit();
}

bool RunLemmatiser(const std::string& input)
{
    LemmatiserState& s = Lemmatiser();
    s.input = input;
    s.output = WithExtension(input, ".res");
    const std::string ini = s.folder + "/wlemb.ini";
    const std::string stop = s.folder + "/CONTROL/wlemb.stp";
    const std::string done = s.folder + "/CONTROL/wlemb.rok";
    if (!WriteLemmatiserParameters(ini, input, s.output))
        return false;
    (void)std::remove(s.output.c_str());
    (void)WriteWhole(s.output, "");
    // Markers of an earlier run go before the start: an old end marker would stop the wait at its
    // first check, before the new output is written.
    for (const std::string& old : {done, s.folder + "/LOG/wlemb.log", stop})
        (void)std::remove(old.c_str());
    std::string error;
    platform::ProcessOptions start;
    start.searchPath = false;
    start.workingFolder = s.folder;
    s.processId = platform::StartProcess({s.program, s.folder}, start, &error);
    bool started = s.processId > 0;
    if (!started)
        ShowShellMessage(0, "Le programme # n'a pas pu \xEAtre lanc\xE9 (#).", {s.program, error});
    bool output = true;
    if (started)
    {
        // The input's size in bytes is the length of the progress bar, at least 1 for an empty or
        // unreadable file and at most 2^30 so that it fits an int.
        const long long size = std::max<long long>(1, FileSize(input));
        const int steps = static_cast<int>(std::min<long long>(size, 1 << 30));
        OpenWaitDialog(0, steps);
        SetWaitText("Analyse syntaxique en cours...");
        // The marker ends the wait; so does the program's end without it, which leaves no output.
        for (;;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (IsFile(done))
                break;
            int exitCode = 0;
            if (platform::HasProcessEnded(s.processId, &exitCode))
            {
                s.processId = -1;
                // The program may have written its marker and ended between the two checks, so the
                // marker is looked for once more before the run counts as failed.
                output = IsFile(done);
                break;
            }
            // Escape asks the program to stop through a marker file and does not kill it. The
            // output flag stays true, so what was written so far goes on through the tidying, and
            // a missing record shows in IndexLemmatiserOutput.
            if (CheckEscapePressed() != 0)
            {
                (void)WriteWhole(stop, "");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                break;
            }
            // The program reports its progress in the ini, where WriteLemmatiserParameters reset
            // it to 0. The value is held to the bar's length.
            const long long progress =
                std::atoll(platform::IniFile::ReadString(ini, "SUIVI", "TAILLE", "0").c_str());
            (void)StepWaitDialog(static_cast<int>(std::min<long long>(progress, steps)), steps);
        }
        CloseWaitDialog();
        if (s.processId > 0)
        {
            // The marker is there: the program ends at once; it is reaped here.
            (void)platform::WaitProcess(s.processId);
            // No process is left to wait for. In the other branch the id was already reset when
            // the end was noticed, which keeps the program from being waited for twice.
            s.processId = -1;
        }
    }
    if (started && (!output || !IsFile(s.output)))
    {
        ShowShellMessage(0, "Erreur interne du lemmatiseur", {});
        return false;
    }
    std::string text = CollapseRuns(ReadWhole(s.output));
    (void)ApplyLemmatiserCorrections(text);
    // The backslashes go after the corrections, which therefore still see them in the text. The
    // result replaces the program's own output in the file.
    text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
    return WriteWhole(s.output, text);
}

std::string LemmatiserCorrectionsPath()
{
    std::string path;
    if (FindProgramFile("Postlem", "txt", &path, false) == 1 && IsFile(path))
        return path;
    const std::string folder = Lemmatiser().folder;
    return folder.empty() ? std::string() : folder + "/postlem.txt";
}

bool ApplyLemmatiserCorrections(std::string& text)
{
    const std::string path = LemmatiserCorrectionsPath();
    if (path.empty() || !IsFile(path))
        return false;
    // The corrections go through the shared dictionary text: whatever dictionary
    // the lexicon window had loaded there comes back afterwards.
    DictionaryState saved = Dictionary();
    Dictionary().expressionJoinMode = 0;
    const bool applied = ApplyDictionaryToText(path, text);
    Dictionary() = std::move(saved);
    return applied;
}

int IndexLemmatiserOutput(int observationCount)
{
    LemmatiserState& s = Lemmatiser();
    s.outputText = ReadWhole(s.output);
    s.records.clear();
    // Anything before the first '*' is skipped. The text "* ab" CR LF "* c" gives the records (0,
    // 6) and (6, 3), the '*' being added to each length afterwards.
    for (std::size_t i = 0; i < s.outputText.size(); i++)
        if (s.outputText[i] == '*')
            s.records.emplace_back(static_cast<long long>(i), 0);
        else if (!s.records.empty())
            s.records.back().second++;
    for (auto& r : s.records)
        r.second++; // the '*' itself
    if (static_cast<int>(s.records.size()) == observationCount)
        return 0;
    ShowShellMessage(0,
                     "Erreur au cours de la lemmatisation : seules # r\xE9ponses ont \xE9t\xE9 lemmatis\xE9" "es\r"
                     "fichier source : # octets\rfichier r\xE9sultat : # octets",
                     {std::to_string(s.records.size()), std::to_string(FileSize(s.input)),
                      std::to_string(s.outputText.size())});
    return -1;
}

std::string LemmatisedRecordText(const std::string& record)
{
    // An empty answer whose blanks were collapsed comes as "*" CR LF: cutting two characters
    // leaves the LF alone, and the length test below turns it into "". The last record has no
    // final CR LF, since CollapseRuns removed it.
    std::string text = record.size() > 2 ? record.substr(2) : "";
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    if (text.size() < 3)
        return "";
    // A CR without its LF becomes a blank, so that line breaks remain as CR LF pairs.
    for (std::size_t i = 0; i < text.size(); i++)
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            text[i] = ' ';
    return text;
}

std::string GetLemmatisedAnswer(int observation)
{
    const LemmatiserState& s = Lemmatiser();
    // The index must be that of the last output; once the records are cleared every observation
    // gives "".
    if (observation < 0 || observation >= static_cast<int>(s.records.size()))
        return "";
    const auto& [offset, length] = s.records[static_cast<std::size_t>(observation)];
    return LemmatisedRecordText(s.outputText.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

bool LemmatiserLanguageAvailable(int language)
{
    const std::string base = Lemmatiser().lexicons + "/" + (language == 5 ? "en_US" : "fr_FR");
    return !Lemmatiser().lexicons.empty() && IsFile(base + ".aff") && IsFile(base + ".dic");
}

std::string LemmatiserExample(int language, int options, bool after)
{
    const LemmatiserState& s = Lemmatiser();
    if (s.folder.empty())
        return "";
    const std::string section = language == 5 ? "EXEMPLES_EN" : "EXEMPLES_FR";
    std::string key = "ORIG";
    // With options 5 (categories and compound words) the key is "CONF_CL", with none of the three
    // letters "CONF_". The order C, F, L is fixed, and the traits option plays no part.
    if (after && (options & LemmaFilterPrefixes) == 0)
    {
        key = "CONF_";
        if ((options & LemmaCategories) != 0)
            key += 'C';
        if ((options & LemmaFilterGrammatical) != 0)
            key += 'F';
        if ((options & LemmaCompoundWords) != 0)
            key += 'L';
    }
    return platform::IniFile::ReadString(s.folder + "/wlemb.ini", section, key, "");
}

std::string ReadLemmatiserOutput() { return ReadWhole(Lemmatiser().output); }

// Works on the names set by the last RunLemmatiser. They are not cleared, so a second call merely
// tries to remove files that are gone.
void DeleteLemmatiserFiles()
{
    LemmatiserState& s = Lemmatiser();
    for (const std::string& path : {s.input, s.output})
        if (!path.empty())
            (void)std::remove(path.c_str());
}

bool LemmatiseFile(const std::string& input, const std::string& output, int options)
{
    if (!FindLemmatiser(false))
        return false;
    LemmatiserState& s = Lemmatiser();
    // The options are lent to this run and put back whether it succeeds or not, since the state is
    // shared with the dialog. Language and traits stay as last chosen.
    const int saved = s.options;
    s.options = options;
    const bool ran = RunLemmatiser(input);
    s.options = saved;
    // RunLemmatiser names its output after the input, with .res. The rename needs both names on
    // the same file system, otherwise it fails and the result is false.
    if (ran && s.output != output)
        return std::rename(s.output.c_str(), output.c_str()) == 0;
    return ran;
}

} // namespace quorin

/*
 * Turns the program's arguments into a CommandLine and answers questions about the stage list it
 * carries. ParseCommandLine separates plain arguments from options and hands each option, without
 * its dash, to ApplyCommandLineOption, which fills the same structure in place. The stage
 * functions work on the digit text kept from -stades: CountStagesInList and ComputeDataLockMode
 * both ask IsStageInList, so an empty text counts as every stage in both. No state is kept between
 * calls.
 */
#include "shell/app/CommandLine.h"

#include "core/text/String.h"
#include "core/text/Variant.h"

#include <string_view>

namespace
{

bool CommandLineHasPrefix(std::string_view text, std::string_view prefix, std::string& rest)
{
    // A text shorter than the prefix gives a shorter substr, which compares unequal, so the second
    // substr can't start past the end. rest is written only on a match.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    rest = std::string(text.substr(prefix.size()));
    return true;
}

// The integer the variant conversion gives a text ("x" gives 0).
int CommandLineInteger(const std::string& text) { return Variant(String(text.c_str())).ToInt(); }

void ApplyCommandLineOption(std::string_view option, CommandLine& line)
{
    std::string rest;
    // Order matters where one name begins another: stades is tested before stade, or "stades23"
    // would be taken as a start stage with the value "s23". A value may be empty: a bare -reader
    // sets an empty file name, which is no reader mode.
    if (CommandLineHasPrefix(option, "reader", rest))
        line.readerFile = rest;
    else if (option == "interview")
        line.interview = true;
    else if (option == "cati")
        line.cati = true;
    else if (CommandLineHasPrefix(option, "script", rest))
        line.scriptFile = rest;
    else if (CommandLineHasPrefix(option, "stades", rest))
        line.allowedStages = rest;
    else if (CommandLineHasPrefix(option, "stade", rest))
        line.startStage = CommandLineInteger(rest);
    else if (CommandLineHasPrefix(option, "vue", rest))
        line.viewNumber = CommandLineInteger(rest);
    else if (option == "a")
        line.interactiveImport = false;
    else if (option == "recalcul")
        line.recalculateOnOpen = true;
    else if (CommandLineHasPrefix(option, "lang", rest))
        line.dataLanguage = rest;
    // Anything else (the framework's own switches among them) means nothing here.
}

} // namespace

bool AsksForUsage(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h")
            return true;
    return false;
}

const char* CommandLineUsage()
{
    return "Usage : talvek [étude.hyp | enquête.que] [options]\n"
           "Ouvre l'étude nommée (ou celle de l'enquête nommée), sinon l'écran d'accueil.\n"
           "Sans affichage X (DISPLAY), seul le serveur d'études démarre, quand les réglages le demandent.\n"
           "Options (la valeur suit l'option sans espace) :\n"
           "  -stadeN         entre dans l'étape N à l'ouverture\n"
           "  -stadesCHIFFRES n'autorise que les étapes de ces chiffres\n"
           "  -vueN           ouvre le formulaire ou la vue numéro N de l'étape\n"
           "  -scriptFICHIER  exécute ce script quand aucune étude n'est nommée\n"
           "  -readerFICHIER  lit l'étude et ses étapes dans ce fichier de lecteur\n"
           "  -interview      mode interview (étapes 1 à 3 refusées)\n"
           "  -cati           saisie en entretien téléphonique\n"
           "  -a              importe la première nouvelle enquête sans l'assistant\n"
           "  -recalcul       recalcule la prochaine étude ouverte\n"
           "  -langCODE       langue des données\n"
           "  -h, --help      affiche cette aide\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (const std::string& argument : arguments)
    {
        if (argument.empty() || argument[0] != '-')
        {
            if (argument.empty())
                continue;
            // With "a.hyp b.hyp" studyPath ends as b.hyp while frameworkFile keeps a.hyp.
            line.studyPath = argument;
            if (line.frameworkFile.empty())
                line.frameworkFile = argument;
            continue;
        }
        ApplyCommandLineOption(std::string_view(argument).substr(1), line);
    }
    // Interview mode is the settings' and means nothing to a reader file.
    if (line.IsReaderMode())
        line.interview = false;
    return line;
}

bool IsStageInList(const std::string& allowedStages, int stage)
{
    if (allowedStages.empty())
        return true;
    // A stage is looked up as one digit; without this test stage 10 would be searched as ':'.
    if (stage < 0 || stage > 9)
        return false;
    return allowedStages.find(static_cast<char>('0' + stage)) != std::string::npos;
}

int CountStagesInList(const std::string& allowedStages)
{
    // "135" gives 3; a repeated digit counts once and 0 is not counted.
    int count = 0;
    for (int stage = 1; stage <= 9; ++stage)
        count += IsStageInList(allowedStages, stage) ? 1 : 0;
    return count;
}

int ComputeDataLockMode(const std::string& allowedStages, bool shareData)
{
    // The stricter lock is tested first: with shared data "24" gives 2 through stage 4, "23" gives
    // 1 and "5" gives 0. An empty list gives 2.
    if (IsStageInList(allowedStages, 1) || IsStageInList(allowedStages, 4) || !shareData)
        return 2;
    if (IsStageInList(allowedStages, 2) || IsStageInList(allowedStages, 3))
        return 1;
    return 0;
}

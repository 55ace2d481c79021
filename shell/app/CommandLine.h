#pragma once

#include <string>
#include <vector>

// What the command line of the study program asks for. Later arguments
// overwrite what earlier ones set; comparisons are exact and case-sensitive.
struct CommandLine
{
    std::string studyPath;   // the last argument not starting with "-"
    std::string readerFile;  // -reader<file>: reader mode
    std::string scriptFile;  // -script<file>
    bool interview = false;  // -interview, never together with a reader file
    bool cati = false;       // -cati
    std::string allowedStages; // -stades<digits>; empty allows every stage
    int startStage = 0;        // -stade<n>
    int viewNumber = -1;       // -vue<n>; -1 none
    bool interactiveImport = true; // -a clears it
    bool recalculateOnOpen = false; // -recalcul
    std::string dataLanguage;  // -lang<code>
    // The file the framework opens: the first argument not starting with "-"
    // (absolute paths begin with "/" here, so only the dash counts).
    std::string frameworkFile;

    bool IsReaderMode() const { return !readerFile.empty(); }
};

// True when an argument is "--help": the program prints its usage and ends
// before it opens a display or reads its settings.
bool AsksForUsage(const std::vector<std::string>& arguments);
// The short usage that "--help" prints.
const char* CommandLineUsage();

// arguments: the program's arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The survey lock of every study this run opens: 2 exclusive when stage 1 or
// 4 is allowed or the data is not shared, else 1 shared when stage 2 or 3 is
// allowed, else 0 (no lock file).
int ComputeDataLockMode(const std::string& allowedStages, bool shareData);

// An empty text allows every stage; otherwise the text must hold the digit.
bool IsStageInList(const std::string& allowedStages, int stage);
// How many of the stages 1 to 9 the text allows (9 when empty).
int CountStagesInList(const std::string& allowedStages);

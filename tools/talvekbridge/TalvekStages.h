#pragma once

#include <string>
#include <vector>

// The main program's stages for the analysis program: the companion library
// starts the main program on the survey's study at the stage asked for, as
// the main program's own command line opens it, and returns once the user has
// closed it (the analysis program has closed the survey meanwhile and opens it
// again afterwards). The program is started, never linked: this library stays
// without the window layer.
namespace talvekbridge
{

// What the analysis program asks for.
struct StagesRequest
{
    std::string questionnaire; // the survey's .que path
    std::string stageDigits;   // the stages allowed ("", "235", "12345"); empty allows every stage
    int stage = 0;             // the stage to enter (1 the forms, 4 the dashboards); 0 none
    std::string language;      // the two-letter code of the printed language; empty: the program's own
};

enum class StagesOutcome
{
    Ended,      // the program ran and the user closed it
    NoSurvey,   // no questionnaire file at that path: nothing started
    NoProgram,  // the main program is not installed where it is looked for
    NotStarted, // it is there but could not be started
};

// The program's file name.
inline constexpr const char* MainProgramName = "talvek";

// Where the main program is looked for, in order, given the analysis
// program's folder: beside it, then in the folder of its own name beside the
// analysis program's folder (the build tree puts each program in one).
std::vector<std::string> MainProgramCandidates(const std::string& programFolder);
// The first candidate that is an executable file; empty when none is.
std::string FindMainProgram(const std::string& programFolder);

// The file the program opens: the study beside the survey (its name with
// ".hyp") when there is one, else the survey itself, of which the program
// opens, or makes, the study of the same name beside it.
std::string StudyToOpen(const std::string& questionnaire);

// The argument vector, the program first: the study, then -stades<digits>
// when stages are named, -stade<n> when a stage is asked for, -lang<code>
// when a language is given. Each one element: no text is ever read as a command.
std::vector<std::string> StageArguments(const std::string& program, const StagesRequest& request);

// Starts the program found from programFolder with StageArguments and waits
// for its end. message: why nothing was started, naming the file; on Ended,
// the exit status when it is not 0, else empty.
StagesOutcome RunMainProgramStages(const std::string& programFolder, const StagesRequest& request,
                                   std::string* message);

} // namespace talvekbridge

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// What the program does first: the command line's options and file, the
// start action, and the work-state file quorin.tra that keeps the table
// display settings from one run to the next.
namespace quorin
{

enum StartActionCode : int
{
    StartNone = 0,
    StartOpenSurvey = 1,
    StartOpenRecent = 2,
    StartChooseSurvey = 3,
    StartHistory = 4,
    StartNewSurvey = 5,
    StartImportData = 6,
    StartOpenText = 7,
    StartQuit = 9,
};

struct StartRequest
{
    int startAction = StartNone;
    int startActionFile = 0;
    int requestedStage = 0; // 10, 11, 20 or 30; 0 none
    bool importAnswers = false;
    bool deleteObservations = false;
    bool exportAnswers = false;
    std::string surveyFileName;    // the questionnaire (.que) to open
    std::string externalDataFile;  // the data file to import
};

StartRequest& Start();

// Reads the options (each removed from the text once found) and the file of
// the command line into Start().
void ProcessCommandLine(const std::string& commandLine);
// After the start action, the telephone-interview requests of the command
// line, in the data-entry stage: import (command 50), deletion of
// observations (46), export (4). Nothing without a survey.
void RunTelephoneRequests();
// The telephone-interview import itself: the answers options in import mode,
// then the text import, where command 50 of the menus first offers the import
// methods. Unset: the import request dispatches command 50.
std::function<int()>& TelephoneAnswersImport();
// Whether the command line asked for a telephone-interview exchange.
inline bool TelephoneExchangeAsked() { return Start().importAnswers || Start().exportAnswers; }

// The work-state file.
inline constexpr std::uint32_t WorkStateStamp = 130;
inline constexpr std::size_t WorkStateBlockSize = 5000;
using WorkStateBlock = std::array<std::uint8_t, WorkStateBlockSize>;
// The display settings of the result kinds, kept as they were read until
// the tabulation engine takes them over (and checks each against its range).
WorkStateBlock& DisplayProfileBlock();
std::string WorkStatePath();
// Only while [OPTIONS] CONSERVER LES OPTIONS is 1.
void SaveWorkState();
// 1 when the block was read; a file of the wrong size or stamp is deleted.
int LoadWorkState();
void DeleteWorkState();

} // namespace quorin

#pragma once

#include <functional>
#include <string>

// The settings shared by the export and the import of answers as delimited
// text ([EXPORTIMPORT] of the program's settings), and the per-question mark
// that says which questions an exchange takes.
namespace quorin
{

struct SurveyDocument;

struct ExchangeSettings
{
    char fieldSeparator = '\t';  // SEPARATEURDECHAMP
    char recordSeparator = '\r'; // SEPARATEURDEFICHE; a CR is always followed by LF
    char missingChar = '-';      // CARNONREPONSE
    int closedMode = 0;          // MODALITESENCLAIR: 0 label, 1 number, 2 value
    int scaleMode = 0;           // ECHELLESENCLAIR
    bool exportDecimalComma = true; // NOMBREENFRANCAIS
    bool namesLine = true;
    bool numberSlotNames = false; // "numeroterexport"
    bool restrictToStratum = false;
    // The import's choice: false new observations, true the existing ones by rank.
    bool importUpdates = false;
    // Category labels compared without blanks and by words; on at start, set
    // by the options dialog from a box the French template lacks.
    bool tolerantLabels = true;
};

// The process-wide exchange settings.
ExchangeSettings& TheExchangeSettings();
// The [EXPORTIMPORT] values and the "numeroterexport" preference the shell
// read at start-up into the exchange settings, and the dialog's choices back
// (the shell writes them at exit).
void LoadExchangeSettings(ExchangeSettings& settings);
void StoreExchangeSettings(const ExchangeSettings& settings);

// The export mark is the question's first work mark; the SPSS transfer mark
// its second.
bool IsExportMarked(const SurveyDocument& doc, int question);
void SetExportMark(SurveyDocument& doc, int question, bool on);
bool IsTransferMarked(const SurveyDocument& doc, int question);
void SetTransferMark(SurveyDocument& doc, int question, bool on);
void ClearExchangeMarks(SurveyDocument& doc);
void MarkEveryQuestion(SurveyDocument& doc, bool transfer);

// The separator notation of every separator field of the program: "^p" a CR
// (with its LF), "^t" a tab, "^b" a blank (or the character 8 that stands
// for one), any other character as itself, each followed by a blank; an
// empty set gives "".
std::string FormatSeparatorNotation(const std::string& characters);
// The characters of a notation: "^p" and "^r" a CR LF pair, "^t" a tab, "^b"
// a blank; after one '^' the codes p|r, t, b are taken in that order, each
// once (so "^ptb" is CR LF TAB blank); a '^' before any other character is
// dropped and that character stands for itself. Blanks not written as "^b"
// are skipped.
std::string ParseSeparatorNotation(const std::string& text);
// "'#' entre variables, ..." with the three separators in notation.
std::string DescribeSeparators(const ExchangeSettings& settings);

} // namespace quorin

#pragma once

#include <string>
#include <vector>

// The state of one SPSS exchange (export or import) and the naming of the
// variables an export writes.
namespace quorin
{

struct SurveyDocument;

struct SpssExchangeState
{
    // Written for every missing numeric answer and declared user-missing on
    // numeric variables; 9999 after each loading.
    double missingValue = 9999;
    // Texts are written as their formatted text of at most 255 characters.
    bool textLimit = false;
    // SpssImportOptions: 1 name, 2 label, 4 no closed questions from labels,
    // 8 ignore the label of 0, 16 test import, 32 closed as scale.
    int importOptions = 1;
    int testCount = 100;
    double lowest = 0;
    double highest = 0;
    // What the last import did to the file's values, one line per question
    // concerned; shown to the user at its end.
    std::vector<std::string> importReport;
};

SpssExchangeState& TheSpssExchange();

// The files are read and written by code linked in: the load always succeeds
// and sets the value range and the missing value.
int LoadSpssLibrary();
void UnloadSpssLibrary();

// The names given so far in one pass of an export. A name counts as used
// when it ends a name already given (the original's list was searched for
// the name followed by a TAB).
class SpssNameList
{
public:
    void Clear() { names.clear(); }
    bool IsUsed(const std::string& name) const;
    void Add(const std::string& name) { names.push_back(name); }

private:
    std::vector<std::string> names;
};

// The name rules alone: folded, upper case, reserved characters to '_', cut
// to 64 (62 for types 2 and 3), a leading non-letter to 'V', one trailing
// '_' or '.' removed.
std::string CleanSpssVariableName(const std::string& variable, int type);
// 0 without the transfer mark; else 1 with the question's name, made unique
// in the list and added to it.
int MakeSpssVariableName(const SurveyDocument& doc, int question, std::string& name, bool shortNames,
                         SpssNameList& used);
// Short names are used when all the questions' names add up to more than
// 32,000 characters.
bool NeedsShortSpssNames(const SurveyDocument& doc);

// Starts the companion viewer of SPSS files on the file. The viewer is an
// outside program the user may not have: without it the user is told so,
// and after an export (written) what was written and where.
void StartSpssViewer(const std::string& file, bool written);

} // namespace quorin

// quorin's import of answers from delimited text, into a survey of every
// answer kind: the first byte of an input chooses the separators and the
// mode (new observations, or the answers of the existing ones by rank), the
// rest is the file. Every warning is answered "yes" (go on, add the label).
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzQuorinMessages.h"

#include <filesystem>

namespace
{

struct ImportQuestion
{
    int type;
    int maxAnswers;
    int numberKind;
    int codeLength;
    const char* name;
    const char* categories;
    int categoryCount;
};

// A single, a multiple, a ranked, a scale, a numeric of each width, a text, a code, a date.
const ImportQuestion importQuestions[] = {
    {1, 1, 2, 49, "S", "Oui;Non", 2}, {2, 4, 2, 49, "M", "a;b;c", 3}, {3, 3, 2, 49, "R", "a;b;c", 3},
    {5, 1, 2, 49, "E", "bas;haut", 2}, {4, 1, 1, 49, "N16", "", 0},   {4, 1, 2, 49, "N32", "", 0},
    {4, 1, 4, 49, "N64", "", 0},       {6, 1, 2, 49, "T", "", 0},     {7, 1, 2, 6, "K", "", 0},
    {8, 1, 2, 49, "D", "", 0},
};

// A fresh survey with no observation, its answer files removed.
void MakeSurvey(quorin::SurveyDocument& doc, const std::string& folder)
{
    for (const char* name : {"s.rep", "s.ouv"})
        std::filesystem::remove(folder + "/" + name);
    for (const ImportQuestion& q : importQuestions)
    {
        auto record = quorin::InitQuestion();
        record->Type = q.type;
        record->MaxReponses = q.maxAnswers;
        record->TypeNombre = q.numberKind;
        record->NbLignes = 2;
        record->NbCarCode = q.codeLength;
        record->Variable.Set(q.name);
        record->Modalites.Set(q.categories);
        record->NbModalites = q.categoryCount;
        record->index = doc.QuestionCount();
        doc.questions.push_back(std::move(record));
        doc.runtime.emplace_back();
    }
    doc.surveyFileName = folder + "/s.que";
    doc.surveyName = std::string(1, 's'); // a literal here trips a false -Wrestrict of GCC 12
    doc.answersFileName = folder + "/s.rep";
    doc.openAnswersFileName = folder + "/s.ouv";
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    quorin::RefreshSurveyState(doc);
    quorin::MarkEveryQuestion(doc, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceQuorinMessages();
    if (size == 0)
        return 0;
    const std::string folder = fuzz::ScratchFolder();
    const std::uint8_t mode = data[0];
    const std::string path = folder + "/in.txt";
    fuzz::WriteFile(path, data + 1, size - 1);
    quorin::ExchangeSettings settings;
    static const char fieldSeparators[4] = {'\t', ';', ',', ' '};
    static const char recordSeparators[4] = {'\r', '\n', '|', '\r'};
    settings.fieldSeparator = fieldSeparators[mode & 3];
    settings.recordSeparator = recordSeparators[(mode >> 2) & 3];
    settings.namesLine = (mode & 0x10) != 0;
    settings.closedMode = (mode >> 6) % 3;
    quorin::DelimitedImportRun run;
    run.tolerantLabels = (mode & 0x40) == 0;
    run.ask = [](const std::string&, bool) { return 1; };
    quorin::SurveyDocument doc;
    MakeSurvey(doc, folder);
    (void)quorin::ImportAnswersFromText(doc, path, settings, run);
    // The same file again over the observations just imported, by rank.
    if ((mode & 0x20) != 0 && doc.observationCount > 0)
    {
        run.update = true;
        settings.importUpdates = true;
        (void)quorin::ImportAnswersFromText(doc, path, settings, run);
    }
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    const std::string rows = "Oui\t3\t\t3\t1\ta\tc\tb\thaut\t12\t123456\t1,5e3\ta*b|c\t  AB  \t12/05/2024\r\n"
                             "Non\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t\t-\t-\r\n"
                             "2\tc\tb\ta\t\t1\t2\t3\t1\t-7\t32767\t9,25\tz\tX\t01/01/1900\r\n";
    const std::string names = "S\tM_1\tM_2\tM_3\tM_4\tR_1\tR_2\tR_3\tE\tN16\tN32\tN64\tT\tK\tD\r\n";
    const std::string semicolons = "Oui;a;b;;;c;b;a;bas;1;2;3;\"t;x\";K1;02/03/2020\nPeut-\xEAtre;z;;;;;;;;;;;;\n";
    return {std::string(1, '\0') + rows, std::string(1, '\x10') + names + rows, std::string(1, '\x20') + rows,
            std::string(1, '\x05') + semicolons, std::string(1, '\x45') + semicolons};
}

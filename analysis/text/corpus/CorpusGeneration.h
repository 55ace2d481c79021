#pragma once

#include "analysis/text/corpus/CorpusSettings.h"
#include "analysis/text/corpus/CorpusText.h"

#include <array>
#include <string>
#include <vector>

// The survey made from a text corpus: its questions, its title, and the
// generation of its observations from the corpus files.
namespace quorin
{

struct SurveyDocument;

// The question of each role, -1 when the survey has none.
struct CorpusLayout
{
    int text = -1;
    int mark = -1;
    int markText = -1;
    int code = -1;
    int jalon = -1;
    int counter = -1;
    int jalonText = -1;
    std::array<int, 3> levels = {-1, -1, -1};
    int number = -1;
    int part = -1;
    int document = -1;
};

// Appends the corpus questions to the (empty) document in their order: TEXTE,
// the annotation variables wanted, the level counters, NUMERO, PARTIE and
// DOCUMENT (closed, or coded when there are 255 files or more).
CorpusLayout AppendCorpusQuestions(SurveyDocument& doc, const CorpusImportSettings& settings,
                                   const std::vector<CorpusFile>& files);
// "Textes provenant du fichier a.txt" or "Textes provenant des 3 fichiers
// a.txt, b.txt, c.txt" (seven names, then ", ..."), at most 255 characters.
std::string CorpusSurveyTitle(const std::vector<CorpusFile>& files);
// The observations of each part: observations / parts each, the last one
// with the rest.
std::vector<int> CorpusPartSizes(int observations, int parts);

// The answers generated: the records (without the file header) and the open
// answers, in observation order.
struct CorpusOutput
{
    std::string records;
    std::string texts;
    int count = 0;
    // Kilobytes read, for the progress.
    long long bytesRead = 0;
};
// Reads every file of the list, cuts it into observations by the settings
// and appends their records and texts; the annotation categories met are
// left in state. The document's questions must be laid out. Shows 8811 for
// a block without separator.
void WriteCorpusObservations(const SurveyDocument& doc, const CorpusLayout& layout,
                             const CorpusImportSettings& settings, const std::vector<CorpusFile>& files,
                             CorpusAnnotationState& state, CorpusOutput& output);
// The PARTIE answers of the records by CorpusPartSizes; nothing without PARTIE.
void AssignParts(const SurveyDocument& doc, const CorpusLayout& layout, int partCount, CorpusOutput& output);

} // namespace quorin

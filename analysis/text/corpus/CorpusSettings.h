#pragma once

#include <array>
#include <string>
#include <vector>

// The options of a text corpus import, kept for the program run, and the
// list of the corpus files. The separator sets are held as characters; the
// settings file and the dialogs show them in the separator notation.
namespace quorin
{

// The annotation kinds, in the order of their kind numbers (1 to 5).
enum AnnotationKind : int
{
    MarkKind = 1,      // "M": mark, a closed question
    MarkTextKind = 2,  // "MT": mark text
    JalonKind = 3,     // "J": milestone, a closed question
    JalonTextKind = 4, // "JT": milestone text
    MarkCodeKind = 5,  // "MC": mark code
};
inline constexpr int AnnotationKindCount = 5;
inline constexpr int KindSlot(int kind) { return kind - 1; }

enum CorpusCutMode : int
{
    CutByLevels = 0,
    CutByParagraph = 1,
    CutBySentence = 2,
    CutByCharacters = 3,
    CutByAnnotation = 4,
};

struct CorpusImportSettings
{
    int cutMode = CutBySentence;
    // The characters that end an observation at level 1, 2 and 3.
    std::array<std::string, 3> levelSeparators = {};
    int levelCount = 1;
    bool limitChunkWords = false;
    int maxWordsPerChunk = 20; // never below 5
    bool numberingOn = false;
    bool numberObservations = true;
    bool partIndicator = false;
    int partCount = 5;
    bool annotationsOn = false;
    std::string annotationStarts = "<[";
    std::string annotationEnds = ">]";
    // Per kind (slot kind - 1): the variable is wanted, the pre-scan met it, its name.
    std::array<bool, AnnotationKindCount> kindTicked = {};
    std::array<bool, AnnotationKindCount> kindMet = {};
    std::array<std::string, AnnotationKindCount> kindNames = {};
    bool jalonCounter = false;
    std::string counterName; // shown in the dialog; the counter is named after JALON
    bool keepAnnotationsInText = false;
    bool reusePreviousMark = true;
    // Set by the pre-scan: the corpus holds annotations.
    bool annotationsFound = false;
};

CorpusImportSettings& TheCorpusSettings();

struct CorpusFile
{
    std::string path;
    std::string displayName; // the path without its folder, at most 99 characters
};
inline constexpr int MaxCorpusFiles = 510;
std::vector<CorpusFile>& TheCorpusFiles();
CorpusFile MakeCorpusFile(const std::string& path);

// The default variable names of the kinds ("MARQUE", "MARQUETEXTE", "JALON",
// "JALONTEXTE", "CODE"), given to the names that are empty.
void FillDefaultAnnotationNames(CorpusImportSettings& settings);
// The settings file's [LEXICAL] level sets, read when the level-1 set is
// empty (defaults "$", "\xA7", "\xA4"), and written back after an import.
void LoadLevelSeparators(CorpusImportSettings& settings);
void SaveLevelSeparators(const CorpusImportSettings& settings);
// "DEBUT D'ANNOTATION" and "FIN D'ANNOTATION" of [LEXICAL] (defaults "<[", ">]").
void LoadAnnotationMarks(CorpusImportSettings& settings);
void SaveAnnotationMarks(const CorpusImportSettings& settings);

// The part count of PARTIE kept to 1..255.
int ClampedPartCount(int count);
// The word limit of a chunk as stored: at least 5.
int StoredChunkLimit(int typed);

} // namespace quorin

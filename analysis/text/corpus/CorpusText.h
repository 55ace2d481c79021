#pragma once

#include "analysis/text/corpus/CorpusSettings.h"

#include <array>
#include <string>
#include <vector>

// The character rules of a corpus import: the classes given by the level
// sets, the annotation marks, the reading and application of an annotation,
// and the preparation of a text for its cut mode.
namespace quorin
{

// The classes of the corpus: 0 for NUL and byte 1, 2, 3 and 4 for a
// character of the level-1, 2 and 3 sets (in that order; an empty set never
// matches), 1 for any other; and whether a character opens or closes an
// annotation (a blank in a set never does).
class CorpusClasses
{
public:
    explicit CorpusClasses(const CorpusImportSettings& settings);
    int Of(unsigned char c) const { return classes[c]; }
    bool IsStart(unsigned char c) const { return starts[c]; }
    bool IsActiveStart(unsigned char c) const { return annotationsOn && starts[c]; }
    bool IsEnd(unsigned char c) const { return ends[c]; }

private:
    std::array<unsigned char, 256> classes = {};
    std::array<bool, 256> starts = {};
    std::array<bool, 256> ends = {};
    bool annotationsOn = false;
};

// The class of a character by the program's corpus settings.
int ClassifyCorpusChar(unsigned char c);

// Reads an annotation (start mark, content, end mark, as collected) in
// place: the buffer keeps its value, and the kind is given (1 to 5, 0 when
// the word before '=' is none of the five kinds).
int ParseAnnotation(std::string& text, const CorpusImportSettings& settings);

// The annotation values in force while a corpus is generated.
struct CorpusAnnotationState
{
    int mark = 0;  // MARQUE category, 0 none
    std::string code;
    int jalon = 0; // JALON category
    int jalonCounter = 0;
    std::string markText; // the observation's mark texts, joined by CR LF
    std::string jalonText;
    std::vector<std::string> markCategories;
    std::vector<std::string> jalonCategories;
};
// Applies the annotation to the state; the buffer becomes "[value]" for the
// five kinds (it keeps the annotation for any other). The kind.
int ApplyAnnotation(std::string& text, const CorpusImportSettings& settings, CorpusAnnotationState& state);
// The category number of the label in the list, appended when new and the
// list has room (fewer than 255 labels, under 10,000 characters joined by
// " ; "); 0 when there is none.
int FindOrAddCategory(std::vector<std::string>& categories, const std::string& label);

// The longest annotation the generation collects; a longer one is taken as
// its start character alone.
inline constexpr std::size_t LongestAnnotation = 10000;
// The chunk marks of sentence mode with a word limit: '$' after each chunk
// (about settings.maxWordsPerChunk words, closed at a sentence end), '#'
// where a cut was cancelled because the sentence ended within 5 words, '$'
// before every annotation. Words and sentence ends by the text analysis's
// separators.
std::string MarkTextChunks(const std::string& text, const CorpusImportSettings& settings);
// The text of a file prepared for its cut mode, in place: sentence mode
// turns the dots of initials into the byte 0xB5 (and the text's own 0xB5 and
// '$' into '_'), then marks the chunks when limited; annotation mode puts
// '$' before every annotation start (the text's '$' become '_').
void PrepareCorpusText(std::string& text, const CorpusImportSettings& settings);

} // namespace quorin

#pragma once

#include "analysis/text/lexicon/LexiconBuild.h"

#include <string>
#include <vector>

// The answers of the selected observations as corpus texts: each answer
// preceded by "*n* " (the observation number from 1) and followed by CR LF,
// gathered in blocks of at most the answer-buffer size.
namespace quorin
{

inline constexpr std::size_t CorpusBlockBytes = 640000;

std::vector<std::string> BuildCorpusTexts(int observationCount, const SelectedAnswerReader& read,
                                          std::size_t blockBytes = CorpusBlockBytes);

} // namespace quorin

/*
 * Joins the answers accepted by the reader into numbered corpus blocks; without any answer the
 * result is one empty block.
 */
#include "analysis/text/concordance/CorpusTexts.h"

namespace quorin
{

std::vector<std::string> BuildCorpusTexts(int observationCount, const SelectedAnswerReader& read,
                                          std::size_t blockBytes)
{
    std::vector<std::string> blocks(1);
    std::string answer;
    for (int i = 0; i < observationCount; i++)
    {
        answer.clear();
        if (!read(i, answer))
            continue;
        std::string item = "*" + std::to_string(i + 1) + "* " + answer + "\r\n";
        // An answer is never split between blocks: one larger than blockBytes gets a block to
        // itself.
        if (!blocks.back().empty() && blocks.back().size() + item.size() > blockBytes)
            blocks.emplace_back();
        blocks.back() += item;
    }
    if (blocks.back().empty() && blocks.size() > 1)
        blocks.pop_back();
    return blocks;
}

} // namespace quorin

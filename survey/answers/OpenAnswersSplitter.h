#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Cuts the bytes of an open answers file, held whole in one buffer (a
// mapping), into its texts: '|' ends a text, '*' ends the text and its
// block; zero bytes never belong to a text and are dropped. The buffer is
// taken in consecutive ranges (Run), so that its pages can be read in and
// let go piece by piece; a text may straddle two ranges.
class OpenAnswersSplitter
{
public:
    // The blocks begin at first (after the mark).
    OpenAnswersSplitter(const char* bytes, std::size_t size, std::size_t first)
        : bytes(bytes), size(size), start(first)
    {
    }

    // Goes on up to end (the buffer's size or a multiple of 64 bytes from its
    // start): text(i, text, length) gets text i of its block, and block(i)
    // follows the block's last text, i.
    template <typename Text, typename Block> void Run(std::size_t end, Text&& text, Block&& block)
    {
#ifdef __SSE2__
        // A mask of the separators of 64 bytes at a time: blocks are short,
        // a search per separator would cost more than the bytes between.
        for (; at + 64 <= end; at += 64)
        {
            std::uint64_t zeros = 0;
            std::uint64_t separators = Separators(bytes + at, zeros);
            if (zeros)
            {
                Scalar(at, at + 64, text, block);
                continue;
            }
            while (separators)
            {
                Separator(at + static_cast<std::size_t>(__builtin_ctzll(separators)), text, block);
                separators &= separators - 1;
            }
        }
#endif
        if (at < end)
        {
            Scalar(at, end, text, block);
            at = end;
        }
    }

    // The last block, when the buffer ends without its '*'; after Run up to the end.
    template <typename Text, typename Block> void Finish(Text&& text, Block&& block)
    {
        if (start >= size)
            return;
        const char* clean = bytes + start;
        const std::size_t length = Clean(size, clean);
        // Nothing but zero bytes after the last '*' is no block.
        if (length == 0 && HasZero())
            return;
        text(index, clean, length);
        block(index);
        start = size;
    }

    // Where the text being cut begins: the bytes before it are done with.
    std::size_t TextStart() const { return start; }

private:
#ifdef __SSE2__
    static std::uint64_t Separators(const char* p, std::uint64_t& zeros)
    {
        const __m128i bar = _mm_set1_epi8('|');
        const __m128i star = _mm_set1_epi8('*');
        const __m128i zero = _mm_setzero_si128();
        std::uint64_t mask = 0;
        __m128i anyZero = zero;
        for (int k = 0; k < 4; k++)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(v, bar), _mm_cmpeq_epi8(v, star));
            mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << (16 * k);
            anyZero = _mm_or_si128(anyZero, _mm_cmpeq_epi8(v, zero));
        }
        zeros = static_cast<unsigned>(_mm_movemask_epi8(anyZero));
        return mask;
    }
#endif

    template <typename Text, typename Block> void Scalar(std::size_t from, std::size_t end, Text& text, Block& block)
    {
        for (std::size_t p = from; p < end; p++)
        {
            const char c = bytes[p];
            if (c == '\0')
                zeroAt = p;
            else if (c == '|' || c == '*')
                Separator(p, text, block);
        }
    }

    template <typename Text, typename Block> void Separator(std::size_t p, Text& text, Block& block)
    {
        if (p < start)
            return; // inside the mark
        const char* clean = bytes + start;
        text(index, clean, Clean(p, clean));
        if (bytes[p] == '|')
            index++;
        else
        {
            block(index);
            index = 0;
        }
        start = p + 1;
    }

    // A zero byte was seen in the text being cut.
    bool HasZero() const { return zeroAt != NoZero && zeroAt >= start; }

    // The length of the text from start to end, its zero bytes dropped (into
    // a copy, which clean then points to, when it has any).
    std::size_t Clean(std::size_t end, const char*& clean)
    {
        if (!HasZero())
            return end - start;
        scratch.clear();
        for (std::size_t p = start; p < end; p++)
            if (bytes[p] != '\0')
                scratch.push_back(bytes[p]);
        clean = scratch.data();
        return scratch.size();
    }

    static constexpr std::size_t NoZero = static_cast<std::size_t>(-1);

    const char* bytes;
    std::size_t size;
    std::size_t at = 0;
    std::size_t start;
    int index = 0;
    // The last zero byte seen, NoZero before the first; the texts with one
    // are copied without them.
    std::size_t zeroAt = NoZero;
    std::string scratch;
};

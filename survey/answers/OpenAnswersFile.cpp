// The open answers file: the texts of the text questions, one block per
// observation, texts separated by '|', each block ended by '*'.
#include "survey/answers/AnswersFile.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/IoSettings.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

const char* const ByteOrderMark = answer_layout::Utf8Mark;

// The whole file in memory, zero bytes dropped (they never belong to a text).
// False when the file does not open or cannot be read whole.
bool LoadBlocks(const File& path, ValueVector<char>& bytes, bool& withMark)
{
    withMark = false;
    FileHandle in;
    if (!in.OpenRead(path) || !in.ReadAll(bytes))
        return false;
    std::size_t start = 0;
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), ByteOrderMark, 3) == 0)
    {
        withMark = true;
        start = 3;
    }
    // The mark and the zero bytes out, in one pass.
    std::size_t kept = 0;
    for (std::size_t i = start; i < bytes.size(); i++)
        if (bytes[i] != '\0')
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    return true;
}

// Hands out the blocks one after the other.
class BlockReader
{
public:
    explicit BlockReader(std::string_view bytes) : bytes(bytes) {}
    bool Next(const char*& block, int& length)
    {
        if (at >= bytes.size())
            return false;
        std::size_t end = bytes.find('*', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        block = bytes.data() + at;
        length = static_cast<int>(end - at);
        at = end + 1;
        return true;
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

// The texts of the whole blocks in [bytes, bytes + n), each ended by '*'
// (the last one may end with the range instead), in one pass over the
// bytes: text(i, start, length) for text i of its block, then block(i) once
// the block's last text, i, is given.
template <typename Text, typename Block>
void SplitOpenAnswers(const char* bytes, std::size_t n, Text&& text, Block&& block)
{
    int i = 0;
    std::size_t start = 0;
    auto separator = [&](std::size_t at) {
        text(i, bytes + start, at - start);
        if (bytes[at] == '|')
            i++;
        else
        {
            block(i);
            i = 0;
        }
        start = at + 1;
    };
    std::size_t at = 0;
#ifdef __SSE2__
    // Sixteen bytes compared at a time: blocks are short, one search per
    // separator would cost more than the bytes between them.
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i star = _mm_set1_epi8('*');
    for (; at + 16 <= n; at += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, bar), _mm_cmpeq_epi8(v, star))));
        while (mask)
        {
            separator(at + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; at < n; at++)
        if (bytes[at] == '|' || bytes[at] == '*')
            separator(at);
    if (start < n)
    {
        text(i, bytes + start, n - start);
        block(i);
    }
}

// The open answers file read in pieces of a megabyte or more, never whole,
// into buffer (kept by the caller from one pass to the next): visit(bytes,
// n) gets whole blocks in order, zero bytes dropped, after the mark (the
// last block may lack its '*' at the end of the file); the bytes as read go
// to fingerprint when one is given. False when the file does not open or a
// read fails.
template <typename Visit>
bool ForEachOpenPiece(const File& path, ValueVector<char>& buffer, bool& withMark, Visit&& visit,
                      AnswersFingerprint* fingerprint = nullptr)
{
    withMark = false;
    FileHandle in;
    if (!in.OpenRead(path))
        return false;
    const std::size_t piece = std::max<std::size_t>(1u << 20, static_cast<std::size_t>(GetWriteBufferSize()));
    // Room for a piece and the unfinished block before it, asked once.
    buffer.reserve(piece + (64u << 10));
    std::size_t kept = 0; // the unfinished block at the front
    bool first = true;
    for (;;)
    {
        buffer.resize(kept + piece);
        char* fresh = buffer.data() + kept;
        const std::size_t got = in.ReadBlock(fresh, piece);
        if (in.HasFailed())
            return false;
        if (fingerprint)
            fingerprint->Add(fresh, got);
        std::size_t from = 0;
        if (first && got >= 3 && std::memcmp(fresh, ByteOrderMark, 3) == 0)
        {
            withMark = true;
            from = 3;
        }
        first = false;
        std::size_t end = kept + got;
        // Zero bytes are rare: the piece mostly stays where it was read.
        if (from > 0 || std::memchr(fresh, '\0', got))
        {
            end = kept;
            for (std::size_t i = from; i < got; i++)
                if (fresh[i] != '\0')
                    buffer[end++] = fresh[i];
        }
        const void* star = end > 0 ? memrchr(buffer.data(), '*', end) : nullptr;
        const std::size_t whole = star ? static_cast<std::size_t>(static_cast<const char*>(star) - buffer.data()) + 1 : 0;
        if (whole > 0)
            visit(static_cast<const char*>(buffer.data()), whole);
        std::memmove(buffer.data(), buffer.data() + whole, end - whole);
        kept = end - whole;
        if (got < piece)
            break;
    }
    if (kept > 0)
        visit(static_cast<const char*>(buffer.data()), kept);
    return true;
}

// The texts first to end - 1 of the blocks in [bytes, bytes + n), added to
// sizes, for as long as o (counting the blocks) stays under count.
void MeasureOpenAnswers(const char* bytes, std::size_t n, int first, int end, int count, int& o,
                        Survey::OpenAnswersSizes& sizes)
{
    SplitOpenAnswers(
        bytes, n,
        [&](int i, const char*, std::size_t length) {
            if (o < count && i >= first && i < end)
            {
                sizes.bytes[static_cast<std::size_t>(i)] += length;
                std::size_t& longest = sizes.longest[static_cast<std::size_t>(i)];
                longest = std::max(longest, length);
            }
        },
        [&](int) { o++; });
}

} // namespace

void Question::WriteOpenAnswer(std::string& out, int o) const
{
    if (type != TypeText)
        return;
    std::string_view bytes = values.GetText(o);
    // Plain ASCII reads the same in both encodings: no conversion needed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    {
        out.append(bytes.data(), bytes.size());
        return;
    }
    String text = TextAt(o);
    bool utf8 = owner && owner->utf8;
    String converted = utf8 ? text.ToUTF8() : text.FromUTF8();
    out.append(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
}

void Question::SetTextBytes(int o, const char* bytes, int length)
{
    if (type != TypeText && type != TypeCode)
        return;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (length > 0 && blank(bytes[0]))
    {
        bytes++;
        length--;
    }
    while (length > 0 && blank(bytes[length - 1]))
        length--;
    values.SetText(o, bytes, static_cast<std::size_t>(length));
}

void Survey::WriteOpenAnswers(std::string& out, int o, const Questions& textQuestions) const
{
    for (int i = 0; i < textQuestions.GetCount(); i++)
    {
        if (i > 0)
            out.push_back('|');
        textQuestions[i]->WriteOpenAnswer(out, o);
    }
}

bool Survey::WriteOpenAnswersFile(const File& file, AnswersFingerprint* fingerprint)
{
    File path = MakeOpenAnswersPath(file);
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    if (textQuestions.IsEmpty() || recordCount == 0)
        return !path.Exists() || path.Delete();
    DurableFileWriter out;
    if (!out.Open(path))
        return false;
    std::size_t limit = static_cast<std::size_t>(GetWriteBufferSize());
    std::string buffer;
    if (utf8)
        buffer.append(ByteOrderMark, 3);
    auto flush = [&] {
        if (fingerprint)
            fingerprint->Add(buffer.data(), buffer.size());
        bool written = out.Write(buffer.data(), buffer.size());
        buffer.clear();
        return written;
    };
    for (int o = 0; o < recordCount; o++)
    {
        WriteOpenAnswers(buffer, o, textQuestions);
        buffer.push_back('*');
        if (buffer.size() > limit && !flush())
            return false;
    }
    return flush() && out.Commit();
}

void Survey::ReadOpenAnswersFile(const File& file)
{
    TakeOpenAnswersRead(ReadOpenAnswerTexts(file));
}

void Survey::TakeOpenAnswersRead(const OpenAnswersRead& read)
{
    if (read.unread)
        answersUnread = true;
    if (read.utf8)
        utf8 = *read.utf8;
}

bool Survey::MeasureOpenAnswerTexts(const File& path, int count, AnswersFingerprint& fingerprint,
                                    OpenAnswersSizes& sizes) const
{
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    const std::size_t n = static_cast<std::size_t>(textQuestions.GetCount());
    sizes.bytes.assign(n, 0);
    sizes.longest.assign(n, 0);
    int o = 0;
    ValueVector<char> buffer;
    bool withMark = false;
    const bool read = ForEachOpenPiece(
        path, buffer, withMark,
        [&](const char* bytes, std::size_t size) {
            MeasureOpenAnswers(bytes, size, 0, textQuestions.GetCount(), count, o, sizes);
        },
        &fingerprint);
    // A missing file holds no text: the check reads it as empty, as its writer left it.
    if (!read && path.Exists())
        return false;
    sizes.measured = read;
    return true;
}

Survey::OpenAnswersRead Survey::ReadOpenAnswerTexts(const File& file, int first, int end,
                                                    const OpenAnswersSizes* measured)
{
    OpenAnswersRead result;
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    end = std::min(end, textQuestions.GetCount());
    if (first >= end)
        return result;
    const File path = MakeOpenAnswersPath(file);
    bool withMark = false;
    // One pass that only measures, so that each arena is allocated once
    // (unless the check of the set measured them already), then the pass
    // that sets the texts: the file is read twice in blocks rather than held
    // whole beside the texts it fills.
    OpenAnswersSizes sizes;
    const std::size_t n = static_cast<std::size_t>(textQuestions.GetCount());
    if (measured && measured->measured && measured->bytes.size() == n)
        sizes = *measured;
    else
    {
        sizes.bytes.assign(n, 0);
        sizes.longest.assign(n, 0);
    }
    int o = 0;
    ValueVector<char> buffer;
    bool read = sizes.measured || ForEachOpenPiece(path, buffer, withMark, [&](const char* bytes, std::size_t size) {
        MeasureOpenAnswers(bytes, size, first, end, recordCount, o, sizes);
    });
    if (!read)
    {
        // Texts that exist but cannot be read are not answers to replace.
        result.unread = path.Exists();
        return result;
    }
    for (int i = first; i < end; i++)
        textQuestions[i]->ReserveTextBytes(sizes.bytes[static_cast<std::size_t>(i)],
                                           sizes.longest[static_cast<std::size_t>(i)]);
    o = 0;
    read = ForEachOpenPiece(path, buffer, withMark, [&](const char* bytes, std::size_t size) {
        SplitOpenAnswers(
            bytes, size,
            [&](int i, const char* text, std::size_t length) {
                if (o < recordCount && i >= first && i < end)
                    textQuestions[i]->SetTextBytes(o, text, static_cast<int>(length));
            },
            [&](int last) {
                // The texts the block lacks are empty.
                for (int i = std::max(last + 1, first); o < recordCount && i < end; i++)
                    textQuestions[i]->SetTextBytes(o, nullptr, 0);
                o++;
            });
    });
    result.unread = !read;
    result.utf8 = withMark;
    return result;
}

bool Survey::RebuildOpenAnswersFile(const File& file, int count, int target, int o)
{
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    File path = MakeOpenAnswersPath(file);
    ValueVector<char> old;
    bool withMark = false;
    bool opened = LoadBlocks(path, old, withMark);
    if (!opened && path.Exists())
        return false; // held or unreadable: rebuilding would lose its texts
    utf8 = withMark;
    std::string buffer;
    if (utf8)
        buffer.append(ByteOrderMark, 3);
    BlockReader reader(std::string_view(old.data(), old.size()));
    std::string empty(static_cast<std::size_t>(textQuestions.GetCount() - 1), '|');
    // A target beyond the count still gets its block, as its record does.
    int total = count > target ? count : target + 1;
    for (int i = 0; i < total; i++)
    {
        const char* block = nullptr;
        int length = 0;
        bool found = reader.Next(block, length);
        if (i == target)
            WriteOpenAnswers(buffer, o, textQuestions);
        else if (found)
            buffer.append(block, static_cast<std::size_t>(length));
        else
            buffer += empty;
        buffer.push_back('*');
    }
    return WriteFileDurably(path, buffer.data(), buffer.size());
}

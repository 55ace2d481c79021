// The open answers file: the texts of the text questions, one block per
// observation, texts separated by '|', each block ended by '*'.
#include "survey/answers/AnswersFile.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/IoSettings.h"
#include "core/io/MappedFile.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/answers/OpenAnswersSplitter.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// The part of the open answers file whose texts size the arenas.
constexpr std::size_t Piece = 4u << 20;
// The steps in which the pages of the file are read in, hashed, split and
// let go: the file is never in memory whole beside the texts it fills, and
// several readers of it add little to the peak.
constexpr std::size_t Step = 256u << 10;
constexpr std::size_t ReleaseStep = 64u << 10;

// What a pass over the open answers file found beside its texts.
struct OpenAnswersPass
{
    bool withMark = false;
    std::size_t fileSize = 0;
    std::size_t read = 0; // the bytes taken, all of them unless a limit stopped the pass
};

// The open answers file at path cut into its texts (OpenAnswersSplitter)
// through a mapping of it: chunk(bytes, n) sees every byte of the file as
// it is on disk; text and block as the splitter gives them; given a limit,
// the first piece only. False when the file does not open or cannot be
// mapped. A file cut short while it is read ends where it was cut.
template <typename Chunk, typename Text, typename Block>
bool SplitOpenAnswersFile(const File& path, OpenAnswersPass& pass, Chunk&& chunk, Text&& text, Block&& block,
                          bool firstPieceOnly = false)
{
    pass = OpenAnswersPass();
    FileHandle in;
    if (!in.OpenRead(path))
        return false;
    MappedFile map;
    if (map.Map(in.GetDescriptor()) != 0)
        return false;
    const char* bytes = reinterpret_cast<const char*>(map.GetData());
    pass.fileSize = map.GetSize();
    const std::size_t n = firstPieceOnly ? std::min(pass.fileSize, Piece) : pass.fileSize;
    pass.read = n;
    pass.withMark = n >= 3 && std::memcmp(bytes, ByteOrderMark, 3) == 0;
    OpenAnswersSplitter splitter(bytes, n, pass.withMark ? 3 : 0);
    std::size_t released = 0;
    for (std::size_t at = 0; at < n; at += Step)
    {
        const std::size_t end = std::min(n, at + Step);
        map.FaultIn(at, end - at);
        // The fingerprint and the split take the step in parts that stay in
        // the cache between the two.
        for (std::size_t part = at; part < end; part += ReleaseStep)
        {
            const std::size_t stop = std::min(end, part + ReleaseStep);
            chunk(bytes + part, stop - part);
            splitter.Run(stop, text, block);
        }
        // The pages before the text being cut are read for good.
        const std::size_t done = splitter.TextStart() / ReleaseStep * ReleaseStep;
        if (done > released)
        {
            map.Release(released, done - released);
            released = done;
        }
    }
    // A piece taken alone ends inside a block, which is left out.
    if (n == pass.fileSize)
        splitter.Finish(text, block);
    return true;
}

// Adds nothing: the passes that need no fingerprint.
struct NoChunk
{
    void operator()(const char*, std::size_t) const {}
};

// The texts first to end - 1 of the blocks of the file, added to sizes, for
// as long as o (counting the blocks) stays under count; chunk as above.
template <typename Chunk>
bool MeasureOpenAnswers(const File& path, int first, int end, int count, Survey::OpenAnswersSizes& sizes,
                        Chunk&& chunk, OpenAnswersPass& pass, bool firstPieceOnly = false)
{
    int o = 0;
    return SplitOpenAnswersFile(
        path, pass, chunk,
        [&](int i, const char*, std::size_t length) {
            if (o < count && i >= first && i < end)
            {
                sizes.bytes[static_cast<std::size_t>(i)] += length;
                std::size_t& longest = sizes.longest[static_cast<std::size_t>(i)];
                longest = std::max(longest, length);
            }
        },
        [&](int) { o++; }, firstPieceOnly);
}

// The sizes measured over the first part of a file, taken for the whole of
// it: a little more, so that the arenas seldom grow; one that does grows
// as it would without any.
void Extrapolate(Survey::OpenAnswersSizes& sizes, const OpenAnswersPass& pass)
{
    if (pass.read >= pass.fileSize || pass.read == 0)
        return;
    const double scale = static_cast<double>(pass.fileSize) / static_cast<double>(pass.read) * 1.03;
    for (std::size_t& bytes : sizes.bytes)
        bytes = static_cast<std::size_t>(static_cast<double>(bytes) * scale) + 4096;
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
    OpenAnswersPass pass;
    const bool read = MeasureOpenAnswers(path, 0, textQuestions.GetCount(), count, sizes,
                                         [&](const char* bytes, std::size_t size) { fingerprint.Add(bytes, size); }, pass);
    // A missing file holds no text: the check reads it as empty, as its writer left it.
    if (!read && path.Exists())
        return false;
    sizes.measured = read;
    return true;
}

Survey::OpenAnswersRead Survey::ReadOpenAnswerTexts(const File& file, int first, int end,
                                                    const OpenAnswersSizes* measured, AnswersFingerprint* fingerprint)
{
    OpenAnswersRead result;
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    end = std::min(end, textQuestions.GetCount());
    if (first >= end)
        return result;
    const File path = MakeOpenAnswersPath(file);
    // The arenas sized from the texts of the first piece of the file (unless
    // the check of the set measured them all already), then the pass that
    // sets the texts and gives the fingerprint its bytes: the file is read
    // once, and each arena is allocated once unless its texts grow later on.
    OpenAnswersSizes sizes;
    const std::size_t n = static_cast<std::size_t>(textQuestions.GetCount());
    if (measured && measured->measured && measured->bytes.size() == n)
        sizes = *measured;
    else
    {
        sizes.bytes.assign(n, 0);
        sizes.longest.assign(n, 0);
    }
    OpenAnswersPass pass;
    if (!sizes.measured)
    {
        if (!MeasureOpenAnswers(path, first, end, recordCount, sizes, NoChunk(), pass, true))
        {
            // Texts that exist but cannot be read are not answers to replace.
            result.unread = path.Exists();
            return result;
        }
        Extrapolate(sizes, pass);
    }
    for (int i = first; i < end; i++)
        textQuestions[i]->ReserveTextBytes(sizes.bytes[static_cast<std::size_t>(i)],
                                           sizes.longest[static_cast<std::size_t>(i)]);
    int o = 0;
    auto text = [&](int i, const char* bytes, std::size_t length) {
        if (o < recordCount && i >= first && i < end)
            textQuestions[i]->SetTextBytes(o, bytes, static_cast<int>(length));
    };
    auto block = [&](int last) {
        // The texts the block lacks are empty.
        for (int i = std::max(last + 1, first); o < recordCount && i < end; i++)
            textQuestions[i]->SetTextBytes(o, nullptr, 0);
        o++;
    };
    auto chunk = [&](const char* bytes, std::size_t size) {
        if (fingerprint)
            fingerprint->Add(bytes, size);
    };
    const bool read = SplitOpenAnswersFile(path, pass, chunk, text, block);
    result.unread = !read;
    result.utf8 = pass.withMark;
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

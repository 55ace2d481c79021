/*
 * Finds the observations that hold a text through a hash map of folded keys instead of a scan. The
 * store's version decides whether the map can be used: Find rebuilds it when the versions differ,
 * while a Before and After pair moves one observation between keys and takes over the new version.
 * Before has to run ahead of the change, since the old text is needed to find the old key.
 */
#include "survey/TextValueIndex.h"

#include "core/text/String.h"

#include <algorithm>

std::string TextValueIndex::KeyOf(std::string_view bytes)
{
    // As String::Compare without case: the decoded text up to its first NUL, folded.
    String text;
    if (!bytes.empty())
        text.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
    const String decoded = text.FromUTF8();
    std::string key;
    for (const char* c = decoded.GetText(); c != nullptr && *c != '\0'; ++c)
        key.push_back(static_cast<char>(FoldChar(static_cast<unsigned char>(*c))));
    return key;
}

void TextValueIndex::Build(const ValueStore& values)
{
    records.clear();
    // Going up through the observations leaves each list sorted, which the binary searches of Add
    // and Drop rely on.
    for (int o = 0; o < values.GetCount(); ++o)
        if (!values.GetText(o).empty())
            records[KeyOf(values.GetText(o))].push_back(o);
    built = true;
    version = values.TextVersion();
}

void TextValueIndex::Add(const std::string& key, int o)
{
    if (key.empty())
        return;
    std::vector<int>& list = records[key];
    list.insert(std::lower_bound(list.begin(), list.end(), o), o);
}

void TextValueIndex::Drop(const std::string& key, int o)
{
    const auto found = records.find(key);
    if (found == records.end())
        return;
    std::vector<int>& list = found->second;
    const auto at = std::lower_bound(list.begin(), list.end(), o);
    if (at != list.end() && *at == o)
        list.erase(at);
    // Keys no longer held by an observation leave the map, so replaced texts do not pile up in it.
    if (list.empty())
        records.erase(found);
}

int TextValueIndex::Find(const ValueStore& values, const String& text, int except)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!built || version != values.TextVersion())
        Build(values);
    const std::string key = KeyOf(std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength())));
    if (key.empty())
        return -1;
    const auto found = records.find(key);
    if (found == records.end())
        return -1;
    // The list is sorted, so the lowest match wins: for 4 and 9 with except 4, the answer is 9.
    for (int o : found->second)
        if (o != except)
            return o;
    return -1;
}

TextValueIndex::Mark TextValueIndex::BeforeStore(const ValueStore& values, int o)
{
    // A question never looked up keeps no index: its changes cost nothing here.
    Mark mark;
    // A quick look without the lock; built is tested again under it before other fields are read.
    if (!built.load(std::memory_order_relaxed))
        return mark;
    std::lock_guard<std::mutex> guard(lock);
    mark.current = built && version == values.TextVersion();
    if (mark.current)
        mark.previous = KeyOf(values.GetText(o));
    return mark;
}

void TextValueIndex::AfterStore(const ValueStore& values, int o, Mark mark)
{
    // Leaving the version behind makes the next Find rebuild.
    if (!mark.current)
        return;
    std::lock_guard<std::mutex> guard(lock);
    Drop(mark.previous, o);
    Add(KeyOf(values.GetText(o)), o);
    version = values.TextVersion();
}

bool TextValueIndex::BeforeAppend(const ValueStore& values)
{
    if (!built.load(std::memory_order_relaxed))
        return false;
    std::lock_guard<std::mutex> guard(lock);
    return built && version == values.TextVersion();
}

void TextValueIndex::AfterAppend(const ValueStore& values, bool wasCurrent)
{
    // A new last observation has no text: nothing to add.
    if (!wasCurrent)
        return;
    std::lock_guard<std::mutex> guard(lock);
    version = values.TextVersion();
}

TextValueIndex::Mark TextValueIndex::BeforeRemoveLast(const ValueStore& values, int o)
{
    return BeforeStore(values, o);
}

void TextValueIndex::AfterRemoveLast(const ValueStore& values, int o, Mark mark)
{
    if (!mark.current)
        return;
    std::lock_guard<std::mutex> guard(lock);
    // The removed observation was the last, so no other number in the lists shifts.
    Drop(mark.previous, o);
    version = values.TextVersion();
}

// Answer references, kept requests and the names already seen.
#include "study/Study.h"

#include "core/io/RandomBytes.h"
#include "study/online/KeptRequest.h"

namespace
{

constexpr int ReferenceCharacters = 8;
constexpr int ReferenceLength = 16;

char ReferenceDigit(unsigned value) { return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10); }

// A base-36 digit from the operating system's random source, without the
// bias that a plain modulo of a byte would give.
char RandomReferenceDigit()
{
    for (;;)
    {
        unsigned char byte = 0;
        if (!FillRandomBytes(&byte, 1))
            continue;
        if (byte < 252)
            return ReferenceDigit(byte % 36u);
    }
}

std::uint32_t ReferenceChecksum(const String& text)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (int i = 0; i < text.GetLength(); i++)
    {
        a = (a + static_cast<unsigned char>(text[i])) % 65521u;
        b = (b + a) % 65521u;
    }
    return b * 65536u + a;
}

} // namespace

String ExtendReference(const String& characters)
{
    std::uint32_t checksum = ReferenceChecksum(characters);
    String result;
    int next = 0;
    while (result.GetLength() < ReferenceLength)
    {
        result += next < characters.GetLength() ? characters[next] : '0';
        next++;
        result += static_cast<char>('0' + checksum % 10);
        checksum /= 10;
    }
    return result;
}

String Study::MakeReference(StudyRequest& request)
{
    std::int64_t counter = referenceCounter++;
    std::uint64_t value = counter < 0 ? 0 : static_cast<std::uint64_t>(counter);
    String characters;
    for (int i = 0; i < ReferenceCharacters; i++)
    {
        if (i % 2 == 0)
            characters += RandomReferenceDigit();
        else
        {
            characters += ReferenceDigit(static_cast<unsigned>(value % 36));
            value /= 36;
        }
    }
    const String reference = ExtendReference(characters);
    request.text += "&ref=";
    request.text += reference.GetText();
    request.parameters.Add("ref", reference.GetText(), false);
    return reference;
}

bool Study::CheckReference(const String& text)
{
    // The even positions of a text of 15 or 16 characters are 8.
    if (text.GetLength() != ReferenceLength - 1 && text.GetLength() != ReferenceLength)
        return false;
    String characters;
    for (int i = 0; i < text.GetLength(); i += 2)
        characters += text[i];
    return ExtendReference(characters) == text;
}

void Study::AddPendingRequest(const StudyRequest& request, const String& name)
{
    // A kept post is taken back only within 20 seconds, so older ones can never
    // be used: they go, or a flood of posts would fill the memory.
    std::erase_if(pendingRequests, [&request](const std::unique_ptr<KeptRequest>& kept) {
        return request.arrival - kept->request.arrival >= 20;
    });
    auto kept = std::make_unique<KeptRequest>();
    kept->request = request;
    kept->name = name;
    pendingRequests.push_back(std::move(kept));
}

std::unique_ptr<KeptRequest> Study::TakePendingRequest(const StudyRequest& request, const String& name)
{
    for (auto it = pendingRequests.begin(); it != pendingRequests.end(); ++it)
    {
        KeptRequest& kept = **it;
        if (kept.name != name || request.arrival - kept.request.arrival >= 20)
            continue;
        std::unique_ptr<KeptRequest> taken = std::move(*it);
        pendingRequests.erase(it);
        return taken;
    }
    return nullptr;
}

bool Study::MarkSeen(const String& name)
{
    return !seenNames.emplace(name.GetText(), static_cast<std::size_t>(name.GetLength())).second;
}

bool Study::WasSeen(const String& name) const
{
    return seenNames.count(std::string(name.GetText(), static_cast<std::size_t>(name.GetLength()))) > 0;
}

// Result cards as study files hold them (keyed sections and XML elements of
// every card kind), read onto a page of the sample study, then laid out as
// the pages written off line are, over the study's answers. The first byte
// of an input chooses the kind (its low bits) and the syntax (0x10: XML).
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "tests/fuzz/FuzzStudyFiles.h"
#include "tests/objects/cards/CardFilesGolden.h"

#include <memory>

namespace
{

// One row of the table of kinds. The name begins the keys under which FuzzSeeds looks up the
// golden texts, the element is the start tag ReadXml searches for, and make builds a new card on
// the given page, owned by the caller.
struct CardKind
{
    const char* name;
    const char* element;
    std::unique_ptr<ResultsObject> (*make)(ObjectSheet*);
};

const CardKind cardKinds[] = {
    {"characteristics", "characteristics",
     [](ObjectSheet* s) -> std::unique_ptr<ResultsObject> { return std::make_unique<CharacteristicsObject>(s, 0); }},
    {"compound", "compound",
     [](ObjectSheet* s) -> std::unique_ptr<ResultsObject> { return std::make_unique<CompoundObject>(s); }},
    {"group", "group", [](ObjectSheet* s) -> std::unique_ptr<ResultsObject> { return std::make_unique<GroupObject>(s); }},
    {"variable", "variable",
     [](ObjectSheet* s) -> std::unique_ptr<ResultsObject> { return std::make_unique<VariableObject>(s, "sexe"); }},
    {"node", "node",
     [](ObjectSheet* s) -> std::unique_ptr<ResultsObject> { return std::make_unique<NodeObject>(s, nullptr); }},
};
// Has to stay at 16 or below: the kind travels in four bits, and FuzzSeeds joins it by OR with the
// 0x10 of the syntax.
constexpr int CardKindCount = static_cast<int>(sizeof cardKinds / sizeof cardKinds[0]);

// The sample study with one page that the cards are read onto.
Sheet& CardPage()
{
    // Built on the first call and kept until the process ends, since neither the study nor its
    // page is deleted. The study files are prepared before the load that needs them, and a failure
    // aborts because no card could be read without a page.
    static Sheet* page = [] {
        fuzz::StudyFilesForFuzz();
        auto* study = new Study();
        if (!study->Load(File((fuzz::StudyFilesFolder() + "/enquete.hyp").c_str())))
            std::abort();
        Sheet* made = study->CreateSheet(0, 1, String(), 0, String(), String(), false, false);
        if (!made)
            std::abort();
        return made;
    }();
    return *page;
}

String Source(const std::string& bytes)
{
    return String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// Puts a version line before the section, because the stream's version is read before any
// property. NextLine then leaves that line, so that the card starts on the section itself.
void ReadKeyed(Object& card, const std::string& section)
{
    String source = Source("Version=5.0.1.0\r\n" + section);
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String version;
    if (!stream.ReadVersion(version))
        return;
    stream.NextLine();
    card.ReadProperties(stream);
}

// Wraps the element in a root that carries the version, then goes forward through the nodes: to
// the root, to its version, to the start tag called name. The order matters, as the reader only
// moves on.
void ReadXml(Object& card, const std::string& element, const char* name)
{
    String source = Source("<?xml version=\"1.0\"?>\r\n<talvek version=\"5.0.1.0\">" + element + "</talvek>");
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String version;
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    if (!reader.ReadVersion(version))
        return;
    // ReadNode is tested first, so an input without the wanted tag ends the loop when the nodes
    // run out.
    while (reader.ReadNode() && reader.GetStartName().Compare(name, false) != 0)
    {
    }
    // The unique_ptr takes the object that ReadXML returns and deletes it on leaving; a null one
    // needs nothing.
    std::unique_ptr<Object> other(card.ReadXML(reader, false));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Sheet& page = CardPage();
    // The mask gives 0 to 15 and the remainder brings that into the table. With 0x17, 7 % 5 is 2,
    // the group, and the 0x10 bit chooses XML.
    const CardKind& kind = cardKinds[(data[0] & 0x0F) % CardKindCount];
    // The size is at least 1 here, so the subtraction cannot wrap; an input of one byte gives an
    // empty text.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::unique_ptr<ResultsObject> card = kind.make(&page);
    if (data[0] & 0x10)
        ReadXml(*card, text, kind.element);
    else
        ReadKeyed(*card, text);
    LayoutCardOffScreen(*card);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int k = 0; k < CardKindCount; ++k)
        for (const char* scenario : {"style", "some", "others"})
            for (const bool xml : {false, true})
            {
                // Each kind is tried with three scenarios in two syntaxes, 30 keys in all, and a
                // key without a golden text is passed over.
                const auto found = cardsgolden::texts.find(std::string(cardKinds[k].name) + "-" + scenario +
                                                           (xml ? "-xml" : "-keyed"));
                if (found != cardsgolden::texts.end())
                    seeds.push_back(std::string(1, static_cast<char>(k | (xml ? 0x10 : 0))) + found->second);
            }
    return seeds;
}

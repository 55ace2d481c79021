// The XML questionnaire of a study, and the XML property reader under it.
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

// Moves an XML reader to the first start tag of the input and has an empty survey read its
// questionnaire from there. The record layout is checked even after a failed read, on whatever
// questions the survey then holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    String source = String::FromBytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    int nodes = 0;
    // Nodes without a start name are skipped; the count ends the search after 100000 of them.
    while (reader.ReadNode() && reader.GetStartName().IsEmpty() && nodes++ < 100000)
    {
    }
    Survey s;
    (void)s.ReadQuestionnaireXML(reader);
    (void)s.HasValidRecordLayout();
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    Survey s;
    fuzz::BuildSurvey(s, 0);
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    (void)s.WriteQuestionnaireXML(writer);
    return {std::string(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()))};
}

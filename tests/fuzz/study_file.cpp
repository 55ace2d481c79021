// Study files, keyed and XML, as the desktop and the server open them: the
// study's settings, its sheets and their objects, and the questionnaire it
// names (the sample's, copied beside it).
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/Study.h"
#include "tests/fuzz/FuzzStudyFiles.h"

namespace
{

std::string Bytes(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::StudyFilesFolder() + "/f.hyp";
    fuzz::WriteFile(path, data, size);
    {
        Study study;
        (void)study.Load(File(path.c_str()));
    }
    // An input that changed the sample's files leaves the next ones the same start.
    static int read = 0;
    if (++read % 256 == 0)
        fuzz::StudyFilesForFuzz().CopyStudy();
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    const std::string folder = fuzz::StudyFilesFolder();
    const std::string keyed = fuzz::ReadFile(folder + "/enquete.hyp");
    std::vector<std::string> seeds{keyed};
    Study study;
    if (!study.Load(File((folder + "/enquete.hyp").c_str())))
        return seeds;
    // A page of result cards and a table sheet beside the sample's form.
    (void)study.CreateSheet(0, 1, String(), 0, String("sexe;region;sexe*region"), String(), true, false);
    (void)study.CreateSheet(1, 1, String(), 0, String("sexe;region"), String(), true, false);
    String xml;
    {
        BufferOutputStream output(xml);
        XMLPropertyWriter writer(output, true);
        study.WriteXML(writer, false);
    }
    String withSheets;
    {
        BufferOutputStream output(withSheets);
        PropertyOutputStream stream(output);
        study.WriteKeyed(stream);
    }
    seeds.push_back(Bytes(xml));
    seeds.push_back(Bytes(withSheets));
    return seeds;
}

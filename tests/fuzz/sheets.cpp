// Sheet files and the program's style sheets file, keyed and XML: the first
// byte of an input chooses the reader (0 the style sheets file, 1 a sheet
// file opened into the sample study, 2 objects pasted onto a sheet, 3 a
// sheet's settings and default styles), the rest is the file.
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"
#include "tests/fuzz/FuzzStudyFiles.h"

#include <cstdio>
#include <cstdlib>

namespace
{

Study& SampleStudy()
{
    static Study* study = [] {
        fuzz::StudyFilesForFuzz();
        auto* made = new Study();
        if (!made->Load(File((fuzz::StudyFilesFolder() + "/enquete.hyp").c_str())))
            std::abort();
        return made;
    }();
    return *study;
}

std::string Bytes(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Study& study = SampleStudy();
    const std::string path = fuzz::ScratchFolder() + "/f.hys";
    fuzz::WriteFile(path, data + 1, size - 1);
    const String text = String::FromBytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    switch (data[0] & 3)
    {
    case 0:
    {
        SheetStyles styles;
        styles.LoadFrom(File(path.c_str()));
        break;
    }
    case 1:
    {
        Sheet* sheet = study.CreateSheet(0, 1, String(), 0, String(), String(), false, false);
        if (sheet)
        {
            (void)sheet->ReadFromFile(String(path.c_str()));
            study.DeleteSheet(sheet);
        }
        break;
    }
    default:
    {
        Sheet* sheet = study.CreateSheet(1, 1, String(), 0, String(), String(), false, false);
        if (!sheet)
            break;
        if ((data[0] & 3) == 2)
            sheet->PasteObjects(text, true);
        else
            (void)sheet->ReadElementsXML(text, (data[0] & 4) != 0);
        study.DeleteSheet(sheet);
        break;
    }
    }
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    Study& study = SampleStudy();
    fuzz::FuzzStudyServer& services = fuzz::StudyFilesForFuzz();
    std::vector<std::string> seeds;
    const std::string path = fuzz::ScratchFolder() + "/seed.hys";
    // The style sheets file in both syntaxes, with the standard styles.
    for (const bool xml : {false, true})
    {
        services.studySettings.xml = xml;
        SheetStyles styles;
        styles.LoadFrom(File(path.c_str()));
        if (styles.SaveTo(File(path.c_str())))
            seeds.push_back('\0' + fuzz::ReadFile(path));
        std::remove(path.c_str());
    }
    services.studySettings.xml = false;
    // A page of cards, a table sheet and a screen form, as files and as pasted objects.
    struct Made
    {
        int kind;
        const char* questions;
    };
    for (const Made& m : {Made{0, "sexe;region;sexe*region"}, Made{1, "sexe;region"}, Made{5, "sexe;region"}})
    {
        Sheet* made = study.CreateSheet(m.kind, 1, String(), 0, String(m.questions), String(), true, false);
        if (!made)
            continue;
        if (made->WriteToFile(String(path.c_str()), false))
            seeds.push_back('\x01' + fuzz::ReadFile(path));
        String xml;
        made->WriteToString(xml, false, false);
        seeds.push_back('\x02' + Bytes(xml));
        seeds.push_back('\x03' + Bytes(xml));
        String style;
        made->WriteToString(style, true, false);
        seeds.push_back('\x07' + Bytes(style));
        study.DeleteSheet(made);
    }
    return seeds;
}

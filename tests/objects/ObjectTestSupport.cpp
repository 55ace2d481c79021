// The program's settings that the study's profiles read, installed for every
// test of this binary as the programs install theirs: the languages FR and
// EN, the interface in French.
#include "tests/objects/ObjectTestSupport.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "study/StudySettings.h"

namespace
{
class ObjectTestSettings : public StudySettings
{
public:
    int GetLanguageCount() const override { return 2; }
    String GetLanguageCode(int index) const override { return index == 0 ? "FR" : index == 1 ? "EN" : ""; }
    int GetLanguageIndex() const override { return 0; }
    String GetCurrentLanguageCode() const override { return "FR"; }
    bool UsesDefaultLanguage() const override { return false; }
    int GetDefaultLanguageIndex() const override { return -1; }
    void SelectLanguages(const String&) override {}
    void SetSurveyTextLanguage(const String&) override {}
    int GetValueDecimals() const override { return 2; }
    int GetPercentDecimals() const override { return 1; }
    bool GetThousandsSeparator() const override { return false; }
    String FormatPercent(double value, int decimals) const override
    {
        const String number = FormatNumber(value, decimals, true, false);
        return number.IsEmpty() ? number : number + "%";
    }
    bool UsesXMLFormat() const override { return false; }
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String& path, const String&) const override { return path; }
};

ObjectTestSettings settings;
const bool installed = (Service<StudySettings>::Install(&settings), true);
} // namespace

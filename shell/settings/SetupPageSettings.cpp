#include "shell/settings/SettingsServices.h"

#include "core/Service.h"
#include "study/FormSkins.h"
#include "core/io/FileSystem.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/NumberText.h"
#include "objects/drawn/RelationServices.h"
#include "objects/results/ResultsSetup.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "sheets/SheetServices.h"
#include "sheets/editing/SheetEditingServices.h"
#include "shell/datafiles/Languages.h"
#include "shell/settings/Setup.h"
#include "study/exports/StudyExportSettings.h"
#include "study/StudyShellValues.h"
#include "survey/hooks/ProgressDialogs.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

class SetupSheetSettings : public SheetSettings
{
public:
    explicit SetupSheetSettings(Setup& setup) : setup(setup) {}
    bool UsesSmoothing() const override { return setup.GetFlagSetting("MiseAuPoint", "Lissage"); }
    int GetLastFormNumber() const override { return setup.GetIntSetting("Scanner", "DernierID"); }
    void SetLastFormNumber(int number) override
    {
        setup.SetSetting("Scanner", "DernierID", FormatInteger(number, false));
    }
    int GetJpegQuality() const override { return setup.GetIntSetting("Fichiers", "QualitéJPEG"); }

private:
    Setup& setup;
};

class SetupRelationSettings : public RelationSettings
{
public:
    explicit SetupRelationSettings(const Setup& setup) : setup(setup) {}
    bool PrintsUntestedRelations() const override
    {
        return setup.GetFlagSetting("MiseAuPoint", "ImpressionRelationTestée");
    }
    bool ShowsClosedSign() const override { return setup.GetFlagSetting("MiseAuPoint", "SigneFF"); }

private:
    const Setup& setup;
};

// The program-wide values that the study files read. Without a main frame
// (the server road) there are no editing tools to turn on and no view to show.
class SetupStudyShellValues : public StudyShellValues
{
public:
    explicit SetupStudyShellValues(const Setup& setup) : setup(setup) {}
    // Every stage is allowed until the shell narrows them: exclusive.
    int GetSurveyOpenMode() const override { return 2; }
    bool IsRecomputeAsked() const override { return recomputeAsked; }
    void ClearRecomputeAsked() override { recomputeAsked = false; }
    String GetOfficeSetting() const override { return setup.GetSetting("MiseAuPoint", "Office"); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String& code) const override
    {
        XMLAttributes attributes;
        const LangParams* row = setup.FindLanguage(code);
        if (!row)
            return attributes;
        attributes.AddString("lang2", row->resourceCode);
        attributes.AddString("charset1", row->codePage);
        attributes.AddInt("charset2", row->charset);
        static const char* const NameAttributes[] = {"fr", "en", "de", "po", "es"};
        for (std::size_t i = 0; i < row->names.size(); i++)
            attributes.AddString(NameAttributes[i], row->names[i]);
        return attributes;
    }
    void ShowSheet(Study&, Sheet&) override {}

private:
    const Setup& setup;
    bool recomputeAsked = false;
};

// The exports by observation on the desktop road. The server road installs
// its own, which knows the server's folder of generated pages.
class SetupStudyExportSettings : public StudyExportSettings
{
public:
    explicit SetupStudyExportSettings(const Setup& setup) : setup(setup) {}
    bool UsesOfficeUTF8() const override { return setup.GetFlagSetting("MiseAuPoint", "OfficeUTF8"); }
    String GetServerCacheFolder(const Study&) const override { return GetRunTempFolder(); }

private:
    const Setup& setup;
};

// The web forms' skins of the contents catalogue, as the studies and their
// form sheets name them in their files. A name the catalogue does not know is still written,
// so that a study moved to another installation keeps its skin.
class SetupFormSkins : public FormSkins
{
public:
    explicit SetupFormSkins(Setup& setup) : setup(setup) {}
    String FindSkinName(const String& name) const override
    {
        const FormSkin* skin = setup.FindFormSkin(name);
        return skin ? skin->ToText() : String();
    }
    void WriteSkinXML(XMLPropertyWriter& writer, const String& name) const override
    {
        if (const FormSkin* skin = setup.FindFormSkin(name))
            skin->Write(writer);
        else
        {
            writer.SetAttributeString("name", name);
            writer.WriteEmptyElement("skin");
        }
    }
    bool ReadSkinXML(XMLPropertyReader& reader, String& name) const override
    {
        if (reader.GetStartName().Compare("skin", false) != 0)
            return false;
        FormSkin skin;
        skin.Read(reader);
        name = skin.ToText();
        return true;
    }

private:
    Setup& setup;
};

// What the result cards read of the settings: the property pages' length and
// percentage texts and the decimals and limits of their tables.
class SetupResultsSetup : public ResultsSetup
{
public:
    explicit SetupResultsSetup(const Setup& setup) : setup(setup) {}
    String FormatLength(int length) const override { return ::FormatLength(length); }
    int ParseLength(const String& text) const override { return ::ParseLength(text); }
    String FormatPercent(double value, int decimals) const override
    {
        return ::FormatPercent(value, decimals < 0 ? GetPercentDecimals() : decimals);
    }
    double ParsePercent(const String& text) const override { return ::ParsePercent(text); }
    int GetPercentDecimals() const override
    {
        return setup.GetIntSetting("Configuration", "NombreDécimalesPourcentages");
    }
    int GetValueDecimals() const override { return setup.GetIntSetting("Configuration", "NombreDécimalesValeurs"); }
    // Row headers wrap beyond this length.
    int GetLabelLengthLimit() const override { return setup.GetIntSetting("Configuration", "LongeurWordBreak"); }
    int GetLabelMaximumLength() const override { return setup.GetIntSetting("Configuration", "LongeurMaximum"); }
    int GetMaxGroupVariables() const override { return setup.GetIntSetting("MiseAuPoint", "MaxVariablesGroupe"); }
    int GetMaxCaptionLength() const override { return setup.GetIntSetting("Configuration", "LongeurVariables"); }
    bool ShowsTotalOnlyAt100() const override { return setup.GetFlagSetting("MiseAuPoint", "Total100p100"); }

private:
    const Setup& setup;
};

// A wait task of the sheet's long operations in the program's progress
// dialog; without one (a program that shows none) nothing waits and nothing
// is cancelled.
class ProgressWaitTask : public SheetWaitTask
{
public:
    explicit ProgressWaitTask(std::unique_ptr<ProgressSteps> steps) : steps(std::move(steps)) {}
    bool Step() override { return steps && steps->Step(); }

private:
    std::unique_ptr<ProgressSteps> steps;
};

class SetupEditingShell : public SheetEditingShell
{
public:
    explicit SetupEditingShell(const Setup& setup) : setup(setup) {}
    // The grid of the program's editing tools; not a setting.
    void GetEditingStep(int& sx, int& sy) const override
    {
        sx = 10;
        sy = 10;
    }
    // The steps of "Plus de relations" and "Moins de relations": the ladders of
    // "Seuils" (FF01..., FN01..., NN01...).
    std::vector<double> GetThresholdList(Test test) const override
    {
        return setup.ladders[static_cast<std::size_t>(test)];
    }
    std::unique_ptr<SheetWaitTask> BeginWait(const String& text, int total) override
    {
        ProgressDialogs* dialogs = Service<ProgressDialogs>::Find(); // the server road shows no dialog
        return std::make_unique<ProgressWaitTask>(dialogs ? dialogs->Open(text, total, true) : nullptr);
    }

private:
    const Setup& setup;
};

} // namespace

void InstallPageSettingsServices(Setup& setup)
{
    static std::unique_ptr<SetupSheetSettings> sheetSettings;
    static std::unique_ptr<SetupRelationSettings> relationSettings;
    static std::unique_ptr<SetupStudyShellValues> shellValues;
    static std::unique_ptr<SetupStudyExportSettings> exportSettings;
    static std::unique_ptr<SetupResultsSetup> resultsSetup;
    static std::unique_ptr<SetupFormSkins> formSkins;
    static std::unique_ptr<SetupEditingShell> editingShell;
    editingShell = std::make_unique<SetupEditingShell>(setup);
    Service<SheetEditingShell>::Install(editingShell.get());
    formSkins = std::make_unique<SetupFormSkins>(setup);
    Service<FormSkins>::Install(formSkins.get());
    resultsSetup = std::make_unique<SetupResultsSetup>(setup);
    Service<ResultsSetup>::Install(resultsSetup.get());
    exportSettings = std::make_unique<SetupStudyExportSettings>(setup);
    Service<StudyExportSettings>::Install(exportSettings.get());
    shellValues = std::make_unique<SetupStudyShellValues>(setup);
    Service<StudyShellValues>::Install(shellValues.get());
    sheetSettings = std::make_unique<SetupSheetSettings>(setup);
    relationSettings = std::make_unique<SetupRelationSettings>(setup);
    Service<SheetSettings>::Install(sheetSettings.get());
    Service<RelationSettings>::Install(relationSettings.get());
}

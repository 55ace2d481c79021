/*
 * Writes a survey's result cards as one HTML page, with their pictures in the same folder. The
 * classes here give the card objects what they ask of their surroundings: a sheet, a study over
 * the given survey, and settings with fixed answers. WriteDemoCards installs the settings as
 * services first, because the study looks them up at each call, then takes each chosen question
 * through computing, building, layout and writing. The cards write into one string, which is saved
 * as a file once the last is done.
 */
#include "tools/demo/DemoCards.h"

#include "objects/ObjectServices.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "stats/Statistics.h"
#include "study/StudySettings.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

// The program settings' defaults: two decimals for values, one for percentages.
constexpr int DemoValueDecimals = 2;
constexpr int DemoPercentDecimals = 1;
constexpr int DemoCardWidth = 560;

// One page of result cards, nothing more.
class DemoSheet : public ObjectSheet
{
public:
    int GetKind() const override { return 1; }
    String GetName() const override { return Literal("Résultats"); }
    int GetPageCount() const override { return 1; }
    // The body, the content and the page height all say 100000 and both rectangles are 800 wide;
    // change them together so that the sheet does not contradict itself.
    platform::Rect GetBodyRect(int) const override { return {0, 0, 800, 100000}; }
    platform::Rect GetContentRect() const override { return {0, 0, 800, 100000}; }
    int GetPageHeight() const override { return 100000; }
    int GetBackgroundColour() const override { return 0xFFFFFF; }
    bool HasColourBackground() const override { return true; }
    bool UsesAntiAliasing() const override { return true; }
    int GetImageFormat() const override { return 0; }
    int GetImageQuality() const override { return 90; }
    // The sheet owns no objects and reports none. The cards hold a pointer to it, but
    // WriteDemoCards alone creates them and walks through them.
    Object* GetDefaultObject(unsigned) const override { return nullptr; }
    int CountObjects(unsigned) const override { return 0; }
    void CollectPageObjects(unsigned, int, std::vector<Object*>&) const override {}
    void GetProfiles(Samples&) const override {}
    String GetPopulationText(bool) const override { return String(); }
    String GetThresholdsText() const override { return String(); }
    String GetWeightingName() const override { return String(); }
    bool IsWeightingRounded() const override { return false; }
    void Repaint() override {}
    bool IsLoginPage() const override { return false; }
    int FindViewPosition(const String&) const override { return -1; }
};

// The sample survey as the cards' study, with a statistics list of its own.
class DemoStudy : public ObjectStudy
{
public:
    // Keeps a reference only, so the survey must outlive the study.
    explicit DemoStudy(Survey& survey) : survey(survey) {}
    // The method is const yet hands out a writable survey: constness does not reach through a
    // reference member.
    Survey* GetSurvey() const override { return &survey; }
    const Translation* GetTranslation() const override { return nullptr; }
    String GetName() const override { return "enquete"; }
    String GetTitle() const override { return survey.GetTitle(); }
    String GetDatabaseDisplayName() const override { return "enquete.que"; }
    int CountRecords(const Samples* samples) const override
    {
        // No samples means the whole survey, so every record counts.
        return samples ? samples->CountRecords(survey) : survey.GetRecordCount();
    }
    // The study's number display is the program settings' (as a real study's).
    bool UsesThousandsGrouping() const override { return Service<StudySettings>::Get().GetThousandsSeparator(); }
    // Both grouping questions get one answer, and the decimals below do likewise, so study and
    // program settings cannot drift apart. The StudySettings service must be installed before any
    // of them is called.
    bool UsesStudyGrouping() const override { return UsesThousandsGrouping(); }
    int GetDefaultDecimals() const override { return Service<StudySettings>::Get().GetValueDecimals(); }
    int GetStudyDecimals() const override { return GetDefaultDecimals(); }
    int GetStudyPercentDecimals() const override { return Service<StudySettings>::Get().GetPercentDecimals(); }
    String FormatNumber(double value) const override
    {
        // The :: is needed: within the class the plain name finds this method, which takes one
        // argument and hides the function.
        return ::FormatNumber(value, GetDefaultDecimals(), true, UsesThousandsGrouping());
    }
    String FormatPercent(double value) const override
    {
        // Goes through the settings service, so the % sign and the handling of an empty number are
        // decided in one place.
        return Service<StudySettings>::Get().FormatPercent(value, GetStudyPercentDecimals());
    }
    String FormatValue(double value, const Question*) const override { return FormatNumber(value); }
    String ResolvePath(const String& storedPath) const override { return storedPath; }
    String DescribeSample(bool) const override { return String(); }
    bool HasCurrentProfile() const override { return false; }
    void GetActiveSamples(Samples&) const override {}
    // Returns the study's one list, so all the cards made on this study share it. It is mutable
    // because a const method gives out a writable pointer to it.
    Statistics* GetStatistics() const override { return &statistics; }
    // The array parameters are plain pointers, so the caller must supply room for four values in
    // each; all twelve are set to 5.
    void GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            chiSquare[i] = anova[i] = correlation[i] = 5;
    }

private:
    Survey& survey;
    mutable Statistics statistics;
};

// The settings the cards read, at the program's defaults (no settings file).
class DemoResultSettings : public ResultSettings, public ResultsSetup
{
public:
    // Gives out the member itself, empty at first, so a style added through one caller is seen by
    // the next.
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 0; }
    std::vector<std::uint32_t> GetPaletteColours(int) const override { return {}; }
    std::uint32_t GetBuiltInColour(int index) const override
    {
        static const std::uint32_t table[16] = {0x000000, 0x0000C0, 0x00A000, 0xC00000, 0x00A0A0, 0xA000A0,
                                                0xA0A000, 0xC0C0C0, 0x00C000, 0x0000FF, 0x808080, 0x4080FF,
                                                0xFF8040, 0x80FF80, 0x8080FF, 0xFFFF80};
        // Indexes 0 to 15 are taken directly. Higher ones repeat entries 1 to 15 and pass over
        // entry 0, black: 16 gives entry 1, 30 gives 15 and 31 gives 1 again. The index must not
        // be negative.
        return table[index < 16 ? index : (index - 1) % 15 + 1];
    }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    // Lengths are whole hundredths of a centimetre, so 250 stands for two and a half centimetres.
    String FormatLength(int length) const override { return ::FormatNumber(length / 100.0, -1, true, false) + " cm"; }
    // Rounded, not cut: 2.3 * 100 comes out just under 230 in floating point, and cutting would
    // lose a hundredth.
    int ParseLength(const String& text) const override { return RoundToInt(Variant(text).ToDouble() * 100); }
    String FormatPercent(double value, int decimals) const override
    {
        // A negative count of decimals asks for the default, one.
        const String number = ::FormatNumber(value, decimals < 0 ? 1 : decimals, true, false);
        // A number without text stays empty, so no lone % sign appears.
        return number.IsEmpty() ? number : number + "%";
    }
    double ParsePercent(const String& text) const override { return Variant(text).ToDouble(); }
    int GetPercentDecimals() const override { return DemoPercentDecimals; }
    int GetValueDecimals() const override { return DemoValueDecimals; }

private:
    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours = {0x3050C0, 0x30A050, 0xC05030, 0x30A0C0, 0xA030A0, 0xC0A030};
};

// The program's language settings at their defaults: French only.
class DemoStudySettings : public StudySettings
{
public:
    int GetLanguageCount() const override { return 1; }
    // GetLanguageCount says 1, so 0 is the one valid index; others get an empty code.
    String GetLanguageCode(int index) const override { return index == 0 ? String("FR") : String(); }
    int GetLanguageIndex() const override { return 0; }
    String GetCurrentLanguageCode() const override { return "FR"; }
    bool UsesDefaultLanguage() const override { return false; }
    int GetDefaultLanguageIndex() const override { return -1; }
    void SelectLanguages(const String&) override {}
    void SetSurveyTextLanguage(const String&) override {}
    int GetValueDecimals() const override { return DemoValueDecimals; }
    int GetPercentDecimals() const override { return DemoPercentDecimals; }
    bool GetThousandsSeparator() const override { return false; }
    // Here the decimals are passed on as given, unlike in DemoResultSettings, where a negative
    // count becomes one.
    String FormatPercent(double value, int decimals) const override
    {
        const String number = ::FormatNumber(value, decimals, true, false);
        return number.IsEmpty() ? number : number + "%";
    }
    bool UsesXMLFormat() const override { return true; }
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String&, const String&) const override { return String(); }
};

} // namespace

void WriteDemoCards(Survey& survey, const String& folder)
{
    RegisterResultCardKinds();
    // The services are given the addresses of these objects, so they are static to remain valid
    // after the function returns.
    static DemoResultSettings settings;
    static DemoStudySettings studySettings;
    // Study settings that the caller has installed are kept. The two results services below are
    // installed in any case, both on the one object that implements them.
    if (!Service<StudySettings>::Find())
        Service<StudySettings>::Install(&studySettings);
    Service<ResultSettings>::Install(&settings);
    Service<ResultsSetup>::Install(&settings);
    // Makes missing parent folders too and accepts a folder that exists; a failure throws. It
    // comes before the cards because neither the page's file stream nor a picture file can create
    // its folder.
    std::filesystem::create_directories(folder.ToUTF8().GetText());
    DemoSheet sheet;
    DemoStudy study(survey);
    String page;
    Strings files;
    // The counter and the file list are shared by all the cards instead of starting afresh with
    // each; the closing message takes its number of pictures from the list.
    int counter = 1;
    int cards = 0;
    int numericCards = 0;
    {
        // The block ends both streams, html before the output it writes to, before page is read
        // for saving.
        BufferOutputStream output(page);
        HTMLOutputStream html(output);
        html.WriteTag("html", true);
        html.WriteTag("body", true);
        for (int i = 0; i < survey.GetQuestionCount(); i++)
        {
            Question* question = survey.GetQuestion(i);
            // Closed questions and the first numeric one (its values as a box plot, the card's default).
            const bool numeric = question->GetType() == TypeNumeric;
            // With a numeric, a closed and a second numeric question, the first two get a card and
            // the third is passed over.
            if (!question->IsClosed() && !(numeric && numericCards == 0))
                continue;
            // Adds 1 for a numeric question and 0 otherwise, so the total stays at 0 or 1 and can
            // serve as the condition in the closing message.
            numericCards += numeric;
            VariableObject card(&sheet, question->GetName());
            card.study = &study;
            card.survey = &survey;
            card.titleLabel = 1;
            card.parts[ResultsObject::TablePart] = 1;
            card.parts[ResultsObject::ChartPart] = 1;
            card.parts[ResultsObject::ValuesPart] = 1;
            card.totalRow = 1;
            card.columnTitles = 1;
            card.chartPosition = 0;
            // Bars: every category's count can be read off its length.
            card.nominalChart = "bar0";
            // The study, the survey and the display choices are set before this call, and the
            // children are built before the layout places them.
            card.Recompute();
            card.BuildChildren();
            // Placed as on a sheet: the card's width is the page's, the chart takes what the table leaves.
            card.rect = {0, 0, DemoCardWidth, 0};
            // The card enters the layout with a width of 560, within the sheet's 800, and a height
            // of 0.
            LayoutCardOffScreen(card);
            card.WriteHTML(html, nullptr, String(), 0, 0, false, folder + "/carte", counter, files);
            html.WriteTag("br", true);
            ++cards;
        }
        html.WriteTag("/body", true);
        html.WriteTag("/html", true);
    }
    const String target = folder + "/cartes.html";
    // Binary mode writes the page's bytes unchanged, without translating line ends, and the length
    // is passed explicitly instead of relying on a terminating zero.
    std::ofstream out(target.ToUTF8().GetText(), std::ios::binary);
    out.write(page.GetText(), page.GetLength());
    std::printf("Cartes de résultats : %d cartes, %d images (les questions fermées en barres%s)\n", cards,
                files.GetCount(), numericCards ? ", la première numérique en boîte à moustaches" : "");
}

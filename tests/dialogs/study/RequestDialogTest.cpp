/*
 * Checks that the request dialog turns a query text into control states and the controls back into
 * a query text. The fixture gives the study three numeric questions and four sheets, which fill
 * the variable, view and form lists. Most tests go through Edit, which opens the dialog on a text,
 * lets a step work the controls and returns the text rebuilt on OK; Parameters then splits that
 * text so that the order of its parts does not matter. The last tests replace the settings, for
 * the language names and for the parameters to be encoded.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/requests/RequestDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"
#include "ui/sys/SettingsFiles.h"
#include "core/io/FileSystem.h"
#include "web/study/QueryLinks.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Editor = RequestEditor;
using DrivenRequest = dialogtest::Driven<RequestDialog>;

// The parameters of a request text, as they stand (not decoded).
std::map<std::string, std::string> Parameters(const String& text)
{
    // Splits at each '&' and then at the first '='. For "&a=1&b=2" the part before the first '&'
    // is empty and gives an entry with an empty name, then come a and b. A name that occurs twice
    // keeps its last value.
    std::map<std::string, std::string> parameters;
    const std::string request = text.GetText();
    std::size_t start = 0;
    while (start < request.size())
    {
        std::size_t end = request.find('&', start);
        // The last part has no '&' behind it and runs to the end of the text.
        if (end == std::string::npos)
            end = request.size();
        const std::string part = request.substr(start, end - start);
        const std::size_t equals = part.find('=');
        // Without an '=' the position is npos, so substr takes the whole part as the name and the
        // value is empty. Any further '=' stays in the value.
        parameters[part.substr(0, equals)] = equals == std::string::npos ? "" : part.substr(equals + 1);
        // After the last part this lies past the end of the text, which ends the loop.
        start = end + 1;
    }
    return parameters;
}

class RequestDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // Paired with StopDrawingObjects in TearDown.
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        study.database = std::make_unique<DBase>(File(""), String(""));
        // Three questions, so a selection of all variables is written as the range 1-3.
        for (const char* name : {"AGE", "SEXE", "VILLE"})
            (void)studytest::AddQuestion(*study.database, TypeNumeric, name);
        study.sheets = std::make_unique<SheetList>(&study);
        // The kind decides the list a sheet appears in: Saisie, of kind 5, is the single entry of
        // the forms list, and the others are views 0 to 2 in the order they are added.
        AddSheet(0, "Accueil");
        AddSheet(5, "Saisie");
        AddSheet(1, "Tableaux");
        AddSheet(2, "Graphes");
    }
    void TearDown() override { StopDrawingObjects(); }

    void AddSheet(int kind, const char* name)
    {
        // The cast holds because SetUp stored a SheetList here. The list takes the sheet over, and
        // the pointer it returns serves to fill in the kind and the name.
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
    }
    // Selecting an entry by program sends no CBN_SELCHANGE, so the notification follows by hand;
    // without it the dialog would not rebuild the request.
    static void Choose(Window& dialog, int list, int index)
    {
        dialog.SetComboSelection(list, index);
        DrivenRequest::Click(dialog, list, platform::CBN_SELCHANGE);
    }
    // Runs the dialog on the text with the step and gives the text after OK.
    String Edit(const char* text, const std::function<void(Window&)>& step)
    {
        DrivenRequest dialog(String(text), &study);
        dialog.step = step;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a String.
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_TRUE(dialog.shown);
        return dialog.GetRequest();
    }

    PlainStudySettings settings;
    // Registered before the study is constructed and withdrawn after it is destroyed, by the order
    // of the members.
    ScopedService<StudySettings> settingsService{&settings};
    Study study;
};

TEST_F(RequestDialogTest, AnEmptyRequestSelectsNoActionAndBuildsNothing)
{
    const String edited = Edit("", [&](Window& dialog) {
        // -1 means that no entry is selected; the lists that belong to an action are hidden with
        // it.
        EXPECT_EQ(dialog.GetComboSelection(Editor::ActionList), -1);
        EXPECT_FALSE(dialogtest::IsShown(dialog, Editor::FormList));
        EXPECT_FALSE(dialogtest::IsShown(dialog, Editor::ResultsFormatList));
    });
    EXPECT_TRUE(edited.IsEmpty());
}

// With no action a request still carries the further parameters typed.
TEST_F(RequestDialogTest, WithoutAnActionOnlyTheFurtherParametersAreBuilt)
{
    const String edited = Edit("", [&](Window& dialog) {
        dialog.SetItemText(Editor::ExtraEdit, String("a=1&b=2"));
        DrivenRequest::Click(dialog, Editor::ExtraEdit, platform::EN_CHANGE);
    });
    // The further parameters are appended behind an '&' even when nothing stands before them.
    EXPECT_STREQ(edited.GetText(), "&a=1&b=2");
}

TEST_F(RequestDialogTest, ARequestTextSetsTheControls)
{
    struct Case
    {
        const char* text;
        int action;
        // The format list that must be visible: results have their own, while input and table
        // requests share the other.
        int formatList;
        int format;
        // The list for the request's target, a form, a view or a table; the other two must be
        // hidden.
        int targetList;
        int target;
    };
    // Results take their format entry from two parameters: format=java gives 0, layout=no gives 2
    // and layout=yes gives 3. A parameter left out falls back to a default, such as view 0 in the
    // third case and format entry 1 in the last.
    const Case cases[] = {
        {"query=results&format=java&view=2", 3, Editor::ResultsFormatList, 0, Editor::ViewList, 2},
        {"query=results&layout=yes&view=1", 3, Editor::ResultsFormatList, 3, Editor::ViewList, 1},
        {"query=results&layout=no", 3, Editor::ResultsFormatList, 2, Editor::ViewList, 0},
        {"query=input&format=xml&form=0", 0, Editor::OtherFormatList, 2, Editor::FormList, 0},
        {"query=table&table=3", 4, Editor::OtherFormatList, 1, Editor::TableList, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        (void)Edit(c.text, [&](Window& dialog) {
            EXPECT_EQ(dialog.GetComboSelection(Editor::ActionList), c.action);
            EXPECT_TRUE(dialogtest::IsShown(dialog, c.formatList));
            EXPECT_EQ(dialog.GetComboSelection(c.formatList), c.format);
            EXPECT_TRUE(dialogtest::IsShown(dialog, c.targetList));
            EXPECT_EQ(dialog.GetComboSelection(c.targetList), c.target);
            for (int list : {Editor::FormList, Editor::ViewList, Editor::TableList})
            {
                if (list != c.targetList)
                {
                    EXPECT_FALSE(dialogtest::IsShown(dialog, list)) << list;
                }
            }
        });
    }
}

TEST_F(RequestDialogTest, TheViewsAndFormsListsHoldTheStudysSheets)
{
    (void)Edit("", [&](Window& dialog) {
        const platform::HWND views = dialog.GetItem(Editor::ViewList).GetHandle();
        ASSERT_NE(views, nullptr);
        EXPECT_EQ(GetComboBoxText(views, 0), String("Accueil"));
        EXPECT_EQ(GetComboBoxText(views, 2), String("Graphes"));
        // The forms are counted apart from the views: Saisie is the study's second sheet but entry
        // 0 here.
        EXPECT_EQ(GetComboBoxText(dialog.GetItem(Editor::FormList).GetHandle(), 0), String("Saisie"));
    });
}

TEST_F(RequestDialogTest, ChoicesRebuildTheRequest)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::function<void(Window&)> step;
        // Values are compared as they stand in the request, still encoded: '>' is %3E and '-' is
        // %2D.
        std::map<std::string, std::string> present;
        // Names that must be missing from the request, because the choice makes them needless or
        // replaces them.
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"the first table writes no table", "",
         [](Window& dialog) {
             // The action comes first and turns the empty request into a table query. Entry 0 of
             // the table list is the default and is not written, whereas entry 2 in the next case
             // gives table=2.
             Choose(dialog, Editor::ActionList, 4);
             Choose(dialog, Editor::TableList, 0);
         },
         {{"query", "table"}, {"lang", "FR"}},
         {"table", "form"}},
        {"a later table is written", "query=table",
         [](Window& dialog) { Choose(dialog, Editor::TableList, 2); },
         {{"query", "table"}, {"table", "2"}},
         {}},
        {"interactive results", "query=results",
         [](Window& dialog) { Choose(dialog, Editor::ResultsFormatList, 3); },
         {{"layout", "yes"}, {"imgtables", "1"}, {"view", "0"}},
         {"format"}},
        {"java results", "query=results&view=1",
         [](Window& dialog) { Choose(dialog, Editor::ResultsFormatList, 0); },
         {{"format", "java"}, {"view", "1"}},
         {"layout"}},
        {"consulting a profile with changes allowed", "query=consult&form=0",
         [](Window& dialog) {
             // Inside a lambda a failed ASSERT leaves just the lambda: the rest of the step is
             // skipped, but the dialog still closes and the case goes on.
             ASSERT_TRUE(dialogtest::IsShown(dialog, Editor::ModifyCheck));
             dialog.CheckItem(Editor::ModifyCheck, true);
             DrivenRequest::Click(dialog, Editor::ModifyCheck);
             // "Autre profil" is the last entry.
             const platform::HWND samples = dialog.GetItem(Editor::SampleList).GetHandle();
             // The index is the number of entries minus one, so the step does not depend on how
             // many samples are listed.
             Choose(dialog, Editor::SampleList,
                    static_cast<int>(platform::SendMessage(samples, platform::CB_GETCOUNT, 0, 0)) - 1);
             // The dialog puts this text in the field until a rule is typed over it.
             EXPECT_STREQ(dialog.GetItemText(Editor::ProfileEdit).GetText(), "...");
             dialog.SetItemText(Editor::ProfileEdit, "AGE>20");
             DrivenRequest::Click(dialog, Editor::ProfileEdit, platform::EN_CHANGE);
         },
         {{"modify", "1"}, {"sample", "AGE%3E20"}},
         {}},
        {"a selection of variables", "query=table&table=1",
         [](Window& dialog) {
             ASSERT_TRUE(dialogtest::IsShown(dialog, Editor::VariableList));
             // Entry 1 stands for the whole range, so the request says variables=1-3, encoded, and
             // has no single variable.
             Choose(dialog, Editor::VariableList, 1);
         },
         {{"table", "1"}, {"variables", "1%2D3"}},
         {"variable"}},
        {"navigation off", "query=results",
         [](Window& dialog) {
             dialog.CheckItem(Editor::NavigationCheck, false);
             DrivenRequest::Click(dialog, Editor::NavigationCheck);
         },
         {{"frames", "0"}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto parameters = Parameters(Edit(c.text, c.step));
        for (const auto& [name, value] : c.present)
        {
            const auto found = parameters.find(name);
            // Fatal, because the next line reads through the iterator and must not do so at the
            // end of the map.
            ASSERT_NE(found, parameters.end()) << name;
            EXPECT_EQ(found->second, value) << name;
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(parameters.count(name), 0u) << name;
    }
}

TEST_F(RequestDialogTest, UnknownParametersSurviveThroughTheFurtherParameters)
{
    const String edited = Edit("a=1&xy=%C3%A9&query=input&form=0", [&](Window& dialog) {
        // The names the dialog has no control for are gathered here in their order, still encoded
        // and without a leading '&'.
        EXPECT_STREQ(dialog.GetItemText(Editor::ExtraEdit).GetText(), "a=1&xy=%C3%A9");
        // Makes the dialog rebuild the request, so the test does not merely get its own text back.
        Choose(dialog, Editor::FormList, 0);
    });
    const std::string text = edited.GetText();
    EXPECT_NE(text.find("&a=1&xy=%C3%A9"), std::string::npos) << text;
    EXPECT_NE(text.find("query=input"), std::string::npos) << text;
}

TEST_F(RequestDialogTest, CancelKeepsTheRequest)
{
    DrivenRequest dialog(String("query=input&form=0"), &study);
    dialog.press = platform::IDCANCEL;
    // The action is changed inside the dialog, yet GetRequest must still give the text it was
    // opened with.
    dialog.step = [&](Window& window) { Choose(window, Editor::ActionList, 3); };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_STREQ(dialog.GetRequest().GetText(), "query=input&form=0");
}

} // namespace

namespace {

// Three languages in the settings, two of them named.
class NamedLanguageSettings : public PlainStudySettings
{
public:
    int GetLanguageCount() const override { return 3; }
    String GetLanguageCode(int index) const override
    {
        // XX has a code but no name below, which makes it the language the list has to leave out.
        const char* codes[] = {"EN", "XX", "DE"};
        return index >= 0 && index < 3 ? String(codes[index]) : String();
    }
    String GetLanguageName(const String& code) const override
    {
        if (code == String("EN"))
            return Literal("Anglais");
        return code == String("DE") ? Literal("Allemand") : String();
    }
};

// The language list shows the settings' names of their languages, leaves out
// a language without one, ends with French, and each name writes its code.
TEST_F(RequestDialogTest, TheLanguagesAreListedByTheirNames)
{
    NamedLanguageSettings named;
    // Takes the place of the fixture's settings for this test. It is declared after the object it
    // points to, so it is withdrawn first.
    ScopedService<StudySettings> namedService{&named};
    // Filled inside the step, because the list exists only while the dialog is open, and compared
    // afterwards.
    std::vector<std::string> shown;
    const String edited = Edit("query=input&form=0", [&](Window& dialog) {
        const platform::HWND list = dialog.GetItem(Editor::LanguageList).GetHandle();
        const int count = static_cast<int>(platform::SendMessage(list, platform::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            shown.push_back(GetComboBoxText(list, i).ToUTF8().GetText());
        // Entry 3 is Allemand, after the two fixed entries and Anglais. Taking 3 - 2 = 1 as an
        // index into the settings would give XX, so the DE expected below shows that the skipped
        // language is allowed for.
        Choose(dialog, Editor::LanguageList, 3);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Demander", "Langue courante", "Anglais", "Allemand", "Français"}));
    EXPECT_EQ(Parameters(edited)["lang"], "DE");
}

// The parameters the server's settings name in CryptListe go into the
// encoded part cc, as the server's own links carry them, and a request that
// holds them there reads back into the controls.
TEST_F(RequestDialogTest, TheServersHiddenParametersArePackedIntoTheEncodedPart)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "request-hidden";
    std::filesystem::create_directories(folder);
    const std::filesystem::path ini = folder / "Talvek.ini";
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the settings are read.
    std::ofstream(ini) << "[Serveur]\nCryptListe=view;sample\n";
    // Pushes the file only where no main settings file is in place, and remembers it so that the
    // pop below matches.
    const bool pushed = GetMainSettingsFile().IsEmpty();
    if (pushed)
        PushSettingsFile(String(ini.string().c_str()));
    // With another settings file in use its own CryptListe would decide the result, so the test
    // stops here.
    ASSERT_EQ(ToNativePath(GetMainSettingsFile()), ini.string()) << "the program's own settings file";
    int shownView = -1;
    const String edited = Edit("query=results&view=1", [&](Window& dialog) {
        shownView = dialog.GetComboSelection(Editor::ViewList);
        Choose(dialog, Editor::ViewList, 2);
    });
    // Popped before the checks, so that a failing one cannot leave the file in force for later
    // tests.
    if (pushed)
        PopSettingsFile();
    std::map<std::string, std::string> parameters = Parameters(edited);
    EXPECT_EQ(shownView, 1);
    EXPECT_EQ(parameters["query"], "results");
    EXPECT_EQ(parameters.count("view"), 0u) << edited.GetText();
    ASSERT_EQ(parameters.count("cc"), 1u) << edited.GetText();
    // The setting also names sample, but the request has none, so view is all the encoded part
    // holds.
    EXPECT_EQ(DecodeEncodedPart(parameters["cc"]), "view=2");
    // The position of "&cc=", plus its 4 characters, plus the length of the value, must equal the
    // length of the request: nothing follows the encoded part.
    EXPECT_EQ(std::string(edited.GetText()).rfind("&cc=") + 4 + parameters["cc"].size(), edited.GetLength())
        << "cc closes the request";

    // Without the setting every parameter stays plain.
    const String plain = Edit("query=results&view=1", [](Window&) {});
    EXPECT_EQ(Parameters(plain)["view"], "1");
    EXPECT_EQ(Parameters(plain).count("cc"), 0u);
}

} // namespace

/*
 * Sets up what tests need to write sheets to XML or keyed text and read them back, with real drawn
 * and media objects. The object kinds are registered once per suite, while drawing, script hooks
 * and number format are prepared for each test. The static helpers add objects to a given sheet
 * and turn that sheet into text or back. The doubles for settings and the real roles and sheet
 * parts are installed as services as long as the fixture lives.
 */
#pragma once

#include "tests/sheets/SheetTestSupport.h"
#include "tests/study/files/StudyFileTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/text/NumberText.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObjectKinds.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "study/StudySettings.h"

#include <filesystem>
#include <map>
#include <string>

namespace sheetfiles
{

using sheettest::Text;

// One language (French), the file lookups and the XML-format setting as a test sets them.
class FilesSettings : public sheettest::FakeStudySettings
{
public:
    bool UsesXMLFormat() const override { return xml; }
    // Looks the name up exactly as given; a name the test did not enter gives an empty String.
    String FindLanguageFile(const String& name) const override
    {
        const auto found = dataFiles.find(Text(name));
        return found == dataFiles.end() ? String() : String(found->second.c_str());
    }

    bool xml = true;
    std::map<std::string, std::string> dataFiles;
};

// Inside a running test the path also carries the suite and test names, so tests don't meet in one
// folder. Each call empties the folder first, so a second call with the same name in one test
// deletes what the first had gathered.
inline std::string Folder(const char* name)
{
    std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "sheetfiles" / name;
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        folder /= std::string(test->test_suite_name()) + "." + test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The search moves on by one character after each hit, so overlapping matches count: "aa" occurs
// twice in "aaa". An empty part would be found at every position, giving the length plus one.
inline int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The real drawn kinds and their roles, the settings doubles, the drawing
// objects at the reference 96 dpi, and the sheets' parts for every study.
class SheetFilesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterDrawnObjectKinds();
        RegisterMediaObjectKinds();
    }
    // The registry is the process's: other tests of the binary expect it empty.
    static void TearDownTestSuite()
    {
        // Kinds are single bits, so doubling walks through 1, 2, 4 and on up to KindOLE itself. A
        // null entry takes the kind out again.
        for (unsigned bit = 1; bit <= KindOLE; bit <<= 1)
            RegisterObjectKind(bit, nullptr);
    }
    void SetUp() override
    {
        StartDrawingObjects(96);
        QuorinBasic::InitializeTables();
        // The hooks found here are kept so that TearDown can put them back; otherwise later tests
        // would run with the study's hooks.
        previousHooks = Service<ScriptHooks>::Install(&GetStudyScriptHooks());
        // Fixed to a point, so that numbers in the written text don't depend on what was set
        // before.
        SetDecimalChars('.', '.');
    }
    void TearDown() override
    {
        Service<ScriptHooks>::Install(previousHooks);
        StopDrawingObjects();
    }

    static LegendObject* AddText(Sheet& sheet, const char* text, platform::Rect rect)
    {
        // The sheet takes ownership when the object is attached, so the pointer returned is only
        // borrowed. AddShape and Relate work the same way.
        auto made = std::make_unique<LegendObject>(&sheet, KindTextBox);
        LegendObject* object = made.get();
        sheet.AttachObject(std::move(made));
        object->SetText(Literal(text));
        object->rect = rect;
        return object;
    }
    static ShapeObject* AddShape(Sheet& sheet, platform::Rect rect)
    {
        auto made = std::make_unique<ShapeObject>(&sheet, ShapeRectangle, 0);
        ShapeObject* object = made.get();
        sheet.AttachObject(std::move(made));
        object->rect = rect;
        return object;
    }
    static RelationObject* Relate(Sheet& sheet, Object* a, Object* b)
    {
        auto made = std::make_unique<RelationObject>(&sheet, a, b);
        RelationObject* object = made.get();
        sheet.AttachObject(std::move(made));
        return object;
    }
    static std::string XMLOf(Sheet& sheet, bool asStyle = false, bool selectedOnly = false)
    {
        String text;
        sheet.WriteToString(text, asStyle, selectedOnly);
        return Text(text);
    }
    // The property stream writes through the buffer into text, so the text is complete only after
    // WriteProperties has returned.
    static std::string KeyedOf(Sheet& sheet, bool asStyle = false)
    {
        String text;
        BufferOutputStream buffer(text);
        PropertyOutputStream stream(buffer);
        sheet.WriteProperties(stream, asStyle, false);
        return Text(text);
    }
    // A keyed text that starts with its version line; false when the first section is no sheet.
    static bool ReadKeyed(Sheet& sheet, const std::string& text)
    {
        const String bytes(text.c_str());
        BufferInputStream input(bytes);
        PropertyInputStream stream(input);
        String version;
        // The version line has to be consumed first, and NextLine then moves to the first section,
        // where the sheet starts reading. A text without a version line also gives false, before
        // the sheet is touched.
        if (!stream.ReadVersion(version))
            return false;
        (void)stream.NextLine();
        return sheet.ReadProperties(stream);
    }

    // The doubles stand before the services that point at them, so they are destroyed after those
    // services.
    FilesSettings settings;
    sheettest::FakeSheetSettings sheetSettings;
    DrawnObjectRoles roles;
    SheetPartsFactory parts;
    ScopedService<StudySettings> settingsService{&settings};
    ScopedService<SheetSettings> sheetSettingsService{&sheetSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudyPartsFactory> partsService{&parts};
    studytest::ShellValuesScope shell;
    ScriptHooks* previousHooks = nullptr;
};

} // namespace sheetfiles

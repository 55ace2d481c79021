/*
 * Exercises ExternObject, which shows a picture made by an external library under an optional
 * title. Recompute passes the options and the record selection to the library and keeps the file
 * name it returns; BuildChildren then lays out the title and the picture as rows. The tests also
 * write and read the object in both file formats, edit its options and title, and check when the
 * user is asked to approve a library. The program folder, server mode, approved libraries and
 * message box log are global, so tests that depend on them set or clear them first.
 */
#include "objects/external/ExternObject.h"

#include "objects/external/ExternLibrary.h"
#include "objects/media/Media.h"
#include "objects/drawn/InPlaceEditor.h"
#include "objects/labels/Label.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "platform/win/WinConstants.h"

#include "tests/objects/ObjectTestSupport.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"

#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A study whose media list is the test's.
class MediaStudy : public FakeStudy
{
public:
    // The method is const but hands out a list that can be changed, hence the mutable member.
    Medias* GetMedias() const override { return &list; }
    mutable Medias list;
};

struct Modules
{
    // Makes "Carte.dll" resolve to the test library, stored as Carte.so in Modules. The destructor
    // resets only the program folder; a test that approves libraries must clear that list itself.
    Modules()
    {
        const auto folder = testsupport::PerTestOutput("extern-object-program");
        std::filesystem::create_directories(folder / "Modules");
        std::filesystem::copy_file(TEST_EXTERN_PLUGIN, folder / "Modules" / "Carte.so",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(folder.string());
    }
    ~Modules() { platform::SetProgramFolder(""); }
};
} // namespace

TEST(ExternObject, RecomputingTakesTheLibrarysPictureAndDropsItsListEntry)
{
    Modules modules;
    FakeSheet sheet;
    MediaStudy study;
    ExternObject object(&sheet, "Carte.dll");
    object.study = &study;
    // The constructor enters the media in the study's list, as the Find below confirms. It is
    // declared after study and so is destroyed before the list it belongs to.
    Media stale("out.png", &study.list, true);
    ASSERT_NE(study.list.Find("out.png"), nullptr);
    object.Recompute();
    EXPECT_EQ(object.resultFile, "out.png");
    // There is no profile, so the library gets an empty selection and writes nothing after the
    // equals sign.
    EXPECT_EQ(object.options, "selection=");
    // The library reuses its file name, so an entry left in the list would stand for the earlier
    // picture.
    EXPECT_EQ(study.list.Find("out.png"), nullptr);
}

// Covers a name absent from Modules and a full path that nobody approved. In both cases the
// options and the last picture stay, and no message appears. These objects are built directly,
// with no approval store installed; the question asked for one read from a file is tested further
// down.
TEST(ExternObject, ALibraryThatDoesNotLoadChangesNothingSilently)
{
    Modules modules;
    FakeSheet sheet;
    const std::string outside = testsupport::PerTestOutput("extern-unapproved").string() + ".so";
    std::filesystem::copy_file(TEST_EXTERN_PLUGIN, outside, std::filesystem::copy_options::overwrite_existing);
    for (const char* library : {"Missing.dll", outside.c_str()})
    {
        SCOPED_TRACE(library);
        ExternObject object(&sheet, library);
        object.options = "o";
        object.resultFile = "before.png";
        platform::ClearMessageBoxLog();
        object.Recompute();
        EXPECT_EQ(object.options, "o");
        EXPECT_EQ(object.resultFile, "before.png");
        EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    }
}

TEST(ExternObject, LayoutAndTitleRow)
{
    FakeSheet sheet;
    auto bitmap = platform::Bitmap::Create(120, 40);
    bitmap->Fill(0xFF000000);
    const std::string picture = testsupport::PerTestOutput("extern-picture").string() + ".png";
    ASSERT_EQ(SavePng(bitmap.get(), picture), platform::ImageError::None);
    ExternObject object(&sheet, "Carte.dll");
    object.resultFile = picture.c_str();
    object.BuildChildren();
    ASSERT_NE(object.media, nullptr);
    EXPECT_EQ(object.media->row, 0);
    // Starts with no width at all, so the 120 pixels checked after Layout can come only from the
    // picture.
    object.rect = {10, 10, 10, 60};
    DC dc(10, 10);
    object.Layout(dc);
    EXPECT_GE(object.rect.right - object.rect.left, 120);

    // Property 18 turns the title on, but the picture moves from row 0 to row 1 only when the
    // children are built again.
    object.SetProperty(18, Variant(1));
    EXPECT_EQ(object.GetProperty(18).ToInt(), 1);
    object.BuildChildren();
    EXPECT_EQ(object.media->row, 1);
}

namespace
{
// An object with every field of its blocks away from the defaults.
void FillExternForFiles(ExternObject& object)
{
    object.id = "E1";
    object.options = "axes=2;titre=oui";
    object.showTitle = 1;
    object.SetText("Carte des ventes");
    object.profile.active = 1;
    object.profile.expression = "Q1 = 2";
    object.profileMode = ProfileObject::OwnProfileOnly;
    object.action = ActionAddress;
    object.param1 = "http://a/b";
    object.param2 = "1";
    object.rect = {40, 60, 240, 200};
}

// Returns a new object read from the keyed text of the given one, and leaves that text in written
// for the caller to search.
std::unique_ptr<ExternObject> ExternKeyedRoundTrip(ObjectSheet& sheet, ExternObject& object, std::string& written)
{
    String bytes;
    {
        // The inner scope destroys the streams before the bytes are used, so nothing can still be
        // held back in them.
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        object.WriteProperties(stream, "Externe", false, false);
    }
    written = bytes.GetText();
    const std::string text = "Version=5.1.0.0\r\n" + written;
    String source = String::FromBytes(text.data(), static_cast<int>(text.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String version;
    // EXPECT is needed here, since a fatal ASSERT can be used only in functions that return void.
    EXPECT_TRUE(stream.ReadVersion(version));
    stream.NextLine();
    // Built without a library name, so the name found afterwards must come from the text.
    auto read = std::make_unique<ExternObject>(&sheet, File());
    read->ReadProperties(stream);
    return read;
}

std::unique_ptr<ExternObject> ExternXmlRoundTrip(ObjectSheet& sheet, ExternObject& object, std::string& written)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        object.WriteXML(writer, false, false);
    }
    written = bytes.GetText();
    String source = String::FromBytes(written.data(), static_cast<int>(written.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    // A local prototype: ownership of it must never leave this function, so null is returned if
    // ReadXML gives it back. The static_cast below relies on the text holding nothing but an
    // ExternObject.
    ExternObject prototype(&sheet, File());
    while (reader.ReadNode())
        if (Object* made = prototype.ReadXML(reader, true))
            return std::unique_ptr<ExternObject>(made == &prototype ? nullptr : static_cast<ExternObject*>(made));
    return nullptr;
}

// Answers the approval question and keeps what the store was handed.
struct ApprovalStore : ExternLibraryApprovals
{
    void StoreApprovedLibraries(const Strings& paths) override
    {
        // Each call brings the full list, so the last one replaces what was kept before.
        stored.clear();
        for (int i = 0; i < paths.GetCount(); ++i)
            stored.push_back(paths[i]->GetText());
    }
    std::vector<std::string> stored;
};
} // namespace

// Runs the same checks on the keyed text and on XML, so that a field written or read in only one
// of them is noticed. The library is never loaded here; its path is just text to be kept,
// backslashes included.
TEST(ExternObject, BothSyntaxesKeepTheLibraryOptionsTitleAndProfile)
{
    FakeSheet sheet;
    ExternObject object(&sheet, "C:\\Outils\\Carte.dll");
    FillExternForFiles(object);
    for (bool xml : {false, true})
    {
        SCOPED_TRACE(xml ? "xml" : "keyed");
        std::string written;
        std::unique_ptr<ExternObject> read =
            xml ? ExternXmlRoundTrip(sheet, object, written) : ExternKeyedRoundTrip(sheet, object, written);
        ASSERT_NE(read, nullptr) << written;
        EXPECT_EQ(read->id, "E1");
        EXPECT_EQ(read->library, "C:\\Outils\\Carte.dll");
        EXPECT_EQ(read->options, "axes=2;titre=oui");
        EXPECT_EQ(read->showTitle, 1);
        EXPECT_EQ(read->GetText(), "Carte des ventes");
        EXPECT_EQ(read->profile.active, 1);
        EXPECT_EQ(read->profile.expression, "Q1 = 2");
        EXPECT_EQ(read->profileMode, ProfileObject::OwnProfileOnly);
        EXPECT_EQ(read->action, ActionAddress);
        EXPECT_EQ(read->param2, "1");
        EXPECT_EQ(read->rect, object.rect) << written;
    }
}

TEST(ExternObject, AHiddenTitleAndDefaultPropertiesAreNotWritten)
{
    FakeSheet sheet;
    ExternObject standard(&sheet, File());
    // The sheet's model for this kind. ApplyDefaultStyle copies its properties, and those equal to
    // the model are left out of the file, which is why no Bord entry is expected.
    sheet.defaults[KindExternal] = &standard;
    ExternObject object(&sheet, "Carte.dll");
    object.ApplyDefaultStyle();
    // The text is set while the title stays hidden; neither format may write it.
    object.SetText("Titre caché");
    std::string keyed, xml;
    (void)ExternKeyedRoundTrip(sheet, object, keyed);
    (void)ExternXmlRoundTrip(sheet, object, xml);
    EXPECT_EQ(keyed.find("Titre"), std::string::npos) << keyed;
    EXPECT_EQ(keyed.find("Bord"), std::string::npos) << keyed;
    EXPECT_EQ(keyed.find("Affichage"), std::string::npos) << keyed;
    EXPECT_NE(keyed.find("Librairie=Carte.dll"), std::string::npos) << keyed;
    EXPECT_EQ(xml.find("<title"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<content"), std::string::npos) << xml;

    // Showing the title brings both the display flag and the kept text into the keyed block.
    object.SetProperty(18, Variant(1));
    (void)ExternKeyedRoundTrip(sheet, object, keyed);
    EXPECT_NE(keyed.find("Affichage=1"), std::string::npos) << keyed;
    EXPECT_NE(keyed.find("Titre"), std::string::npos) << keyed;
}

TEST(ExternObject, TheTitleIsTheTextBoxLabelAboveThePicture)
{
    FakeSheet sheet;
    ExternObject object(&sheet, "Carte.dll");
    object.BuildChildren();
    EXPECT_EQ(object.GetLabel(), nullptr);
    object.SetProperty(18, Variant(1));
    // The label exists only after the children are rebuilt with the title on. It then takes row 0
    // and pushes the picture to row 1.
    object.BuildChildren();
    ASSERT_NE(object.GetLabel(), nullptr);
    EXPECT_EQ(object.GetLabel()->row, 0);
    EXPECT_EQ(object.media->row, 1);
    // Nothing typed yet: the prompt stands in for the title.
    EXPECT_EQ(object.sourceText, "<taper ici le titre>");
}

// An unapproved full path read from a file leads to one question. Yes loads the library and stores
// its path, No leaves the result empty, and in server mode nobody is asked and the library is
// refused.
TEST(ExternObject, AFullPathOutsideTheListIsAskedAboutOnce)
{
    Modules modules;
    FakeSheet sheet;
    const std::string outside = testsupport::PerTestOutput("extern-asked").string() + ".so";
    std::filesystem::copy_file(TEST_EXTERN_PLUGIN, outside, std::filesystem::copy_options::overwrite_existing);
    struct Case
    {
        int answer;
        bool server;
        bool loads;
        int questions;
    };
    const Case cases[] = {
        {platform::IDNO, false, false, 1},
        {platform::IDYES, false, true, 1},
        {platform::IDYES, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " server " << c.server);
        // Each case gets a file of its own, because an answer is remembered for its path and would
        // settle the next case. The last 3 characters, .so, are cut off, then the answer number is
        // added, with an s for the server case to tell the two IDYES cases apart.
        const std::string library = outside.substr(0, outside.size() - 3) + std::to_string(c.answer) +
                                    (c.server ? "s" : "") + ".so";
        std::filesystem::copy_file(outside, library, std::filesystem::copy_options::overwrite_existing);
        SetApprovedExternLibraries(Strings());
        ApprovalStore store;
        // Receives the approved paths for this case only; the service is withdrawn at the end of
        // each pass.
        ScopedService<ExternLibraryApprovals> installed(&store);
        SetServerMode(c.server);
        platform::ClearMessageBoxLog();
        platform::QueueMessageBoxAnswer(c.answer);
        // Named by a study file, not picked by the user.
        ExternObject named(&sheet, library.c_str());
        std::string written;
        std::unique_ptr<ExternObject> read = ExternKeyedRoundTrip(sheet, named, written);
        ExternObject& object = *read;
        object.Recompute();
        // The second run must not ask again, whichever answer was given, so a refusal is
        // remembered as well as an approval.
        object.Recompute();
        SetServerMode(false);
        EXPECT_EQ(static_cast<int>(platform::GetMessageBoxLog().size()), c.questions);
        EXPECT_EQ(object.resultFile, c.loads ? "out.png" : "");
        EXPECT_EQ(store.stored, c.loads ? std::vector<std::string>{library} : std::vector<std::string>{});
        // A refusal stops further questions but does not approve the path, which still counts as
        // needing approval.
        EXPECT_EQ(NeedsExternApproval(library.c_str()), !c.loads);
    }
    // Removes the path approved by the IDYES case, so that later tests do not inherit it.
    SetApprovedExternLibraries(Strings());
}

// EditOptions returns an error text, empty on success. The options change only when the library
// could be opened; for the missing one they keep their earlier value.
TEST(ExternObject, ThePropertyPageLetsTheLibraryEditTheOptions)
{
    Modules modules;
    FakeSheet sheet;
    ExternObject object(&sheet, "Carte.dll");
    object.options = "before";
    EXPECT_EQ(object.EditOptions(), "");
    EXPECT_EQ(object.options, "edited");
    ExternObject missing(&sheet, "Absente.dll");
    missing.options = "before";
    EXPECT_EQ(missing.EditOptions(), "Ouverture de la librairie impossible.");
    EXPECT_EQ(missing.options, "before");
}

TEST(ExternObject, TypingTheTitleShowsIt)
{
    FakeSheet sheet;
    ExternObject object(&sheet, "Carte.dll");
    // EndEdit needs just the typed text, so the other methods of this editor do nothing.
    struct Editor : InPlaceEditor
    {
        bool Open(const platform::Rect&, const Font&, int, const String&, int) override { return true; }
        String GetText() const override { return text; }
        void Close() override {}
        String text;
    } editor;
    editor.text = "Ventes";
    object.EndEdit(editor);
    EXPECT_EQ(object.showTitle, 1);
    EXPECT_EQ(object.GetText(), "Ventes");
    // Ending the edit with an empty text hides the title again, so the flag follows what was
    // typed.
    editor.text = "";
    object.EndEdit(editor);
    EXPECT_EQ(object.showTitle, 0);
}

// GetSelection gives one digit per record in order, 1 for accepted and 0 for refused, and an empty
// text when no filter applies.
TEST(ExternObject, TheSelectionFollowsTheObjectsOwnProfile)
{
    cardstest::CardServices services;
    Survey survey;
    survey.SetRecordCount(5);
    Question* q1 = studytest::AddQuestion(survey, 1, "Q1", "a;b");
    // Codes 1, 2, 1, 2, 1 alternate, so a selection shifted by one record would not match the
    // expected digits.
    studytest::SetCodes(*q1, {1, 2, 1, 2, 1});
    cardstest::CardStudy study;
    study.survey = &survey;
    cardstest::CardSheet sheet;
    ExternObject object(&sheet, "Carte.dll");
    object.study = &study;
    object.survey = &survey;
    // No profile anywhere: every record, so the text is empty.
    EXPECT_EQ(object.GetSelection(), "");
    object.profile.active = 1;
    object.profile.expression = "Q1 = 1";
    // The second and fourth records are refused; the accepted fifth is left out.
    EXPECT_EQ(object.GetSelection(), "1010");
    // WholeSample overrides the object's own profile even while that profile is active, so the
    // text is empty again.
    object.profileMode = ProfileObject::WholeSample;
    EXPECT_EQ(object.GetSelection(), "");
}

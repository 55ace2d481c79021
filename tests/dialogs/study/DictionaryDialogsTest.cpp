// The text and code dictionary editors of the computation rules.
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "SuiteResources.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/FileQuestions.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;

std::string DicUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Keeps the dictionary folder and the stop-word file in public members, so a test can set them
// directly and read back what a dialog stored. MakeShortPath drops the directories and keeps the
// file's name, whatever the folder is.
class DicSettings : public DictionarySettings
{
public:
    File GetDictionaryFolder() const override { return folder; }
    String GetStopWordFile() const override { return stopWords; }
    void SetStopWordFile(const String& file) override { stopWords = file; }
    File MakeShortPath(const File& path) const override { return path.GetName(); }
    File folder;
    String stopWords = "Mots-outils.dic";
};

// Answers every file question with the next queued path (cancel when none).
class DicChooser : public FileChooser
{
public:
    // With an empty queue it returns false and leaves the chosen file untouched, which is how a
    // cancelled question looks to the caller. Answers are used in the order they were pushed, one
    // for each question.
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        // The title is recorded before the queue is looked at, so a cancelled question leaves its
        // trace too and a test can check the exact list of questions asked.
        titles.push_back(DicUtf8(question.title));
        if (answers.empty())
            return false;
        *chosen = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<File> answers;
    std::vector<std::string> titles;
};

// Gives each test its own folder on disk, a fresh headless display and the two services the
// dialogs look up.
class DictionaryDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // The echo is switched off for the test and back on in TearDown, as this setting outlives
        // the fixture object.
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        // The test's name is part of the path, so two tests of this fixture never write into the
        // same folder.
        folder = std::filesystem::temp_directory_path() /
                 ("dictionary-dialogs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        settings.folder = File(folder.string().c_str());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // Binary mode keeps "\r\n" as two bytes on each platform, which the byte counts below rely on.
    // The temporary stream is closed at the end of its statement, so the file is complete before
    // its path is returned.
    File Write(const char* name, const std::string& bytes) const
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return File(path.string().c_str());
    }
    // Binary again, so that line ends are compared exactly as written. A file that cannot be
    // opened reads as an empty string.
    static std::string Read(const File& file)
    {
        std::ifstream in(file.GetText(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sets the text of box 12 and then sends EN_CHANGE by hand, so that the dialog's own change
    // handler runs as it would after typing.
    static void Type(Window& w, const char* text)
    {
        w.SetItemText(12, Literal(text));
        Driven<TextDictionaryDialog>::Click(w, 12, platform::EN_CHANGE);
    }

    std::filesystem::path folder;
    DicSettings settings;
    DicChooser chooser;
    // The scoped services hold the addresses of the settings and the chooser, so they are declared
    // after them: members are destroyed in reverse order, and the services go first.
    ScopedService<DictionarySettings> settingsService{&settings};
    ScopedService<FileChooser> chooserService{&chooser};
};

} // namespace

TEST_F(DictionaryDialogsTest, TextDictionaryShowsItsFirst32000BytesAndCountsDistinctWords)
{
    std::string lines;
    for (int n = 0; n < 4000; ++n)
        lines += "mot" + std::to_string(10000 + n) + "\r\n";
    const File big = Write("Grand.dic", lines);
    // 12 + 6 + 6 = 24 bytes, shown whole. "Vert" stands twice, once with a value after the equals
    // sign, and counts once, which gives 2 words.
    const File small = Write("Petit.dic", "Vert=Ecolo\r\nBleu\r\nVert\r\n");
    struct Case
    {
        File file;
        std::size_t shown;
        std::string count;
    };
    const Case cases[] = {{big, 32000, "(3200 mots(s))"}, {small, 24, "(2 mots(s))"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.GetText());
        Variant ignore(1);
        Variant mode(2);
        Variant file(String(c.file));
        Driven<TextDictionaryDialog> dialog(nullptr, ignore, mode, file);
        dialog.press = platform::IDCANCEL;
        std::size_t shown = 0;
        std::string label;
        dialog.step = [&](Window& w) {
            shown = static_cast<std::size_t>(w.GetItemText(12).GetLength());
            label = DicUtf8(w.GetItemText(11));
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NE(label.find(c.count), std::string::npos) << label;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // label begins with the path.
        EXPECT_EQ(label.rfind(c.file.GetText(), 0), 0u) << "the count line names the file";
        EXPECT_EQ(mode.ToInt(), 2) << "\"Sauf\" stays chosen";
        EXPECT_EQ(DicUtf8(file.ToString()), DicUtf8(String(c.file)));
    }
}

TEST_F(DictionaryDialogsTest, ClosingAsksToSaveAndCancelKeepsTheDialogOpen)
{
    Variant ignore;
    Variant mode(0);
    Variant file{String()};
    Driven<TextDictionaryDialog> dialog(nullptr, ignore, mode, file);
    const File created = File((folder / "Nouveau.dic").string().c_str());
    bool stayed = false;
    std::string sample;
    dialog.step = [&](Window& w) {
        EXPECT_EQ(w.GetCheckState(3), 2) << "objects that differ: indeterminate";
        w.CheckItem(6, true);
        Driven<TextDictionaryDialog>::Click(w, 6);
        Driven<TextDictionaryDialog>::Click(w, 9);
        sample = DicUtf8(w.GetItemText(12));
        Type(w, "Paix=Concorde\r\n");
        // The answer is queued before the click because the question is asked and answered while
        // the click is being handled.
        platform::QueueMessageBoxAnswer(platform::IDCANCEL);
        Driven<TextDictionaryDialog>::Click(w, platform::IDCANCEL);
        stayed = !platform::IsDialogEnded(w.GetHandle());
        EXPECT_EQ(DicUtf8(w.GetItemText(12)), "Paix=Concorde\r\n");
        // The dialog was opened without a file, so saving has to ask for one. The path is queued
        // only now: the first close, answered with Cancel, must not reach the file question.
        chooser.answers.push_back(created);
        platform::QueueMessageBoxAnswer(platform::IDYES);
        Driven<TextDictionaryDialog>::Click(w, platform::IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(sample, "Mot1\r\nMot2\r\n...\r\n") << "a new dictionary starts with the sample";
    EXPECT_EQ(Read(created), "Paix=Concorde\r\n") << "the text is written unchanged";
    // Exactly one title proves that neither the sample nor the cancelled close asked for a file.
    EXPECT_EQ(chooser.titles, (std::vector<std::string>{"Créer un dictionnaire"}));
    EXPECT_TRUE(ignore.IsEmpty()) << "an indeterminate box leaves the value empty";
    EXPECT_EQ(mode.ToInt(), 1) << "checked with \"Uniquement\"";
    EXPECT_EQ(DicUtf8(file.ToString()), DicUtf8(String(created)));
}

TEST_F(DictionaryDialogsTest, CodeDictionaryCountsDistinctCodesAfterItsHeaderOnceTheTimerFires)
{
    const File codes = Write("Codes.dic", "Code=Catégorie1=Catégorie2\r\n");
    Driven<CodeDictionaryDialog> dialog(codes, nullptr);
    dialog.press = platform::IDCANCEL;
    std::vector<std::string> counts;
    dialog.step = [&](Window& w) {
        counts.push_back(DicUtf8(w.GetItemText(11)));
        // The first line is the header and is not counted. Codes 12, 13 and 12 follow, so two
        // distinct codes are expected once the timer has fired.
        w.SetItemText(12, Literal("Code=A=B\r\n12=Douze=x\r\n13=Treize=y\r\n12=Encore=z\r\n"));
        Driven<CodeDictionaryDialog>::Click(w, 12, platform::EN_CHANGE);
        counts.push_back(DicUtf8(w.GetItemText(11)));
        (void)platform::SendMessage(w.GetHandle(), platform::WM_TIMER, 1, 0);
        counts.push_back(DicUtf8(w.GetItemText(11)));
        // Used by the close that follows this step: the text was changed, so the dialog asks
        // whether to save.
        platform::QueueMessageBoxAnswer(platform::IDNO);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_NE(counts[0].find("(0 code(s))"), std::string::npos) << counts[0];
    EXPECT_EQ(counts[1], counts[0]) << "the count waits for the pause";
    EXPECT_NE(counts[2].find("(2 code(s))"), std::string::npos) << counts[2];
    EXPECT_EQ(Read(codes), "Code=Catégorie1=Catégorie2\r\n") << "No: the file is unchanged";
    EXPECT_STREQ(dialog.GetFile().GetText(), codes.GetText());
}

TEST_F(DictionaryDialogsTest, AFileThatCannotBeWrittenKeepsTheChangesAndTheDialog)
{
    // The folder "absent" is never created, so opening the file for writing fails.
    const File blocked = File((folder / "absent" / "Codes.dic").string().c_str());
    Driven<CodeDictionaryDialog> dialog(blocked, nullptr);
    dialog.press = platform::IDCANCEL;
    bool stayed = false;
    dialog.step = [&](Window& w) {
        w.SetItemText(12, Literal("Code=A\r\n1=Un\r\n"));
        Driven<CodeDictionaryDialog>::Click(w, 12, platform::EN_CHANGE);
        platform::QueueMessageBoxAnswer(platform::IDYES);
        Driven<CodeDictionaryDialog>::Click(w, platform::IDCANCEL);
        stayed = !platform::IsDialogEnded(w.GetHandle());
        // The failed save left the dialog open and its text unsaved, so the final Cancel asks
        // again. Answering No this time lets the modal loop end.
        platform::QueueMessageBoxAnswer(platform::IDNO);
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(stayed) << "the failed save is said, and nothing is lost unknowingly";
    EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
}

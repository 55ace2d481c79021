/*
 * Checks how open and save dialogs are prepared and what is done with the answer, without showing
 * a window. ScriptedDialogs takes the place of the dialog runner: ChooseFileToOpen and
 * ChooseFileToSave pass it a request, which it records, and it returns the next queued answer.
 * Tests then look at the request, at the path and folder handed back, and at FileDialogs(), the
 * shared state holding the survey name, title, filter and export counter. The kind number decides
 * the title, filters and rules. The last tests cover pure name handling and the conversion
 * command.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <deque>

using namespace quorin;

namespace
{

// Answers the dialogs in turn and keeps what each was asked.
class ScriptedDialogs : public FileDialogRunner
{
public:
    struct Answer
    {
        std::string path; // empty: cancel
        int type = 1;
    };
    // The request is recorded before the answer is looked at, so cancelled dialogs can be examined
    // too. An empty queue counts as a cancel, and so does an answer with an empty path, which is
    // used up; in both cases the outputs stay untouched.
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        asked.push_back(request);
        if (answers.empty() || answers.front().path.empty())
        {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        *path = answers.front().path;
        *filterIndex = answers.front().type;
        // Removed only after its path and type have been copied, since front() refers to the entry
        // itself.
        answers.pop_front();
        return true;
    }
    std::deque<Answer> answers;
    std::vector<FileDialogRequest> asked;
};

class FileDialogsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The export counter and survey name outlive a call, so without this reset the proposed
        // names would depend on which tests ran before.
        FileDialogs() = FileDialogState();
    }
    ScriptedDialogs dialogs;
    // Must stay declared after dialogs: members are built in order and destroyed in reverse, so
    // the object it points to exists for as long as it does.
    ScopedService<FileDialogRunner> installed{&dialogs};
};

TEST_F(FileDialogsTest, OpenKind14StartsInTheProgramFolderThenWhereTheLastChoiceWas)
{
    const std::string survey = WriteFile("surveys/enquete.que", "Version=5001\r\n");
    // The first dialog chooses the survey and the second is cancelled.
    dialogs.answers = {{survey, 1}, {""}};
    std::string path, folder;
    ASSERT_EQ(ChooseFileToOpen(path, 14, folder), 1);
    ASSERT_FALSE(dialogs.asked.empty());
    // With an empty folder the dialog opens in the program folder. After a choice, folder holds
    // the file's directory without a trailing separator, and the next call starts there.
    EXPECT_EQ(dialogs.asked[0].startFolder, programFolder);
    EXPECT_EQ(dialogs.asked[0].title, LoadScreenString(94));
    EXPECT_TRUE(dialogs.asked[0].fileMustExist);
    EXPECT_EQ(path, survey);
    EXPECT_EQ(folder, root + "/surveys");
    EXPECT_EQ(FileDialogs().surveyName, "enquete");
    EXPECT_EQ(FileDialogs().chosenFilter, 1);

    EXPECT_EQ(ChooseFileToOpen(path, 14, folder), 0); // cancelled: both kept
    EXPECT_EQ(dialogs.asked[1].startFolder, root + "/surveys");
    EXPECT_EQ(path, survey);
}

TEST_F(FileDialogsTest, ADictionaryMayNotExistYetButALibraryMust)
{
    const std::string missing = root + "/nouveau.dic";
    // The same absent path is given to both dialogs, so the difference in outcome comes from the
    // kind.
    dialogs.answers = {{missing, 1}, {missing, 1}};
    std::string path, folder;
    EXPECT_EQ(ChooseFileToOpen(path, 16, folder), 1);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_FALSE(dialogs.asked[0].fileMustExist);
    EXPECT_EQ(path, missing);
    std::string library, libraryFolder = "/ailleurs";
    // The runner accepts the path, yet the result is 0: ChooseFileToOpen checks for itself that a
    // library exists and doesn't rely on the fileMustExist flag. The caller's path and folder keep
    // their values.
    EXPECT_EQ(ChooseFileToOpen(library, 15, libraryFolder), 0);
    EXPECT_TRUE(dialogs.asked[1].fileMustExist);
    EXPECT_EQ(library, "");
    EXPECT_EQ(libraryFolder, "/ailleurs");
}

TEST_F(FileDialogsTest, TheTextFormTypeWaitsForTheSurveyOpener)
{
    const std::string form = WriteFile("form.txt", "x");
    // Type 3 is the third filter entry. Choosing it raises a flag and stores the path aside, and
    // the survey name isn't taken from the file.
    dialogs.answers = {{form, 3}};
    std::string path, folder;
    ASSERT_EQ(ChooseFileToOpen(path, 14, folder), 1);
    EXPECT_TRUE(FileDialogs().textFormChosen);
    EXPECT_EQ(FileDialogs().textFormPath, form);
    EXPECT_EQ(FileDialogs().surveyName, "");
}

TEST_F(FileDialogsTest, SaveKind5PreselectsTheTypeOfTheName)
{
    struct Case
    {
        const char* name;
        int type;
    };
    // The extension is compared without regard to case, so X.BIB selects type 2. A name without
    // extension selects 3, and an extension such as txt falls back to 1.
    for (const Case& c : {Case{"X.BIB", 2}, Case{"dossier", 3}, Case{"enquete.que", 1}, Case{"a.txt", 1}})
    {
        SCOPED_TRACE(c.name);
        dialogs.asked.clear();
        std::string path = c.name, folder;
        // No answers are queued, so each of these dialogs is cancelled; the proposed name is still
        // in the recorded request.
        EXPECT_EQ(ChooseFileToSave(path, 5, folder), 0);
        EXPECT_EQ(path, ""); // cancel empties the path
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].filterIndex, c.type);
        EXPECT_EQ(dialogs.asked[0].fileName, c.name);
        EXPECT_TRUE(dialogs.asked[0].overwritePrompt);
    }
}

TEST_F(FileDialogsTest, ExportsProposeNumberedNames)
{
    std::string path, folder;
    // Without a survey name there is nothing to number, so a bare pattern is proposed.
    EXPECT_EQ(ChooseFileToSave(path, 7, folder), 0);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().fileName, "*.txt");
    FileDialogs().surveyName = "enquete";
    // Accepting enquete1.txt moves the number on to 2. The cancel that follows doesn't, so the
    // next export, though of another kind, still proposes 2: the counter is shared between kinds.
    dialogs.answers = {{root + "/enquete1.txt", 1}, {""}};
    EXPECT_EQ(ChooseFileToSave(path, 7, folder), 1);
    EXPECT_EQ(dialogs.asked.back().fileName, "enquete1.txt");
    EXPECT_EQ(folder, root);
    EXPECT_EQ(ChooseFileToSave(path, 7, folder), 0);
    EXPECT_EQ(dialogs.asked.back().fileName, "enquete2.txt");
    EXPECT_EQ(dialogs.asked.back().startFolder, root);
    EXPECT_EQ(ChooseFileToSave(path, 11, folder), 0);
    EXPECT_EQ(dialogs.asked.back().fileName, "enquete2.doc");
}

TEST_F(FileDialogsTest, DefaultExportNamesLeaveRoomForTheNumber)
{
    struct Case
    {
        const char* survey;
        int counter;
        const char* name;
    };
    // The name with its number is held to eight characters: number 1 leaves seven letters of
    // "satisfaction" and number 10 leaves six. The counter holds the last number used, so 9
    // proposes 10. A short name such as abc isn't padded.
    for (const Case& c : {Case{"satisfaction", 0, "satisfa1"}, Case{"satisfaction", 9, "satisf10"},
                          Case{"abc", 0, "abc1"}, Case{"", 3, "*"}})
    {
        SCOPED_TRACE(c.name);
        FileDialogs().surveyName = c.survey;
        FileDialogs().exportCounter = c.counter;
        EXPECT_EQ(DefaultExportName(), c.name);
    }
}

TEST_F(FileDialogsTest, ATypeChangeSwapsTheExtension)
{
    std::string filter;
    // The cases take their extensions from this filter text, so the test stops here if it can't be
    // found.
    ASSERT_TRUE(FindQuorinText(30, &filter));
    struct Case
    {
        const char* name;
        int type;
        const char* expected;
    };
    // The name is cut at its first dot, not its last, so a.b.c becomes a.txt. An empty name stays
    // empty and doesn't turn into a bare extension.
    const Case cases[] = {
        {"test.que", 3, "test.txt"}, {"test", 3, "test.txt"},  {"test.que", 2, "test.bib"},
        {"test.txt", 1, "test.txt"}, // the questionnaire type names no extension of its own
        {"", 3, ""},                 {"a.b.c", 3, "a.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        EXPECT_EQ(RenameForFileType(c.name, filter, c.type), c.expected);
    }
    // The extension is taken from the pattern in the description; *.* stands for any file and so
    // gives none.
    EXPECT_EQ(FileTypeExtension("Fichiers Texte(*.txt)"), "txt");
    EXPECT_EQ(FileTypeExtension("Tout Fichier(*.*)"), "");
}

TEST_F(FileDialogsTest, StartFoldersLoseTheirTrailingSeparatorExceptARoot)
{
    // A root keeps its separator because removing it changes the meaning: on Windows "C:" is the
    // current folder of the drive, and "/" would become empty.
    EXPECT_EQ(TrimStartFolder("C:\\"), "C:\\");
    EXPECT_EQ(TrimStartFolder("C:\\Enquetes\\"), "C:\\Enquetes");
    EXPECT_EQ(TrimStartFolder("/home/a/"), "/home/a");
    EXPECT_EQ(TrimStartFolder("/"), "/");
}

TEST_F(FileDialogsTest, KindsWithoutTextsUseTheCallersBuffers)
{
    // Kind 0 has no title or filter of its own, so the caller must set both here before the call.
    FileDialogs().title = "Titre";
    FileDialogs().filter = "Images(*.bmp)|*.bmp|";
    std::string path, folder;
    EXPECT_EQ(ChooseFileToOpen(path, 0, folder), 0);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().title, "Titre");
    EXPECT_EQ(dialogs.asked.back().filter, "Images(*.bmp)|*.bmp|");
}

// The conversion command asks with its own title and filter, and names the
// converted file after the one chosen.
TEST_F(FileDialogsTest, TheConversionCommandAsksForAQuestionnaireOrANewerSurvey)
{
    FileDialogs().title = "Titre";
    // One cancel is enough, because the request is recorded before the answer is read.
    dialogs.answers = {{""}};
    EXPECT_EQ(ConvertSurveyFormat(), 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "S\xE9lectionner le fichier que ou qvnx \xE0 convertir");
    EXPECT_EQ(dialogs.asked[0].filter, "Fichiers Quorin(*.qvnx;*.que)|*.qvnx;*.que|");
    EXPECT_EQ(FileDialogs().title, "Titre") << "the caller's title comes back";
    // A que extension in either case leads to hyp; other names end in qvnx, including one that
    // already does. The dot in the folder /e.d must not be mistaken for the start of an extension.
    const std::pair<const char*, const char*> targets[] = {
        {"/e/enquete.que", "/e/enquete.hyp"},
        {"/e/enquete.QUE", "/e/enquete.hyp"},
        {"/e/enquete.qvnx", "/e/enquete.qvnx"},
        {"/e/enquete.txt", "/e/enquete.qvnx"},
        {"/e.d/enquete", "/e.d/enquete.qvnx"},
    };
    for (const auto& [source, target] : targets)
        EXPECT_EQ(BridgeConversionTarget(source), target) << source;
}

} // namespace

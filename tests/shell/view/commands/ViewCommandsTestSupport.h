/*
 * Gives the view command tests a fixture in which property sheets, insertion and sheet dialogs,
 * page opening and group cards are doubles registered as services. A test fills in the replies,
 * puts objects on the sheet with the fixture's makers, then runs or updates a command by its
 * number. The doubles note what they were asked and reply from plain fields or a queue, so no
 * dialog waits for a user. The test then reads those notes, the objects on the sheet and the
 * number of undo snapshots. The insertion state is shared beyond one fixture and is reset before
 * each test.
 */
#pragma once

#include <optional>

#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/shell/view/ViewTestSupport.h"

#include "core/Service.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/TextBox.h"
#include "platform/framework/CommandTarget.h"
#include "sheets/groups/GroupCardServices.h"
#include "shell/app/DesktopServices.h"
#include "shell/view/ViewObjectProperties.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/insert/ViewInsertState.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "study/StudyServices.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace viewcmdtest
{

// Copies by the stored length, not up to a terminating null, so a null inside the text would be
// kept and would show in a comparison.
inline std::string Text(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

// Every property sheet opened, with its answer taken from a queue (false when empty).
class RecordingProperties : public ViewObjectProperties
{
public:
    struct Opened
    {
        unsigned kind;
        std::string page;
        std::string second;
    };
    // Goes through the two-page form so that both kinds of call land in one list, in call order. A
    // sheet opened this way is noted with an empty second page.
    bool Open(Sheet& sheet, unsigned kind, const String& page) override
    {
        return OpenWithSecond(sheet, kind, page, String());
    }
    bool OpenWithSecond(Sheet&, unsigned kind, const String& page, const String& second) override
    {
        // Noted before the answer is looked up, so a sheet that gets false is counted too.
        opened.push_back({kind, Text(page), Text(second)});
        if (answers.empty())
            return false;
        // True asks the launcher to show the sheet again. Answers {true, true, false} serve three
        // calls; a fourth finds the queue empty and gets false, which ends the repetition.
        const bool again = answers.front();
        answers.pop_front();
        return again;
    }
    std::vector<Opened> opened;
    std::deque<bool> answers;
};

// The file fields start empty, and the commands take an empty file as a cancelled choice. A test
// that wants an insertion sets the field first.
class RecordingInsertDialogs : public ViewInsertDialogs
{
public:
    // Touches no sheet: a command that gets this far leaves only the kind of insertion behind.
    bool RunInsertion(Sheet&, Insertion which) override
    {
        insertions.push_back(which);
        return false;
    }
    String AskImageFile(const String&) override { return imageFile; }
    // Shares its reply with AskImageFile, but only this one notes the call and the study.
    String ChoosePicture(const Study* study, bool fromPictureDialog) override
    {
        pictureAsks.push_back(fromPictureDialog);
        askedFor = study;
        return imageFile;
    }
    String ChooseShape(const Study* study) override
    {
        askedFor = study;
        return shapeFile;
    }
    String ChooseMedia(const Study* study, int kind) override
    {
        mediaKinds.push_back(kind);
        askedFor = study;
        return mediaFile;
    }
    bool AskAutomaticText(Sheet&, String&, bool&) override { return false; }
    String ChooseExternLibrary() override { return String(); }
    void ShowTip(const String& topic) override { tips.push_back(Text(topic)); }

    std::vector<Insertion> insertions;
    std::vector<int> mediaKinds;
    std::vector<bool> pictureAsks;
    // Overwritten by the picture, shape and media choosers alike, so it holds the study of the
    // last one asked.
    const Study* askedFor = nullptr;
    std::vector<std::string> tips;
    String imageFile;
    String shapeFile;
    String mediaFile;
};

class RecordingSheetDialogs : public ViewSheetDialogs
{
public:
    // The name comes in as the command's proposal and goes back unchanged. The placement is
    // written even when the answer is a refusal.
    bool AskDuplicate(Sheet&, String& name, int& placement) override
    {
        proposed = Text(name);
        placement = duplicatePlacement;
        return acceptDuplicate;
    }
    bool acceptDuplicate = false;
    int duplicatePlacement = 0;
    int RunSheetProperties(Sheet&, int page) override
    {
        openedOn.push_back(page);
        // A negative closeOn means closed on the page it was opened on: opened on 2, it returns 2
        // with closeOn at -1, and 0 with closeOn at 0.
        return closeOn < 0 ? page : closeOn;
    }
    String AskOpenFile(const String&, const String&) override { return openFile; }
    void ImportSheets(Study&, Sheet&, bool) override { ++imports; }
    bool EditNewInput(Sheet&) override { return acceptInput; }
    void EditQuestionStyle(Sheet&) override {}
    // The font dialog: the values it was opened on, then those it gives back (empty: cancelled).
    bool EditFont(FontValues& values) override
    {
        // Copied first, because the answer below overwrites the same values.
        fontOpenedOn = values;
        if (!fontAnswer)
            return false;
        values = *fontAnswer;
        return true;
    }
    FontValues fontOpenedOn;
    std::optional<FontValues> fontAnswer;

    std::string proposed;
    std::vector<int> openedOn;
    int closeOn = -1;
    String openFile;
    int imports = 0;
    bool acceptInput = true;
};

class RecordingOpener : public PageOpener
{
public:
    void Open(const File& file) override { opened.push_back(Text(file)); }
    std::vector<std::string> opened;
};

// Group cards made real; nodes made as real roots.
class PlainGroupCards : public GroupCardServices
{
public:
    std::unique_ptr<Object> MakeGroupCard(ObjectSheet& sheet, int) override
    {
        ++groupsMade;
        return std::make_unique<GroupObject>(&sheet);
    }
    void AddCardQuestions(Object&, const Object&, bool) override {}
    void AddQuestion(Object&, const String&, const StatisticRules&) override {}
    Strings GetQuestionNames(const Object&) const override { return Strings(); }
    String GetTitle(const Object&) const override { return String(); }
    bool GetHighlighting(const Object&) const override { return false; }
    void SetHighlighting(Object&, bool) override {}
    // Ignores the parent it is given; GetParentNode agrees by answering null for any node.
    std::unique_ptr<Object> MakeNode(ObjectSheet& sheet, Object*) override
    {
        ++nodesMade;
        return std::make_unique<NodeObject>(&sheet, nullptr);
    }
    Object* GetParentNode(const Object&) const override { return nullptr; }
    int groupsMade = 0;
    int nodesMade = 0;
};

// A view over a sheet of real cards with every dialog slot doubled.
class ViewCommandsTest : public viewtest::ViewTest
{
protected:
    void SetUp() override
    {
        viewtest::ViewTest::SetUp();
        // Without this, a count such as relationToolArmings would carry over from one test to the
        // next.
        GetViewInsertState() = ViewInsertState();
    }

    template <typename T, typename... Args>
    T* Attach(bool selected, Args&&... args)
    {
        auto made = std::make_unique<T>(&sheet, std::forward<Args>(args)...);
        // Taken before the move, which leaves the unique_ptr empty. The sheet owns the object from
        // then on, so the pointer is good only while the object stays there.
        T* object = made.get();
        sheet.AttachObject(std::move(made));
        object->SetSelected(selected);
        return object;
    }
    VariableObject* Variable(bool selected = true) { return Attach<VariableObject>(selected, String("Q1")); }
    GroupObject* Group(bool selected = true) { return Attach<GroupObject>(selected); }
    NodeObject* Node(bool selected = true) { return Attach<NodeObject>(selected, nullptr); }
    CompoundObject* Compound(bool selected = true) { return Attach<CompoundObject>(selected); }
    LegendObject* TextBox(bool selected = true) { return Attach<LegendObject>(selected, unsigned{KindTextBox}); }

    static int Get(const Object* object, int number) { return object->GetProperty(number).ToInt(); }
    static void Set(Object* object, int number, int value) { object->SetProperty(number, Variant(value)); }

    platform::CommandState Update(unsigned id)
    {
        platform::CommandState state(id, static_cast<platform::HWND>(nullptr));
        // Checks that the command is known to the update table, not that it is enabled; the caller
        // reads that from the returned state.
        EXPECT_TRUE(UpdateViewCommand(*view, id, state)) << id;
        return state;
    }
    // True means the command was handled, which includes one whose chooser was cancelled.
    void Run(unsigned id) { EXPECT_TRUE(RunViewCommand(*view, id)) << id; }
    int Snapshots() const { return view->GetUndoFiles().GetCount(); }

    cardstest::CardServices cardServices;
    RecordingProperties properties;
    RecordingInsertDialogs insertDialogs;
    RecordingSheetDialogs sheetDialogs;
    RecordingOpener opener;
    PlainGroupCards groupCards;
    // These hold pointers to the doubles above and must stay declared after them: members are
    // destroyed in reverse order, so each registration ends before its double does.
    ScopedService<ViewObjectProperties> propertiesService{&properties};
    ScopedService<ViewInsertDialogs> insertService{&insertDialogs};
    ScopedService<ViewSheetDialogs> sheetService{&sheetDialogs};
    ScopedService<PageOpener> openerService{&opener};
    ScopedService<GroupCardServices> groupService{&groupCards};
};

} // namespace viewcmdtest

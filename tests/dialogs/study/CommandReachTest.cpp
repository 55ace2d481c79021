// Every command the program's windows handle is sent by something a user
// reaches: a menu item (main menus and context menus), a toolbar button, a
// key, or a button of the window's own dialog template. A command that
// nothing sends is a dialog built and tested that no user can open.
#include "forms/dialogs/FormAppendDialog.h"
#include "forms/dialogs/FormModifyDialog.h"
#include "forms/dialogs/sheet/SheetDialog.h"
#include "forms/qview/QView.h"
#include "platform/win/Resources.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/app/ProgramValues.h"
#include "shell/app/WinApp.h"
#include "shell/bars/BarCommands.h"
#include "shell/frame/FrameWnd.h"
#include "shell/settings/Setup.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "shell/view/commands/ViewKeys.h"
#include "study/document/Document.h"
#include "study/document/DocumentAccelerators.h"
#include "SuiteResources.h"
#include "core/Service.h"
#include "tests/support/PlainStudySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Commands sent some other way than a menu, a bar or a key, each with why.
const std::map<unsigned, const char*> SentOtherwise = {
    {35074, "closes an embedded item active in place: this platform has no embedded items"},
    {35154, "inserts an embedded object: this platform has no embedded items"},
    {57857, "the links of embedded objects: this platform has no embedded items"},
    {33200, "a preset of the graph exploration (35141), whose style page chooses the mode"},
    {33234, "a preset of the graph exploration (35141), whose style page chooses the mode"},
    {33263, "a preset of the graph exploration (35141), whose style page chooses the mode"},
    {33204, "a preset of the graph exploration (35141), whose style page chooses the mode"},
    {33197, "another id of the exit command, whose menu item is 57665"},
    {33213, "another id of the exit command, whose menu item is 57665"},
    {33294, "another id of the exit command, whose menu item is 57665"},
    {33307, "another id of the reports command, whose menu item is 35101"},
    {33331, "another id of the new view command, whose menu item is 57648"},
    {33342, "the status text typed into a bar's edit box; the settings file holds it"},
    {33195, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {33274, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {33288, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {33305, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {33306, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {33318, "a bar control's do-nothing handler, which only keeps the control enabled"},
    {35109, "an update rule without a command: the paste-format look of 35110, which the menus send"},
};

// Ranges of ids, one per entry of a list: the recent studies, which the
// "Fichier" menus add after 35094 while the program runs, and "close this
// study" by its place among the open studies (35077 to 35092), which no
// menu lists: "Fermer l'étude" (57602) closes the active study.
bool IsRunTimeEntry(unsigned id) { return (id >= 35095 && id <= 35097) || (id >= 35077 && id <= 35092); }

void CollectMenu(const platform::MenuResource& menu, std::set<unsigned>& sent)
{
    for (int i = 0; i < menu.itemCount; ++i)
        if ((menu.items[i].flags & (platform::MF_POPUP | platform::MF_SEPARATOR)) == 0 && menu.items[i].id != 0)
            sent.insert(menu.items[i].id);
}

// Every menu of the program's resources: the frame's menus, the popups it
// inserts and the context menus of the sheets and of the page viewer.
std::set<unsigned> MenuCommands()
{
    std::set<unsigned> sent;
    const platform::ResourceBundle& bundle = resources::SuiteResources();
    for (int i = 0; i < bundle.menuCount; ++i)
        CollectMenu(bundle.menus[i], sent);
    return sent;
}

std::set<unsigned> BarAndKeyCommands()
{
    std::set<unsigned> sent;
    for (const std::vector<int>* bar :
         {&ApplicationBarCommands(), &QuestionnaireBarCommands(), &InsertionBarCommands(),
          &InsertionBarFormCommands(), &FormatBarCommands(), &GraphBarCommands(), &ImageBarCommands()})
        for (int id : *bar)
            if (id != 0)
                sent.insert(static_cast<unsigned>(id));
    for (const platform::ACCEL& key : GetFrameKeys())
        sent.insert(key.cmd);
    int count = 0;
    const platform::ACCEL* documentKeys = GetDocumentAccelerators(count);
    for (int i = 0; i < count; ++i)
        sent.insert(documentKeys[i].cmd);
    for (const ViewKey& key : GetViewKeys())
        sent.insert(key.command);
    return sent;
}

std::set<unsigned> TemplateControls(unsigned templateId)
{
    std::set<unsigned> controls;
    if (const platform::DialogTemplate* dialog = platform::FindDialogTemplate(platform::MAKEINTRESOURCE(templateId)))
        for (int i = 0; i < dialog->itemCount; ++i)
            controls.insert(static_cast<unsigned>(dialog->items[i].id));
    return controls;
}

// A view entry whose handler and argument are those of an entry that is sent
// does the same thing: the other id of a pair (a menu id and its twin).
bool TwinIsSent(const ViewCommand& entry, const std::set<unsigned>& sent)
{
    for (const ViewCommand& other : GetViewCommands())
        if (other.id != entry.id && other.run == entry.run && other.argument == entry.argument &&
            sent.contains(other.id))
            return true;
    return false;
}

class QuietSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 1; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

class CommandReachTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resources::RegisterSuiteResources();
        sent = MenuCommands();
        const std::set<unsigned> barsAndKeys = BarAndKeyCommands();
        sent.insert(barsAndKeys.begin(), barsAndKeys.end());
    }

    // The ids of a table that nothing sends, neither the senders given nor the list above.
    std::vector<unsigned> Unsent(const std::vector<platform::UINT>& table, const std::set<unsigned>& senders) const
    {
        std::vector<unsigned> unsent;
        for (platform::UINT id : table)
            if (!senders.contains(id) && !SentOtherwise.contains(id) && !IsRunTimeEntry(id))
                unsent.push_back(id);
        return unsent;
    }

    std::set<unsigned> sent;
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    QuietSheetSettings sheetSettings;
    ScopedService<SheetSettings> sheetSettingsService{&sheetSettings};
};

std::string Ids(const std::vector<unsigned>& ids)
{
    std::string text;
    for (unsigned id : ids)
        text += std::to_string(id) + " ";
    return text;
}

TEST_F(CommandReachTest, EveryCommandOfTheStudyWindowsIsSent)
{
    ::Setup setup;
    ProgramValues values;
    Document document;
    FrameWnd frame(setup, values);
    WinApp application({}, setup);
    QView editor(document);
    std::vector<platform::UINT> view;
    // Entries without a handler are held too: what a menu or bar would show of
    // them must be reachable, or the list above says why not.
    for (const ViewCommand& entry : GetViewCommands())
        if (!TwinIsSent(entry, sent))
            view.push_back(entry.id);
    const struct
    {
        const char* table;
        std::vector<platform::UINT> ids;
    } tables[] = {
        {"the study document", document.GetCommandIds()},
        {"the sheet view", view},
        {"the main frame", frame.GetCommandIds()},
        {"the application", application.GetCommandIds()},
        {"the questionnaire editor", editor.GetCommandIds()},
    };
    for (const auto& table : tables)
    {
        EXPECT_GT(table.ids.size(), 3u) << table.table;
        const std::vector<unsigned> unsent = Unsent(table.ids, sent);
        EXPECT_TRUE(unsent.empty()) << table.table << ": nothing sends " << Ids(unsent);
    }
}

// The form windows share the page viewer's table, whose commands are the
// buttons of their templates; OK and Cancel are also Enter, Escape and the
// close box.
TEST_F(CommandReachTest, EveryCommandOfTheFormWindowsIsOneOfTheirButtons)
{
    Document document;
    Sheet sheet(&document);
    SheetDialog viewer(sheet, 32883);
    FormAppendDialog append(sheet);
    FormModifyDialog modify(sheet);
    FormRecordDialog record(sheet, 0);
    std::set<unsigned> buttons = {platform::IDOK, platform::IDCANCEL};
    for (unsigned templateId : {32883u, 32814u, 32817u, 32819u})
    {
        const std::set<unsigned> controls = TemplateControls(templateId);
        EXPECT_FALSE(controls.empty()) << templateId;
        buttons.insert(controls.begin(), controls.end());
    }
    const struct
    {
        const char* window;
        const platform::CommandTarget& target;
    } windows[] = {
        {"the page viewer", viewer},
        {"the new observation band", append},
        {"the modification band", modify},
        {"an observation's band", record},
    };
    for (const auto& window : windows)
    {
        EXPECT_GT(window.target.GetCommandIds().size(), 3u) << window.window;
        const std::vector<unsigned> unsent = Unsent(window.target.GetCommandIds(), buttons);
        EXPECT_TRUE(unsent.empty()) << window.window << ": no button sends " << Ids(unsent);
    }
}

// The questionnaire editor's buttons and menu items that no window handles:
// the editor shows the questionnaire and changes nothing in it, and nothing
// says what creating, moving, copying or searching there would do.
const std::set<unsigned> EditorCommandsWithoutHandler = {35199, 35198, 35200, 35197, 35196, 35195, 35201,
                                                         35183, 35181, 35187, 35191, 35184, 35203, 35204};

// The other way round: what the frame's menus, the sheets' context menus and
// the toolbars offer is handled by a window, so that no item stays greyed.
TEST_F(CommandReachTest, EveryItemOfTheMenusAndBarsHasAHandler)
{
    ::Setup setup;
    ProgramValues values;
    Document document;
    FrameWnd frame(setup, values);
    WinApp application({}, setup);
    QView editor(document);
    std::set<unsigned> handled;
    for (const std::vector<platform::UINT>& ids : {document.GetCommandIds(), frame.GetCommandIds(),
                                                   application.GetCommandIds(), editor.GetCommandIds()})
        handled.insert(ids.begin(), ids.end());
    for (const ViewCommand& entry : GetViewCommands())
        handled.insert(entry.id);
    std::set<unsigned> offered = BarAndKeyCommands();
    std::vector<unsigned> menus = {32000, 32001, 33054, 33059, 33036, 33056, 33057};
    for (unsigned id = 33037; id <= 33049; ++id)
        menus.push_back(id);
    for (unsigned id : menus)
    {
        const platform::MenuResource* menu = platform::FindMenuResource(platform::MAKEINTRESOURCE(id));
        ASSERT_NE(menu, nullptr) << id;
        CollectMenu(*menu, offered);
    }
    std::vector<unsigned> unhandled;
    for (unsigned id : offered)
        if (!handled.contains(id) && !EditorCommandsWithoutHandler.contains(id))
            unhandled.push_back(id);
    EXPECT_TRUE(unhandled.empty()) << "offered, handled by no window: " << Ids(unhandled);
    for (unsigned id : EditorCommandsWithoutHandler)
        EXPECT_FALSE(handled.contains(id)) << id << " is handled now: take it off the list";
}

// The list of exceptions stays short and names only commands that exist and that nothing sends.
TEST_F(CommandReachTest, TheExceptionsAreFewAndReal)
{
    EXPECT_LE(SentOtherwise.size(), 20u);
    ::Setup setup;
    ProgramValues values;
    Document document;
    FrameWnd frame(setup, values);
    WinApp application({}, setup);
    std::set<unsigned> commands;
    for (const std::vector<platform::UINT>& ids :
         {document.GetCommandIds(), frame.GetCommandIds(), application.GetCommandIds()})
        commands.insert(ids.begin(), ids.end());
    for (const auto& [id, why] : SentOtherwise)
    {
        EXPECT_TRUE(FindViewCommand(id) != nullptr || commands.contains(id)) << id << " (" << why << ") is no command";
        EXPECT_FALSE(sent.contains(id)) << id << " is sent after all: take it off the list";
    }
}

} // namespace

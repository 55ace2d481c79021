/*
 * Opens the entry window on a headless display to check what a double click in the instruction box
 * opens and which font a tall table of numbers types in. A test queues its steps first;
 * RunEntryWindow then runs them while the window lives. The steps copy what they read into locals
 * of the test, and the checks on those locals come after the return.
 */
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include "analysis/document/entry/EntryWindow.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/Settings.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

class OpenedLinks : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class EntryWindowLinksTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Screen() casts the current display without a check, so the headless one has to be
        // installed before SetStallLimit is called or a step is queued.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Screen().SetStallLimit(5000);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(platform::HWND)> act)
    {
        // The active window is looked up when the step runs, since the entry window does not exist
        // yet when the step is queued.
        Screen().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    void Press(int id)
    {
        Step([id](platform::HWND w) {
            (void)platform::PostMessage(w, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
        });
    }

    OpenedLinks links;
    // Declared after links, so it is destroyed first and does not outlive the recorder it points
    // to.
    ScopedService<LinkOpener> linksInstalled{&links};
};

} // namespace

TEST_F(EntryWindowLinksTest, AClickOnTheInstructionsAddressOpensIt)
{
    AddQuestion({4, 1, 2, 2, 49, "N"});
    OpenSurvey();
    doc.Question(0).Attributs |= 128;
    doc.Question(0).Consigne.Set("Voir http://127.0.0.1:8080/aide.htm");
    bool readOnly = false;
    Step([&](platform::HWND w) {
        const platform::HWND box = platform::GetDlgItem(w, 8);
        // A failed assertion leaves only this lambda; the two presses queued below still run and
        // close the window.
        ASSERT_NE(box, nullptr);
        readOnly = (platform::GetWindowLongPtr(box, platform::GWL_STYLE) & platform::ES_READONLY) != 0;
        // A plain click does nothing; the double click opens the line's address.
        (void)platform::SendMessage(box, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(4, 4));
        // SendMessage returns once the box has handled the click, so the list can be checked at
        // once.
        EXPECT_TRUE(links.opened.empty());
        (void)platform::SendMessage(box, platform::WM_LBUTTONDBLCLK, 0, platform::MAKELPARAM(4, 4));
    });
    Press(26);
    Press(111);
    ASSERT_EQ(1, RunEntryWindow(doc, 0));
    EXPECT_TRUE(readOnly);
    // One entry, without the word Voir: only the address inside the line is passed on, and only by
    // the double click.
    EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1:8080/aide.htm"}, links.opened);
}

TEST_F(EntryWindowLinksTest, ATallTableOfNumbersTypesInTheSmallFont)
{
    for (int i = 0; i < 30; i++)
        AddQuestion({4, 1, 2, 2, 49, "N"});
    OpenSurvey();
    grouperec group;
    group.Type = 3;
    group.LibelleCourt.Set("Montants");
    group.NbCriteres = 30;
    for (int i = 0; i < 30; i++)
        group.Criteres[static_cast<std::size_t>(i)] = i;
    group.NbColonnes = 1;
    doc.questionnaire.groups.push_back(group);
    doc.questionnaire.GroupesActifs = 1;
    platform::HFONT field = nullptr;
    platform::HFONT entry = nullptr;
    int fieldHeight = 0;
    int width = 0;
    int digit = 0;
    Step([&](platform::HWND w) {
        // One column of 30 rows is taller than the window's answer area.
        platform::Rect area;
        GetDlgItemRect(w, 5, &area);
        // At 20 pixels a row the 30 rows need 600; the test means something only if the area is
        // lower than that.
        EXPECT_LT(area.Height(), 30 * 20);
        field = GetDlgItemFont(w, 5050);
        entry = GetDlgItemFont(w, 5000);
        // Read while the window lives: its fonts go with it.
        fieldHeight = field ? std::abs(field->Description().height) : 0;
        platform::Rect r;
        GetDlgItemRect(w, 5050, &r);
        width = r.Width();
        // DigitWidth: "8" in the small bold font (the questionnaire face, 8 points).
        platform::LogFont bold;
        bold.faceName = CurrentSettings().questionnaireFont.face.empty() ? std::string("Arial")
                                                                         : CurrentSettings().questionnaireFont.face;
        // Integer division gives -768 / 72 = -10; a negative height asks for the character height,
        // not the cell height.
        bold.height = -8 * 96 / 72;
        bold.weight = 700;
        const platform::FontHandle font = platform::CreateFontIndirect(bold);
        platform::HDC dc = platform::GetDC(w);
        ASSERT_NE(dc, nullptr);
        const platform::FontHandle previous = dc->SelectFont(font);
        digit = dc->GetTextExtent("8").cx;
        (void)dc->SelectFont(previous);
        (void)platform::ReleaseDC(w, dc);
    });
    Press(26);
    Press(111);
    ASSERT_EQ(1, RunEntryWindow(doc, 0));
    ASSERT_NE(field, nullptr);
    // The window's fonts are gone by now, so the two handles are only compared, not read.
    EXPECT_NE(field, entry);
    EXPECT_EQ(8 * 96 / 72, fieldHeight);
    ASSERT_GT(digit, 0);
    // Six digits of the bold font: a digit 6 pixels wide gives a field of 36.
    EXPECT_EQ((4 + 2) * digit, width);
}

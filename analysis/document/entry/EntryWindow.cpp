/*
 * Runs the dialog in which the answers of an observation are entered or changed, one questionnaire
 * page at a time. The answers and the current question live in the EntrySession inside
 * EntryWindowData; the window only mirrors them. Keys pass through EntryWindowFilter, and clicks
 * and control notices through EntryWindowProc; they update the session, after which
 * EntryWindowShowPage lays the page out again from the session's state. Edit fields are real
 * controls, whereas the title, category boxes and grid lines are painted on the dialog from
 * rectangles kept by the last layout, so painting and hit testing depend on a layout having run.
 * RunEntryWindow owns the data for the whole life of the dialog and does the closing work
 * afterwards.
 */
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"

#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/document/entry/coding/CodeListFile.h"
#include "analysis/document/entry/EntryBackup.h"
#include "analysis/document/entry/EntryGrids.h"
#include "analysis/document/entry/EntryKeyboard.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntrySession.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/document/entry/viewer/GoToDialog.h"
#include "analysis/document/entry/viewer/ImageWindow.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/settings/Settings.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int EntryWindowAnswerArea = 5;
constexpr int EntryWindowInstructions = 8;
constexpr int EntryWindowMessageLine = 4;
constexpr int EntryWindowCounter = 9;
// The fields 5000 to 5100 take the interface text colour.
constexpr int EntryLastColouredField = 5100;
constexpr int EntryWindowNextButton = 6;
constexpr int EntryWindowQuestionCombo = 21;
// A count, not a control id: the rank fields take the ids RankFieldId to RankFieldId + 14. The
// equal value of the go-to button below is an id and has no link with it.
constexpr int EntryWindowRankFields = 15;
constexpr int EntryWindowGoToButton = 15;
constexpr int EntryWindowIllustrateButton = 17;
constexpr int EntryWindowCodeFamilies = 29;
constexpr int EntryWindowAllCodes = 30;
constexpr int EntryWindowCodes = 40;
constexpr int EntryWindowPicturePlace = 50;
// Pixels added below a combo's rectangle when it is placed. The height given to a drop-down combo
// includes its dropped list, so without them the list would have no room to open.
constexpr int EntryWindowComboDrop = 200;
// A table of numbers has one field per question of its group: 5050 to 5304.
constexpr int EntryWindowNumberFields = 255;

// What the window holds while it is open.
struct EntryWindowData
{
    explicit EntryWindowData(SurveyDocument& d) : doc(d), session(d) {}
    SurveyDocument& doc;
    EntrySession session;
    // Null until WM_INITDIALOG stores the handle; the key filter lets messages through untouched
    // as long as it is null.
    HWND dialog = nullptr;
    // Set while the window writes its own fields: their change notices are no typing.
    bool filling = false;
    // In the order CreateEntryWindowFonts returns them: setting's size plain, setting's size bold,
    // 8 points plain, 8 points bold. The measurer and the painting index the same array, so
    // measured and drawn text agree.
    std::array<platform::FontHandle, 4> fonts;
    EntryMetrics metrics;
    // Its bottom is not fixed: EntryWindowShowInstructions moves it on each page to make room for
    // the instruction box, and a resize reads the whole rectangle again from the control.
    platform::Rect answerArea; // control 5's place in the client area
    std::string title;
    platform::Rect titleRect;
    // Entry k - 1 of its boxes belongs to category k, as categories are counted from 1 in the
    // session and in EntryWindowBoxAt.
    ClosedLayout closed;
    // Clicks are matched against the boxes only while this is set; a ranked page has category
    // labels too but is answered through its fields.
    bool closedPage = false;
    bool rankedPage = false;
    // On a battery the texts around the boxes come from gridTexts, so the painting leaves out the
    // usual category label beside each box.
    bool batteryPage = false;
    // Column and row labels of a grid page.
    std::vector<GridText> gridTexts;
    // Each entry is a segment from its left and top to its right and bottom, not an area to fill.
    std::vector<EntryRect> gridLines;
    bool gridSmallFonts = false;
    // Number fields made for tables of numbers beyond the template's one.
    int numberFields = 1;
    // The code question whose codes file fills the code aids (-1 none), and
    // whether they show on the current page.
    int codeListQuestion = -1;
    bool codeAidsShown = false;
    // A code question with a picture lists the picture folder's files in the
    // same combo and shows the field's picture; the picture last loaded.
    platform::HWND picture = nullptr;
    // The code aids and the picture aid fill the same combo, so whichever loads its list sets the
    // other's question back to -1. Otherwise a return to the earlier question would find the wrong
    // list and take it for its own.
    int pictureListQuestion = -1;
    bool pictureAidShown = false;
    std::string pictureName;
    std::string pictureFile;
    // The client size the controls were last laid out for (none before the
    // opening), and whether a page was shown yet.
    platform::Size laidOut{-1, -1};
    bool pageShown = false;
};

// Lets the layout functions measure text with the window's fonts without knowing about device
// contexts. It keeps references to the context and the fonts, so both must outlive it, and it
// leaves the last measured font selected in the context.
class EntryWindowMeasurer : public EntryMeasurer
{
public:
    EntryWindowMeasurer(platform::DeviceContext& context, const std::array<platform::FontHandle, 4>& f)
        : dc(context), fonts(f)
    {
    }
    int TextWidth(const std::string& text, int font) override
    {
        Select(font);
        return dc.GetTextExtent(text).cx;
    }
    int FontHeight(int font) override
    {
        Select(font);
        return dc.GetTextMetrics().height;
    }
    int AverageCharWidth(int font) override
    {
        Select(font);
        return dc.GetTextMetrics().aveCharWidth;
    }

private:
    // A font number outside 0 to 3 is brought to the nearest end, so 7 measures with font 3
    // instead of reading past the array.
    void Select(int font) { dc.SelectFont(fonts[static_cast<std::size_t>(std::clamp(font, 0, 3))]); }
    platform::DeviceContext& dc;
    const std::array<platform::FontHandle, 4>& fonts;
};

// Builds the four fonts from the questionnaire font setting. The two small ones keep its face and
// style but are fixed at 8 points, for pages whose layout asks for small fonts.
std::array<platform::FontHandle, 4> CreateEntryWindowFonts()
{
    const FontSetting& setting = CurrentSettings().questionnaireFont;
    auto make = [&setting](int points, bool bold) {
        platform::LogFont font;
        font.faceName = setting.face.empty() ? std::string("Arial") : setting.face;
        // Points become pixels at 96 per inch, with a floor of 6 points: 9 gives -9 * 96 / 72 =
        // -12, and 4 is raised to 6 and gives -8. The minus sign asks Windows for the character
        // height rather than the cell height.
        font.height = -std::max(6, points) * 96 / 72;
        font.italic = (setting.style & 1) != 0;
        // The condition groups as (bold or style bit 2), so a setting that is already bold makes
        // the plain fonts bold as well.
        font.weight = bold || (setting.style & 2) ? 700 : 400;
        font.underline = (setting.style & 4) != 0;
        font.strikeOut = (setting.style & 8) != 0;
        return platform::CreateFontIndirect(font);
    };
    return {make(setting.size, false), make(setting.size, true), make(8, false), make(8, true)};
}

// The shell's questionnaire fonts, the window's own while they are not made.
platform::HFONT EntryWindowFieldFont(const EntryWindowData& w)
{
    const platform::HFONT shared = GetSharedFont(SharedFont::Questionnaire);
    return shared != nullptr ? shared : w.fonts[EntryFontEntry].get();
}

platform::HFONT EntryWindowInstructionFont(const EntryWindowData& w)
{
    const platform::HFONT shared = GetSharedFont(SharedFont::QuestionnaireBold);
    return shared != nullptr ? shared : w.fonts[EntryFontTitle].get();
}

// The fields and code aids type in the entry font, the instruction box reads
// in the title font; fields made later get the entry font when made.
void EntryWindowSetControlFonts(const EntryWindowData& w)
{
    const platform::HFONT entry = EntryWindowFieldFont(w);
    // The range spans unused ids and number fields that have not been created yet, hence the check
    // for each control. Fields created later get their font in EntryWindowEnsureNumberFields.
    for (int id = RankFieldId; id <= NumberFieldId + EntryWindowNumberFields - 1; id++)
        if (platform::GetDlgItem(w.dialog, id) != nullptr)
            SetDlgItemFont(w.dialog, id, entry);
    for (int id : {TextFieldId, EntryWindowCodes, EntryWindowCodeFamilies})
        SetDlgItemFont(w.dialog, id, entry);
    SetDlgItemFont(w.dialog, EntryWindowInstructions, EntryWindowInstructionFont(w));
}

EntryRect ToEntryRect(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
platform::Rect ToWindowRect(const EntryRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Tells the fields that hold answers from the other controls. Both the change notices and the key
// filter rely on it, so a new kind of answer field has to be added here to be read and focused.
bool EntryWindowIsPageField(int id)
{
    return (id >= RankFieldId && id < RankFieldId + EntryWindowRankFields) ||
           (id >= NumberFieldId && id < NumberFieldId + EntryWindowNumberFields) || id == TextFieldId;
}

std::string EntryWindowItemText(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 32768);
    return text;
}

void EntryWindowSetText(EntryWindowData& w, int id, const std::string& text)
{
    // An unchanged text is not written again, because setting an edit's text sends its caret back
    // to the start and causes a change notice.
    if (EntryWindowItemText(w.dialog, id) == text)
        return;
    // The change notice arrives while SetDlgItemText is still running, so raising the flag around
    // the call is enough for EntryWindowCommand to ignore it.
    w.filling = true;
    platform::SetDlgItemText(w.dialog, id, text.c_str());
    w.filling = false;
}

// The fields typed in the controls go to the session before it validates.
void EntryWindowReadFields(EntryWindowData& w)
{
    // Updates only the fields the session already lists, and only from visible controls. A hidden
    // control may still hold the text of another page, so its entry keeps what the session has.
    for (auto& [id, text] : w.session.State().fields)
        if (platform::IsWindowVisible(platform::GetDlgItem(w.dialog, id)))
            text = EntryWindowItemText(w.dialog, id);
}

void EntryWindowPlaceField(EntryWindowData& w, int id, const EntryRect& r)
{
    MoveDlgItem(w.dialog, id, ToWindowRect(r));
}

// Questions whose group code falls in the 2000s, 3000s or 5000s are shown under their group's
// title, the short one if there is one. Others get their own title with a number counted from 1,
// so question index 4 begins with "5. ".
std::string EntryWindowTitleText(const SurveyDocument& doc, int q)
{
    const int family = QuestionGroupCode(doc, q) / 1000;
    if (GroupsOn(doc) && (family == 2 || family == 3 || family == 5))
    {
        const grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(QuestionGroup(doc, q))];
        const std::string shortName = group.LibelleCourt.Get();
        return shortName.empty() ? std::string(group.Libelle.Get()) : shortName;
    }
    return std::to_string(q + 1) + ". " + std::string(doc.Question(q).Libelle.Get());
}

// The fields of a table of numbers beyond the template's first one.
void EntryWindowEnsureNumberFields(EntryWindowData& w, int count)
{
    // Fields are made once and kept for later tables. With one field present and a count of 12,
    // this creates NumberFieldId + 1 to NumberFieldId + 11; the next table of 12 or fewer creates
    // nothing.
    for (int i = w.numberFields; i < std::min(count, EntryWindowNumberFields); i++)
    {
        const int id = NumberFieldId + i;
        if (platform::GetDlgItem(w.dialog, id) != nullptr)
            continue;
        // Created without WS_VISIBLE and with a placeholder size: the layout places the field and
        // EntryWindowShowFields shows it. For a child window the menu argument carries the control
        // id.
        HWND field = platform::CreateWindowEx(0, "Edit", "",
                                              platform::WS_CHILD | platform::WS_BORDER | platform::WS_TABSTOP |
                                                  platform::ES_AUTOHSCROLL,
                                              0, 0, 10, 10, w.dialog,
                                              reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(id)),
                                              nullptr, nullptr);
        if (field != nullptr)
            SetDlgItemFont(w.dialog, id, EntryWindowFieldFont(w));
    }
    // Never goes down, since EntryWindowShowFields uses it to hide the fields of a larger table
    // shown earlier.
    w.numberFields = std::max(w.numberFields, std::min(count, EntryWindowNumberFields));
}

// Kind 2 is a battery of scales, answered with boxes; other kinds are a table of numbers, answered
// in edit fields. Both leave their labels and lines in the same grid members, so one piece of
// painting code serves them.
void EntryWindowLayOutGrid(EntryWindowData& w, int kind, const EntryRect& area, EntryWindowMeasurer& measure)
{
    const int q = w.session.State().currentQuestion;
    if (kind == 2)
    {
        BatteryLayout b = LayoutScaleBattery(w.doc, q, area, measure, w.metrics);
        // The battery's boxes go where the ordinary category boxes go, which lets painting and
        // clicking treat them alike, numbered from 1 across the whole battery.
        w.closed.drawn = !b.boxes.empty();
        w.closed.smallFonts = b.smallFonts;
        w.closed.boxes = b.boxes;
        w.closedPage = w.batteryPage = true;
        w.gridTexts = b.headers;
        w.gridTexts.insert(w.gridTexts.end(), b.rowLabels.begin(), b.rowLabels.end());
        w.gridLines = b.lines;
        w.gridSmallFonts = b.smallFonts;
        return;
    }
    NumberTableLayout t = LayoutNumberTable(w.doc, q, area, measure, w.metrics);
    // The fields must exist before the loop below can place them. A table with more than 255
    // entries gets controls for the first 255 only.
    EntryWindowEnsureNumberFields(w, static_cast<int>(t.fields.size()));
    // A table too tall for the area types in the small font, in its narrower fields.
    const platform::HFONT font = t.smallFonts ? w.fonts[EntryFontSmall].get() : EntryWindowFieldFont(w);
    for (std::size_t i = 0; i < t.fields.size() && i < static_cast<std::size_t>(EntryWindowNumberFields); i++)
    {
        EntryWindowPlaceField(w, NumberFieldId + static_cast<int>(i), t.fields[i]);
        SetDlgItemFont(w.dialog, NumberFieldId + static_cast<int>(i), font);
    }
    w.gridTexts = t.headers;
    w.gridTexts.insert(w.gridTexts.end(), t.rowLabels.begin(), t.rowLabels.end());
    w.gridLines = t.lines;
    w.gridSmallFonts = t.smallFonts;
}

// The title at the top of the area; the area left for the answers.
EntryRect EntryWindowLayOutTitle(EntryWindowData& w, platform::DeviceContext& dc, int q)
{
    w.title = EntryWindowTitleText(w.doc, q);
    EntryRect area = ToEntryRect(w.answerArea);
    // Starts with no height; DT_CALCRECT draws nothing and only extends the rectangle to hold the
    // wrapped title. The full width of the area is then kept for drawing.
    platform::Rect measured{area.left, area.top, area.right, area.top};
    dc.SelectFont(w.fonts[EntryFontTitle]);
    dc.DrawText(w.title, measured, platform::DT_WORDBREAK | platform::DT_CALCRECT);
    w.titleRect = {area.left, area.top, area.right, measured.bottom};
    // Reserves at least three lines, so answers start at the same height for most titles. With a
    // line height of 16, a two-line title of 32 pixels still takes 48 + 8 = 56, while a four-line
    // one takes 64 + 8 = 72.
    area.top += std::max(3 * w.metrics.lineHeight, measured.bottom - measured.top) + 8;
    return area;
}

// A code question with a codes file (and no picture) offers its codes beside
// the field while entry controls are on; the file is read when the page's
// question changes.
void EntryWindowLayOutCodeAids(EntryWindowData& w, const EntryRect& field, const EntryRect& area)
{
    const int q = w.session.State().currentQuestion;
    const QuestionRecord& r = w.doc.Question(q);
    if (!EntryControlsOn(w.doc) || r.ImageAssociee != 0 || std::string(r.FichierCodes.Get()).empty())
        return;
    // The file is read once per question, not at each redraw. The question is noted before
    // loading, so a refused file is not tried again at every key either.
    if (w.codeListQuestion != q)
    {
        w.codeListQuestion = q;
        w.pictureListQuestion = -1;
        w.filling = true;
        const CodeListStatus status = LoadCodeListFile(r.FichierCodes.Get(), w.dialog, EntryWindowAllCodes,
                                                       EntryWindowCodes, EntryWindowCodeFamilies);
        w.filling = false;
        if (status == CodeListStatus::Refused)
        {
            // The file name replaces the first '#' of the text. The message goes into the
            // session's state and appears in this same pass, because the counters and message line
            // are filled after the layout.
            std::string text = EntryScreenText(10907);
            if (const std::size_t at = text.find('#'); at != std::string::npos)
                text.replace(at, 1, r.FichierCodes.Get());
            w.session.State().message = text;
            w.session.State().messageShown = true;
        }
    }
    // The full list feeds the filtered one beside the field. When it is empty there is nothing to
    // offer, and codeAidsShown stays false so that both aids remain hidden.
    if (GetListCount(w.dialog, EntryWindowAllCodes) == 0)
        return;
    const CodeAidsLayout aids = LayoutCodeAids(field, area, w.metrics);
    platform::Rect families = ToWindowRect(aids.families);
    families.bottom += EntryWindowComboDrop;
    MoveDlgItem(w.dialog, EntryWindowCodeFamilies, families);
    MoveDlgItem(w.dialog, EntryWindowCodes, ToWindowRect(aids.codes));
    w.codeAidsShown = true;
}

std::string EntryWindowFieldText(EntryWindowData& w)
{
    const auto& fields = w.session.State().fields;
    // Looks the entry up without creating it: a new key in the map would make
    // EntryWindowShowFields show a number field on a page that has none.
    const auto found = fields.find(NumberFieldId);
    return found != fields.end() ? found->second : std::string();
}

// The picture named in the field (looked up and loaded only when the name
// changes), and the combo's line of the file found.
void EntryWindowShowPicture(EntryWindowData& w)
{
    const std::string name = EntryWindowFieldText(w);
    // An empty pictureFile forces the lookup as well. That is the case after the combo has been
    // refilled for another question, and also while no file matches the name, so such a name is
    // looked up at each display.
    if (name != w.pictureName || w.pictureFile.empty())
    {
        w.pictureName = name;
        ViewerState state;
        state.status = ImageNoAnswer;
        // A name made only of spaces counts as no answer and is not looked up. The load below
        // still runs in that case, with the "no answer" status, so the previous picture does not
        // stay on screen.
        const bool found = name.find_first_not_of(' ') != std::string::npos && BuildImagePath(w.doc, state, name);
        w.pictureFile = found ? std::filesystem::path(state.picturePath).filename().string() : std::string();
        LoadImageIntoWindow(w.picture, state);
    }
    // Stays at -1 when the field names no file of the list, so the combo does not go on showing an
    // earlier choice.
    int line = -1;
    for (int i = 0; i < GetComboCount(w.dialog, EntryWindowCodeFamilies) && !w.pictureFile.empty(); i++)
    {
        std::string item;
        GetComboItemText(w.dialog, EntryWindowCodeFamilies, i, &item);
        if (item == w.pictureFile)
            line = i;
    }
    w.filling = true;
    (void)SetComboSelection(w.dialog, EntryWindowCodeFamilies, line);
    w.filling = false;
}

// A code question with a picture offers the picture folder's BMP files beside
// the field while entry controls are on, and shows the picture of the field.
void EntryWindowLayOutPictureAid(EntryWindowData& w, const EntryRect& field, const EntryRect& area)
{
    const int q = w.session.State().currentQuestion;
    if (!EntryControlsOn(w.doc) || w.picture == nullptr)
        return;
    if (w.pictureListQuestion != q)
    {
        w.pictureListQuestion = q;
        w.codeListQuestion = -1;
        // Makes EntryWindowShowPicture load again even if the new question's field holds the same
        // name as the previous one.
        w.pictureFile.clear();
        w.filling = true;
        ClearCombo(w.dialog, EntryWindowCodeFamilies);
        for (const std::string& name : ListImageFiles(w.doc))
            AddComboString(w.dialog, EntryWindowCodeFamilies, name);
        w.filling = false;
    }
    // The picture aid borrows the layout of the code aids but uses only its combo rectangle.
    platform::Rect families = ToWindowRect(LayoutCodeAids(field, area, w.metrics).families);
    families.bottom += EntryWindowComboDrop;
    MoveDlgItem(w.dialog, EntryWindowCodeFamilies, families);
    EntryWindowShowPicture(w);
    w.pictureAidShown = true;
}

// Chooses the layout from the question and resets what the previous page left behind, since
// painting and clicks use these members without checking which page they came from. The area comes
// by value because ranked and specify pages cut off a part of it for their fields.
void EntryWindowLayOutFields(EntryWindowData& w, EntryRect area, EntryWindowMeasurer& measure)
{
    const int q = w.session.State().currentQuestion;
    const QuestionRecord& r = w.doc.Question(q);
    const EntryMetrics& m = w.metrics;
    w.closedPage = r.Type == 1 || r.Type == 2 || r.Type == 5;
    w.rankedPage = r.Type == 3;
    w.batteryPage = false;
    w.codeAidsShown = false;
    w.pictureAidShown = false;
    w.closed = ClosedLayout();
    w.gridTexts.clear();
    w.gridLines.clear();
    // Grids come before the question's own type: a question of type 1 inside a battery is laid out
    // as a battery. The flags set above are cleared first, and a battery then sets closedPage
    // again itself.
    if (const int grid = EntryGridKind(w.doc, q); grid != 0)
    {
        w.closedPage = w.rankedPage = false;
        EntryWindowLayOutGrid(w, grid, area, measure);
        return;
    }
    if (r.Type == 3)
    {
        // Room for three characters, or four from 10 categories on. With 12 categories and
        // characters of 7 pixels the width is 4 * 7 + 10 = 38, so the fields start 10, 58 and 106
        // pixels into the area.
        const int width = (r.NbModalites >= 10 ? 4 : 3) * m.charWidth + 10;
        for (int k = 0; k < std::min(r.MaxReponses, EntryWindowRankFields); k++)
        {
            const int left = area.left + 10 + k * (width + 10);
            EntryWindowPlaceField(w, RankFieldId + k, {left, area.top, left + width, area.top + m.fieldHeight});
        }
        // The category labels of a ranked question start below the row of fields.
        area.top += m.fieldHeight + 10;
    }
    if (HasSpecifyText(w.doc, q))
    {
        // Keeps a strip at the bottom for the specify field before the categories are laid out:
        // with a field height of 24 it is 2 * 19 = 38 pixels. The field is then placed from the
        // finished category layout.
        area.bottom -= 2 * (m.fieldHeight - 5);
        w.closed = LayoutClosedCategories(w.doc, q, area, measure);
        EntryWindowPlaceField(w, TextFieldId, LayoutSpecifyField(w.closed, area, m));
        return;
    }
    if (w.closedPage || w.rankedPage)
        w.closed = LayoutClosedCategories(w.doc, q, area, measure);
    else if (r.Type == 6)
        EntryWindowPlaceField(w, TextFieldId, LayoutTextField(w.doc, q, area, m));
    else
    {
        // One character more than the field's width plus a margin: 5 characters of 7 pixels give 7
        // * 6 + 10 = 52. The right edge is then held 10 pixels inside the area, so a wide field is
        // shortened rather than cut off.
        const int width = m.charWidth * (GetFieldWidth(w.doc, q) + 1) + 10;
        const int right = std::min(area.left + 10 + width, area.right - 10);
        const EntryRect field{area.left + 10, area.top, right, area.top + m.fieldHeight};
        EntryWindowPlaceField(w, NumberFieldId, field);
        if (r.Type == 7 && r.ImageAssociee != 0)
            EntryWindowLayOutPictureAid(w, field, area);
        else if (r.Type == 7)
            EntryWindowLayOutCodeAids(w, field, area);
    }
}

// Has to run before the title and the answers are laid out, because it decides where the answer
// area ends.
void EntryWindowShowInstructions(EntryWindowData& w)
{
    const int q = w.session.State().currentQuestion;
    const QuestionRecord& r = w.doc.Question(q);
    // The user's own instruction when bit 128 says so, else the automatic one.
    std::string text = (r.Attributs & 128) ? std::string(r.Consigne.Get()) : BuildQuestionInstructions(w.doc, q, 15);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Trims blanks and line breaks at both ends; a text made only of them becomes empty, which the
    // box layout receives as no instruction.
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    EntryWindowSetText(w, EntryWindowInstructions, text);
    // The box grows upwards from its bottom; the answers take what it leaves.
    platform::Rect place;
    GetDlgItemRect(w.dialog, EntryWindowInstructions, &place);
    const InstructionBoxLayout box = LayoutInstructionBox(text, ToEntryRect(place), w.metrics);
    MoveDlgItem(w.dialog, EntryWindowInstructions, ToWindowRect(box.box));
    (void)ShowDlgItemIf(w.dialog, EntryWindowInstructions, box.shown);
    // A tall instruction box can push the limit above the top of the area; the area then becomes
    // empty instead of upside down.
    w.answerArea.bottom = std::max(w.answerArea.top, box.areaBottom);
    MoveDlgItem(w.dialog, EntryWindowAnswerArea, w.answerArea);
}

// Which fields the page shows, with their texts.
void EntryWindowShowFields(EntryWindowData& w)
{
    EntryState& state = w.session.State();
    const bool specifyPage = HasSpecifyText(w.doc, state.currentQuestion);
    // Everything is hidden first and only the fields listed by the session are shown again, so
    // nothing remains from the previous page whatever its type was.
    for (int k = 0; k < EntryWindowRankFields; k++)
        platform::ShowWindow(platform::GetDlgItem(w.dialog, RankFieldId + k), platform::SW_HIDE);
    for (int i = 0; i < w.numberFields; i++)
        platform::ShowWindow(platform::GetDlgItem(w.dialog, NumberFieldId + i), platform::SW_HIDE);
    platform::ShowWindow(platform::GetDlgItem(w.dialog, TextFieldId), platform::SW_HIDE);
    (void)ShowDlgItemIf(w.dialog, EntryWindowCodeFamilies, w.codeAidsShown || w.pictureAidShown);
    (void)ShowDlgItemIf(w.dialog, EntryWindowCodes, w.codeAidsShown);
    if (w.picture != nullptr)
        platform::ShowWindow(w.picture, w.pictureAidShown ? platform::SW_SHOW : platform::SW_HIDE);
    const bool readOnly = w.session.FieldsReadOnly();
    for (const auto& [id, text] : state.fields)
    {
        HWND field = platform::GetDlgItem(w.dialog, id);
        if (field == nullptr)
            continue;
        // The text is set before the field is shown, so the previous page's answer does not appear
        // in it.
        EntryWindowSetText(w, id, text);
        platform::SendMessage(field, platform::EM_SETREADONLY, readOnly ? 1 : 0, 0);
        // On a page with a specify text, the text field stays hidden until the session says it is
        // wanted; its text is kept up to date meanwhile.
        const bool shown = id != TextFieldId || !specifyPage || state.specifyFieldShown;
        platform::ShowWindow(field, shown ? platform::SW_SHOW : platform::SW_HIDE);
    }
}

void EntryWindowFocus(EntryWindowData& w)
{
    const int id = w.session.FocusedField();
    HWND field = id != 0 ? platform::GetDlgItem(w.dialog, id) : nullptr;
    // A page without a field, or whose field is hidden, gives the focus to the Next button. The
    // focus must stay in the window, since the key filter only looks at messages sent to it or its
    // children.
    if (field == nullptr || !platform::IsWindowVisible(field))
        field = platform::GetDlgItem(w.dialog, EntryWindowNextButton);
    platform::SetFocus(field);
    // A start of -1 removes the selection, so the next character typed does not replace the whole
    // answer.
    if (id != 0 && field == platform::GetDlgItem(w.dialog, id))
        platform::SendMessage(field, platform::EM_SETSEL, static_cast<platform::WPARAM>(-1), -1);
}

void EntryWindowShowCounters(EntryWindowData& w)
{
    const EntryState& state = w.session.State();
    EntryWindowSetText(w, EntryWindowCounter, w.session.ObservationCounterText());
    EntryWindowSetText(w, 10, w.session.QuestionCounterText());
    platform::SetDlgItemText(w.dialog, EntryWindowNextButton, w.session.NextButtonCaption().c_str());
    // The line is emptied as well as hidden, so an old message cannot come back with a later one.
    EntryWindowSetText(w, EntryWindowMessageLine, state.messageShown ? state.message : std::string());
    platform::ShowWindow(platform::GetDlgItem(w.dialog, EntryWindowMessageLine),
                         state.messageShown ? platform::SW_SHOW : platform::SW_HIDE);
    // The combo is filled only in modify mode. Its lines follow the question order, so the
    // question index is also the line number.
    if (state.modifyMode)
        (void)SetComboSelection(w.dialog, EntryWindowQuestionCombo, state.currentQuestion);
}

// Shows the session's page: layout, fields, counters, focus.
void EntryWindowShowPage(EntryWindowData& w, bool focus)
{
    // A session that has ended has no current page to lay out.
    if (w.session.Ended())
        return;
    auto dc = platform::DeviceContext::CreateScreen();
    EntryWindowMeasurer measure(*dc, w.fonts);
    // The steps depend on their order: the metrics serve every later layout, the instructions fix
    // the bottom of the answer area, the title fixes its top, and the fields fill what is left.
    // Counters come last because laying out the code aids may set a message.
    w.metrics = MeasureEntryFonts(measure);
    EntryWindowShowInstructions(w);
    EntryRect area = EntryWindowLayOutTitle(w, *dc, w.session.State().currentQuestion);
    EntryWindowLayOutFields(w, area, measure);
    EntryWindowShowFields(w);
    EntryWindowShowCounters(w);
    // Callers pass false after a click, a digit or a resize, where moving the focus would take the
    // caret away from where the user left it.
    if (focus)
        EntryWindowFocus(w);
    // Title, boxes and grid are painted rather than controls, so the whole client area is erased
    // and drawn again.
    platform::InvalidateRect(w.dialog, nullptr, true);
}

// A question with several answers gets squares marked with a cross, one with a single answer gets
// circles marked with a dot.
void EntryWindowDrawBox(platform::DeviceContext& dc, const EntryRect& r, bool multiple, bool checked)
{
    // At least 2 pixels and rounded up to an even number, so that the mark can sit in the middle:
    // a height of 13 gives a side of 14.
    int side = std::max(2, r.bottom - r.top);
    if (side % 2)
        side++;
    // The marks of a checked box in the interface text colour.
    const platform::ColorRef text = GetPaletteColor(-1);
    dc.SelectBrush(platform::CreateSolidBrush(platform::GetSysColor(platform::COLOR_WINDOW)));
    dc.SelectPen(platform::CreatePen(0, 1, text));
    if (multiple)
    {
        dc.Rectangle(r.left, r.top, r.left + side, r.top + side);
        if (!checked)
            return;
        dc.SelectPen(platform::CreatePen(0, 2, text));
        dc.MoveTo(r.left + 1, r.top + 1);
        dc.LineTo(r.left + side - 1, r.top + side - 1);
        dc.MoveTo(r.left + side - 1, r.top + 1);
        dc.LineTo(r.left + 1, r.top + side - 1);
        return;
    }
    dc.Ellipse(r.left, r.top, r.left + side, r.top + side);
    if (!checked)
        return;
    // A quarter of the side is left free all round: for a side of 14 the inset is 3, and the dot
    // spans 3 to 11.
    const int inset = side / 4;
    dc.SelectBrush(platform::CreateSolidBrush(text));
    dc.Ellipse(r.left + inset, r.top + inset, r.left + side - inset, r.top + side - inset);
}

void EntryWindowPaint(EntryWindowData& w)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(w.dialog, &paint);
    // Without a device context nothing was begun, so there is nothing to end either.
    if (dc == nullptr)
        return;
    dc->SetBkMode(platform::TRANSPARENT);
    // The title in the interface text colour, the answers in the window's.
    dc->SetTextColor(GetPaletteColor(-1));
    dc->SelectFont(w.fonts[EntryFontTitle]);
    platform::Rect title = w.titleRect;
    dc->DrawText(w.title, title, platform::DT_WORDBREAK);
    dc->SetTextColor(platform::GetSysColor(platform::COLOR_WINDOWTEXT));
    const int q = w.session.State().currentQuestion;
    if (w.closed.drawn && q >= 0 && q < w.doc.QuestionCount())
    {
        const QuestionRecord& r = w.doc.Question(q);
        const auto& boxes = w.session.State().entry.boxes;
        dc->SelectFont(w.fonts[w.closed.smallFonts ? EntryFontSmall : EntryFontEntry]);
        // Counts from 1 because the session's boxes are indexed by category, with the layout's
        // rectangle one place lower. A category beyond the session's array is drawn unchecked.
        for (std::size_t k = 1; k <= w.closed.boxes.size(); k++)
        {
            const EntryRect& box = w.closed.boxes[k - 1];
            const int side = box.bottom - box.top;
            // A ranked page draws no boxes, only labels: the answers are typed as ranks in the
            // fields above them.
            if (!w.rankedPage)
                EntryWindowDrawBox(*dc, box, r.MaxReponses > 1, k < boxes.size() && boxes[k].checked != 0);
            if (!w.batteryPage)
                dc->TextOut(box.left + side + 5, box.top, FormatCategoryItem(w.doc, q, static_cast<int>(k)));
        }
    }
    dc->SelectFont(w.fonts[w.gridSmallFonts ? EntryFontSmall : EntryFontEntry]);
    for (const GridText& cell : w.gridTexts)
    {
        platform::Rect place = ToWindowRect(cell.rect);
        dc->DrawText(cell.text, place, platform::DT_WORDBREAK | (cell.centred ? platform::DT_CENTER : 0));
    }
    // The grid's lines in the secondary interface colour.
    dc->SelectPen(platform::CreatePen(0, 1, GetPaletteColor(-10)));
    for (const EntryRect& line : w.gridLines)
    {
        dc->MoveTo(line.left, line.top);
        dc->LineTo(line.right, line.bottom);
    }
    (void)platform::EndPaint(w.dialog, &paint);
}

// The category box under a click (from 1), 0 none.
int EntryWindowBoxAt(const EntryWindowData& w, int x, int y)
{
    if (!w.closedPage)
        return 0;
    for (std::size_t k = 0; k < w.closed.boxes.size(); k++)
    {
        const EntryRect& r = w.closed.boxes[k];
        // Left and top belong to the box, right and bottom do not, so two boxes that touch never
        // claim the same point.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

// Lists all questions in document order. The order matters: the line chosen is passed to the
// session as a question index, and the current question's index selects the line.
void EntryWindowFillQuestionCombo(EntryWindowData& w)
{
    std::vector<int> every(static_cast<std::size_t>(w.doc.QuestionCount()));
    for (int q = 0; q < w.doc.QuestionCount(); q++)
        every[static_cast<std::size_t>(q)] = q;
    (void)MakeQuestionCombo(w.doc, w.dialog, EntryWindowQuestionCombo, every);
}

void EntryWindowPlace(EntryWindowData& w)
{
    // Over the main window's client area, as the entry covers it.
    HWND main = MainWindow();
    if (main != nullptr && platform::IsWindowVisible(main))
    {
        platform::Rect client;
        platform::GetClientRect(main, &client);
        platform::Point origin{client.left, client.top};
        platform::MapWindowPoints(main, nullptr, &origin, 1);
        // Starts 20 pixels above the client area and ends one pixel past its right and bottom
        // edges. A client area of 800 by 600 at (100, 120) gives a window at (100, 100) of 801 by
        // 621. The move itself sends WM_SIZE, which brings EntryWindowFollowSize into play.
        platform::MoveWindow(w.dialog, origin.x, origin.y - 20, client.right - client.left + 1,
                             client.bottom - client.top + 21, false);
    }
    GetDlgItemRect(w.dialog, EntryWindowAnswerArea, &w.answerArea);
}

// The controls follow the client area's growth since the last layout; the
// picture window keeps to control 50 and the page is laid out again.
void EntryWindowFollowSize(EntryWindowData& w)
{
    // Before EntryWindowInit has recorded a size there is nothing to compare with, and sizes
    // received until then are ignored.
    if (w.laidOut.cx < 0)
        return;
    platform::Rect client;
    platform::GetClientRect(w.dialog, &client);
    const int dx = client.Width() - w.laidOut.cx;
    const int dy = client.Height() - w.laidOut.cy;
    // Recorded at once, so each later growth is counted from this size; going from 600 to 800
    // pixels wide gives dx = 200 here and 0 for a repeated notice.
    w.laidOut = {client.Width(), client.Height()};
    if (dx == 0 && dy == 0)
        return;
    // Covers the template's ordinary controls. The number fields have ids from 5050 on and are
    // placed afresh by the page layout instead.
    for (int id = 1; id <= 400; id++)
    {
        const EntryControlGrowth growth = EntryControlGrowthOf(id);
        if (!(growth.right || growth.down || growth.wider || growth.taller) ||
            platform::GetDlgItem(w.dialog, id) == nullptr)
            continue;
        platform::Rect r;
        GetDlgItemRect(w.dialog, id, &r);
        MoveDlgItem(w.dialog, id, ToWindowRect(GrowEntryControl(ToEntryRect(r), growth, dx, dy)));
    }
    GetDlgItemRect(w.dialog, EntryWindowAnswerArea, &w.answerArea);
    if (w.picture != nullptr)
    {
        platform::Rect r;
        GetDlgItemRect(w.dialog, EntryWindowPicturePlace, &r);
        platform::MoveWindow(w.picture, r.left, r.top, r.Width(), r.Height(), true);
    }
    // The first resize comes from EntryWindowPlace, before the picture window and the question
    // combo are ready, so the page waits for the end of the opening.
    if (w.pageShown)
        EntryWindowShowPage(w, false);
}

// Called once the session has ended. The timer stops first so that no further tick reaches the
// finished session while the dialog closes.
void EntryWindowEnd(EntryWindowData& w)
{
    platform::KillTimer(w.dialog, EntryDigitTimerId);
    platform::EndDialog(w.dialog, 1);
}

void EntryWindowInit(EntryWindowData& w)
{
    w.fonts = CreateEntryWindowFonts();
    // The template's controls are laid out for its own size.
    platform::Rect client;
    platform::GetClientRect(w.dialog, &client);
    // Must come before EntryWindowPlace: the resize done there is measured against this size, and
    // the controls would otherwise stay where the template put them.
    w.laidOut = {client.Width(), client.Height()};
    EntryWindowPlace(w);
    w.picture = CreateImageWindow(w.dialog, EntryWindowPicturePlace);
    if (w.picture != nullptr)
        platform::ShowWindow(w.picture, platform::SW_HIDE);
    // Each tick goes to the session's Tick through WM_TIMER, and the timer runs until
    // EntryWindowEnd.
    platform::SetTimer(w.dialog, EntryDigitTimerId, EntryDigitTimerMs, nullptr);
    if (w.session.State().modifyMode)
        EntryWindowFillQuestionCombo(w);
    EntryWindowSetControlFonts(w);
    // The addresses of the instruction box open in the browser.
    SubclassLinkEdit(w.dialog, EntryWindowInstructions);
    // The text illustration is the text analysis's: greyed without it.
    if (platform::GetDlgItem(w.dialog, EntryWindowIllustrateButton) != nullptr)
        (void)EnableDlgItemIf(w.dialog, EntryWindowIllustrateButton, Service<TextIllustration>::Find() != nullptr);
    EntryWindowShowPage(w, true);
    w.pageShown = true;
}

// A text the code aids type into the field, as if typed there.
void EntryWindowTypeCode(EntryWindowData& w, const std::string& text)
{
    // The session is written directly because EntryWindowSetText silences the change notice that
    // would normally do it. Without the changed mark the observation would look untouched.
    EntryState& state = w.session.State();
    state.fields[NumberFieldId] = text;
    state.observationChanged = true;
    EntryWindowSetText(w, NumberFieldId, text);
}

// A picture chosen becomes the field's text, its name without extension,
// unless the answers may only be consulted; its picture shows.
void EntryWindowChoosePicture(EntryWindowData& w)
{
    const int line = GetComboSelection(w.dialog, EntryWindowCodeFamilies);
    if (line >= 0 && !w.session.FieldsReadOnly())
    {
        std::string name;
        GetComboItemText(w.dialog, EntryWindowCodeFamilies, line, &name);
        // Only the last extension goes: "plan.v2.bmp" becomes "plan.v2", and a name without a dot
        // is kept whole.
        EntryWindowTypeCode(w, name.substr(0, name.find_last_of('.')));
    }
    // Also done when nothing was typed, which puts the combo back on the picture the field really
    // names when the answers are read-only.
    EntryWindowShowPicture(w);
}

// A family chosen shows its codes; a code double-clicked (its line up to the
// first tab, '/' or '=') becomes the field's text.
void EntryWindowCodeAidCommand(EntryWindowData& w, int id, unsigned code)
{
    // One combo serves two aids, so the page's flag decides whether the chosen line is a picture
    // or a family of codes.
    if (id == EntryWindowCodeFamilies && code == platform::CBN_SELCHANGE && w.pictureAidShown)
    {
        EntryWindowChoosePicture(w);
        return;
    }
    if (id == EntryWindowCodeFamilies && code == platform::CBN_SELCHANGE)
        FilterCodeListByLevel(w.dialog, EntryWindowCodeFamilies, EntryWindowAllCodes, EntryWindowCodes);
    const int line = GetListSelection(w.dialog, EntryWindowCodes);
    if (id != EntryWindowCodes || code != platform::LBN_DBLCLK || w.session.FieldsReadOnly() || line < 0)
        return;
    std::string text;
    GetListItemText(w.dialog, EntryWindowCodes, line, &text);
    // A line "0123", tab, "Town" types 0123; a line with none of the three separators is typed
    // whole.
    EntryWindowTypeCode(w, text.substr(0, text.find_first_of("\t/=")));
}

// The single entry for control notices and for commands the key filter makes out of keys. Typing
// and code aids only update the state and return early; the other branches act on the session,
// then close the window or show the page again.
void EntryWindowCommand(EntryWindowData& w, int id, unsigned code)
{
    // The window's own writes into its edits notify too: they are no command.
    if (w.filling)
        return;
    EntryState& state = w.session.State();
    if (EntryWindowIsPageField(id))
    {
        if (code != platform::EN_CHANGE)
            return;
        // The text goes to the session at each change, without showing the page again, so the
        // caret is not disturbed while typing.
        state.fields[id] = EntryWindowItemText(w.dialog, id);
        state.observationChanged = true;
        if (id == TextFieldId)
            state.textChanged = true;
        return;
    }
    if (id == EntryWindowCodeFamilies || id == EntryWindowCodes || id == EntryWindowAllCodes)
    {
        EntryWindowCodeAidCommand(w, id, code);
        return;
    }
    if (id == EntryWindowQuestionCombo)
    {
        if (code != platform::CBN_SELCHANGE)
            return;
        // As in the branches below, the fields are read before the session acts, since it works on
        // its own copy of the texts and may leave the page.
        EntryWindowReadFields(w);
        const int chosen = GetComboSelection(w.dialog, EntryWindowQuestionCombo);
        w.session.ChooseQuestion(chosen);
    }
    else if (id == EntryWindowGoToButton)
    {
        EntryWindowReadFields(w);
        // The go-to dialog is a window of its own: the key filter leaves it alone.
        if (state.modifyMode && w.session.CheckPage() &&
            RunGoToDialog(w.doc, state.currentObservation, 1) == 1)
            w.session.GoToObservation(TheGoToChoices().target);
    }
    else if (id == EntryWindowIllustrateButton)
    {
        EntryWindowReadFields(w);
        // A window of its own, which the key filter leaves alone; the page is shown again after it.
        if (TextIllustration* illustration = Service<TextIllustration>::Find())
        {
            // The illustration shows the answers of the observation on screen.
            CurrentObservationIndex() = state.currentObservation;
            illustration->IllustrateTextDialog();
        }
    }
    else
    {
        EntryWindowReadFields(w);
        // Any other control id is handed on as it is, including the 2 that the dialog manager
        // sends for Escape.
        w.session.Command(id);
    }
    // The end is looked for after the action because any branch may have caused it; a session that
    // goes on may have a new page or message to show.
    if (w.session.Ended())
        EntryWindowEnd(w);
    else
        EntryWindowShowPage(w, true);
}

// Returns the data pointer that WM_INITDIALOG stored, null for messages that arrive earlier.
EntryWindowData* EntryWindowOf(HWND dialog)
{
    return reinterpret_cast<EntryWindowData*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

namespace
{

// The message line in the error colour; the fields, the observation counter
// and the instruction box in the interface text colour.
platform::INT_PTR EntryWindowTextColour(platform::WPARAM dc, platform::LPARAM control)
{
    const int id = platform::GetDlgCtrlID(reinterpret_cast<HWND>(control));
    const bool interfaceText = id == EntryWindowCounter || id == EntryWindowInstructions ||
                               (id >= RankFieldId && id <= EntryLastColouredField);
    if (id != EntryWindowMessageLine && !interfaceText)
        return 0;
    reinterpret_cast<platform::DeviceContext*>(dc)->SetTextColor(GetPaletteColor(interfaceText ? -1 : -2));
    return 1;
}

} // namespace

platform::INT_PTR EntryWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the opening work, because moving the window there sends WM_SIZE back
        // through this procedure, which needs the pointer.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* w = reinterpret_cast<EntryWindowData*>(lParam);
        w->dialog = dialog;
        EntryWindowInit(*w);
        // Zero tells the dialog manager not to set its default focus: EntryWindowShowPage has
        // already placed it.
        return 0;
    }
    EntryWindowData* w = EntryWindowOf(dialog);
    if (w == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_COMMAND:
        EntryWindowCommand(*w, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    case platform::WM_TIMER:
        w->session.Tick();
        return 1;
    case platform::WM_PAINT: EntryWindowPaint(*w); return 1;
    case platform::WM_SIZE: EntryWindowFollowSize(*w); return 1;
    case platform::WM_CTLCOLOREDIT:
    // Read-only edits ask for their colours with the static message, so both messages must lead to
    // the same choice.
    case platform::WM_CTLCOLORSTATIC: return EntryWindowTextColour(wParam, lParam);
    case platform::WM_LBUTTONUP:
    {
        // The click's coordinates and the box rectangles are both relative to the client area, so
        // they compare directly.
        const int k = EntryWindowBoxAt(*w, platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam));
        if (k > 0)
        {
            w->session.Click(k);
            EntryWindowShowPage(*w, false);
        }
        return 1;
    }
    default: return 0;
    }
}

// The key filter of the window's loop: digits, Enter and the page keys go to
// the session before the focused control, which sees only what is left.
bool EntryWindowFilter(EntryWindowData& w, platform::MSG& msg)
{
    // A true result means the message is used up and goes no further. Messages for other windows,
    // such as the go-to dialog, are left alone.
    if (w.dialog == nullptr || (msg.hwnd != w.dialog && !platform::IsChild(w.dialog, msg.hwnd)))
        return false;
    if (msg.message != platform::WM_CHAR && msg.message != platform::WM_KEYDOWN)
        return false;
    EntryState& state = w.session.State();
    const int focused = platform::GetDlgCtrlID(platform::GetFocus());
    // The session learns where the focus is before the key is handled, as it is asked for the
    // field to focus when the page is shown again. Zero stands for a control that is not an answer
    // field.
    w.session.Focus(EntryWindowIsPageField(focused) ? focused : 0);
    const bool inText = focused == TextFieldId;
    // Brings the session up to date before the key is judged, since the key may validate the page.
    EntryWindowReadFields(w);
    EntryKeyResult result;
    if (msg.message == platform::WM_CHAR)
        result = OnEntryChar(w.doc, state, static_cast<unsigned char>(msg.wParam), inText);
    else
    {
        // The top bit of the key state tells whether Shift is held down at this moment.
        const bool shift = (platform::GetKeyState(platform::VK_SHIFT) & 0x8000) != 0;
        result = OnEntryKeyDown(w.doc, state, static_cast<unsigned>(msg.wParam), shift, inText);
    }
    if (result.command != 0)
    {
        // Takes the same path as a button press, so the window may have been told to close by the
        // time this returns.
        EntryWindowCommand(w, result.command, 0);
        return true;
    }
    if (result.eaten)
    {
        // A digit may have checked a category: the page is drawn again.
        if (msg.message == platform::WM_CHAR && !EntryWindowIsPageField(focused))
            EntryWindowShowPage(w, false);
        return true;
    }
    // Escape goes on to the dialog manager, which makes it command 2.
    return false;
}

// Runs when the window is gone. The backup depends on new observations and on the setting; the
// computed variables are brought up to date only if something was written, and not when the entry
// goes on in the fast entry.
void EntryWindowAfterClose(SurveyDocument& doc, EntrySession& session)
{
    if (session.ObservationsAdded() && CurrentSettings().backupCopy)
        (void)BackUpSurveyFiles(doc, CurrentSettings().backupsFolder);
    if (session.State().switchToFastEntry)
        return;
    if (session.AnythingWritten())
        (void)UpdateComputedVariables(doc, true);
}

} // namespace

int RunEntryWindow(SurveyDocument& doc, int mode)
{
    // Lives on this stack frame while the dialog keeps a bare pointer to it, so this function must
    // not return before the dialog has finished. The session can still be read below, as it
    // belongs to this data and not to the window.
    EntryWindowData w(doc);
    // A session that cannot open ends the call before any window or help context exists, so there
    // is nothing to undo.
    if (!w.session.Open(mode))
        return 0;
    const char* name = mode == 0 ? "IDD_130_REPDIRECTE" : "IDD_130_MODIFREP";
    PushHelpContext(name);
    HWND dialog = CreateModelessDialog(name, EntryWindowProc, reinterpret_cast<platform::LPARAM>(&w));
    if (dialog == nullptr)
    {
        // The context pushed above has to be popped on this path too, and the navigation is set
        // back to its initial state because the entry did not take place.
        PopHelpContext();
        TheNavigation() = NavigationState();
        return 0;
    }
    (void)platform::RunModalDialog(dialog, GetDialogOwner(), [&w](platform::MSG& msg) { return EntryWindowFilter(w, msg); });
    PopHelpContext();
    EntryWindowAfterClose(doc, w.session);
    // "Saisie rapide": the fast entry goes on with the same observation.
    if (w.session.State().switchToFastEntry && EntryWindows().runFastEntry)
        (void)EntryWindows().runFastEntry(doc, w.session.State().modifyMode ? 1 : 0,
                                          w.session.State().currentObservation);
    // "Tableur...": the observations in the data table, once the window is gone.
    if (w.session.State().openDataTableAfter && EntryWindows().runSpreadsheet)
        (void)EntryWindows().runSpreadsheet(doc);
    // One means the window was shown and closed, whatever was entered; zero means that it never
    // opened.
    return 1;
}

} // namespace quorin

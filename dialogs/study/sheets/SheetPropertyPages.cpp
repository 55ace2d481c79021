/*
 * Implements the pages that edit a sheet's name and kind, its size, margins, background and
 * navigation, and its filter and weighting. Each page loads its controls in OnInitDialog, follows
 * the user through handlers mapped in its constructor, and writes to the sheet in OnApply. The
 * size page gathers its changes in working copies of paper, width, height and orientation, and the
 * rules page in a copy of the profile. Size codes link the tables, the combo box and the sheet: a
 * table position is the combo index, and the code at that position is what gets stored.
 */
#include "dialogs/study/sheets/SheetPropertyPages.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "core/text/NumberText.h"
#include "dialogs/study/ProfileMenu.h"
#include "forms/pages/FormPage.h"
#include "forms/pages/FormPageServices.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/sys/PrinterPaper.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

enum SheetSetupControl
{
    SheetSetupName = 3,
    SheetSetupKind = 4,
    SheetSetupSubFolderLabel = 5,
    SheetSetupSubFolder = 6,
};

enum SheetSizeControl
{
    SizePaperRadio = 3,
    SizeScreenRadio = 4,
    SizeList = 5,
    SizeWidth = 6,
    SizeBy = 7,
    SizeHeight = 8,
    SizeOrientationGroup = 9,
    SizePortrait = 10,
    SizeLandscape = 11,
    SizeLeft = 14,
    SizeTop = 15,
    SizeRight = 16,
    SizeBottom = 17,
    SizeBackground = 18,
    SizeColour = 19,
    SizePicture = 20,
    SizeBrowse = 21,
    SizeSmoothing = 22,
    SizeToolbarLabel = 23,
    SizeToolbar = 24,
    SizeProgressLabel = 25,
    SizeProgress = 26,
};

enum SheetRulesControl
{
    RulesProfileCheck = 3,
    RulesProfileName = 4,
    RulesDescription = 5,
    RulesModify = 6,
    RulesWeightingCheck = 7,
    RulesWeightingList = 8,
    RulesRounded = 9,
};

// Standard paper codes lie below this value and the screen codes above it, so GetSheetSizeOfCode
// and OnSizeChosen can tell paper by a plain comparison. A new standard paper needs a code under
// 68.
constexpr int SheetCustomPaper = 68;
constexpr int SheetCustomScreen = 74;
// The position of "(aucune)" among the toolbar texts, so it must follow the order used in
// SheetSizePage::OnInitDialog.
constexpr int SheetNoToolbar = 2;
// The height a screen size loses to the window's frame.
constexpr int SheetScreenFrameHeight = 85;
constexpr int SheetDescriptionLength = 60;

// The interface texts of a list of French texts.
Strings SheetPageTexts(std::initializer_list<const char*> french)
{
    Strings texts;
    for (const char* text : french)
    {
        String translated = Literal(text);
        TranslateText(translated);
        texts.Add(translated.GetText());
    }
    return texts;
}

// Gives the entry's position, which is also its combo index because FillSizes adds the names in
// table order, or -1 for a code that the table lacks.
int SheetSizeIndex(const std::vector<SheetSizeEntry>& entries, int code)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].code == code)
            return static_cast<int>(i);
    return -1;
}

// The custom screen code is an entry of the table, so it counts as a screen code as well.
bool IsSheetScreenCode(int code) { return SheetSizeIndex(SheetScreenSizes(), code) >= 0; }

} // namespace

const std::vector<SheetSizeEntry>& SheetPaperSizes()
{
    // The custom size must stay last, because FillSizes and OnDimensionTyped take the final entry
    // for it. The other entries are found by code and may stand in any order.
    static const std::vector<SheetSizeEntry> sizes = {
        {1, "Letter"},      {5, "Legal"},         {9, "A4"},       {7, "Executive"}, {11, "A5"},
        {20, "Com-10 Env"}, {37, "Monarch  Env"}, {27, "DL Env"},  {28, "C5 Env"},   {34, "B5 Env"},
        {SheetCustomPaper, "Taille personnalisée"},
    };
    return sizes;
}

const std::vector<SheetSizeEntry>& SheetScreenSizes()
{
    // Here too the custom size has to be the last entry.
    static const std::vector<SheetSizeEntry> sizes = {
        {70, "Taille écran 640x480"},  {71, "Taille écran 800x600"},
        {72, "Taille écran 1024x768"}, {73, "Taille écran 1280x1024"},
        {SheetCustomScreen, "Taille personnalisée"},
    };
    return sizes;
}

// Width and height go in as well as out: when neither branch accepts the code, the caller's values
// stay as they were. The results are in tenths of a millimetre.
void GetSheetSizeOfCode(int code, int orientation, int& width, int& height)
{
    int widthPixels = 0;
    int heightPixels = 0;
    if (code >= 1 && code < SheetCustomPaper)
        GetPaperSize(code, orientation, width, height);
    else if (GetScreenPaperPixels(code, widthPixels, heightPixels))
    {
        width = ScreenPixelsToMmTenthsX(widthPixels);
        // The frame is taken off in pixels before the conversion: a height of 600 pixels is
        // converted as 600 - 85 = 515, while the width is converted in full.
        height = ScreenPixelsToMmTenthsY(heightPixels - SheetScreenFrameHeight);
    }
}

// ---------------------------------------------------------------- "Nom"

SheetSetupPage::SheetSetupPage(SheetList* list, Sheet& sheet) : PropPage("IDD_SHEET_SETUP"), list(list), sheet(sheet)
{
    MapControl(SheetSetupKind, platform::CBN_SELCHANGE, [this] { FillSubFolders(); });
}

bool SheetSetupPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    SetItemText(SheetSetupName, sheet.GetNameInCurrentLanguage());
    (void)platform::SendMessage(GetItem(SheetSetupName).GetHandle(), platform::EM_SETSEL, 0, -1);
    FillComboBox(GetItem(SheetSetupKind).GetHandle(),
                 SheetPageTexts({"Hypothèses", "Tableaux de bord", "Graphes de relations", "Arbres de composition"}));
    // A kind outside the four views falls back to the first choice.
    SetComboSelection(SheetSetupKind, sheet.kind >= 0 && sheet.kind <= 3 ? sheet.kind : 0);
    ShowItem(SheetSetupSubFolderLabel, list != nullptr);
    ShowItem(SheetSetupSubFolder, list != nullptr);
    // The kind must already be selected, since the folders offered depend on it. The sheet's
    // folder is set afterwards, because this call puts back whatever text the field held before.
    FillSubFolders();
    SetItemText(SheetSetupSubFolder, sheet.folder);
    FocusItem(SheetSetupName);
    return false;
}

void SheetSetupPage::FillSubFolders()
{
    if (list == nullptr)
        return;
    // The typed folder is saved and restored around the refill, so changing the kind replaces the
    // proposals without losing the user's text.
    const String typed = GetItemText(SheetSetupSubFolder);
    FillComboBox(GetItem(SheetSetupSubFolder).GetHandle(), list->GetFolders(GetComboSelection(SheetSetupKind)));
    SetItemText(SheetSetupSubFolder, typed);
}

bool SheetSetupPage::OnApply()
{
    const int chosen = GetComboSelection(SheetSetupKind);
    // A combo box without a selection gives -1, and the sheet then keeps its kind. The kind is
    // stored before SetUniqueName is called, so that the name is settled under the new kind.
    sheet.kind = chosen >= 0 ? chosen : sheet.kind;
    // With a list, the name goes through its uniqueness rule and the sub-folder is stored. Without
    // one, the name is written directly into the sheet's texts and the folder is left alone.
    if (list != nullptr)
    {
        list->SetUniqueName(&sheet, GetItemText(SheetSetupName));
        sheet.folder = GetItemText(SheetSetupSubFolder);
    }
    else
        SetLanguageText(sheet.names, GetItemText(SheetSetupName));
    sheet.MarkObjectsForLayout();
    return PropPage::OnApply();
}

// ---------------------------------------------------------------- "Taille"

SheetSizePage::SheetSizePage(Sheet& sheet)
    : PropPage("IDD_SHEET_SIZE"), sheet(sheet), paper(sheet.paper), width(sheet.width), height(sheet.height),
      orientation(sheet.orientation)
{
    MapCommand(SizePaperRadio, [this] { FillSizes(); });
    MapCommand(SizeScreenRadio, [this] { FillSizes(); });
    MapControl(SizeList, platform::CBN_SELCHANGE, [this] { OnSizeChosen(); });
    MapControl(SizeWidth, platform::EN_CHANGE, [this] { OnDimensionTyped(); });
    MapControl(SizeHeight, platform::EN_CHANGE, [this] { OnDimensionTyped(); });
    MapCommand(SizePortrait, [this] { OnOrientation(1); });
    MapCommand(SizeLandscape, [this] { OnOrientation(2); });
    MapControl(SizeBackground, platform::CBN_SELCHANGE, [this] { OnBackgroundRule(); });
    MapCommand(SizeColour, [this] { (void)colourButton.Pick(); });
    MapCommand(SizeBrowse, [this] { OnBrowsePicture(); });
    MapControl(SizeToolbar, platform::CBN_SELCHANGE, [this] { OnNavigationRule(); });
}

bool SheetSizePage::OnInitDialog()
{
    PropPage::OnInitDialog();
    const bool screen = SheetSizeIndex(SheetPaperSizes(), paper) < 0 || paper == SheetCustomPaper;
    CheckRadio(SizePaperRadio, SizeScreenRadio, screen ? SizeScreenRadio : SizePaperRadio);
    // Orientation 2 is landscape; any other value is shown as portrait.
    CheckRadio(SizePortrait, SizeLandscape, orientation == 2 ? SizeLandscape : SizePortrait);
    SetItemText(SizeLeft, FormatLength(sheet.margins.left));
    SetItemText(SizeTop, FormatLength(sheet.margins.top));
    SetItemText(SizeRight, FormatLength(sheet.margins.right));
    SetItemText(SizeBottom, FormatLength(sheet.margins.bottom));
    FillComboBox(GetItem(SizeBackground).GetHandle(), SheetPageTexts({"Aucun", "Couleur", "Papier-peint", "Illustration"}));
    // A stored value outside the choices shows the first one; the toolbar and progress boxes below
    // follow the same rule.
    SetComboSelection(SizeBackground, sheet.backgroundMode >= 0 && sheet.backgroundMode <= 3 ? sheet.backgroundMode : 0);
    // The colour is loaded only if the button could be attached, and OnApply tests the button
    // again before reading a colour from it.
    if (colourButton.Attach(Window::GetHandle(), SizeColour, false, true))
        colourButton.SetColor(sheet.backgroundColour);
    SetItemText(SizePicture, String(sheet.backgroundImage));
    CheckItem(SizeSmoothing, sheet.UsesAntiAliasing());
    FillComboBox(GetItem(SizeToolbar).GetHandle(), SheetPageTexts({"En haut", "En bas", "(aucune)"}));
    SetComboSelection(SizeToolbar, sheet.toolbar >= 0 && sheet.toolbar <= 2 ? sheet.toolbar : 0);
    FillComboBox(GetItem(SizeProgress).GetHandle(),
                 SheetPageTexts({"Aucun", "Numéro de page", "Barre de progression"}));
    SetComboSelection(SizeProgress, sheet.progress >= 0 && sheet.progress <= 2 ? sheet.progress : 0);
    // These calls come last because they read the radio buttons and combo boxes set above to
    // decide what to show.
    FillSizes();
    OnBackgroundRule();
    OnNavigationRule();
    return true;
}

bool SheetSizePage::IsScreenList() const { return IsItemChecked(SizeScreenRadio); }

void SheetSizePage::FillSizes()
{
    const std::vector<SheetSizeEntry>& entries = IsScreenList() ? SheetScreenSizes() : SheetPaperSizes();
    Strings names;
    for (const SheetSizeEntry& entry : entries)
    {
        String name = Literal(entry.name);
        TranslateText(name);
        names.Add(name.GetText());
    }
    BeginUpdate();
    FillComboBox(GetItem(SizeList).GetHandle(), names);
    EndUpdate();
    // Switching from A4 to the screen list shows the effect: code 9 is not among the screen sizes,
    // so width and height take A4's dimensions, paper becomes 74 and the index 4, the last of five
    // entries.
    int index = SheetSizeIndex(entries, paper);
    if (index < 0)
    {
        // Another list's size becomes this list's custom size, with its dimensions.
        GetSheetSizeOfCode(paper, orientation, width, height);
        index = static_cast<int>(entries.size()) - 1;
        paper = entries.back().code;
    }
    SetComboSelection(SizeList, index);
    // A combo selection set by the program sends no CBN_SELCHANGE, so the handler is called by
    // hand.
    OnSizeChosen();
}

void SheetSizePage::OnSizeChosen()
{
    const std::vector<SheetSizeEntry>& entries = IsScreenList() ? SheetScreenSizes() : SheetPaperSizes();
    const int index = GetComboSelection(SizeList);
    if (index >= 0 && index < static_cast<int>(entries.size()))
        paper = entries[static_cast<std::size_t>(index)].code;
    // Only a standard paper is sized by orientation. The other sizes use their width and height as
    // given, so the orientation controls are hidden for them.
    const bool standardPaper = paper < SheetCustomPaper;
    for (int id : {SizeOrientationGroup, SizePortrait, SizeLandscape})
        ShowItem(id, standardPaper);
    ShowDimensions();
}

void SheetSizePage::ShowDimensions()
{
    // For a standard paper or a known screen size this replaces the working width and height with
    // those of the code.
    GetSheetSizeOfCode(paper, orientation, width, height);
    // Without the update state, filling these fields would reach OnDimensionTyped and turn the
    // size just chosen into a custom one.
    BeginUpdate();
    // Screen sizes are shown in pixels and paper sizes as lengths, though both are kept in tenths
    // of a millimetre.
    if (IsSheetScreenCode(paper))
    {
        SetItemText(SizeWidth, IntegerText(ScreenMmTenthsToPixelsX(width)));
        SetItemText(SizeHeight, IntegerText(ScreenMmTenthsToPixelsY(height)));
    }
    else
    {
        SetItemText(SizeWidth, FormatLength(width));
        SetItemText(SizeHeight, FormatLength(height));
    }
    EndUpdate();
}

void SheetSizePage::OnDimensionTyped()
{
    if (IsUpdating())
        return;
    const bool screen = IsScreenList();
    // Any typed dimension makes the size custom: editing the width of A4 changes the code from 9
    // to 68.
    paper = screen ? SheetCustomScreen : SheetCustomPaper;
    if (screen)
    {
        width = ScreenPixelsToMmTenthsX(ReadFormPageNumber(GetItemText(SizeWidth)));
        // ShowDimensions displays a height already reduced by the frame, so the typed height is
        // converted as it stands and nothing more is taken off.
        height = ScreenPixelsToMmTenthsY(ReadFormPageNumber(GetItemText(SizeHeight)));
    }
    else
    {
        width = ParseLength(GetItemText(SizeWidth));
        height = ParseLength(GetItemText(SizeHeight));
    }
    const std::vector<SheetSizeEntry>& entries = screen ? SheetScreenSizes() : SheetPaperSizes();
    // The last entry is selected without calling OnSizeChosen, which would rewrite the fields
    // while the user is typing in them.
    SetComboSelection(SizeList, static_cast<int>(entries.size()) - 1);
    for (int id : {SizeOrientationGroup, SizePortrait, SizeLandscape})
        ShowItem(id, false);
}

void SheetSizePage::OnOrientation(int chosen)
{
    orientation = chosen;
    // The dimensions are worked out again from the paper code, which is how a standard paper takes
    // on the new orientation.
    ShowDimensions();
}

void SheetSizePage::OnBackgroundRule()
{
    // The modes are positions in the background list: 1 needs the colour button, 2 and 3 both need
    // a picture, and 0 needs neither.
    const int mode = GetComboSelection(SizeBackground);
    ShowItem(SizeColour, mode == 1);
    ShowItem(SizePicture, mode == 2 || mode == 3);
    ShowItem(SizeBrowse, mode == 2 || mode == 3);
}

void SheetSizePage::OnNavigationRule()
{
    // The progress choice is hidden along with the toolbar but not cleared, and OnApply still
    // stores it.
    const bool bar = GetComboSelection(SizeToolbar) != SheetNoToolbar;
    ShowItem(SizeProgressLabel, bar);
    ShowItem(SizeProgress, bar);
}

void SheetSizePage::OnBrowsePicture()
{
    ViewInsertDialogs* choosers = Service<ViewInsertDialogs>::Find();
    // A missing chooser service and an empty answer are treated alike: the picture field keeps its
    // text.
    const String chosen = choosers ? choosers->AskImageFile(String()) : String();
    if (!chosen.IsEmpty())
        SetItemText(SizePicture, chosen);
}

bool SheetSizePage::OnApply()
{
    const platform::Rect margins{ParseLength(GetItemText(SizeLeft)), ParseLength(GetItemText(SizeTop)),
                                 ParseLength(GetItemText(SizeRight)), ParseLength(GetItemText(SizeBottom))};
    const int mode = GetComboSelection(SizeBackground);
    // No selection (-1) leaves the sheet's value unchanged, for the toolbar and progress as well.
    sheet.backgroundMode = mode >= 0 ? mode : sheet.backgroundMode;
    int colour = 0;
    // The old colour stays unless the button exists, yields a colour and that colour is not
    // negative.
    if (colourButton.GetHandle() && colourButton.GetColor(colour) && colour >= 0)
        sheet.backgroundColour = colour;
    sheet.backgroundImage = File(GetItemText(SizePicture));
    sheet.antiAliasing = IsItemChecked(SizeSmoothing);
    const int toolbar = GetComboSelection(SizeToolbar);
    sheet.toolbar = toolbar >= 0 ? toolbar : sheet.toolbar;
    const int progress = GetComboSelection(SizeProgress);
    sheet.progress = progress >= 0 ? progress : sheet.progress;
    // Size and orientation come from the working members, which the handlers have kept up to date;
    // only the margins are parsed from their fields at this point.
    sheet.ChangePaper(paper, width, height, orientation, margins);
    return PropPage::OnApply();
}

// ---------------------------------------------------------------- "Calcul"

SheetRulesPage::SheetRulesPage(Sheet& sheet) : PropPage("IDD_SHEET_RULES"), sheet(sheet), profile(sheet.profile)
{
    MapCommand(RulesProfileCheck, [this] { OnProfileRule(); });
    // Typed text goes into the working profile at once and the description is refreshed from it.
    // Text set by the page itself is ignored through the update state.
    MapControl(RulesProfileName, platform::EN_CHANGE, [this] {
        if (IsUpdating())
            return;
        SetLanguageText(profile.names, GetItemText(RulesProfileName));
        ShowDescription();
    });
    MapCommand(RulesModify, [this] { OnModify(); });
    MapCommand(RulesWeightingCheck, [this] { OnWeightingRule(); });
}

bool SheetRulesPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    CheckItem(RulesProfileCheck, profile.active != 0);
    BeginUpdate();
    SetItemText(RulesProfileName, GetLanguageText(profile.names, sheet.GetSurvey()));
    EndUpdate();
    Strings names;
    int shown = -1;
    const bool numbered = NumberedQuestionNames();
    if (Survey* survey = sheet.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            Question* question = survey->GetQuestion(i);
            // Only numeric questions can carry weights, so a combo index is a position in
            // numericQuestions and not a question number. If just questions 1 and 4 are numeric
            // and question 4 is the weighting variable, one entry is already stored when it is
            // met, and shown becomes 1.
            if (question->GetType() != TypeNumeric)
                continue;
            if (question->GetName().Equals(sheet.weightingVariable, false))
                shown = static_cast<int>(numericQuestions.size());
            numericQuestions.push_back(question);
            names.Add(question->GetName(numbered).GetText());
        }
    FillComboBox(GetItem(RulesWeightingList).GetHandle(), names);
    // If no numeric question matches the stored variable, shown is still -1 and the list opens
    // without a selection.
    SetComboSelection(RulesWeightingList, shown);
    CheckItem(RulesWeightingCheck, !sheet.weightingVariable.IsEmpty());
    CheckItem(RulesRounded, sheet.weightingRounded);
    OnProfileRule();
    OnWeightingRule();
    return true;
}

void SheetRulesPage::OnProfileRule()
{
    // Switching the filter off only disables or hides its controls. The working profile keeps its
    // name and definition, so switching it back on restores them.
    const bool active = IsItemChecked(RulesProfileCheck);
    EnableItem(RulesProfileName, active);
    EnableItem(RulesModify, active);
    ShowItem(RulesDescription, active);
    ShowDescription();
}

void SheetRulesPage::OnWeightingRule()
{
    // The list keeps its selection while disabled; it is OnApply that ignores it when the box is
    // not ticked.
    const bool weighted = IsItemChecked(RulesWeightingCheck);
    EnableItem(RulesWeightingList, weighted);
    EnableItem(RulesRounded, weighted);
}

void SheetRulesPage::ShowDescription()
{
    const Study* study = sheet.GetStudy();
    // The text describes the working profile, so changes are visible before they are applied. A
    // sheet without a study passes no translation.
    const String text = profile.Describe(String(), sheet.GetSurvey(), study ? study->translation : nullptr, true);
    SetItemText(RulesDescription, text.Abbreviate(SheetDescriptionLength));
}

void SheetRulesPage::OnModify()
{
    // The profile menu at the button's lower left corner.
    Study* study = sheet.GetStudy();
    const platform::Rect button = GetItem(RulesModify).GetWindowRect();
    if (!ShowProfileMenu(profile, sheet.GetSurvey(), study ? &study->statistics : nullptr, &sheet, button.left,
                         button.bottom))
        return;
    // The menu worked on the working profile itself, so its name is loaded again. The update state
    // keeps this from being handled as typing.
    BeginUpdate();
    SetItemText(RulesProfileName, GetLanguageText(profile.names, sheet.GetSurvey()));
    EndUpdate();
    ShowDescription();
}

bool SheetRulesPage::OnApply()
{
    profile.active = IsItemChecked(RulesProfileCheck) ? 1 : 0;
    // A filter without an expression is not stored as active: the user is warned, the filter is
    // switched off, and the rest of the page is still applied.
    if (profile.active != 0 && profile.expression.IsEmpty())
    {
        (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        profile.active = 0;
    }
    sheet.profile = profile;
    // Clearing first means that an unticked box or a missing choice leaves the variable empty,
    // which OnInitDialog reads as no weighting.
    sheet.weightingVariable.Clear();
    const int chosen = GetComboSelection(RulesWeightingList);
    if (IsItemChecked(RulesWeightingCheck) && chosen >= 0 && chosen < static_cast<int>(numericQuestions.size()))
        sheet.weightingVariable = numericQuestions[static_cast<std::size_t>(chosen)]->GetName();
    sheet.weightingRounded = IsItemChecked(RulesRounded);
    sheet.MarkObjectsModified();
    return PropPage::OnApply();
}

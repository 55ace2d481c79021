/*
 * Carries the browser settings of a form, and the time limit of its study, between the controls
 * and the model. OnInitDialog loads them, the two rule methods keep dependent controls shown or
 * enabled, and OnApply writes everything back. The theme lives in a single string, sheet.skinName:
 * empty means no theme, a text starting with "<skin" is a custom description, and other texts are
 * the name of a predefined skin. A skin picked from the menu waits in chosenSkin until Apply,
 * whereas the link dialog works on the sheet directly.
 */
#include "forms/pages/FormInternetPage.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "forms/pages/FormLinkDialog.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/controls/SelectMenu.h"
#include "ui/draw/DC.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

enum InternetControl
{
    InternetSinglePageRadio = 3,
    InternetSeveralPagesRadio = 4,
    InternetPictureFormatList = 5,
    InternetExactLayoutCheck = 6,
    InternetCentredCheck = 7,
    InternetThemeCheck = 8,
    InternetThemeKindList = 9,
    InternetSkinPicker = 10,
    InternetCustomThemeEdit = 11,
    InternetTimeLimitCheck = 12,
    InternetTimeLimitEdit = 13,
    InternetTimeLinkEdit = 14,
    InternetElapsedCheck = 15,
    InternetDefineButton = 17,
    InternetActionSummary = 18,
};

// Tells a custom description from a skin name, both when loading and when applying.
bool IsSkinDescription(const String& theme) { return theme.Left(5).Equals("<skin", true); }

// The skins with a picture, in a grid of four columns of 64 by 48 pixels.
class SkinPickerMenu : public SelectMenu
{
public:
    // The menu keeps a reference, so the vector has to outlive it.
    explicit SkinPickerMenu(const std::vector<FormPageSettings::Skin>& skins) : skins(skins) {}
    // Cells are spaced 68 by 52, which leaves gaps of 4 pixels. Index 5 is column 1 of row 1: left
    // 72, top 56, right 136, bottom 104. An index outside the list gives an empty rectangle.
    platform::Rect GetItemRect(int index) override
    {
        if (index < 0 || index >= static_cast<int>(skins.size()))
            return platform::Rect{};
        const int x = 4 + (index % 4) * 68;
        const int y = 4 + (index / 4) * 52;
        return platform::Rect{x, y, x + 64, y + 48};
    }
    void DrawItem(DC& dc, const platform::Rect& rect, int index) override
    {
        if (const auto& picture = skins[static_cast<std::size_t>(index)].picture)
            dc.DrawImageRect(*picture, rect);
    }

private:
    const std::vector<FormPageSettings::Skin>& skins;
};

} // namespace

FormInternetPage::FormInternetPage(Sheet& sheet) : FormPage(platform::MAKEINTRESOURCE(33093), sheet)
{
    MapCommand(InternetThemeCheck, [this] { OnThemeRule(); });
    // OnThemeRule also runs while the page loads and so does not mark it as modified; the handler
    // does that itself.
    MapControl(InternetThemeKindList, platform::CBN_SELCHANGE, [this] {
        SetModified(true);
        OnThemeRule();
    });
    MapCommand(InternetTimeLimitCheck, [this] { OnTimeLimitRule(true); });
    MapCommand(InternetSkinPicker, [this] { OnPicker(); });
    MapCommand(InternetDefineButton, [this] { OnDefineAction(); });
}

bool FormInternetPage::OnInitDialog()
{
    FormPage::OnInitDialog();
    skins = Service<FormPageSettings>::Get().GetFormSkins();
    // The picker's indexes count in pickable, not in skins, as skins without a picture are left
    // out.
    for (const auto& skin : skins)
        if (skin.picture)
            pickable.push_back(skin);
    const bool custom = IsSkinDescription(sheet.skinName);
    // Keeps the stored name, so that Apply without a new pick writes the same skin again.
    if (!sheet.skinName.IsEmpty() && !custom)
        chosenSkin = sheet.skinName;
    (void)skinButton.Attach(InternetSkinPicker, Window::GetHandle());
    // Chooses the picture for the button: the skin with the stored name, or else the first one.
    // The pointer refers into skins, which must not change before SetImage.
    const FormPageSettings::Skin* shown = nullptr;
    for (const auto& skin : skins)
        if (!custom && skin.name.Equals(sheet.skinName, false))
            shown = &skin;
    if (!shown && !skins.empty())
        shown = &skins.front();
    if (shown)
        skinButton.SetImage(shown->picture);
    CheckRadio(InternetSinglePageRadio, InternetSeveralPagesRadio, sheet.singlePage ? InternetSinglePageRadio : InternetSeveralPagesRadio);
    Strings formats;
    // The row number is the value stored in sheet.imageFormat: 0 is "(auto)", 2 is "JPEG 100%", 4
    // is "PNG".
    for (const char* text : {"(auto)", "GIF", "JPEG 100%", "JPEG 75%", "PNG"})
        formats.Add(InterfaceText(text).GetText());
    FillComboBox(GetItem(InternetPictureFormatList).GetHandle(), formats);
    SetComboSelection(InternetPictureFormatList, sheet.imageFormat);
    CheckItem(InternetExactLayoutCheck, sheet.exactLayout);
    CheckItem(InternetCentredCheck, sheet.centreInBrowser);
    CheckItem(InternetThemeCheck, !sheet.skinName.IsEmpty());
    Strings kinds;
    kinds.Add(InterfaceText("Prédéfini").GetText());
    kinds.Add(InterfaceText("Personnalisé").GetText());
    FillComboBox(GetItem(InternetThemeKindList).GetHandle(), kinds);
    SetComboSelection(InternetThemeKindList, custom ? 1 : 0);
    if (custom)
        SetItemText(InternetCustomThemeEdit, sheet.skinName);
    Study* study = GetStudy();
    // 0 seconds stands for no limit, and a page without a study shows it that way.
    const int limit = study ? study->timeOutSeconds : 0;
    CheckItem(InternetTimeLimitCheck, limit != 0);
    SetItemText(InternetTimeLimitEdit, limit != 0 ? IntegerText(limit) : String());
    SetItemText(InternetTimeLinkEdit, study ? study->timeOutLink : String());
    // With false the rule sets just the enabled state, so opening the page does not tick the
    // elapsed time box.
    OnTimeLimitRule(false);
    CheckItem(InternetElapsedCheck, sheet.showElapsedTime);
    OnThemeRule();
    ShowActionText();
    return true;
}

// The kind list is enabled with the theme box, and at most one of the picker and the custom text
// shows.
void FormInternetPage::OnThemeRule()
{
    const bool theme = IsItemChecked(InternetThemeCheck);
    // Row 1 is "Personnalisé", by the order in which OnInitDialog adds the kinds.
    const bool custom = GetComboSelection(InternetThemeKindList) == 1;
    EnableItem(InternetThemeKindList, theme);
    ShowItem(InternetSkinPicker, theme && !custom);
    ShowItem(InternetCustomThemeEdit, theme && custom);
}

// Ticking the limit also ticks the elapsed time display. This happens on a click alone, and the
// user can untick it afterwards.
void FormInternetPage::OnTimeLimitRule(bool fromClick)
{
    const bool limited = IsItemChecked(InternetTimeLimitCheck);
    EnableItem(InternetTimeLimitEdit, limited);
    EnableItem(InternetTimeLinkEdit, limited);
    if (limited && fromClick)
        CheckItem(InternetElapsedCheck, true);
}

// Takes an index into pickable; one outside it changes nothing, not even the modified mark.
void FormInternetPage::ChooseSkin(int index)
{
    if (index < 0 || index >= static_cast<int>(pickable.size()))
        return;
    chosenSkin = pickable[static_cast<std::size_t>(index)].name;
    skinButton.SetImage(pickable[static_cast<std::size_t>(index)].picture);
    skinButton.Redraw();
    SetModified(true);
    OnThemeRule();
}

void FormInternetPage::OnPicker()
{
    if (pickable.empty())
        return;
    const platform::Rect button = GetItem(InternetSkinPicker).GetWindowRect();
    SkinPickerMenu picker(pickable);
    ChooseSkin(picker.Pick(Window::GetHandle(), button.left, button.top));
}

void FormInternetPage::OnDefineAction()
{
    Study* study = GetStudy();
    if (!study)
        return;
    FormLinkDialog dialog(*study, sheet);
    (void)dialog.DoModal(Window::GetHandle());
    // Refreshed whatever the dialog returned, because it changes sheet.linkAction while it is
    // still open.
    ShowActionText();
}

void FormInternetPage::ShowActionText() { SetItemText(InternetActionSummary, FormLinkActionText(sheet.linkAction)); }

// Reads the controls into the sheet and the study, then leaves the rest to the base page.
bool FormInternetPage::OnApply()
{
    sheet.singlePage = IsItemChecked(InternetSinglePageRadio);
    sheet.imageFormat = GetComboSelection(InternetPictureFormatList);
    sheet.exactLayout = IsItemChecked(InternetExactLayoutCheck);
    sheet.centreInBrowser = IsItemChecked(InternetCentredCheck);
    if (!IsItemChecked(InternetThemeCheck))
        sheet.skinName.Clear();
    else if (GetComboSelection(InternetThemeKindList) == 1)
    {
        // A text that is not a skin description is dropped, since on the next opening it would be
        // taken for the name of a predefined skin.
        sheet.skinName = GetItemText(InternetCustomThemeEdit);
        if (!IsSkinDescription(sheet.skinName))
            sheet.skinName.Clear();
    }
    else
        sheet.skinName = chosenSkin;
    if (Study* study = GetStudy())
    {
        // A negative number counts as 0, and 0 means no limit. Entering 0 with the box ticked
        // therefore has the same effect as unticking it, and the link is cleared as well.
        study->timeOutSeconds =
            IsItemChecked(InternetTimeLimitCheck) ? std::max(0, ReadFormPageNumber(GetItemText(InternetTimeLimitEdit))) : 0;
        if (study->timeOutSeconds != 0)
            study->timeOutLink = GetItemText(InternetTimeLinkEdit);
        else
            study->timeOutLink.Clear();
    }
    sheet.showElapsedTime = IsItemChecked(InternetElapsedCheck);
    // Comes after the settings are stored, as exactLayout and the others were changed just above.
    sheet.MarkObjectsForLayout();
    return FormPage::OnApply();
}

#include "dialogs/study/ProfilesDialog.h"

#include "dialogs/study/ProfileDialog.h"
#include "platform/win/WinConstants.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "platform/win/Messages.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/controls/TwoColumnItem.h"
#include "ui/draw/DC.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

enum ProfilesControl
{
    ProfilesList = 3,
    ProfilesNew = 4,
    ProfilesDelete = 5,
    ProfilesModify = 6,
    ProfilesApply = 7,
};

} // namespace

ProfilesDialog::ProfilesDialog(Study& study) : Dialog("IDD_STUDY_PROFILES"), study(study)
{
    // The study's temporary profile stays out of the copies.
    const int counted = study.GetProfileCount();
    for (int i = 0; i < counted; ++i)
    {
        const Profile* profile = study.profiles.GetAt(i);
        if (profile == nullptr)
            continue;
        // Each copy has its own allocation, so the raw pointer chosen stays valid when the vector
        // moves its elements. It stays null if the current profile is not among those copied.
        copies.push_back(std::make_unique<Profile>(*profile));
        if (profile == study.currentProfile)
            chosen = copies.back().get();
    }
    MapControl(ProfilesList, platform::LBN_SELCHANGE, [this] { UpdateButtons(); });
    MapControl(ProfilesList, platform::LBN_DBLCLK, [this] {
        if (SelectedLine() > 0)
            OnModify();
    });
    MapCommand(ProfilesNew, [this] { OnNew(); });
    MapCommand(ProfilesDelete, [this] { OnDelete(); });
    MapCommand(ProfilesModify, [this] { OnModify(); });
    MapCommand(ProfilesApply, [this] { OnApplyChoice(); });
}

// Defined here because unique_ptr needs the complete Profile type to delete it, and the header
// only declares that class.
ProfilesDialog::~ProfilesDialog() = default;

bool ProfilesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)list.SubclassDlgItem(ProfilesList, Window::GetHandle());
    int select = 0;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (copies[i].get() == chosen)
            select = static_cast<int>(i) + 1;
    FillLines(select);
    return true;
}

void ProfilesDialog::FillLines(int select)
{
    Strings lines;
    // The entries hold the rules; the descriptions are drawn beside them.
    lines.Add(study.DescribeSample(nullptr, true).GetText());
    for (const std::unique_ptr<Profile>& profile : copies)
        lines.Add(profile->expression.GetText());
    FillListBox(GetItem(ProfilesList).GetHandle(), lines);
    SetListSelection(ProfilesList, select);
    UpdateButtons();
}

int ProfilesDialog::SelectedLine() const
{
    const int line = GetListSelection(ProfilesList);
    return line >= 0 && line <= static_cast<int>(copies.size()) ? line : -1;
}

void ProfilesDialog::UpdateButtons()
{
    const int line = SelectedLine();
    EnableItem(ProfilesApply, line >= 0);
    EnableItem(ProfilesDelete, line > 0);
    EnableItem(ProfilesModify, line > 0);
}

bool ProfilesDialog::EditProfile(Profile& profile)
{
    ProfileDialog dialog(profile, study.GetSurvey(), &study.statistics, study.translation);
    return dialog.DoModal(Window::GetHandle()) == platform::IDOK;
}

void ProfilesDialog::OnNew()
{
    auto profile = std::make_unique<Profile>();
    if (!EditProfile(*profile))
        return;
    copies.push_back(std::move(profile));
    FillLines(static_cast<int>(copies.size()));
}

void ProfilesDialog::OnDelete()
{
    const int line = SelectedLine();
    if (line <= 0)
        return;
    if (ShowMessage(InterfaceText("Supprimer cette strate ?"), platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION) !=
        platform::IDOK)
        return;
    const auto at = copies.begin() + (line - 1);
    // Cleared before the erase frees the profile, or chosen would dangle; null makes the whole
    // sample the choice.
    if (at->get() == chosen)
        chosen = nullptr;
    copies.erase(at);
    FillLines(std::min(line, static_cast<int>(copies.size())));
}

void ProfilesDialog::OnModify()
{
    const int line = SelectedLine();
    if (line <= 0 || !EditProfile(*copies[static_cast<std::size_t>(line - 1)]))
        return;
    FillLines(line);
}

// Only here does the selected line become the current profile; a plain OK keeps the earlier
// choice, whatever line is selected.
void ProfilesDialog::OnApplyChoice()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    chosen = line == 0 ? nullptr : copies[static_cast<std::size_t>(line - 1)].get();
    OnOK();
}

void ProfilesDialog::DrawEntry(DC& dc, const platform::Rect& rect, int line, bool selected)
{
    // Windows can send an itemID of -1 for an empty list box; it arrives here as a negative line
    // and draws nothing.
    if (line < 0 || line > static_cast<int>(copies.size()))
        return;
    const Profile* profile = line == 0 ? nullptr : copies[static_cast<std::size_t>(line - 1)].get();
    const String description = profile == nullptr ? study.DescribeSample(nullptr, true)
                                                  : profile->Describe(InterfaceText("Indéfini"), study.GetSurvey(),
                                                                      study.translation, true);
    DrawTwoColumnItem(dc, rect, selected, boldFont, description, profile != nullptr ? &regularFont : nullptr,
                      profile != nullptr ? profile->expression : String(), 40);
}

platform::LRESULT ProfilesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(item.CtlID) == ProfilesList && item.hDC != nullptr)
        {
            DC dc(ToOwnerDrawItem(item), false);
            DrawEntry(dc, item.rcItem, static_cast<int>(item.itemID), (item.itemState & platform::ODS_SELECTED) != 0);
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

// The current profile is reset before the old profiles are removed, so that it does not refer to
// one of them. A null return from Add means the copy was not taken, so it is deleted here; if it
// was the chosen one, current stays null and the whole sample applies.
void ProfilesDialog::OnOK()
{
    study.ClearTemporaryProfile();
    study.SetCurrentProfile(nullptr);
    study.profiles.RemoveAll();
    Profile* current = nullptr;
    for (std::unique_ptr<Profile>& copy : copies)
    {
        Profile* given = copy.release();
        if (study.profiles.Add(given) == nullptr)
        {
            delete given;
            continue;
        }
        if (given == chosen)
            current = given;
    }
    copies.clear();
    chosen = current;
    study.SetCurrentProfile(current);
    study.SetModified(true, nullptr);
    Dialog::OnOK();
}

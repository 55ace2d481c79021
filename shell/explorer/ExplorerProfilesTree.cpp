/*
 * Shows the profiles of the open studies as a tree and turns a selected item back into a study and
 * profile. Refresh builds the wanted nodes and has SyncExplorerTree bring the control in line with
 * them. Each node's data number says what it stands for, and SelectionOf decodes it. The actions
 * change the study, not the tree, and may leave a wish in toSelect or selectWhole that the next
 * Refresh fulfils and clears.
 */
#include "shell/explorer/ExplorerProfilesTree.h"

#include "core/Service.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/gdi/Color.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/explorer/ExplorerTreeSync.h"
#include "study/document/Document.h"
#include "study/document/DocumentDialogs.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "ui/draw/Images.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The order is fixed: the "new" item, the whole sample, then the profiles in the study's order.
std::vector<ExplorerTreeNode> ProfilesTreeStudyNodes(Study& study, const Profile* toSelect, bool selectWhole)
{
    std::vector<ExplorerTreeNode> nodes;
    ExplorerTreeNode first;
    first.text = StringID(34297);
    first.data = ExplorerProfilesTree::NewProfileItem;
    first.image = 3;
    nodes.push_back(first);
    const String count = String(" (") + String(std::to_string(study.CountObservations()).c_str()) + ")";
    auto item = [&](const Profile* profile, platform::LPARAM data) {
        ExplorerTreeNode node;
        node.text = study.DescribeSample(profile, false);
        node.data = data;
        node.image = 4;
        // A null profile stands for the whole sample, so that item is the current one when the
        // study has no current profile. Only the current item gets the count, for example "
        // (250)".
        if (profile == study.currentProfile)
        {
            node.text += count;
            node.bold = true;
            node.image = 5;
        }
        node.select = profile ? profile == toSelect : selectWhole;
        return node;
    };
    nodes.push_back(item(nullptr, ExplorerProfilesTree::WholeSampleItem));
    // Profile 2 gets the data 18. Starting at 16 keeps the profiles clear of the two fixed items,
    // 1 and 2.
    for (int k = 0; k < study.GetProfileCount(); ++k)
        nodes.push_back(item(study.profiles.GetAt(k), ExplorerProfilesTree::ProfileItem + k));
    return nodes;
}

} // namespace

ExplorerProfilesTree::~ExplorerProfilesTree()
{
    // A tree view does not destroy the image list it was given, so it is released here.
    if (images)
        (void)platform::ImageList_Destroy(images);
}

bool ExplorerProfilesTree::Create(platform::HWND parent, int id, const platform::Rect& rect)
{
    tree = CreateExplorerTree(parent, id, rect);
    if (!tree)
        return false;
    // The strip of the strata's pictures, 16 pixels an image, white transparent.
    images = platform::ImageList_Create(16, 16, platform::ILC_COLOR24 | platform::ILC_MASK, 6, 0);
    if (auto strip = LoadPngResource(32762))
        (void)platform::ImageList_AddMasked(images, strip.get(), platform::MakeColorRef(255, 255, 255));
    (void)platform::SendMessage(tree, platform::TVM_SETIMAGELIST, platform::TVSIL_NORMAL,
                                reinterpret_cast<platform::LPARAM>(images));
    return true;
}

void ExplorerProfilesTree::Refresh()
{
    Studies& studies = GetStudies();
    std::vector<ExplorerTreeNode> roots;
    // A single study needs no item of its own, and its nodes go straight to the root. With no
    // study open, roots stays empty.
    if (studies.GetCount() == 1)
        roots = ProfilesTreeStudyNodes(*studies.GetAt(0), toSelect, selectWhole);
    else
        for (int i = 0; i < studies.GetCount(); ++i)
        {
            ExplorerTreeNode study;
            study.text = studies.GetAt(i)->GetName();
            study.expandWhenNew = true;
            study.children = ProfilesTreeStudyNodes(*studies.GetAt(i), toSelect, selectWhole);
            roots.push_back(std::move(study));
        }
    SyncExplorerTree(tree, nullptr, roots);
    // The wish holds for one pass only. Kept longer, it would override what the user selects
    // afterwards.
    toSelect = nullptr;
    selectWhole = false;
}

// For a null item all fields stay empty. A study's own item sets only the study. A profile is set
// only together with its study, so callers that have tested the profile may use the study.
ExplorerProfilesTree::Selection ExplorerProfilesTree::SelectionOf(platform::HTREEITEM item) const
{
    Selection selection;
    if (!item)
        return selection;
    selection.study = GetExplorerTreeStudy(tree, item);
    const platform::LPARAM data = GetExplorerTreeData(tree, item);
    selection.firstChild = data == NewProfileItem;
    selection.wholeSample = data == WholeSampleItem;
    if (data >= ProfileItem && selection.study)
    {
        const auto k = static_cast<int>(data - ProfileItem);
        // The number dates from the last refresh, and the study may have fewer profiles by now.
        if (k < selection.study->GetProfileCount())
            selection.profile = selection.study->profiles.GetAt(k);
    }
    return selection;
}

ExplorerProfilesTree::Selection ExplorerProfilesTree::GetSelection(Sheet* active) const
{
    Selection selection = SelectionOf(GetExplorerTreeSelection(tree));
    if (selection.profile || selection.wholeSample)
        return selection;
    Study* study = active ? active->GetStudy() : nullptr;
    Selection current;
    current.study = study;
    current.firstChild = selection.firstChild;
    current.profile = study ? study->currentProfile : nullptr;
    // Without an active study this is true while study is null, so callers must test the study
    // before acting.
    current.wholeSample = current.profile == nullptr;
    return current;
}

void ExplorerProfilesTree::Add(Sheet* active)
{
    Study* study = GetSelection(active).study;
    if (auto* document = dynamic_cast<Document*>(study))
    {
        document->NewProfile();
        // NewProfile's outcome is read from the study: whichever profile is current afterwards
        // gets selected at the next refresh.
        toSelect = document->currentProfile;
    }
}

void ExplorerProfilesTree::Apply(Sheet* active)
{
    const Selection selection = GetSelection(active);
    if (!selection.study)
        return;
    // A null profile is valid here and makes the whole sample current.
    selection.study->SetCurrentProfile(selection.profile);
    toSelect = selection.profile;
    selectWhole = selection.profile == nullptr;
}

void ExplorerProfilesTree::Modify(Sheet* active)
{
    const Selection selection = GetSelection(active);
    if (!selection.study || !selection.profile)
        return;
    // A false result from the dialog leaves the current profile and the selection as they were.
    if (!Service<DocumentDialogs>::Get().EditProfile(*selection.study, *selection.profile))
        return;
    // The edited profile becomes the current one, even if another was current before.
    selection.study->SetCurrentProfile(selection.profile);
    toSelect = selection.profile;
}

void ExplorerProfilesTree::Delete(Sheet* active)
{
    const Selection selection = GetSelection(active);
    if (!selection.study || !selection.profile)
        return;
    String question = StringID(34600);
    // The name is taken while the profile still exists. After DeleteProfile below, the pointer is
    // not used again.
    const String name =
        selection.profile->Describe(StringID(34063), selection.study->GetSurvey(), selection.study->translation, false);
    question.Replace("%s", name.GetText(), true);
    if (AskOkCancel(question) != platform::IDOK)
        return;
    selection.study->DeleteProfile(selection.profile);
    selection.study->SetModified(true, nullptr);
}

void ExplorerProfilesTree::OnDoubleClick(Sheet* active)
{
    // A double click on a study's item also ends in Apply, where GetSelection falls back to the
    // current profile of the active sheet's study.
    if (SelectionOf(GetExplorerTreeSelection(tree)).firstChild)
        Add(active);
    else
        Apply(active);
}

// False makes ExplorerBar cancel the edit, so the "new" item, the whole sample and study items
// cannot be renamed.
bool ExplorerProfilesTree::BeginLabelEdit(platform::HTREEITEM item)
{
    const Selection selection = SelectionOf(item);
    if (!selection.profile)
        return false;
    // The edit starts from the name, not the description with its count.
    SetExplorerTreeText(tree, item, selection.profile->GetDisplayName(selection.study->GetSurvey(), selection.study->translation));
    return true;
}

void ExplorerProfilesTree::EndLabelEdit(platform::HTREEITEM item, const char* text, Sheet* active)
{
    const Selection selection = SelectionOf(item);
    // The text is null when the edit was cancelled.
    if (!selection.profile || !text)
        return;
    const String typed(text);
    // Compared with the same display name that BeginLabelEdit put in the label, so leaving the
    // edit without a change renames nothing.
    if (typed == selection.profile->GetDisplayName(selection.study->GetSurvey(), selection.study->translation))
        return;
    selection.profile->SetName(typed);
    if (active)
        active->MarkObjectsForLayout();
}

// The direct insertions: each creates its object at once (after its file or
// library is chosen) and adds it to the sheet selected and placed; and the
// insertion dialogs, which add their objects themselves.
#include "shell/view/insert/ViewInsertCommands.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/drawn/TextBox.h"
#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "objects/media/MediaObject.h"
#include "platform/win/Input.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/ViewObjectProperties.h"
#include "shell/view/ViewStoredFile.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/insert/ViewInsertState.h"
#include "study/Study.h"
#include "study/online/StudyOnlineServices.h"

#include <memory>
#include <utility>

namespace
{

constexpr int InsertFullWidth = 100;
constexpr int InsertHalfWidth = 50;
constexpr const char* InsertPresetCompound = "ImpPerf1";
constexpr const char* InsertMapLibrary = "QvnCarto/QvnCarto.dll";
constexpr const char* InsertStatisticsLibrary = "QvnObjectStat/QvnObjectStat.dll";

// Adds the object alone selected, recalculated, placed and made visible.
Object* InsertAdd(View& view, std::unique_ptr<Object> made)
{
    if (!made)
        return nullptr;
    Sheet& sheet = *view.GetSheet();
    sheet.DeselectAll();
    Object* object = made.get();
    sheet.AttachObject(std::move(made));
    object->SetSelected(true);
    (void)sheet.Recalculate(true);
    sheet.PlaceOneBestFit(-1, 0, object, nullptr);
    (void)view.MakeVisible(object->rect);
    view.Redraw();
    return object;
}

ViewInsertDialogs& InsertDialogs() { return Service<ViewInsertDialogs>::Get(); }

// A media object on the chosen file, added as every direct insertion is.
Object* InsertMedia(View& view, const String& chosen)
{
    const File stored = StudyStoredFile(view.GetSheet()->GetStudy(), chosen);
    return InsertAdd(view, std::make_unique<MediaObject>(view.GetSheet(), stored));
}

void InsertOpenProperties(View& view, unsigned kind, const char* page)
{
    (void)Service<ViewObjectProperties>::Get().Open(*view.GetSheet(), kind, Literal(page));
}

// The external object bound to a library, sized to half the body, its
// properties shown, then laid out at its natural size and halved again.
void InsertExternal(View& view, const String& library)
{
    Object* object = InsertAdd(view, std::make_unique<ExternObject>(view.GetSheet(), File(library)));
    if (!object)
        return;
    // The user chose this library to insert it: that is the approval.
    if (auto* external = dynamic_cast<ExternObject*>(object))
        ApproveExternLibrary(external->GetLocatedLibrary());
    Sheet& sheet = *view.GetSheet();
    sheet.FitInsertedObject(*object, InsertHalfWidth);
    GetViewInsertState().newExternalObject = true;
    view.ShowSelectionProperties(String(), String());
    if (!sheet.FindObject(KindExternal, true, true))
        return; // the sheet dropped it
    object->Resize(0, 0);
    (void)sheet.Recalculate(true);
    sheet.FitInsertedObject(*object, InsertHalfWidth);
    view.Redraw();
}

} // namespace

namespace viewcmd
{

void TreeRoot(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    sheet.DeselectAll();
    if (Object* node = sheet.AddRootNode())
        (void)view.MakeVisible(node->rect);
    view.Redraw();
}

void CompoundTable(View& view, int preset)
{
    ViewInsertState& state = GetViewInsertState();
    // The plain insertion opens the sheet without the assistant.
    if (preset == 1)
        state.pendingCompoundDefinition = String("*");
    else if (preset == 2)
        state.pendingCompoundDefinition = String(InsertPresetCompound);
    else
        state.pendingCompoundDefinition.Clear();
    if (InsertAdd(view, std::make_unique<CompoundObject>(view.GetSheet())))
        InsertOpenProperties(view, KindCompoundTable, "Tableau");
}

void NewTextBox(View& view, int)
{
    Object* box = view.GetSheet()->AddTextBox(String(), false);
    if (!box)
        return;
    view.contextObject = box;
    view.contextPart = 0;
    (void)view.EditText();
}

void ButtonBox(View& view, int action)
{
    auto made = std::make_unique<LegendObject>(view.GetSheet(), KindTextBox);
    LegendObject* box = made.get();
    if (!InsertAdd(view, std::move(made)))
        return;
    // Set once attached: the sheet's default style would replace them.
    box->SetText(Literal(action == ActionAddress ? "Lien internet" : "Bouton d'action"));
    box->action = action;
    box->linkStyle = action == ActionAddress ? 1 : 0;
    box->MarkModified();
    InsertOpenProperties(view, KindTextBox, "Fonctionnement");
}

void AutomaticTextBox(View& view, int)
{
    String text;
    bool inHeader = false;
    if (!InsertDialogs().AskAutomaticText(*view.GetSheet(), text, inHeader) || text.IsEmpty())
        return;
    view.EndEdit(true);
    (void)view.GetSheet()->AddTextBox(text, inHeader);
    view.Redraw();
}

void Picture(View& view, int fromPictureDialog)
{
    const String file = InsertDialogs().ChoosePicture(view.GetSheet()->GetStudy(), fromPictureDialog != 0);
    if (file.IsEmpty())
        return;
    Object* object = InsertMedia(view, file);
    if (!object)
        return;
    view.GetSheet()->FitInsertedObject(*object, InsertFullWidth);
    view.Redraw();
    // The file dialog may leave the focus elsewhere: the keys go to the new picture's view.
    if (view.GetHandle() != nullptr)
        (void)platform::SetFocus(view.GetHandle());
}

void OtherShape(View& view, int)
{
    const String file = InsertDialogs().ChooseShape(view.GetSheet()->GetStudy());
    if (!file.IsEmpty())
        (void)InsertMedia(view, file);
}

void MediaFile(View& view, int code)
{
    const String file = InsertDialogs().ChooseMedia(view.GetSheet()->GetStudy(), code >= 0 && code < 4 ? code : 0);
    if (!file.IsEmpty())
        (void)InsertMedia(view, file);
}

void ExternalObject(View& view, int)
{
    const String library = InsertDialogs().ChooseExternLibrary();
    if (!library.IsEmpty())
        InsertExternal(view, library);
}

void LibraryObject(View& view, int code)
{
    // The library is stored relative to the study; the external object binds
    // only libraries inside the modules folder.
    const String name(code == 0 ? InsertMapLibrary : InsertStatisticsLibrary);
    String path = Service<TakeAwayServices>::Get().GetModuleFile(name);
    if (Study* study = view.GetSheet()->GetStudy())
        path = study->MakeRelativePath(path, false);
    InsertExternal(view, path);
}

void InsertDialog(View& view, int which)
{
    if (InsertDialogs().RunInsertion(*view.GetSheet(), static_cast<ViewInsertDialogs::Insertion>(which)))
    {
        (void)view.GetSheet()->Recalculate(true);
        view.Redraw();
    }
}

void GroupOrDialog(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    if (sheet.CountObjects(KindVariableCard | KindGroupCard, true, false) > 1)
    {
        (void)sheet.GroupSelected(false);
        (void)sheet.Recalculate(true);
        view.Redraw();
        return;
    }
    InsertDialog(view, static_cast<int>(ViewInsertDialogs::Insertion::OtherGroup));
}

} // namespace viewcmd

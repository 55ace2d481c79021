/*
 * Gets a picture from an outside library and shows it in a media child. Recompute locates the
 * library, passes it through MayLoad and runs it on copies of the options and the picture name,
 * which replace the members only when the run succeeds. BuildChildren then makes the Media from
 * resultFile, so a new picture shows once the children are built after a recomputation.
 * EditOptions is the second way into the library and itself counts as the user's approval.
 * Refusals are kept in one set shared by the objects of the run.
 */
#include "objects/external/ExternObject.h"

#include "core/text/NumberText.h"
#include "objects/ObjectServices.h"
#include "objects/drawn/DrawnTexts.h"
#include "objects/drawn/InPlaceEditor.h"
#include "objects/external/ExternLibrary.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"

#include "core/BusyCursor.h"
#include "core/ServerMode.h"
#include "platform/win/WinConstants.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "ui/draw/DC.h"
#include "ui/sys/MessageBoxes.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

#include <set>
#include <string>

namespace
{
// Full paths the user refused this run: a study that names one is not asked
// about it again at every recomputation.
std::set<std::string>& RefusedExternLibraries()
{
    static std::set<std::string> refused;
    return refused;
}
} // namespace

ExternObject::ExternObject(ObjectSheet* sheet, const File& library) : ProfileObject(sheet, KindExternal), library(library)
{
    border.style = FramePlain;
}

String ExternObject::GetSelection() const
{
    if (!survey)
        return String();
    Samples samples;
    CollectSamples(samples, true);
    return samples.ToBitString(*survey);
}

String ExternObject::GetLocatedLibrary() const
{
    // Only a name with a slash or backslash is resolved against the study. A plain "X.dll" passes
    // unchanged, so it still loads from Modules.
    const String located = study && library.FindAnyOf("/\\") >= 0 ? study->ResolvePath(library) : String(library);
    return located.IsEmpty() ? String(library) : located;
}

bool ExternObject::MayLoad(const String& located) const
{
    // Tested first, so plain names and approved paths load without a question, on a server too.
    if (!NeedsExternApproval(located))
        return true;
    // An object made by the user has namedByStudy false: its unapproved path is turned down
    // silently here until EditOptions approves it.
    if (!namedByStudy || IsServerMode() || RefusedExternLibraries().count(located.GetText()) > 0)
        return false;
    String question = DrawnText(34655, "Cette vue utilise la librairie externe \"%s\", qui n'est pas dans le dossier "
                                       "Modules. Autoriser son chargement ?");
    question.Replace("%s", located.GetText(), true);
    // Anything but yes counts as a refusal. It is kept under the located path, so a second object
    // naming the same file is not asked about either.
    if (AskYesNoDefaultNo(question) != platform::IDYES)
    {
        RefusedExternLibraries().insert(located.GetText());
        return false;
    }
    ApproveExternLibrary(located);
    return true;
}

void ExternObject::Recompute()
{
    const String located = GetLocatedLibrary();
    if (!MayLoad(located))
        return;
    String database;
    // A survey of another kind, or none, leaves the path empty, and the library is called with
    // that.
    if (auto* base = dynamic_cast<DBase*>(survey))
        database = base->GetFile();
    String newOptions = options, newResult = resultFile;
    {
        ScopedBusyCursor wait;
        if (RunExternUpdate(located, database, newOptions, GetSelection(), newResult) != ExternRunResult::Done)
            return; // nothing changes and nothing is said
    }
    options = newOptions;
    resultFile = newResult;
    // The picture is read again, not taken from the list's earlier entry.
    if (Medias* list = study ? study->GetMedias() : nullptr)
    {
        const String path = study->ResolvePath(resultFile);
        // The path is chosen as in BuildChildren: resolved, or else as stored. If the two choices
        // differed, the removal would name another entry than the one the Media is made with.
        list->Remove(path.IsEmpty() ? resultFile : path);
    }
}

String ExternObject::EditOptions()
{
    // The user picked this library in the page: that is the approval.
    const String located = GetLocatedLibrary();
    if (NeedsExternApproval(located) && !IsServerMode())
        ApproveExternLibrary(located);
    String database;
    if (auto* base = dynamic_cast<DBase*>(survey))
        database = base->GetFile();
    // The options can be handed over directly because they change only on Done, the one case that
    // also marks a modification. The other results become a message.
    switch (RunExternParameters(located, database, options))
    {
    case ExternRunResult::Done: MarkModified(); return String();
    case ExternRunResult::NoEntry: return DrawnText(34656, "Format de la librairie incorrect.");
    default: return DrawnText(34657, "Ouverture de la librairie impossible.");
    }
}

void ExternObject::BuildChildren()
{
    // Both pointers refer to children removed here. They are cleared at once because no new label
    // follows when showTitle is 0 or MakeLabel returns nothing.
    RemoveAll();
    media = nullptr;
    label = nullptr;
    if (showTitle)
    {
        if (std::unique_ptr<Label> made = MakeLabel())
        {
            label = made.get();
            AddComponent(std::move(made), 0, 0, 1, 1);
        }
    }
    String path = study ? study->ResolvePath(resultFile) : String();
    if (path.IsEmpty())
        path = resultFile;
    auto made = std::make_unique<Media>(File(path), study ? study->GetMedias() : nullptr, true);
    Media* kept = made.get();
    // The picture takes position 1 after a title, or 0 without one. Ownership moves to the
    // children, so later lines use the raw pointer taken before the move.
    AddComponent(std::move(made), label ? 1 : 0, 0, 1, 1);
    kept->margins = {0, 0, 0, 0};
    media = kept;
}

void ExternObject::GetDefaultText(String& text) const
{
    text = DrawnText(34658, "<taper ici le titre>");
}

void ExternObject::EndEdit(InPlaceEditor& editor)
{
    ProfileObject::EndEdit(editor);
    // Emptying the text hides the title and typing one shows it. The base call goes first so that
    // the text is read after the edit has ended.
    showTitle = GetText().IsEmpty() ? 0 : 1;
}

void ExternObject::Layout(DC& dc)
{
    // Wrapping is decided before the width is filled in. With left and right both 40 and a
    // preferred width of 200, the label does not wrap and right becomes 240; the other order would
    // make it wrap.
    if (label)
        label->wrap = rect.left < rect.right;
    if (rect.left >= rect.right && media)
        rect.right = rect.left + media->GetPreferredWidth(dc);
    Object::Layout(dc);
}

void ExternObject::PaintFor(DC& dc, int record)
{
    // The picture and its title are drawn smoothed whatever the sheet does.
    const bool before = dc.IsGdiPlusMode();
    dc.SetGdiPlusMode(true);
    ProfileObject::PaintFor(dc, record);
    // With a sheet, its own setting is put back, not the mode found on entry, which serves only
    // when there is no sheet.
    dc.SetGdiPlusMode(sheet ? sheet->UsesAntiAliasing() : before);
}

void ExternObject::ApplyDefaultStyle()
{
    // The default object can be this very object, which must not copy its style from itself.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindExternal) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

Variant ExternObject::GetProperty(int number) const
{
    return number == 18 ? Variant(showTitle) : ProfileObject::GetProperty(number);
}

void ExternObject::SetProperty(int number, const Variant& value)
{
    // Property 18 is the title switch. An empty value leaves it as it was, and the base class
    // receives the call in either case.
    if (number == 18 && !value.IsEmpty())
        showTitle = value.ToInt();
    ProfileObject::SetProperty(number, value);
}

void ExternObject::WriteHTML(HTMLOutputStream& html, DC*, const String& baseQuery, int record, int, bool fillCell,
                             const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record) || !media)
        return;
    // The counter makes the file name unique: base "img" with counter 4 gives "img4". It rises
    // only after a successful export, so a failed one leaves its number free.
    const String written = media->ExportImage(imageBase + IntegerText(counter),
                                              sheet ? sheet->GetBackgroundColour() : 0xFFFFFF, true,
                                              sheet ? sheet->GetImageFormat() : 0, sheet ? sheet->GetImageQuality() : 75);
    // Left before the first tag is written, so a failed export puts no half-open table into the
    // page.
    if (written.IsEmpty())
        return;
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTag("tr", true);
    html.WriteTag("td", false);
    const String link = GetActionURL(baseQuery, record);
    if (!link.IsEmpty())
        html.WriteTagWithAttributes("a", "href=\"" + EscapeHtmlLink(link) + "\"" +
                                             (param2.IsEmpty() ? "" : " target=\"_blank\""),
                                    false);
    html.WriteImage(File(written).GetName(), File(media->name.GetName()).GetNameWithoutExtension(),
                    "width=\"" + IntegerText(rect.right - rect.left) + "px\" height=\"" + IntegerText(rect.bottom - rect.top) +
                        "px\"");
    if (!link.IsEmpty())
        html.WriteTag("/a", true);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    files.Add(written.GetText());
    ++counter;
}

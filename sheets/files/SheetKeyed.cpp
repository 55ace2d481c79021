// The keyed form of a sheet: one section named after its kind, closed by "Fin".
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "study/FormSkins.h"
#include "core/draw/ScreenUnits.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/embedded/OLEObject.h"
#include "sheets/files/SheetFieldGroups.h"
#include "sheets/files/SheetFileNames.h"

namespace
{

// The kind of a sheet section; -1 when it is none. Files before 1.3.0.21
// named the forms after their use.
int SheetKeyedKind(const PropertyInputStream& stream)
{
    // The six current names are accepted from files of any version; the two older ones further
    // down count only before 1.3.0.21.
    for (int kind = 0; kind < 6; ++kind)
        if (stream.IsSection(SheetSectionName(kind)))
            return kind;
    if (stream.IsVersionAtLeast(1, 3, 0, 21))
        return -1;
    // The old names map to the kinds now written as "FormulairePapier" (4) and "FormulaireEcran"
    // (5), so a sheet read under an old name is written back under the new one.
    if (stream.IsSection("FormulaireScanner"))
        return 4;
    if (stream.IsSection("FormulaireInternet"))
        return 5;
    return -1;
}

// Margins are four widths held in a Rect, not two corners, so the amount is added to all four
// sides: margins of 100 with an amount of 10 become 110 everywhere. Subtracting from left and top,
// as when growing a rectangle, would shrink two of the margins.
void SheetKeyedInflate(platform::Rect& sides, int amount)
{
    sides.left += amount;
    sides.top += amount;
    sides.right += amount;
    sides.bottom += amount;
}

} // namespace

// Writes the sheet's own fields first, then the default-style objects, then the placed objects, so
// a reader knows the page size and the styles before it meets an object. With asStyle the parts
// tied to one analysis are left out and only objects with a mask remain; selectedOnly narrows
// nothing but the placed objects.
void Sheet::WriteProperties(PropertyOutputStream& stream, bool asStyle, bool selectedOnly)
{
    stream.BeginSection(SheetSectionName(kind));
    stream.WriteString("ID", identifier);
    WriteLanguageTextsProperties(stream, "Nom", names);
    stream.WriteString("Dossier", folder);
    // An optional key is left out when its text is empty. Reading then leaves the field as it
    // stood, so a sheet that already holds a commentary keeps it.
    if (!commentary.IsEmpty())
        stream.WriteString("Commentaire", commentary);
    stream.WriteNumbers("Taille", {paper, width, height, orientation, headerHeight, trailerHeight, antiAliasing});
    stream.WriteRect("Marges", margins, true);
    stream.WriteNumbers("Zoom", {zoom[0], zoom[1]});
    stream.WriteNumbers("Fond", {backgroundMode, backgroundColour});
    if (!backgroundImage.IsEmpty())
        stream.WriteString("Image", backgroundImage);
    stream.WriteInt("Barre", toolbar);
    // The key is spelt so in every file.
    stream.WriteInt("Progresion", progress);
    sheetfields::WritePlacement(stream, "Placement", *this);
    sheetfields::WriteOrganise(stream, "Organisation", *this);
    sheetfields::WriteAutoformat(stream, "FormatAuto", *this);
    if (IsForm())
        WriteFormProperties(stream, asStyle);
    // The presence of the section is itself the flag: ReadSectionProperty sets scanner to true as
    // soon as it meets one.
    if (kind == 4 && scanner)
        WriteScannerProperties(stream, asStyle);
    if (!asStyle)
    {
        if (view)
            stream.WriteRect("Rectangle", viewRect, true);
        if (!IsForm())
            profile.WriteProperties(stream, "Profil", nullptr, true);
        if (!weightingVariable.IsEmpty())
        {
            stream.WriteString(Literal("Pondération"), weightingVariable);
            // Only the unrounded case is written; a missing line leaves weightingRounded at the
            // value the sheet had before reading.
            if (!weightingRounded)
                stream.WriteInt(Literal("PondérationArrondie"), 0);
        }
        constraints.WriteProperties(stream, "Contraintes");
        if (!thresholds.IsEmpty())
            stream.WriteString("Seuils", thresholds);
    }
    if (!styleName.IsEmpty())
        stream.WriteString("Style", styleName);
    for (unsigned bit : SheetStyleWriteOrder)
        if (Object* standard = GetDefaultObject(bit))
            standard->WriteProperties(stream, ObjectStyleSectionName(bit), true, false);
    // GetWrittenPosition has no asStyle argument and takes the choice from this member. It must
    // hold the same value that IsWritten gets in the loop, or positions asked for while the
    // objects write would count objects that are left out.
    writingAsStyle = asStyle;
    for (const auto& object : objects)
        if (IsWritten(*object, asStyle, selectedOnly))
            object->WriteProperties(stream, ObjectSectionName(object->GetKind()), false, selectedOnly);
    writingAsStyle = false;
    stream.EndSection();
}

void Sheet::WriteFormProperties(PropertyOutputStream& stream, bool) const
{
    sheetfields::WriteOptions(stream, "Options", *this);
    if (!skinName.IsEmpty())
        stream.WriteString(Literal("Thème"), skinName);
    if (!inputLibrary.IsEmpty())
    {
        stream.WriteString("DLLSaisie", inputLibrary);
        if (!inputLibraryOptions.IsEmpty())
            stream.WriteString("DLLSaisieOptions", inputLibraryOptions);
    }
    // -1 means that the form has no link, and no section is written for it.
    if (linkAction == -1)
        return;
    stream.BeginSection("Lien");
    stream.WriteString("Type", PageActionName(linkAction));
    if (linkParam1 != -1)
        stream.WriteInt("Param1", linkParam1);
    if (!linkParam2.IsEmpty())
        stream.WriteString("Param2", linkParam2);
    if (!linkURL.IsEmpty())
        stream.WriteString("URL", linkURL);
    if (linkShowKey)
        stream.WriteInt(Literal("AfficherClé"), 1);
    stream.EndSection();
}

// A style keeps only the margins and the codes setting; the variable, the frame and the items
// belong to one particular form.
void Sheet::WriteScannerProperties(PropertyOutputStream& stream, bool asStyle) const
{
    stream.BeginSection("Scanner");
    stream.WriteRect("Marges", scannerMargins, true);
    stream.WriteInt("Codes", scannerCodes ? 1 : 0);
    if (!asStyle)
    {
        if (!scannerVariable.IsEmpty())
            stream.WriteString("Variable", scannerVariable);
        if (scannerId != 0)
        {
            stream.WriteInt("ID", scannerId);
            stream.WriteRect("Cadre", scannerFrame, false);
            const platform::Rect* codes[3] = {&scannerCode1, &scannerCode2, &scannerCode3};
            const char* names[3] = {"Code1", "Code2", "Code3"};
            for (int i = 0; i < 3; ++i)
                if (!codes[i]->IsEmpty())
                    stream.WriteRect(names[i], *codes[i], false);
        }
        // The items stand outside the test of scannerId, so they are written even when the ID is
        // 0.
        WriteScannerItemsProperties(stream, scannerItems);
    }
    stream.EndSection();
}

// Returns false, with nothing changed, when the stream does not stand on a sheet section.
// Otherwise it reads line by line to the end of the section; an unknown value is passed over, and
// an unknown section is skipped whole so that its lines are not taken for the sheet's own.
bool Sheet::ReadProperties(PropertyInputStream& stream)
{
    const int read = SheetKeyedKind(stream);
    if (read < 0)
        return false;
    kind = read;
    // Objects already on the sheet stay in front of those read now. savedBase has to be set before
    // the first object is read, because GetSavedObject adds it to the positions found in the file:
    // with 5 objects already here, saved position 2 is objects[7].
    const std::size_t first = objects.size();
    savedBase = first;
    while (!stream.NextLine())
    {
        if (stream.HasValue())
            (void)ReadValueProperty(stream);
        else if (!ReadSectionProperty(stream))
            stream.SkipSection();
    }
    // The corrections depend on the paper and the margins together, so they wait until every line
    // has been read.
    FinishKeyedReading(stream);
    FinishReadObjects(first);
    return true;
}

bool Sheet::ReadValueProperty(PropertyInputStream& stream)
{
    const bool named = stream.IsVersionAtLeast(1, 3, 0, 27);
    if (stream.GetString("ID", identifier) || ReadLanguageTextsProperties(stream, named ? "Nom" : "Titre", names) ||
        stream.GetString("Dossier", folder) || stream.GetString("Commentaire", commentary))
        return true;
    int flag = antiAliasing;
    if (stream.GetNumbers("Taille", {paper, width, height, orientation, headerHeight, trailerHeight, flag}))
    {
        antiAliasing = flag != 0;
        return true;
    }
    String text;
    // This test must stay ahead of the GetNumbers call on the same key below, which expects the
    // newer pair of mode and colour.
    if (!stream.IsVersionAtLeast(1, 3, 0, 24) && stream.GetString("Fond", text))
    {
        // Older files: the colour, then the picture's path.
        text.Trim();
        // For "255 fond.bmp" the blank is at 3, giving colour 255 and the image "fond.bmp"; for
        // "255" alone the whole text is the colour and the image is left as it was. Trimming first
        // keeps a leading blank from being taken for the separator.
        const int blank = text.Find(" ", true);
        backgroundColour = Variant(blank < 0 ? text : text.Left(blank)).ToInt();
        if (blank >= 0)
        {
            String image = text.MidToEnd(blank + 1);
            image.Trim();
            backgroundImage = File(image);
        }
        return true;
    }
    if (stream.GetString("Image", text))
    {
        backgroundImage = File(text);
        return true;
    }
    if (stream.GetString(Literal("Thème"), text))
    {
        const FormSkins* skins = Service<FormSkins>::Find();
        // A theme that the skins service recognises is held under the name the service gives.
        // Without the service or a match the text is kept as read, so it is not lost when the
        // sheet is written again.
        const String own = skins ? skins->FindSkinName(text) : String();
        skinName = own.IsEmpty() ? text : own;
        return true;
    }
    if (stream.GetString("DLLSaisie", inputLibrary))
    {
        // Older files hold the name without its extension, so "saisie" becomes "saisie.dll". An
        // empty name must stay empty, since WriteFormProperties takes a non-empty one as a library
        // to write.
        if (!stream.IsVersionAtLeast(5, 0, 0, 21) && !inputLibrary.IsEmpty())
            inputLibrary += ".dll";
        return true;
    }
    flag = weightingRounded;
    if (stream.GetInt(Literal("PondérationArrondie"), flag))
    {
        weightingRounded = flag != 0;
        return true;
    }
    // The calls are tried in turn until one takes the line; when none does, the result is false
    // and ReadProperties goes on to the next line.
    return stream.GetRect("Marges", margins, true) || stream.GetNumbers("Zoom", {zoom[0], zoom[1]}) ||
           stream.GetNumbers("Fond", {backgroundMode, backgroundColour}) || stream.GetInt("Barre", toolbar) ||
           stream.GetInt("Progresion", progress) || sheetfields::ReadPlacement(stream, "Placement", *this) ||
           sheetfields::ReadOrganise(stream, "Organisation", *this) ||
           sheetfields::ReadAutoformat(stream, "FormatAuto", *this) ||
           sheetfields::ReadOptions(stream, "Options", *this) ||
           stream.GetString("DLLSaisieOptions", inputLibraryOptions) ||
           stream.GetRect("Rectangle", viewRect, true) || stream.GetString(Literal("Pondération"), weightingVariable) ||
           stream.GetString("Seuils", thresholds) || stream.GetString("Style", styleName);
}

// Returns true only when the section has been dealt with. On false the caller skips it, so a
// branch that has not read the section must not answer true.
bool Sheet::ReadSectionProperty(PropertyInputStream& stream)
{
    if (stream.IsSection("Lien"))
    {
        ReadLinkProperties(stream);
        return true;
    }
    if (stream.IsSection("Scanner"))
    {
        scanner = true;
        ReadScannerProperties(stream);
        return true;
    }
    if (profile.ReadProperties(stream, "Profil", nullptr, true) || constraints.ReadProperties(stream, "Contraintes"))
        return true;
    const String section = stream.GetKey();
    // "StyleObjets" is a further name for the default style of KindMedia and is not in the name
    // table, so it is tested apart.
    const unsigned styleKind = stream.IsSection("StyleObjets") ? KindMedia : ObjectStyleSectionKind(section);
    if (styleKind)
    {
        Object* standard = GetDefaultObject(styleKind);
        if (standard)
            standard->ReadProperties(stream);
        // Without a default-style object of this kind nothing has been read, and false lets the
        // caller skip the section.
        return standard != nullptr;
    }
    // A header becomes an ordinary text box on the sheet, told apart only by the mask that
    // ReadObjectProperties sets.
    if (stream.IsSection(Literal("EnTête")))
    {
        ReadObjectProperties(stream, KindTextBox, true);
        return true;
    }
    const unsigned objectKind = ObjectSectionKind(section);
    // A kind that has a section name but is not registered is refused before an object is made for
    // it.
    if (!objectKind || !IsObjectKindRegistered(objectKind))
        return false;
    // Embedded objects are kept as read; the study server and the oldest files do not read them.
    if (objectKind == KindOLE && !ReadsKeyedOLEBlocks(stream.GetVersionNumbers()))
        return false;
    ReadObjectProperties(stream, objectKind, false);
    return true;
}

// Reads up to the end of the link section. An unknown value is passed over, but an unknown nested
// section has to be skipped whole, or its closing line would end this loop too early.
void Sheet::ReadLinkProperties(PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        String text;
        int flag = linkShowKey;
        if (stream.GetString("Type", text))
            linkAction = PageActionIndex(text);
        else if (stream.GetInt(Literal("AfficherClé"), flag))
            linkShowKey = flag != 0;
        else if (!stream.GetInt("Param1", linkParam1) && !stream.GetString("Param2", linkParam2) &&
                 !stream.GetString("URL", linkURL) && !stream.HasValue())
            stream.SkipSection();
    }
}

void Sheet::ReadScannerProperties(PropertyInputStream& stream)
{
    // Files before 1.3.0.27 held the frame and the codes in tenths of a millimetre.
    const bool convert = !stream.IsVersionAtLeast(1, 3, 0, 27);
    // The margins are converted in every version; the convert flag concerns the frame and the
    // three codes alone.
    while (!stream.NextLine())
    {
        int flag = scannerCodes;
        if (stream.GetInt("Codes", flag))
            scannerCodes = flag != 0;
        else if (!stream.GetRect("Marges", scannerMargins, true) && !stream.GetString("Variable", scannerVariable) &&
                 !stream.GetInt("ID", scannerId) && !stream.GetRect("Cadre", scannerFrame, convert) &&
                 !stream.GetRect("Code1", scannerCode1, convert) && !stream.GetRect("Code2", scannerCode2, convert) &&
                 !stream.GetRect("Code3", scannerCode3, convert) &&
                 !ReadScannerItemProperty(stream, scannerItems, survey) && !stream.HasValue())
            stream.SkipSection();
    }
}

void Sheet::ReadObjectProperties(PropertyInputStream& stream, unsigned objectKind, bool header)
{
    std::unique_ptr<Object> made = MakeObject(objectKind, this);
    // The section must still be consumed when no object could be made, or its lines would be read
    // as fields of the sheet.
    if (!made)
    {
        stream.SkipSection();
        return;
    }
    // Ownership passes to the sheet on the next line; the plain pointer stays good because the
    // object itself does not move.
    Object* object = made.get();
    AttachObject(std::move(made));
    object->ReadProperties(stream);
    // Set after reading, so that nothing in the section can override it. A nonzero mask is what
    // lets IsWritten keep the object when the sheet is written as a style.
    if (header)
        object->mask = 1;
    // The move uses the page geometry as read so far, so it counts on the size and the margins
    // standing before the objects, as WriteProperties puts them.
    if (!stream.IsVersionAtLeast(1, 3, 2, 0))
        MoveToPageLayout(*object);
}

void Sheet::MoveToPageLayout(Object& object) const
{
    // The old layout stacked the pages without gaps: page 1 began at the
    // bottom of page 0's content and every page was one body high.
    const int contentBottom = GetContentRect(0).bottom;
    const int body = GetBodyRect(0).Height();
    // Objects that start on page 0 keep their place, and a body without height is turned away
    // before the division.
    if (object.rect.top < contentBottom || body <= 0)
        return;
    // With a content bottom of 2700 and a body of 2500, a top of 5300 gives page 1 + 2600 / 2500 =
    // 2 and an old page top of 5200. The object is moved so that it lies 100 below the top of page
    // 2's body.
    const int page = 1 + (object.rect.top - contentBottom) / body;
    const int oldTop = contentBottom + (page - 1) * body;
    object.MoveBy(0, GetBodyRect(page).top - oldTop, false);
}

void Sheet::FinishKeyedReading(const PropertyInputStream& stream)
{
    // The margins depend on version and paper. Margins of 100 become 110 for paper 9 in a 1.3.0
    // file, stay 100 for paper 70 in a 1.4.0 file, and become 160 for paper 70 in a 1.3.0 file.
    if (stream.IsVersionAtLeast(1, 3, 5, 1) || paper < 69)
    {
        if (!stream.IsVersionAtLeast(1, 4, 1, 18) && paper < 69)
            SheetKeyedInflate(margins, 10);
    }
    else
    {
        // Older screen sheets: wider margins, and the window size as custom paper.
        SheetKeyedInflate(margins, 60);
        int widthPixels = 0;
        int heightPixels = 0;
        // Paper 74 already carries its own width and height and is left alone; a paper without a
        // known pixel size also stays as it was read.
        if (paper != 74 && GetScreenPaperPixels(paper, widthPixels, heightPixels))
        {
            paper = 74;
            width = ScreenPixelsToMmTenthsX(widthPixels);
            // The result is in tenths of a millimetre, so 28 mm are taken off: a window that
            // converts to 1588 gives a height of 1308.
            height = ScreenPixelsToMmTenthsY(heightPixels) - 280;
        }
    }
    if (!stream.IsVersionAtLeast(5, 0, 0, 79))
        exactLayout = false;
    // Applies to files of every version and must come last, since the tests above work on the
    // paper as read and may already have turned a 69 into 74.
    if (paper == 69)
        paper = 71;
}

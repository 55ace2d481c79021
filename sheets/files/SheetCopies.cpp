// Copies of sheets through their XML form: strings, snapshot files, pasted
// objects, duplicates, and the setting groups taken over from a style sheet.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/Object.h"
#include "objects/StudyObjects.h"
#include "sheets/files/SheetFileNames.h"
#include "sheets/SheetList.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"

namespace
{

constexpr int TextBoxTextProperty = 12;

// Positions the reader at the first element of an XML text; false when the text is not XML.
bool SheetCopyFirstElement(XMLPropertyReader& reader)
{
    if (reader.ReadDeclaration() == 0)
        return false;
    // Nodes without a start name are skipped. The reader is left on the first element but not
    // inside it, so callers can still ask for its name before they enter it.
    while (reader.ReadNode())
        if (!reader.GetStartName().IsEmpty())
            return true;
    return false;
}

} // namespace

// Ends a read that appended objects from index first onwards: it resolves links, then removes the
// new objects that turned out empty. Links come first because the test for a relation asks for its
// two ends. Objects before first are not examined.
void Sheet::FinishReadObjects(std::size_t first)
{
    ResolveLinks();
    const SheetObjectRoles* roles = CountObjects(KindRelation, false, true) ? &Service<SheetObjectRoles>::Get() : nullptr;
    // Empty objects are gathered first and removed afterwards, since removing them inside the loop
    // would shift the indexes it runs on.
    ObjectList doomed;
    for (std::size_t i = first; i < objects.size(); ++i)
    {
        Object* object = objects[i].get();
        // A text box's own text (property 12): it has no laid-out text yet.
        // A relation has no line before its layout: it is empty without an end.
        const bool empty = object->GetKind() == KindTextBox
                               ? object->GetProperty(TextBoxTextProperty).ToString().IsEmpty()
                           : object->GetKind() == KindRelation
                               ? !roles || !roles->GetRelationEnd(*object, 1) || !roles->GetRelationEnd(*object, 2)
                               : object->GetKind() == KindShape && object->IsEmpty();
        if (empty)
            doomed.push_back(object);
    }
    for (Object* object : doomed)
        RemoveObject(object);
    // Ends the range that ReadElementsXML and ReadPastedXML opened when they set savedBase to the
    // number of objects present before the read.
    savedBase = 0;
}

// Produces the text that ReadFromString takes back in Duplicate and that PasteObjects takes in
// CopyStyle.
void Sheet::WriteToString(String& out, bool asStyle, bool selectedOnly)
{
    BufferOutputStream buffer(out);
    XMLPropertyWriter writer(buffer, false);
    WriteXML(writer, asStyle, selectedOnly, false);
}

// Replaces the sheet's content. Reset runs before the text is examined, so a false result leaves
// the sheet reset, not as it was.
bool Sheet::ReadFromString(const String& text)
{
    Reset();
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    return SheetCopyFirstElement(reader) && ReadXML(reader, nullptr);
}

// Adds to the sheet without resetting it. The text is parsed twice: a first reader only looks at
// the outermost element to decide on wrapping, and a second one starts again from the top to read
// the children.
bool Sheet::ReadElementsXML(const String& xml, bool settingsOnly)
{
    String text = xml;
    {
        BufferInputStream input(xml);
        XMLPropertyReader reader(input);
        if (!SheetCopyFirstElement(reader))
            return false;
        const String element = reader.GetStartName();
        // Loose elements are read as the children of a sheet element around them.
        if (element.Compare("view", false) != 0 && element.Compare("form", false) != 0 &&
            element.Compare("style", false) != 0)
        {
            // The wrapper has to go behind the declaration, which XML allows only at the very
            // start. A declaration followed by two loose cards becomes the declaration, an opening
            // view, the two cards and a closing view, which gives the text the single root it
            // needs.
            const int declarationEnd = xml.FindText("?>") + 2;
            text = xml.Left(declarationEnd) + "<view>" + xml.MidToEnd(declarationEnd) + "</view>";
        }
    }
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    if (!SheetCopyFirstElement(reader) || !reader.EnterElement(reader.GetStartName()))
        return false;
    const std::size_t first = objects.size();
    savedBase = first;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        unsigned char style = 0;
        reader.GetAttributeBool("style", style);
        // Each child is tried as a sheet field first and becomes an object only if it is not one.
        // With settingsOnly, just the objects marked as style are read, so ordinary objects in the
        // text are passed over.
        if (!ReadFieldXML(reader) && (style || !settingsOnly))
            ReadObjectXML(reader);
        reader.SkipElement();
    }
    FinishReadObjects(first);
    return true;
}

// The whole text is built in memory before the file is touched, and the inner block ends the
// writer and its buffer before the text is used.
bool Sheet::WriteToFile(const String& path, bool selectedOnly)
{
    String text;
    {
        BufferOutputStream buffer(text);
        XMLPropertyWriter writer(buffer, true);
        WriteXML(writer, false, selectedOnly, false);
    }
    return WriteFileDurably(path, text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

bool Sheet::ReadFromFile(const String& path)
{
    String bytes;
    // The bytes are read before Reset, so an unreadable file leaves the sheet untouched. A file
    // that is read but holds no XML is noticed only after the reset.
    if (!ReadFileBytes(path, bytes))
        return false;
    Reset();
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    return SheetCopyFirstElement(reader) && ReadXML(reader, nullptr);
}

// Expects the reader to stand on the outermost element, as SheetCopyFirstElement leaves it.
void Sheet::ReadPastedXML(XMLPropertyReader& reader, Sheet& styles)
{
    const String element = reader.GetStartName();
    if (!reader.EnterElement(element))
        return;
    const std::size_t first = objects.size();
    savedBase = first;
    pasteStyles = &styles;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        unsigned char style = 0;
        reader.GetAttributeBool("style", style);
        // The source's default styles go to the scratch sheet, the objects here.
        if (style)
            styles.ReadObjectXML(reader);
        else
            ReadObjectXML(reader);
        reader.SkipElement();
    }
    // The pointer must not outlive the read, because PasteObjects passes a local sheet that is
    // destroyed when it returns.
    pasteStyles = nullptr;
    FinishReadObjects(first);
}

// Appends the objects of a sheet text to this sheet. With select, the old selection is cleared
// even if the text is then refused; on success the pasted objects become the selection.
void Sheet::PasteObjects(const String& xml, bool select)
{
    if (select)
        DeselectAll();
    Sheet styles(study);
    const std::size_t first = objects.size();
    {
        BufferInputStream input(xml);
        XMLPropertyReader reader(input);
        if (!SheetCopyFirstElement(reader))
            return;
        const String element = reader.GetStartName();
        if (element.Compare("view", false) != 0 && element.Compare("form", false) != 0 &&
            element.Compare("style", false) != 0)
            return;
        ReadPastedXML(reader, styles);
    }
    // FinishReadObjects has already removed the empty newcomers, so everything from first to the
    // end is a pasted object that stays.
    for (std::size_t i = first; i < objects.size(); ++i)
    {
        Object& object = *objects[i];
        // A fresh id keeps the copy distinct from its original, which may be on this same sheet.
        // Ids change only here, after the links have been resolved.
        object.id = MakeObjectId();
        object.study = studyServices.get();
        object.survey = survey;
        object.MarkModified();
        object.SetSelected(select);
    }
}

// The object styles are copied on every call; the page, background, placement, organise,
// autoformat, form and mask flags each add their own group of settings. A new setting of the sheet
// has to be added to its group here, or it will not follow the style.
void Sheet::CopyStyle(Sheet& source, unsigned kinds, bool copyStyleName, bool defaultsOnly, bool page,
                      bool background, bool placement, bool organise, bool autoformat, bool form, bool mask)
{
    CopyObjectStyles(source, kinds, true, true, false, true);
    // defaultsOnly matters only together with copyStyleName: it holds back the style name and the
    // second pass over the object styles.
    if (copyStyleName && !defaultsOnly)
    {
        styleName = source.GetName();
        CopyObjectStyles(source, kinds, true, false, false, false);
    }
    if (page)
    {
        paper = source.paper;
        width = source.width;
        height = source.height;
        orientation = source.orientation;
        antiAliasing = source.antiAliasing;
        margins = source.margins;
        zoom[0] = source.zoom[0];
        zoom[1] = source.zoom[1];
    }
    if (background)
    {
        backgroundMode = source.backgroundMode;
        backgroundColour = source.backgroundColour;
        backgroundImage = source.backgroundImage;
        backgroundImageFlag = source.backgroundImageFlag;
        toolbar = source.toolbar;
        progress = source.progress;
    }
    if (placement)
    {
        placementMethod = source.placementMethod;
        placementColumns = source.placementColumns;
        placementSpacing[0] = source.placementSpacing[0];
        placementSpacing[1] = source.placementSpacing[1];
        placementSize = source.placementSize;
        placementQuestionnaireOrder = source.placementQuestionnaireOrder;
        placementRestartAtPart = source.placementRestartAtPart;
    }
    if (organise)
    {
        organiseMode = source.organiseMode;
        organiseStructuring = source.organiseStructuring;
        organiseSpacing[0] = source.organiseSpacing[0];
        organiseSpacing[1] = source.organiseSpacing[1];
        treeDirection = source.treeDirection;
    }
    if (autoformat)
    {
        colourVariablesBy = source.colourVariablesBy;
        showRelationCounts = source.showRelationCounts;
        colourTreesBy = source.colourTreesBy;
        showDecomposition = source.showDecomposition;
        colourRelationsBy = source.colourRelationsBy;
        relationWidthBySignificance = source.relationWidthBySignificance;
        autoformat7 = source.autoformat7;
        autoformat8 = source.autoformat8;
    }
    if (form)
    {
        tickMode = source.tickMode;
        browseFirst = source.browseFirst;
        twoCharacterCodes = source.twoCharacterCodes;
        noReturnInTexts = source.noReturnInTexts;
        afterSaving = source.afterSaving;
        noGoingBack = source.noGoingBack;
        confirmChanges = source.confirmChanges;
        askAccessKey = source.askAccessKey;
        singlePage = source.singlePage;
        imageFormat = source.imageFormat;
        enableRouting = source.enableRouting;
        exactLayout = source.exactLayout;
        centreInBrowser = source.centreInBrowser;
        enableChecks = source.enableChecks;
        skinName = source.skinName;
        showElapsedTime = source.showElapsedTime;
        autoCancelSeconds = source.autoCancelSeconds;
        scannerMargins = source.scannerMargins;
        scannerCodes = source.scannerCodes;
    }
    if (mask)
    {
        headerHeight = source.headerHeight;
        trailerHeight = source.trailerHeight;
        String text;
        // The source is written out before any mask object is removed here, and the text is then
        // pasted unselected, so this sheet's selection is not cleared. Existing mask objects are
        // replaced, not merged.
        source.WriteToString(text, true, false);
        ObjectList masks;
        // Collected in a separate list because RemoveObject changes the container this loop walks
        // through.
        for (const auto& object : objects)
            if (object->mask)
                masks.push_back(object.get());
        for (Object* object : masks)
            RemoveObject(object);
        PasteObjects(text, false);
    }
}

// Makes this sheet a copy of source under a new name. The kind, identifier and names are set after
// ReadFromString, whose reset and read would otherwise act on them.
void Sheet::Duplicate(Sheet& source, const String& name)
{
    String text;
    source.WriteToString(text, false, false);
    (void)ReadFromString(text);
    kind = source.kind;
    identifier = MakeObjectId();
    SetLanguageText(names, name);
    // Without a study, or with a sheet list of another type, the cast gives null and the name
    // stays as it was set above.
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
        list->SetUniqueName(this, name);
}

// Points the sheet and its default objects at the study's current survey, or at null without a
// study. Slots without a default object are skipped, and the sheet's own objects are not updated
// here.
void Sheet::Rebind()
{
    survey = study ? study->GetSurvey() : nullptr;
    for (auto& standard : defaults)
        if (standard)
            standard->survey = survey;
}

// Changes the kind and takes over the style of that kind with the given caption, with all seven
// setting groups on, so the mask objects are replaced too. If no such style is found, only the
// kind and the name change.
void Sheet::SetKind(int newKind, const String& style)
{
    kind = newKind;
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
        list->SetUniqueName(this, String());
    if (Sheet* source = GetSheetStyles().FindByCaption(newKind, style))
        CopyStyle(*source, 0, true, false, true, true, true, true, true, true, true);
}

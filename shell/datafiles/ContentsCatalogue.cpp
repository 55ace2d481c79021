/*
 * Reads the XML catalogue of palettes, media folders, chart models, form skins and pictogram sets,
 * and converts single skins to and from text. ReadContentsCatalogue finds the root and hands each
 * known section to its reader, which walks the children through ForEachChild. The one reader is
 * shared by these nested walks, so each callback must leave it within or just after the element it
 * was given. Elements with other names are passed over. FormSkin::Read serves both the catalogue
 * and inline skins.
 */
#include "shell/datafiles/ContentsCatalogue.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/xml/XMLReader.h"
#include "core/xml/XMLWriter.h"

namespace
{

// Enters the element the reader stands on and calls visit for each child
// element's start; a child that visit leaves alone is skipped whole.
template <class Visit>
void ForEachChild(XMLReader& reader, Visit visit)
{
    const String own = reader.GetStartName();
    if (!reader.EnterElement(own))
        return;
    // The end of the element is tested before a node is read and again after, since either the
    // previous child or the read itself may have brought the reader to it.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (!reader.GetStartName().IsEmpty())
        {
            // The visitor gets a copy of the name, which stays the same while it moves the reader
            // on.
            const String name = reader.GetStartName();
            visit(name);
        }
        reader.SkipElement();
    }
}

bool Named(const String& name, const char* wanted) { return name.Compare(wanted, false) == 0; }

// The text of the child named by the language code.
String ReadTranslated(XMLReader& reader, const String& code)
{
    // Stays empty when no child bears the language code.
    String text;
    ForEachChild(reader, [&](const String& name) {
        if (name.Compare(code, false) == 0)
            (void)reader.ReadElementString(name, text);
    });
    return text;
}

void ReadPalettes(XMLReader& reader, const String& code, std::vector<Palette>& palettes)
{
    ForEachChild(reader, [&](const String& name) {
        if (!Named(name, "palette"))
            return;
        Palette palette;
        // A palette without a "colors" child keeps the built-in table, so it has its 56 entries
        // all the same.
        palette.colours = GetBuiltInColours();
        ForEachChild(reader, [&](const String& part) {
            String colours;
            if (Named(part, "name"))
                palette.name = ReadTranslated(reader, code);
            else if (Named(part, "colors") && reader.ReadElementString(part, colours))
                palette.colours = ParseColourTable(colours);
        });
        palettes.push_back(std::move(palette));
    });
}

void ReadMediaPaths(XMLReader& reader, const String& code, std::vector<MediaPath>& paths)
{
    ForEachChild(reader, [&](const String& name) {
        if (!Named(name, "rep"))
            return;
        MediaPath path;
        // Attributes are read first, while the reader still stands on the start of the element;
        // ReadTranslated then enters it.
        reader.GetAttributeString("name", path.folder);
        path.title = ReadTranslated(reader, code);
        paths.push_back(std::move(path));
    });
}

void ReadGraphicModels(XMLReader& reader, std::vector<GraphicModel>& models)
{
    ForEachChild(reader, [&](const String& group) {
        // The enclosing group decides the mask that each of its models gets: 24 (bits 8 and 16),
        // 32 or 64. Zero marks an unknown group, which is skipped with its content.
        const int kind = Named(group, "variables") ? 24 : Named(group, "groups") ? 32 : Named(group, "compounds") ? 64 : 0;
        if (kind == 0)
            return;
        ForEachChild(reader, [&](const String& name) {
            if (!Named(name, "graph"))
                return;
            GraphicModel model;
            model.mask = static_cast<unsigned>(kind);
            reader.GetAttributeString("name", model.name);
            reader.GetAttributeString("img", model.image);
            reader.GetAttributeInt("oldvalue", model.type);
            reader.GetAttributeInt("line", model.line);
            models.push_back(std::move(model));
        });
    });
}

void ReadPictos(XMLReader& reader, std::vector<Pictos>& pictos)
{
    ForEachChild(reader, [&](const String& name) {
        if (!Named(name, "p"))
            return;
        Pictos picto;
        reader.GetAttributeString("name", picto.name);
        reader.GetAttributeString("img", picto.image);
        reader.GetAttributeString("nc", picto.noChoice);
        pictos.push_back(std::move(picto));
    });
}

} // namespace

void FormSkin::Read(XMLReader& reader)
{
    // The attribute names here must match those in Write, or a skin would not survive being
    // written and read back.
    reader.GetAttributeString("name", name);
    reader.GetAttributeString("img", image);
    reader.GetAttributeString("commandbar", commandBar);
    reader.GetAttributeString("model", model);
    reader.GetAttributeString("css", css);
    reader.GetAttributeString("bkgtalvek", background);
    reader.GetAttributeInt("offsetbkg", backgroundOffset);
    ForEachChild(reader, [&](const String& child) {
        if (Named(child, "codehtml"))
            (void)reader.ReadElementCData(child, html);
    });
}

// Clears the skin first, so nothing of its earlier state remains on failure. The text must
// therefore not be one of this skin's own fields.
bool FormSkin::ReadInline(const String& text)
{
    *this = FormSkin();
    if (!IsInlineSkin(text))
        return false;
    BufferInputStream input(text);
    XMLReader reader(input);
    // The prefix test alone would let "<skinny>" through, so the full element name is checked as
    // well.
    if (!reader.ReadNode() || !Named(reader.GetStartName(), "skin"))
        return false;
    Read(reader);
    return true;
}

void FormSkin::Write(XMLWriter& writer) const
{
    // The name stands for the whole skin: its other fields are not written, even when set.
    if (!name.IsEmpty())
    {
        writer.SetAttributeString("name", name);
        writer.WriteEmptyElement("skin");
        return;
    }
    const std::pair<const char*, const String*> texts[] = {
        {"img", &image}, {"commandbar", &commandBar}, {"model", &model}, {"css", &css}, {"bkgtalvek", &background}};
    bool any = false;
    for (const auto& [attribute, value] : texts)
    {
        if (value->IsEmpty())
            continue;
        // The writer takes attributes before the element they belong to, so they are set ahead of
        // WriteEmptyElement or BeginElement.
        writer.SetAttributeString(attribute, *value);
        any = true;
    }
    if (backgroundOffset != 0)
    {
        writer.SetAttributeInt("offsetbkg", backgroundOffset);
        any = true;
    }
    if (html.IsEmpty())
    {
        // A skin with nothing set writes no element at all, which makes ToText give an empty
        // string.
        if (any)
            writer.WriteEmptyElement("skin");
        return;
    }
    writer.BeginElement("skin");
    writer.WriteCDataElement("codehtml", html);
    writer.EndElement();
}

String FormSkin::ToText() const
{
    if (!name.IsEmpty())
        return name;
    String text;
    BufferOutputStream output(text);
    XMLWriter writer(output, false, false);
    Write(writer);
    return text;
}

std::vector<String> Pictos::GetImageNames() const
{
    std::vector<String> names;
    // A set named "star" gives "star1.png" to "star5.png". The result has six names in every case,
    // the last one empty when the set has no "nc" image.
    for (char digit = '1'; digit <= '5'; ++digit)
        names.push_back(name + String(digit, 1) + ".png");
    names.push_back(noChoice);
    return names;
}

bool ReadContentsCatalogue(InputStream& input, const String& languageCode, ContentsCatalogue& catalogue)
{
    XMLReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return false;
    bool atElement = false;
    // Nodes that start no element, such as a comment ahead of the root, are passed over.
    while (!atElement && reader.ReadNode())
        atElement = !reader.GetStartName().IsEmpty();
    if (!atElement || !Named(reader.GetStartName(), "root"))
        return false;
    // Sections may come in any order or more than once, since each appends to its list. Entries
    // already in the catalogue are kept, so several files can be read into one.
    ForEachChild(reader, [&](const String& name) {
        if (Named(name, "palettes"))
            ReadPalettes(reader, languageCode, catalogue.palettes);
        else if (Named(name, "multimedia"))
            ReadMediaPaths(reader, languageCode, catalogue.mediaPaths);
        else if (Named(name, "xgraphs"))
            ReadGraphicModels(reader, catalogue.graphicModels);
        else if (Named(name, "skins"))
            ForEachChild(reader, [&](const String& skin) {
                if (!Named(skin, "skin"))
                    return;
                FormSkin read;
                read.Read(reader);
                catalogue.skins.push_back(std::move(read));
            });
        else if (Named(name, "pictograms"))
            ReadPictos(reader, catalogue.pictos);
    });
    return true;
}

// The collection program's parameter file of a sheet: the "[Params]" lines
// of the sheet, its pages, objects and questions, then the page pictures
// themselves under "[Images]".
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "sheets/writers/AppletPages.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "survey/Question.h"
#include "survey/Survey.h"

namespace
{
// The objects' parameters as "name=value" lines.
class CollectionParameterLines : public ParameterSink
{
public:
    // Keeps a reference, so parameters land directly in the caller's text in call order, and that
    // text must outlive the sink.
    explicit CollectionParameterLines(String& out) : text(out) {}
    void Add(const String& name, const String& value) override { text += name + "=" + value + "\r\n"; }

private:
    String& text;
};

// A page picture held back until every parameter line is written, because the bytes belong after
// "[Images]".
struct CollectionPicture
{
    String name;
    String bytes;
};

// The picture file's bytes, read in blocks of 1,024 bytes; empty when it cannot be opened.
String ReadCollectionPicture(const String& path)
{
    String bytes;
    FileHandle file;
    if (!file.OpenRead(path))
        return bytes;
    char block[1024];
    // A result of zero or less ends the loop, so a read that fails midway leaves the bytes
    // gathered so far.
    for (int got = file.Read(block, sizeof block); got > 0; got = file.Read(block, sizeof block))
        bytes.AppendBytes(block, got);
    file.Close();
    return bytes;
}

// The name must bring its own "=", unlike in CollectionParameterLines, which adds it.
void AddCollectionLine(String& text, const char* name, const String& value) { text += name + value + "\r\n"; }
} // namespace

// Builds the whole file in one string: sheet settings, then texts and variables, page names,
// object parameters and form fields, and last the pictures. Only a form gets an identifier,
// variables, messages and a second button.
String Sheet::WriteCollectionParameters(const String& identifier, const String& mailAddress,
                                        const String& mailServer)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    String text = "\r\n[Params]\r\n";
    AddCollectionLine(text, "bkcolor=", AppletColourHex(GetBackgroundColour(), false));
    // The toolbar line is left out for 0, and the progress line below for 1.
    if (toolbar != 0)
        AddCollectionLine(text, "toolbar=", IntegerText(toolbar));
    if (progress != 1)
        AddCollectionLine(text, "progress=", IntegerText(progress));
    if (noGoingBack)
        text += "previous=0\r\n";
    const bool form = IsForm();
    // Mail needs both the address and the server; if either is empty, neither those lines nor msg3
    // to msg6 are written.
    const bool mail = !mailAddress.IsEmpty() && !mailServer.IsEmpty();
    if (!form)
        AddCollectionLine(text, "btn1=", PageWriterText(*this, 33513, "Terminer"));
    else
    {
        AddCollectionLine(text, "id=", identifier);
        if (mail)
        {
            AddCollectionLine(text, "mailto=", mailAddress);
            AddCollectionLine(text, "mailserver=", mailServer);
        }
        String variables;
        // Names are joined with ";" between them, as in "A;B;C". Without a survey the loop does
        // not run and the line is written with an empty value.
        for (int i = 0; survey && i < survey->GetQuestionCount(); ++i)
            variables += (i > 0 ? ";" : "") + survey->GetQuestion(i)->GetName();
        AddCollectionLine(text, "variables=", variables);
        AddCollectionLine(text, "msg1=", PageWriterText(*this, 33424, "Les réponses sont enregistrées dans le fichier \"%s\"."));
        AddCollectionLine(text, "msg2=", PageWriterText(*this, 33392, "Erreur d'enregistrement."));
        if (mail)
        {
            AddCollectionLine(text, "msg3=", PageWriterText(*this, 33388, "Elles vont être envoyées à \"%s\"."));
            AddCollectionLine(text, "msg4=", PageWriterText(*this, 33428, "Le courrier est envoyé à l'adresse \"%s\"."));
            AddCollectionLine(text, "msg5=", PageWriterText(*this, 33390, "Envoi du courrier impossible."));
            AddCollectionLine(text, "msg6=", PageWriterText(*this, 33347, "Annuler le questionnaire en cours de saisie ?"));
        }
        AddCollectionLine(text, "btn1=", PageWriterText(*this, 33346, "Annuler"));
        AddCollectionLine(text, "btn2=", PageWriterText(*this, 33391, "Envoyer"));
        WriteAppletErrorTexts(*this, [&](const String& name, const String& value) { text += name + "=" + value + "\r\n"; });
    }

    std::vector<CollectionPicture> pictures;
    for (int i = 0; i < pageCount; ++i)
    {
        CollectionPicture picture;
        const File temporary = File::MakeTempFile();
        String path;
        if (!temporary.IsEmpty())
        {
            // The temporary file only lends its path, without the extension, to the drawing call.
            // The picture is then read from the path returned, and an empty path means there is
            // none.
            path = DrawPageImage(temporary.GetPathWithoutExtension(), -1, i);
            (void)temporary.Delete();
        }
        if (!path.IsEmpty())
        {
            picture.bytes = ReadCollectionPicture(path);
            (void)File(path).Delete();
        }
        // A page without a picture still gets a "png" name and an entry of length 0, so each page
        // has both its line and its picture record. A single page gives "page1=image.png", while
        // three pages give "image1" to "image3".
        const String extension = path.IsEmpty() ? String("png") : File(path).GetExtension();
        picture.name = "image" + (pageCount > 1 ? IntegerText(i + 1) : String()) + "." + extension;
        text += "page" + IntegerText(i + 1) + "=" + picture.name + "\r\n";
        pictures.push_back(std::move(picture));
    }

    // Writes into the same text, so the object parameters follow the page lines.
    CollectionParameterLines lines(text);
    int counter = 0;
    WriteObjectParameters(lines, counter, -1, -1);
    if (form)
    {
        AddCollectionLine(text, "nvars=", IntegerText(survey ? survey->GetQuestionCount() : 0));
        ObjectList fields;
        CollectFormFields(fields);
        const SheetObjectRoles* roles = Service<SheetObjectRoles>::Find();
        int questionCounter = 0;
        // Fields without an input role are passed over; if the role service is not registered, no
        // field is written at all.
        for (Object* object : fields)
            if (const SheetInput* input = roles ? roles->AsInput(*object) : nullptr)
            {
                const platform::Rect content = GetContentRect(object->pageIndex);
                text += input->GetCollectionParameters(questionCounter, enableRouting, object->pageIndex, content.left,
                                                       content.top);
            }
    }
    text += "[Images]\r\n";
    for (const CollectionPicture& picture : pictures)
    {
        // Each record is the name, the length in bytes and then the raw bytes with nothing after
        // them. Only the length tells where the next name starts: after "5" and its line break
        // come five bytes, then directly the next record.
        text += picture.name + "\r\n" + IntegerText(picture.bytes.GetLength()) + "\r\n";
        text.AppendBytes(picture.bytes.GetText(), picture.bytes.GetLength());
    }
    return text;
}

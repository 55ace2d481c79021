/*
 * Writes an export list to disk, hands it to the copy function of the report module and shows the
 * user any failure. SaveToOffice sets the message of the next possible failure before it tries
 * each step, so the text that remains tells which step failed. Only the module's answer 0 empties
 * the message, and an empty message is what counts as success.
 */
#include "study/Study.h"

#include "core/io/DurableFile.h"
#include "core/text/Variant.h"
#include "platform/modules/ReportModuleApi.h"
#include "platform/sys/DynamicLibrary.h"
#include "ui/sys/MessageBoxes.h"

namespace
{

// The office copy's failure followed by what failed.
String OfficeCopyFailure(const char* reason, const String& argument)
{
    return Literal("Echec de la copie vers Office.") + " " + Literal(reason).Format1(argument);
}

// The message of the office copy's answer; empty on success.
String OfficeCopyMessage(int answer, const String& file)
{
    switch (answer)
    {
    case 0:
        return String();
    case 2:
        return Literal("Gestionnaire OLE non disponible.");
    case 3:
        return Literal("Application Office non disponible.") + " " +
               Literal("Aucun programme n'ouvre les documents RTF : le document est à côté de %s.").Format1(file);
    case 1:
        return OfficeCopyFailure("Le document n'a pas pu être écrit à côté de %s.", file);
    // An unknown answer is shown as its number, so that 7 ends the message with "a répondu 7.".
    default:
        return OfficeCopyFailure("Le module de rapports a répondu %s.", Variant(answer).ToString());
    }
}

} // namespace

bool Study::SaveToOffice(const String& file, const String& list, int mode)
{
    String message = OfficeCopyFailure("La liste %s n'a pas pu être écrite.", file);
    if (WriteFileDurably(file, list.GetText(), static_cast<std::size_t>(list.GetLength())))
    {
        // Declared in this block so that the library object outlives the call to the function
        // taken from it.
        platform::DynamicLibrary module;
        message = OfficeCopyFailure("Le module de rapports %s est introuvable dans le dossier des modules.",
                                    String("QvnRpt"));
        if (module.Load("QvnRpt.dll") == platform::LibraryError::None)
        {
            message = OfficeCopyFailure("Le module de rapports ne fournit pas %s.", String("RPT_CopyToMSOffice"));
            // The UTF-8 texts are temporaries that last until the end of this statement, so their
            // pointers hold only during the call.
            if (auto copy = module.GetFunction<RPT_CopyToMSOfficeFunction>("RPT_CopyToMSOffice"))
                message = OfficeCopyMessage(copy(file.ToUTF8().GetText(), GetFilePath().ToUTF8().GetText(), mode),
                                            file);
        }
    }
    if (message.IsEmpty())
        return true;
    (void)ShowError(message);
    return false;
}

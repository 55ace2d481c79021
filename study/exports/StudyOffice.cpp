#include "study/Study.h"

#include "core/io/DurableFile.h"
#include "platform/modules/ReportModuleApi.h"
#include "platform/sys/DynamicLibrary.h"
#include "ui/sys/MessageBoxes.h"

namespace
{

// The message of the office copy's answer; empty on success.
String OfficeCopyMessage(int answer)
{
    switch (answer)
    {
    case 0:
        return String();
    case 2:
        return Literal("Gestionnaire OLE non disponible.");
    case 3:
        return Literal("Application Office non disponible.");
    default:
        return Literal("Echec de la copie vers Office.");
    }
}

} // namespace

bool Study::SaveToOffice(const String& file, const String& list, int mode)
{
    String message = OfficeCopyMessage(-1);
    if (WriteFileDurably(file, list.GetText(), static_cast<std::size_t>(list.GetLength())))
    {
        platform::DynamicLibrary module;
        if (module.Load("QvnRpt.dll") == platform::LibraryError::None)
            if (auto copy = module.GetFunction<RPT_CopyToMSOfficeFunction>("RPT_CopyToMSOffice"))
                message = OfficeCopyMessage(copy(file.ToUTF8().GetText(), GetFilePath().ToUTF8().GetText(), mode));
    }
    if (message.IsEmpty())
        return true;
    (void)ShowError(message);
    return false;
}

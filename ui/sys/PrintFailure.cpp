/*
 * Turns the outcome of a print job into a French sentence and shows it in an error box. An empty
 * sentence is the sign that there is nothing to say, so ReportPrintFailure opens no box for it.
 */
#include "ui/sys/PrintFailure.h"

#include "ui/sys/MessageBoxes.h"

using platform::PrintError;

String DescribePrintFailure(PrintError error)
{
    switch (error)
    {
    case PrintError::None:
    case PrintError::Cancelled: return String();
    case PrintError::BadSettings:
        return Literal("Impression impossible : le papier, les pages ou le nombre de copies demandés ne conviennent pas.");
    case PrintError::CannotCreate:
        return Literal("Impression impossible : le fichier d'impression ne peut pas être créé.");
    case PrintError::OutOfOrder:
    case PrintError::WriteFailed:
        return Literal("Impression impossible : les pages n'ont pas pu être dessinées.");
    case PrintError::NoPages: return Literal("Rien à imprimer : les pages demandées sont au-delà du document.");
    case PrintError::NoPrinter:
        return Literal("Impression impossible : aucune imprimante n'est installée (ou l'imprimante par défaut "
                       "n'existe pas). Choisissez « Imprimer... » pour imprimer dans un fichier PDF.");
    case PrintError::PrinterRefused:
        return Literal("Impression impossible : le système d'impression n'a pas accepté le document.");
    }
    // Reached only by a value that matches no case above; it is then reported as false without a
    // box.
    return String();
}

bool ReportPrintFailure(PrintError error)
{
    const String reason = DescribePrintFailure(error);
    if (!reason.IsEmpty())
        (void)ShowError(reason);
    // Compared with the code and not with the reason: a cancelled print has an empty reason too,
    // yet must give false.
    return error == PrintError::None;
}

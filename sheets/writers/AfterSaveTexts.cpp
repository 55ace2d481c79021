// The texts of a form's after-save action.
#include "sheets/writers/AfterSaveTexts.h"

#include "objects/drawn/DrawnTexts.h"
#include "study/LanguageTexts.h"

String GetSavedAnswersMessage(const String& text)
{
    // This default is plain text, unlike the thank-you default, which carries its own heading
    // markup.
    return text.IsEmpty() ? DrawnText(33423, "Les réponses sont enregistrées.") : text;
}

String GetThankYouMessage(LanguageTexts& texts, const Survey* survey)
{
    // Only an empty entry brings in the default; a text that is set is returned as it stands,
    // without a heading added.
    const String text = GetLanguageText(texts, survey);
    return text.IsEmpty() ? DrawnText(33405, "<h1>Merci d'avoir participé à cette enquête</h1>") : text;
}

void SetLinkText(LanguageTexts& texts, const String& text) { SetLanguageText(texts, text); }

String GetLinkActionDescription(int action)
{
    switch (action)
    {
    case 0: return DrawnText(33732, "Confirmer l'enregistrement");
    case 1: return DrawnText(34199, "Message de remerciement");
    case 2: return DrawnText(34236, "Montrer une page");
    case 3: return DrawnText(33550, "Activer un lien");
    case 4: return DrawnText(34502, "Renvoyer un autre formulaire");
    // Kinds 5 and 6 share one description, so the text alone cannot tell them apart.
    case 5:
    case 6: return DrawnText(33920, "Exécuter un script ");
    default: return DrawnText(33549, "Action définie à la publication");
    }
}

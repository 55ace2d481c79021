#pragma once

#include <string>

// "Options de lemmatisation": the languages, options and traits of the
// lemmatiser with the installation's example before and after, a preview on
// a fragment, and the lemmatisation of the studied question with its result
// view, from which the lemmatised text becomes a variable to study.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* LemmatiserOptionsTemplate = "IDD_201_OPTLEMMA";
inline constexpr const char* LemmatiserResultTemplate = "IDD_201_VISULEM";
inline constexpr const char* LemmatiserPreviewTemplate = "IDD_201_VISULEM1";

enum LemmatiserDialogControl
{
    LemmaRun = 1,
    LemmaCancel = 2,
    LemmaPreview = 3,
    LemmaCorrections = 4,
    LemmaCategoriesCheck = 10,
    LemmaTraitsCheck = 11,
    LemmaFrench = 12,
    LemmaGrammaticalCheck = 13,
    LemmaPrefixesCheck = 14,
    LemmaEnglish = 16,
    LemmaCompoundCheck = 17,
    LemmaFragment = 25,
    LemmaCreateMain = 30,
    LemmaBefore = 100,
    LemmaFirstTrait = 111, // 111 to 115: Mode, Temps, Personne, Genre, Nombre
    LemmaAfter = 200,
};

enum LemmatiserViewControl
{
    LemmaViewClose = 1,
    LemmaViewLabel = 3,
    LemmaViewText = 4,
    LemmaViewTransfer = 5, // "Copier" in the preview
    LemmaViewSave = 6,
    LemmaViewTooLong = 7,
    LemmaViewStudy = 8,
};

// The dialog for the studied question; the work files deleted afterwards.
// With "Créer les principales variables lexicales" the main lexical
// variables are made with their dialog. The variable created from the
// result view ("Etudier le texte lemmatisé..."), which then becomes the
// studied question, or -1.
int LemmatiseStudiedQuestion(SurveyDocument& doc);
// "Lemmatiser" of the lexicon window: the dialog above, and a lemmatised
// text to study becomes the open workshop's question.
void LemmatiseFromWorkshop(SurveyDocument& doc);
// The studied question before the lemmatised variable took its place (-1 none).
int PreviousStudiedQuestion();

} // namespace quorin

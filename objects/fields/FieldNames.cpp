// The names of the automatic fields in the five languages.
#include "objects/fields/Expand.h"

#include "ui/texts/Translation.h"

#include <mutex>

namespace
{
// French, German, English, Portuguese (UTF-8 in the source).
const char* const Names[FieldCount][4] = {
    {"Date", "Datum", "Date", "Data"},
    {"Heure", "Stunde", "Time", "Hora"},
    {"Organisme", "Organisation", "Organization", "Organização"},
    {"Période", "Periode", "Period", "Período"},
    {"Utilisateur", "Benutzer", "User", "Usuário"},
    {"Base de données", "Datenbank", "Database", "Base de dados"},
    {"Titre de l'étude", "Titel der Studie", "Study title", "Título do estudo"},
    {"Commentaire", "Kommentar", "Commentary", "Comentário"},
    {"Nom de la vue", "Name der Ansicht", "Name of view", "Nome da visão"},
    {"Population étudiée", "Untersuchte Population", "Sample studied", "População estudada"},
    {"Population étudiée XX", "Untersuchte Population XX", "Sample studied XX", "População estudada XX"},
    {"Nombre d'observations", "Anzahl der Beobachtungen", "Number of observations", "Quantidade de observações"},
    {"Nombre de pages", "Anzahl der Seiten", "Number of pages", "Quantidade de páginas"},
    {"Symboles", "Symbole", "Symbols", "Símbolos"},
    {"Seuils de test", "Testschwellenwerte", "Test thresholds", "Limites de teste"},
    {"Objets", "Objekte", "Objects", "Objetos"},
    {"Observation", "Beobachtung", "Observation", "Observação"},
    {"Page", "Seite", "Page", "Página"},
    {"Partie courante", "Laufender Teil", "Current section", "Parte atual"},
};

// The interface language's names first, then the four tables; built once,
// in the interface language of that moment.
struct NameTables
{
    // Each table keeps the rows in the order of Names, so an index found in any of them is the
    // field's number.
    Strings tables[5];
};

// The first call fills the tables under call_once, so threads arriving together wait until they
// are complete; after that they are only read and need no lock.
const NameTables& Tables()
{
    static NameTables tables;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int field = 0; field < FieldCount; ++field)
        {
            // The French name serves as the source text for the translation, which changes the
            // copy and leaves Names as it is.
            String translated = Literal(Names[field][0]);
            TranslateText(translated);
            tables.tables[0].AddString(translated);
            for (int language = 0; language < 4; ++language)
                tables.tables[language + 1].AddString(Literal(Names[field][language]));
        }
    });
    return tables;
}
} // namespace

// Goes through the interface language first, then French, German, English and Portuguese, and
// returns the row of the first match, or -1. "Seite" matches row 17 of the German table and gives
// 17, the same number as "Page" or "Página". The whole name has to match, so the "XX" form of the
// population field is found only through its own row.
int FindFieldName(const String& name)
{
    for (const Strings& table : Tables().tables)
        for (int field = 0; field < table.GetCount(); ++field)
            if (name.Compare(table.GetAt(field), false) == 0)
                return field;
    return -1;
}

/*
 * Turns a survey's translatable texts into a table of rows and brings edited rows back.
 * BuildTranslationRows lists the texts in questionnaire order and gives equal texts one row,
 * linking the later ones to the first; extra texts supplied by the caller follow as rows of their
 * own. Import and export work on the rows and leave the survey untouched, so imported cells reach
 * it through CommitAllTranslations. That checks the whole table, then has StoreTranslation copy a
 * row's text to its owner and the linked items. Column k of a row is language entry k.
 */
#include "analysis/document/questionnaire/TranslationEditor.h"

#include "analysis/document/questionnaire/QuestionTable.h"

#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>

namespace quorin
{

namespace
{

// Slot 0 holds the language code that EntryCode reads, so header item i has its text in slot i +
// 1.
constexpr int HeaderSlots[] = {1, 2, 3, 4}; // Titre, Commentaire, Organisme, Période

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string Trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string RowText(std::string text)
{
    // One closing ';' is dropped, so "Oui;Non;" shows as "Oui;Non". ImportTranslations applies the
    // same step to a row's reference before comparing.
    if (!text.empty() && text.back() == ';')
        text.back() = ' ';
    return Trim(text);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement containing from is not
    // replaced again. from must not be empty, as an empty one matches at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const char* HeaderField(const QuestionnaireDescription& h, int index)
{
    switch (index)
    {
    case 0: return h.Titre.Get();
    case 1: return h.Commentaire.Get();
    case 2: return h.Organisme.Get();
    default: return h.Periode.Get();
    }
}

std::string ReferenceText(const SurveyDocument& doc, const TranslationItem& item)
{
    const QuestionnaireDescription& h = doc.questionnaire;
    switch (item.kind)
    {
    case PartLabelText: return h.parts[static_cast<std::size_t>(item.index)].Libelle.Get();
    case PartInstructionText: return h.parts[static_cast<std::size_t>(item.index)].Consigne.Get();
    case GroupLabelText: return h.groups[static_cast<std::size_t>(item.index)].Libelle.Get();
    case QuestionLabelText: return doc.Question(item.index).Libelle.Get();
    case CategoriesText: return doc.Question(item.index).Modalites.Get();
    // An extra text would land here too, so that kind must stay out: rows are linked before the
    // extra ones are appended, and StoreTranslation refuses it at once.
    default: return HeaderField(h, item.index);
    }
}

// The entry's slot that holds the item's translation (null past the table).
OwnedText* TranslationSlot(SurveyDocument& doc, const TranslationItem& item, int entry)
{
    QuestionnaireDescription& h = doc.questionnaire;
    std::vector<LanguageEntry>* table = nullptr;
    int slot = 1;
    switch (item.kind)
    {
    case PartLabelText: table = &h.parts[static_cast<std::size_t>(item.index)].Traductions; break;
    case PartInstructionText:
        table = &h.parts[static_cast<std::size_t>(item.index)].Traductions;
        slot = 2;
        break;
    case GroupLabelText: table = &h.groups[static_cast<std::size_t>(item.index)].Traductions; break;
    case QuestionLabelText: table = &doc.Question(item.index).Traductions; slot = SlotLabel; break;
    case CategoriesText: table = &doc.Question(item.index).Traductions; slot = SlotModalities; break;
    default:
        table = &h.Traductions;
        slot = HeaderSlots[item.index];
        break;
    }
    // The table of a question, part or group may be shorter than the header's, so null has to be
    // handled as having no text to read or write.
    if (entry < 0 || entry >= static_cast<int>(table->size()))
        return nullptr;
    return &(*table)[static_cast<std::size_t>(entry)].texts[static_cast<std::size_t>(slot)];
}

std::string StoredTranslation(const SurveyDocument& doc, const TranslationItem& item, int entry)
{
    // The cast lets reading share TranslationSlot with writing; nothing is changed through the
    // pointer here.
    OwnedText* slot = TranslationSlot(const_cast<SurveyDocument&>(doc), item, entry);
    return slot && *slot ? std::string((*slot)->GetText()) : std::string();
}

std::string EntryCode(const SurveyDocument& doc, int entry)
{
    const auto& table = doc.questionnaire.Traductions;
    if (entry < 0 || entry >= static_cast<int>(table.size()) || !table[static_cast<std::size_t>(entry)].texts[0])
        return "";
    return table[static_cast<std::size_t>(entry)].texts[0]->GetText();
}

// The extra texts after the questionnaire's items, each its own row.
void AppendExtraTextRows(const SurveyDocument& doc, TranslationTable& table, std::vector<ExtraText> extras)
{
    if (extras.size() > static_cast<std::size_t>(MaximumExtraTexts))
        extras.resize(static_cast<std::size_t>(MaximumExtraTexts));
    const auto entries = static_cast<std::size_t>(doc.questionnaire.GetLanguageCount());
    for (std::size_t e = 0; e < extras.size(); e++)
    {
        // One translation per language: missing ones become empty and surplus ones are cut off, so
        // the cells match the other rows.
        extras[e].translations.resize(entries);
        TranslationItem item{ExtraTextKind, static_cast<int>(e), -1, static_cast<int>(table.rows.size())};
        TranslationRow row;
        row.item = static_cast<int>(table.items.size());
        row.reference = extras[e].reference;
        row.cells = extras[e].translations;
        table.items.push_back(item);
        table.rows.push_back(row);
    }
    table.extras = std::move(extras);
}

} // namespace

TranslationTable BuildTranslationRows(const SurveyDocument& doc, std::vector<ExtraText> extras)
{
    TranslationTable table;
    auto add = [&](int kind, int index) {
        TranslationItem item{kind, index, -1, -1};
        // Empty header, part and group texts get no item. Question labels and categories are
        // listed even when empty.
        if (!ReferenceText(doc, item).empty() || kind == QuestionLabelText || kind == CategoriesText)
            table.items.push_back(item);
    };
    for (int h = 0; h < 4; h++)
        add(HeaderText, h);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        int part = FindPartStartingAt(doc, q);
        if (part >= 0)
        {
            add(PartLabelText, part);
            add(PartInstructionText, part);
        }
        int group = FindGroupStartingAt(doc, q);
        if (group >= 0)
            add(GroupLabelText, group);
        add(QuestionLabelText, q);
        int type = doc.Question(q).Type;
        if (type == 1 || type == 2 || type == 3 || type == 5)
            add(CategoriesText, q);
    }
    for (std::size_t i = 0; i < table.items.size(); i++)
    {
        TranslationItem& item = table.items[i];
        // Links point at an item that has none itself, so there are no chains and StoreTranslation
        // finds the sharers with one comparison. Three questions labelled "Age" give one row: the
        // second and third link to the first and keep row at -1. Kinds are not compared, so a part
        // title can share with a question label.
        for (std::size_t j = 0; j < i && item.link < 0; j++)
            if (table.items[j].link < 0 && EqualNoCase(ReferenceText(doc, table.items[j]), ReferenceText(doc, item)))
                item.link = static_cast<int>(j);
        if (item.link >= 0)
            continue;
        item.row = static_cast<int>(table.rows.size());
        TranslationRow row;
        row.item = static_cast<int>(i);
        row.reference = RowText(ReferenceText(doc, item));
        // The cells come from the owner of the row; a linked item's own translations are not
        // looked at.
        for (int k = 0; k < doc.questionnaire.GetLanguageCount(); k++)
            row.cells.push_back(StoredTranslation(doc, item, k));
        table.rows.push_back(row);
    }
    AppendExtraTextRows(doc, table, std::move(extras));
    return table;
}

namespace
{

// The check of a text by its kind, as the program holds the message (French).
std::string FrenchCheckMessage(const SurveyDocument& doc, const TranslationItem& item, const std::string& text)
{
    switch (item.kind)
    {
    case PartLabelText: return text.size() > 511 ? "Titre de partie trop long !" : "";
    case PartInstructionText: return text.size() > 10000 ? "Consigne de partie trop longue !" : "";
    case GroupLabelText: return text.size() > 511 ? "Nom de groupe trop long !" : "";
    case QuestionLabelText: return text.size() > 511 ? "Libell\xE9 de question trop long !" : "";
    case ExtraTextKind: return "";
    case CategoriesText:
    {
        // Counted on a copy, because NormalizeCategoryLabels may rewrite the string; the length
        // test applies to the rewritten one. A question with three categories needs a text that
        // counts three labels.
        std::string labels = text;
        if (NormalizeCategoryLabels(labels) != doc.Question(item.index).NbModalites)
            return "Nombre de modalit\xE9s incorrect !";
        return labels.size() > 10000 ? "Chaine des modalit\xE9s trop longue !" : "";
    }
    default:
        if (item.index == 0 && text.size() > 511)
            return "Titre de l'enqu\xEAte trop long !";
        if (item.index == 1 && text.size() > 511)
            return "Commentaire de l'enqu\xEAte trop long !";
        if (item.index == 2 && text.size() > 50)
            return "Organisme de l'enqu\xEAte trop long !";
        if (item.index == 3 && text.size() > 50)
            return "P\xE9riode de l'enqu\xEAte trop long !";
        return "";
    }
}

} // namespace

std::string ValidateTranslation(const SurveyDocument& doc, const TranslationItem& item, const std::string& text)
{
    const std::string message = FrenchCheckMessage(doc, item, text);
    // The French message is what gets translated for the screen. An empty one is returned as it
    // is, since callers take an empty result as accepted.
    return message.empty() ? message : TranslateScreenText(message);
}

bool StoreTranslation(SurveyDocument& doc, const TranslationTable& table, int item, int entry, const std::string& text)
{
    const TranslationItem& owner = table.items[static_cast<std::size_t>(item)];
    // An extra text has no place in the questionnaire.
    if (owner.kind == ExtraTextKind || !ValidateTranslation(doc, owner, text).empty())
        return false;
    bool stored = false;
    for (std::size_t i = 0; i < table.items.size(); i++)
    {
        // item must own a row, as links point to owners. The text goes to that item and to those
        // linked to it, so that equal texts stay translated alike.
        if (static_cast<int>(i) != item && table.items[i].link != item)
            continue;
        OwnedText* slot = TranslationSlot(doc, table.items[i], entry);
        // A text equal apart from case counts as unchanged, so a false result can mean refused,
        // nothing to change or no such entry.
        if (!slot || (*slot && EqualNoCase((*slot)->GetText(), text)))
            continue;
        std::string value = text;
        if (table.items[i].kind == CategoriesText)
            (void)NormalizeCategoryLabels(value);
        *slot = String(value.c_str());
        stored = true;
    }
    if (stored)
        doc.modified = true;
    return stored;
}

std::string CommitAllTranslations(SurveyDocument& doc, TranslationTable& table, int* failingRow)
{
    int entries = doc.questionnaire.GetLanguageCount();
    // This pass writes nothing. Checking the whole table before the first store means a refused
    // cell leaves the survey as it was.
    for (std::size_t r = 0; r < table.rows.size(); r++)
        for (int k = 0; k < entries && k < static_cast<int>(table.rows[r].cells.size()); k++)
        {
            const std::string& cell = table.rows[r].cells[static_cast<std::size_t>(k)];
            std::string message = ValidateTranslation(doc, table.items[static_cast<std::size_t>(table.rows[r].item)], cell);
            if (message.empty())
                continue;
            if (failingRow)
                *failingRow = static_cast<int>(r);
            const std::string& reference = table.rows[r].reference;
            return EntryCode(doc, k) + " : " + message + "\r\n\r\n" + reference.substr(0, 255) + "\r\n\r\n" +
                   cell.substr(0, 255);
        }
    for (const TranslationRow& row : table.rows)
    {
        const TranslationItem& owner = table.items[static_cast<std::size_t>(row.item)];
        if (owner.kind == ExtraTextKind)
        {
            // Extra texts have no slot in the survey, so their cells go back to table.extras.
            table.extras[static_cast<std::size_t>(owner.index)].translations = row.cells;
            continue;
        }
        // The results are ignored: the texts passed the check above, so false here means nothing
        // had to change or there was no entry to write to.
        for (int k = 0; k < entries && k < static_cast<int>(row.cells.size()); k++)
            (void)StoreTranslation(doc, table, row.item, k, row.cells[static_cast<std::size_t>(k)]);
    }
    return "";
}

std::string TranslationFileName(const SurveyDocument& doc, int entry)
{
    return WithExtension(doc.surveyFileName, "") + "_" + doc.questionnaire.Langue.Get() + "_" + EntryCode(doc, entry) +
           ".txt";
}

bool ExportTranslations(const SurveyDocument& doc, const TranslationTable& table, int entry, bool untranslatedOnly,
                        std::string* written)
{
    std::string text = std::string(doc.questionnaire.Langue.Get()) + "\t" + EntryCode(doc, entry) + "\r\n";
    for (const TranslationRow& row : table.rows)
    {
        std::string cell = entry < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(entry)] : "";
        // A cell that repeats the reference counts as untranslated, which covers copies of the
        // current text made by FillMissingTranslations; so does one that still holds a "mod-"
        // placeholder.
        bool translated = !cell.empty() && !EqualNoCase(cell, row.reference) && cell.find("mod-") == std::string::npos;
        if (untranslatedOnly && translated)
            continue;
        // The pair CR LF is replaced before a lone LF, otherwise a stray CR would stay in front of
        // "^p". A text with line breaks has to fit on one line, since the import reads a line as
        // one pair.
        text += ReplaceAll(ReplaceAll(row.reference, "\r\n", "^p"), "\n", "^p") + "\t" +
                ReplaceAll(ReplaceAll(cell, "\r\n", "^p"), "\n", "^p") + "\r\n";
    }
    std::string path = TranslationFileName(doc, entry);
    if (written)
        *written = path;
    return ReplaceFileDurably(path, text);
}

std::string IncompatibleImportText(const SurveyDocument& doc, int entry, const std::string& bytes)
{
    // Same test as in ImportTranslations: two tabs are the least that a language line and one pair
    // can have. With fewer, the placeholders are filled with empty texts.
    const bool shown = std::count(bytes.begin(), bytes.end(), '\t') >= 2;
    const std::string text = TranslateScreenText(
        "Le fichier est incompatible.%0D%0DChaque ligne doit contenir une chaine et sa traduction s\xE9par\xE9 par "
        "une tabulation.%0DLa premi\xE8re ligne doit indiquer le nom des langues (#   #).",
        512);
    return FillPlaceholders(text, {shown ? std::string(doc.questionnaire.Langue.Get()) : std::string(),
                                   shown ? EntryCode(doc, entry) : std::string()});
}

int ImportTranslations(const SurveyDocument& doc, TranslationTable& table, int entry, const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        // Both line end characters split, so CR LF leaves an empty piece that this test drops.
        if (end > at)
            lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (std::count(bytes.begin(), bytes.end(), '\t') < 2 || lines.empty())
        return -1;
    std::size_t tab = lines[0].find('\t');
    // The first line must name this survey's language and the entry's code, case ignored, as
    // ExportTranslations writes it. A file for another pair of languages gives -1 and the table is
    // not touched.
    if (tab == std::string::npos || !EqualNoCase(Trim(lines[0].substr(0, tab)), doc.questionnaire.Langue.Get()) ||
        !EqualNoCase(Trim(lines[0].substr(tab + 1)), EntryCode(doc, entry)))
        return -1;
    auto clean = [](std::string field) {
        if (!field.empty() && field.front() == '"')
            field.front() = ' ';
        // A field in quotes loses them, and a closing ';' goes as it does in RowText. The "^p"
        // marks written by the export turn back into line breaks.
        if (!field.empty() && (field.back() == '"' || field.back() == ';'))
            field.back() = ' ';
        return ReplaceAll(Trim(field), "^p", "\r\n");
    };
    int count = 0;
    for (std::size_t i = 1; i < lines.size(); i++)
    {
        std::size_t split = lines[i].find('\t');
        if (split == std::string::npos)
            continue;
        std::string reference = clean(lines[i].substr(0, split));
        std::string translation = clean(lines[i].substr(split + 1));
        // An empty translation leaves the cell as it is, so a partly filled file does not erase
        // earlier work.
        if (translation.empty())
            continue;
        for (TranslationRow& row : table.rows)
            if (EqualNoCase(RowText(row.reference), reference))
            {
                if (entry < static_cast<int>(row.cells.size()))
                    row.cells[static_cast<std::size_t>(entry)] = translation;
                // Counts the lines that found a row; the first row with the reference takes the
                // text and the search stops.
                count++;
                break;
            }
    }
    return count;
}

} // namespace quorin

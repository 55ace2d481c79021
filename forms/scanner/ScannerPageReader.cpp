/*
 * Reads scanned sheets into survey observations and keeps the batch until it is accepted or
 * refused. Run prepares the engine and calls ReadNextPage for each side; that method obtains an
 * image, identifies the page from its frame and code boxes, records its answers, then writes the
 * journal and saves the image. The pages list and startCount, the survey's record count when the
 * batch began, are the state the steps share: they decide which observation an unnumbered page
 * joins, which observations count as new, and what Refuse undoes. Image names are computed from
 * the observation rather than stored, so changes to the records and to the files have to follow a
 * set order.
 */
#include "forms/scanner/ScannerPageReader.h"

#include "core/io/File.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "forms/scanner/ScannerFileNames.h"
#include "forms/scanner/ScannerModels.h"
#include "script/study/ScannerLibrary.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cstdio>

namespace
{

std::tm ScannerPageReaderLocalTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// A rectangle without width or height means the form does not have that box.
bool ScannerPageReaderHasBox(const ScanRect& r)
{
    return r.right > r.left && r.bottom > r.top;
}

String ScannerPageReaderJoin(const String& folder, const String& name)
{
    if (folder.IsEmpty())
        return name;
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// The name of a path without its folder.
String ScannerPageReaderBaseName(const String& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    return path.MidToEnd(cut + 1);
}

String ScannerPageReaderFrameError(int code)
{
    switch (code)
    {
    case 1: return Literal("coin supérieur gauche absent");
    case 2: return Literal("coin supérieur droit absent");
    case 3: return Literal("coin inférieur gauche absent");
    case 4: return Literal("coin inférieur droit absent");
    case 5: return Literal("cadre de page déformé");
    default: return String();
    }
}

} // namespace

ScannerPageReader::ScannerPageReader(Survey& survey, ScannerReadingForm& form, const ScannerBinding& engine,
                                     ScannerReadingPrompts& prompts, ScannerRunSettings settings)
    : now(ScannerPageReaderLocalTime), survey(survey), form(form), engine(engine), prompts(prompts),
      settings(std::move(settings)), startCount(survey.GetRecordCount())
{
    form.GetLayout().CopyTo(items);
}

// A false result means that no page was obtained and ends the run. A page that was obtained but
// could not be read still returns true, with the reason in stopMessage, so that Run can decide
// whether to go on.
bool ScannerPageReader::ReadNextPage(bool& prescanned, String& source, String& stopMessage, String& imageFile,
                                     int& pageRead)
{
    stopMessage = String();
    imageFile = String();
    pageRead = -1;
    // As long as no page is recorded, a dated heading goes to the journal before the page is
    // fetched. It names the expected form number when the form prints one, since LocatePage
    // rejects a page bearing another.
    if (pages.empty())
    {
        WriteJournal(String());
        const std::tm t = now();
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                      t.tm_hour, t.tm_min);
        String heading = String(stamp) + " - " + "Etude" + " \"" + form.GetSurveyName() + "\"";
        if (ScannerPageReaderHasBox(form.GetCodeBox(2)))
            heading += " - " + Literal("Numéro de questionnaire attendu :") + " " +
                       FormatInteger(form.GetFormNumber(), false);
        WriteJournal(heading);
    }
    if (!ObtainPage(prescanned, source))
        return false;

    String message;
    int observation = -1;
    bool skipped = false;
    // The page starts with a failure name; RecordPage replaces it once the observation is known,
    // so an unreadable page is still saved under a name of its own.
    imageFile = FailureImageName();
    bool read = LocatePage(message, observation, pageRead, skipped);
    if (skipped)
    {
        engine.ScanClear();
        imageFile = String();
        return true;
    }
    // The blank page is recognised by its text, so the wording here and in LocatePage must be
    // changed together.
    if (read)
        read = RecordPage(observation, pageRead, source, message, imageFile);
    else if (message == Literal("le chargeur est vide ou bien la page est à l'envers"))
        imageFile = String(); // a blank page keeps no image
    if (!read)
    {
        // The journal names the file the page came from, or for a page from the scanner the image
        // about to be saved: "/study/Scanner/p1.tif" is written as "p1.tif : " and the message.
        const String named = !source.IsEmpty() ? source : imageFile;
        WriteJournal(named.IsEmpty() ? message : ScannerPageReaderBaseName(named) + " : " + message);
        message = Literal("La dernière page lue ne peut être analysée") + " (" + message + ")";
    }
    if (!imageFile.IsEmpty())
    {
        const File file(imageFile);
        (void)file.GetDirectory().CreateDirectories();
        engine.ScanSaveImage(imageFile.GetText());
    }
    // Set for failed pages alone; a page recorded with questions to check does not stop the run.
    if (!read)
        stopMessage = Literal("Arrêt de la lecture") + ". " + message + ".";
    engine.ScanClear();
    return true;
}

ScannerRunOutcome ScannerPageReader::Run(bool control, bool shift, const ScannerModels& models, bool autoCorrection)
{
    ScannerRunOutcome outcome;
    engine.ScanClearAll();
    if (autoCorrection)
        models.ApplySelected(engine);
    else
        engine.ScanSetModelCorrection(0, nullptr);
    // Kept across the sides of the run: once ObtainPage has turned to image files it sets this,
    // and the following sides come from files without asking again.
    bool prescanned = settings.prescanned || (control && shift);
    String source;
    // One side of a sheet; false when the run ends.
    auto side = [&]() {
        String stop, image;
        int page = -1;
        // The outcome's message is left alone here, so a note about earlier errors survives when
        // the run ends for lack of pages.
        if (!ReadNextPage(prescanned, source, stop, image, page))
            return false;
        ++outcome.pagesHandled;
        outcome.lastImage = image;
        if (pageHandled)
            pageHandled();
        if (stop.IsEmpty())
            return true;
        if (settings.stopOnError)
        {
            outcome.message = stop;
            return false;
        }
        outcome.message = Literal("Des erreurs ont été détectées, consulter le journal.");
        return true;
    };
    // A sheet is its front, and its back when "RectoVerso" is on.
    for (;;)
    {
        // The order of the tests matters: the back is read only after a front that let the run go
        // on, and Ctrl is looked at last, so that a two-sided sheet is completed before the run
        // stops.
        if (!side() || (settings.twoSided && !side()) || control)
            break;
    }
    engine.ScanClearAll();
    return outcome;
}

bool ScannerPageReader::OffersLastImage(const ScannerRunOutcome& outcome)
{
    // Run has cleared the engine, so the image is loaded again from its file, and the user is
    // asked only when that worked.
    if (outcome.message.IsEmpty() || outcome.lastImage.IsEmpty() ||
        !engine.ScanLoadImage(outcome.lastImage.GetText(), settings.dpi))
        return false;
    return prompts.AskViewScanned();
}

bool ScannerPageReader::ObtainPage(bool& prescanned, String& source)
{
    const File study(form.GetStudyPath());
    const String studyFolder = study.GetDirectory();
    const String imagesFolder = ScannerPageReaderJoin(studyFolder, "Images");
    const String studyName = study.GetNameWithoutExtension();
    // The study's own image is looked for as .tif, then as .bmp. For a study "S" in "/d" that is
    // "/d/Images/S.tif", then "/d/Images/S.bmp".
    String defaultImage = ScannerPageReaderJoin(imagesFolder, studyName + ".tif");
    if (!File(defaultImage).Exists())
        defaultImage = ScannerPageReaderJoin(imagesFolder, studyName + ".bmp");
    const bool defaultExists = File(defaultImage).Exists();
    if (prescanned || (defaultExists && prompts.AskUsePrescanned()))
    {
        // The first image is picked by the user and later ones follow from the previous name. The
        // run ends when the picker is cancelled, or when the next name is empty or does not load.
        String next;
        if (!source.IsEmpty())
            next = NextScannedImageName(source);
        else
        {
            if (imageFolder.IsEmpty())
                imageFolder = defaultExists ? String(File(defaultImage).GetDirectory())
                                            : ScannerPageReaderJoin(studyFolder, "Scanner");
            next = prompts.PickImage(imageFolder);
        }
        prescanned = true;
        source = next;
        return !next.IsEmpty() && engine.ScanLoadImage(next.GetText(), settings.dpi);
    }
    engine.ScanSetForceSettings(settings.autoConfiguration ? 1 : 0);
    int32_t twoSided = settings.twoSided ? 1 : 0;
    const ScanPoint size = form.GetPageSize();
    // Automatic rotation is requested only for forms that have a form number box.
    const int rotation =
        ScannerPageReaderHasBox(form.GetCodeBox(2)) && settings.autoRotationActive ? settings.autoRotation : 0;
    if (!engine.ScanAcquire(settings.dpi, form.GetOrientation() == 1 ? 0 : 3, rotation, &twoSided, &size, 0))
        return false;
    source = String();
    if (settings.trace & 0x100)
    {
        // A test mode: the acquired page is kept in this run's own folder and the run ends.
        engine.ScanAcquireToFilename(0, ScannerPageReaderJoin(settings.traceFolder, "scan.bmp").GetText());
        return false;
    }
    return true;
}

String ScannerPageReader::CodeFailure(const char* format) const
{
    // The engine's position counts from 0 and the message from 1: an error value of 2 is reported
    // as box 3. An engine without this function gives "?".
    const String position = engine.ScanGetErr ? FormatInteger(engine.ScanGetErr() + 1, false) : String("?");
    return Literal(format).Format1(position);
}

bool ScannerPageReader::LocatePage(String& message, int& observation, int& page, bool& skipped)
{
    const ScanRect frame = form.GetReadingFrame();
    if (!engine.ScanFindFrame(&frame, 1))
    {
        // With no frame found, a background other than 0 or 100 is reported as a frame error. At
        // either extreme the side is taken as blank: skipped without a message for a two-sided run
        // whose native size is 1, otherwise reported as an empty feeder or a page upside down.
        const int background = engine.ScanGetBackground();
        if (background != 0 && background != 100)
            message = engine.ScanGetErr ? ScannerPageReaderFrameError(engine.ScanGetErr())
                                        : Literal("cadre de page absent");
        else if (settings.twoSided && engine.ScanGetNativeSize() == 1)
            skipped = true;
        else
            message = Literal("le chargeur est vide ou bien la page est à l'envers");
        return false;
    }
    // The engine is told which code is the first one read on the page. The flag drops at the first
    // box that exists, so a form without box 1 passes it with box 2.
    int32_t first = 1;
    auto readCode = [&](int code, int32_t fallback, const char* failure, int32_t& number) {
        const ScanRect box = form.GetCodeBox(code);
        number = fallback;
        if (!ScannerPageReaderHasBox(box))
            return true;
        const bool ok = engine.ScanGetScanCode(&box, &number, first) != 0;
        first = 0;
        if (!ok)
            message = CodeFailure(failure);
        return ok;
    };
    int32_t observationNumber = 0, formNumber = 0, pageNumber = 0;
    // A missing box yields its fallback: observation 0, the expected form number, page 1. A form
    // without code boxes therefore passes the checks below as the first page of an unnumbered
    // observation. Reading stops at the first code that fails, which keeps its message.
    if (!readCode(1, 0, "lecture de la case %s du numéro d'observation impossible", observationNumber) ||
        !readCode(2, form.GetFormNumber(), "lecture de la case %s du numéro d'identification impossible", formNumber) ||
        !readCode(3, 1, "lecture de la case %s du numéro de page impossible", pageNumber))
        return false;
    const int o = observationNumber - 1;
    page = pageNumber - 1;
    observation = -1;
    if (o != -1)
    {
        const int count = survey.GetRecordCount();
        // The count itself stands for "not found" and is rejected by the range check below, while
        // -1 stays reserved for a page without a number.
        observation = count;
        for (int i = 0; i < count; ++i)
            // Only the low 24 bits are drawn on the form.
            if ((form.GetObservationNumber(i) & 0xFFFFFF) == (o & 0xFFFFFF))
            {
                observation = i;
                break;
            }
    }
    if (observation < -1 || observation >= survey.GetRecordCount())
        message = Literal("numéro d'observation incorrect");
    else if (formNumber != form.GetFormNumber())
        message = Literal("numéro de questionnaire attendu :") + " " + FormatInteger(form.GetFormNumber(), false);
    else if (page < 0 || page >= form.GetPageCount())
        message = Literal("numéro de page incorrect");
    return message.IsEmpty();
}

bool ScannerPageReader::RecordPage(int observation, int page, const String& source, String& message,
                                   String& imageFile)
{
    const ScannerReadOptions options{settings.low, settings.high, settings.ocr};
    // Reading the zones comes before any record is inserted, so a page that fails here adds no
    // observation to the survey.
    if (const Question* failed = ReadScannerPage(items, page, options, 2, engine, form))
    {
        message = Literal("lecture de la question n°%s impossible").Format1(FormatInteger(QuestionPlace(failed), false));
        return false;
    }
    if (observation == -1)
    {
        // An unnumbered page joins the observation of the last page read, unless that observation
        // already has this page number. Pages 1, 2, 1, 2 thus make two observations: the third
        // page finds page 1 already taken and inserts a record.
        bool fresh = pages.empty();
        if (!fresh)
        {
            observation = pages.back().observation;
            for (const ScannedPage& read : pages)
                fresh = fresh || (read.observation == observation && read.page == page);
        }
        if (fresh)
            observation = survey.InsertRecord(-1);
    }
    imageFile = ImageFileName(observation, page);
    std::vector<Question*> toCheck;
    Strings messages;
    (void)ScannerItemsToData(items, observation, page, form.ChecksEntries(), settings.ignoreBadlyFilled, toCheck,
                             messages);
    String diagnostics;
    if (!toCheck.empty())
    {
        String places;
        for (std::size_t i = 0; i < toCheck.size(); ++i)
        {
            places += (i ? ", " : "") + FormatInteger(QuestionPlace(toCheck[i]), false);
            // Entry i of messages belongs to question i of toCheck. The tab and the line end are
            // what the diagnostics dialog splits on, so the layout must match on both sides.
            diagnostics += toCheck[i]->GetName(true) + "\t" + *messages[static_cast<int>(i)] + "\r\n";
        }
        message = Literal("Certaines questions (%s) sont à vérifier").Format1(places);
    }
    form.RefreshObservation(observation);
    pages.push_back({observation, page, source, message, diagnostics, message.IsEmpty() ? ScannedPageBlue : ScannedPageRed});
    String line = form.GetObservationCaption(observation) + " - " + "Page" + " " + FormatInteger(page + 1, false);
    if (!message.IsEmpty())
        line += " - " + message;
    WriteJournal(line);
    message = String(); // recorded: the page did not fail
    return true;
}

String ScannerPageReader::ImageFileName(int observation, int page) const
{
    const String folder = ScannedImageFolder(settings.imageFolder, File(form.GetStudyPath()).GetDirectory());
    return ScannerPageReaderJoin(folder, ScannedPageImageName(form.GetFormNumber(), form.GetObservationNumber(observation), page));
}

void ScannerPageReader::DeleteObservation(int observation)
{
    // The images go before the record does, because their names are built from the observation's
    // number.
    std::vector<ScannedPage> kept;
    for (const ScannedPage& read : pages)
        if (read.observation == observation)
            (void)File(ImageFileName(read.observation, read.page)).Delete(); // a missing file is skipped
        else
            kept.push_back(read);
    struct Move
    {
        std::size_t index;
        String from;
    };
    // The present names of the later images are noted while the records are still in place; after
    // the deletion the same index would give another observation's number.
    std::vector<Move> moves;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].observation > observation)
            moves.push_back({i, ImageFileName(kept[i].observation, kept[i].page)});
    survey.DeleteRecord(observation);
    // With pages of observations 5, 6 and 7 and 5 deleted, 6 moves to 5 first, which frees the
    // name that 7 then takes.
    std::stable_sort(moves.begin(), moves.end(), [&](const Move& a, const Move& b) {
        return kept[a.index].observation < kept[b.index].observation;
    });
    for (const Move& move : moves)
    {
        ScannedPage& read = kept[move.index];
        --read.observation;
        const String to = ImageFileName(read.observation, read.page);
        File from(move.from);
        // When the name does not depend on the position it stays the same, and there is nothing to
        // move.
        if (to != move.from && from.Exists())
            (void)from.Move(File(to), true);
    }
    pages = std::move(kept);
}

std::vector<int> ScannerPageReader::Accept(const std::function<void(int observation, bool created)>& save,
                                           bool saveImages)
{
    WriteJournal("Accepter");
    std::vector<int> saved;
    for (const ScannedPage& read : pages)
        if (std::find(saved.begin(), saved.end(), read.observation) == saved.end())
        {
            // Several pages can belong to one observation; it is saved at its first page and
            // skipped afterwards. With a start count of 10, observation 9 is passed as existing
            // and 10 as created, so the start count may only move after the loop.
            saved.push_back(read.observation);
            if (save)
                save(read.observation, read.observation >= startCount);
        }
    startCount = survey.GetRecordCount();
    ClearPages(false, saveImages);
    return saved;
}

void ScannerPageReader::Refuse()
{
    WriteJournal("Refuser");
    survey.SetRecordCount(startCount);
    ClearPages(true, false);
}

void ScannerPageReader::ClearPages(bool deleteImages, bool saveImages)
{
    // The names come from the pages, so the files are deleted before the list is emptied.
    if (deleteImages || !saveImages)
        for (const ScannedPage& read : pages)
            (void)File(ImageFileName(read.observation, read.page)).Delete();
    pages.clear();
}

// Uses the same limit as Accept: an index below the start count is not one the batch created.
bool ScannerPageReader::TouchedOlderObservation() const
{
    return std::any_of(pages.begin(), pages.end(), [this](const ScannedPage& read) { return read.observation < startCount; });
}

String ScannerPageReader::FailureImageName() const
{
    const std::tm t = now();
    const String folder = ScannedImageFolder(settings.imageFolder, File(form.GetStudyPath()).GetDirectory());
    return ScannerPageReaderJoin(folder, FailedPageImageName(t.tm_hour, t.tm_min, t.tm_sec));
}

// Gives the question's place counted from 1, as shown in messages, and 0 when the survey does not
// hold it.
int ScannerPageReader::QuestionPlace(const Question* question) const
{
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        if (survey.GetQuestion(i) == question)
            return i + 1;
    return 0;
}

void ScannerPageReader::WriteJournal(const String& line) const
{
    // The file is opened and closed for each line, so it is not held between pages. A journal that
    // is off, unnamed or cannot be opened is passed over in silence and does not disturb the
    // reading.
    if (!settings.journal || settings.journalFile.IsEmpty())
        return;
    FileOutputStream output;
    if (!output.OpenAppend(settings.journalFile))
        return;
    const String text = line + "\r\n";
    (void)output.Write(text.GetText(), text.GetLength());
    output.Close();
}

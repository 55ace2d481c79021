#pragma once

#include "core/text/String.h"
#include "forms/scanner/ScannerReading.h"
#include "platform/scan/ScanApi.h"
#include "sheets/ScannerItem.h"

#include <ctime>
#include <functional>
#include <vector>

class Survey;
struct ScannerBinding;

// What the reading of scanned pages needs of the printed form it reads and
// of its study. The sheet and the form dialog provide it.
class ScannerReadingForm : public ScannerFieldSource
{
public:
    virtual int GetFormNumber() const = 0;
    // In sheet units, as stored at the form's printing.
    virtual ScanRect GetReadingFrame() const = 0;
    // Code box 1 (observation number), 2 (form number), 3 (page number);
    // an empty rectangle when the form has none.
    virtual ScanRect GetCodeBox(int code) const = 0;
    virtual int GetPageCount() const = 0;
    virtual ScanPoint GetPageSize() const = 0;
    // The sheet's orientation value (1 portrait).
    virtual int GetOrientation() const = 0;
    // The observation's number on the form and its label there.
    virtual int GetObservationNumber(int observation) const = 0;
    virtual String GetObservationCaption(int observation) const = 0;
    // "Activer les contrôles de saisie".
    virtual bool ChecksEntries() const = 0;
    // The study refreshes the observation's system values and computed questions.
    virtual void RefreshObservation(int observation) = 0;
    // The survey database file's name without folder and extension.
    virtual String GetSurveyName() const = 0;
    // The stored reading layout; the reader works on a copy.
    virtual const ScannerItems& GetLayout() const = 0;
};

// The user's side of a run: the question and the file picker.
class ScannerReadingPrompts
{
public:
    virtual ~ScannerReadingPrompts() = default;
    // "Voulez-vous ouvrir une image pré-numérisée ?"
    virtual bool AskUsePrescanned() = 0;
    // "Ouvrir une image" in folder (which the picker may change); empty when cancelled.
    virtual String PickImage(String& folder) = 0;
    // "Voulez-vous visualiser l'image scannée ?"
    virtual bool AskViewScanned() = 0;
};

// The "Scanner" settings a run reads, with their defaults.
struct ScannerRunSettings
{
    int dpi = 200;
    bool twoSided = false;
    bool autoConfiguration = true;
    bool prescanned = false;
    bool ignoreBadlyFilled = false;
    bool stopOnError = true;
    int low = 20;
    int high = 95;
    int autoRotation = 1;
    bool autoRotationActive = false;
    bool ocr = true;
    String imageFolder; // "RépertoireImages"
    bool journal = true;
    String journalFile; // "Journal.txt" as the settings' lookup found it
    int trace = 0;      // "Trace" of "Caere"
    String traceFolder; // where the trace image goes: the run's temporary folder
};

// One page read, as the scanner form lists it.
struct ScannedPage
{
    int observation = 0;
    int page = 0;
    String source;      // the image file it came from; empty from the scanner
    String message;
    String diagnostics; // numbered name, TAB, message, CR LF per question
    int colour = 0xFF0000; // blue as 0xBBGGRR; red 0x0000FF once flagged
};

inline constexpr int ScannedPageBlue = 0xFF0000;
inline constexpr int ScannedPageRed = 0x0000FF;
inline constexpr int ScannedPageMagenta = 0xFF00FF;

class ScannerModels;

// What a reading run leaves for the form to show.
struct ScannerRunOutcome
{
    String message;   // the stop message, or the note that errors were journalled
    String lastImage; // the image file of the last page handled
    int pagesHandled = 0;
};

// The reading side of the scanner form: takes pages one after another,
// finds and identifies each, reads its zones into an observation and keeps
// the list of pages read, the journal and the page images.
class ScannerPageReader
{
public:
    ScannerPageReader(Survey& survey, ScannerReadingForm& form, const ScannerBinding& engine,
                      ScannerReadingPrompts& prompts, ScannerRunSettings settings);

    // One page: false when none could be had (the run ends); true when one
    // was handled, with stopMessage set when it failed.
    bool ReadNextPage(bool& prescanned, String& source, String& stopMessage, String& imageFile, int& pageRead);
    // A reading run (the form has checked its current observation): pages
    // until none comes, a page fails with "ArrêtSurErreur" on, or, with Ctrl
    // held, one sheet was read; Ctrl with Shift reads pre-scanned images.
    ScannerRunOutcome Run(bool control, bool shift, const ScannerModels& models, bool autoCorrection);
    // After a run that ended with a message: true when the last page's image
    // loads and the user asks to see it (the caller shows it, then clears the engine).
    bool OffersLastImage(const ScannerRunOutcome& outcome);
    String ImageFileName(int observation, int page) const;
    // The reading layout changed in the image view: later pages use it.
    void UseLayout(const ScannerItems& layout) { layout.CopyTo(items); }

    // The end of a batch and its corrections (the form asks the user first).
    // Deletes the observation with its pages and images; the later
    // observations' images move down with them, in ascending order, so that
    // no image that has not moved yet is overwritten.
    void DeleteObservation(int observation);
    // "Accepter": each observation of the pages, once, in order of first
    // appearance, goes to save (with whether the batch created it); the
    // start count moves to the survey's count; the pages are cleared. The
    // observations saved are returned.
    std::vector<int> Accept(const std::function<void(int observation, bool created)>& save, bool saveImages);
    // "Refuser": the survey goes back to the start count, pages and images go.
    void Refuse();
    // Empties the pages; their images are deleted when asked or when
    // "SauverImages" (saveImages) is off.
    void ClearPages(bool deleteImages, bool saveImages);
    // True when a page read updated an observation that existed before the batch.
    bool TouchedOlderObservation() const;
    void WriteJournal(const String& line) const;

    std::vector<ScannedPage>& GetPages() { return pages; }
    int GetStartCount() const { return startCount; }
    // The clock of the journal and of the failure names, for tests.
    std::function<std::tm()> now;
    // Called after every page handled, for the form's list.
    std::function<void()> pageHandled;
    String imageFolder; // the picker's folder, remembered for the run

private:
    bool ObtainPage(bool& prescanned, String& source);
    bool LocatePage(String& message, int& observation, int& page, bool& skipped);
    bool RecordPage(int observation, int page, const String& source, String& message, String& imageFile);
    String FailureImageName() const;
    int QuestionPlace(const Question* question) const;
    String CodeFailure(const char* format) const;

    Survey& survey;
    ScannerReadingForm& form;
    const ScannerBinding& engine;
    ScannerReadingPrompts& prompts;
    ScannerRunSettings settings;
    ScannerItems items;
    std::vector<ScannedPage> pages;
    int startCount = 0;
};

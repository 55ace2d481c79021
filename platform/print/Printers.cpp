// The hand-off of finished PDF files to the print system (CUPS).
#include "platform/print/PrintJob.h"

#include "platform/print/PaperSizes.h"

#include <cups/cups.h>

namespace platform
{

namespace
{

// The destinations, freed when it goes.
class Destinations
{
public:
    Destinations() { count = cupsGetDests(&list); }
    ~Destinations() { cupsFreeDests(count, list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    cups_dest_t* Find(const std::string& name) const
    {
        return cupsGetDest(name.empty() ? nullptr : name.c_str(), nullptr, count, list);
    }
    int count = 0;
    cups_dest_t* list = nullptr;
};

} // namespace

std::vector<std::string> ListPrinters()
{
    Destinations destinations;
    std::vector<std::string> names;
    for (int i = 0; i < destinations.count; ++i)
        if (!destinations.list[i].instance)
            names.emplace_back(destinations.list[i].name);
    return names;
}

std::string GetDefaultPrinter()
{
    Destinations destinations;
    const cups_dest_t* found = destinations.Find("");
    return found ? std::string(found->name) : std::string();
}

PrintError SendToPrinter(const std::string& pdfFile, const PrintSettings& settings, int* jobId)
{
    if (jobId)
        *jobId = 0;
    if (settings.copies < 1 || settings.copies > 999)
        return PrintError::BadSettings;
    Destinations destinations;
    const cups_dest_t* printer = destinations.Find(settings.printerName);
    if (!printer)
        return PrintError::NoPrinter;
    cups_option_t* options = nullptr;
    int optionCount = 0;
    const std::string media = GetPaperMediaName(settings.paperCode);
    const std::string copies = std::to_string(settings.copies);
    // No orientation-requested: the pages already have the paper's
    // orientation, and asking for landscape again would turn them twice.
    optionCount = cupsAddOption("media", media.c_str(), optionCount, &options);
    optionCount = cupsAddOption("copies", copies.c_str(), optionCount, &options);
    optionCount = cupsAddOption("document-format", "application/pdf", optionCount, &options);
    const int id = cupsPrintFile(printer->name, pdfFile.c_str(), settings.documentName.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id <= 0)
        return PrintError::PrinterRefused;
    if (jobId)
        *jobId = id;
    return PrintError::None;
}

} // namespace platform

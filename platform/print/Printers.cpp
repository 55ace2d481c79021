// The hand-off of finished PDF files to the print system (CUPS).
#include "platform/print/PrintJob.h"

#include "platform/print/PaperSizes.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace platform
{

namespace
{

// The print system's library is loaded when a printer is first asked for:
// with the thirty libraries it brings, loading it at start would cost the
// programs a good part of their start-up. Without it there is no printer.
struct PrintSystem
{
    decltype(&cupsGetDests) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    bool loaded = false;
};

template <typename Function> bool Resolve(void* library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

PrintSystem LoadPrintSystem()
{
    PrintSystem system;
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return system;
    system.loaded = Resolve(library, "cupsGetDests", &system.getDests)
                    && Resolve(library, "cupsFreeDests", &system.freeDests)
                    && Resolve(library, "cupsGetDest", &system.getDest)
                    && Resolve(library, "cupsAddOption", &system.addOption)
                    && Resolve(library, "cupsFreeOptions", &system.freeOptions)
                    && Resolve(library, "cupsPrintFile", &system.printFile);
    return system; // the library stays loaded for the rest of the run
}

const PrintSystem& Cups()
{
    static const PrintSystem system = LoadPrintSystem();
    return system;
}

// The destinations, freed when it goes.
class Destinations
{
public:
    Destinations()
    {
        if (Cups().loaded)
            count = Cups().getDests(&list);
    }
    ~Destinations()
    {
        if (Cups().loaded)
            Cups().freeDests(count, list);
    }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    cups_dest_t* Find(const std::string& name) const
    {
        if (!Cups().loaded)
            return nullptr;
        return Cups().getDest(name.empty() ? nullptr : name.c_str(), nullptr, count, list);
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

std::vector<std::pair<std::string, std::string>> PrinterJobOptions(const PrintSettings& settings)
{
    // No orientation-requested: the pages already have the paper's
    // orientation, and asking for landscape again would turn them twice.
    std::vector<std::pair<std::string, std::string>> options = {
        {"media", GetPaperMediaName(settings.paperCode)},
        {"copies", std::to_string(settings.copies)},
        {"document-format", "application/pdf"},
    };
    if (!settings.sides.empty())
        options.emplace_back("sides", settings.sides);
    if (!settings.colorMode.empty())
        options.emplace_back("print-color-mode", settings.colorMode);
    return options;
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
    for (const auto& [name, value] : PrinterJobOptions(settings))
        optionCount = Cups().addOption(name.c_str(), value.c_str(), optionCount, &options);
    const int id = Cups().printFile(printer->name, pdfFile.c_str(), settings.documentName.c_str(), optionCount, options);
    Cups().freeOptions(optionCount, options);
    if (id <= 0)
        return PrintError::PrinterRefused;
    if (jobId)
        *jobId = id;
    return PrintError::None;
}

} // namespace platform

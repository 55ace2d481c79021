// The annotation pre-scan of the corpus files.
#include "analysis/text/corpus/CorpusDialogs.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/text/corpus/CorpusText.h"

namespace quorin
{

// Walks each file byte by byte, collects what lies between a start and an end character and lets
// ParseAnnotation name its kind. The state is local to a file, so no annotation runs on into the
// next one; an unreadable file is skipped.
bool ScanAnnotations(CorpusImportSettings& settings, const std::vector<CorpusFile>& files, bool keepTicks)
{
    const CorpusClasses classes(settings);
    std::array<bool, AnnotationKindCount> found = {};
    for (const CorpusFile& file : files)
    {
        std::string bytes;
        if (!ReadWholeFile(file.path, bytes))
            continue;
        bool open = false;
        std::string annotation;
        for (char c : bytes)
        {
            const auto u = static_cast<unsigned char>(c);
            if (classes.IsStart(u))
            {
                // For "<a<MT=b>" only "MT=b" is parsed, which sets slot 1.
                open = true; // an unfinished one before is dropped
                annotation.clear();
            }
            else if (open && classes.IsEnd(u))
            {
                open = false;
                const int kind = ParseAnnotation(annotation, settings);
                // An unknown prefix gives kind 0, which has no slot and must not index the array.
                if (kind >= MarkKind && kind <= MarkCodeKind)
                    found[static_cast<std::size_t>(KindSlot(kind))] = true;
            }
            else if (open)
            {
                annotation += c;
                if (annotation.size() > LongestScannedAnnotation)
                    open = false; // too long to be an annotation
            }
        }
    }
    bool any = false;
    for (std::size_t k = 0; k < found.size(); k++)
    {
        settings.kindMet[k] = found[k];
        // With keepTicks a kind stays ticked only if it was ticked and is met again; without it
        // every kind met is ticked.
        settings.kindTicked[k] = found[k] && (!keepTicks || settings.kindTicked[k]);
        any = any || found[k];
    }
    settings.annotationsFound = any;
    return any;
}

} // namespace quorin

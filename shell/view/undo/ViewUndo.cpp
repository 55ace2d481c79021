#include "shell/view/View.h"

#include "core/io/File.h"
#include "core/io/InputStream.h"
#include "objects/Object.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"

#include <cstdint>

namespace
{

constexpr int MaxUndoSnapshots = 10;

// Whether the file holds a sheet that reads, tried on a scratch sheet of the
// same study so that the shown sheet is never half replaced.
bool SnapshotReads(Sheet& sheet, const String& path)
{
    Sheet scratch(sheet.GetStudy());
    return scratch.ReadFromFile(path);
}

// Whether a snapshot file holds these bytes. The sizes are compared first:
// most steps differ in size, and then the file is not read.
bool HoldsSnapshot(const String& path, const String& bytes)
{
    if (File(path).GetSize() != static_cast<std::int64_t>(bytes.GetLength()))
        return false;
    String held;
    return ReadFileBytes(path, held) && held.GetLength() == bytes.GetLength() && held == bytes;
}

} // namespace

bool View::WriteSnapshot(Strings& list)
{
    const File path = File::MakeTempFile();
    if (path.IsEmpty())
        return false;
    if (!sheet->WriteToFile(path, false))
    {
        (void)path.Delete();
        return false;
    }
    list.AddString(path);
    return true;
}

void View::TakeSnapshot()
{
    // A snapshot that cannot be written is not listed; the command goes on without it.
    if (!WriteSnapshot(undoFiles))
        return;
    while (undoFiles.GetCount() > MaxUndoSnapshots)
    {
        (void)File(undoFiles.GetAt(0)).Delete();
        undoFiles.RemoveAndDelete(0);
    }
    DeleteFiles(redoFiles);
}

bool View::LoadSnapshot(Strings& from, Strings& to)
{
    Strings current;
    const bool saved = WriteSnapshot(current);
    // A step that would give the sheet back as it is (a command whose dialog was
    // cancelled keeps its snapshot) changes nothing: it goes, and the step before it is taken.
    // The sheet as it is now is read once for all the steps compared with it.
    String now;
    const bool comparable = saved && ReadFileBytes(current.GetAt(0), now);
    while (comparable && from.GetCount() > 0 && HoldsSnapshot(from.GetAt(from.GetCount() - 1), now))
    {
        (void)File(from.GetAt(from.GetCount() - 1)).Delete();
        from.RemoveAndDelete(from.GetCount() - 1);
    }
    const int last = from.GetCount() - 1;
    if (last < 0 || !SnapshotReads(*sheet, from.GetAt(last)))
    {
        // A damaged or missing snapshot is dropped and the sheet stays as it was.
        if (last >= 0)
        {
            (void)File(from.GetAt(last)).Delete();
            from.RemoveAndDelete(last);
        }
        if (saved)
            (void)File(current.GetAt(0)).Delete();
        return false;
    }
    const String taken = from.GetAt(last);
    contextObject = dragObject = editObject = nullptr;
    trackedObjects.clear();
    const bool loaded = sheet->ReadFromFile(taken);
    (void)File(taken).Delete();
    from.RemoveAndDelete(last);
    if (saved && loaded)
        to.AddString(current.GetAt(0));
    else if (saved)
        (void)File(current.GetAt(0)).Delete();
    sheet->MarkObjectsModified();
    (void)sheet->Recalculate(true);
    Invalidate(nullptr);
    return loaded;
}

bool View::Undo()
{
    // While a text is edited in place the edit control keeps its own undo.
    if (ForwardToEditor(platform::WM_UNDO))
        return true;
    return LoadSnapshot(undoFiles, redoFiles);
}

bool View::Redo() { return LoadSnapshot(redoFiles, undoFiles); }

#include "web/http/Reply.h"

void Reply::Clear()
{
    text.clear();
    file.reset();
}

bool Reply::Flatten()
{
    if (file == nullptr)
        return true;
    const std::size_t start = text.size();
    text.resize(start + file->Size());
    std::size_t got = 0;
    while (got < file->Size())
    {
        const long n = file->ReadAt(got, text.data() + start + got, file->Size() - got);
        if (n <= 0)
        {
            // A file cut meanwhile must not pass for the whole one.
            text.resize(start);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    file.reset();
    return true;
}

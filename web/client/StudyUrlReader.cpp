/*
 * Fetches the bytes behind an address for code that reaches it through a service lookup. Web
 * schemes go to the whole-body reader, while other schemes are opened as a stream and drained in
 * blocks; one installed object serves both.
 */
#include "web/client/StudyUrlReader.h"

#include "core/Service.h"
#include "study/StudyServices.h"
#include "web/client/URL.h"

namespace
{

class ClientUrlReader : public UrlReader
{
public:
    bool ReadURL(const String& address, String& out) override
    {
        const URL url(address);
        const String scheme = url.GetScheme();
        if (scheme.Compare("http", false) == 0 || scheme.Compare("https", false) == 0)
        {
            // An empty body counts as failure here, whereas the stream path below accepts an empty
            // file.
            out = ::ReadURL(url);
            return !out.IsEmpty();
        }
        std::unique_ptr<InputStream> stream = URL::OpenStream(url);
        if (!stream)
            return false;
        out.Clear();
        char buffer[8192];
        for (;;)
        {
            const int count = stream->Read(buffer, sizeof buffer);
            if (count <= 0)
                break;
            out.AppendBytes(buffer, count);
        }
        return true;
    }
};

} // namespace

void InstallUrlReader()
{
    // Never destroyed: readers may run until the process ends.
    static auto* reader = new ClientUrlReader();
    Service<UrlReader>::Install(reader);
}

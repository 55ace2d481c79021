/*
 * Runs blocking HTTP and FTP exchanges through libcurl and keeps the whole answer in memory, where
 * Read and Skip move through it afterwards. Connect makes a fresh handle with the limits and proxy
 * in force at that moment, Send or Fetch sets the request, and Perform fills body and rawHead
 * through two callbacks. Redirects, the second try without the proxy and the password prompt are
 * handled here rather than by libcurl. A failed exchange closes the handle and empties the body,
 * so only a successful one can be read. The streams, uploads and downloads are built on these
 * parts.
 */
#include "web/client/InternetClient.h"

#include "core/io/OutputStream.h"
#include "web/client/ClientSettings.h"
#include "web/client/TlsClient.h"

#include <cstring>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <string>

namespace
{

std::once_flag curlInitialised;

// Guards proxyPasswordPrompt.
std::mutex proxyPromptLock;
std::function<bool()> proxyPasswordPrompt;

// Gives a copy, so that the prompt runs with the lock released: a dialog may stay open for long,
// and a prompt that called SetProxyPasswordPrompt under the lock would block itself.
std::function<bool()> GetProxyPasswordPrompt()
{
    std::lock_guard<std::mutex> hold(proxyPromptLock);
    return proxyPasswordPrompt;
}

CURL* Easy(void* handle)
{
    return static_cast<CURL*>(handle);
}

bool IsConnectionFailure(CURLcode code)
{
    // A timeout counts as well, even one raised by the low-speed limit during the transfer, so it
    // too leads to a second try without the proxy.
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT;
}

String Number(long long value)
{
    return String(std::to_string(value).c_str());
}

// The text after "Location:" in the raw head, up to the next CR or LF.
String FindLocation(const String& head)
{
    int at = head.Find("\nLocation:", false);
    if (at < 0)
        return String();
    // The line feed, the eight letters and the colon make 10 characters.
    int start = at + 10;
    while (start < head.GetLength() && head[start] == ' ')
        start++;
    int end = start;
    while (end < head.GetLength() && head[end] != '\r' && head[end] != '\n')
        end++;
    return head.Mid(start, end - start);
}

// A location for which SplitURL gives a head is taken whole. Otherwise it is put after the old
// scheme, host and port: with port 8080, "/new" becomes ":8080/new" on the same host. A port of 0
// is not written.
URL ResolveLocation(const URL& old, const String& location)
{
    String head;
    SplitURL(location, &head, nullptr, nullptr);
    if (!head.IsEmpty())
        return URL(location);
    String out = old.GetSchemeAndHost();
    if (int port = old.GetPort())
        out += ":" + Number(port);
    if (location.IsEmpty() || location[0] != '/')
        out.AppendChar('/');
    return URL(out + location);
}

bool IsWebScheme(const URL& url)
{
    String scheme = url.GetScheme();
    return scheme.Compare("http", false) == 0 || scheme.Compare("https", false) == 0;
}

bool HasLineBreak(const String& text)
{
    // A zero counts too, since libcurl takes the URL as a C string and would see it cut short
    // there.
    for (int i = 0; i < text.GetLength(); i++)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == 0)
            return true;
    return false;
}

} // namespace

void SetProxyPasswordPrompt(std::function<bool()> prompt)
{
    std::lock_guard<std::mutex> hold(proxyPromptLock);
    proxyPasswordPrompt = std::move(prompt);
}

// ---- Internet

Internet::~Internet()
{
    Close();
}

// Resets both pointers after freeing them, so it may be called repeatedly; NewHandle, the failure
// paths and the destructor all rely on that.
void Internet::Close()
{
    if (headerList)
        curl_slist_free_all(static_cast<curl_slist*>(headerList));
    headerList = nullptr;
    if (handle)
        curl_easy_cleanup(Easy(handle));
    handle = nullptr;
    body.Clear();
    rawHead.Clear();
    position = 0;
    error.Clear();
}

int Internet::Read(void* buffer, int size)
{
    // Returns 0 at the end of the body, which is what ends the callers' reading loops.
    int left = body.GetLength() - position;
    int take = size < left ? size : left;
    if (take <= 0)
        return 0;
    std::memcpy(buffer, body.GetText() + position, static_cast<size_t>(take));
    position += take;
    return take;
}

int Internet::Skip(int n)
{
    // Summed in 64 bits so that a large n cannot overflow, then held within the body. At position
    // 90 of 100, a skip of 20 moves 10 and returns 10; a negative n goes back, at most to the
    // start.
    long long target = static_cast<long long>(position) + n;
    if (target < 0)
        target = 0;
    if (target > body.GetLength())
        target = body.GetLength();
    int moved = static_cast<int>(target - position);
    position = static_cast<int>(target);
    return moved;
}

size_t Internet::OnBody(char* data, size_t size, size_t count, void* self)
{
    Internet* internet = static_cast<Internet*>(self);
    size_t n = size * count;
    // Tested before the bytes are added, so body does not grow past MaxBodyBytes.
    if (static_cast<long long>(internet->body.GetLength()) + static_cast<long long>(n) > MaxBodyBytes)
        return 0; // makes the transfer fail
    internet->body.AppendBytes(data, static_cast<int>(n));
    return n;
}

size_t Internet::OnHead(char* data, size_t size, size_t count, void* self)
{
    Internet* internet = static_cast<Internet*>(self);
    size_t n = size * count;
    // The shift binds tighter than the comparison, so the limit is 1 MiB. An earlier head still
    // counts here, as it is cleared only afterwards.
    if (internet->rawHead.GetLength() + static_cast<long long>(n) > 1 << 20)
        return 0;
    // A new status line (after a 100 Continue) starts a new head.
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        internet->rawHead.Clear();
    internet->rawHead.AppendBytes(data, static_cast<int>(n));
    return n;
}

bool Internet::NewHandle(const URL& url, const char* protocols)
{
    Close();
    // The global setup runs once for the process; a second thread arriving meanwhile waits until
    // it is done.
    std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (HasLineBreak(url))
        return false;
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    handle = easy;
    ClientSettings settings = GetClientSettings();
    curl_easy_setopt(easy, CURLOPT_URL, url.GetText());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    // RequestOnce follows redirects itself, so that it can count them and check each scheme.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeOutPublication));
    // Send and receive limits: the exchange fails when nothing moves that long.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit of 1 byte per second, this ends a stalled transfer; a slow one that
    // keeps moving has no bound on its total time.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.timeOutPublication));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Internet::OnBody);
    // Both callbacks receive this pointer, so the object must not move while the handle lives.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Internet::OnHead);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    return true;
}

int Internet::Perform()
{
    // A handle may run several transfers, as in FTP::Fetch, so the previous answer goes first.
    body.Clear();
    rawHead.Clear();
    position = 0;
    return curl_easy_perform(Easy(handle));
}

void Internet::SetConnectionError(int curlCode)
{
    long osError = 0;
    if (handle)
        curl_easy_getinfo(Easy(handle), CURLINFO_OS_ERRNO, &osError);
    // The system's error number is preferred to libcurl's: with none and a curl code of 28, the
    // text is "ID = 28". It is read from the handle, so this must run before Close.
    error = "ID = " + Number(osError ? osError : curlCode);
}

// ---- HTTP

bool HTTP::Connect(const URL& url)
{
    if (!NewHandle(url, "http,https"))
        return false;
    ClientSettings settings = GetClientSettings();
    // Remembered for RequestOnce, which tries again without the proxy only if this attempt used
    // it.
    usedProxy = settings.proxy.on && !IsProxyDisabledForRun();
    if (usedProxy)
    {
        String proxy = settings.proxy.host + ":" + Number(settings.proxy.port);
        curl_easy_setopt(Easy(handle), CURLOPT_PROXY, proxy.GetText());
        // The proxy of the settings takes every host, whatever the environment says.
        curl_easy_setopt(Easy(handle), CURLOPT_NOPROXY, "");
        if (!settings.proxy.user.IsEmpty())
        {
            // Name and password are set apart, so a colon in the name is not taken for the
            // separator.
            curl_easy_setopt(Easy(handle), CURLOPT_PROXYUSERNAME, settings.proxy.user.GetText());
            curl_easy_setopt(Easy(handle), CURLOPT_PROXYPASSWORD, settings.proxy.password.GetText());
        }
    }
    return true;
}

int HTTP::Send(const URL& url, const char* verb, const String& extraHeaders, const char* data, int dataSize)
{
    CURL* easy = Easy(handle);
    curl_slist* list = nullptr;
    list = curl_slist_append(list, "Accept: */*");
    list = curl_slist_append(list, "User-Agent: *");
    list = curl_slist_append(list, "Expect:"); // no "100 Continue" round trip
    // The body goes as it stands: no form content type unless the caller gives one.
    if (extraHeaders.Find("Content-Type:", false) < 0)
        list = curl_slist_append(list, "Content-Type:");
    Strings lines;
    lines.Split(extraHeaders.GetText(), '\n');
    for (int i = 0; i < lines.GetCount(); i++)
    {
        String line = lines.GetAt(i);
        line.Trim();
        if (!line.IsEmpty())
            list = curl_slist_append(list, line.GetText());
    }
    if (headerList)
        curl_slist_free_all(static_cast<curl_slist*>(headerList));
    // libcurl keeps the pointer and copies nothing, so the list has to outlive Perform; it is
    // freed by the next Send or by Close.
    headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy, CURLOPT_URL, url.GetText());
    if (std::strcmp(verb, "GET") == 0)
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else
    {
        // The explicit size lets the body contain zero bytes, which would otherwise end it. The
        // data are not copied either and must stay valid until Perform returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data ? dataSize : 0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data ? data : "");
        // This replaces only the method word: a PUT is prepared as a POST from memory and sent
        // under its own name.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb);
    }
    return Perform();
}

bool HTTP::Request(const URL& url, const char* verb, const String& extraHeaders, const char* data, int dataSize,
                   int* status, String* answer)
{
    // Set here and not in RequestOnce, so that all the redirects and repeats of one request share
    // the same number of prompts.
    proxyPromptsLeft = MaxProxyPrompts;
    return RequestOnce(url, verb, extraHeaders, data, dataSize, status, answer, MaxRedirects);
}

bool HTTP::RequestOnce(const URL& url, const char* verb, const String& extraHeaders, const char* data,
                       int dataSize, int* status, String* answer, int redirectsLeft)
{
    if (status)
        *status = -1;
    if (!verb || !*verb)
        verb = "GET";
    if (!Connect(url))
        return false;
    CURLcode code = static_cast<CURLcode>(Send(url, verb, extraHeaders, data, dataSize));
    if (IsConnectionFailure(code) && usedProxy)
    {
        // Once more without the proxy; it stays off for the run when that works.
        SetConnectionError(code);
        // Set before Connect, which reads the flag to decide on the proxy.
        SetProxyDisabledForRun(true);
        if (Connect(url))
            code = static_cast<CURLcode>(Send(url, verb, extraHeaders, data, dataSize));
        // The direct attempt failed too, so nothing shows that the proxy was the cause and it is
        // used again.
        if (code != CURLE_OK)
            SetProxyDisabledForRun(false);
    }
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
    {
        curl_off_t uploaded = 0;
        curl_easy_getinfo(Easy(handle), CURLINFO_SIZE_UPLOAD_T, &uploaded);
        long got = 0;
        curl_easy_getinfo(Easy(handle), CURLINFO_RESPONSE_CODE, &got);
        // got is 0 as long as no status line has come. With 5000 bytes to send, 5000 uploaded and
        // no reply count as success; 4999 uploaded remain an error.
        if (data && dataSize > 0 && uploaded >= dataSize && got == 0)
        {
            // The server took all the data and closed the connection.
            if (status)
                *status = 200;
            return true;
        }
    }
    if (code != CURLE_OK)
    {
        SetConnectionError(code);
        // Close empties error, so the text is set aside and put back for the caller.
        String keep = error;
        Close();
        error = keep;
        return false;
    }
    long got = 0;
    curl_easy_getinfo(Easy(handle), CURLINFO_RESPONSE_CODE, &got);
    if (status)
        *status = static_cast<int>(got);
    // Only 200 succeeds and keeps the body for Read. A code such as 204 falls through to Close and
    // false, with its number left in status.
    if (got == 200)
        return true;
    // Copied now because Close empties body; a 401 is the one refusal whose text reaches the
    // caller.
    if (got == 401 && answer)
        *answer = body;
    if ((got == 301 || got == 302 || got == 303) && redirectsLeft > 0)
    {
        // Worked out before the next request, whose Connect clears rawHead. With no redirects
        // left, the redirect code itself stays in status and the request fails.
        URL next = ResolveLocation(url, FindLocation(rawHead));
        if (!IsWebScheme(next))
        {
            Close();
            return false;
        }
        return RequestOnce(next, verb, extraHeaders, data, dataSize, status, answer, redirectsLeft - 1);
    }
    if (got == 407)
    {
        // The shell may ask the user for the proxy's password (settings
        // updated by the dialog); the server mode has no prompt and fails.
        std::function<bool()> prompt = GetProxyPasswordPrompt();
        // The count is tested before the prompt is shown, so a wrong password cannot bring the
        // dialog back without end. The repeated request reads the settings afresh in Connect and
        // so uses the new password.
        if (prompt && proxyPromptsLeft > 0 && prompt())
        {
            proxyPromptsLeft--;
            return RequestOnce(url, verb, extraHeaders, data, dataSize, status, answer, redirectsLeft);
        }
        // The refusal came from the proxy and not from the server, so no server status is
        // reported.
        if (status)
            *status = -1;
    }
    Close();
    return false;
}

// ---- FTP

bool FTP::Connect(const URL& url, const String& userName, const String& userPassword)
{
    if (!NewHandle(url, "ftp"))
        return false;
    // Kept because Fetch connects again with them after a failure has closed the handle. It passes
    // these very members, so they must not be cleared before the assignments.
    user = userName;
    password = userPassword;
    CURL* easy = Easy(handle);
    curl_easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 1L);
    // Binary transfer: line ends are not converted.
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
    // With neither given, libcurl logs in as anonymous.
    if (!user.IsEmpty() || !password.IsEmpty())
    {
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.GetText());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.GetText());
    }
    return true;
}

bool FTP::Fetch(const URL& url)
{
    if (!handle && !Connect(url, user, password))
        return false;
    // Set again because an open handle may have been made for another file; reusing it lets
    // libcurl keep the connection.
    curl_easy_setopt(Easy(handle), CURLOPT_URL, url.GetText());
    CURLcode code = static_cast<CURLcode>(Perform());
    if (code != CURLE_OK)
    {
        SetConnectionError(code);
        String keep = error;
        Close();
        error = keep;
        return false;
    }
    return true;
}

bool FTP::GetFile(const URL& url, const File& localFile)
{
    if (!Fetch(url))
        return false;
    // Written beside the target and renamed over it, so that a failed copy
    // leaves the old file whole.
    File part(localFile + ".part");
    FileOutputStream out;
    if (!out.Create(part))
        return false;
    // A short write counts as a failure, and the partial file is then deleted.
    bool ok = out.Write(body.GetText(), body.GetLength()) == body.GetLength();
    out.Close();
    if (ok && part.Move(localFile, true))
        return true;
    (void)part.Delete();
    return false;
}

// ---- streams

bool HTTPInputStream::Open(const URL& url)
{
    int status = -1;
    if (http.Request(url, "GET", String(), nullptr, 0, &status, nullptr))
        return true;
    http.Close();
    return false;
}

bool FTPInputStream::Open(const URL& url, const String& user, const String& password)
{
    // Connect comes first so that Fetch finds a handle made with these credentials.
    if (ftp.Connect(url, user, password) && ftp.Fetch(url))
        return true;
    ftp.Close();
    return false;
}

// ---- whole exchanges

String ReadHTTP(const URL& url)
{
    // Stays empty when the request fails, which a caller cannot tell from an empty page.
    String text;
    HTTP http;
    int status = -1;
    if (http.Request(url, "GET", String(), nullptr, 0, &status, nullptr))
    {
        char buffer[1024];
        int n;
        while ((n = http.Read(buffer, sizeof buffer)) > 0)
            text.AppendBytes(buffer, n);
    }
    http.Close();
    return text;
}

bool DownloadURL(const URL& url, const File& file)
{
    HTTPInputStream stream;
    if (!stream.Open(url))
        return false;
    FileOutputStream out;
    // Created only once the whole answer is in memory, so a failed request leaves an existing file
    // as it was.
    if (!out.Create(file))
        return false;
    char buffer[65536];
    int n;
    bool ok = true;
    while (ok && (n = stream.Read(buffer, sizeof buffer)) > 0)
        ok = out.Write(buffer, n) == n;
    out.Close();
    stream.Close();
    return ok;
}

URL GetPostURL(const URL& url)
{
    String text = url;
    // Only a dot of the last path component starts an extension, not one of the host.
    int slash = text.FindLastChar('/');
    int dot = text.FindLastChar('.');
    int scheme = text.FindText("://");
    // With scheme http, host a.b and path /c.htm, "://" is at 4, the last slash at 10 and the dot
    // at 12, so c.htm becomes c.hyp. Without a path the last slash is at 6 = 4 + 2, and the host's
    // dot stays.
    if (dot > slash && (scheme < 0 || slash > scheme + 2))
        text = text.Left(dot);
    return URL(text + ".hyp");
}

namespace
{

bool Upload(const File& file, const URL& url, const char* verb, const String& prefix, int& status, String* answer)
{
    // Stays -1 when ReadUploadBody fails, as no request is made then.
    status = -1;
    String body;
    if (!ReadUploadBody(file, prefix, body))
        return false;
    HTTP http;
    // answer is filled only by a 401; the body of a successful reply goes with Close.
    bool ok = http.Request(url, verb, String(), body.GetText(), body.GetLength(), &status, answer);
    http.Close();
    return ok;
}

} // namespace

bool PutHTTP(const File& file, const URL& url, const String& prefix, int& status, String* answer)
{
    return Upload(file, url, "PUT", prefix, status, answer);
}

bool PostHTTP(const File& file, const URL& url, const String& prefix, int& status, String* answer)
{
    // Unlike a PUT, which goes to url as given, page.htm is posted to page.hyp.
    return Upload(file, GetPostURL(url), "POST", prefix, status, answer);
}

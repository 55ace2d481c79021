/*
 * Connects the process clipboard to the X CLIPBOARD selection through a small helper window. After
 * a successful claim, requests from other clients are answered from the clipboard's own data as it
 * stands at that moment, until another client takes the selection. Reading goes the other way: the
 * owner is asked to convert to a target, its answer lands in a property of the helper window, and
 * large answers arrive there in chunks. All reads share that one property, so they must run one
 * after another. Waits take just the helper window's events from the queue and leave the rest for
 * the main loop.
 */
#include "platform/display/X11Selection.h"

#include "platform/display/ClipboardPictures.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <poll.h>
#include <vector>

namespace platform
{

// Filled once in the constructor, because looking up a name can cost a round trip to the server.
struct X11Selection::Atoms
{
    Atom clipboard, targets, utf8String, text, textPlainUtf8, textHtml, htmlFormat, textRtf, applicationRtf, incr, timestamp, property,
        atomPair, multiple, imagePng, imageBmp;
};

namespace
{

// Bytes from 0x80 up become two: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    for (unsigned char c : latin1)
    {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// STRING is Latin-1: characters beyond it become '?'.
std::string Utf8ToLatin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and the mask below drops its length bits. For C3 A9 the
        // length is 2, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9. E2 82 AC gives 0x20AC, which
        // does not fit and becomes '?'. A stray continuation byte counts as length 1 and passes
        // through unchanged, and a sequence cut off by the end of the string uses the bytes it
        // has.
        const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The bytes of a property item array (format 8, 16 or 32 as Xlib hands them).
std::size_t ItemBytes(int format) { return format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long); }

} // namespace

X11Selection::X11Selection(_XDisplay* display) : display(display), atoms(new Atoms)
{
    XSetWindowAttributes attributes{};
    // ReadIncremental waits for PropertyNotify, which the server sends only to clients that select
    // it. The selection events need no mask.
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                           CWEventMask, &attributes);
    atoms->clipboard = XInternAtom(display, "CLIPBOARD", False);
    atoms->targets = XInternAtom(display, "TARGETS", False);
    atoms->utf8String = XInternAtom(display, "UTF8_STRING", False);
    atoms->text = XInternAtom(display, "TEXT", False);
    atoms->textPlainUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
    atoms->textHtml = XInternAtom(display, "text/html", False);
    atoms->htmlFormat = XInternAtom(display, "HTML Format", False);
    atoms->textRtf = XInternAtom(display, "text/rtf", False);
    atoms->applicationRtf = XInternAtom(display, "application/rtf", False);
    atoms->incr = XInternAtom(display, "INCR", False);
    atoms->timestamp = XInternAtom(display, "TIMESTAMP", False);
    // The property of the helper window into which other owners write their answers.
    atoms->property = XInternAtom(display, "SUITE_CLIPBOARD", False);
    atoms->atomPair = XInternAtom(display, "ATOM_PAIR", False);
    atoms->multiple = XInternAtom(display, "MULTIPLE", False);
    atoms->imagePng = XInternAtom(display, ClipboardPictureTarget(ClipboardPicture::Png), False);
    atoms->imageBmp = XInternAtom(display, ClipboardPictureTarget(ClipboardPicture::Bmp), False);
}

X11Selection::~X11Selection()
{
    // The server is asked as well as the flag, since a SelectionClear may still be unread; without
    // the check this could drop another client's ownership.
    if (owned && XGetSelectionOwner(display, atoms->clipboard) == window)
        XSetSelectionOwner(display, atoms->clipboard, None, CurrentTime);
    XDestroyWindow(display, window);
    delete atoms;
}

void X11Selection::Claim()
{
    // The time of the user's event lets the server settle which of two claims is the newer. A
    // stored time of 0 means none is known yet.
    XSetSelectionOwner(display, atoms->clipboard, window, eventTime ? eventTime : CurrentTime);
    // The server ignores a claim older than the last change of owner without an error, so the
    // result is read back.
    owned = XGetSelectionOwner(display, atoms->clipboard) == window;
    XFlush(display);
}

// Answers from the flag that Claim and HandleEvent keep, without asking the server.
bool X11Selection::OwnsClipboard() { return owned; }

// Takes the next event of this type for the helper window, or gives false after FetchTimeoutMs.
// The queue is checked before the deadline, so an event that arrives during the last sleep still
// counts.
bool X11Selection::WaitForEvent(int type, XEvent& event)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FetchTimeoutMs);
    for (;;)
    {
        if (XCheckTypedWindowEvent(display, window, type, &event))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Sleeps until the connection has data, for 20 ms at most and no longer than the time
        // left: with 7 ms left, 7.
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
}

// Collects an INCR transfer. bytes is written only on success; a timeout, a failed read or too
// much data leaves it as it was.
bool X11Selection::ReadIncremental(Atom property, std::string* bytes)
{
    // The owner sends chunks, each after we delete the last one; an empty one
    // ends. Notices older than the answer (the INCR property itself) go first.
    XEvent stale;
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &stale))
    {
    }
    // This deletion tells the owner to send the first chunk. It must follow the clearing of old
    // notices, or the notice of that chunk could be thrown away with them.
    XDeleteProperty(display, window, property);
    XFlush(display);
    std::string collected;
    for (;;)
    {
        XEvent event;
        // Our own deletions raise notices too, with another state, and are skipped here. Each wait
        // has a fresh timeout, so the limit holds for each notice and not for the whole transfer.
        do
            if (!WaitForEvent(PropertyNotify, event))
                return false;
        while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The True argument deletes the property once it is read to the end, which asks the owner
        // for the next chunk. The length is in units of four bytes, so 64 MiB is asked for as
        // 16777216.
        if (XGetWindowProperty(display, window, property, 0, static_cast<long>(MaxFetchBytes / 4), True,
                               AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            return false;
        const std::size_t size = count * ItemBytes(format);
        if (size > 0)
            collected.append(reinterpret_cast<const char*>(data), size);
        if (data)
            XFree(data);
        if (size == 0)
            break;
        // Tested after each chunk: 60 MiB collected and a chunk of 10 MiB make 70, over the limit
        // of 64, and the whole read fails.
        if (collected.size() > MaxFetchBytes)
            return false;
    }
    *bytes = std::move(collected);
    return true;
}

bool X11Selection::FetchTarget(Atom target, std::string* bytes, Atom* typeOut)
{
    // Removes what an earlier read may have left, so that it cannot pass for the new answer.
    XDeleteProperty(display, window, atoms->property);
    XConvertSelection(display, atoms->clipboard, target, atoms->property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    // A property of None is the owner's refusal of this target.
    if (!WaitForEvent(SelectionNotify, event) || event.xselection.property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atoms->property, 0, static_cast<long>(MaxFetchBytes / 4), False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return false;
    // INCR in place of data announces a transfer in chunks. The chunks' own type is not looked at,
    // so the target asked for is reported instead.
    if (type == atoms->incr)
    {
        if (data)
            XFree(data);
        *typeOut = target;
        return ReadIncremental(atoms->property, bytes);
    }
    // Bytes left over mean an answer beyond MaxFetchBytes, and a type of None means there is no
    // property; both fail rather than give a part.
    const bool complete = after == 0 && type != None;
    if (complete)
        bytes->assign(reinterpret_cast<const char*>(data), count * ItemBytes(format));
    if (data)
        XFree(data);
    XDeleteProperty(display, window, atoms->property);
    *typeOut = type;
    return complete;
}

// HTML and RTF bytes are handed on as received. Text asks for UTF8_STRING first and STRING second,
// so an owner that never replies can hold the caller for two timeouts, 4 seconds. Without an owner
// it returns at once.
bool X11Selection::Fetch(ClipboardFormat format, std::string* utf8)
{
    if (XGetSelectionOwner(display, atoms->clipboard) == None)
        return false;
    std::string bytes;
    Atom type = None;
    if (format == ClipboardFormat::Html || format == ClipboardFormat::Rtf)
    {
        if (!FetchTarget(format == ClipboardFormat::Html ? atoms->textHtml : atoms->textRtf, &bytes, &type))
            return false;
        *utf8 = std::move(bytes);
        return true;
    }
    // An owner may answer this request with STRING data, so the type it reports decides whether
    // Latin-1 is converted.
    if (FetchTarget(atoms->utf8String, &bytes, &type))
    {
        *utf8 = type == XA_STRING ? Latin1ToUtf8(bytes) : std::move(bytes);
        return true;
    }
    if (FetchTarget(XA_STRING, &bytes, &type))
    {
        *utf8 = Latin1ToUtf8(bytes);
        return true;
    }
    return false;
}

// Writes the data into the requestor's property first and sends the SelectionNotify afterwards,
// since the requestor reads the property when the notice comes. A notice goes out for refusals
// too, so that the requestor need not wait for its timeout.
void X11Selection::Answer(XEvent& event)
{
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Old clients give no property: the target names it then.
    Atom property = request.property != None ? request.property : request.target;
    std::string text, html, rtf;
    const bool hasText = Clipboard::ReadOwn(ClipboardFormat::Text, &text);
    const bool hasHtml = Clipboard::ReadOwn(ClipboardFormat::Html, &html);
    const bool hasRtf = Clipboard::ReadOwn(ClipboardFormat::Rtf, &rtf);
    // Pictures go out under their image types; the program's other own formats stay inside.
    std::string png, bmp;
    const bool hasPng = GetClipboardPicture(ClipboardPicture::Png, &png);
    const bool hasBmp = GetClipboardPicture(ClipboardPicture::Bmp, &bmp);
    // Larger answers than one request can carry are refused rather than cut.
    const long units = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    // Request sizes count units of four bytes, and 64 bytes are kept back for the request's own
    // fields: 65535 units leave 262140 - 64 = 262076 bytes.
    const std::size_t limit = static_cast<std::size_t>(units) * 4 - 64;
    bool done = false;
    if (request.selection != atoms->clipboard || !owned)
        done = false;
    else if (request.target == atoms->targets)
    {
        // Lists the formats present now. Atom is a long type, so the vector already has the layout
        // Xlib wants for format 32.
        std::vector<Atom> offered = {atoms->targets, atoms->timestamp};
        if (hasText)
            offered.insert(offered.end(), {atoms->utf8String, atoms->textPlainUtf8, atoms->text, XA_STRING});
        if (hasHtml)
            offered.insert(offered.end(), {atoms->textHtml, atoms->htmlFormat});
        if (hasRtf)
            offered.insert(offered.end(), {atoms->textRtf, atoms->applicationRtf});
        if (hasPng)
            offered.push_back(atoms->imagePng);
        if (hasBmp)
            offered.push_back(atoms->imageBmp);
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered.data()), static_cast<int>(offered.size()));
        done = true;
    }
    else if (request.target == atoms->timestamp)
    {
        long time = static_cast<long>(eventTime);
        XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&time), 1);
        done = true;
    }
    else
    {
        std::string bytes;
        Atom type = None;
        if (hasText && (request.target == atoms->utf8String || request.target == atoms->textPlainUtf8
                        || request.target == atoms->text))
        {
            bytes = text;
            // TEXT leaves the choice of encoding to the owner, so its answer carries the real
            // type, UTF8_STRING; the other two are answered under the name asked for.
            type = request.target == atoms->text ? atoms->utf8String : request.target;
        }
        else if (hasText && request.target == XA_STRING)
        {
            bytes = Utf8ToLatin1(text);
            type = XA_STRING;
        }
        else if (hasHtml && request.target == atoms->textHtml)
        {
            bytes = html;
            type = atoms->textHtml;
        }
        else if (hasHtml && request.target == atoms->htmlFormat)
        {
            // This target takes the HTML wrapped in a clipboard block, whereas text/html above
            // takes it bare.
            bytes = MakeHtmlClipboardBlock(html);
            type = atoms->htmlFormat;
        }
        else if (hasRtf && (request.target == atoms->textRtf || request.target == atoms->applicationRtf))
        {
            bytes = rtf;
            type = request.target;
        }
        else if ((hasPng && request.target == atoms->imagePng) || (hasBmp && request.target == atoms->imageBmp))
        {
            bytes = request.target == atoms->imagePng ? png : bmp;
            type = request.target;
        }
        // The type is still None when no branch matched, either because the target is unknown or
        // because the clipboard lacks that format.
        if (type != None && bytes.size() <= limit)
        {
            XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
            done = true;
        }
    }
    reply.xselection.property = done ? property : None;
    // With an empty event mask the event goes to the client that created the requestor window.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

bool X11Selection::HandleEvent(XEvent& event)
{
    switch (event.type)
    {
    case SelectionRequest:
        if (event.xselectionrequest.owner != window)
            return false;
        Answer(event);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != window)
            return false;
        // The loss of another selection is still taken as handled, but changes nothing.
        if (event.xselectionclear.selection == atoms->clipboard)
        {
            // Cleared before the call, so that OwnsClipboard already says false to code that runs
            // from it.
            owned = false;
            Clipboard::OwnershipLost();
        }
        return true;
    default: return false;
    }
}

} // namespace platform

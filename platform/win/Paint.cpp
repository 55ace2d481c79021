/*
 * Tracks which part of each window needs painting and gives out device contexts that draw into one
 * bitmap per top-level window. InvalidateRect widens the window's update rectangle and wakes its
 * thread, whose message loop then asks FindWindowToPaint for a window to send through WM_PAINT.
 * BeginPaint takes and clears that rectangle and returns a context clipped to it. EndPaint or
 * ReleaseDC must follow, because dropping the context is what flushes the drawing and tells the
 * display. Bitmaps and open contexts are shared by all threads under one lock.
 */
#include "platform/win/Paint.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

using namespace detail;

namespace {

// The contexts map owns each context, and its raw pointer is the handle given out. The window
// stored beside it is the top-level one to report when the context is dropped, or null for a
// screen context.
struct PaintState
{
    std::mutex lock;
    std::map<HWND, std::shared_ptr<Bitmap>> buffers;
    std::map<DeviceContext*, std::pair<HWND, std::unique_ptr<DeviceContext>>> contexts;
};

PaintState& State()
{
    static PaintState state;
    return state;
}

// In client coordinates, so it starts at 0, 0. A 200 x 100 window with insets of 4, 24, 4 and 4
// gives 192 x 72; a window smaller than its frame gives 0 and not a negative size.
Rect ClientArea(const WindowData& w)
{
    Rect in = ClientInsets(w);
    return Rect{0, 0, std::max(0, w.rect.Width() - in.left - in.right), std::max(0, w.rect.Height() - in.top - in.bottom)};
}

// The buffer of the window's top-level window, made or resized to its size.
std::shared_ptr<Bitmap> BufferFor(HWND top)
{
    auto w = Find(top);
    if (!w)
        return nullptr;
    // At least one pixel each way, so that a window without area still has a bitmap.
    int width = std::max(1, w->rect.Width());
    int height = std::max(1, w->rect.Height());
    PaintState& s = State();
    std::lock_guard guard(s.lock);
    auto& b = s.buffers[top];
    if (!b || b->Width() != width || b->Height() != height)
    {
        // A change of size starts a new bitmap in one colour; the earlier drawing is not carried
        // over and has to be painted again.
        auto fresh = Bitmap::Create(width, height);
        if (!fresh)
            return nullptr;
        fresh->Fill(0xFF000000u | 0xC0C0C0u);
        b = fresh;
    }
    return b;
}

// Position of a point of the window's client area (or of its window rectangle) in its top-level buffer.
Point BufferOffset(HWND hwnd, bool client)
{
    HWND top = GetAncestorRoot(hwnd);
    auto t = Find(top);
    Point origin{0, 0};
    if (client)
        origin = ClientOrigin(hwnd);
    else
    {
        Rect r;
        GetWindowRect(hwnd, &r);
        origin = Point{r.left, r.top};
    }
    // From screen to buffer: a client origin at 130, 90 in a top-level window at 100, 50 gives 30,
    // 40.
    if (t)
    {
        origin.x -= t->rect.left;
        origin.y -= t->rect.top;
    }
    return origin;
}

// What of a window can be seen, in buffer pixels: inside each ancestor's client
// area, without the children and siblings it must leave alone.
Region VisibleRegion(HWND hwnd, bool client)
{
    auto w = Find(hwnd);
    if (!w)
        return Region();
    Point o = BufferOffset(hwnd, client);
    Rect own = client ? ClientArea(*w) : Rect{0, 0, w->rect.Width(), w->rect.Height()};
    own.Offset(o.x, o.y);
    Region visible(own);
    // Climbs as long as the window is a child, so the top-level window's client area is the last
    // one applied.
    for (auto a = (w->style & WS_CHILD) ? Find(w->parent) : nullptr; a; a = (a->style & WS_CHILD) ? Find(a->parent) : nullptr)
    {
        Rect area = ClientArea(*a);
        Point ao = BufferOffset(a->handle, true);
        area.Offset(ao.x, ao.y);
        (void)visible.CombineWith(Region(area), RGN_AND);
    }
    // Takes away the other window's whole rectangle, frame included; a hidden one takes away
    // nothing.
    auto exclude = [&](HWND other) {
        auto ow = Find(other);
        if (!ow || !(ow->style & WS_VISIBLE))
            return;
        Point oo = BufferOffset(other, false);
        Rect r{oo.x, oo.y, oo.x + ow->rect.Width(), oo.y + ow->rect.Height()};
        (void)visible.CombineWith(Region(r), RGN_DIFF);
    };
    if (client && (w->style & WS_CLIPCHILDREN))
        for (HWND c : w->children)
            exclude(c);
    if ((w->style & WS_CHILD) && (w->style & WS_CLIPSIBLINGS))
        if (auto p = Find(w->parent))
            for (HWND sibling : p->children)
            {
                if (sibling == hwnd)
                    break; // the ones after it are below it
                exclude(sibling);
            }
    return visible;
}

// The map keeps the context alive until DropContext, so the handle must not be used after that.
// Null means there was no buffer or no context to be had.
HDC MakeContext(HWND hwnd, const Region& visible, bool client)
{
    HWND top = GetAncestorRoot(hwnd);
    auto buffer = BufferFor(top);
    if (!buffer)
        return nullptr;
    auto dc = DeviceContext::CreateForWindow(buffer, BufferOffset(hwnd, client), &visible);
    if (!dc)
        return nullptr;
    HDC h = dc.get();
    PaintState& s = State();
    std::lock_guard guard(s.lock);
    s.contexts[h] = {top, std::move(dc)};
    return h;
}

// An unknown or already dropped handle gives false. The display is told after the lock is given
// up, so that it can call GetWindowBuffer, which takes the same lock.
bool DropContext(HDC dc)
{
    HWND top = nullptr;
    {
        PaintState& s = State();
        std::lock_guard guard(s.lock);
        auto it = s.contexts.find(dc);
        if (it == s.contexts.end())
            return false;
        it->second.second->Flush();
        top = it->second.first;
        s.contexts.erase(it);
    }
    if (top && IsWindow(top))
        GetDisplay().WindowPainted(top);
    return true;
}

void MarkCoveredChildren(const WindowData& w, const Rect& r, bool erase);

// Cuts the area to the client area and then passes it down to the children it covers.
void MarkInvalid(const std::shared_ptr<WindowData>& w, Rect r, bool erase)
{
    Rect area = ClientArea(*w);
    r = IntersectRects(r, area);
    if (r.IsEmpty())
        return;
    // The update area is one rectangle around everything marked: 0,0,10,10 and 50,50,60,60 become
    // 0,0,60,60. A request to erase stays until the area is taken or validated.
    w->update = w->update.IsEmpty() ? r : UnionRects(w->update, r);
    w->eraseNeeded = w->eraseNeeded || erase;
    MarkCoveredChildren(*w, r, erase);
}

// Without WS_CLIPCHILDREN a window paints over its children: those under the
// area paint again after it.
void MarkCoveredChildren(const WindowData& w, const Rect& r, bool erase)
{
    if (!(w.style & WS_CLIPCHILDREN))
        for (HWND c : w.children)
        {
            auto cw = Find(c);
            if (!cw || !(cw->style & WS_VISIBLE))
                continue;
            Rect cr = IntersectRects(r, cw->rect);
            if (cr.IsEmpty())
                continue;
            // Into the child's client coordinates.
            Rect in = ClientInsets(*cw);
            // A child at 20, 30 with insets of 2, under an area of 0,0,50,50, gives 20,30,50,50
            // and then -2,-2,28,18; MarkInvalid cuts off the part in the frame.
            cr.Offset(-cw->rect.left - in.left, -cw->rect.top - in.top);
            // The parent has painted over the child's frame as well.
            cw->frameNeeded = true;
            MarkInvalid(cw, cr, erase);
        }
}

bool NeedsPaint(const WindowData& w) { return !w.update.IsEmpty() || w.frameNeeded; }

// A parent comes before its children, since it may paint over them, and the children go back to
// front. A hidden window ends the search for all below it. Another thread's window is passed over,
// but its children are still searched.
HWND FirstToPaint(HWND hwnd, HWND filter, std::thread::id thread)
{
    auto w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    if (w->thread == thread && NeedsPaint(*w) && (!filter || filter == hwnd || IsChild(filter, hwnd)))
        return hwnd;
    std::vector<HWND> children;
    {
        // The list is copied so that the table is not locked during the recursion.
        std::lock_guard guard(GetTable().lock);
        children = w->children;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HWND h = FirstToPaint(*it, filter, thread))
            return h;
    return nullptr;
}

void PaintFrame(HWND hwnd)
{
    auto w = Find(hwnd);
    if (!w || !w->frameNeeded)
        return;
    // Cleared before sending, so that a request made during WM_NCPAINT is kept for the next time.
    w->frameNeeded = false;
    if (ClientInsets(*w) != Rect{0, 0, 0, 0})
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

} // namespace

namespace detail {

// Looks at the calling thread's windows alone, because the message is handled by the thread that
// asks.
HWND FindWindowToPaint(HWND filter)
{
    std::vector<HWND> top;
    {
        std::lock_guard guard(GetTable().lock);
        top = GetTable().topLevel;
    }
    auto thread = std::this_thread::get_id();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (HWND h = FirstToPaint(*it, filter, thread))
            return h;
    return nullptr;
}

} // namespace detail

// No window means all top-level windows; no rectangle means the whole client area and the frame.
// No message is posted, so several calls before the next paint end in one WM_PAINT.
bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase)
{
    if (!hwnd)
    {
        std::vector<HWND> top;
        {
            std::lock_guard guard(GetTable().lock);
            top = GetTable().topLevel;
        }
        for (HWND h : top)
            InvalidateRect(h, nullptr, erase);
        return true;
    }
    auto w = Find(hwnd);
    if (!w)
        return false;
    {
        std::lock_guard guard(GetTable().lock);
        if (!rect)
            w->frameNeeded = true;
        MarkInvalid(w, rect ? *rect : ClientArea(*w), erase);
    }
    WakeThread(w->thread);
    return true;
}

bool ValidateRect(HWND hwnd, const Rect* rect)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    std::lock_guard guard(GetTable().lock);
    // What remains after a partial validation cannot be kept as one rectangle in general, so a
    // part changes nothing: with 0,0,100,100 marked, validating 0,0,100,50 leaves all of it. Just
    // a null rectangle clears the frame request too.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
                  rect->bottom >= w->update.bottom))
    {
        w->update = Rect{};
        w->eraseNeeded = false;
        if (!rect)
            w->frameNeeded = false;
    }
    return true;
}

bool GetUpdateRect(HWND hwnd, Rect* rect, bool)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    if (rect)
        *rect = w->update;
    return !w->update.IsEmpty();
}

// Sends WM_PAINT past the queue and returns once it is handled; with nothing to paint, nothing is
// sent. Validating afterwards covers a procedure that did not call BeginPaint.
bool UpdateWindow(HWND hwnd)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    if (NeedsPaint(*w) && IsWindowVisible(hwnd))
    {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        if (IsWindow(hwnd))
            ValidateRect(hwnd, nullptr);
        // Asked for now (a message shown before long work): not held for the next wait.
        GetDisplay().PresentPainting();
    }
    return true;
}

bool RedrawWindow(HWND hwnd, const Rect* rect, UINT flags)
{
    if (!IsWindow(hwnd))
        return false;
    if (flags & RDW_FRAME)
        if (auto w = Find(hwnd))
            w->frameNeeded = true;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    // Children get the same flags but no rectangle, so they are redrawn whole even when rect names
    // a small part of the parent.
    if (flags & RDW_ALLCHILDREN)
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            RedrawWindow(c, nullptr, flags);
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hwnd);
    return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    auto w = Find(hwnd);
    if (!w || !paint)
        return nullptr;
    // Done before the table is locked, because it sends a message to the window's procedure.
    PaintFrame(hwnd);
    Rect update;
    bool erase;
    {
        std::lock_guard guard(GetTable().lock);
        // The area is taken and cleared before drawing, so whatever is invalidated during the
        // painting starts a new one.
        update = w->update;
        erase = w->eraseNeeded;
        w->update = Rect{};
        w->eraseNeeded = false;
        // Also a child that painted itself since the area was marked.
        MarkCoveredChildren(*w, update, true);
    }
    Region visible = VisibleRegion(hwnd, true);
    Point o = BufferOffset(hwnd, true);
    // The update area is in client coordinates and the visible region in buffer pixels, so it is
    // moved before the two are combined.
    Rect inBuffer = update;
    inBuffer.Offset(o.x, o.y);
    (void)visible.CombineWith(Region(inBuffer), RGN_AND);
    HDC dc = MakeContext(hwnd, visible, true);
    paint->hdc = dc;
    paint->rcPaint = update;
    // Becomes true when WM_ERASEBKGND answers 0, which tells the caller to fill the background
    // itself.
    paint->fErase = false;
    if (dc && erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

bool EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return false;
    return DropContext(paint->hdc);
}

// Unlike BeginPaint, it neither limits drawing to the update area nor clears it. A screen context
// is stored without a window, so dropping it does not notify the display.
HDC GetDC(HWND hwnd)
{
    if (!hwnd)
    {
        auto dc = DeviceContext::CreateScreen();
        HDC h = dc.get();
        PaintState& s = State();
        std::lock_guard guard(s.lock);
        s.contexts[h] = {nullptr, std::move(dc)};
        return h;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    return MakeContext(hwnd, VisibleRegion(hwnd, true), true);
}

// Measured from the window's corner, so the frame can be drawn; children are not cut out.
HDC GetWindowDC(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    return MakeContext(hwnd, VisibleRegion(hwnd, false), false);
}

int ReleaseDC(HWND, HDC dc) { return DropContext(dc) ? 1 : 0; }

// Null until a context or an image has first been asked for in that window.
std::shared_ptr<Bitmap> GetWindowBuffer(HWND topLevel)
{
    PaintState& s = State();
    std::lock_guard guard(s.lock);
    auto it = s.buffers.find(topLevel);
    return it == s.buffers.end() ? nullptr : it->second;
}

namespace {

// Paints at once, by sending and not through the queue. The root is painted even when hidden, its
// hidden children are not.
void PaintTree(HWND hwnd, bool root)
{
    auto w = Find(hwnd);
    if (!w || (!root && !(w->style & WS_VISIBLE)))
        return;
    PaintFrame(hwnd);
    if (!w->update.IsEmpty())
    {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        if (IsWindow(hwnd))
            ValidateRect(hwnd, nullptr);
    }
    std::vector<HWND> children;
    {
        std::lock_guard guard(GetTable().lock);
        children = w->children;
    }
    // Back to front, so that the ones on top are painted last.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        PaintTree(*it, false);
}

// Walks the children itself, because a window with WS_CLIPCHILDREN does not pass its area on to
// them.
void InvalidateTree(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, true);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        InvalidateTree(c);
}

} // namespace

// Marks and paints the whole tree first, then copies the window's rectangle, frame included, out
// of the top-level buffer. An unknown or empty window gives null.
std::shared_ptr<Bitmap> RenderWindowImage(HWND hwnd)
{
    auto w = Find(hwnd);
    if (!w || w->rect.IsEmpty())
        return nullptr;
    InvalidateTree(hwnd);
    PaintTree(hwnd, true);
    auto buffer = BufferFor(GetAncestorRoot(hwnd));
    if (!buffer)
        return nullptr;
    Point o = BufferOffset(hwnd, false);
    auto image = Bitmap::Create(w->rect.Width(), w->rect.Height());
    if (!image)
        return nullptr;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
        {
            // A child may stick out of its top-level window. With an offset of -5, columns 0 to 4
            // have no source and are skipped; column 5 comes from buffer column 0.
            int bx = o.x + x, by = o.y + y;
            if (bx >= 0 && by >= 0 && bx < buffer->Width() && by < buffer->Height())
                image->Row(y)[x] = buffer->Row(by)[bx];
        }
    return image;
}

} // namespace platform

/*
 * Plays sound and video files through a GStreamer playbin behind the MediaDevice interface.
 * Opening builds the pipeline, brings it to the paused state and registers the device for an id;
 * playing then only changes the state. GStreamer calls back on its own threads, where decoded
 * pictures replace the current frame and the end of the stream becomes a window message. Closing
 * stops those threads before it releases what they use.
 */
#include "platform/media/GstMediaDevice.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The static runs the start once, even with several threads calling, and keeps the answer: a
// failed start is not tried again.
bool StartGstreamer()
{
    static const bool started = gst_init_check(nullptr, nullptr, nullptr) != FALSE;
    return started;
}

// The match is exact, including case; other types are played as sound.
bool IsVideoType(const std::string& type)
{
    return type == "AVIVideo" || type == "QTWVideo" || (type == "MPEGVideo");
}

// Returns null when the element's plugin is not installed; the caller then leaves playbin to its
// own choice. A fakesink by default swallows data as fast as it comes, so sync makes silent
// playback last as long as audible playback.
GstElement* MakeSink(const char* factory)
{
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (sink && std::strcmp(factory, "fakesink") == 0)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The callbacks hold a plain pointer to this object, so the pipeline must be stopped before the
// object goes; the destructor sees to that.
class GstMediaDevice : public MediaDevice {
public:
    explicit GstMediaDevice(bool silent) : silent(silent) {}
    ~GstMediaDevice() override { Close(); }

    bool Open(const std::string& path, const std::string& type) override;
    void Close() override;
    bool IsOpen() const override { return pipeline != nullptr; }
    unsigned GetId() const override { return id; }
    void SeekToStart() override;
    void Play() override;
    void PlayInWindow(HWND window) override;
    Rect GetDestination() const override { return destination; }
    void SetDestination(const Rect& area) override { destination = area; }
    std::shared_ptr<Bitmap> GetFrame() const override;

private:
    static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static GstFlowReturn OnSample(GstAppSink* sink, gpointer self);
    bool Preroll();

    bool silent;
    GstElement* pipeline = nullptr; // owned: the playbin
    // 0 while the device is not registered.
    unsigned id = 0;
    Rect destination;
    // Atomic because the bus callback reads it on a GStreamer thread.
    std::atomic<HWND> window{nullptr};
    // Guards frame, written by the streaming thread.
    mutable std::mutex frameLock;
    std::shared_ptr<Bitmap> frame;
};

// Closes what was open before, so a failed call leaves the device closed. The id is taken last,
// once the file has proved playable.
bool GstMediaDevice::Open(const std::string& path, const std::string& type)
{
    Close();
    if (!StartGstreamer())
        return false;
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    pipeline = gst_element_factory_make("playbin", nullptr);
    if (!pipeline) {
        g_free(uri);
        return false;
    }
    // playbin copies the text, so it can be freed at once.
    g_object_set(pipeline, "uri", uri, nullptr);
    g_free(uri);
    GstElement* audio = MakeSink(silent ? "fakesink" : "autoaudiosink");
    if (audio)
        g_object_set(pipeline, "audio-sink", audio, nullptr);
    if (IsVideoType(type)) {
        GstElement* video = gst_element_factory_make("appsink", nullptr);
        if (video) {
            GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRA");
            // Frames arrive as BGRA at playing speed. With one buffer and drop set, a late reader
            // loses old frames instead of stalling the pipeline.
            g_object_set(video, "caps", caps, "sync", TRUE, "max-buffers", 1, "drop", TRUE, nullptr);
            gst_caps_unref(caps);
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = &GstMediaDevice::OnSample;
            // The sink copies the callback table, so a local one is enough.
            gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, this, nullptr);
            g_object_set(pipeline, "video-sink", video, nullptr);
        }
    } else {
        // A sound shows nothing, even when the file holds pictures.
        GstElement* none = MakeSink("fakesink");
        if (none)
            g_object_set(pipeline, "video-sink", none, nullptr);
    }
    GstBus* bus = gst_element_get_bus(pipeline);
    // Installed before the pipeline starts so that no message is left waiting on a bus that nobody
    // polls.
    gst_bus_set_sync_handler(bus, &GstMediaDevice::OnBusMessage, this, nullptr);
    gst_object_unref(bus);
    if (!Preroll()) {
        Close();
        return false;
    }
    id = RegisterMediaDevice(this);
    return true;
}

// Paused and ready: the file was found and decoders exist for it.
bool GstMediaDevice::Preroll()
{
    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    GstState state = GST_STATE_NULL;
    // The change to paused usually finishes on other threads, so this waits for it, at most ten
    // seconds. A timeout leaves state short of paused and counts as failure.
    const GstStateChangeReturn result = gst_element_get_state(pipeline, &state, nullptr, 10 * GST_SECOND);
    return result != GST_STATE_CHANGE_FAILURE && state == GST_STATE_PAUSED;
}

// Does nothing when already closed, so Open and the destructor can call it freely.
void GstMediaDevice::Close()
{
    if (!pipeline)
        return;
    // Must come first: going to the null state ends the streaming threads, so neither callback
    // runs while the rest is taken down.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    pipeline = nullptr;
    if (id != 0)
        UnregisterMediaDevice(id);
    id = 0;
    window = nullptr;
    std::lock_guard<std::mutex> hold(frameLock);
    frame.reset();
}

void GstMediaDevice::SeekToStart()
{
    // Flushing drops data already queued, and also lets a stream that has reached its end play
    // again.
    if (pipeline)
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

void GstMediaDevice::Play()
{
    if (pipeline)
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
}

void GstMediaDevice::PlayInWindow(HWND target)
{
    // Set before playback starts, so that even a very short file finds its window when it ends.
    // The window gets only the end notice; pictures are fetched through GetFrame.
    window = target;
    Play();
}

// Null until a picture has been decoded. The caller may keep the result, since OnSample publishes
// a new bitmap each time rather than changing the old one.
std::shared_ptr<Bitmap> GstMediaDevice::GetFrame() const
{
    std::lock_guard<std::mutex> hold(frameLock);
    return frame;
}

GstBusSyncReply GstMediaDevice::OnBusMessage(GstBus*, GstMessage* message, gpointer self)
{
    auto* device = static_cast<GstMediaDevice*>(self);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        const HWND target = device->window.load();
        // Posted, not sent, so the streaming thread does not wait for the window's thread.
        if (target)
            (void)PostMessage(target, MM_MCINOTIFY, MediaNotifySuccessful, static_cast<LPARAM>(device->id));
    }
    // A handler that drops a message must release it itself.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

GstFlowReturn GstMediaDevice::OnSample(GstAppSink* sink, gpointer self)
{
    auto* device = static_cast<GstMediaDevice*>(self);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    GstStructure* shape = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    int width = 0, height = 0;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (shape && gst_structure_get_int(shape, "width", &width) && gst_structure_get_int(shape, "height", &height) &&
        buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        auto picture = Bitmap::Create(width, height);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // The row length is derived from the buffer, which may pad its rows: 307,200 bytes over
        // 240 rows is 1280 each. If that is too short for the width, the earlier frame stays.
        const std::size_t stride = height > 0 ? map.size / static_cast<std::size_t>(height) : 0;
        if (picture && stride >= rowBytes) {
            for (int y = 0; y < height; ++y) {
                std::memcpy(picture->Row(y), map.data + stride * static_cast<std::size_t>(y), rowBytes);
                // Forces full opacity, which also makes straight and premultiplied colour the
                // same.
                for (int x = 0; x < width; ++x)
                    picture->Row(y)[x] |= 0xFF000000u;
            }
            // The lock covers only the exchange of pointers; the copying was done before it.
            std::lock_guard<std::mutex> hold(device->frameLock);
            device->frame = std::move(picture);
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

} // namespace

// The new device is closed until Open succeeds.
std::unique_ptr<MediaDevice> GstMediaDeviceFactory::MakeDevice()
{
    return std::make_unique<GstMediaDevice>(silent);
}

bool IsMediaPlaybackAvailable()
{
    return StartGstreamer();
}

} // namespace platform

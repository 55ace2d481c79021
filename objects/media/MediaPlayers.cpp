/*
 * Plays sounds and videos through one platform device, which a player gets in its constructor and
 * keeps for its lifetime. Open chooses the device type from the file's extension and hands it to
 * OpenAs; the playing and placing calls test IsOpen first and do nothing, or return an empty
 * value, when no device is open. The notification handler is static, so it finds its device by
 * number and not through a player.
 */
#include "objects/media/MediaPlayers.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "platform/media/MediaDevice.h"

MCI::MCI() : device(Service<platform::MediaDeviceFactory>::Get().MakeDevice()) {}

MCI::~MCI()
{
    Close();
}

bool MCI::OpenAs(const File& file, const char* type)
{
    // A null device counts as a failed open, so callers need only the one result.
    return device && device->Open(ToNativePath(file), type);
}

void MCI::Close()
{
    if (device && device->IsOpen())
        device->Close();
}

bool MCI::IsOpen() const
{
    return device && device->IsOpen();
}

void MCI::SeekToStart()
{
    if (IsOpen())
        device->SeekToStart();
}

void MCI::Play()
{
    if (IsOpen())
        device->Play();
}

void MCI::PlayInWindow(platform::HWND view)
{
    if (IsOpen())
        device->PlayInWindow(view);
}

platform::Rect MCI::GetDestination() const
{
    return IsOpen() ? device->GetDestination() : platform::Rect{};
}

void MCI::SetDestination(const platform::Rect& destination)
{
    if (IsOpen())
        device->SetDestination(destination);
}

unsigned MCI::GetId() const
{
    return IsOpen() ? device->GetId() : 0;
}

bool Sound::Open(const File& file)
{
    const char* type = file.HasExtension("mp3") ? "MPEGVideo" : file.HasExtension("wav") ? "WaveAudio" : "Sequencer";
    return OpenAs(file, type);
}

bool Video::Open(const File& file)
{
    const char* type = file.HasExtension("avi")                               ? "AVIVideo"
                       : file.HasExtension("mov") || file.HasExtension("qt") ? "QTWVideo"
                                                                             : "MPEGVideo";
    return OpenAs(file, type);
}

void Video::OnNotify(platform::HWND view, int code, unsigned device)
{
    if (code != static_cast<int>(platform::MediaNotifySuccessful))
        return;
    // Videos loop until stopped; the device stays open.
    if (platform::MediaDevice* found = platform::FindMediaDevice(device)) {
        // The rewind comes first because the device stands at the end after a complete run.
        found->SeekToStart();
        found->PlayInWindow(view);
    }
}

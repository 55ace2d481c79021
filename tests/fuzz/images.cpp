// Every image decoder, through the format sniffing of LoadImageMemory.
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/image/IndexedBitmap.h"
#include "tests/fuzz/FuzzDriver.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The three loaders get the same bytes and separate outputs, and each runs whatever the one
    // before it returned.
    std::span<const std::uint8_t> bytes(data, size);
    std::shared_ptr<Bitmap> out;
    (void)LoadImageMemory(bytes, out);
    IndexedBitmap indexed;
    (void)LoadGifIndexed(bytes, indexed);
    std::shared_ptr<Bitmap> icon;
    (void)LoadIcon(bytes, 16, 16, false, icon);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    auto image = Bitmap::Create(9, 7);
    // The top byte is 0 in columns 0 and 1 and 0xFF elsewhere. The products stay within a byte:
    // the last pixel, x = 8 and y = 6, is 0xFFA000B4.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            image->Row(y)[x] = (x < 2 ? 0u : 0xFF000000u) | static_cast<std::uint32_t>(x * 20) << 16 |
                               static_cast<std::uint32_t>(y * 30);
    std::vector<std::string> seeds;
    // A failed encoding adds no seed, so there can be fewer than five.
    auto add = [&](ImageError error, const std::vector<std::uint8_t>& bytes) {
        if (error == ImageError::None)
            seeds.emplace_back(bytes.begin(), bytes.end());
    };
    std::vector<std::uint8_t> bytes;
    // The second argument is a reference, so add sees the encoded bytes whichever argument is
    // evaluated first.
    add(EncodePng(*image, bytes), bytes);
    add(EncodeJpeg(*image, 80, bytes), bytes);
    add(EncodeGif(*image, bytes), bytes);
    add(EncodeTiff(*image, bytes), bytes);
    add(EncodeBmp(*image, bytes), bytes);
    return seeds;
}

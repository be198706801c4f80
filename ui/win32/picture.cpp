/*
 * Decodes picture data into 32-bit pixels, with alpha in the top byte, and composes them into
 * opaque GDI bitmaps over a solid colour. decode hands data beginning with "BM" to decodeBitmap,
 * which reads 8-bit palette pictures, plain or RLE8, by itself. Any other format goes through the
 * Windows Imaging Component, converted to 32 bits a pixel. fromResource finds raw data by name in
 * a module and decodes it. composite blends each pixel with a background by its alpha and returns
 * a new bitmap that its caller owns.
 */
#include "ui/win32/picture.h"

#include <wincodec.h>

#include <cstring>

#include "platform/win32/shell_dlls.h"
#include "platform/win32/text.h"

namespace ui::win32 {

namespace {

// The version-1 factory: the one Vista and 7 have.
const CLSID ImagingFactory1 = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
// The format the converter is asked for; composite reads each pixel as alpha in the top byte, then
// red, green and blue.
const GUID PixelFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

template <typename Interface>
struct ComPtr {
    Interface* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p) p->Release();
    }
    Interface* operator->() const { return p; }
    // out() hands the slot to a creating call without releasing what it holds, and the shown code
    // only calls it on an empty ComPtr.
    Interface** out() { return &p; }
};

std::uint8_t blend(std::uint32_t value, std::uint32_t background, std::uint32_t alpha) {
    // Mixes one channel by alpha out of 255, rounding to nearest. For example, 200 over 100 at
    // alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
    return static_cast<std::uint8_t>((value * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::unique_ptr<Picture> Picture::decode(const void* data, std::size_t size) {
    // Data beginning with "BM" is decided by decodeBitmap alone; if it isn't the 8-bit kind,
    // decoding fails rather than trying WIC.
    if (size >= 2 && std::memcmp(data, "BM", 2) == 0) return decodeBitmap(data, size);
    ComPtr<IWICImagingFactory> factory;
    // WIC is a COM component: COM starts on this thread with the first picture it decodes.
    if (FAILED(platform::win32::createComInstance(ImagingFactory1, __uuidof(IWICImagingFactory),
                                                  reinterpret_cast<void**>(factory.out()))))
        return nullptr;
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size))))
        return nullptr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())))
        return nullptr;
    ComPtr<IWICBitmapFrameDecode> frame;
    // Only the first frame is taken, so a picture with several frames shows its first.
    if (FAILED(decoder->GetFrame(0, frame.out()))) return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, PixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    // Sides over 8192 pixels are refused. At the limit the buffer is 8192 × 8192 × 4 bytes, or 256
    // MiB, so the UINT byte counts below stay under 2^32.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 8192 || height > 8192)
        return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // A null rectangle copies the whole frame. The stride is width × 4, with no padding, matching
    // the vector's rows.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return nullptr;
    return std::unique_ptr<Picture>(new Picture(static_cast<int>(width), static_cast<int>(height), std::move(pixels)));
}

namespace {

// Expands BI_RLE8 data (rows bottom-up) into one palette index per pixel, rows top-down. False
// when the data would write outside the picture.
bool expandRle8(const std::uint8_t* data, std::size_t size, std::size_t width, std::size_t rows,
                std::vector<std::uint8_t>& indexes) {
    // x and y count from the bottom row, as RLE8 data is stored, and put flips y as it writes.
    std::size_t x = 0, y = 0, i = 0;
    const auto put = [&](std::uint8_t value) {
        // A write past the end of a row, or above the top, fails the whole decode.
        if (x >= width || y >= rows) return false;
        indexes[(rows - 1 - y) * width + x++] = value;
        return true;
    };
    // Each step reads a pair: either a count and a value, or an escape whose first byte is 0 and
    // whose second picks end of line, end of picture, a jump or a literal run.
    while (i + 1 < size) {
        const std::uint8_t first = data[i], second = data[i + 1];
        i += 2;
        // An encoded run writes first copies of second, so 03 07 writes 7, 7, 7.
        if (first > 0) {
            for (int k = 0; k < first; ++k)
                if (!put(second)) return false;
        } else if (second == 0) {
            x = 0;
            ++y;
        } else if (second == 1) {
            return true;
        } else if (second == 2) {
            // A jump moves right by the next byte and up by the one after; the skipped pixels keep
            // the index 0 they were filled with.
            if (i + 1 >= size) return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            // A literal run copies second bytes, padded to an even length; a run of 3 advances i
            // by 4.
            if (i + second > size) return false;
            for (int k = 0; k < second; ++k)
                if (!put(data[i + k])) return false;
            i += second + (second & 1);
        }
    }
    // Data that ends without the end-of-picture escape is still accepted with what was read.
    return true;
}

}  // namespace

// A BMP file of 8 bits a pixel, plain or run-length encoded. The fourth byte of each palette
// entry, which BMP leaves unused, is the colour's opacity: the suite's own pictures carry it.
std::unique_ptr<Picture> Picture::decodeBitmap(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER header;
    // Both headers are copied out with memcpy, so the data needs no particular alignment.
    if (size < sizeof file + sizeof header) return nullptr;
    std::memcpy(&file, bytes, sizeof file);
    std::memcpy(&header, bytes + sizeof file, sizeof header);
    // A biClrUsed of 0 means a full palette of 256 entries.
    const std::size_t colors = header.biClrUsed ? header.biClrUsed : 256;
    // The palette follows the info header at its declared size, so a header larger than
    // BITMAPINFOHEADER still places it correctly.
    const std::size_t paletteAt = sizeof file + header.biSize;
    // Accepts only 8 bits a pixel and a positive (bottom-up) height, at most 8192 a side, with the
    // palette ending before the pixels and the pixels starting inside the data.
    if (header.biSize < sizeof header || header.biBitCount != 8 || header.biWidth <= 0 || header.biWidth > 8192 ||
        header.biHeight <= 0 || header.biHeight > 8192 || colors > 256 || paletteAt + 4 * colors > file.bfOffBits ||
        file.bfOffBits >= size || (header.biCompression != BI_RGB && header.biCompression != BI_RLE8))
        return nullptr;
    const auto width = static_cast<std::size_t>(header.biWidth), rows = static_cast<std::size_t>(header.biHeight);
    const std::uint8_t* bits = bytes + file.bfOffBits;
    const std::size_t available = size - file.bfOffBits;
    std::vector<std::uint8_t> indexes(width * rows, 0);
    if (header.biCompression == BI_RLE8) {
        if (!expandRle8(bits, available, width, rows, indexes)) return nullptr;
    } else {
        // Plain rows are padded to a multiple of 4 bytes, so width 10 gives a stride of 12.
        const std::size_t stride = (width + 3) / 4 * 4;
        if (available < stride * rows) return nullptr;
        for (std::size_t y = 0; y < rows; ++y) std::memcpy(&indexes[y * width], bits + (rows - 1 - y) * stride, width);
    }
    // Entries past colors stay zero, so an index beyond the palette gives a fully transparent
    // black pixel.
    std::uint32_t palette[256] = {};
    std::memcpy(palette, bytes + paletteAt, 4 * colors);
    std::vector<std::uint32_t> pixels(width * rows);
    // Each palette entry is taken whole as the pixel: its bytes blue, green and red, with the
    // fourth as alpha in the top byte, as composite reads it.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = palette[indexes[i]];
    return std::unique_ptr<Picture>(new Picture(static_cast<int>(width), static_cast<int>(rows), std::move(pixels)));
}

std::unique_ptr<Picture> Picture::fromResource(HINSTANCE instance, const std::string& name) {
    const std::wstring wide = platform::win32::toWide(name);
    HRSRC info = FindResourceW(instance, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!info) return nullptr;
    HGLOBAL loaded = LoadResource(instance, info);
    // The locked resource belongs to the module and is not freed here; both decode paths copy the
    // pixels into the Picture.
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return nullptr;
    return decode(data, SizeofResource(instance, info));
}

HBITMAP Picture::composite(COLORREF background) const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down, like the pixels
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    const std::uint32_t bgRed = GetRValue(background), bgGreen = GetGValue(background), bgBlue = GetBValue(background);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t p = pixels_[i];
        // For example, 0x80FF0000 over white gives red 255 and green and blue 127.
        const std::uint32_t alpha = p >> 24;
        const std::uint8_t red = blend((p >> 16) & 0xFF, bgRed, alpha);
        const std::uint8_t green = blend((p >> 8) & 0xFF, bgGreen, alpha);
        const std::uint8_t blue = blend(p & 0xFF, bgBlue, alpha);
        // The top byte is left 0, because every pixel is already blended with the background.
        out[i] = (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue;
    }
    return bitmap;
}

}  // namespace ui::win32

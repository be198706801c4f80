#include "ui/win32/picture.h"

#include <wincodec.h>

#include "platform/win32/text.h"

namespace ui::win32 {

namespace {

// The version-1 factory: the one Vista and 7 have.
const CLSID ImagingFactory1 = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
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
    Interface** out() { return &p; }
};

std::uint8_t blend(std::uint32_t value, std::uint32_t background, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::unique_ptr<Picture> Picture::decode(const void* data, std::size_t size) {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(ImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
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
    if (FAILED(decoder->GetFrame(0, frame.out()))) return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, PixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 8192 || height > 8192)
        return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return nullptr;
    return std::unique_ptr<Picture>(new Picture(static_cast<int>(width), static_cast<int>(height), std::move(pixels)));
}

std::unique_ptr<Picture> Picture::fromResource(HINSTANCE instance, const std::string& name) {
    const std::wstring wide = platform::win32::toWide(name);
    HRSRC info = FindResourceW(instance, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!info) return nullptr;
    HGLOBAL loaded = LoadResource(instance, info);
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
        const std::uint32_t alpha = p >> 24;
        const std::uint8_t red = blend((p >> 16) & 0xFF, bgRed, alpha);
        const std::uint8_t green = blend((p >> 8) & 0xFF, bgGreen, alpha);
        const std::uint8_t blue = blend(p & 0xFF, bgBlue, alpha);
        out[i] = (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue;
    }
    return bitmap;
}

}  // namespace ui::win32

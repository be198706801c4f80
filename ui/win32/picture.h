#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui::win32 {

// A decoded picture (BMP, PNG or JPEG): straight (not premultiplied) 32-bit pixels, rows top-down.
class Picture {
public:
    // Decodes the suite's own BMPs here, anything else with the Windows Imaging Component (COM
    // must then be initialised on the thread). nullptr when the data is not a picture either reads.
    static std::unique_ptr<Picture> decode(const void* data, std::size_t size);
    // A picture resource of type RT_RCDATA, by name; nullptr when absent or undecodable.
    static std::unique_ptr<Picture> fromResource(HINSTANCE instance, const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0xAARRGGBB.
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // An opaque bitmap of the picture laid over a background colour (for the transparent parts).
    // The caller owns it (DeleteObject).
    HBITMAP composite(COLORREF background) const;

private:
    static std::unique_ptr<Picture> decodeBitmap(const void* data, std::size_t size);
    Picture(int width, int height, std::vector<std::uint32_t> pixels);
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace ui::win32

/*
 * Renders an SVG file at a requested pixel size into a tightly packed RGBA byte image. librsvg
 * parses the file and draws it through cairo onto a temporary surface, whose pixels are then
 * reordered and copied out. On failure the image comes back empty and `error` holds the file name
 * and the reason.
 */
#include "platform/desktop/ui/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace vd {

SvgRasterizer::Image SvgRasterizer::Rasterize(const std::filesystem::path& file, int width, int height,
                                              std::string& error) {
    Image image;
    // Clearing first means an empty `error` after the call stands for success, even if the caller
    // reuses the string.
    error.clear();
    if (width <= 0 || height <= 0) {
        error = file.string() + ": nothing to draw at " + std::to_string(width) + "x" + std::to_string(height);
        return image;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (!handle) {
        error = file.string() + ": " + (gerror ? gerror->message : "cannot be read");
        if (gerror) g_error_free(gerror);
        return image;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before its bytes are read directly.
    cairo_surface_flush(surface);
    if (!drawn) {
        error = file.string() + ": " + (gerror ? gerror->message : "cannot be drawn");
        if (gerror) g_error_free(gerror);
    } else {
        // Cairo keeps premultiplied ARGB in native-endian 32-bit words.
        image.width = width;
        image.height = height;
        // Widening before multiplying keeps the byte count from overflowing int.
        image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so source rows advance by the stride and output rows by width *
        // 4.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
            for (int x = 0; x < width; ++x) {
                // Shifting the whole word works on either byte order: 0x80402010 is written as 40
                // 20 10 80 in hex. Colours stay premultiplied by alpha.
                const std::uint32_t argb = row[x];
                out[x * 4 + 0] = static_cast<std::uint8_t>(argb >> 16);
                out[x * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
                out[x * 4 + 2] = static_cast<std::uint8_t>(argb);
                out[x * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
            }
        }
    }
    // Released only now because `data` points into the surface; failed draws also pass through
    // here.
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

}  // namespace vd

// HEIC and HEIF through libheif, built as the module "vesk_heif" that
// HeifImage loads at the first HEIC picture: libheif and its codecs are not
// loaded at start. The functions at the end are what HeifImage calls.
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace {

struct ContextDeleter
{
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct ImageDeleter
{
    void operator()(heif_image *i) const { heif_image_release(i); }
};
struct EncoderDeleter
{
    void operator()(heif_encoder *e) const { heif_encoder_release(e); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;
using Encoder = std::unique_ptr<heif_encoder, EncoderDeleter>;

bool ok(const heif_error &error)
{
    return error.code == heif_error_Ok;
}

// The file's context and its primary image; nulls when it cannot be read.
std::pair<Context, Handle> open(const QString &path)
{
    Context context(heif_context_alloc());
    if (!context)
        return {};
    const QByteArray name = QFile::encodeName(path);
    if (!ok(heif_context_read_from_file(context.get(), name.constData(), nullptr)))
        return {};
    heif_image_handle *handle = nullptr;
    if (!ok(heif_context_get_primary_image_handle(context.get(), &handle)) || !handle)
        return {};
    return {std::move(context), Handle(handle)};
}

heif_error writeTo(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// The colour space the primary image is stored in: its ICC profile, or
// the Display P3 and sRGB of an nclx box; invalid when the file gives none
// of those (the picture is then read as sRGB).
QColorSpace colourSpace(const heif_image_handle *handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || !ok(heif_image_handle_get_raw_color_profile(handle, icc.data())))
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    heif_color_profile_nclx *nclx = nullptr;
    if (type != heif_color_profile_type_nclx || !ok(heif_image_handle_get_nclx_color_profile(handle, &nclx)) || !nclx)
        return {};
    QColorSpace space;
    if (nclx->transfer_characteristics == heif_transfer_characteristic_IEC_61966_2_1) {
        if (nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1)
            space = QColorSpace(QColorSpace::DisplayP3);
        else if (nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5)
            space = QColorSpace(QColorSpace::SRgb);
    }
    heif_nclx_color_profile_free(nclx);
    return space;
}

} // namespace

// The primary image's displayed size and the number of top-level images.
extern "C" Q_DECL_EXPORT bool vesk_heif_contents(const QString &path, QSize *size, int *images)
{
    const auto [context, handle] = open(path);
    if (!handle)
        return false;
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0)
        return false;
    *size = QSize(width, height);
    *images = heif_context_get_number_of_top_level_images(context.get());
    return true;
}

// The primary image's size as coded, before any rotation.
extern "C" Q_DECL_EXPORT bool vesk_heif_stored_size(const QString &path, QSize *size)
{
    const auto [context, handle] = open(path);
    if (!handle)
        return false;
    // libheif reports the displayed size for the 'ispe' box too, so the
    // picture is decoded as coded, transformations left out.
    heif_decoding_options *options = heif_decoding_options_alloc();
    if (!options)
        return false;
    options->ignore_transformations = 1;
    heif_image *raw = nullptr;
    const bool decoded =
        ok(heif_decode_image(handle.get(), &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGB, options)) && raw;
    heif_decoding_options_free(options);
    if (!decoded)
        return false;
    const Image image(raw);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (width <= 0 || height <= 0)
        return false;
    *size = QSize(width, height);
    return true;
}

// The primary image, upright, scaled down into `bound` when it is valid.
extern "C" Q_DECL_EXPORT QImage vesk_heif_decode(const QString &path, QSize bound)
{
    const auto [context, handle] = open(path);
    if (!handle)
        return {};
    heif_image *raw = nullptr;
    // libheif applies the stored rotation and mirroring while decoding.
    if (!ok(heif_decode_image(handle.get(), &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)) || !raw)
        return {};
    const Image image(raw);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    QImage out(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        memcpy(out.scanLine(y), pixels + qsizetype(y) * stride, size_t(width) * 4);
    if (const QColorSpace space = colourSpace(handle.get()); space.isValid())
        out.setColorSpace(space);
    if (bound.isValid() && (width > bound.width() || height > bound.height()))
        return out.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return out;
}

// The raw Exif block of the primary image, without libheif's offset prefix.
extern "C" Q_DECL_EXPORT QByteArray vesk_heif_exif(const QString &path)
{
    const auto [context, handle] = open(path);
    if (!handle)
        return {};
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1)
        return {};
    const size_t length = heif_image_handle_get_metadata_size(handle.get(), id);
    if (length <= 4)
        return {};
    QByteArray block(qsizetype(length), Qt::Uninitialized);
    if (!ok(heif_image_handle_get_metadata(handle.get(), id, block.data())))
        return {};
    // The block starts with the big-endian offset of the TIFF header.
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    const quint32 offset = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3];
    if (qsizetype(offset) + 4 >= block.size())
        return {};
    return block.mid(4 + qsizetype(offset));
}

// Whether an HEVC encoder is at hand.
extern "C" Q_DECL_EXPORT bool vesk_heif_can_encode()
{
    const Context context(heif_context_alloc());
    heif_encoder *encoder = nullptr;
    if (!context || !ok(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder)))
        return false;
    heif_encoder_release(encoder);
    return true;
}

// `source` as HEIC at `quality` (0…1) into `data`, with the given Exif orientation.
extern "C" Q_DECL_EXPORT bool vesk_heif_encode(const QImage &source, double quality, QByteArray &data, int orientation)
{
    if (source.isNull())
        return false;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    Context context(heif_context_alloc());
    heif_encoder *rawEncoder = nullptr;
    if (!context || !ok(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder)))
        return false;
    const Encoder encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), qBound(0, int(quality * 100 + 0.5), 100));
    heif_image *rawImage = nullptr;
    if (!ok(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage)))
        return false;
    const Image image(rawImage);
    if (!ok(heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8)))
        return false;
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    if (!plane)
        return false;
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    // A picture in another colour space than sRGB keeps its profile, so it
    // looks the same once written.
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        const QByteArray icc = rgb.colorSpace().iccProfile();
        if (!icc.isEmpty()
            && !ok(heif_image_set_raw_color_profile(image.get(), "prof", icc.constData(), size_t(icc.size()))))
            return false;
    }
    heif_encoding_options *options = heif_encoding_options_alloc();
    if (!options)
        return false;
    options->image_orientation = heif_orientation(qBound(1, orientation, 8));
    heif_image_handle *written = nullptr;
    const bool encoded = ok(heif_context_encode_image(context.get(), image.get(), encoder.get(), options, &written));
    heif_encoding_options_free(options);
    if (!encoded)
        return false;
    heif_image_handle_release(written);
    data.clear();
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = &writeTo;
    return ok(heif_context_write(context.get(), &writer, &data));
}

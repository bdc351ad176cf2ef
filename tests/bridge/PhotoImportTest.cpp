// Photos read from files as the desktop host's gallery and camera read them: a JPEG turned
// upright by its Exif orientation, a large JPEG decoded at a reduced scale, and bad files
// refused from their headers with a toast that says why, changing nothing in the game.

#include "BridgeFixture.h"
#include "JpegFixture.h"
#include "bridge/HostCalls.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopHostPhotos.h"
#include "desktop/ExifOrientation.h"
#include "desktop/PhotoDecoder.h"
#include "engine/core/Clock.h"
#include "engine/render/ImageDecoder.h"

#include <sys/stat.h>
#include <webp/encode.h>

#include <array>
#include <cstdlib>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Rgba = std::array<int, 3>;

// Colours carry only red, green and blue here; the alpha byte is filled in as 255, so each painted
// picture is opaque.
engine::Image paint(int w, int h, const std::function<Rgba(int, int)>& colour) {
    engine::Image img;
    img.width = w;
    img.height = h;
    // The width is widened before multiplying, so the product is not worked out in int.
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            uint8_t* p = img.pixel(x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(c[static_cast<size_t>(k)]);
            p[3] = 255;
        }
    return img;
}

// Pixels that differ from pixel to pixel, so that encoded files are not trivially small.
engine::Image noise(int w, int h) {
    // The fixed seed makes every run encode the same picture. The state is carried from pixel to
    // pixel in paint's row order, and its lowest eight bits, which repeat soonest in such a
    // generator, are not used.
    unsigned seed = 12345;
    return paint(w, h, [&seed](int, int) {
        seed = seed * 1103515245u + 12345u;
        return Rgba{static_cast<int>(seed >> 24), static_cast<int>(seed >> 16 & 255),
                    static_cast<int>(seed >> 8 & 255)};
    });
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the whole file is on hand
    // for a reader when this returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The JPEG with the size its frame header (SOF0) claims replaced.
std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, unsigned width, unsigned height) {
    // Starts behind the two-byte start marker and steps from segment to segment. The bound keeps
    // the furthest access, at + 8, inside the data.
    for (size_t at = 2; at + 9 < jpeg.size();) {
        if (jpeg[at] != 0xff) break;
        // The length is stored high byte first and counts its own two bytes but not the marker's
        // two, hence the step of 2 + length.
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xc0) {
            // After marker, length and one precision byte comes the height, and only then the
            // width, each high byte first: a width of 20000 is 0x4e20, written as 0x4e and 0x20.
            // The pixel data stays as it was.
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8), jpeg[at + 6] = static_cast<uint8_t>(height);
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8), jpeg[at + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
        at += 2 + length;
    }
    // Marks the test as failed without leaving the function, since a function that returns a value
    // cannot use the ASSERT macros.
    ADD_FAILURE() << "no frame header in the fixture";
    return jpeg;
}

std::vector<uint8_t> pngOf(const engine::Image& image) {
    std::string failure;
    return engine::ImageDecoder::encodePng(image, failure);
}

std::vector<uint8_t> webpOf(const engine::Image& image, bool lossless) {
    uint8_t* out = nullptr;
    // Rows are width * 4 bytes apart, without padding. The 80 is the quality of the lossy form;
    // the lossless one takes none.
    const size_t size =
        lossless ? WebPEncodeLosslessRGBA(image.rgba.data(), image.width, image.height, image.width * 4, &out)
                 : WebPEncodeRGBA(image.rgba.data(), image.width, image.height, image.width * 4, 80, &out);
    // The encoder allocates the buffer itself, so the bytes are copied out before it is given back
    // with WebPFree.
    std::vector<uint8_t> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

Rgba colourAt(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}

bool near(const Rgba& a, const Rgba& b) {
    // JPEG does not return exact colours, so each channel may be off by up to 40. The four test
    // colours differ from one another by 255 in at least one channel and cannot be confused.
    for (size_t k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > 40) return false;
    return true;
}

constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

class PhotoImport : public BridgeTest {
protected:
    // The clock is shared by the whole process and a test here makes it virtual. Resetting it in
    // TearDown also covers a test that an ASSERT ends early.
    void TearDown() override {
        engine::Clock::instance().reset();
        BridgeTest::TearDown();
    }
    fs::path photoFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = m_dir / "photos" / name;
        // Made anew when needed, because a test may remove the whole folder between its rows.
        fs::create_directories(path.parent_path());
        writeBytes(path, bytes);
        return path;
    }
};

}  // namespace

TEST(ExifOrientation, ReadsTheTagAndTakesAnythingBrokenAsUpright) {
    // The payload is six bytes of Exif mark, then a TIFF header of eight, then the directory: its
    // entry count at 6 + 8, the first tag at 6 + 10 and that tag's type at 6 + 12. The offsets
    // patched below count from there.
    std::vector<uint8_t> cut = testsupport::exifPayload(6);
    cut.resize(cut.size() - 8);  // ends inside the entry
    std::vector<uint8_t> manyEntries = testsupport::exifPayload(6);
    // The orientation entry itself is untouched, yet the expected result is 1: a directory whose
    // claimed entries do not fit is not read in part.
    manyEntries[6 + 8] = 0xff;  // the directory claims 255 entries
    std::vector<uint8_t> farDirectory = testsupport::exifPayload(6);
    farDirectory[6 + 4] = 0xf0;  // the directory lies past the end
    std::vector<uint8_t> longType = testsupport::exifPayload(6);
    longType[6 + 12] = 4;  // LONG instead of SHORT
    std::vector<uint8_t> notExif = testsupport::exifPayload(6);
    notExif[0] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        int orientation;
    };
    const Case cases[] = {
        {"little-endian", testsupport::exifPayload(6), 6},
        {"big-endian", testsupport::exifPayload(8, true), 8},
        {"out of range", testsupport::exifPayload(9), 1},
        {"cut short", cut, 1},
        {"too many entries", manyEntries, 1},
        {"directory past the end", farDirectory, 1},
        {"wrong type", longType, 1},
        {"no Exif block", notExif, 1},
        {"empty", {}, 1},
    };
    // The damaged payloads all start from orientation 6, which the first row reads correctly, so a
    // 1 can only come from the damage.
    for (const Case& c : cases)
        EXPECT_EQ(desktop::exifOrientation(c.payload.data(), c.payload.size()), c.orientation) << c.name;
}

TEST_F(PhotoImport, JpegOrientationTurnsThePictureAndThumbnailUpright) {
    // Quadrants red, green (top), blue, white (bottom) as stored.
    const engine::Image stored =
        paint(32, 32, [](int x, int y) { return y < 16 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite); });
    struct Case {
        int orientation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;  // upright
    };
    // Orientation 6 asks for a quarter turn clockwise: the stored bottom-left blue comes to the
    // top left and the stored top-left red to the top right. Orientation 8 turns the other way.
    const Case cases[] = {
        {1, kRed, kGreen, kBlue, kWhite},
        {3, kWhite, kBlue, kGreen, kRed},
        {6, kBlue, kRed, kWhite, kGreen},
        {8, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        const fs::path path = photoFile("turned.jpg", testsupport::encodeJpeg(stored, 95, c.orientation));
        std::string failure;
        // The result holds encoded files, not pixels, so both are decoded again below to look at
        // their colours.
        const auto photo = desktop::preparePhotoFile(path.string(), failure);
        ASSERT_TRUE(photo) << c.orientation << ": " << failure;
        const auto picture = engine::ImageDecoder::decode(reinterpret_cast<const uint8_t*>(photo->picture.data()),
                                                          photo->picture.size(), "picture");
        const auto thumbnail = engine::ImageDecoder::decode(reinterpret_cast<const uint8_t*>(photo->thumbnail.data()),
                                                            photo->thumbnail.size(), "thumbnail");
        ASSERT_TRUE(picture && thumbnail);
        // A quarter and three quarters of the side are the middles of the quadrants, away from the
        // edges where scaling mixes colours.
        const int lo = desktop::DesktopHost::kPictureSize / 4, hi = desktop::DesktopHost::kPictureSize * 3 / 4;
        EXPECT_TRUE(near(colourAt(*picture, lo, lo), c.topLeft)) << c.orientation;
        EXPECT_TRUE(near(colourAt(*picture, hi, lo), c.topRight)) << c.orientation;
        EXPECT_TRUE(near(colourAt(*picture, lo, hi), c.bottomLeft)) << c.orientation;
        EXPECT_TRUE(near(colourAt(*picture, hi, hi), c.bottomRight)) << c.orientation;
        // One corner is enough for the thumbnail, because the upright top-right colour is
        // different in each of the four rows.
        EXPECT_TRUE(near(colourAt(*thumbnail, 90, 10), c.topRight)) << c.orientation;
    }
}

TEST_F(PhotoImport, LargePhotosAreDecodedReducedButStillCoverThePicture) {
    enum Format { Jpeg, Webp };
    struct Case {
        Format format;
        int width, height;
        // The size as the decoder returns it, before any crop, so the sides keep the photo's
        // proportions apart from rounding.
        int decodedWidth, decodedHeight;
    };
    const Case cases[] = {
        // JPEG at the smallest scale n/8 that covers 660.
        {Jpeg, 1320, 1320, 660, 660},  // 4/8 exactly covers 660
        {Jpeg, 1000, 1321, 750, 991},  // 6/8: 5/8 would leave the short side at 625
        {Jpeg, 1400, 700, 1400, 700},  // the short side needs every pixel
        {Jpeg, 200, 100, 200, 100},    // small photos are never reduced
        // WebP scaled in the decoder to a short side of 660.
        {Webp, 1320, 1320, 660, 660},
        {Webp, 1000, 1321, 660, 872},
        {Webp, 300, 200, 300, 200},
    };
    // Reduced sides are rounded: 6/8 of 1321 is 990.75 and gives 991, and the WebP height 1321 *
    // 660 / 1000 = 871.86 gives 872. For 1400 x 700 even 7/8 would leave about 613 on the short
    // side, so it stays whole.
    for (const Case& c : cases) {
        const engine::Image image = noise(c.width, c.height);
        const std::vector<uint8_t> file = c.format == Jpeg ? testsupport::encodeJpeg(image, 80) : webpOf(image, false);
        std::string failure;
        const auto photo = desktop::PhotoDecoder::decode(file.data(), file.size(), 660, failure);
        ASSERT_TRUE(photo) << failure;
        EXPECT_EQ(photo->image.width, c.decodedWidth) << c.format << " " << c.width << "x" << c.height;
        EXPECT_EQ(photo->image.height, c.decodedHeight) << c.format << " " << c.width << "x" << c.height;
    }
}

TEST_F(PhotoImport, BadPhotosAreRefusedWithAToastAndChangeNothing) {
    const std::vector<uint8_t> jpeg = testsupport::encodeJpeg(noise(64, 64), 90);
    const std::vector<uint8_t> png = pngOf(noise(64, 64));
    std::vector<uint8_t> widePng = png;
    // A PNG's width is the four bytes from 16 on, after the signature, the chunk length and the
    // chunk name, high byte first: 0x4001 is 16385, one past the largest side.
    widePng[16] = 0, widePng[17] = 0, widePng[18] = 0x40, widePng[19] = 0x01;  // 16385 wide
    const std::vector<uint8_t> webp = webpOf(noise(64, 64), true);
    std::vector<uint8_t> hugeWebp = webp;
    // A lossless WebP's 14-bit width - 1 and height - 1 follow its signature byte: 16383 x 16383.
    hugeWebp[21] = 0xfe, hugeWebp[22] = 0xbf, hugeWebp[23] = 0xff;
    // The upper half of this byte holds other header fields and is kept.
    hugeWebp[24] = static_cast<uint8_t>((hugeWebp[24] & 0xf0) | 0x0f);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The two limits are tried apart: 20000 x 100 is only 2 megapixels but has too long a side,
    // while 12000 x 10000 has allowed sides but 120 megapixels.
    const Case cases[] = {
        {"empty file", {}, "the file is empty"},
        {"JPEG cut short",
         std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() * 3 / 5)), "cut short"},
        {"PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2)),
         "damaged or cut short"},
        {"PNG header alone", std::vector<uint8_t>(png.begin(), png.begin() + 12), "cut short"},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'}, "not a JPEG, PNG or WebP image"},
        // The headers below claim sizes whose pixels the file does not hold: a decoder that went
        // on would report the data cut short, so the reason shows the header alone was read.
        {"JPEG side over 16384", withJpegSize(jpeg, 20000, 100), "too large (20000 x 100 pixels"},
        {"JPEG over 100 megapixels", withJpegSize(jpeg, 12000, 10000), "too large (12000 x 10000 pixels"},
        {"PNG side over 16384", widePng, "too large (16385 x 64 pixels"},
        {"WebP cut short", std::vector<uint8_t>(webp.begin(), webp.begin() + static_cast<ptrdiff_t>(webp.size() / 2)),
         "cut short"},
        {"WebP over 100 megapixels", hugeWebp, "too large (16383 x 16383 pixels"},
    };
    // With a virtual clock the host's delay passes when the test advances it, without real
    // waiting.
    engine::Clock::instance().setVirtual(true);
    for (const Case& c : cases) {
        // Each row's file must be the only one in the folder, so that the host cannot pick a photo
        // from the row before.
        fs::remove_all(m_dir / "photos");
        // Every content gets the same .jpg name, yet the PNG and WebP rows expect reasons that fit
        // their bytes: the format is taken from the content, not the name.
        photoFile("bad.jpg", c.bytes);
        desktop::Options options;
        options.headless = true;
        options.photos = (m_dir / "photos").string();
        desktop::DesktopHost host(options);
        host.start();
        doGalleryCall(4);
        // The order matters: the clock has to move before pump looks for due work, and the queue
        // is drained last so that a photo wrongly delivered would show in the checks below.
        engine::Clock::instance().advance(0.6);
        host.pump();
        engine::drainEngineThreadQueue();
        // A refused photo also ends the request, so the host is not left waiting for it.
        EXPECT_FALSE(host.photoPending()) << c.name;
        EXPECT_NE(host.overlay().toast().find(c.reason), std::string::npos) << c.name << ": " << host.overlay().toast();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix check.
        EXPECT_EQ(host.overlay().toast().rfind("Photo not imported: ", 0), 0u) << c.name;
        EXPECT_EQ(ex_nImportIdx, -1) << c.name;
        // Slot 4 would be stored under the number 5, so these are the names a wrongly accepted
        // photo would have.
        EXPECT_FALSE(exists("pic_5.png") || exists("thum_5.png")) << c.name;
    }
}

TEST_F(PhotoImport, OnlyRegularFilesAreRead) {
    // A FIFO would block a plain open for ever; a directory has no bytes to give.
    const fs::path fifo = m_dir / "fifo.jpg";
    // Nothing ever opens the other end of this FIFO, so a reader that opened it plainly would hang
    // the test instead of failing a check.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(m_dir / "folder.jpg");
    for (const fs::path& path : {fifo, m_dir / "folder.jpg", m_dir / "missing.jpg"}) {
        std::string failure;
        EXPECT_FALSE(desktop::PhotoDecoder::readFile(path.string(), failure)) << path;
        // A refusal must come with a reason, since that text is what the toast has to show.
        EXPECT_FALSE(failure.empty()) << path;
    }
}

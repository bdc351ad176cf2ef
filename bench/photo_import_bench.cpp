// Importing a 4000 x 3000 camera JPEG as the desktop host does (read the file, decode at a
// reduced scale, turn upright, fit the 660 x 660 picture and the 100 x 100 thumbnail, encode both
// as PNG), against the floor of decoding the same JPEG whole in the same run. The run ends with
// one ratio line: import / decode floor (of the medians when run with --benchmark_repetitions;
// add --benchmark_enable_random_interleaving=true on a busy machine, so that both see its load).
//
// `photo_import_bench --import-once FILE` imports FILE once and prints the process's peak
// resident memory before and after, for a peak-memory figure (run it under /usr/bin/time -v for
// a second opinion); `--write-photo FILE` writes the benchmark's JPEG there.

#include "JpegFixture.h"
#include "desktop/DesktopHostPhotos.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// A photo-like picture: smooth gradients with fine texture, so that the JPEG has the size and
// the decoding cost of a camera's (about 3 MB at quality 90, colour subsampled 4:2:0).
std::vector<uint8_t> cameraJpeg() {
    engine::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    unsigned seed = 7;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = static_cast<int>(seed >> 27) - 16;
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + grain, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(y * 255 / kHeight + grain, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(((x / 50 + y / 50) % 2) * 120 + 60 + grain, 0, 255));
            p[3] = 255;
        }
    return testsupport::encodeJpeg(image, 90, 6, true);
}

const std::string& photoPath() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("tilvanor-photo-bench-" + std::to_string(::getpid()) + ".jpg"))
                .string();
        const std::vector<uint8_t> jpeg = cameraJpeg();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return p;
    }();
    return path;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The floor: the whole JPEG decoded once to RGBA at full size with libjpeg-turbo.
void BM_DecodeJpegWhole(benchmark::State& state) {
    const std::vector<uint8_t> jpeg = readAll(photoPath());
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * kWidth * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_ImportPhoto(benchmark::State& state) {
    const std::string& path = photoPath();
    for (auto _ : state) {
        std::string failure;
        auto photo = desktop::preparePhotoFile(path, failure);
        if (!photo) state.SkipWithError(failure.c_str());
        benchmark::DoNotOptimize(photo);
    }
}

// Console output as usual, plus the real time of every run kept for the ratio.
long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

BENCHMARK(BM_DecodeJpegWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-photo") == 0) {
        const std::vector<uint8_t> jpeg = cameraJpeg();
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--import-once") == 0) {
        const long before = peakKilobytes();
        std::string failure;
        const auto photo = desktop::preparePhotoFile(argv[2], failure);
        const long after = peakKilobytes();
        std::printf("%s: peak resident memory %ld kB before the import, %ld kB after (%+ld kB)\n",
                    photo ? "imported" : failure.c_str(), before, after, after - before);
        return photo ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    if (const auto r = reporter.ratio("BM_ImportPhoto", "BM_DecodeJpegWhole"))
        std::printf("import of a %d x %d JPEG (picture and thumbnail) / whole decode floor = %.2f\n", kWidth, kHeight,
                    *r);
    std::filesystem::remove(photoPath());
    benchmark::Shutdown();
    return 0;
}

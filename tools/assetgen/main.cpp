// assetgen OUTDIR [PREFIX...]: writes every asset of the manifest (or those whose names start
// with one of the prefixes) under OUTDIR. A file whose bytes did not change is left untouched.
// assetgen --more-sample OUTDIR writes the sample cross-promotion catalogue instead.

#include "Manifest.h"
#include "more/MoreSample.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Compares sizes first, so a file is read only when they match. A missing file or a failed size
// query counts as different and leads to a write.
bool sameContent(const fs::path& path, const assetgen::Bytes& bytes) {
    std::error_code ec;
    if (!fs::exists(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    assetgen::Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Writes to a sibling .tmp and renames it over the target, so a failed write leaves the old file
// in place. Failing to create the directory throws instead of returning false.
bool writeAtomically(const fs::path& path, const assetgen::Bytes& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    const bool sample = argc >= 2 && std::string(argv[1]) == "--more-sample";
    if (sample) {
        // Drops the option so that OUTDIR is argv[1] in both modes.
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen [--more-sample] OUTDIR [NAME_PREFIX...]\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    std::vector<std::string> prefixes(argv + 2, argv + argc);
    const auto start = std::chrono::steady_clock::now();

    const assetgen::Manifest manifest = sample ? assetgen::buildMoreSampleManifest() : assetgen::buildManifest();
    // Points into manifest, which must therefore stay alive and unchanged until the workers are
    // joined.
    std::vector<const assetgen::AssetEntry*> todo;
    for (const auto& e : manifest.entries()) {
        bool wanted = prefixes.empty();
        // rfind from position 0 can match only at the start, so this is a prefix test: "pic"
        // selects "picture/1.webp". Several matching prefixes still add the entry once.
        for (const auto& p : prefixes) wanted = wanted || e.name.rfind(p, 0) == 0;
        if (wanted) todo.push_back(&e);
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<uintmax_t> totalBytes{0};
    std::mutex logLock;
    auto worker = [&] {
        // The atomic increment hands each index to one thread; a thread that draws an index past
        // the end stops.
        for (size_t i = next++; i < todo.size(); i = next++) {
            const auto& e = *todo[i];
            // An exception leaving a thread would end the program, so a failure is logged,
            // remembered for the exit code, and the worker goes on. make() runs on several threads
            // at once and must not touch unguarded shared state.
            try {
                const assetgen::Bytes bytes = e.make();
                // Counts unchanged files too.
                totalBytes += bytes.size();
                const fs::path path = outDir / e.name;
                if (!sameContent(path, bytes) && !writeAtomically(path, bytes)) throw std::runtime_error("cannot write file");
            } catch (const std::exception& ex) {
                std::lock_guard<std::mutex> lock(logLock);
                std::fprintf(stderr, "assetgen: %s: %s\n", e.name.c_str(), ex.what());
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0, which becomes 1; 8 becomes 4.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu assets, %.1f MB, %.1f s\n", todo.size(), totalBytes / 1e6, secs);
    return failed ? 1 : 0;
}

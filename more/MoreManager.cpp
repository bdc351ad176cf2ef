#include "more/MoreManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "more/MoreCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

_MoreEtcInfo g_etcInfo[6];
MoreManager* MoreManager::m_Instance = nullptr;

namespace {

void resetDecorations() {
    for (_MoreEtcInfo& e : g_etcInfo) e = _MoreEtcInfo{};
}

void reseedFromClock() {
    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
}

// Deletes a cached image that does not load, so that the next launch fetches it again, and
// makes the texture cache forget both the file and its failure.
void dropBrokenImage(const std::string& path) {
    engine::logLine("cross-promotion image " + path + " does not load; deleted");
    std::error_code ec;
    std::filesystem::remove(path, ec);
    engine::TextureCache::instance().removeTextureForKey(path);
}

}  // namespace

MoreManager* MoreManager::getInstance() {
    if (!m_Instance) {
        m_Instance = engine::createObject<MoreManager>();
        if (m_Instance) m_Instance->retain();  // held until closeInstance()
    }
    return m_Instance;
}

MoreManager::~MoreManager() {
    stopCheck();
}

void MoreManager::closeInstance() {
    if (!m_Instance) return;
    m_Instance->release();
    m_Instance = nullptr;
    resetDecorations();
}

std::string MoreManager::localPath(const std::string& fileName) {
    // Absolute, so that loading it never searches the asset folders for a relative name.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(engine::Files::instance().writablePath(), ec);
    return (ec ? engine::Files::instance().writablePath() : dir.string()) + fileName;
}

bool MoreManager::is_exist_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void MoreManager::connect_cdn(QUOR_OS os, int imgType, QUOR_SCREEN screen, const std::string& ownApp,
                              const std::string& country, const std::string& url, bool noAuto) {
    // A new load replaces the old one whole: its answers still on the way are dropped.
    m_requests.cancelAll();
    stopCheck();
    m_fileNames.clear();
    m_requested.clear();
    firstQuery = true;
    catalogueReady = false;
    noAutoShow = noAuto;
    showRate = 10;
    iconReadyCount = 0;
    etcReadyCount = 0;
    icons.clear();
    resetDecorations();
    screenMode = screen;
    osType = os;
    imageExt = imgType == 0 ? ".webp" : ".png";
    ownAppId = ownApp;
    countryCode = country;

    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxCatalogueBytes;
    m_requests.send(std::move(request), [this, url](const engine::HttpResponse& r) {
        if (r.succeeded && r.statusCode == 200) {
            setMoreJson(r.body);
        } else {
            engine::logLine("cross-promotion catalogue " + url + " not loaded: " + r.error);
        }
    });
}

void MoreManager::setMoreJson(const std::string& text) {
    MoreFilter filter;
    filter.ios = osType == QUOR_OS_IOS;
    filter.ownAppId = ownAppId;
    filter.countryCode = countryCode;
    filter.imageExt = imageExt;
    const MoreCatalogue catalogue = parseMoreCatalogue(text, filter, screenMode);
    if (!catalogue.parsed) {
        engine::logLine("cross-promotion catalogue is not a JSON object; ignored");
        return;
    }
    if (catalogue.denied) return;
    showRate = static_cast<short>(catalogue.rate);

    for (size_t k = 0; k < catalogue.decorations.size(); ++k) {
        const MoreImage& image = catalogue.decorations[k];
        g_etcInfo[k].path = image.url;
        m_fileNames.emplace_back(image.url, image.fileName);
        setEtcProc(static_cast<int>(k));
    }
    if (!catalogue.complete()) {
        engine::logLine("cross-promotion catalogue lacks decoration " +
                        moreDecorationKeys(screenMode).at(catalogue.decorations.size()) +
                        " or its file name is not plain; not shown");
        return;
    }

    for (const MoreCatalogueGame& game : catalogue.games) {
        m_fileNames.emplace_back(game.icon.url, game.icon.fileName);
        const std::string local = localPath(game.icon.fileName);
        if (is_exist_file(local))
            icons.push_back({1, local, game.package});
        else
            icons.push_back({0, game.icon.url, game.package});
    }
    // Completions never run inside a send, so the list stays as it is while it is walked.
    for (const _IconInfo& icon : icons) {
        if (icon.state == 1)
            ++iconReadyCount;
        else
            download(icon.path);
    }
    if (iconsComplete()) package_install_check();
}

void MoreManager::setEtcProc(int index) {
    if (index < 0 || index >= kDecorations) return;
    _MoreEtcInfo& entry = g_etcInfo[index];
    std::string fileName;
    for (const auto& [url, name] : m_fileNames)
        if (url == entry.path) fileName = name;
    if (fileName.empty()) return;
    const std::string local = localPath(fileName);
    if (is_exist_file(local)) {
        ++etcReadyCount;
        entry.path = local;
        entry.state = 1;
    } else {
        download(entry.path);
    }
}

void MoreManager::download(const std::string& url) {
    // Two entries with one address share one download; its completion serves both.
    if (!m_requested.insert(url).second) return;
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxImageBytes;
    m_requests.send(std::move(request), [this, url](const engine::HttpResponse& r) {
        if (r.succeeded && r.statusCode == 200) {
            downloadDone(url, r.body);
        } else {
            // Not retried in this run: the catalogue stays not ready until the next launch.
            engine::logLine("cross-promotion image " + url + " not loaded: " + r.error);
        }
    });
}

void MoreManager::downloadDone(const std::string& url, const std::string& body) {
    std::string fileName;
    for (const auto& [address, name] : m_fileNames)
        if (address == url) fileName = name;
    if (fileName.empty()) return;
    const std::string local = localPath(fileName);
    // The background writer puts the file on disk; reads of the path wait for it, so the check
    // below and the scene decode the new bytes.
    if (!engine::FileWriter::instance().write(local, body.data(), body.size())) return;
    // A texture or a failure cached for an older file of that name is stale now.
    engine::TextureCache::instance().removeTextureForKey(local);

    // One download serves every entry with its address, a decoration and an icon alike.
    for (_MoreEtcInfo& e : g_etcInfo) {
        if (e.state != 0 || e.path != url) continue;
        e.state = 1;
        e.path = local;
        ++etcReadyCount;
    }
    for (_IconInfo& icon : icons) {
        if (icon.state != 0 || icon.path != url) continue;
        icon.state = 1;
        icon.path = local;
        ++iconReadyCount;
    }
    if (etcReadyCount == kDecorations || iconsComplete()) package_install_check();
}

bool MoreManager::iconsComplete() const {
    return iconReadyCount == static_cast<short>(icons.size()) && iconReadyCount >= kSceneIcons;
}

void MoreManager::package_install_check() {
    // Once passed, the check is not run again: it would take back the installed marks.
    if (catalogueReady || checking()) return;
    if (etcReadyCount != kDecorations || !iconsComplete()) return;
    m_checkNext = 0;
    m_checkOnDisk = 0;
    checkNextImage();
}

void MoreManager::stopCheck() {
    if (!checking()) return;
    m_checkNext = -1;
    ++m_checkRun;  // a decode still on its way belongs to no check now
}

int MoreManager::checkTotal() const {
    return kDecorations + static_cast<int>(icons.size());
}

std::string& MoreManager::checkedPath(int k) {
    return k >= kDecorations ? icons[static_cast<size_t>(k - kDecorations)].path : g_etcInfo[k].path;
}

void MoreManager::checkNextImage() {
    if (!checking() || m_checkNext >= checkTotal()) return stopCheck();
    const std::string& path = checkedPath(m_checkNext);
    if (path.empty()) return stopCheck();
    // Decoded on a texture worker, one image at a time; the answer comes on the engine thread.
    engine::RefPtr<MoreManager> self(this);
    const int run = m_checkRun;
    engine::TextureCache::instance().addImageAsync(path, [self, run](engine::Texture* texture) {
        if (self->m_checkRun == run) self->checkStep(texture != nullptr);
    });
}

void MoreManager::checkStep(bool loaded) {
    const int total = checkTotal();
    if (!checking() || m_checkNext >= total) return stopCheck();
    const int k = m_checkNext++;
    _IconInfo* icon = k >= kDecorations ? &icons[static_cast<size_t>(k - kDecorations)] : nullptr;
    std::string& path = checkedPath(k);
    if (!loaded) {
        dropBrokenImage(path);
        path.clear();
        return stopCheck();
    }
    if (icon) {
        if (icon->state == 1) ++m_checkOnDisk;
        icon->state = 0;
    }
    if (m_checkNext < total) return checkNextImage();

    stopCheck();
    if (m_checkOnDisk != icons.size()) return;
    for (const _MoreEtcInfo& e : g_etcInfo)
        if (e.state != 1) return;
    for (const std::string& package : installedPackages)
        for (_IconInfo& game : icons)
            if (moreSameText(game.package, package)) game.state = 1;
    catalogueReady = true;
}

bool MoreManager::isMoreViewOk() {
    if (!firstQuery) return catalogueReady;
    firstQuery = false;
    if (noAutoShow || !catalogueReady) return false;
    reseedFromClock();
    return std::rand() % 100 < showRate;
}

void MoreManager::getIconlist(_IconInfo* list, _MoreEtcImgInfo* etc) {
    if (!catalogueReady || !list || !etc) return;
    for (int k = 0; k < kDecorations; ++k) etc->path[k] = g_etcInfo[k].path;
    reseedFromClock();
    std::vector<size_t> left(icons.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    for (int i = 0; i < kSceneIcons && !left.empty(); ++i) {
        const size_t pick = static_cast<size_t>(std::rand()) % left.size();
        list[i] = icons[left[pick]];
        left.erase(left.begin() + static_cast<long>(pick));
    }
}

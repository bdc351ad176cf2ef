// The cross-promotion manager against a loopback server: when the catalogue gets ready, what the
// automatic showing does, and how the image cache on disk is used, healed and kept safe.

#include "MoreFixture.h"

#include <filesystem>
#include <vector>

// Drives the manager through whole loads against the loopback server and checks its state, the
// requests made and the files left on disk. A load fetches the catalogue, then the images that
// aren't on disk yet, and ends with a check that decodes them; settle() runs frames until that is
// over. nextLaunch() drops the manager but keeps the directory, which is how the tests tell a new
// run from a retry in the same one. The server's request record keeps growing through a test, so
// tests with several loads compare differences.
class MoreManagerTest : public MoreTest {};

TEST_F(MoreManagerTest, ReadyOnlyWithTwelveGamesAndEveryImage) {
    struct Case {
        const char* name;
        int games;
        bool ready;
    };
    const std::vector<Case> cases = {{"eleven games", 11, false}, {"twelve games", 12, true}, {"fourteen", 14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(catalogue(c.games));
        MoreManager* more = load();
        EXPECT_EQ(more->catalogueReady, c.ready);
        EXPECT_EQ(more->icons.size(), static_cast<size_t>(c.games));
        // Images kept from the previous case count as ready too, since the directory isn't emptied
        // between cases.
        EXPECT_EQ(more->iconReadyCount, c.games);
        EXPECT_EQ(more->etcReadyCount, 6);
        // The last game is looked up, so with fourteen games this shows that icons beyond the
        // twelfth are stored as well.
        EXPECT_TRUE(exists(gameName(c.games) + ".png"));
        nextLaunch();
    }
}

TEST_F(MoreManagerTest, FiltersReachTheLoad) {
    struct Case {
        const char* name;
        std::string text;
        std::string country;
        bool ready;
        int requests;  // catalogue and images
    };
    // Ten plain games, then more entries before the end of "PACKAGE".
    auto withGames = [this](const std::string& entries) {
        // The text ends in "]}", so size - 2 is the place just before the bracket that closes the
        // array. The entries must start with a comma.
        std::string text = catalogue(10);
        return text.insert(text.size() - 2, entries);
    };
    // Without a country only com.test.all joins the ten plain games, which makes eleven and isn't
    // enough; with "kr" both join and make twelve.
    const std::string allowKr = R"(, {"AOS_PACKAGE": "com.test.kr", "IMG_URL": ")" + image("kr") +
                                R"(", "AOS_ALLOW_CONTRY_CODE": "KR"}, {"AOS_PACKAGE": "com.test.all", "IMG_URL": ")" +
                                image("all") + R"(", "AOS_ALLOW_CONTRY_CODE": "all"})";
    // The second game shares its image file with the plate. There are twelve games, but the file
    // is fetched once, so only eleven icon requests are added.
    const std::string sharedPlate = R"(, {"AOS_PACKAGE": "com.test.a", "IMG_URL": ")" + image("a") +
                                    R"("}, {"AOS_PACKAGE": "com.test.plate", "IMG_URL": ")" + image("plate") + R"("})";
    const std::vector<Case> cases = {
        {"own id denied in another letter case", catalogue(12, R"(, "DENY_APPID": "com.other|COM.QUORVEL.TILVANOR")"),
         "KR", false, 1},
        {"an allow list and no country", withGames(allowKr), "", false, 1 + 6 + 11},
        {"an allow list that names the country", withGames(allowKr), "kr", true, 1 + 6 + 12},
        {"an icon with the plate's address", withGames(sharedPlate), "KR", true, 1 + 6 + 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.text);
        // An image already on disk isn't requested, so the directory must be empty for the request
        // counts to hold.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const size_t before = server.received().size();
        MoreManager* more = load(c.country);
        EXPECT_EQ(more->catalogueReady, c.ready);
        EXPECT_EQ(static_cast<int>(server.received().size() - before), c.requests);
        nextLaunch();
    }
}

TEST_F(MoreManagerTest, TheAutomaticShowingIsDecidedOnce) {
    struct Case {
        const char* name;
        int rate;
        bool noAuto;
        bool askBeforeReady;
        bool automatic;  // the logo's question
        bool later;      // the title's buttons
    };
    const std::vector<Case> cases = {
        {"rate 100", 100, false, false, true, true},
        {"rate 0: the title's button still works", 0, false, false, false, true},
        {"asked before the catalogue was ready", 100, false, true, false, true},
        {"the host asked for no automatic showing", 100, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's text already has a RATE of 100; this adds a second one, and the rate 0
        // case relies on the later member winning.
        serve(catalogue(12, ", \"RATE\": " + std::to_string(c.rate)));
        MoreManager* more = MoreManager::getInstance();
        // The load is started by hand because load() would settle at once and leave no moment to
        // ask before the catalogue is ready.
        more->connect_cdn(QUOR_OS_ANDROID, 1, QUOR_SCREEN_COL, kOwnApp, "KR", server.url("/catalogue.json"), c.noAuto);
        bool first = false;
        // Asking too early gives false and also uses up the one automatic question, so the next
        // call counts as the title's.
        if (c.askBeforeReady) first = more->isMoreViewOk();
        settle();
        ASSERT_TRUE(more->catalogueReady);
        if (!c.askBeforeReady) first = more->isMoreViewOk();
        EXPECT_EQ(first, c.automatic);
        // The second question no longer depends on the rate or the host's wish, only on the
        // catalogue being ready.
        EXPECT_EQ(more->isMoreViewOk(), c.later);
        nextLaunch();
    }
}

TEST_F(MoreManagerTest, CachedImagesAreReusedAndBrokenOnesHealAtTheNextLaunch) {
    serve(catalogue(12));
    // Both files are put in place before the load: one good image and one that can't be decoded.
    writeFile("g03.png", pngOf(50, 60));
    writeFile("plate.png", "not a png at all");
    MoreManager* more = load();
    EXPECT_EQ(requestsFor("/img/g03.png"), 0);
    // A file's presence is enough to skip the download. Its content is judged only by the final
    // check, which is why this run can't become ready.
    EXPECT_EQ(requestsFor("/img/plate.png"), 0);
    EXPECT_FALSE(more->catalogueReady);
    EXPECT_FALSE(exists("plate.png"));  // deleted by the final check

    nextLaunch();
    more = load();
    // The count covers both launches, so the one request was made in the second, after the broken
    // file was gone.
    EXPECT_EQ(requestsFor("/img/plate.png"), 1);
    EXPECT_EQ(requestsFor("/img/g03.png"), 0);
    EXPECT_TRUE(more->catalogueReady);

    // A third launch finds everything on disk and asks only for the catalogue.
    nextLaunch();
    const size_t before = server.received().size();
    EXPECT_TRUE(load()->catalogueReady);
    EXPECT_EQ(server.received().size() - before, 1u);
}

TEST_F(MoreManagerTest, NamesThatAreNotPlainNeverReachTheDisk) {
    // The three last segments hold an encoded slash, start with a dot and are empty.
    const std::string bad = R"(, {"AOS_PACKAGE": "com.bad.dots", "IMG_URL": ")" + server.url("/img/..%2Fescape") +
                            R"("}, {"AOS_PACKAGE": "com.bad.hidden", "IMG_URL": ")" + server.url("/img/.hidden") +
                            R"("}, {"AOS_PACKAGE": "com.bad.empty", "IMG_URL": ")" + server.url("/img/") + R"("})";
    std::string text = catalogue(12);
    text.insert(text.size() - 2, bad);
    serve(text);
    MoreManager* more = load();
    EXPECT_TRUE(more->catalogueReady);
    EXPECT_EQ(more->icons.size(), 12u);
    // One catalogue, six decorations and twelve icons: the bad entries are dropped before any
    // request is made for them.
    EXPECT_EQ(server.received().size(), 1u + 6 + 12);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    // If the %2F were decoded into a slash, the file would land here, one folder above the
    // writable directory.
    EXPECT_FALSE(std::filesystem::exists(m_dir.parent_path() / "escape.png"));
}

TEST_F(MoreManagerTest, AFailedDownloadIsNotRetriedInTheRun) {
    struct Case {
        const char* file;
        int status;
    };
    const std::vector<Case> cases = {{"g07.png", 404}, {"close.png", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A copy kept from an earlier case would satisfy the load without any request.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        serve(catalogue(12));
        failImage(c.file, c.status);
        const int before = requestsFor(std::string("/img/") + c.file);
        MoreManager* more = load();
        // Two more seconds' worth of frames at 60 a second give a retry the chance to start, and
        // settle() then lets it finish before the count.
        frames(120);
        settle();
        EXPECT_FALSE(more->catalogueReady);
        EXPECT_FALSE(exists(c.file));
        EXPECT_EQ(requestsFor(std::string("/img/") + c.file) - before, 1);
        nextLaunch();
    }
}

TEST_F(MoreManagerTest, TheSceneGetsTwelveGamesWithTheInstalledOnesMarked) {
    serve(catalogue(14));
    MoreManager* more = MoreManager::getInstance();
    // The letter case differs from the catalogue's on purpose, and the next package isn't in the
    // catalogue at all; it must simply have no effect.
    more->addInstalledPackage("COM.TEST.G02");
    more->addInstalledPackage("com.not.listed");
    load();
    ASSERT_TRUE(more->catalogueReady);

    // The caller owns the array and must give it room for kSceneIcons entries.
    _IconInfo list[MoreManager::kSceneIcons];
    _MoreEtcImgInfo etc;
    more->getIconlist(list, etc);
    EXPECT_EQ(etc.path[0], path("bg.png"));
    EXPECT_EQ(etc.path[5], path("close.png"));
    std::set<std::string> seen;
    for (const _IconInfo& icon : list) {
        // insert() reports false for a package already seen, so a game chosen twice out of the
        // fourteen fails here.
        EXPECT_TRUE(seen.insert(icon.package).second) << icon.package << " twice";
        // "com.test." has 9 characters, so "com.test.g02" leaves "g02" and the file g02.png.
        EXPECT_EQ(icon.path, path(icon.package.substr(9) + ".png"));
        // The check holds whether or not g02 is among the twelve chosen.
        EXPECT_EQ(icon.state, icon.package == "com.test.g02" ? 1 : 0) << icon.package;
    }
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(MoreManagerTest, ANewLoadDropsTheOldOne) {
    serve(catalogue(12));
    MoreManager* more = MoreManager::getInstance();
    more->connect_cdn(QUOR_OS_ANDROID, 1, QUOR_SCREEN_COL, kOwnApp, "KR", server.url("/catalogue.json"), false);
    // No frame runs between the two calls, so the first load is still open when the second
    // replaces it. The second address answers 404, so a ready catalogue or a listed icon could
    // only come from the first.
    more->connect_cdn(QUOR_OS_ANDROID, 1, QUOR_SCREEN_ROW, kOwnApp, "KR", server.url("/missing.json"), false);
    settle();
    EXPECT_FALSE(more->catalogueReady);
    EXPECT_TRUE(more->icons.empty());
    EXPECT_EQ(more->screenMode, QUOR_SCREEN_ROW);
}

TEST_F(MoreManagerTest, DownloadsReachTheDiskWholeAndTheFinalCheckDecodesNothingOnTheEngineThread) {
    serve(catalogue(12));
    auto& cache = engine::TextureCache::instance();
    // The cache counts decodes over its whole life, so the values before the load are kept and
    // differences compared.
    const size_t engineDecodes = cache.engineDecodeCount(), decodes = cache.decodeCount();
    MoreManager* more = load();
    EXPECT_TRUE(more->catalogueReady);
    // The images do get decoded, as the next line shows, but not one of them on the engine thread.
    EXPECT_EQ(cache.engineDecodeCount(), engineDecodes);
    EXPECT_EQ(cache.decodeCount() - decodes, 18u);  // six decorations and twelve icons, each once
    // The writer's files are the served bytes, and the next launch asks only for the catalogue.
    EXPECT_EQ(readFile("bg.png"), pngOf(360, 800));
    EXPECT_EQ(readFile("g12.png"), pngOf(50, 60));
    nextLaunch();
    const size_t before = server.received().size();
    EXPECT_TRUE(load()->catalogueReady);
    EXPECT_EQ(server.received().size() - before, 1u);
}

TEST_F(MoreManagerTest, ANewLoadDropsTheAnswersOfTheCheckItEnded) {
    serve(catalogue(12));
    // This first load only fills the disk, so that the next one goes straight from the catalogue
    // to the final check.
    load();
    nextLaunch();  // every image is on disk now
    MoreManager* more = MoreManager::getInstance();
    more->connect_cdn(QUOR_OS_ANDROID, 1, QUOR_SCREEN_COL, kOwnApp, "KR", server.url("/catalogue.json"), false);
    // The answer has arrived but isn't delivered until a frame runs, which leaves the test in
    // control of when the check starts.
    ASSERT_TRUE(engine::HttpClient::instance().waitUntilIdle(std::chrono::seconds(10)));
    frames(1);  // the catalogue arrives and the check asks for its first image
    // Without a check under way, the second load below would have nothing to interrupt.
    ASSERT_TRUE(more->checking());
    // A load of a catalogue with too few games replaces it before the image answers.
    serve(catalogue(3));
    more->connect_cdn(QUOR_OS_ANDROID, 1, QUOR_SCREEN_COL, kOwnApp, "KR", server.url("/catalogue.json"), false);
    settle();
    // Three games can never be enough, so a ready catalogue here would have to come from a late
    // image answer that belonged to the first check.
    EXPECT_FALSE(more->checking());
    EXPECT_FALSE(more->catalogueReady);
}

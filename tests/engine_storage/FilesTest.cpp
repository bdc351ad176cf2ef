/*
 * Checks how Files turns a name into a path, reads assets, sets up the writable directory and
 * parses property lists. The fixture saves the search paths of the shared Files object and puts
 * them back afterwards, while each test builds its own small tree in a TempDir and points Files at
 * it. Raw reads report a missing file quietly through an empty optional, whereas readValueMap logs
 * the file it could not use, so several tests capture the log to pin down which calls speak and
 * which stay silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/storage/Files.h"

using engine::Files;
using engine::Value;
using engine::ValueMap;

namespace {

// Files is one process-wide object; each test gets it with its own directories and leaves it as
// it found it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedPaths = files().searchPaths(); }
    void TearDown() override {
        files().setSearchPaths(m_savedPaths);
        files().setWritablePath("");  // back to the default, which no test here touches
    }
    static Files& files() { return Files::instance(); }

    TempDir tmp;

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(FilesTest, SearchPathsAreTriedInOrder) {
    tmp.write("first/both.txt", "from first");
    tmp.write("second/both.txt", "from second");
    tmp.write("second/only.txt", "only second");
    std::filesystem::create_directories(tmp.path / "first/folder.png");
    // One entry with and one without the trailing slash: both must join correctly.
    files().setSearchPaths({tmp / "first/", tmp / "second"});

    EXPECT_EQ(files().fullPathForFilename("both.txt"), tmp / "first/both.txt");
    EXPECT_EQ(files().fullPathForFilename("only.txt"), tmp / "second/only.txt");
    EXPECT_EQ(files().readText("both.txt"), "from first");
    EXPECT_EQ(files().readText("only.txt"), "only second");
    // A directory of that name is not the asset, and a later directory is not consulted for it.
    EXPECT_EQ(files().fullPathForFilename("folder.png"), "");
    EXPECT_FALSE(files().isFileExist("folder.png"));
    EXPECT_EQ(files().fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files().isFileExist("missing.txt"));

    // both.txt was already looked up under the old order, so an answer remembered from before the
    // change would show up here as "from first".
    files().setSearchPaths({tmp / "second", tmp / "first"});
    EXPECT_EQ(files().readText("both.txt"), "from second");
}

TEST_F(FilesTest, AbsolutePathsBypassTheSearchPath) {
    std::string outside = tmp.write("outside/data.bin", "abs");
    // The absolute name is appended to "assets", which puts a decoy at assets/<absolute path>. An
    // implementation that joined each search directory with the name first would find it and
    // return "shadow".
    tmp.write("assets" + outside, "shadow");  // the same name below a search directory
    files().setSearchPaths({tmp / "assets"});

    EXPECT_EQ(files().fullPathForFilename(outside), outside);
    EXPECT_TRUE(files().isFileExist(outside));
    EXPECT_EQ(files().readText(outside), "abs");
    EXPECT_FALSE(files().isFileExist(tmp / "outside/none.bin"));
    EXPECT_FALSE(files().isFileExist(tmp / "outside"));  // a directory
}

TEST_F(FilesTest, OddNamesFindNothingAndDoNotCrash) {
    tmp.write("assets/a.txt", "a");
    // The empty entry is deliberate: a join that simply put a slash after every entry would turn a
    // name such as ".." into a path from the root.
    files().setSearchPaths({tmp / "assets", ""});
    // The names cover directories, a file used as if it were a directory, an embedded NUL, a name
    // longer than file systems accept and bytes that are not UTF-8. In "a.txt\0x" the length 7
    // keeps the NUL and the x; code that stopped at the NUL would find the real a.txt and fail the
    // test.
    const std::string names[] = {"",
                                 "/",
                                 ".",
                                 "..",
                                 "../",
                                 "a.txt/",
                                 "a.txt/..",
                                 std::string("a.txt\0x", 7),
                                 std::string(5000, 'x'),
                                 "\xff\xfe",
                                 "////",
                                 "sub/../../../../../../.."};
    LogCapture log;
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_FALSE(files().readAll(name).has_value());
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, ReadAllKeepsEveryByteAndMissingIsQuiet) {
    // The explicit length is needed because the data contains NUL bytes, where a plain literal
    // would end. The line ending and the high bytes would expose any text conversion.
    const std::string bytes("\x89PNG\r\n\0\0\x1a\xff tail", 14);
    tmp.write("assets/blob.bin", bytes);
    tmp.write("assets/empty.bin", "");
    files().setSearchPaths({tmp / "assets"});

    auto blob = files().readAll("blob.bin");
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(std::string(blob->begin(), blob->end()), bytes);
    EXPECT_EQ(files().readText("blob.bin"), bytes);
    auto empty = files().readAll("empty.bin");
    // An empty file yields an optional that holds an empty buffer, unlike a missing file, which
    // yields no value at all.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    LogCapture log;
    EXPECT_FALSE(files().readAll("nope.bin").has_value());
    // A missing absolute path has to be as quiet as a name that no search directory holds.
    EXPECT_FALSE(files().readText(tmp / "nope.bin").has_value());
    EXPECT_FALSE(files().isFileExist("nope.bin"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, WritableDirectoryIsCreatedOnFirstUse) {
    std::string dir = tmp / "deep/save/dir";
    files().setWritablePath(dir);
    // Setting the path creates nothing; the directory appears when writablePath is first asked
    // for, and the answer ends in a slash.
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(files().writablePath(), dir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    files().setWritablePath(dir + "/");
    // A path that already ends in a slash must not get a second one, since callers append file
    // names directly to the result.
    EXPECT_EQ(files().writablePath(), dir + "/");

    // A directory given relative to the working directory is kept absolute, so that the files
    // written into it are found again by name.
    files().setWritablePath(std::filesystem::relative(dir).string());
    EXPECT_EQ(files().writablePath().front(), '/');
    // Compares the directories themselves rather than their spelling, because the absolute form of
    // a relative path may contain dot-dot parts or links.
    EXPECT_TRUE(std::filesystem::equivalent(files().writablePath(), dir));
    std::ofstream(dir + "/photo.png") << "x";
    EXPECT_TRUE(files().isFileExist(files().writablePath() + "photo.png"));
}

TEST_F(FilesTest, ParsesNestedPropertyList) {
    // The sample mixes the plist value elements with a DOCTYPE, a comment, padded numbers,
    // entities and CDATA, so one parse covers the conversions checked below.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment is not a value -->
<dict>
    <key>frames</key>
    <dict>
        <key>piece_01.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{64,80}}</string>
            <key>rotated</key><false/>
            <key>offset</key><array><integer>-3</integer><real>1.5</real></array>
        </dict>
    </dict>
    <key>count</key><integer> 12 </integer>
    <key>scale</key><real>0.75</real>
    <key>on</key><true/>
    <key>space</key><string> </string>
    <key>escaped</key><string>a &amp; b &lt;c&gt;</string>
    <key>cdata</key><string><![CDATA[x<y]]></string>
    <key>when</key><date>2024-05-01T10:00:00Z</date>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>empty</key><array/>
    <key>nothing</key><dict></dict>
</dict>
</plist>
)";
    auto map = Files::parseValueMap(xml);
    ASSERT_TRUE(map.has_value());
    const ValueMap& piece = lookup(lookup(*map, "frames").asMap(), "piece_01.png").asMap();
    EXPECT_EQ(lookup(piece, "frame").asString(), "{{2,4},{64,80}}");
    EXPECT_EQ(lookup(piece, "rotated").type(), Value::Type::Bool);
    // The fallback is true on purpose: a value that was missing or not a bool would return true
    // and fail the check.
    EXPECT_FALSE(lookup(piece, "rotated").asBool(true));
    const auto& offset = lookup(piece, "offset").asVector();
    ASSERT_EQ(offset.size(), 2u);
    EXPECT_EQ(offset[0].type(), Value::Type::Integer);
    EXPECT_EQ(offset[0].asInt(), -3);
    EXPECT_EQ(offset[1].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(offset[1].asDouble(), 1.5);

    EXPECT_EQ(lookup(*map, "count").type(), Value::Type::Integer);
    // The blanks around 12 in the document are ignored for numbers, whereas the single blank in
    // the string below must survive.
    EXPECT_EQ(lookup(*map, "count").asInt(), 12);
    EXPECT_EQ(lookup(*map, "scale").type(), Value::Type::Real);
    EXPECT_EQ(lookup(*map, "scale").asString(), "0.75");
    EXPECT_TRUE(lookup(*map, "on").asBool());
    EXPECT_EQ(lookup(*map, "space").asString(), " ");
    EXPECT_EQ(lookup(*map, "escaped").asString(), "a & b <c>");
    EXPECT_EQ(lookup(*map, "cdata").asString(), "x<y");
    EXPECT_EQ(lookup(*map, "when").asString(), "2024-05-01T10:00:00Z");
    // The base64 text stays encoded; only the line break and indentation inside the element are
    // removed, joining "aGVs" and "bG8=".
    EXPECT_EQ(lookup(*map, "blob").asString(), "aGVsbG8=");
    EXPECT_EQ(lookup(*map, "empty").type(), Value::Type::Vector);
    EXPECT_EQ(lookup(*map, "nothing").type(), Value::Type::Map);
    // Counts the keys of the outer dictionary only: the comment adds nothing, and the keys nested
    // below frames belong to their own maps.
    EXPECT_EQ(map->size(), 11u);
}

TEST_F(FilesTest, RejectsTextThatIsNotADictionaryPlist) {
    // The 200 arrays are properly closed, so nesting depth is the only reason to refuse this text.
    // The limit keeps hostile or broken input from driving the parser ever deeper.
    std::string tooDeep = "<plist><dict><key>k</key>";
    for (int i = 0; i < 200; ++i) tooDeep += "<array>";
    for (int i = 0; i < 200; ++i) tooDeep += "</array>";
    tooDeep += "</dict></plist>";

    struct Case {
        const char* what;
        std::string xml;
    };
    // One bad value anywhere spoils the whole document instead of being skipped, even inside a
    // nested array. Numbers must be used up completely, so 12px is refused rather than read as 12,
    // and 99999999999999999999 is refused because it exceeds the 64-bit range.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"cut short", "<plist><dict><key>a</key><string>b</str"},
        {"root is an array", "<plist><array><string>a</string></array></plist>"},
        {"root is a string", "<plist><string>a</string></plist>"},
        {"plist with nothing", "<plist/>"},
        {"plist with two roots", "<plist><dict/><dict/></plist>"},
        {"two top-level elements", "<dict/><dict/>"},
        {"other document", "<html><body/></html>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
        {"integer with junk", "<plist><dict><key>n</key><integer>12px</integer></dict></plist>"},
        {"empty integer", "<plist><dict><key>n</key><integer/></dict></plist>"},
        {"integer too big",
         "<plist><dict><key>n</key><integer>99999999999999999999</integer></dict></plist>"},
        {"real that is a word", "<plist><dict><key>n</key><real>half</real></dict></plist>"},
        {"unknown element", "<plist><dict><key>n</key><float>1</float></dict></plist>"},
        {"element inside a string",
         "<plist><dict><key>n</key><string>a<b/></string></dict></plist>"},
        {"loose text in a dict", "<plist><dict>junk<key>n</key><true/></dict></plist>"},
        {"bad nested array",
         "<plist><dict><key>n</key><array><integer>x</integer></array></dict></plist>"},
        {"nested too deep", tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Files::parseValueMap(c.xml).has_value());
    }
    // A bare dictionary without the plist wrapper is still a dictionary.
    auto bare = Files::parseValueMap("<dict><key>a</key><integer>+4</integer></dict>");
    ASSERT_TRUE(bare.has_value());
    // A leading plus sign is accepted, so "+4" reads as 4.
    EXPECT_EQ(lookup(*bare, "a").asInt(), 4);
}

TEST_F(FilesTest, ReadValueMapLogsTheFileItCouldNotUse) {
    tmp.write("assets/good.plist",
              "<plist><dict><key>w</key><integer>720</integer></dict></plist>");
    tmp.write("assets/broken.plist", "<plist><dict><key>w</key>");
    files().setSearchPaths({tmp / "assets"});

    LogCapture log;
    EXPECT_EQ(lookup(files().readValueMap("good.plist"), "w").asInt(), 720);
    EXPECT_TRUE(log.lines().empty());

    for (const char* name : {"broken.plist", "absent.plist"}) {
        SCOPED_TRACE(name);
        // The captured lines are static and carry over between rounds, so they are cleared to let
        // each name be checked for exactly one line.
        log.lines().clear();
        // Failure comes back as an empty map rather than an empty optional, so the log line is
        // what tells a maintainer which file was at fault.
        EXPECT_TRUE(files().readValueMap(name).empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
}

}  // namespace

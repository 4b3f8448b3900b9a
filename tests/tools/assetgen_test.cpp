// Checks on the generated sounds and textures: the names the game loads, determinism,
// levels, lengths, loops, image sizes and the shapes that must read at a glance.
#include "assetgen/assetgen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using assetgen::Image;
using assetgen::Sound;

// Made once per test program and shared; a test that needs only a few makes only those.
const std::map<std::string, Sound>& allSounds() {
    // The lambda runs on the first call only, so whichever test asks first pays for rendering the
    // whole list. emplace ignores a name it already holds, so a duplicate would vanish here; the
    // catalogue test compares sizes to catch that.
    static const auto all = [] {
        std::map<std::string, Sound> m;
        for (const auto& n : assetgen::soundNames()) m.emplace(n, assetgen::makeSound(n));
        return m;
    }();
    return all;
}

const std::map<std::string, Image>& allTextures() {
    static const auto all = [] {
        std::map<std::string, Image> m;
        for (const auto& n : assetgen::textureNames()) m.emplace(n, assetgen::makeTexture(n));
        return m;
    }();
    return all;
}

// at() throws for a name that is not in the catalogue, where operator[] could not be used on a
// const map. The reference points into the static map, so it stays valid for the rest of the
// program.
const Image& texture(const std::string& n) {
    return allTextures().at(n);
}

// A file that cannot be opened yields an empty vector, not an exception, so a missing asset shows
// up as a failed comparison in the calling test. Binary mode keeps the bytes free of newline
// translation.
std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A scratch folder unique to this test and process (tests may run in parallel).
struct TempDir {
    fs::path path;
    // Construct this inside a running test: gtest has no current test info outside one. The folder
    // is only cleared of leftovers, not created, so a test that writes into it directly must
    // create it first, while generateAll makes its own folders.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() / ("vorrelle_assetgen_" + std::string(info->name()) + "_" +
                                            std::to_string(::getpid()));
        fs::remove_all(path);
    }
    ~TempDir() {
        // The error_code overload reports failure without a filesystem exception, which must not
        // escape a destructor. A folder that cannot be deleted is simply left behind.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Samples are widened to int before abs, so even -32768 has a valid magnitude. The result is a
// fraction of full scale: a largest sample of 16384 gives about 0.5.
double peak(const Sound& s) {
    int p = 0;
    for (auto v : s.samples) p = std::max(p, std::abs(int(v)));
    return p / 32767.0;
}

// Squares are summed as doubles, which long sounds could overflow in an integer. An empty sound
// would divide zero by zero and give NaN, so callers must rule that out first.
double rms(const Sound& s) {
    double e = 0;
    for (auto v : s.samples) e += double(v) * v;
    return std::sqrt(e / double(s.samples.size())) / 32767.0;
}

// ---- The catalogue ------------------------------------------------------------------

TEST(AssetCatalog, ListsExactlyTheAssetsTheGameLoads) {
    // The expected names are spelled out by hand instead of being read from the catalogue, so
    // adding, renaming or dropping a recipe has to be matched by an edit here.
    std::set<std::string> sounds = {"door_creak_open",
                                    "door_close",
                                    "cellar_door_open",
                                    "prison_door_open",
                                    "steel_door_open",
                                    "unlock_key",
                                    "door_locked_rattle",
                                    "wardrobe_open",
                                    "gate_rattle",
                                    "key_pickup",
                                    "book_pickup",
                                    "tension_drone",
                                    "heartbeat",
                                    "breath",
                                    "sighting_near",
                                    "sighting_far",
                                    "scream",
                                    "bang",
                                    "slam",
                                    "boom",
                                    "hit",
                                    "fall",
                                    "whisper",
                                    "laugh_girl",
                                    "light_buzz",
                                    "light_off",
                                    "end_cue",
                                    "win_jingle",
                                    "death_sting",
                                    "static_noise",
                                    "menu_click",
                                    "menu_back",
                                    "menu_hover",
                                    "ambience_cellar",
                                    "wind_howl",
                                    "music_menu",
                                    "music_level1",
                                    "music_level2",
                                    "music_level3",
                                    "music_chase"};
    // The prison block's own.
    sounds.insert({"water_drip", "ambience_prison", "chains_rattle", "metal_door_slam",
                   "pipe_knock", "radio_hum", "radio_on"});
    // Three surfaces with four variants each add twelve names, from step_concrete_1 to
    // step_grass_4.
    for (const char* kind : {"concrete", "wood", "grass"})
        for (int i = 1; i <= 4; ++i)
            sounds.insert(std::string("step_") + kind + "_" + std::to_string(i));
    // The family vault's own.
    for (const char* n : {"vault_candles", "shaft_wind", "nursery_music_box", "vault_whispers", "chain_winch"})
        sounds.insert(n);
    std::set<std::string> textures = {"stone_wall",
                                      "brick_wall",
                                      "floor_concrete",
                                      "floor_wood",
                                      "wood",
                                      "steel",
                                      "rust_metal",
                                      "plaster_ceiling",
                                      "grass",
                                      "blood_overlay",
                                      "vorrelle_face",
                                      "vorrelle_body",
                                      "noise",
                                      "ui_panel",
                                      "ui_button",
                                      "ui_button_pressed",
                                      "ui_button_disabled",
                                      "joystick_bg",
                                      "joystick_knob",
                                      "white",
                                      "vignette"};
    textures.insert({"wet_stone", "prison_tiles", "floor_wet", "cell_bars"});
    for (int d = 0; d <= 8; ++d) textures.insert("digit_" + std::to_string(d));
    for (const char* n : {"vault_brick", "vault_plaster", "vault_flagstone", "rotten_wood", "vault_iron"})
        textures.insert(n);

    const auto& sn = assetgen::soundNames();
    const auto& tn = assetgen::textureNames();
    // Comparing sets ignores order but also hides repeats. If one name were listed twice the sets
    // would still match, and only the size check below would fail, with the vector one longer than
    // the set.
    EXPECT_EQ(std::set<std::string>(sn.begin(), sn.end()), sounds);
    EXPECT_EQ(sn.size(), sounds.size()) << "a sound is listed twice";
    EXPECT_EQ(std::set<std::string>(tn.begin(), tn.end()), textures);
    EXPECT_EQ(tn.size(), textures.size()) << "a texture is listed twice";
}

TEST(AssetCatalog, RejectsUnknownNamesAndBadInput) {
    EXPECT_THROW(assetgen::makeSound("no_such_sound"), std::invalid_argument);
    EXPECT_THROW(assetgen::makeTexture("no_such_texture"), std::invalid_argument);
    // A 4 by 4 image with 4 channels needs 64 bytes, so 10 bytes must be refused.
    Image bad{4, 4, 4, std::vector<std::uint8_t>(10)};
    EXPECT_THROW(assetgen::encodePng(bad), std::runtime_error);
    // Two channels at 4 by 4 need exactly 32 bytes, so after the resize the size agrees and only
    // the unsupported channel count can cause the throw.
    bad.channels = 2;
    bad.pixels.resize(32);
    EXPECT_THROW(assetgen::encodePng(bad), std::runtime_error);

    TempDir tmp;
    fs::create_directories(tmp.path);
    // The temporary stream closes at the end of this statement, leaving a regular file on disk.
    // Asking for a folder beneath that file then makes directory creation fail, which generateAll
    // must report as a runtime_error.
    std::ofstream(tmp.path / "file") << "not a folder";
    EXPECT_THROW(assetgen::generateAll(tmp.path / "file" / "out"), std::runtime_error);
}

// ---- Files on disk ------------------------------------------------------------------

TEST(AssetFiles, AreWrittenAndIdenticalToASecondIndependentRun) {
    // generateAll synthesises the assets itself, while allSounds and allTextures hold separately
    // made copies. Matching bytes therefore show that two generations agree, as well as that the
    // encoded data reached the disk intact.
    TempDir tmp;
    assetgen::Summary sum = assetgen::generateAll(tmp.path);
    EXPECT_EQ(sum.sounds, int(assetgen::soundNames().size()));
    EXPECT_EQ(sum.textures, int(assetgen::textureNames().size()));
    std::uintmax_t bytes = 0;
    for (const auto& [name, s] : allSounds()) {
        auto onDisk = readFile(tmp.path / "sounds" / (name + ".wav"));
        EXPECT_EQ(onDisk, assetgen::encodeWav(s)) << name;
        bytes += onDisk.size();
    }
    for (const auto& [name, im] : allTextures()) {
        auto onDisk = readFile(tmp.path / "textures" / (name + ".png"));
        EXPECT_EQ(onDisk, assetgen::encodePng(im)) << name;
        bytes += onDisk.size();
        const fs::path border = tmp.path / "textures" / (name + ".png.json");
        // This works both ways: a bordered image must have its JSON file, and an image with an
        // all-zero border must not have one.
        EXPECT_EQ(fs::exists(border), (im.border != std::array<int, 4>{})) << name;
        if (fs::exists(border)) {
            auto text = readFile(border);
            EXPECT_EQ(text, assetgen::encodeBorder(im)) << name;
            bytes += text.size();
        }
    }
    // The total covers the border files as well as the WAV and PNG files, which is why text.size()
    // is added above.
    EXPECT_EQ(sum.bytes, bytes);
}

TEST(AssetFiles, WavHeaderDescribesMono16BitPcm) {
    const Sound s = assetgen::makeSound("menu_click");
    auto b = assetgen::encodeWav(s);
    // Reads four bytes, lowest first. The top byte is made unsigned before the shift, because a
    // promoted int holding 128 or more would run into the sign bit when shifted by 24.
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    // This is an ASSERT because the checks below index fixed offsets and would read out of bounds
    // in a short buffer.
    ASSERT_EQ(b.size(), 44 + 2 * s.samples.size());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size field leaves out the tag and the field itself, which are the first 8 bytes of
    // the file.
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), std::uint32_t(s.sampleRate));
    // Bytes per second: one channel of two-byte samples, so 44100 Hz gives 88200.
    EXPECT_EQ(u32(28), std::uint32_t(s.sampleRate) * 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 2 * s.samples.size());
    // u16 returns an int from 0 to 65535; the cast restores the sign, so bytes FF FF read back as
    // -1.
    EXPECT_EQ(std::int16_t(u16(44)), s.samples[0]);
}

// ---- Sounds -------------------------------------------------------------------------

TEST(Sounds, AreAudibleAndNeverClip) {
    for (const auto& [name, s] : allSounds()) {
        // An empty sound must stop the test here, since rms would divide by its zero length.
        ASSERT_FALSE(s.samples.empty()) << name;
        EXPECT_GT(peak(s), 0.15) << name << " is nearly silent";
        EXPECT_GT(rms(s), 0.01) << name << " is nearly silent";
        // 0.97 of 32767 is just under 31784, so the loudest sample allowed is 31783. makeSound
        // clamps to full scale, so a recipe that runs too hot would show up as a peak of 1.0.
        EXPECT_LE(peak(s), 0.97) << name << " reaches full scale";
    }
}

TEST(Sounds, HaveLengthsAndRatesFitForTheirCues) {
    // Order in the table matters: music_chase stands before music_, so it gets 19 to 21 seconds
    // instead of 30 to 45. A new specific entry must go above any shorter prefix that also matches
    // it.
    struct Range {
        const char* prefix;
        double lo, hi;
    };
    // First matching prefix wins.
    const Range ranges[] = {{"step_", 0.15, 0.35},       {"music_chase", 19.0, 21.0},
                            {"music_", 30.0, 45.0},      {"door_creak_open", 1.2, 2.0},
                            {"tension_drone", 7.5, 8.5}, {"heartbeat", 0.7, 0.9},
                            {"breath", 1.6, 2.6},        {"sighting_near", 1.5, 2.6},
                            {"sighting_far", 2.5, 3.6},  {"scream", 1.5, 2.3},
                            {"end_cue", 3.5, 5.5},       {"ambience_cellar", 18.0, 22.0},
                            {"wind_howl", 10.0, 14.0},   {"menu_", 0.02, 0.2},
                            {"ambience_prison", 22.0, 26.0}, {"radio_hum", 7.5, 8.5},
                            {"wardrobe_open", 0.5, 1.2}, {"vault_candles", 7.5, 8.5},
                            {"shaft_wind", 13.0, 15.0},  {"nursery_music_box", 7.5, 9.5},
                            {"vault_whispers", 11.0, 13.0}, {"", 0.3, 6.0}};
    for (const auto& [name, s] : allSounds()) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test. The last entry has an empty prefix that matches any name, so the search cannot
        // return the end pointer dereferenced below.
        const Range* r =
            std::find_if(std::begin(ranges), std::end(ranges),
                         [&n = name](const Range& x) { return n.rfind(x.prefix, 0) == 0; });
        EXPECT_GE(s.seconds(), r->lo) << name;
        EXPECT_LE(s.seconds(), r->hi) << name;
        // Only sounds of ten seconds or more may use the lower rate. Ten seconds takes 441000
        // samples at 44100 Hz but 220500 at 22050 Hz, so long loops can halve their size.
        if (s.seconds() < 10.0)
            EXPECT_EQ(s.sampleRate, 44100) << name;
        else
            EXPECT_TRUE(s.sampleRate == 44100 || s.sampleRate == 22050) << name;
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    const std::set<std::string> loops = {
        "tension_drone", "light_buzz",   "static_noise", "ambience_cellar", "wind_howl",
        "music_menu",    "music_level1", "music_level2", "music_level3",    "music_chase",
        "water_drip",    "ambience_prison", "radio_hum",
        "vault_candles", "shaft_wind",   "nursery_music_box",    "vault_whispers"};
    for (const auto& [name, s] : allSounds()) {
        // The flag is checked in both directions: a listed sound must have it set and an unlisted
        // one must not.
        EXPECT_EQ(s.loop, loops.count(name) == 1) << name;
        if (!s.loop) continue;
        // The step across the seam must be no bigger than steps found near it.
        const auto& v = s.samples;
        // Becomes the largest jump between neighbouring samples among the first 2048 and the last
        // 2048, so the seam is judged against the sound's own material. Noisy loops thus tolerate
        // a bigger seam step than smooth ones. A loop must hold at least 2048 samples for these
        // indexes to be valid.
        int local = 0;
        for (std::size_t i = 1; i < 2048; ++i) {
            local = std::max(local, std::abs(v[i] - v[i - 1]));
            local = std::max(local, std::abs(v[v.size() - i] - v[v.size() - i - 1]));
        }
        EXPECT_LE(std::abs(v.front() - v.back()), local) << name;
    }
    // The heartbeat is looped by the player too: it must start and end in near silence.
    const auto& hb = allSounds().at("heartbeat").samples;
    // A limit of 300 is under one percent of the 32767 full scale. The heartbeat is absent from
    // the loop list above, so the seam check skips it and these two lines stand in for it.
    EXPECT_LT(std::abs(hb.back()), 300);
    EXPECT_LT(std::abs(hb.front()), 300);
}

TEST(Sounds, FootstepVariantsDiffer) {
    for (const char* kind : {"concrete", "wood", "grass"}) {
        // Compares all six pairs within each surface, not just neighbours, so variants 1 and 4
        // cannot turn out equal unnoticed. Only twelve sounds are made, without rendering the full
        // catalogue.
        std::vector<Sound> v;
        for (int i = 1; i <= 4; ++i)
            v.push_back(assetgen::makeSound(std::string("step_") + kind + "_" + std::to_string(i)));
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = a + 1; b < 4; ++b)
                EXPECT_NE(v[a].samples, v[b].samples) << kind << " " << a + 1 << " and " << b + 1;
    }
}

TEST(Sounds, MakeTheSameSamplesEveryCall) {
    // Calls makeSound directly, because the shared map would only compare a stored result with
    // itself. A recipe that kept state between calls would give a different second result and
    // fail.
    for (const char* name : {"scream", "step_wood_3", "music_chase"})
        EXPECT_EQ(assetgen::makeSound(name).samples, assetgen::makeSound(name).samples) << name;
}

// ---- Textures -----------------------------------------------------------------------

std::uint8_t px(const Image& im, int x, int y, int c) {
    // Pixels are stored row by row with their channels side by side. In a 64-wide RGBA image, x 1,
    // y 2, channel 3 is (2 * 64 + 1) * 4 + 3 = 519. Nothing is bounds-checked, so callers must
    // stay inside the image and its channel count.
    return im.pixels[(std::size_t(y) * std::size_t(im.width) + std::size_t(x)) *
                         std::size_t(im.channels) +
                     std::size_t(c)];
}

TEST(Textures, HaveTheStatedSizes) {
    struct Size {
        int w, h;
    };
    std::map<std::string, Size> sizes = {{"stone_wall", {256, 256}},
                                         {"brick_wall", {256, 256}},
                                         {"floor_concrete", {256, 256}},
                                         {"floor_wood", {256, 256}},
                                         {"wood", {256, 256}},
                                         {"steel", {256, 256}},
                                         {"rust_metal", {128, 128}},
                                         {"plaster_ceiling", {256, 256}},
                                         {"grass", {128, 128}},
                                         {"blood_overlay", {512, 512}},
                                         {"vorrelle_face", {256, 256}},
                                         {"vorrelle_body", {128, 256}},
                                         {"noise", {256, 256}},
                                         {"ui_panel", {128, 128}},
                                         {"ui_button", {256, 64}},
                                         {"ui_button_pressed", {256, 64}},
                                         {"ui_button_disabled", {256, 64}},
                                         {"joystick_bg", {128, 128}},
                                         {"joystick_knob", {64, 64}},
                                         {"white", {4, 4}},
                                         {"vignette", {256, 256}},
                                         {"wet_stone", {256, 256}},
                                         {"prison_tiles", {256, 256}},
                                         {"floor_wet", {256, 256}},
                                         {"cell_bars", {128, 256}}};
    for (int d = 0; d <= 8; ++d) sizes["digit_" + std::to_string(d)] = {64, 96};
    for (const char* n : {"vault_brick", "vault_plaster", "vault_flagstone", "rotten_wood"})
        sizes[n] = {256, 256};
    sizes["vault_iron"] = {128, 128};
    const std::set<std::string> rgba = {"blood_overlay", "vorrelle_face",     "ui_panel",
                                        "ui_button",     "ui_button_pressed", "ui_button_disabled",
                                        "joystick_bg",   "joystick_knob",     "vignette",
                                        "cell_bars"};
    for (const auto& [name, im] : allTextures()) {
        // Stops before sizes[name], which would quietly insert a zero-sized entry for a texture
        // missing from the table. A new texture therefore needs a row here too.
        ASSERT_TRUE(sizes.count(name)) << name;
        EXPECT_EQ(im.width, sizes[name].w) << name;
        EXPECT_EQ(im.height, sizes[name].h) << name;
        EXPECT_EQ(im.pixels.size(), std::size_t(im.width * im.height * im.channels)) << name;
        // Names outside this group have no channel count required of them; the check above only
        // ties their pixel data to the count they state.
        if (rgba.count(name) || name.rfind("digit_", 0) == 0) {
            EXPECT_EQ(im.channels, 4) << name;
        }
    }
    const Image& w = texture("white");
    for (std::uint8_t v : w.pixels) EXPECT_EQ(v, 255);
}

// Mean step across the wrap-around seam against the mean step between neighbouring
// columns (or rows) anywhere else. A pattern that does not wrap jumps far more at its seam.
double seamRatio(const Image& im, bool horizontal) {
    // seam collects one step per line and channel, inner collects len - 1 of them, so dividing
    // inner by len - 1 puts both on the same footing. With an average seam step of 4 and an
    // average inner step of 2 the ratio is 2.0. The floor of 1.0 avoids dividing by zero on a flat
    // image.
    double seam = 0, inner = 0;
    int n = horizontal ? im.height : im.width, len = horizontal ? im.width : im.height;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            // k moves across the seam direction and i picks the row or column. Only channels 0 to
            // 2 are read, so alpha plays no part in the ratio.
            auto at = [&](int k) { return horizontal ? px(im, k, i, c) : px(im, i, k, c); };
            seam += std::abs(at(0) - at(len - 1));
            for (int k = 1; k < len; ++k) inner += std::abs(at(k) - at(k - 1));
        }
    return seam / std::max(inner / (len - 1), 1.0);
}

TEST(Textures, SurfacesTileSeamlessly) {
    for (const char* name : {"stone_wall", "brick_wall", "floor_concrete", "floor_wood", "wood",
                             "steel", "rust_metal", "plaster_ceiling", "grass", "noise",
                             "wet_stone", "prison_tiles", "floor_wet", "cell_bars",
                             "vault_brick", "vault_plaster", "vault_flagstone", "rotten_wood",
                             "vault_iron"}) {
        // The limit of 2.5 leaves room for a seam that happens to fall on a strong feature, such
        // as a joint, while a pattern that does not wrap should exceed it.
        EXPECT_LT(seamRatio(texture(name), true), 2.5) << name << " left/right";
        EXPECT_LT(seamRatio(texture(name), false), 2.5) << name << " top/bottom";
    }
    // Only left to right is tested, since the top and bottom of this image are not required to
    // meet.
    EXPECT_LT(seamRatio(texture("vorrelle_body"), true), 2.5) << "the dress wraps round her";
}

TEST(Textures, CellBarsAreSolidIronWithClearGapsBetween) {
    // A row below the cross band: every bar solid, and most of the width seen through.
    const Image& im = texture("cell_bars");
    const int y = im.height / 2;
    int clear = 0, solid = 0, runs = 0;
    bool inBar = false;
    for (int x = 0; x < im.width; ++x) {
        const int a = px(im, x, y, 3);
        clear += a == 0;
        solid += a == 255;
        // Counts a bar where alpha first rises above 128. inBar still describes the previous pixel
        // here, so it must be updated after this line or no bar would be counted. A bar split
        // across the image's side edges would count twice.
        if (a > 128 && !inBar) ++runs;
        inBar = a > 128;
    }
    EXPECT_EQ(runs, 4);
    // At the stated width of 128, more than 64 pixels must be fully clear and more than 16 fully
    // opaque. Soft edge pixels count towards neither.
    EXPECT_GT(clear, im.width / 2);
    EXPECT_GT(solid, im.width / 8);
}

TEST(Textures, OverlaysAreClearInTheMiddleAndDarkAtTheEdges) {
    for (const char* name : {"blood_overlay", "vignette"}) {
        const Image& im = texture(name);
        // Alpha must be exactly 0 in the centre, so the overlay leaves that spot of the view
        // untouched. The corners need more than 180 of 255, about 70 percent cover.
        EXPECT_EQ(px(im, im.width / 2, im.height / 2, 3), 0) << name;
        EXPECT_GT(px(im, 0, 0, 3), 180) << name;
        EXPECT_GT(px(im, im.width - 1, im.height - 1, 3), 180) << name;
    }
    // Blood is red, not grey.
    const Image& b = texture("blood_overlay");
    // With green at 20, red must exceed 50. The added 10 stops a nearly black pixel from passing
    // on a difference of one or two levels.
    EXPECT_GT(px(b, 2, 2, 0), 2 * px(b, 2, 2, 1) + 10);
}

TEST(Textures, FaceIsPaleWithDarkEyesOnClearBackground) {
    const Image& f = texture("vorrelle_face");
    EXPECT_EQ(px(f, 0, 0, 3), 0) << "background is transparent";
    // Sample the cheeks (pale) and the eye hollows (near black), left and right.
    auto lum = [&](double u, double v) {
        // Positions are fractions of the image size, truncated to whole pixels: 0.418 of 256 is
        // 107.008, so x is 107. The result is the plain average of red, green and blue.
        int x = int(u * f.width), y = int(v * f.height);
        return (px(f, x, y, 0) + px(f, x, y, 1) + px(f, x, y, 2)) / 3;
    };
    // Each value ends as the darkest of 81 samples in a 9 by 9 pixel square, so the hollow may sit
    // a few pixels off. On the 256-pixel face the squares centre on about (107, 116) and (148,
    // 116). Starting at 255 lets any sample lower it.
    int eyeL = 255, eyeR = 255;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            eyeL = std::min(eyeL, lum(0.5 - 0.082 + dx / 256.0, 0.5 - 0.045 + dy / 256.0));
            eyeR = std::min(eyeR, lum(0.5 + 0.082 + dx / 256.0, 0.5 - 0.045 + dy / 256.0));
        }
    EXPECT_LT(eyeL, 40);
    EXPECT_LT(eyeR, 40);
    EXPECT_GT(lum(0.5, 0.38), 170) << "brow";
    EXPECT_GT(lum(0.5, 0.58), 150) << "between nose and mouth";
}

TEST(Textures, DigitsAreOutlinedAndTellApart) {
    // Holds pointers into the shared texture map, which outlives the test, so no images are
    // copied.
    std::vector<const Image*> d;
    for (int i = 0; i <= 8; ++i) d.push_back(&texture("digit_" + std::to_string(i)));
    for (int i = 0; i <= 8; ++i) {
        const Image& im = *d[std::size_t(i)];
        EXPECT_EQ(px(im, 0, 0, 3), 0) << i << ": corners are transparent";
        int bone = 0, outline = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                // Skips see-through and partly covered pixels, leaving only solid ones to be
                // sorted into stroke and outline. Averages from 50 to 190 are blends between the
                // two and count as neither.
                if (px(im, x, y, 3) < 250) continue;
                int l = (px(im, x, y, 0) + px(im, x, y, 1) + px(im, x, y, 2)) / 3;
                if (l > 190) ++bone;
                if (l < 50) ++outline;
            }
        EXPECT_GT(bone, 300) << i << ": a pale stroke";
        EXPECT_GT(outline, 100) << i << ": a dark outline";
    }
    for (int a = 0; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            // Counts pixels that are solid in one digit and clear in the other, using alpha alone,
            // so it is the outlines that must differ and not the shading. The loop relies on each
            // digit being 64 by 96 RGBA.
            int differ = 0;
            const Image &x = *d[std::size_t(a)], &y = *d[std::size_t(b)];
            for (int i = 0; i < 64 * 96; ++i)
                differ += std::abs(x.pixels[std::size_t(i) * 4 + 3] -
                                   y.pixels[std::size_t(i) * 4 + 3]) > 128;
            // 6144 pixels divided by 25 is 245 in whole numbers, so at least 246 pixels, about 4
            // percent, must differ.
            EXPECT_GT(differ, 64 * 96 / 25) << a << " and " << b << " look alike";
        }
}

// A nine-sliced image stretches only between its borders: there its shape (alpha) must not
// change along the stretch, so the rounded corners lie wholly inside the borders.
TEST(Textures, BordersHoldTheCornersOfTheInterfaceArt) {
    const std::string text = [] {
        auto b = assetgen::encodeBorder(texture("ui_panel"));
        return std::string(b.begin(), b.end());
    }();
    EXPECT_EQ(text, "{\"border\": [16, 16, 16, 16]}\n");
    int bordered = 0;
    for (const auto& [name, im] : allTextures()) {
        // The stored order is left, bottom, right, top. Rows run from the top down, so t is the
        // first stretched row and b is taken off the height.
        const auto [l, b, r, t] = im.border;
        if (l == 0 && b == 0 && r == 0 && t == 0) continue;
        ++bordered;
        SCOPED_TRACE(name);
        // The borders must leave at least one column and one row to stretch. That also keeps the
        // reference pixels at column l and row t inside the image, so both checks must stop the
        // test.
        ASSERT_LT(l + r, im.width);
        ASSERT_LT(b + t, im.height);
        auto alpha = [&image = im](int x, int y) {
            return int(image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3]);
        };
        int bad = 0;
        // Each pixel between the side borders is compared with the first stretched column of its
        // row. For ui_panel, 128 wide with borders of 16, these are columns 16 to 111. A
        // difference of one level is allowed for rounding.
        for (int y = 0; y < im.height; ++y)
            for (int x = l; x < im.width - r; ++x) bad += std::abs(alpha(x, y) - alpha(l, y)) > 1;
        // The same check down each column, against the first row below the top border.
        for (int x = 0; x < im.width; ++x)
            for (int y = t; y < im.height - b; ++y) bad += std::abs(alpha(x, y) - alpha(x, t)) > 1;
        EXPECT_EQ(bad, 0) << "the corners reach past the border";
    }
    // Without this count the loop would pass with nothing checked if the recipes lost their
    // borders. Adding another bordered image means raising it.
    EXPECT_EQ(bordered, 4);  // the panel and the three button states
}

TEST(Textures, ButtonStatesDiffer) {
    const Image &n = texture("ui_button"), &p = texture("ui_button_pressed"),
                &g = texture("ui_button_disabled");
    // Steps four bytes at a time, so it suits RGBA images only. Transparent pixels count too, with
    // whatever colour they store.
    auto mean = [](const Image& im, int c) {
        double s = 0;
        for (std::size_t i = 0; i < im.pixels.size(); i += 4) s += im.pixels[i + std::size_t(c)];
        return s / (im.pixels.size() / 4);
    };
    EXPECT_LT(mean(p, 0), mean(n, 0)) << "pressed is darker";
    // Equal red and green averages stand for grey here, within 3 of 255 levels.
    EXPECT_NEAR(mean(g, 0), mean(g, 1), 3.0) << "disabled is grey";
    EXPECT_GT(mean(n, 0), mean(n, 1) * 2) << "normal is red";
}

}  // namespace

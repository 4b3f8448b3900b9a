/*
 * Checks clips, emitters, voices and pausing against small WAV files that the fixture writes into
 * a temporary folder of its own. A test starts a Runtime on that folder, makes emitters by hand or
 * from scene text, steps simulated time, and then reads the play log and the voices of the Audio
 * module. The log keeps what was started, while the voices are what is still sounding, so the two
 * counts part as sounds end. Apart from the OpenAL test, which waits on real playback, the tests
 * run headless and their expected times follow from the steps taken. Everything that reaches into
 * the world needs runtime() to have been called first.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Devices.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A holder of several clips, as a music player would have.
class ClipList : public Component {
  public:
    std::vector<AudioClipRef> clips;
    static void describe(Fields<ClipList>& f) { f.field("clips", &ClipList::clips); }
};
// Scene text can name the type "ClipList" and fill its "clips" field, which the scene file test
// relies on.
ENGINE_COMPONENT(ClipList)

void put16(std::ofstream& out, std::uint16_t v) {
    // WAV numbers are little-endian, so the low byte goes first: 0x1F40 is written as 40 1F.
    out.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    // Low half first for the same reason: 8000 is written as 40 1F 00 00.
    put16(out, std::uint16_t(v & 0xffff));
    put16(out, std::uint16_t(v >> 16));
}

// A 16-bit PCM WAV of a quiet tone.
void writeWav(const fs::path& path, int channels, int rate, double seconds) {
    // Rounded, since a product a hair under a whole number would lose a frame if cut off. The
    // beep's 8000 * 0.5 gives 4000 frames.
    const std::uint32_t frames = std::uint32_t(std::lround(rate * seconds));
    // Two bytes per sample and channel: 8000 bytes for the mono beep, 32000 for the one-second
    // stereo music.
    const std::uint32_t bytes = frames * channels * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, so it is the other 36 bytes of header plus
    // the data.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long, and format 1 is plain PCM. The fields after it must agree
    // with each other: bytes per second is the rate times the bytes per frame.
    put32(out, 16);
    put16(out, 1);
    put16(out, std::uint16_t(channels));
    put32(out, std::uint32_t(rate));
    put32(out, std::uint32_t(rate * channels * 2));
    put16(out, std::uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    // Every channel gets the same sample. The cast through int16_t keeps the bit pattern of the
    // negative half of the wave, and the peak of 3000 is under a tenth of full scale.
    for (std::uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            put16(out, std::uint16_t(std::int16_t(3000 * std::sin(f * 0.2))));
}

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

class AudioTest : public ::testing::Test {
  protected:
    // The process id and the test's name are part of the folder's name, so tests running side by
    // side do not delete each other's files. No Runtime is started here, which lets a test add
    // files or set the environment first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("vorrelle_audio_" + std::to_string(getpid()) + "_" +
                                            info->test_suite_name() + "_" + info->name());
        fs::create_directories(dir_ / "sounds");
        fs::create_directories(dir_ / "scenes");
        writeWav(dir_ / "sounds/beep.wav", 1, 8000, 0.5);
        writeWav(dir_ / "sounds/music.wav", 2, 8000, 1.0);
        std::ofstream(dir_ / "sounds/broken.wav") << "not a sound at all";
    }
    // The Runtime goes before the folder that is its asset root. A test that never started one is
    // fine, as resetting an empty pointer does nothing.
    void TearDown() override {
        rt_.reset();
        fs::remove_all(dir_);
    }

    // Starts the Runtime with the test's folder as its only asset root. The fixture owns it, and a
    // second call would replace it, leaving earlier references to its objects dangling.
    Runtime& runtime(bool headless = true) {
        RuntimeOptions o;
        o.headless = headless;
        o.assetRoots = {dir_.string()};
        rt_ = std::make_unique<Runtime>(o);
        return *rt_;
    }
    Audio& audio() { return *rt_->world().module<Audio>(); }
    // Makes an object with a source holding the half-second mono beep, but does not play it. The
    // world owns the source, so the reference is good only until the object is destroyed or the
    // Runtime ends.
    AudioSource& emitter(const std::string& name, const Vec3& at = Vec3(0)) {
        GameObject& o = rt_->world().createObject(name);
        o.transform().setPosition(at);
        auto& s = o.addComponent<AudioSource>();
        s.clip = AudioClip::load("sounds/beep.wav");
        return s;
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the test goes on to load the scene by the same name.
    void writeScene(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "scenes" / (name + ".json")) << text;
    }

    fs::path dir_;
    std::unique_ptr<Runtime> rt_;
};

TEST_F(AudioTest, ClipsDecodeAndAreSharedByName) {
    runtime();
    auto beep = AudioClip::load("sounds/beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->sampleRate(), 8000);
    EXPECT_DOUBLE_EQ(beep->length(), 0.5);
    EXPECT_EQ(AudioClip::load("sounds/beep.wav"), beep);
    auto music = AudioClip::load("sounds/music.wav");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_DOUBLE_EQ(music->length(), 1.0);

    // Decoded when first asked for, let go when a back end has its own copy, decoded again alike.
    EXPECT_EQ(AudioClip::loadedBytes(), 0u);
    // Copied, so there is something to compare with once the clip has released its own samples.
    const std::vector<std::int16_t> samples = music->samples();
    // Samples are counted over both channels: 2 * 8000 is 16000, which at two bytes each makes
    // 32000 loaded bytes.
    EXPECT_EQ(samples.size(), 2u * 8000);
    EXPECT_EQ(AudioClip::loadedBytes(), samples.size() * 2);
    music->releaseSamples();
    EXPECT_EQ(AudioClip::loadedBytes(), 0u);
    EXPECT_EQ(music->samples(), samples);
    // Gone from the disk since: no samples, a warning, and the clip's length as it was.
    music->releaseSamples();
    fs::remove(dir_ / "sounds/music.wav");
    EXPECT_TRUE(music->samples().empty());
    EXPECT_DOUBLE_EQ(music->length(), 1.0);

    std::string error;
    EXPECT_FALSE(AudioClip::load("sounds/none.wav", &error));
    EXPECT_EQ(error, "missing sound clip \"sounds/none.wav\"");
    EXPECT_FALSE(AudioClip::load("sounds/broken.wav", &error));
    // Only the start of the message is looked for, so the text may go on after it.
    EXPECT_NE(error.find("sound clip \"sounds/broken.wav\" is not a readable sound file"),
              std::string::npos)
        << error;
}

TEST_F(AudioTest, SceneFilesNameClipsAndReportBadOnes) {
    runtime();
    SceneBuilder builder(rt_->world());
    auto ok = builder.buildFromText(
        R"({"objects": [{"name": "Jukebox", "components": [
             {"type": "ClipList", "clips": ["sounds/beep.wav", "sounds/music.wav"]},
             {"type": "AudioSource", "clip": null}]}]})",
        "scenes/Good.json");
    ASSERT_TRUE(ok) << builder.lastError();
    auto* list = ok->objects[0]->getComponent<ClipList>();
    ASSERT_EQ(list->clips.size(), 2u);
    EXPECT_EQ(list->clips[1]->name(), "sounds/music.wav");

    // Each field is the inside of one component's braces, and expected is a part of the message.
    // The first case spells out file and object too. Items of a list count from 0, so "item 1" is
    // the second clip.
    const struct {
        const char* field;
        const char* expected;
    } cases[] = {
        {R"("type": "AudioSource", "clip": "sounds/none.wav")",
         "scenes/Bad.json: object \"Speaker\": field \"AudioSource.clip\": missing sound clip "
         "\"sounds/none.wav\""},
        {R"("type": "AudioSource", "clip": 4)",
         "field \"AudioSource.clip\": expected a sound clip path, got a number"},
        {R"("type": "ClipList", "clips": ["sounds/beep.wav", "sounds/broken.wav"])",
         "field \"ClipList.clips\": item 1: sound clip \"sounds/broken.wav\" is not a readable "
         "sound file"},
    };
    for (const auto& c : cases) {
        // The tail closes the component, the component list, the object, the object list and the
        // scene, in that order.
        const std::string text =
            std::string(R"({"objects": [{"name": "Speaker", "components": [{)") + c.field + "}]}]}";
        EXPECT_FALSE(builder.buildFromText(text, "scenes/Bad.json"));
        EXPECT_NE(builder.lastError().find(c.expected), std::string::npos) << builder.lastError();
    }
}

TEST_F(AudioTest, SceneEmitterPlaysOnAwakeAndClampsItsVolume) {
    runtime();
    writeScene("Room", R"({"objects": [{"name": "Radio", "position": [3, 0, 0], "components": [
        {"type": "AudioSource", "clip": "sounds/beep.wav", "volume": 3, "pitch": 1.5,
         "loop": true, "playOnAwake": true}]}]})");
    // No step is run before the checks, so a source with playOnAwake must already be playing when
    // loadScene returns.
    ASSERT_TRUE(rt_->loadScene("Room"));
    auto* radio = rt_->world().findPath("Radio")->getComponent<AudioSource>();
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_FLOAT_EQ(radio->volume(), 1.0f);
    ASSERT_EQ(audio().playLog().size(), 1u);
    const PlayRecord& r = audio().playLog()[0];
    EXPECT_EQ(r.clip, "sounds/beep.wav");
    EXPECT_EQ(r.source, "Radio");
    EXPECT_EQ(r.kind, PlayKind::Play);
    EXPECT_FLOAT_EQ(r.volume, 1.0f);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    expectNear(r.position, {3, 0, 0});

    // Emitter and global volume keep to the same range of 0 to 1: -0.5 becomes 0, 0.25 stays and 7
    // becomes 1.
    for (auto [set, want] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {7.0f, 1.0f}}) {
        radio->setVolume(set);
        EXPECT_FLOAT_EQ(radio->volume(), want);
        audio().setVolume(set);
        EXPECT_FLOAT_EQ(audio().volume(), want);
    }
    EXPECT_TRUE(callOp(*radio, "stop"));
    EXPECT_FALSE(radio->isPlaying());
    EXPECT_TRUE(callOp(*radio, "play"));
    EXPECT_TRUE(radio->isPlaying());
    // Stopping adds no record; the two are the play on awake and the play called by name.
    EXPECT_EQ(audio().playLog().size(), 2u);
}

TEST_F(AudioTest, OneShotsOverlapAndFollowTheirEmitter) {
    runtime();
    AudioSource& door = emitter("Door", {1, 2, 3});
    // The emitter's volume multiplies that of the one-shot, so each record below shows 0.5 * 0.5 =
    // 0.25.
    door.setVolume(0.5f);
    auto slam = AudioClip::load("sounds/beep.wav");
    door.playOneShot(slam, 0.5f);
    door.playOneShot(slam, 0.5f);
    door.playOneShot(nullptr);  // an empty clip plays nothing
    ASSERT_EQ(audio().playLog().size(), 2u);
    for (const PlayRecord& r : audio().playLog()) {
        EXPECT_EQ(r.kind, PlayKind::OneShot);
        EXPECT_EQ(r.source, "Door");
        EXPECT_FLOAT_EQ(r.volume, 0.25f);
    }
    EXPECT_EQ(audio().voiceCount(), 2u);
    EXPECT_FALSE(door.isPlaying());  // one-shots are not the emitter's own clip

    // Voices that are already sounding take up the new position on the next step.
    door.transform().setPosition({5, 0, 0});
    rt_->step();
    for (const VoiceInfo& v : audio().voices()) expectNear(v.settings.position, {5, 0, 0});
    // With the step above, about 0.42 of the clip's 0.5 seconds have passed after this run, and
    // about 0.52 after the next, so both voices end in between.
    rt_->runFor(0.4);
    EXPECT_EQ(audio().voiceCount(), 2u);
    rt_->runFor(0.1);
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioTest, PlayAtPointOutlivesItsCallerWhileOneShotsDie) {
    runtime();
    AudioSource& trigger = emitter("Trigger", {4, 0, 0});
    trigger.playOneShot(trigger.clip);
    rt_->runFor(0.1);
    audio().playClipAtPoint(trigger.clip, trigger.transform().position(), 0.8f);
    // The one-shot is little more than 0.1 seconds into its half second when the step removes its
    // object, so it is the removal that ends it and not its length.
    destroy(trigger.gameObject());
    rt_->step();
    ASSERT_EQ(audio().voiceCount(), 1u);
    const VoiceInfo v = audio().voices()[0];
    EXPECT_EQ(v.kind, PlayKind::AtPoint);
    EXPECT_TRUE(v.settings.positional);
    expectNear(v.settings.position, {4, 0, 0});
    const PlayRecord& r = audio().playLog().back();
    EXPECT_EQ(r.kind, PlayKind::AtPoint);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_NEAR(r.time, 0.1, 1e-6);

    // The step after destroy() already played 1/60 of a second. These 28 steps bring the sound to
    // 29/60, just short of its half second, and the single step after them completes it.
    rt_->runFor(0.5 - 2.0 / 60);
    EXPECT_EQ(audio().voiceCount(), 1u);
    rt_->step();
    EXPECT_EQ(audio().voiceCount(), 0u);

    // A new scene starts silent.
    audio().playClipAtPoint(AudioClip::load("sounds/beep.wav"), {0, 0, 0});
    writeScene("Next", R"({"objects": []})");
    // The sound started just above has not been stepped at all, so only the scene change can have
    // ended it.
    ASSERT_TRUE(rt_->loadScene("Next"));
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioTest, SingleAndLoopedPlaysEndAsTheirLengthAndPitchSay) {
    runtime();
    // The expected time is after * pitch, wrapped at the clip's 0.5 seconds when looping: 1.6
    // seconds at pitch 2 is 3.2, which leaves 0.2. A single play that reaches its end reports 0,
    // and reaching 0.5 exactly counts as the end.
    const struct {
        bool loop;
        float pitch;
        double after;
        bool playing;
        double time;
    } cases[] = {
        {false, 1.0f, 0.4, true, 0.4},   {false, 1.0f, 0.5, false, 0.0},
        {false, 2.0f, 0.25, false, 0.0}, {false, 0.5f, 0.9, true, 0.45},
        {true, 1.0f, 1.2, true, 0.2},    {true, 2.0f, 1.6, true, 0.2},
    };
    for (const auto& c : cases) {
        AudioSource& s = emitter("Emitter");
        s.loop = c.loop;
        s.pitch = c.pitch;
        s.play();
        rt_->runFor(c.after);
        EXPECT_EQ(s.isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.after;
        EXPECT_NEAR(s.time(), c.time, 1e-6) << c.loop << " " << c.pitch << " " << c.after;
        // Looped emitters never end by themselves, so each case removes its own before the next;
        // the voice count after the loop checks that nothing was left behind.
        destroy(s.gameObject());
        rt_->step();
    }
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioTest, PausedEmitterResumesWhereItWas) {
    runtime();
    AudioSource& s = emitter("Emitter");
    s.play();
    rt_->runFor(0.2);
    callOp(s, "pause");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Twice the clip's length passes, so a pause that let the position run on would show.
    rt_->runFor(1.0);
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    s.resume();
    rt_->runFor(0.2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-6);
    // 0.2 + 0.2 + 0.1 uses up the half second; the paused second is not counted.
    rt_->runFor(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, GlobalPauseHoldsEverySoundAndSoundsStartedMeanwhile) {
    runtime();
    AudioSource& s = emitter("Emitter");
    s.play();
    rt_->runFor(0.1);
    audio().setPaused(true);
    // Started during the pause, so it must wait at 0 and then run on together with the emitter,
    // which goes from 0.1 to 0.4 in the same 0.3 seconds.
    audio().playClipAtPoint(s.clip, {0, 0, 9});
    rt_->runFor(1.0);
    EXPECT_NEAR(s.time(), 0.1, 1e-6);
    EXPECT_TRUE(s.isPlaying());  // still its clip's turn; only the output is held
    for (const VoiceInfo& v : audio().voices()) EXPECT_TRUE(v.paused);
    EXPECT_EQ(audio().voices()[1].time, 0.0);

    // An emitter paused on its own stays paused when the global pause lifts.
    AudioSource& held = emitter("Held");
    held.play();
    held.pause();
    audio().setPaused(false);
    rt_->runFor(0.3);
    EXPECT_NEAR(s.time(), 0.4, 1e-6);
    EXPECT_NEAR(audio().voices()[1].time, 0.3, 1e-6);
    EXPECT_TRUE(held.isPaused());
    EXPECT_EQ(held.time(), 0.0);
}

TEST_F(AudioTest, ListenerAndBlendDecideWhereASoundIsHeard) {
    runtime();
    GameObject& camera = rt_->world().createObject("Main Camera");
    camera.addComponent<AudioListener>();
    camera.transform().setPosition({0, 0, -10});
    AudioSource& s = emitter("Emitter", {0, 0, 10});
    s.loop = true;
    s.play();
    AudioSource& radio = emitter("Radio", {0, 0, 10});
    radio.clip = AudioClip::load("sounds/music.wav");
    radio.play();
    rt_->step();
    expectNear(audio().listenerPosition(), {0, 0, -10});
    // The blend moves the sound from the listener at z -10 towards the emitter at z 10: half way
    // is -10 + 0.5 * 20 = 0. At 0 it lies on the listener and is no longer positional.
    const struct {
        float blend;
        bool positional;
        Vec3 at;
    } cases[] = {{1.0f, true, {0, 0, 10}}, {0.5f, true, {0, 0, 0}}, {0.0f, false, {0, 0, -10}}};
    for (const auto& c : cases) {
        s.spatialBlend = c.blend;
        rt_->step();
        const VoiceInfo v = audio().voices()[0];
        EXPECT_EQ(v.settings.positional, c.positional) << c.blend;
        expectNear(v.settings.position, c.at);
    }
    EXPECT_FALSE(audio().voices()[1].settings.positional);  // stereo clips are flat
    // Changing the clip ends the old sound.
    radio.clip = s.clip;
    rt_->step();
    EXPECT_FALSE(radio.isPlaying());
}

// OpenAL Soft's "null" output mixes in real time without a sound card.
TEST_F(AudioTest, OpenALOutputPlaysPausesAndEnds) {
    // Must be set before the Runtime opens the output, since OpenAL Soft reads it when it starts
    // up.
    setenv("ALSOFT_DRIVERS", "null", 1);
    writeWav(dir_ / "sounds/tick.wav", 1, 22050, 0.1);
    // Captures from before the Runtime starts, so that the warning count at the end covers opening
    // the output as well.
    LogCapture log;
    runtime(false);
    NEED_AUDIO(std::string(audio().backendName()) == "openal", "no OpenAL output available");
    // Playback follows the device's clock here and not the stepped time, so this steps and sleeps
    // until the condition holds or three real seconds are over. The condition is asked once more
    // at the end, which gives the result.
    auto waitFor = [&](auto pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            rt_->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pred();
    };
    GameObject& camera = rt_->world().createObject("Main Camera");
    camera.addComponent<AudioListener>();
    AudioSource& hum = emitter("Hum", {2, 0, 3});
    hum.loop = true;
    hum.play();
    audio().playClipAtPoint(AudioClip::load("sounds/music.wav"), {0, 0, 5});
    EXPECT_TRUE(waitFor([&] { return hum.time() > 0.05; }));
    hum.pause();
    const double held = hum.time();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rt_->step();
    EXPECT_EQ(hum.time(), held);
    hum.resume();
    // Tests for a different time and not a later one, because the looping hum may have wrapped
    // round to a smaller value.
    EXPECT_TRUE(waitFor([&] { return hum.time() != held; }));
    audio().setVolume(0.5f);
    audio().setPaused(true);
    audio().setPaused(false);

    AudioSource& tick = emitter("Tick");
    tick.clip = AudioClip::load("sounds/tick.wav");
    // At double pitch the 0.1 second clip lasts about 0.05 seconds, well within the wait.
    tick.pitch = 2.0f;
    tick.play();
    EXPECT_TRUE(tick.isPlaying());
    EXPECT_TRUE(waitFor([&] { return !tick.isPlaying(); }));
    EXPECT_EQ(log.warningCount(), 0);
}

}  // namespace

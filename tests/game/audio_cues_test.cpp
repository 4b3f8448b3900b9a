/*
 * Checks the sound components through what the audio engine records: its play log, its count of
 * live voices and the state of the emitters. Two generated clips, one of 1 second and one of 4,
 * give the timings to measure against. Objects that begin to play when activated are built
 * inactive, filled in and then switched on.
 */
#include <gtest/gtest.h>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicManager.h"
#include "game/audio/PlayMusic.h"
#include "game/audio/PlaySounds.h"
#include "game/audio/StopAllSound.h"

using namespace engine;
using namespace game;

namespace {
struct AudioCues : ::testing::Test {
    testsupport::TempAssets assets{"cues"};
    std::string slam = assets.wav("slam", 1.0);
    std::string drone = assets.wav("drone", 4.0);
    // Declared between the clips and the audio reference: the files are written before the runtime
    // is built, and Audio::current() is read only after it.
    Runtime rt{assets.options()};
    Audio& audio = *Audio::current();
};
}  // namespace

TEST_F(AudioCues, CuesOverlapAndOutliveTheirHolder) {
    GameObject& holder = rt.world().createObject("Sounds");
    holder.transform().setPosition({3, 0, 1});
    auto& sounds = holder.addComponent<PlaySounds>();
    sounds.doorSlam = AudioClip::load(slam);
    sounds.slamDoor();
    sounds.slamDoor();
    sounds.vorrelleScream();  // empty clip: nothing
    // The holder goes before a single frame has run, so both cues have to live on without it.
    destroy(holder);
    rt.step();
    ASSERT_EQ(audio.playLog().size(), 2u);
    EXPECT_EQ(audio.playLog()[0].kind, PlayKind::AtPoint);
    EXPECT_EQ(audio.playLog()[0].position, Vec3(3, 0, 1));
    EXPECT_EQ(audio.voiceCount(), 2u);
    rt.runFor(0.5);
    EXPECT_EQ(audio.voiceCount(), 2u);  // still heard after the holder is gone
    // With the first step this makes about 1.12 s, past the end of the 1 s clip.
    rt.runFor(0.6);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioCues, TensionSoundRisesInTwoAndAHalfSecondsAndSinksInTen) {
    GameObject& screen = rt.world().createObject("ScreenSound");
    screen.setActive(false);
    auto& emitter = screen.addComponent<AudioSource>();
    emitter.clip = AudioClip::load(drone);
    emitter.loop = true;
    emitter.setVolume(0);
    auto& music = screen.addComponent<PlayMusic>();
    screen.setActive(true);
    EXPECT_TRUE(emitter.isPlaying());
    // fadeUp moves the volume one frame's worth per call, so something has to call it every frame.
    // 2.5 s at 60 frames a second is 150 calls: after 149 the volume is still below 1.
    struct Driver : Component {
        PlayMusic* m;
        bool up = true;
        void update() override {
            if (up) m->fadeUp();
        }
    };
    auto& d = rt.world().createObject().addComponent<Driver>();
    d.m = &music;
    for (int i = 0; i < 149; ++i) rt.step();
    EXPECT_LT(emitter.volume(), 1.0f);
    rt.step();
    EXPECT_NEAR(emitter.volume(), 1.0f, 1e-4);
    d.up = false;
    // One call is enough here, as the fade down runs on by itself: 5 of its 10 seconds leave the
    // volume near 0.5.
    music.fadeDown();
    rt.runFor(5.0);
    EXPECT_NEAR(emitter.volume(), 0.5f, 0.01);
    EXPECT_TRUE(music.fading);
    music.fadeUp();  // stops the fade at once
    EXPECT_FALSE(music.fading);
    music.fadeDown();
    // The fade restarts from about 0.5, not from 1, so it needs just over 5 s to reach 0.
    rt.runFor(5.1);
    EXPECT_EQ(emitter.volume(), 0.0f);
    EXPECT_FALSE(music.fading);
}

TEST_F(AudioCues, MusicManagerWarnsWithFewerThanFourTracks) {
    // 0 has nothing to play, 3 is the largest count that still warns yet plays, and 4 is the first
    // without a warning.
    for (size_t tracks : {0u, 3u, 4u}) {
        LogCapture log;
        GameObject& o = rt.world().createObject("Music");
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        auto& m = o.addComponent<MusicManager>();
        for (size_t i = 0; i < tracks; ++i) m.musicClips.push_back(AudioClip::load(drone));
        o.setActive(true);
        EXPECT_EQ(log.count("Need 4 Music Tracks in the Inspector"), tracks <= 3 ? 1 : 0);
        EXPECT_EQ(s.isPlaying(), tracks > 0);
        EXPECT_EQ(s.loop, tracks > 0);
        m.PlayMusicTrack(7);  // out of range: stopped
        EXPECT_FALSE(s.isPlaying());
        destroy(o);
        rt.step();
    }
}

TEST_F(AudioCues, StopAllSoundHoldsNewCuesSilent) {
    auto& stop = rt.world().createObject("Stop").addComponent<StopAllSound>();
    stop.stopSounds();
    EXPECT_TRUE(audio.paused());
    stop.startSounds();
    EXPECT_FALSE(audio.paused());
}

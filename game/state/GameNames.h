/*
 * Gathers string constants in one namespace per kind, so that components refer to a name instead
 * of repeating its spelling. The texts are matched against stored preferences and scene data, so
 * changing one here means changing its counterpart as well. They are plain character pointers:
 * comparing two with == compares addresses, not text.
 */
#pragma once
// The names every scene and component agree on: preference keys, scene names, tags, object
// names and shared clip names.
namespace game {

namespace prefkeys {
// Renaming a key leaves the value saved under the old name unread.
inline constexpr const char* stcPoints = "stcPoints";        // points balance
inline constexpr const char* lv2Unlocked = "lv2Unlocked";    // 1 = level 2 bought
inline constexpr const char* lv3Unlocked = "lv3Unlocked";    // 1 = level 3 bought
inline constexpr const char* GDPRoption = "GDPRoption";      // 1 = consent question answered
// Written by saveSensitivityData::SaveData and, when it is 0, set to 150 by SensitivitySlider;
// gameController loads it into the holder.
inline constexpr const char* SensSlideData = "SensSlideData";  // saved look sensitivity; 0 = not saved
// Separate from SensSlideData: SensSlider reads and writes only this key, so the two sliders can
// start from different values.
inline constexpr const char* slideData = "slideData";        // immediate-mode slider start; 0 = not saved
}  // namespace prefkeys

namespace scenes {
// Menu and MainMenu are two different names and not interchangeable.
inline constexpr const char* Menu = "Menu";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Level1 = "Level1";
inline constexpr const char* Level2 = "Level2";
inline constexpr const char* Level3 = "Level3";
inline constexpr const char* Warehouse = "Warehouse";
inline constexpr const char* Hotel = "Hotel";
inline constexpr const char* Farm = "Farm";
inline constexpr const char* Forest = "Forest";
}  // namespace scenes

namespace tags {
// Player and Terrain also occur under objects with the same text; there they name an object, here
// a tag.
inline constexpr const char* Player = "Player";
inline constexpr const char* Terrain = "Terrain";
inline constexpr const char* vorrelle = "vorrelle";
inline constexpr const char* monsterHand = "monsterHand";
inline constexpr const char* flyHead = "flyHead";
// ChangeScene reacts to colliders with this tag.
inline constexpr const char* TheEnd = "TheEnd";
inline constexpr const char* key = "key";
inline constexpr const char* book = "book";
inline constexpr const char* door = "door";
inline constexpr const char* cellardoor = "cellardoor";
inline constexpr const char* doorlocked = "doorlocked";
inline constexpr const char* prisondoorlocked = "prisondoorlocked";
inline constexpr const char* steeldoorlocked = "steeldoorlocked";
inline constexpr const char* findoorlocked = "findoorlocked";
inline constexpr const char* headdoor = "headdoor";
inline constexpr const char* gardeH = "gardeH";
inline constexpr const char* gardeV = "gardeV";
inline constexpr const char* Gate = "Gate";
inline constexpr const char* girlhang = "girlhang";
inline constexpr const char* femaletrigger = "femaletrigger";
inline constexpr const char* cattrigger = "cattrigger";
// MoveObjectTest plays its clip only on objects with this tag.
inline constexpr const char* kloss = "kloss";
inline constexpr const char* Untagged = "Untagged";
}  // namespace tags

namespace objects {
inline constexpr const char* Player = "Player";
// The text contains a space, unlike the constant's name.
inline constexpr const char* MainCamera = "Main Camera";
inline constexpr const char* LookAt = "LookAt";
inline constexpr const char* PlayerSpawn = "PlayerSpawn";
inline constexpr const char* House = "House";
inline constexpr const char* Terrain = "Terrain";
inline constexpr const char* Trappa = "Trappa";
inline constexpr const char* golem = "golem";
inline constexpr const char* StaticObject = "StaticObject";
inline constexpr const char* BtnMainMenu = "BtnMainMenu";
inline constexpr const char* BtnOptions = "BtnOptions";
inline constexpr const char* BtnQuit = "BtnQuit";
inline constexpr const char* Title = "Title";
}  // namespace objects

namespace clips {
inline constexpr const char* HeadBobAnimation = "HeadBobAnimation";
}

}  // namespace game

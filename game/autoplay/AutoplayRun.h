#pragma once
// The game's command-line options for playing by itself:
//
//   --autoplay                 start at the menu, answer the consent question, choose the level
//                              and difficulty, play, print one line per event and a summary,
//                              and end: status 0 after a win, 1 after a death, 3 when it gave up
//   --level NAME               Level1 (default), Level2 or Level3
//   --difficulty D             easy, medium (default) or hard
//   --events                   print the same event lines for a run played by an input script
//                              (a replay), ending as an autoplayed run ends
//   --autoplay-trials N        N seeds of every level and difficulty (or those given) back to
//                              back, and a table of win rates, times and health lost
//   --jobs N                   trials played side by side (default 4)
//
// In a window the autoplayer is a demo: the first touch, key, click or stick of a person
// hands the game over to them.
#include "engine/app/Application.h"

namespace game {

engine::GameOptions autoplayOptions();

}  // namespace game

/*
 * Hands control to the engine, whose result becomes the exit code.
 */
#include "engine/app/Application.h"
#include "game/autoplay/AutoplayRun.h"

int main(int argc, char** argv) {
    return engine::runApplication(argc, argv,
                                  {"Vorrelle", "Vorrelle", "Menu", game::autoplayOptions()});
}

/*
 * Hands control to the engine and returns its result as the exit code.
 */
#include "engine/app/Application.h"

int main(int argc, char** argv) {
    return engine::runApplication(argc, argv, {"Vorrelle", "Vorrelle", "Menu"});
}

// The table of assets: each recipe turns a seeded generator into a finished buffer.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"
#include "image.h"
#include "rng.h"

namespace assetgen::recipes {

struct SoundRecipe {
    std::string name;
    std::function<dsp::Signal(Rng&)> make;
    bool loop = false;
};

struct TextureRecipe {
    std::string name;
    std::function<img::Canvas(Rng&)> make;
    int channels = 4;
    std::array<int, 4> border{};  // nine-slice border: left, bottom, right, top pixels
};

void addFoley(std::vector<SoundRecipe>& out);
void addVoices(std::vector<SoundRecipe>& out);
void addTones(std::vector<SoundRecipe>& out);
void addMusic(std::vector<SoundRecipe>& out);
void addPrisonSounds(std::vector<SoundRecipe>& out);
void addVaultSounds(std::vector<SoundRecipe>& out);

void addSurfaces(std::vector<TextureRecipe>& out);
void addFigures(std::vector<TextureRecipe>& out);
void addInterface(std::vector<TextureRecipe>& out);
void addPrisonSurfaces(std::vector<TextureRecipe>& out);
void addVault(std::vector<TextureRecipe>& out);

}  // namespace assetgen::recipes

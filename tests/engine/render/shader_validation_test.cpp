// Every shader program the renderer can build passes the reference GLSL compiler both as
// GLSL ES 3.00 (phones) and as GLSL 3.30 core (desktops), vertex and fragment stage linked
// together, so that a construct one of the two languages lacks fails here and not on a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Shaders.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Checked {
    bool ok = false;
    std::string output;
};

class Validator : public testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("vorrelle-shaders-" + std::to_string(::getpid()));
    void SetUp() override {
        if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
            FAIL() << "glslangValidator is missing (Debian package glslang-tools, in packages.txt)";
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Checked check(const std::string& name, const std::string& vertex, const std::string& fragment,
                  bool es) {
        const std::string base = (dir / (name + (es ? "-es" : "-core"))).string();
        std::ofstream(base + ".vert") << shaders::withHeader(vertex, es);
        std::ofstream(base + ".frag") << shaders::withHeader(fragment, es);
        const std::string cmd = "glslangValidator -l '" + base + ".vert' '" + base + ".frag' 2>&1";
        Checked c;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return c;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) c.output.append(buf.data(), n);
        c.ok = ::pclose(p) == 0;
        return c;
    }
};

}  // namespace

TEST_F(Validator, EveryProgramIsValidGlslEs300AndGlsl330) {
    const auto programs = shaders::allPrograms();
    EXPECT_GE(programs.size(),
              std::size(shaders::kPointVariants) * std::size(shaders::kSpotVariants));
    for (const auto& p : programs)
        for (const bool es : {true, false}) {
            const Checked c = check(p.name, p.vertex, p.fragment, es);
            EXPECT_TRUE(c.ok) << p.name << (es ? " as GLSL ES 3.00" : " as GLSL 3.30") << ":\n"
                              << c.output;
        }
}

TEST_F(Validator, RefusesWhatOnlyDesktopGlAllows) {
    // An int taken as a float: fine in GLSL 3.30, an error in GLSL ES 3.00.
    const std::string fragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { float f = 1; fragColor = vec4(f); }
)";
    const std::string vertex = "void main() { gl_Position = vec4(0.0); }\n";
    EXPECT_TRUE(check("desktop-only", vertex, fragment, false).ok);
    EXPECT_FALSE(check("desktop-only", vertex, fragment, true).ok);
}

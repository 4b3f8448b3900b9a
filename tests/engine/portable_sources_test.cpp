// The scene layer, the core and the game port to a phone unchanged: they open no file but
// through engine::Assets (SDL RWops, which also reads the app's package) and engine/platform,
// and use no desktop-only header or call. Each use found is reported as file:line and the call.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Headers a phone build lacks or that mean direct file and process access.
const std::regex kHeader(R"(^\s*#\s*include\s*<(unistd\.h|fcntl\.h|dirent\.h|sys/[^>]+|X11/[^>]+|GL/glx\.h|windows\.h)>)");
// C and C++ file streams and POSIX file and process calls. Names that are also ordinary
// member names (read, write, open, close, stat) count only when called as globals (::read,
// not Type::read).
const std::regex kCall(
    R"((^|[^\w.>:]|std::|::)(fopen|freopen|fdopen|fread|fwrite|fclose|fseek|fseeko|ftell|ftello|fgets|fgetc|fputc|fscanf|fileno|tmpfile|tmpnam|popen|pclose|opendir|readdir|closedir|mkstemp|mkostemp|mkdtemp|fsync|fdatasync|lseek|ftruncate|fork|execv|execvp|waitpid|pipe)\s*\()"
    R"(|(^|[^\w>:])::(open|openat|read|write|close|stat|lstat|fstat|access|unlink|mkdir|rmdir|wait|dup2?|chdir|getcwd|realpath)\s*\()"
    R"(|\b(std::)?(ifstream|ofstream|fstream)\b)");

// Comments and string literals blanked, so that words in them never count.
std::string codeOnly(const std::string& line, bool& inBlock) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "//") == 0) break;
        if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            continue;
        }
        if (line[i] == '"' || line[i] == '\'') {
            const char q = line[i];
            out += q;
            for (++i; i < line.size() && line[i] != q; ++i)
                if (line[i] == '\\') ++i;
            out += q;
            continue;
        }
        out += line[i];
    }
    return out;
}

// "file:line: call" for every desktop-only use in the text.
std::vector<std::string> scan(const std::string& name, std::istream& in) {
    std::vector<std::string> found;
    std::string line;
    bool inBlock = false;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, kHeader)) {
            found.push_back(name + ":" + std::to_string(n) + ": #include <" + m[1].str() + ">");
            continue;
        }
        const std::string code = codeOnly(line, inBlock);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), kCall); it != std::sregex_iterator(); ++it) {
            std::string call = (*it)[0].str();
            while (!call.empty() && !(std::isalnum(static_cast<unsigned char>(call[0])) || call[0] == ':'))
                call.erase(0, 1);
            found.push_back(name + ":" + std::to_string(n) + ": " + call);
        }
    }
    return found;
}

std::vector<std::string> scanText(const std::string& text) {
    std::istringstream in(text);
    return scan("x.cpp", in);
}

}  // namespace

TEST(PortableSources, TheCheckFindsDesktopCallsAndPassesOrdinaryCode) {
    const struct {
        const char* code;
        const char* found;  // empty: nothing
    } cases[] = {
        {"#include <unistd.h>", "x.cpp:1: #include <unistd.h>"},
        {"  #include <sys/stat.h>", "x.cpp:1: #include <sys/stat.h>"},
        {"#include <X11/Xlib.h>", "x.cpp:1: #include <X11/Xlib.h>"},
        {"FILE* f = fopen(p, \"rb\");", "x.cpp:1: fopen("},
        {"auto f = std::fopen(p, \"rb\");", "x.cpp:1: std::fopen("},
        {"n = ::read(fd, b, 4);", "x.cpp:1: ::read("},
        {"if (::stat(p, &st) != 0) {}", "x.cpp:1: ::stat("},
        {"std::ifstream in(path);", "x.cpp:1: std::ifstream"},
        {"pid_t p = fork();", "x.cpp:1: fork("},
        {"int fd = mkstemp(name);", "x.cpp:1: mkstemp("},
        // Members and words that only look like the calls.
        {"FieldTraits<T>::read(j, v, ctx);", ""},
        {"static void read(const Json& j);", ""},
        {"stream.write(data);", ""},
        {"rw->close(rw);", ""},
        {"door.open();", ""},
        {"Log::info(\"fopen(x) is not used\");", ""},
        {"x = 1;  // ::read() is not called here", ""},
        {"/* fopen( */ y = 2;", ""},
        {"#include <cstdio>", ""},
        {"auto rw = SDL_RWFromFile(p, \"rb\");", ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = scanText(c.code);
        if (*c.found) {
            ASSERT_EQ(found.size(), 1u) << c.code;
            EXPECT_EQ(found[0], c.found) << c.code;
        } else {
            EXPECT_TRUE(found.empty()) << c.code << " gave " << found[0];
        }
    }
    // A block comment spans lines; the line numbers are the file's.
    EXPECT_EQ(scanText("/*\nfopen(\n*/\nint a;\n::close(fd);"), std::vector<std::string>{"x.cpp:5: ::close("});
}

TEST(PortableSources, SceneCoreAndGameUseNoDesktopOnlyCall) {
    const fs::path top(VORRELLE_SOURCE_DIR);
    std::vector<std::string> found;
    size_t files = 0;
    for (const char* dir : {"engine/scene", "engine/core", "game"}) {
        ASSERT_TRUE(fs::is_directory(top / dir)) << (top / dir);
        for (const auto& e : fs::recursive_directory_iterator(top / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path());
            ++files;
            for (std::string& f : scan(fs::relative(e.path(), top).string(), in)) found.push_back(std::move(f));
        }
    }
    EXPECT_GT(files, 50u);
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "desktop-only calls outside the desktop runner (read files through "
                                  "engine::Assets, write them through engine/platform):"
                               << list;
}

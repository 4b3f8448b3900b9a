// vorrelle-pack ARCHIVE.zip FOLDER...: packs the files of the folders into one zip archive,
// the asset names being their paths below their folder. A name already taken by an earlier
// folder is skipped (the authored assets come first, as the game looks them up). The archive
// is the same for the same files: entries in name order, each with a fixed time stamp.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vorrelle-pack ARCHIVE.zip FOLDER...\n");
        return 2;
    }
    const std::string out = argv[1];
    std::map<std::string, fs::path> files;  // asset name → file
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (!fs::is_directory(argv[i], ec)) continue;  // a tree without generated assets
        for (const auto& e : fs::recursive_directory_iterator(argv[i])) {
            if (!e.is_regular_file()) continue;
            const std::string name = fs::relative(e.path(), argv[i]).generic_string();
            files.emplace(name, e.path());
        }
    }
    const std::string tmp = out + ".part";
    std::remove(tmp.c_str());
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        std::fprintf(stderr, "vorrelle-pack: cannot create %s: %s\n", tmp.c_str(),
                     zip_error_strerror(&e));
        zip_error_fini(&e);
        return 1;
    }
    constexpr time_t kStamp = 946684800;  // 2000-01-01
    for (const auto& [name, path] : files) {
        zip_source_t* src = zip_source_file(z, path.c_str(), 0, -1);
        const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            std::fprintf(stderr, "vorrelle-pack: cannot add %s: %s\n", path.c_str(),
                         zip_strerror(z));
            zip_discard(z);
            return 1;
        }
        // PNG is compressed already.
        const bool stored = path.extension() == ".png";
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), kStamp, 0);
    }
    if (zip_close(z) != 0) {
        std::fprintf(stderr, "vorrelle-pack: cannot write %s: %s\n", tmp.c_str(), zip_strerror(z));
        zip_discard(z);
        return 1;
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "vorrelle-pack: cannot write %s: %s\n", out.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::printf("Packed %zu assets into %s\n", files.size(), out.c_str());
    return 0;
}

/*
 * Opens a zip archive through SDL streams and hands out its entries as further SDL streams.
 * AssetPack::open wraps one SDL stream in a Source, gives libzip Source::call to read it by, and
 * gathers the entry names. openEntry then pairs a libzip file handle with the entry callbacks, so
 * a read on the returned stream goes through zip_fread down to Source::call. The entries share the
 * archive's stream and zip handle, so the pack must outlive the streams it hands out.
 */
#include "engine/core/AssetPack.h"

#include <SDL_rwops.h>
#include <zip.h>

#include <filesystem>

#include "engine/platform/Files.h"

namespace engine {

// libzip reads the archive through this, from an SDL stream.
struct AssetPack::Source {
    SDL_RWops* rw = nullptr;
    Sint64 size = 0;
    zip_error_t error{};

    ~Source() {
        if (rw) SDL_RWclose(rw);
        zip_error_fini(&error);
    }

    // Failures return -1 with the cause left in s->error; libzip then asks for it with
    // ZIP_SOURCE_ERROR.
    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        auto* s = static_cast<Source*>(state);
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                return SDL_RWseek(s->rw, 0, RW_SEEK_SET) < 0 ? fail(s, ZIP_ER_SEEK) : 0;
            case ZIP_SOURCE_READ: {
                const size_t n = SDL_RWread(s->rw, data, 1, static_cast<size_t>(length));
                return static_cast<zip_int64_t>(n);
            }
            // The stream stays open here because Source owns it and its destructor closes it; a
            // later open only has to rewind.
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                st->size = static_cast<zip_uint64_t>(s->size);
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&s->error, data, length);
            case ZIP_SOURCE_SEEK: {
                // Turns the seek request into an absolute offset: in a 1000-byte archive, -22 from
                // the end gives 978. A target outside the archive yields -1 with s->error already
                // set, so fail is not needed.
                const zip_int64_t at = zip_source_seek_compute_offset(SDL_RWtell(s->rw), s->size,
                                                                      data, length, &s->error);
                if (at < 0) return -1;
                return SDL_RWseek(s->rw, at, RW_SEEK_SET) < 0 ? fail(s, ZIP_ER_SEEK) : 0;
            }
            case ZIP_SOURCE_TELL:
                return SDL_RWtell(s->rw);
            case ZIP_SOURCE_SUPPORTS:
                // Seeking has to be among these, since a zip's directory lies at its end. No write
                // commands are listed, and -1 ends the list.
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                    ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                    ZIP_SOURCE_SUPPORTS, -1);
            default:
                return fail(s, ZIP_ER_OPNOTSUPP);
        }
    }
    static zip_int64_t fail(Source* s, int code) {
        zip_error_set(&s->error, code, 0);
        return -1;
    }
};

namespace {
// An entry as an SDL stream that reads forwards; its size is known, seeking is refused.
struct EntryStream {
    zip_file_t* file;
    Sint64 size;
};

Sint64 entrySize(SDL_RWops* rw) {
    return static_cast<EntryStream*>(rw->hidden.unknown.data1)->size;
}
Sint64 entrySeek(SDL_RWops*, Sint64, int) {
    return SDL_SetError("entries of an asset archive are read forwards");
}
size_t entryRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    auto* e = static_cast<EntryStream*>(rw->hidden.unknown.data1);
    if (size == 0 || count == 0) return 0;
    const zip_int64_t n = zip_fread(e->file, out, static_cast<zip_uint64_t>(size * count));
    if (n < 0) {
        SDL_SetError("%s", zip_file_strerror(e->file));
        return 0;
    }
    // SDL counts whole objects, libzip bytes: 20 bytes read with size 4 make 5. The zero test
    // above keeps this division defined.
    return static_cast<size_t>(n) / size;
}
size_t entryWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("asset archives are read-only");
    return 0;
}
int entryClose(SDL_RWops* rw) {
    auto* e = static_cast<EntryStream*>(rw->hidden.unknown.data1);
    zip_fclose(e->file);
    delete e;
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

std::unique_ptr<AssetPack> AssetPack::open(const std::string& file, std::string& error) {
    // The private constructor rules out std::make_unique. Each early return below destroys the
    // partly built pack, which works because zip_ is still null and Source checks rw.
    std::unique_ptr<AssetPack> pack(new AssetPack);
    pack->file_ = file;
    pack->source_ = std::make_unique<Source>();
    Source& src = *pack->source_;
    zip_error_init(&src.error);
    // A FIFO would hold the game forever, a device could be endless; an archive that is not on
    // disk may still be in the application package, which SDL reads.
    std::string why;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !platform::readablePath(file, why)) {
        error = "cannot open asset archive " + why;
        return nullptr;
    }
    src.rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!src.rw) {
        error = "cannot open asset archive " + file + ": " + SDL_GetError();
        return nullptr;
    }
    src.size = SDL_RWsize(src.rw);
    if (src.size < 0) {
        error = "cannot read asset archive " + file + ": " + SDL_GetError();
        return nullptr;
    }
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* zs = zip_source_function_create(&Source::call, &src, &err);
    if (zs) pack->zip_ = zip_open_from_source(zs, ZIP_RDONLY, &err);
    if (!pack->zip_) {
        error = "asset archive " + file +
                " cannot be read as a zip archive: " + zip_error_strerror(&err);
        // Only a successful zip_open_from_source takes over the source; after a failure it is
        // still ours to free.
        if (zs) zip_source_free(zs);
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    const zip_int64_t count = zip_get_num_entries(pack->zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name =
                zip_get_name(pack->zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS)) {
            const std::string n = name;
            // Directory entries such as "scenes/" are left out, so contains is true for files
            // only.
            if (!n.empty() && n.back() != '/') pack->names_.insert(n);
        }
    return pack;
}

AssetPack::~AssetPack() {
    // Runs before the members are destroyed, so source_ is still there when libzip lets go of its
    // source. Discarding closes without writing.
    if (zip_) zip_discard(zip_);
}

SDL_RWops* AssetPack::openEntry(const std::string& name) const {
    if (!contains(name)) return nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return nullptr;
    zip_file_t* f = zip_fopen(zip_, name.c_str(), 0);
    if (!f) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        zip_fclose(f);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = entrySize;
    rw->seek = entrySeek;
    rw->read = entryRead;
    rw->write = entryWrite;
    rw->close = entryClose;
    // From here entryClose is what releases f and the EntryStream.
    rw->hidden.unknown.data1 = new EntryStream{f, static_cast<Sint64>(st.size)};
    return rw;
}

}  // namespace engine

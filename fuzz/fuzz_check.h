// Shared by the fuzz targets: invariant checks that stop the run, and a scratch folder for
// targets that go through files.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mv::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

#define FUZZ_CHECK(cond) \
    ((cond) ? (void)0 : ::mv::fuzz::Fail(#cond, __FILE__, __LINE__))

// One folder per process under $TMPDIR, removed at exit.
inline const std::string& ScratchDir() {
    struct Scratch {
        std::string dir;
        Scratch() {
            const char* tmp = std::getenv("TMPDIR");
            dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/mvfuzzXXXXXX";
            if (::mkdtemp(dir.data()) == nullptr) {
                std::perror("mkdtemp");
                std::abort();
            }
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    return scratch.dir;
}

inline std::string ScratchPath(const char* name) { return ScratchDir() + "/" + name; }

// Writes the bytes to a scratch file (replacing it) and returns its path.
inline std::string WriteScratch(const char* name, const uint8_t* data, std::size_t size) {
    const std::string path = ScratchPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

}  // namespace mv::fuzz

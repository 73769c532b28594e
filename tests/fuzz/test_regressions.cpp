// Inputs the fuzz targets once failed on, kept in tests/data/fuzz/TARGET/: each is refused
// with its message. (The replay programs run the same files through the fuzz targets.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/errors.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> read{std::istreambuf_iterator<char>(in), {}};
    return {read.begin(), read.end()};  // exact size: a read past the end is caught
}

struct Kept {
    const char* file;  // under tests/data/fuzz
    const char* message;
};

const Kept kKept[] = {
    // Bit-field masks read 40 bytes into a header too short to hold them, past the file end.
    {"bmp/bitfield-header41-ends-early.bmp", "Unsupported bitmap header (size 41) for colour masks"},
    {"bmp/bitfield-header44-ends-early.bmp", "Unsupported bitmap header (size 44) for colour masks"},
    {"bmp/bitfield-header51-ends-early.bmp", "Unsupported bitmap header (size 51) for colour masks"},
    {"bmp/bitfield-header44-masks-past-header.bmp",
     "Unsupported bitmap header (size 44) for colour masks"},
    // 31 bytes declaring a progressive 23328 x 4097 picture: seconds of set-up under the
    // address checker before the missing table is noticed (the fuzz target skips such sizes).
    {"jpeg/progressive-95mp-undefined-table.jpg",
     "JPEG error: Quantization table 0x01 was not defined"},
};

template <class Decode>
std::string MessageOf(Decode decode) {
    try {
        decode();
        return "(accepted)";
    } catch (const mv::FormatError& e) {
        return e.what();
    }
}

TEST(FuzzRegressions, KeptInputsAreRefusedWithTheirMessage) {
    const fs::path root = FUZZ_DATA_DIR;
    std::set<std::string> listed;
    for (const Kept& k : kKept) {
        SCOPED_TRACE(k.file);
        listed.insert(k.file);
        const fs::path file = root / k.file;
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string target = fs::path(k.file).parent_path().string();
        const std::vector<uint8_t> b = Bytes(file);
        if (target == "bmp") {
            EXPECT_EQ(MessageOf([&] { mv::DecodeBmp(b.data(), b.size()); }), k.message);
            EXPECT_EQ(MessageOf([&] { mv::DecodeBmp24(b.data(), b.size()); }), k.message);
        } else if (target == "jpeg") {
            EXPECT_EQ(MessageOf([&] { mv::DecodeJpeg(b.data(), b.size()); }), k.message);
            EXPECT_EQ(MessageOf([&] { mv::DecodeJpeg32(b.data(), b.size()); }), k.message);
        } else {
            ADD_FAILURE() << "no decoder for " << target;
        }
    }
    // Decoder inputs kept without an expected message are a mistake.
    for (const char* target : {"bmp", "jpeg"}) {
        if (!fs::exists(root / target)) continue;
        for (const auto& entry : fs::directory_iterator(root / target)) {
            const std::string name = std::string(target) + "/" + entry.path().filename().string();
            EXPECT_TRUE(listed.count(name)) << name << " has no expected message";
        }
    }
}

}  // namespace

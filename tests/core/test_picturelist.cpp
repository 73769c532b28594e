/*
 * Picture lists: ParsePictureList splits on CR, LF or CR LF and drops empty lines, but keeps every
 * other byte, zero bytes included. FormatPictureList ends each path with CR LF and throws Error on
 * a path holding CR or LF. The file functions add a missing list reading as empty, a refused write
 * keeping the old file, and a folder read as a list giving FileError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/picturelist.h"

namespace mv {
namespace {

using Lines = std::vector<std::string>;

TEST(PictureList, AnyLineEndReadsAndEmptyLinesDrop) {
    const struct {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\r\n\r\n", {}},
        {"/a.jpg\r\n/b c.jpg\r\n", {"/a.jpg", "/b c.jpg"}},
        {"/a.jpg\n\n/b.jpg", {"/a.jpg", "/b.jpg"}},
        {"/a.jpg\r/b.jpg\r\n", {"/a.jpg", "/b.jpg"}},
        {"/照片/一.jpg\r\n", {"/照片/一.jpg"}},
        {std::string_view("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePictureList(c.text), c.lines) << c.text;
}

TEST(PictureList, WritesCrLfAndRefusesPathsThatWouldSplit) {
    EXPECT_EQ(FormatPictureList({"/a.jpg", "/b.jpg"}), "/a.jpg\r\n/b.jpg\r\n");
    EXPECT_THROW(FormatPictureList({"/a\nb.jpg"}), Error);
    EXPECT_THROW(FormatPictureList({"/a\rb.jpg"}), Error);
}

TEST(PictureList, FileRoundTripMissingAndUnreadable) {
    // The process id in the folder name keeps runs at the same time from sharing a list.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mv-piclist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "SelectFile.txt").string();
    // A missing list is not an error, unlike in the hand-off reader.
    EXPECT_EQ(ReadPictureList(file), Lines{}) << "a missing list is empty";
    WritePictureList(file, {"/p/1.jpg", "/p/2.jpg"});
    EXPECT_EQ(ReadPictureList(file), (Lines{"/p/1.jpg", "/p/2.jpg"}));
    // A refused path leaves the old list untouched.
    EXPECT_THROW(WritePictureList(file, {"/ok.jpg", "/bad\n.jpg"}), Error);
    EXPECT_EQ(ReadPictureList(file), (Lines{"/p/1.jpg", "/p/2.jpg"}));
    EXPECT_THROW(ReadPictureList(dir.string()), FileError) << "a folder is not a list";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mv

/*
 * Builds container files byte by byte and checks how mv::Tmirvane and mv::WriteContainer read,
 * rewrite, extract from and reject them. The helpers lay out a 130-byte little-endian header whose
 * word at offset 4 gives the directory position and whose word at offset 8 gives the entry count;
 * the directory is a run of 270-byte entries. Because the layout is built from raw bytes, tests
 * can also make truncated or wrapping files. Each test gets a fresh temporary directory from
 * SetUp, where MakeValid prepares a three-entry reference file, and TearDown deletes it. The tests
 * pin down that ReadOnly never changes the file, that OpenOrCreate has written the header and
 * directory back once the object is gone, and that failed extractions leave targets untouched.
 */
#include "core/container.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/textutil.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Mode = mv::Tmirvane::Mode;

// ---- A tiny container writer working on raw bytes, so damaged files can be made too.

void PutU16(Bytes& b, std::size_t at, uint16_t v) {
    // Little-endian, low byte first: 0xA1B2 stores 0xB2 at `at` and 0xA1 at `at + 1`; the caller
    // must already have sized `b` to hold both bytes.
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// The bytes promote to int before shifting, so a high byte of 0xC3 gives 0xC300 without sign
// trouble; the cast trims the result back to 16 bits.
uint16_t U16At(const Bytes& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32At(const Bytes& b, std::size_t at) {
    // The top byte is cast to uint32_t before the 24-bit shift, because shifting an int-promoted
    // byte of 0x80 or more into bit 31 would overflow a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void PutText(Bytes& b, std::size_t at, const std::string& s) {
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Header words and texts with values no default has, so pass-through shows.
Bytes Header(uint32_t dirOffset, uint32_t count) {
    // Fields sit at 0, 2, 4, 8, then text slots of 50, 24, 21 and 21 bytes at 12, 62, 86 and 107,
    // and a last word at 128, filling exactly 130 bytes; unused text bytes stay zero.
    Bytes h(130, 0);
    PutU16(h, 0, 0xA1B2);
    PutU16(h, 2, 7);
    PutU32(h, 4, dirOffset);
    PutU32(h, 8, count);
    PutText(h, 12, "maker");
    PutText(h, 62, std::string(24, 'X'));
    PutText(h, 86, "example.org");
    PutText(h, 107, "2009-3-4");
    PutU16(h, 128, 0xC3D4);
    return h;
}

// The name is copied as raw bytes, so a 256-byte name leaves no terminator in its field.
struct RawEntry {
    std::string name;  // up to 256 raw bytes
    uint32_t offset;
    uint32_t size;
};

// Entry layout: name field 0..255, a word at 256, offset at 258, size at 262, then two words at
// 266 and 268; the marker words let tests see them survive a rewrite.
Bytes EntryBytes(const RawEntry& e) {
    Bytes b(270, 0);
    PutText(b, 0, e.name);
    PutU16(b, 256, 0x1111);
    PutU32(b, 258, e.offset);
    PutU32(b, 262, e.size);
    PutU16(b, 266, 0x2222);
    PutU16(b, 268, 0x3333);
    return b;
}

// Grows `file` with zero bytes when `what` would run past its end, so gaps between placed pieces
// read as zero.
void Place(Bytes& file, std::size_t at, const Bytes& what) {
    if (file.size() < at + what.size()) file.resize(at + what.size());
    std::copy(what.begin(), what.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

// Entries are appended back to back, so entry i starts at i * 270 within the result.
Bytes Directory(const std::vector<RawEntry>& entries) {
    Bytes d;
    for (const RawEntry& e : entries) Place(d, d.size(), EntryBytes(e));
    return d;
}

// Produces year/month/day with no zero padding, with tm_mon shifted from 0-based to 1-based,
// matching how the date field of a new container is compared.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return std::to_string(tm.tm_year + 1900) + "/" + std::to_string(tm.tm_mon + 1) + "/" +
           std::to_string(tm.tm_mday);
}

// Fixture giving each test its own directory plus a valid three-entry file in valid_, with a_, b_
// and c_ as the expected contents of entries 0, 1 and 2.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "mv_container_XXXXXX";
        // mkdtemp replaces the XXXXXX suffix in place, so templ holds the created path afterwards;
        // a null return stops the test before dir_ is used.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        MakeValid();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const Bytes& b) const {
        // The temporary ofstream truncates any existing file first, so Write always replaces the
        // whole content.
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    Bytes Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }
    // Used to prove that no stray or temporary file was left in the test directory.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    // Three entries: data A and B, then the directory, then data C, so the reader has to
    // follow DirectoryOffset rather than assume a layout.
    void MakeValid() {
        a_ = Bytes{'a', 'l', 'p', 'h', 'a', 0, 1, 2};
        b_ = Bytes(300, 0x5A);
        for (int i = 0; i < 1024; ++i) c_.push_back(static_cast<uint8_t>(i * 7));
        // With a_ of 8 bytes and b_ of 300, entry A sits at 130, B at 138 and the directory at
        // 438.
        const uint32_t offA = 130, offB = offA + a_.size(), dir = offB + b_.size();
        // Three 270-byte entries end the directory at 438 + 810 = 1248, where C begins, so the
        // file is 1248 + 1024 = 2272 bytes.
        const uint32_t offC = dir + 3 * 270;
        // Stores this name in GB18030 bytes, so NameText is expected to return the raw bytes, not
        // UTF-8.
        gbName_ = mv::Utf8ToGb18030("边框01.jpg");
        valid_ = Header(dir, 3);
        Place(valid_, offA, a_);
        Place(valid_, offB, b_);
        Place(valid_, dir, Directory({{"a.jpg", offA, uint32_t(a_.size())},
                                      {gbName_, offB, uint32_t(b_.size())},
                                      {"c.bin", offC, uint32_t(c_.size())}}));
        Place(valid_, offC, c_);
        // Cutting the file to 1258 keeps only 10 of C's 1024 bytes while A and B stay intact.
        cutForShortRead_ = offC + 10;
    }

    fs::path dir_;
    Bytes a_, b_, c_, valid_;
    std::string gbName_;
    std::size_t cutForShortRead_ = 0;
};

TEST_F(ContainerTest, ReadOnlyExtractsEntriesAndLeavesTheFileAlone) {
    Write("t.vlix", valid_);
    // 5000 bytes is longer than entry 2's 1024, so any leftover tail would show that the target
    // was not truncated.
    Write("out.bin", Bytes(5000, 'Z'));  // longer than the entry: must not survive
    {
        mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly);
        ASSERT_EQ(c.Count(), 3);
        EXPECT_EQ(c.Directory().Items(0).NameText(), "a.jpg");
        EXPECT_EQ(c.Directory().Items(1).NameText(), gbName_);
        EXPECT_EQ(c.Header().HeaderWord1, 0xA1B2);
        c.ExtractToFile(2, Path("out.bin"));
        EXPECT_EQ(Read("out.bin"), c_);
        c.ExtractToFile(1, Path("new.bin"));
        EXPECT_EQ(Read("new.bin"), b_);
        EXPECT_EQ(c.ReadEntry(0), a_);
    }
    // The ReadOnly object has gone out of scope by here, so any write on close would show up in
    // this comparison.
    EXPECT_EQ(Read("t.vlix"), valid_);
    EXPECT_EQ(Files(), (std::set<std::string>{"t.vlix", "out.bin", "new.bin"}));
}

// A rewrite must keep every header word, text field and unused entry word that it does not own,
// since the expected bytes carry non-default markers.
TEST_F(ContainerTest, OpenOrCreateRewritesAnUnchangedContainerByteForByte) {
    Write("t.vlix", valid_);
    {
        mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate);
        EXPECT_EQ(c.Count(), 3);
    }
    EXPECT_EQ(Read("t.vlix"), valid_);
}

TEST_F(ContainerTest, OnlyOpenOrCreateWritesBack) {
    // A zero-entry container whose DirectoryOffset points elsewhere.
    Bytes file = Header(999, 0);
    // Padding the file to 1200 bytes checks that the rewrite neither truncates nor touches the
    // bytes after the header.
    file.resize(1200, 0x77);
    Write("t.vlix", file);
    { mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly); }
    EXPECT_EQ(Read("t.vlix"), file);
    { mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate); }
    Bytes want = file;
    // With no entries, OpenOrCreate rewrites DirectoryOffset to 130, just behind the header, and
    // changes nothing else.
    PutU32(want, 4, 130);
    EXPECT_EQ(Read("t.vlix"), want);
}

TEST_F(ContainerTest, MissingFileReadOnlyIsAnErrorNamingIt) {
    try {
        mv::Tmirvane c(Path("none.vlix"), Mode::ReadOnly);
        FAIL() << "opened a missing file";
    } catch (const mv::FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + Path("none.vlix") + "\". " + std::strerror(ENOENT));
    }
    EXPECT_FALSE(Exists("none.vlix"));
}

// dayBefore and dayAfter bracket the open, so the date check still passes if midnight falls in
// between.
TEST_F(ContainerTest, MissingFileOpenOrCreateLeavesAnEmptyContainer) {
    const std::string dayBefore = Today();
    {
        mv::Tmirvane c(Path("new.vlix"), Mode::OpenOrCreate);
        EXPECT_EQ(c.Count(), 0);
        // While the object is open the header has DirectoryOffset 0; it becomes 130 once the
        // object is gone.
        const Bytes early = Read("new.vlix");  // header written at once
        ASSERT_EQ(early.size(), 130u);
        EXPECT_EQ(U32At(early, 4), 0u);
    }
    const std::string dayAfter = Today();
    const Bytes h = Read("new.vlix");
    ASSERT_EQ(h.size(), 130u);
    EXPECT_EQ(U16At(h, 0), 0);
    EXPECT_EQ(U16At(h, 2), 1);
    EXPECT_EQ(U32At(h, 4), 130u);
    EXPECT_EQ(U32At(h, 8), 0u);
    auto field = [&](std::size_t at, std::size_t size) {
        return std::string(h.begin() + at, h.begin() + at + size);
    };
    // The text fields of a fresh container get fixed defaults, zero-padded to their full widths of
    // 50, 24, 21 and 21 bytes.
    EXPECT_EQ(field(12, 50), "Lin Wei" + std::string(43, '\0'));
    EXPECT_EQ(field(62, 24), std::string(24, 'X'));
    EXPECT_EQ(field(86, 21), "mirvane.com.cn" + std::string(7, '\0'));
    const std::string date = field(107, 21);
    EXPECT_TRUE(date == dayBefore + std::string(21 - dayBefore.size(), '\0') ||
                date == dayAfter + std::string(21 - dayAfter.size(), '\0'))
        << date;
    EXPECT_EQ(U16At(h, 128), 1);

    // Reopening read-only shows that an empty container is accepted and that index 0 is already
    // out of range.
    mv::Tmirvane c(Path("new.vlix"), Mode::ReadOnly);
    try {
        c.ExtractToFile(0, Path("out.bin"));
        FAIL() << "extracted from an empty container";
    } catch (const mv::ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    EXPECT_FALSE(Exists("out.bin"));
}

TEST_F(ContainerTest, DamagedFilesAreRejectedInBothModes) {
    struct Case {
        const char* label;
        Bytes file;
        std::string fault;
    };
    // Places the directory right after the header, so the file is 130 + 270 * n bytes unless the
    // header says otherwise.
    auto with = [](Bytes head, const std::vector<RawEntry>& entries) {
        Place(head, 130, Directory(entries));
        return head;
    };
    // 129 bytes is one short of a full header, the smallest truncation.
    Bytes shortHeader = Header(130, 0);
    shortHeader.resize(129);
    // Each fault is a substring of the message; the count check must win over the directory-size
    // check, because 65536 entries in a 130-byte file fail both.
    const std::vector<Case> cases = {
        {"truncated header", shortHeader, "header is incomplete (129 of 130 bytes)"},
        {"65536 entries", Header(130, 65536), "entry count 65536 exceeds 65535"},
        {"huge count", with(Header(130, 0xFFFFFFFF), {{"x", 0, 0}}), "entry count 4294967295"},
        {"directory past end", with(Header(130, 2), {{"x", 0, 10}}), "directory of 2 entries"},
        // 0xFFFFFFF0 + 270 wraps to 254 in 32 bits, inside the 400-byte file.
        {"directory offset wraps", with(Header(0xFFFFFFF0, 1), {{"x", 0, 10}}),
         "directory of 1 entries at offset 4294967280 runs past the end"},
        {"entry past end", with(Header(130, 1), {{"x", 130, 271}}),
         "entry 0 (offset 130, size 271)"},
        // 0xFFFFFF00 + 0x200 wraps to 0x100, inside the file.
        {"entry wraps", with(Header(130, 1), {{"x", 0xFFFFFF00, 0x200}}), "entry 0"},
        {"second entry bad", with(Header(130, 2), {{"x", 0, 10}, {"y", 660, 11}}), "entry 1"},
    };
    // Every damaged file is tried in both modes, and after each attempt the file must be
    // byte-for-byte unchanged, so OpenOrCreate may not write anything before validation fails.
    for (const Case& c : cases) {
        Write("bad.vlix", c.file);
        for (Mode mode : {Mode::ReadOnly, Mode::OpenOrCreate}) {
            SCOPED_TRACE(c.label + std::string(mode == Mode::ReadOnly ? " read-only" : " rw"));
            try {
                mv::Tmirvane t(Path("bad.vlix"), mode);
                ADD_FAILURE() << "accepted";
            } catch (const mv::FormatError& e) {
                const std::string msg = e.what();
                EXPECT_NE(msg.find("\"" + Path("bad.vlix") + "\""), std::string::npos) << msg;
                EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
            }
            EXPECT_EQ(Read("bad.vlix"), c.file);
        }
    }
}

TEST_F(ContainerTest, AcceptsTheLargestEntryCount) {
    // The zero-size entries point into the directory itself, which must be accepted because they
    // cover no bytes.
    std::vector<RawEntry> entries(65535, RawEntry{"e", 130, 0});
    // 65535 * 270 = 17,694,450 bytes of directory, so the data for the last entry starts at
    // 17,694,580.
    const uint32_t dataAt = 130 + 65535u * 270;
    entries.back() = {"last", dataAt, 3};
    Bytes file = Header(130, 65535);
    Place(file, 130, Directory(entries));
    Place(file, dataAt, Bytes{1, 2, 3});
    Write("big.vlix", file);
    mv::Tmirvane c(Path("big.vlix"), Mode::ReadOnly);
    ASSERT_EQ(c.Count(), 65535);
    EXPECT_EQ(c.Directory().Items(65534).NameText(), "last");
    EXPECT_EQ(c.ReadEntry(65534), (Bytes{1, 2, 3}));
}

// Offset 0 with size 0 is valid, and extracting it must truncate the existing three-byte target to
// zero length.
TEST_F(ContainerTest, ZeroSizeEntryGivesAnEmptyFile) {
    Bytes file = Header(130, 1);
    Place(file, 130, Directory({{"empty", 0, 0}}));
    Write("t.vlix", file);
    Write("out.bin", Bytes{'o', 'l', 'd'});
    mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly);
    c.ExtractToFile(0, Path("out.bin"));
    ASSERT_TRUE(Exists("out.bin"));
    EXPECT_EQ(fs::file_size(Path("out.bin")), 0u);
    EXPECT_TRUE(c.ReadEntry(0).empty());
}

// All 256 name bytes are used, so NameText must stop at the field end rather than look for a
// terminator.
TEST_F(ContainerTest, UnterminatedNameStaysInsideItsField) {
    const std::string name(256, 'N');
    Bytes file = Header(130, 1);
    Place(file, 130, Directory({{name, 0, 4}}));
    Write("t.vlix", file);
    {
        mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate);
        EXPECT_EQ(c.Directory().Items(0).NameText(), name);
        EXPECT_EQ(c.Directory().Items(0).EntryWord1, 0x1111);
    }
    EXPECT_EQ(Read("t.vlix"), file);  // the full 256 bytes are written back
}

// Negative, just-past-end and far-out indices must all throw before any target is opened, so
// keep.txt keeps its bytes and new.bin is never created.
TEST_F(ContainerTest, BadIndexLeavesTargetsAsTheyWere) {
    Write("t.vlix", valid_);
    const Bytes keep{'k', 'e', 'e', 'p'};
    Write("keep.txt", keep);
    mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly);
    for (int index : {3, -1, 1000}) {
        try {
            c.ExtractToFile(index, Path("keep.txt"));
            ADD_FAILURE() << "index " << index << " accepted";
        } catch (const mv::ListIndexError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "List index out of bounds (" + std::to_string(index) + ")");
        }
        EXPECT_THROW(c.ExtractToFile(index, Path("new.bin")), mv::ListIndexError);
        EXPECT_THROW(c.ReadEntry(index), mv::ListIndexError);
    }
    EXPECT_EQ(Read("keep.txt"), keep);
    EXPECT_EQ(Files(), (std::set<std::string>{"t.vlix", "keep.txt"}));
}

// Entry 2 now ends 1014 bytes past the file end, so reading it comes up short and must throw
// FileError rather than return partial data.
TEST_F(ContainerTest, ShortReadLeavesNoPartialTarget) {
    Write("t.vlix", valid_);
    const Bytes keep{'k', 'e', 'e', 'p'};
    Write("keep.txt", keep);
    mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly);
    // The file shrinks under the open container, cutting entry 2 short.
    fs::resize_file(Path("t.vlix"), cutForShortRead_);
    EXPECT_THROW(c.ExtractToFile(2, Path("keep.txt")), mv::FileError);
    EXPECT_THROW(c.ExtractToFile(2, Path("new.bin")), mv::FileError);
    EXPECT_THROW(c.ReadEntry(2), mv::FileError);
    EXPECT_EQ(Read("keep.txt"), keep);
    EXPECT_EQ(Files(), (std::set<std::string>{"t.vlix", "keep.txt"}));
    c.ExtractToFile(0, Path("keep.txt"));  // entries still inside the file are fine
    EXPECT_EQ(Read("keep.txt"), a_);
}

// An OpenOrCreate object excludes every other open, while ReadOnly objects share access with each
// other but still block OpenOrCreate; each refusal reports EWOULDBLOCK.
TEST_F(ContainerTest, ExclusiveOpenExcludesOthersAndSharedOpensCoexist) {
    Write("t.vlix", valid_);
    const std::string busy =
        "Cannot open file \"" + Path("t.vlix") + "\". " + std::strerror(EWOULDBLOCK);
    auto openError = [&](Mode mode) -> std::string {
        try {
            mv::Tmirvane c(Path("t.vlix"), mode);
        } catch (const mv::FileError& e) {
            return e.what();
        }
        return "opened";
    };
    {
        mv::Tmirvane held(Path("t.vlix"), Mode::OpenOrCreate);
        EXPECT_EQ(openError(Mode::OpenOrCreate), busy);
        EXPECT_EQ(openError(Mode::ReadOnly), busy);
    }
    {
        mv::Tmirvane r1(Path("t.vlix"), Mode::ReadOnly);
        mv::Tmirvane r2(Path("t.vlix"), Mode::ReadOnly);
        EXPECT_EQ(r2.ReadEntry(2), c_);
        EXPECT_EQ(openError(Mode::OpenOrCreate), busy);
    }
    // Once all holders are out of scope, the exclusive open succeeds again and the round trip
    // leaves the file unchanged.
    EXPECT_EQ(openError(Mode::OpenOrCreate), "opened");
    EXPECT_EQ(Read("t.vlix"), valid_);
}

// Entries are added to a new file across several opens; every data range must lie wholly before or
// after the directory and read back intact.
TEST_F(ContainerTest, AddedEntriesNeverOverlapTheDirectory) {
    {
        mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate);
        c.AddEntry("a.jpg", a_.data(), a_.size());
        c.AddEntry(gbName_, b_.data(), b_.size());
    }
    auto check = [&](const std::vector<Bytes>& want) {
        mv::Tmirvane c(Path("t.vlix"), Mode::ReadOnly);
        ASSERT_EQ(c.Count(), static_cast<int>(want.size()));
        const uint64_t dirStart = c.Header().DirectoryOffset;
        // Computed in 64 bits so that offset plus directory length cannot wrap.
        const uint64_t dirEnd = dirStart + want.size() * 270;
        EXPECT_GE(dirStart, 130u);
        for (int i = 0; i < c.Count(); ++i) {
            const auto& e = c.Directory().Items(i);
            // Half-open ranges: data ending exactly at dirStart, or starting exactly at dirEnd,
            // counts as not overlapping.
            EXPECT_TRUE(e.DataOffset + uint64_t{e.DataSize} <= dirStart || e.DataOffset >= dirEnd)
                << "entry " << i << " overlaps the directory";
            EXPECT_EQ(c.ReadEntry(i), want[static_cast<std::size_t>(i)]) << "entry " << i;
        }
        EXPECT_EQ(c.Directory().Items(1).NameText(), gbName_);
    };
    check({a_, b_});

    // Opening and closing without changes must reproduce the file exactly.
    const Bytes before = Read("t.vlix");
    { mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate); }
    EXPECT_EQ(Read("t.vlix"), before);

    {
        mv::Tmirvane c(Path("t.vlix"), Mode::OpenOrCreate);
        c.AddEntry("c.bin", c_.data(), c_.size());
        // An explicit SaveDirectory between adds must still leave the entry added afterwards
        // readable once the object is gone.
        c.SaveDirectory();
        c.AddEntry("empty", nullptr, 0);
    }
    check({a_, b_, c_, {}});

    mv::Tmirvane ro(Path("t.vlix"), Mode::ReadOnly);
    EXPECT_THROW(ro.AddEntry("x", a_.data(), a_.size()), mv::Error);
}

TEST_F(ContainerTest, WriteContainerBuildsAFileTheReaderTakes) {
    Write("w.vlix", Bytes(10000, 'J'));  // replaced as a whole
    mv::WriteContainer(Path("w.vlix"), {{"a.jpg", a_}, {gbName_, {}}, {"c.bin", c_}});
    const Bytes file = Read("w.vlix");
    // 130 + 810 + 8 + 1024 = 1972 bytes; the empty entry takes no data bytes, and the 10000-byte
    // old file leaves no tail.
    ASSERT_EQ(file.size(), 130u + 3 * 270 + a_.size() + c_.size());
    EXPECT_EQ(U32At(file, 4), 130u);
    EXPECT_EQ(U32At(file, 8), 3u);
    // Entry 0's data starts at 940, directly after the three-entry directory.
    EXPECT_EQ(U32At(file, 130 + 258), 130u + 3 * 270);  // data right behind the directory
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 20), std::string("Lin Wei\0", 8));
    {
        mv::Tmirvane c(Path("w.vlix"), Mode::OpenOrCreate);
        ASSERT_EQ(c.Count(), 3);
        EXPECT_EQ(c.Directory().Items(1).NameText(), gbName_);
        EXPECT_EQ(c.ReadEntry(0), a_);
        EXPECT_TRUE(c.ReadEntry(1).empty());
        EXPECT_EQ(c.ReadEntry(2), c_);
    }
    EXPECT_EQ(Read("w.vlix"), file);
    EXPECT_EQ(Files(), (std::set<std::string>{"w.vlix"}));

    // A missing parent directory must fail with FileError and create neither the directory nor the
    // file.
    EXPECT_THROW(mv::WriteContainer(Path("no/such/dir/w.vlix"), {{"a", a_}}), mv::FileError);
    EXPECT_FALSE(Exists("no"));
}

}  // namespace

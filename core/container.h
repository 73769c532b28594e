// The template container: a 130-byte header, a directory of 270-byte entries and the
// entries' data, all little-endian and packed.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

inline constexpr std::size_t kHeaderSize = 130;
inline constexpr std::size_t kEntrySize = 270;
inline constexpr uint32_t kMaxEntries = 65535;

class TZorvHeader {
public:
    TZorvHeader();  // defaults of a new file, Date = today's short date

    uint16_t HeaderWord1 = 0;
    uint16_t HeaderWord2 = 1;
    uint32_t DirectoryOffset = 0;
    uint32_t EntryCount = 0;
    std::array<uint8_t, 50> Author{};
    std::array<uint8_t, 24> Filler{};
    std::array<uint8_t, 21> Site{};
    std::array<uint8_t, 21> Date{};
    uint16_t HeaderWord3 = 1;

    void SetAuthor(std::string_view text);
    void SetSite(std::string_view text);
    void SetDate(std::string_view text);
    void SetDirectoryOffset(uint32_t value) { DirectoryOffset = value; }
    void SetEntryCount(uint32_t value) { EntryCount = value; }

    // Fields the bytes do not reach keep their values; returns the bytes consumed.
    std::size_t LoadFromBytes(const uint8_t* bytes, std::size_t size);
    std::array<uint8_t, kHeaderSize> SaveToBytes() const;
};

class TMirvanelistItem {
public:
    std::array<uint8_t, 256> Name{};
    uint16_t EntryWord1 = 0;
    uint32_t DataOffset = 0;
    uint32_t DataSize = 0;
    uint16_t EntryWord2 = 1;
    uint16_t EntryWord3 = 0;

    std::string NameText() const;  // raw bytes up to the first zero, at most 256
    // Raw bytes, cut to 255 without splitting a GB18030 character; the rest zero-filled.
    void SetName(std::string_view raw);

    std::size_t LoadFromBytes(const uint8_t* bytes, std::size_t size);
    std::array<uint8_t, kEntrySize> SaveToBytes() const;
};

class TMirvaneList {
public:
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TMirvanelistItem& Items(int index);  // ListIndexError outside 0..Count-1
    const TMirvanelistItem& Items(int index) const;
    void Add(const TMirvanelistItem& item) { items_.push_back(item); }

private:
    std::vector<TMirvanelistItem> items_;
};

// An open container file.
//  ReadOnly: the programs' mode. Shared lock, the file is checked on open and never
//            written; a missing file is an error naming it.
//  OpenOrCreate: opens read-write with an exclusive lock (creating an empty container when
//            missing) and writes header and directory back when freed.
class Tmirvane {
public:
    enum class Mode { ReadOnly, OpenOrCreate };

    explicit Tmirvane(const std::string& fileName, Mode mode = Mode::ReadOnly);
    ~Tmirvane();
    Tmirvane(const Tmirvane&) = delete;
    Tmirvane& operator=(const Tmirvane&) = delete;

    const std::string& FileName() const { return fileName_; }
    const TZorvHeader& Header() const { return header_; }
    TMirvaneList& Directory() { return directory_; }
    const TMirvaneList& Directory() const { return directory_; }
    int Count() const { return directory_.Count(); }

    // The data of entry Index. ListIndexError for a bad index.
    std::vector<uint8_t> ReadEntry(int index) const;
    // Writes entry Index to FileName through a temporary file beside it, so a failure
    // leaves no empty or partial target.
    void ExtractToFile(int index, const std::string& fileName) const;

    // OpenOrCreate mode: appends an entry's data at the end of the file.
    void AddEntry(std::string_view rawName, const uint8_t* data, std::size_t size);
    // Writes header and directory (OpenOrCreate mode; a no-op for ReadOnly). After
    // AddEntry the directory moves to the end of the file, behind the new data; otherwise
    // it is written where it stands, so an unchanged container keeps its bytes.
    void SaveDirectory();

private:
    void Load();
    std::string fileName_;
    std::string fullPath_;  // for messages
    Mode mode_;
    int fd_ = -1;
    uint64_t fileSize_ = 0;
    bool added_ = false;  // entries appended since the directory was last written
    TZorvHeader header_;
    TMirvaneList directory_;
};

// Builds a container from named files' contents, in order (the entry name is raw bytes):
// header, directory at offset 130, then the data. Written through a temporary file beside
// the target and renamed.
struct ContainerEntry {
    std::string name;
    std::vector<uint8_t> data;
};
void WriteContainer(const std::string& fileName, const std::vector<ContainerEntry>& entries);

// The same from files, streamed in chunks: each must be a regular file, and every size is
// checked against the 4 GiB limit before any data is read. A file that changes size while
// it is copied fails the whole container.
struct ContainerFile {
    std::string name;  // raw bytes
    std::string path;
};
void WriteContainerFromFiles(const std::string& fileName, const std::vector<ContainerFile>& files);

}  // namespace mv

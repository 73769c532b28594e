// Runs the built vlix (and picfx) binaries and checks what they print and write.
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/container.h"
#include "core/textutil.h"

// Declared here so Run can hand the test process's own environment to the spawned tool through
// posix_spawn.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Outcome of one tool run: exitCode stays -1 when the spawn fails, and out and err are then empty,
// or when the child ends without a normal exit.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

// Each test works in its own directory, made by mkdtemp under the gtest temp folder and deleted
// whole in TearDown, so files from one test never reach another.
class VlixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so the string is passed
        // through its writable data() and afterwards holds the real directory name.
        std::string templ = ::testing::TempDir() + "mv_vlix_XXXXXX";
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& content) const {
        // Binary mode keeps bytes such as NUL and CR unchanged. The unnamed stream is closed at
        // the end of the statement, so the file is complete before any later Run reads it.
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // Reads the whole file as bytes. A missing file gives an empty string, because the failed
        // stream yields an empty iterator range.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs program (vlix by default) with args as argv[1..], sends stdout and stderr to two files
    // in the test directory, waits for the child and returns its exit code and both outputs.
    Result Run(const std::vector<std::string>& args, const char* program = VLIX_PATH) const {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        // The char pointers point into argv's strings, which live until Run returns. The list ends
        // in the null pointer that posix_spawn requires.
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        const std::string outFile = Path(".stdout"), errFile = Path(".stderr");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const int flags = O_WRONLY | O_CREAT | O_TRUNC;
        // The child opens descriptors 1 and 2 on these files before the program starts. O_TRUNC
        // empties whatever an earlier run left in them.
        posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), flags, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), flags, 0644);
        pid_t pid = 0;
        Result r;
        // cargv[0] is used as a path with no PATH search, so VLIX_PATH and PICFX_PATH must name
        // the binaries directly.
        const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return r;
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal reports -1, the same as a failed spawn.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(".stdout");
        r.err = Read(".stderr");
        // The capture files are removed so that only the files a test makes itself remain in the
        // directory.
        fs::remove(outFile);
        fs::remove(errFile);
        return r;
    }

    fs::path dir_;
};

// Creates a container from three files, lists it, checks one stored name and extracts each entry
// back.
TEST_F(VlixTest, CreateListExtractRoundTrip) {
    // The explicit length keeps the embedded NUL; built from a bare literal, the string would stop
    // at "alpha".
    const std::string alpha("alpha\0bytes", 11);
    const std::string frame(3000, '\xA5');
    Write("alpha.txt", alpha);
    // A non-ASCII name, used below to check how names are stored.
    Write("边框01.jpg", frame);
    Write("empty.bin", "");

    Result r = Run({"create", Path("t.vlix"), Path("alpha.txt"), Path("边框01.jpg"),
                    Path("empty.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    r = Run({"list", Path("t.vlix")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Where the first entry's bytes start in a container of three entries: 130 + 3 * 270 = 940.
    // Each later offset adds the sizes before it, so the 3000-byte file starts at 951 and the
    // empty one at 3951.
    const unsigned data = 130 + 3 * 270;
    EXPECT_EQ(r.out, "0\talpha.txt\t" + std::to_string(data) + "\t11\n" +
                         "1\t边框01.jpg\t" + std::to_string(data + 11) + "\t3000\n" +
                         "2\tempty.bin\t" + std::to_string(data + 3011) + "\t0\n");

    // Names are stored in the containers' code page.
    {
        // Opened in a block of its own, so the object is destroyed before the extracts below run.
        mv::Tmirvane c(Path("t.vlix"));
        // Entry 1's stored name is the GB18030 form of the UTF-8 file name.
        EXPECT_EQ(c.Directory().Items(1).NameText(), mv::Utf8ToGb18030("边框01.jpg"));
    }

    // Expected contents by entry index, in the order the files were given to create.
    const std::string want[] = {alpha, frame, ""};
    for (int i = 0; i < 3; ++i) {
        r = Run({"extract", Path("t.vlix"), std::to_string(i), Path("out.bin")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Read("out.bin"), want[i]) << i;
    }
}

// Every failure exits 1 with nothing on stdout and either one message or the usage text on stderr.
TEST_F(VlixTest, ErrorsExitOneWithAMessageOnStderr) {
    Write("a.txt", "a");
    Write("bad.vlix", "not a container");
    // A valid one-entry container for the extract cases; index 0 is its only entry.
    ASSERT_EQ(Run({"create", Path("t.vlix"), Path("a.txt")}).exitCode, 0);
    const std::string t = Path("t.vlix");
    // One failing command line. message is the exact whole of stderr, or empty when only the start
    // of the usage text is checked.
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the one line on stderr; empty: usage text
    };
    // Wrong argument counts and the unknown command "pack" fall back to usage. The other cases
    // check one message each: a missing file, a broken file, indexes 1 and -1 past a one-entry
    // list, a non-number, and a number the tool reports as out of range.
    const std::vector<Case> cases = {
        {{}, ""},
        {{"pack", t}, ""},
        {{"list"}, ""},
        {{"extract", t, "0"}, ""},
        {{"list", Path("none.vlix")},
         "vlix: Cannot open file \"" + Path("none.vlix") + "\". No such file or directory\n"},
        {{"list", Path("bad.vlix")},
         "vlix: Bad container file \"" + Path("bad.vlix") +
             "\": the header is incomplete (15 of 130 bytes)\n"},
        {{"extract", t, "1", Path("out.bin")}, "vlix: List index out of bounds (1)\n"},
        {{"extract", t, "-1", Path("out.bin")}, "vlix: List index out of bounds (-1)\n"},
        {{"extract", t, "1x", Path("out.bin")}, "vlix: bad index \"1x\"\n"},
        {{"extract", t, "99999999999", Path("out.bin")},
         "vlix: index out of range \"99999999999\"\n"},
        {{"create", Path("out.bin"), Path("a.txt"), Path("none.txt")},
         "vlix: Cannot open file \"" + Path("none.txt") + "\". No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        // Failures carry the argument list, so a failing case can be told from the others.
        SCOPED_TRACE(label);
        const Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        // rfind from position 0 can only match at the start, so this is a starts-with test on the
        // usage text.
        if (c.message.empty())
            EXPECT_EQ(r.err.rfind("usage: vlix", 0), 0u) << r.err;
        else
            EXPECT_EQ(r.err, c.message);
        // No failing command leaves out.bin behind, including a create whose first input is
        // readable and whose second is missing.
        EXPECT_FALSE(fs::exists(Path("out.bin")));
    }
}

// The output is renamed over its target: over the input it would replace the input.
TEST_F(VlixTest, InputIsNeverTheOutput) {
    Write("a.txt", "a");
    ASSERT_EQ(Run({"create", Path("t.vlix"), Path("a.txt")}).exitCode, 0);
    const std::string before = Read("t.vlix");
    fs::create_symlink(Path("t.vlix"), Path("link.vlix"));
    fs::create_hard_link(Path("t.vlix"), Path("hard.vlix"));
    fs::create_directory(Path("sub"));
    const std::string t = Path("t.vlix");
    // Each case pairs the output path, used in the trace, with a command line whose output is an
    // input under another spelling: the same path, a path through "..", a symbolic link, a hard
    // link, and create listing its own output among its inputs.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {t, {"extract", t, "0", t}},
        {Path("sub/../t.vlix"), {"extract", t, "0", Path("sub/../t.vlix")}},
        {Path("link.vlix"), {"extract", t, "0", Path("link.vlix")}},
        {Path("hard.vlix"), {"extract", Path("hard.vlix"), "0", t}},
        {Path("a.txt"), {"create", Path("a.txt"), Path("t.vlix"), Path("a.txt")}},
        {Path("hard.vlix"), {"create", Path("hard.vlix"), Path("a.txt"), t}},
    };
    for (const auto& [out, args] : cases) {
        SCOPED_TRACE(args[0] + " " + out);
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("is the input file"), std::string::npos) << r.err;
        // After each refused run, both input files still hold their exact bytes.
        EXPECT_EQ(Read("t.vlix"), before);
        EXPECT_EQ(Read("a.txt"), "a");
    }
}

// Inputs are checked before they are read: no device or folder, nothing past 4 GiB.
TEST_F(VlixTest, CreateTakesRegularFilesOfAcceptedSize) {
    Write("a.txt", "a");
    {
        // Creating the file here and growing it with resize_file below makes a sparse file; no
        // data is written.
        std::ofstream big(Path("big.bin"), std::ios::binary);  // sparse: no disk taken
    }
    // 4,400,000,000 bytes is above 4 GiB (4,294,967,296 bytes), so the size check alone must
    // reject this file.
    fs::resize_file(Path("big.bin"), 4'400'000'000ull);  // 4.1 GiB
    fs::create_directory(Path("dir"));
    const std::string out = Path("out.vlix");
    // A character device, a directory and the oversized file; each message is a substring expected
    // in stderr.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"create", out, Path("a.txt"), "/dev/zero"}, "\"/dev/zero\". Not a regular file"},
        {{"create", out, Path("dir")},
         std::string("\"").append(Path("dir")).append("\". Not a regular file")},
        {{"create", out, Path("a.txt"), Path("big.bin")}, "would exceed 4 GiB"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.back());
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // None of the refused creates leaves the output file behind.
        EXPECT_FALSE(fs::exists(out));
    }
    fs::remove(Path("big.bin"));
    // A large file streams through in chunks and comes out whole.
    std::string large(3 << 20, '\0');
    // 3 << 20 is 3 MiB. i * 7 / 5 is truncated to char, so the bytes vary along the file and a
    // lost, doubled or misplaced chunk changes the result.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 / 5);
    Write("large.bin", large);
    ASSERT_EQ(Run({"create", out, Path("a.txt"), Path("large.bin")}).exitCode, 0);
    ASSERT_EQ(Run({"extract", out, "1", Path("back.bin")}).exitCode, 0);
    EXPECT_EQ(Read("back.bin"), large);
}

#ifdef PICFX_PATH
// Compiled only when the build defines PICFX_PATH.
TEST_F(VlixTest, PicfxRefusesItsInputAsOutput) {
    // Begins with "BM" but is not a valid picture; the same file serves as the damaged input
    // checked further down.
    const std::string bmp = "BM not really a picture";
    Write("in.bmp", bmp);
    fs::create_hard_link(Path("in.bmp"), Path("hard.bmp"));
    // Three spellings of one file: the path itself, a hard link to it, and the path with "./" in
    // it.
    for (const std::string& out : {Path("in.bmp"), Path("hard.bmp"), Path("./in.bmp")}) {
        const Result r = Run({"Negative", Path("in.bmp"), out}, PICFX_PATH);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("is the input file"), std::string::npos) << r.err;
        EXPECT_EQ(Read("in.bmp"), bmp);
    }
    // A damaged input is named in the message and no output is written.
    const Result r = Run({"Negative", Path("in.bmp"), Path("out.bmp")}, PICFX_PATH);
    EXPECT_EQ(r.exitCode, 1);
    // The message must start with the tool name and the input path, checked as a prefix with rfind
    // from position 0.
    EXPECT_EQ(r.err.rfind("picfx: " + Path("in.bmp") + ": ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
}
#endif

}  // namespace

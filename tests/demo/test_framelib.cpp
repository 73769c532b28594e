// The frame library as the studio binds it: two exported C functions whose strings the
// library owns and hands out unchanged on every call.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "framelib/mirvanefdll.h"

namespace {

class FrameLib : public ::testing::Test {
  protected:
    void SetUp() override {
        handle_ = dlopen(FRAMELIB_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        frameLst_ = reinterpret_cast<decltype(frameLst_)>(dlsym(handle_, "MirvaneFrameLst"));
        data_ = reinterpret_cast<decltype(data_)>(dlsym(handle_, "MirvaneData"));
        ASSERT_NE(frameLst_, nullptr) << "MirvaneFrameLst not exported by its plain name";
        ASSERT_NE(data_, nullptr) << "MirvaneData not exported by its plain name";
    }
    void TearDown() override {
        if (handle_) dlclose(handle_);
    }
    void* handle_ = nullptr;
    const MirvaneStringList* (*frameLst_)() = nullptr;
    const char* (*data_)(int, int) = nullptr;
};

TEST_F(FrameLib, KindListIsTheSameOnEveryCall) {
    const MirvaneStringList* first = frameLst_();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Count, 4);
    const char* expected[] = {"普通", "卡通", "艺术", "节日"};
    // The studio calls once for the count and once more per string.
    for (int i = 0; i < first->Count; ++i) {
        const MirvaneStringList* again = frameLst_();
        EXPECT_EQ(again, first);
        EXPECT_EQ(again->Strings[i], first->Strings[i]);
        EXPECT_STREQ(again->Strings[i], expected[i]);
    }
}

TEST_F(FrameLib, BaseNamesPerKind) {
    struct Case {
        int kind, variant;
        const char* base;
    };
    const Case cases[] = {{0, 1, "MvFrame"},   {0, 0, "MvFrame"},  {3, 1, "MvStamp"},
                          {4, 1, "MvSticker"}, {5, 1, "MvEffect"}, {1, 1, ""},
                          {2, 1, ""},          {6, 1, ""},         {-1, 0, ""}};
    for (const Case& c : cases) {
        const char* name = data_(c.kind, c.variant);
        ASSERT_NE(name, nullptr) << c.kind;
        EXPECT_STREQ(name, c.base) << c.kind << "," << c.variant;
        // Owned by the library: the same storage on the next call.
        EXPECT_EQ(data_(c.kind, c.variant), name);
    }
}

}  // namespace

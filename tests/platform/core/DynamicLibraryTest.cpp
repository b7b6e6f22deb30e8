/*
 * Loads zlib, calls a function found in it and frees it again, then checks that missing names and
 * null handles give null or false.
 */
#include "platform/core/DynamicLibrary.h"

#include <gtest/gtest.h>

using namespace platform::core;

TEST(DynamicLibrary, LoadsLooksUpAndFrees)
{
    const HMODULE zlib = LoadLibrary("libz.so.1");
    ASSERT_NE(zlib, 0u);
    using ZlibVersion = const char*();
    // The pointer is good only while the library is loaded, so the call comes before FreeLibrary.
    ZlibVersion* version = GetProcAddressAs<ZlibVersion>(zlib, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(GetProcAddress(zlib, "no_such_export"), nullptr);
    EXPECT_TRUE(FreeLibrary(zlib));

    EXPECT_EQ(LoadLibrary("libcapsilo-no-such-library.so"), 0u);
    EXPECT_EQ(LoadLibrary(""), 0u);
    EXPECT_EQ(GetProcAddress(0, "crc32"), nullptr);
    EXPECT_FALSE(FreeLibrary(0));
}

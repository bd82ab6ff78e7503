// The main of the clip-art window tests: the private folders first, then
// the application, then the tests.
#pragma once

#include "ClipArtTestEnvironment.h"
#include "Platform/UI/Application.h"

#include <gtest/gtest.h>

namespace clipart_test {

// The folders of the running test program.
inline Environment *environment = nullptr;

inline int runTests(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Environment env;
    environment = &env;
    vp::Application app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace clipart_test

#pragma once
// Fixture for dialog tests: the scripted backend and the program's resources.

#include <gtest/gtest.h>

#include "framework/testing/scripted_ui_host.h"
#include "res/resources.h"
#include "tests/support/sjis.h"

namespace n640::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        SetResourceProvider(&ProgramResources());
        SetAppTitle(Sjis("N640設定"));
    }
    ~UiTest() override { SetResourceProvider(nullptr); }

    void TearDown() override { EXPECT_TRUE(host.Problems().empty()) << host.Problems().front(); }

    ScriptedUiHost host;
};

}  // namespace n640::testing

// A test world with the render types registered and a content folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/RenderTypes.h"
#include "tests/common/World.h"
#include "tests/engine/render/TempContent.h"

namespace engine::testing {

class RenderWorldTest : public ::testing::Test {
protected:
    RenderWorldTest() : world_(Options()) { RegisterRenderTypes(); }
    WorldOptions Options() {
        WorldOptions o;
        o.contentDir = content_.root();
        return o;
    }
    TempContent content_;
    World world_;
};

}  // namespace engine::testing

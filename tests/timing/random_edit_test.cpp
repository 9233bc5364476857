// Thousands of random edits with a fixed seed; after each the map must equal a fresh build, the
// ASS/SSA arrays must stay in step and a save and load must lose no text.
#include <gtest/gtest.h>

#include "random_edit_rig.h"

namespace tle::test {
namespace {

TEST(RandomEditing, SrtDocument) {
    EditRig rig(".srt", SrtDocument(60), 0);
    ASSERT_TRUE(rig.loaded);
    rig.Run(Steps(), 11);
}

TEST(RandomEditing, AssLayerZero) {
    EditRig rig(".ass", AssDocument(60), 0);
    ASSERT_TRUE(rig.loaded);
    rig.Run(Steps(), 12);
}

TEST(RandomEditing, AssLayerWithMergedLines) {
    EditRig rig(".ass", AssDocument(60), 1);
    ASSERT_TRUE(rig.loaded);
    ASSERT_EQ(rig.doc.EditedLayer, 1);
    rig.Run(Steps(), 13);
}

}  // namespace
}  // namespace tle::test

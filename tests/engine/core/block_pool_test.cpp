// The block pool hands back what was released, by size class, aligned for any scalar, and containers over it
// keep working like any other.
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(BlockPool, ABlockReleasedComesBackForAnySizeOfItsClassAndAlignedForAnyScalar) {
    const size_t sizes[] = {1, 16, 17, 100, 2048, 2049, 5000, 70000, 1 << 20};
    for (size_t size : sizes) {
        void* first = engine::pool::allocate(size);
        ASSERT_NE(first, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % alignof(std::max_align_t), 0u) << size;
        static_cast<unsigned char*>(first)[size - 1] = 7;  // the whole size is usable
        engine::pool::release(first, size);
        void* again = engine::pool::allocate(size);
        EXPECT_EQ(again, first) << "a block of " << size << " bytes is recycled";
        engine::pool::release(again, size);
    }
    // Sizes beyond the largest class go to the heap and back: nothing to recycle, nothing lost.
    void* huge = engine::pool::allocate((1 << 20) + 1);
    ASSERT_NE(huge, nullptr);
    engine::pool::release(huge, (1 << 20) + 1);
}

TEST(BlockPool, ContainersOverThePoolGrowShrinkAndCopyLikeAnyOther) {
    engine::pool::Vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back("name number " + std::to_string(i));
    EXPECT_EQ(names[999], "name number 999");
    engine::pool::Vector<std::string> copy = names;
    names.erase(names.begin(), names.begin() + 500);
    names.shrink_to_fit();
    EXPECT_EQ(names.front(), "name number 500");
    EXPECT_EQ(copy.size(), 1000u);
    std::vector<std::string> plain(copy.begin(), copy.end());
    EXPECT_EQ(plain[0], "name number 0");
}

}  // namespace

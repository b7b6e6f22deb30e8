/*
 * Builds an octree of a picture's colours and turns its leaves into palette entries. Pixels go in
 * one at a time: a pixel walks down from the root, halving the three channel ranges level by
 * level, until it meets a leaf that adds it to its sums. Once there are more leaves than wanted
 * colours, a node from the deepest non-empty reducible list is folded into one leaf. Nodes live in
 * one vector and refer to each other by index, 0 meaning none; freed ones are chained through Next
 * for reuse.
 */
#include "app/writers/cDib1.h"
#include "app/writers/cPal8bpp.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

namespace core = platform::core;

namespace {

constexpr int kFirstNodes = 50;

uint8_t rounded(double v)
{
    return static_cast<uint8_t>(core::roundHalfEven(v));
}

// Narrows [min, max] to the half the value lies in; true for the upper half.
// The value is weighted, the split point is not.
bool split(uint8_t value, float weight, uint8_t& min, uint8_t& max)
{
    // The halves share mid, and a value equal to it goes to the lower one. From [0, 255] mid is
    // 127.5 rounded to even, 128: at weight 1, 128 stays in [0, 128] and 129 goes to [128, 255],
    // whose mid is 192.
    const uint8_t mid = rounded(min / 2.0 + max / 2.0);
    if (static_cast<float>(value) * weight > static_cast<float>(mid)) {
        min = mid;
        return true;
    }
    max = mid;
    return false;
}

} // namespace

void cPal8bpp::CreateOptimal(
    const cDib1& oDIB32, int32_t nColors, int32_t nLevels, float RWeight, float GWeight, float BWeight)
{
    if (oDIB32.BPP() != 32)
        return;
    // reducible_ is indexed by level and has slots 0 to 8, so the depth must not exceed 8.
    if (nLevels < 1 || nLevels > 8)
        core::raise(core::vbErrInvalidCall);
    rWeight_ = RWeight;
    gWeight_ = GWeight;
    bWeight_ = BWeight;
    nodes_.assign(kFirstNodes + 1, Node {});
    reducible_.fill(0);
    depth_ = static_cast<uint8_t>(nLevels);
    nodeCount_ = 1;
    freeList_ = 0;
    leafCount_ = 0;

    for (int32_t y = 0; y < oDIB32.Height(); ++y) {
        const uint8_t* p = oDIB32.scanline(y);
        for (int32_t x = 0; x < oDIB32.Width(); ++x, p += 4) {
            AddColour(1, 1, Bounds { 0, 255, 0, 255, 0, 255 }, p[2], p[1], p[0]);
            // One reduction may leave the count as it was, since a node with a single child trades
            // one leaf for another.
            while (leafCount_ > nColors)
                if (!ReduceTree())
                    break;
        }
    }

    Initialize(0);
    int k = 0;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (!n.IsLeaf)
            continue;
        if (k >= 256)
            core::raise(core::vbErrSubscript);
        setEntry(k++, rounded(double(n.SumR) / n.Count), rounded(double(n.SumG) / n.Count),
            rounded(double(n.SumB) / n.Count));
    }
    entries_ = static_cast<int16_t>(k);
    BuildLogicalPalette();
}

void cPal8bpp::AddColour(int32_t node, int level, Bounds bounds, uint8_t r, uint8_t g, uint8_t b)
{
    const int child = (split(r, rWeight_, bounds.rmin, bounds.rmax) ? 1 : 0)
        + (split(g, gWeight_, bounds.gmin, bounds.gmax) ? 2 : 0)
        + (split(b, bWeight_, bounds.bmin, bounds.bmax) ? 4 : 0);

    int32_t c = nodes_[node].Children[child];
    if (c == 0) {
        // GetNewNode may move the vector, so no reference into nodes_ is held across this call.
        c = GetNewNode();
        nodes_[node].Children[child] = c;
        nodes_[node].Count += 1;
        Node& fresh = nodes_[c];
        fresh.Next = 0;
        fresh.IsLeaf = level == depth_;
        fresh.Count = 0;
        fresh.SumR = fresh.SumG = fresh.SumB = 0;
    }
    Node& n = nodes_[c];
    if (n.IsLeaf) {
        if (n.Count == 0)
            ++leafCount_;
        n.Count += 1;
        n.SumR += r;
        n.SumG += g;
        n.SumB += b;
        return;
    }
    if (!n.Marked) {
        n.Next = reducible_[level];
        reducible_[level] = c;
        n.Marked = true;
    }
    AddColour(c, level + 1, bounds, r, g, b);
}

bool cPal8bpp::ReduceTree()
{
    int level = depth_;
    while (level >= 1 && reducible_[level] == 0)
        --level;
    if (level < 1)
        return false;
    // The deeper lists are empty, so the children of this node are all leaves and their sums are
    // complete.
    const int32_t n = reducible_[level];
    reducible_[level] = nodes_[n].Next;

    int32_t sumR = 0, sumG = 0, sumB = 0, count = 0;
    for (int32_t& child : nodes_[n].Children) {
        if (child == 0)
            continue;
        const Node& c = nodes_[child];
        sumR += c.SumR;
        sumG += c.SumG;
        sumB += c.SumB;
        count += c.Count;
        FreeNode(child);
        --leafCount_;
        child = 0;
    }
    Node& reduced = nodes_[n];
    reduced.IsLeaf = true;
    reduced.SumR = sumR;
    reduced.SumG = sumG;
    reduced.SumB = sumB;
    reduced.Count = count;
    ++leafCount_;
    return true;
}

void cPal8bpp::FreeNode(int32_t index)
{
    Node& n = nodes_[index];
    n.Next = freeList_;
    freeList_ = index;
    n.IsLeaf = false;
    n.Marked = false;
    --nodeCount_;
}

int32_t cPal8bpp::GetNewNode()
{
    ++nodeCount_;
    if (freeList_ == 0) {
        const auto upper = static_cast<int32_t>(nodes_.size()) - 1;
        if (upper < nodeCount_)
            nodes_.resize(static_cast<size_t>(core::roundHalfEven(nodeCount_ * 1.1)) + 1);
        // With no freed node to reuse, indexes 1 to nodeCount_ - 1 are all taken and the new count
        // is the next index.
        return nodeCount_;
    }
    const int32_t index = freeList_;
    freeList_ = nodes_[index].Next;
    nodes_[index].Children.fill(0);
    return index;
}

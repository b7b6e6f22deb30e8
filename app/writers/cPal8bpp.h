#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class cDib1;

// A palette of up to 256 colours for 8-bit pictures: fixed palettes, an
// optimal palette of a 32-bit picture by octree quantisation, and
// nearest-colour answers. The entry block always has 256 entries of 4 bytes
// (blue, green, red, 0), as a DIB colour table lays them out.
class cPal8bpp {
public:
    void Initialize(int16_t InitialEntries);
    // Takes the first Entries entries as they are now for the nearest-colour
    // answers; later changes count only after the next build.
    void BuildLogicalPalette();
    void Destroy();
    // Entries = bytes / 4, at most 256 (further bytes are not read).
    void SetPalette(std::span<const uint8_t> Palette);
    void GetPalette(std::vector<uint8_t>& Palette) const;

    // The nearest entry of the built palette by the sum of squared channel
    // differences, the lowest index among equals; raises "Invalid procedure
    // call" while no palette with entries is built.
    void ClosestColor(uint8_t r, uint8_t g, uint8_t b, uint8_t& outR, uint8_t& outG, uint8_t& outB) const;
    uint8_t ClosestIndex(uint8_t r, uint8_t g, uint8_t b) const;
    bool isGreyscale() const;

    // Levels 0, 1, 2: 2, 16 or 256 greys; another level raises "Division by
    // zero" and leaves no entries.
    void CreateGreyScale(int32_t GreyLevels);
    void CreateEGA();
    // Levels 0 .. 4: cubes of 2, 3, 4, 5 or 6 values per channel, red
    // fastest; another level raises "Invalid procedure call".
    void CreateHalfTone(int32_t HalftoneLevels);
    void CreateWebsafe();
    // Does nothing unless oDIB32 has 32 bits per pixel. nLevels is the tree
    // depth, 1 .. 8.
    void CreateOptimal(
        const cDib1& oDIB32, int32_t nColors, int32_t nLevels, float RWeight, float GWeight, float BWeight);

    // The entry block (256 x 4 bytes); raises "Subscript out of range" while
    // there is none (before the first Initialize, after Destroy).
    const uint8_t* lpPalette() const;
    int16_t Entries() const { return entries_; }
    void Entries(int16_t New_Entries) { entries_ = New_Entries; }
    uint8_t rgbR(uint8_t PalEntry) const { return block()[PalEntry * 4 + 2]; }
    uint8_t rgbG(uint8_t PalEntry) const { return block()[PalEntry * 4 + 1]; }
    uint8_t rgbB(uint8_t PalEntry) const { return block()[PalEntry * 4]; }
    void rgbR(uint8_t PalEntry, uint8_t value) { block()[PalEntry * 4 + 2] = value; }
    void rgbG(uint8_t PalEntry, uint8_t value) { block()[PalEntry * 4 + 1] = value; }
    void rgbB(uint8_t PalEntry, uint8_t value) { block()[PalEntry * 4] = value; }

private:
    struct Node {
        bool IsLeaf = false;
        bool Marked = false;
        int32_t SumR = 0, SumG = 0, SumB = 0;
        int32_t Count = 0;
        std::array<int32_t, 8> Children {};
        int32_t Next = 0;
    };
    struct Bounds {
        uint8_t rmin, rmax, gmin, gmax, bmin, bmax;
    };

    std::array<uint8_t, 1024>& block();
    const std::array<uint8_t, 1024>& block() const;
    void setEntry(int index, uint8_t r, uint8_t g, uint8_t b);
    void SetDarkSystemColours(int start);
    void SetLightSystemColours(int start);
    int nearestIndex(uint8_t r, uint8_t g, uint8_t b) const;

    void AddColour(int32_t node, int level, Bounds bounds, uint8_t r, uint8_t g, uint8_t b);
    bool ReduceTree();
    void FreeNode(int32_t index);
    int32_t GetNewNode();

    int16_t entries_ = 0;
    std::optional<std::array<uint8_t, 1024>> block_;
    std::vector<std::array<uint8_t, 3>> logical_;
    bool built_ = false;

    // The octree of CreateOptimal; nodes_[0] is unused, the root is node 1.
    std::vector<Node> nodes_;
    int32_t nodeCount_ = 0;
    int32_t freeList_ = 0;
    int32_t leafCount_ = 0;
    uint8_t depth_ = 0;
    std::array<int32_t, 9> reducible_ {};
    float rWeight_ = 1, gWeight_ = 1, bWeight_ = 1;
};

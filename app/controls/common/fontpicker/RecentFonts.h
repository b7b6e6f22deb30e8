#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One row of the font picker's list: a recent font or a font of the page.
struct RecentEntry {
    std::string Name;
    // The font's index in the font list, as decimal text; "-1" when a
    // rebuilt list no longer holds it.
    std::string IndexText;
    bool IsRecent = false;
};

// The recently picked fonts, newest first, at most RecentMax of them; names
// are unique and never blank.
class RecentFonts {
public:
    const std::vector<RecentEntry>& entries() const { return list_; }
    int16_t RecentCount() const { return static_cast<int16_t>(list_.size()); }
    // Puts the font at the head, dropping its earlier entry and what falls
    // past RecentMax; an empty name only tidies the list to RecentMax.
    void AddToRecent(const std::string& name, int32_t index, int16_t recentMax);
    void Clear() { list_.clear(); }
    // The index texts again after the font list changed.
    void Reindex(const std::function<int16_t(const std::string&)>& indexOf);

    // The registry values "RecentFontName1" .. up to recentMax under the key
    // path below root (made when missing). Loading keeps the names that
    // indexOf finds (-1: not installed); saving deletes the values past the
    // entries, so a shorter list does not come back longer.
    void Load(uint32_t root, const std::string& keyPath, int16_t recentMax,
        const std::function<int16_t(const std::string&)>& indexOf);
    void Save(uint32_t root, const std::string& keyPath, int16_t recentMax) const;

private:
    std::vector<RecentEntry> list_;
};

// The fonts the host declared as used; no two equal ignoring case.
class UsedFonts {
public:
    // -1 when present already, else the new entry's index.
    int16_t AddToUsedList(const std::string& name);
    void RemoveFromUsedList(std::string_view name);
    void ClearUsedList() { list_.clear(); }
    int16_t UsedCount() const { return static_cast<int16_t>(list_.size()); }
    bool IsUsedFont(std::string_view name) const;
    const std::vector<std::string>& entries() const { return list_; }

private:
    std::vector<std::string> list_;
};

// The key path of the recent fonts: the three parts joined by "\".
std::string recentKeyPath(const std::string& group, const std::string& section, const std::string& key);
// A REG_SZ value's text, or the default when it is missing or empty; a
// registry that fails gives "".
std::string GetRegString(
    uint32_t root, const std::string& keyPath, const std::string& valueName, const std::string& defaultText);
void SetRegString(
    uint32_t root, const std::string& keyPath, const std::string& valueName, const std::string& text);

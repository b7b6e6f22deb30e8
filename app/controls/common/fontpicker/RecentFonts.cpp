/*
 * Keeps the recently picked fonts, newest first, and the fonts marked as used, and stores the
 * recent ones in the registry. AddToRecent is the one place that orders, merges and shortens the
 * recent list; Load fills raw slots and passes them through it with an empty name. Save writes
 * numbered values starting at 1, which Load reads back by the same numbers. GetRegString and
 * SetRegString convert between the program's text and zero-ended ANSI bytes.
 */
#include "app/controls/common/fontpicker/RecentFonts.h"

#include "app/controls/common/fontpicker/FontNames.h"
#include "platform/core/Cp1252.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace reg = platform::registry;

namespace {

bool blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string valueName(int32_t position)
{
    return "RecentFontName" + std::to_string(position);
}

} // namespace

void RecentFonts::AddToRecent(const std::string& name, int32_t index, int16_t recentMax)
{
    // One slot more than the maximum: with a maximum of 3, adding D to A, B, C gives D, A, B, C,
    // and C is then cut off. A negative maximum counts as 0 and leaves the list empty.
    const size_t slots = static_cast<size_t>(std::max<int16_t>(recentMax, 0)) + 1;
    std::vector<RecentEntry> tmp(slots);
    if (!name.empty()) {
        for (size_t j = 1; j < slots && j - 1 < list_.size(); ++j)
            if (!blank(list_[j - 1].Name))
                tmp[j] = list_[j - 1];
        tmp[0] = { name, std::to_string(index), true };
    } else {
        // An empty name adds nothing; the entries keep their order and only pass through the
        // clean-up below.
        for (size_t j = 0; j < slots && j < list_.size(); ++j)
            tmp[j] = list_[j];
    }
    // The first of two equal names stays, so picking B again from A, B yields B, A. Names are
    // compared exactly here, case included.
    for (size_t r = 0; r < slots; ++r) {
        if (tmp[r].Name.empty())
            continue;
        for (size_t j = r + 1; j < slots; ++j)
            if (tmp[j].Name == tmp[r].Name)
                tmp[j].Name.clear();
    }
    list_.clear();
    // The last slot only carries what falls off the end.
    for (size_t j = 0; j + 1 < slots; ++j)
        if (!blank(tmp[j].Name)) {
            list_.push_back(tmp[j]);
            list_.back().IsRecent = true;
        }
}

void RecentFonts::Reindex(const std::function<int16_t(const std::string&)>& indexOf)
{
    // A font that indexOf reports as -1 keeps its entry with the text "-1", which rowIndex
    // rejects, so it cannot be picked.
    for (RecentEntry& entry : list_)
        entry.IndexText = std::to_string(indexOf(entry.Name));
}

void RecentFonts::Load(uint32_t root, const std::string& keyPath, int16_t recentMax,
    const std::function<int16_t(const std::string&)>& indexOf)
{
    list_.assign(static_cast<size_t>(std::max<int16_t>(recentMax, 0)), {});
    for (int16_t i = 0; i < recentMax; ++i) {
        const std::string name = GetRegString(root, keyPath, valueName(i + 1), "");
        if (name.empty())
            continue;
        // A stored font that is no longer in the list leaves its slot empty; the final AddToRecent
        // closes such gaps.
        if (const int16_t index = indexOf(name); index >= 0)
            list_[static_cast<size_t>(i)] = { name, std::to_string(index), true };
    }
    AddToRecent("", 0, recentMax);
}

void RecentFonts::Save(uint32_t root, const std::string& keyPath, int16_t recentMax) const
{
    for (size_t i = 0; i < list_.size(); ++i)
        SetRegString(root, keyPath, valueName(static_cast<int32_t>(i) + 1), list_[i].Name);
    reg::Key key;
    if (reg::RegCreateKeyEx(root, keyPath, reg::KEY_ALL_ACCESS, key) != reg::ERROR_SUCCESS)
        return;
    // With 2 names and a maximum of 4, values 3 and 4 are deleted; left in place, they would
    // return at the next Load.
    for (int32_t position = RecentCount() + 1; position <= recentMax; ++position)
        reg::RegDeleteValue(key, valueName(position));
}

// Returns the new entry's position, or -1 if the name is already there in any case.
int16_t UsedFonts::AddToUsedList(const std::string& name)
{
    if (IsUsedFont(name))
        return -1;
    list_.push_back(name);
    return static_cast<int16_t>(list_.size() - 1);
}

void UsedFonts::RemoveFromUsedList(std::string_view name)
{
    std::erase_if(list_, [&](const std::string& used) { return FontNames::sameIgnoringCase(used, name); });
}

bool UsedFonts::IsUsedFont(std::string_view name) const
{
    return std::any_of(list_.begin(), list_.end(),
        [&](const std::string& used) { return FontNames::sameIgnoringCase(used, name); });
}

std::string recentKeyPath(const std::string& group, const std::string& section, const std::string& key)
{
    return group + "\\" + section + "\\" + key;
}

std::string GetRegString(
    uint32_t root, const std::string& keyPath, const std::string& valueName, const std::string& defaultText)
{
    reg::Key key;
    // Opening creates the key if it does not exist, so even a read can add it. On failure the
    // result is empty, not defaultText.
    if (reg::RegCreateKeyEx(root, keyPath, reg::KEY_ALL_ACCESS, key) != reg::ERROR_SUCCESS)
        return "";
    uint32_t type = reg::REG_SZ;
    uint32_t size = 0;
    // The first query passes no buffer and only fetches the size. A size of 1 is just the closing
    // zero and counts as no value.
    if (reg::RegQueryValueEx(key, valueName, &type, nullptr, &size) != reg::ERROR_SUCCESS || size <= 1)
        return defaultText;
    std::vector<uint8_t> buffer(size + 1);
    uint32_t got = size + 1;
    if (reg::RegQueryValueEx(key, valueName, &type, buffer.data(), &got) != reg::ERROR_SUCCESS)
        return defaultText;
    // The size includes the closing zero, which is taken off: a five-letter name comes back as 6
    // bytes and yields 5 characters.
    std::string ansi(reinterpret_cast<const char*>(buffer.data()), std::min(got, size) - 1);
    // What a writer stored past a zero is not part of the text.
    ansi = ansi.substr(0, ansi.find('\0'));
    return platform::core::fromAnsi(ansi);
}

void SetRegString(
    uint32_t root, const std::string& keyPath, const std::string& valueName, const std::string& text)
{
    reg::Key key;
    if (reg::RegCreateKeyEx(root, keyPath, reg::KEY_ALL_ACCESS, key) != reg::ERROR_SUCCESS)
        return;
    std::string ansi = platform::core::toAnsi(text);
    // REG_SZ data is stored with its closing zero, and GetRegString relies on that when it drops
    // the last byte.
    ansi.push_back('\0');
    reg::RegSetValueEx(key, valueName, reg::REG_SZ,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size()));
}

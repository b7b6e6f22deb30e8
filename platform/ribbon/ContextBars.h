#pragma once

#include "platform/ribbon/CommandBar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ribbon {

class BarOwner;

// The command bars that show only as popup menus, each under the id it was
// added with. Ids need not differ; the caller keeps the bar it got.
class ContextBars {
public:
    ContextBars(std::function<void()> changed, BarOwner* owner);

    CommandBar& Add(int32_t barId, std::string name);
    int32_t Count() const { return static_cast<int32_t>(bars_.size()); }
    // 9 outside 1 .. Count().
    CommandBar& Item(int32_t index) const;
    // The first bar added with the id, or null.
    CommandBar* Find(int32_t barId) const;
    auto begin() const { return bars_.begin(); }
    auto end() const { return bars_.end(); }

private:
    std::function<void()> changed_;
    BarOwner* owner_;
    std::vector<std::unique_ptr<CommandBar>> bars_;
};

} // namespace platform::ribbon

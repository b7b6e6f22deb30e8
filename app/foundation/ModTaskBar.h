#pragma once

#include <cstdint>
#include <string_view>

// A measure of the task bar by keyword; 0 without one or for an unknown
// keyword.
int32_t GetTaskBarMetric(std::string_view keyword);

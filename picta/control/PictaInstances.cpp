/*
 * Maps each identity to its live control in one table shared by the whole process.
 */
#include "picta/control/PictaInstances.h"

#include <limits>
#include <map>

namespace picta::PictaInstances {

namespace {

struct Table {
    std::map<int32_t, cPicta*> live;
    int32_t last = 0;
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

int32_t enlist(cPicta& instance)
{
    Table& t = table();
    // Counts up and skips identities in use, so a freed number is not reused at once. After
    // 2147483647 it restarts at 1, never 0.
    do
        t.last = t.last == std::numeric_limits<int32_t>::max() ? 1 : t.last + 1;
    while (t.live.count(t.last));
    t.live[t.last] = &instance;
    return t.last;
}

void remove(int32_t identity)
{
    table().live.erase(identity);
}

cPicta* find(int32_t identity)
{
    const auto it = table().live.find(identity);
    return it == table().live.end() ? nullptr : it->second;
}

} // namespace picta::PictaInstances

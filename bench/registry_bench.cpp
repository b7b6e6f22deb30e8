// The settings store through clsRegistry against a store in a temporary
// folder: 10 000 writes one by one (each its own transaction), the same inside
// one batch, and 10 000 reads.
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/registry/Batch.h"
#include "platform/registry/Store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCalls = 10000;
using platform::registry::HKEY_CURRENT_USER;

// Points the process-wide Store at a database in a new folder for as long as the object lives. The
// path belongs to a single shared instance, so two of these must not overlap.
class TempStore {
public:
    TempStore()
    {
        // mkdtemp() replaces the XXXXXX in place, which is why the pattern is a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "capsilo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dir_ = pattern;
        platform::registry::Store::instance().setPath(dir_ / "registry.db");
    }
    ~TempStore()
    {
        // The store is pointed away from the database before the folder is deleted; remove_all()
        // reports a failure through ec instead of throwing from the destructor.
        platform::registry::Store::instance().setPath({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

// Built on the first call and shared afterwards, so the reads look up exactly the names that were
// written, Value0 to Value9999.
const std::vector<std::string>& names()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kCalls; ++i)
            v.push_back("Value" + std::to_string(i));
        return v;
    }();
    return all;
}

// Stores i under names()[i] and stops at the first failure. A new clsRegistry for each value makes
// its construction part of the cost, as in the read loop.
bool writeAll()
{
    for (int i = 0; i < kCalls; ++i) {
        clsRegistry reg;
        if (!reg.WriteSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, names()[i], i))
            return false;
    }
    return true;
}

// Every iteration fills an empty store of its own, so writes create values and do not replace
// those of the previous iteration. Making and deleting the folder happens while the clock is
// paused.
void runWrites(benchmark::State& state, bool batched)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TempStore>();
        state.ResumeTiming();
        bool ok;
        if (batched) {
            // The batch lives only in this block, so its commit and its destruction are both
            // timed. If a write fails, && skips the commit.
            platform::registry::Batch batch;
            ok = writeAll() && batch.commit() == 0;
        } else {
            ok = writeAll();
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
        if (!ok)
            state.SkipWithError("a write failed");
    }
    // Counts single settings, so the three benchmarks report comparable items per second.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_WriteSettingOneByOne(benchmark::State& state)
{
    runWrites(state, false);
}
void BM_WriteSettingInOneBatch(benchmark::State& state)
{
    runWrites(state, true);
}

void BM_ReadSetting(benchmark::State& state)
{
    // Filled once before the loop, where the clock is not yet running; the inner block ends the
    // batch before the first read.
    TempStore store;
    {
        platform::registry::Batch batch;
        if (!writeAll() || batch.commit() != 0)
            state.SkipWithError("filling the store failed");
    }
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            clsRegistry reg;
            auto setting = reg.ReadSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, names()[i]);
            if (!setting) {
                state.SkipWithError("a read failed");
                break;
            }
            // Keeps the compiler from dropping a read whose result is otherwise unused.
            benchmark::DoNotOptimize(setting);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

} // namespace

BENCHMARK(BM_WriteSettingOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSettingInOneBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSetting)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The profile store against registry files in a temporary folder: loading and
// saving all of 10 and of 200 profiles, saving one profile, and as the reference
// the same number of values written through clsRegistry in one batch.
#include "app/foundation/clsRegistry.h"
#include "app/profiles/ModMakros.h"
#include "platform/registry/Batch.h"
#include "platform/registry/Store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::registry::HKEY_CURRENT_USER;

fs::path g_folder;

// A store of its own in a fresh registry file, holding n profiles with a value
// in every field and two groups, all saved.
std::unique_ptr<MakroState> savedProfiles(const benchmark::State& bench)
{
    static int files = 0;
    platform::registry::Store::instance().setPath(g_folder / ("registry" + std::to_string(++files) + ".db"));
    auto state = std::make_unique<MakroState>();
    for (long i = 0; i < bench.range(0); ++i) {
        auto makro = std::make_shared<clsMakro>();
        int k = 0;
        for (const MakroField& field : clsMakro::Fields()) {
            ++k;
            if (field.type() == FieldType::String)
                makro->Let(field.name, "Wert " + std::to_string(k));
            else if (field.type() != FieldType::Boolean)
                makro->Let(field.name, k);
        }
        makro->Index = "{PROFILE-" + std::to_string(i) + "}";
        makro->GroupIndex = i % 2 ? "{G1}" : "{G2}";
        state->MakroCollection.Add(makro);
    }
    for (const char* guid : { "{G1}", "{G2}" }) {
        auto group = std::make_shared<clsGroup>();
        group->GroupGuid = guid;
        group->GroupName = guid;
        state->GroupCollection.Add(group);
    }
    ModMakros::SaveGroups(*state);
    ModMakros::SaveAllMakros(*state);
    return state;
}

void BM_LoadMakros(benchmark::State& bench)
{
    const auto state = savedProfiles(bench);
    for (auto _ : bench)
        ModMakros::LoadMakros(*state);
    if (state->MakroCollection.Count() != bench.range(0))
        bench.SkipWithError("profiles missing");
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_SaveGroupsAndAllMakros(benchmark::State& bench)
{
    const auto state = savedProfiles(bench);
    for (auto _ : bench) {
        ModMakros::SaveGroups(*state);
        ModMakros::SaveAllMakros(*state);
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_SaveMakro(benchmark::State& bench)
{
    const auto state = savedProfiles(bench);
    ModMakros::SelectMakro(*state, state->MakroCollection.Item(1)->Index);
    const std::string index = state->CurrentMakro->Index;
    for (auto _ : bench)
        ModMakros::SaveMakro(*state, index);
}

// The reference: as many values as SaveAllMakros writes, straight through the
// settings store in one batch.
void BM_ReferenceBatchWrite(benchmark::State& bench)
{
    const auto state = savedProfiles(bench);
    for (auto _ : bench) {
        platform::registry::Batch batch;
        clsRegistry registry;
        for (const auto& makro : state->MakroCollection) {
            const std::string section = "Software\\MORVIDA\\CAPSILO3SE\\Makros\\" + makro->Index;
            for (const MakroField& field : clsMakro::Fields())
                if (field.stored())
                    registry.WriteSetting(HKEY_CURRENT_USER, section, field.storedAs, int32_t(7));
        }
        batch.commit();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

} // namespace

BENCHMARK(BM_LoadMakros)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGroupsAndAllMakros)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMakro)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBatchWrite)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::string pattern = (fs::temp_directory_path() / "capsilo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    g_folder = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::registry::Store::instance().setPath({});
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    return 0;
}

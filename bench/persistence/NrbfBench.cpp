// Encoding and decoding the save record: the game rewrites the whole file after every change.
#include <benchmark/benchmark.h>

#include <string>

#include "persistence/codec/GameDataCodec.h"
#include "tests/persistence/GameDataScenarios.h"

namespace {

void Encode(benchmark::State& state, const std::string& scenario)
{
    const auto data = GameDataScenarios::Build(scenario);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = EncodeGameData(*data);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}

void Decode(benchmark::State& state, const std::string& scenario)
{
    const auto encoded = EncodeGameData(*GameDataScenarios::Build(scenario));
    for (auto _ : state) {
        auto decoded = DecodeGameData(encoded);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}

void Copy(benchmark::State& state, const std::string& scenario)
{
    const auto data = GameDataScenarios::Build(scenario);
    for (auto _ : state) {
        auto copy = DeepCopy(*data);
        benchmark::DoNotOptimize(copy.get());
    }
}

}  // namespace

BENCHMARK_CAPTURE(Encode, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Copy, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, many_tools, std::string("many_tools"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, many_tools, std::string("many_tools"))->Unit(benchmark::kMicrosecond);

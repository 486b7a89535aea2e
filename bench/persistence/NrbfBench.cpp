// Encoding and decoding the save record: the game rewrites the whole file after every change.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persistence/codec/GameDataCodec.h"
#include "tests/persistence/GameDataScenarios.h"

namespace {

// The record is built once outside the loop, so only encoding and the release of each result are
// timed.
void Encode(benchmark::State& state, const std::string& scenario)
{
    const auto data = GameDataScenarios::Build(scenario);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = EncodeGameData(*data);
        // The same record is encoded each time, so the size from the last pass stands for all of
        // them in the totals below.
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}

// Reads a stream made by this codec's own encoder, whereas DecodeMonoFile reads one from the
// formatter.
void Decode(benchmark::State& state, const std::string& scenario)
{
    const auto encoded = EncodeGameData(*GameDataScenarios::Build(scenario));
    for (auto _ : state) {
        auto decoded = DecodeGameData(encoded);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}

// The record as the managed runtime's formatter (Mono 6.8) wrote it, from tests/data/nrbf.
std::vector<std::uint8_t> MonoFile(const std::string& scenario)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened raises no error here:
    // the stream yields nothing and the vector comes back empty, which the callers check.
    std::ifstream in(std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/" + scenario + ".bin", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void DecodeMonoFile(benchmark::State& state, const std::string& scenario)
{
    const auto bytes = MonoFile(scenario);
    // Without this check a missing file would time the decoder on empty input. The return must
    // follow, since SkipWithError does not leave the function.
    if (bytes.empty()) {
        state.SkipWithError("the formatter's file is missing");
        return;
    }
    for (auto _ : state) {
        auto decoded = DecodeGameData(bytes);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The general reader alone (object graph first, then the records), which other layouts take.
void DecodeMonoFileGeneral(benchmark::State& state, const std::string& scenario)
{
    const auto bytes = MonoFile(scenario);
    if (bytes.empty()) {
        state.SkipWithError("the formatter's file is missing");
        return;
    }
    for (auto _ : state) {
        // Takes the same bytes as DecodeMonoFile, so for one scenario the two timings differ only
        // by the decoding function called.
        auto decoded = DecodeGameDataGeneral(bytes);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Involves no stream, so it reports time only and no byte throughput.
void Copy(benchmark::State& state, const std::string& scenario)
{
    const auto data = GameDataScenarios::Build(scenario);
    for (auto _ : state) {
        auto copy = DeepCopy(*data);
        benchmark::DoNotOptimize(copy.get());
    }
}

}  // namespace

// The second argument only labels the result, as in "Encode/typical"; the string after it selects
// the scenario. Change both together, or a timing appears under the wrong name.
BENCHMARK_CAPTURE(Encode, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeMonoFile, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeMonoFileGeneral, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeMonoFile, many_tools, std::string("many_tools"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Copy, typical, std::string("typical"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, many_tools, std::string("many_tools"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, many_tools, std::string("many_tools"))->Unit(benchmark::kMicrosecond);

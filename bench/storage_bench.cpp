// Cost of a preference write (whole file, fsync, rename, folder sync) and of reading a settings-sized
// property list.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "storage/PlistReader.h"
#include "storage/UserDefault.h"

namespace {

// mkdtemp() replaces the X characters inside the string's own buffer, so templ then holds the real
// path. On failure the result is an empty string.
std::string makeTempFolder() {
    std::string templ = "/tmp/qv-bench-XXXXXX";
    return ::mkdtemp(templ.data()) ? templ : std::string();
}

// A store about the size the game keeps: a few dozen keys.
void BM_PreferenceWrite(benchmark::State& state) {
    std::string dir = makeTempFolder();
    qv::UserDefault::setDataDirectory(dir);
    qv::UserDefault* ud = qv::UserDefault::getInstance();
    // Filled before the timed loop, so that each measured write handles a store of full size.
    for (int i = 0; i < 60; ++i) ud->setIntegerForKey("FANPAI" + std::to_string(i), i);
    int n = 0;
    // The value grows with each write, so no write repeats the value already stored.
    for (auto _ : state) ud->setIntegerForKey("HEROJINBI", ++n);
    qv::UserDefault::setDataDirectory("");
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

void BM_PlistParse(benchmark::State& state) {
    std::string xml = "<plist version=\"1.0\"><dict>";
    // The argument is the number of enemy entries, each with 20 integers, a string and a real: 12
    // entries make 264 values.
    for (int e = 1; e <= state.range(0); ++e) {
        xml += "<key>ENEMY" + std::to_string(e) + "</key><dict>";
        for (int f = 0; f < 20; ++f)
            xml += "<key>F" + std::to_string(f) + "</key><integer>" + std::to_string(e * f) + "</integer>";
        xml += "<key>NAME</key><string>enemy</string><key>SPEED</key><real>1.5</real></dict>";
    }
    xml += "</dict></plist>";
    for (auto _ : state) benchmark::DoNotOptimize(qv::PlistReader::parseDictionary(xml, "bench"));
    // Reports throughput in bytes, so the two sizes can be compared.
    state.SetBytesProcessed(state.iterations() * (int64_t)xml.size());
}
BENCHMARK(BM_PlistParse)->Arg(12)->Arg(36);

}  // namespace

BENCHMARK_MAIN();

// One busy frame at 1280 x 720 (backdrop, 1,180 atlas sprites, hit flashes, debris,
// the hurt screen edge and 50 text widgets) on SDL's software renderer: through the
// engine, and as a bare SDL loop drawing the same picture, in the same run. Before
// timing, both frames are compared pixel by pixel; afterwards the medians and their
// ratio are printed.
//
//   aw_render_bench [benchmark options]
//   aw_render_bench --callgrind engine|raw FRAMES   (under valgrind --tool=callgrind --instr-atstart=no)
//   aw_render_bench --picture FILE.png              (the engine's frame, to look at)

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/render/EngineFrame.h"
#include "bench/render/RawSdlFrame.h"

namespace {

constexpr int kWarmUpFrames = 3;

void BM_EngineFrame(benchmark::State& state) {
  bench::EngineFrame frame(bench::MakeFrameLayout());
  for (int i = 0; i < kWarmUpFrames; ++i) frame.Step();
  const int rastersBefore = frame.TextRasterCount();
  for (auto _ : state) frame.Step();
  // Unchanged texts must reuse their textures.
  if (frame.TextRasterCount() != rastersBefore) state.SkipWithError("unchanged text widgets were rasterised again");
  state.counters["textRasters"] = frame.TextRasterCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RawSdlFrame(benchmark::State& state) {
  bench::RawSdlFrame frame(bench::MakeFrameLayout());
  for (int i = 0; i < kWarmUpFrames; ++i) frame.Draw();
  for (auto _ : state) frame.Draw();
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Remembers the median of each benchmark for the closing ratio.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> medians;  // microseconds
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Both paths must put the same picture on the canvas, or the comparison means nothing.
bool SamePicture() {
  const bench::FrameLayout layout = bench::MakeFrameLayout();
  bench::EngineFrame ours(layout);
  bench::RawSdlFrame raw(layout);
  ours.Step();
  raw.Draw();
  const auto a = ours.Pixels(), b = raw.Pixels();
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u);
  std::printf("pixels differing between the two frames: %zu of %zu\n", differing, a.size());
  return differing == 0;
}

int SavePicture(const char* file) {
  bench::EngineFrame frame(bench::MakeFrameLayout());
  frame.Step();
  std::vector<uint32_t> pixels = frame.Pixels();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), bench::kCanvasWidth, bench::kCanvasHeight, 32,
                                                      bench::kCanvasWidth * 4, SDL_PIXELFORMAT_ARGB8888);
  const bool saved = s && IMG_SavePNG(s, file) == 0;
  if (!saved) std::fprintf(stderr, "cannot write \"%s\": %s\n", file, SDL_GetError());
  SDL_FreeSurface(s);
  return saved ? 0 : 1;
}

int Callgrind(const std::string& which, int frames) {
  const bench::FrameLayout layout = bench::MakeFrameLayout();
  if (which == "engine") {
    bench::EngineFrame frame(layout);
    for (int i = 0; i < kWarmUpFrames; ++i) frame.Step();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) frame.Step();
    CALLGRIND_STOP_INSTRUMENTATION;
  } else if (which == "raw") {
    bench::RawSdlFrame frame(layout);
    for (int i = 0; i < kWarmUpFrames; ++i) frame.Draw();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) frame.Draw();
    CALLGRIND_STOP_INSTRUMENTATION;
  } else {
    std::fprintf(stderr, "--callgrind takes engine or raw, not \"%s\"\n", which.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--callgrind") {
    if (argc != 4) {
      std::fprintf(stderr, "usage: %s --callgrind engine|raw FRAMES\n", argv[0]);
      return 2;
    }
    return Callgrind(argv[2], std::atoi(argv[3]));
  }
  if (argc == 3 && std::string(argv[1]) == "--picture") return SavePicture(argv[2]);
  if (!SamePicture()) std::printf("warning: the engine's frame differs from the raw loop's\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ours = reporter.medians.find("BM_EngineFrame"), raw = reporter.medians.find("BM_RawSdlFrame");
  if (ours != reporter.medians.end() && raw != reporter.medians.end())
    std::printf("median engine %.0f us, raw SDL %.0f us, ratio %.3f\n", ours->second, raw->second, ours->second / raw->second);
  return 0;
}

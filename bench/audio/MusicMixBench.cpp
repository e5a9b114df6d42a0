// Measures the game's music and effects offline, as the engine decodes them: each music
// loop's loudness, peak and step across its loop point; each effect's loudest tenth of a
// second against the quietest loop (the rule: at most 6 dB above); and the peak of every
// sound at once over the music (three copies of each, the copy cap's worst case) with
// the limiter and with it set out of reach.
//
//   music_mix_bench [--resources assets/]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/Loudness.h"
#include "engine/core/Log.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicTable.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Audio::MusicPlayer;
using TavrelGames::Aerowisp::Audio::MusicTable;
using engine::ToDecibels;

// Lists the .wav files directly inside one folder as clip names without extension, such as
// "Audio/name", the form AudioClip::Load is given below. Subfolders are not searched.
std::vector<std::string> Clips(const fs::path& resources, const char* folder) {
  std::vector<std::string> clips;
  for (const auto& entry : fs::directory_iterator(resources / folder))
    if (entry.path().extension() == ".wav") clips.push_back(std::string(folder) + "/" + entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the printed table the same from run to run.
  std::sort(clips.begin(), clips.end());
  return clips;
}

// Peak of two seconds of the music loop under every effect three times over.
float PeakOfEverything(const std::string& loop, float volume, const std::vector<std::string>& effects) {
  // A separate mixer that is driven by hand through Mix, block by block.
  engine::AudioModule audio;
  audio.StartVoice(engine::AudioClip::LoadLoop(loop), MusicPlayer::Group, volume, 1, true);
  for (int copy = 0; copy < 3; ++copy)
    for (const std::string& e : effects) audio.StartVoice(engine::AudioClip::Load(e), "SFX", 1, 1, false);
  // Room for 1024 stereo frames, two samples each.
  std::vector<float> out(2 * 1024);
  float peak = 0;
  // Whole blocks only, so the length falls slightly short of two seconds: at a rate of 44100,
  // 88200 / 1024 gives 86 blocks, or 88064 frames.
  for (int block = 0; block < 2 * engine::kAudioRate / 1024; ++block) {
    audio.Mix(out.data(), 1024);
    for (float s : out) peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

// The same sum by hand, without the limiter.
float PeakUnlimited(const std::string& loop, float volume, const std::vector<std::string>& effects) {
  // Two seconds of two channels, starting from silence. Floats let the sum rise beyond 1.0 without
  // being cut off.
  std::vector<float> sum(2 * 2 * engine::kAudioRate, 0);
  const auto add = [&](const std::string& path, float gain, int copies) {
    const auto clip = engine::AudioClip::Load(path);
    // Each effect starts at the first sample, as in the mixer run. The shorter length wins: a
    // longer clip is cut at two seconds, a shorter one leaves the rest untouched. With three
    // copies at gain 1, a sample of 0.4 adds 1.2.
    for (size_t i = 0; i < std::min(sum.size(), clip->samples.size()); ++i) sum[i] += copies * gain * clip->samples[i];
  };
  const auto music = engine::AudioClip::LoadLoop(loop);
  // The modulo starts the loop over when it is shorter than two seconds.
  for (size_t i = 0; i < sum.size(); ++i) sum[i] += volume * music->samples[i % music->samples.size()];
  for (const std::string& e : effects) add(e, 1, 3);
  float peak = 0;
  for (float s : sum) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path resources = AW_ASSET_DIR;
  // Stops one short of the end because the option needs a value after it; a trailing --resources
  // is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--resources")) resources = argv[++i];
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // Not used by name again. It is built for the resource folder it is given, so it comes before
  // the table and the clips are loaded.
  engine::Engine host({.resourceFolder = resources, .logToFile = false});
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);

  std::vector<std::string> loops;
  // Scenes can share a track; each track is kept once, in the order of its first appearance.
  for (const auto& [scene, track] : table.tracks)
    if (std::find(loops.begin(), loops.end(), track) == loops.end()) loops.push_back(track);
  std::printf("| music loop (volume %.2f) | length | RMS | peak | step at the loop point / 99th percentile step |\n"
              "|---|---|---|---|---|\n", table.volume);
  // Starts at full scale so that the first quieter loop replaces it.
  float quietest = 1;
  for (const std::string& loop : loops) {
    const auto clip = engine::AudioClip::LoadLoop(loop);
    const engine::Loudness l = engine::MeasureLoudness(clip->samples);
    // Scaled by the music volume, since that is the level the effects are heard against.
    quietest = std::min(quietest, l.rms * table.volume);
    std::vector<float> steps;
    // Samples are interleaved, so 2 * i is the left channel of frame i and 2 * i - 2 that of the
    // frame before. Only the left channel is measured.
    for (size_t i = 1; i < clip->frames(); ++i) steps.push_back(std::fabs(clip->samples[2 * i] - clip->samples[2 * i - 2]));
    // The jump from the last frame back to the first, which is heard each time the loop repeats. A
    // value far above the 99th percentile step suggests an audible click.
    const float wrap = std::fabs(clip->samples[0] - clip->samples[2 * (clip->frames() - 1)]);
    // Only the element at this index needs its sorted place, so a full sort is unnecessary. With
    // 1000 steps it is index 990, and the 990 steps before it are no larger. The printf below
    // reads the same index.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    std::printf("| %s | %.1f s | %.1f dBFS (%.1f at the volume) | %.1f dBFS | %.4f / %.4f |\n", loop.c_str(),
                clip->lengthSeconds(), ToDecibels(l.rms), ToDecibels(l.rms * table.volume), ToDecibels(l.peak), wrap,
                steps[steps.size() * 99 / 100]);
  }

  std::vector<std::string> effects = Clips(resources, "Audio");
  const auto ui = Clips(resources, "UI/Sounds");
  effects.insert(effects.end(), ui.begin(), ui.end());
  std::printf("\n| effect (volume 1) | loudest 0.1 s RMS | peak | above the quietest loop |\n|---|---|---|---|\n");
  float loudest = 0;
  for (const std::string& e : effects) {
    const engine::Loudness l = engine::MeasureLoudness(engine::AudioClip::Load(e)->samples);
    loudest = std::max(loudest, l.loudestWindowRms);
    // Subtracting decibels compares the levels as a ratio: an effect at 0.2 over a loop at 0.1 is
    // -14.0 minus -20.0, or +6.0 dB, right at the limit.
    std::printf("| %s | %.1f dBFS | %.1f dBFS | %+.1f dB |\n", e.c_str(), ToDecibels(l.loudestWindowRms),
                ToDecibels(l.peak), ToDecibels(l.loudestWindowRms) - ToDecibels(quietest));
  }
  // The 6 dB rule is not enforced here; the figure is only printed, and the exit code stays 0
  // either way.
  std::printf("\nloudest effect %+.1f dB against the quietest loop (%.1f dBFS at its volume)\n",
              ToDecibels(loudest) - ToDecibels(quietest), ToDecibels(quietest));
  // Needs the complete effects list, hence a second pass over the loops. Both peaks come from the
  // same loop, volume and effects, so their difference shows what the mixer does to the sum.
  for (const std::string& loop : loops) {
    const float limited = PeakOfEverything(loop, table.volume, effects);
    const float unlimited = PeakUnlimited(loop, table.volume, effects);
    std::printf("%s with every effect three times at once: summed peak %.2f (%+.1f dBFS), out of the mixer %.2f "
                "(%+.1f dBFS)\n",
                loop.c_str(), unlimited, ToDecibels(unlimited), limited, ToDecibels(limited));
  }
  return 0;
}

/*
 * Renders sound recipes with sox and keeps the results for later runs. A rendering is stored in
 * the work folder under the recipe's file name and a hash of its contents, so a recipe is rendered
 * when no file has that name yet, and copied otherwise. To render, the tones are synthesised one
 * by one, added up in memory, trimmed or folded into a loop, brought to the wanted peak and
 * encoded. One renderer serves all recipes, so a tone that they share is made once.
 */
#include "game/app/pack/sound_packer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "base/format.h"
#include "base/process.h"
#include "base/text.h"
#include "engine/assets/assets.h"
#include "game/app/pack/output_folder.h"
#include "game/app/pack/sound_recipes.h"

namespace qf::game {
namespace {

using Samples = std::vector<float>;

constexpr int kSampleRate = 44100;
/// A sound ends where it has died away this far below its peak.
constexpr double kInaudibleDecibels = -54;

// 0 dB is 1, -6 dB about 0.5 and -54 dB about 0.002.
float Amplitude(double decibels) { return static_cast<float>(std::pow(10, decibels / 20)); }
std::size_t SampleAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// Whatever in a recipe shapes its sound must go into this text, or a change to it would find the
// old rendering. The file's name is left out because the cached name already has it.
std::string HashOf(const SoundRecipe& recipe) {
  std::string text = Format("{0} {1}", recipe.peakDecibels, recipe.loopSeconds);
  for (const Tone& tone : recipe.tones)
    text += Format("\n{0} {1} {2}", tone.startSeconds, tone.gainDecibels, tone.effects);
  return ToText(TextHash{}(text));
}

/// sox makes each different tone once and encodes the result; the thousands of notes of a tune are added up here.
class SoundRenderer {
 public:
  explicit SoundRenderer(Path scratch) : m_scratch(std::move(scratch)) {}

  void Render(const SoundRecipe& recipe, const Path& file) try {
    const Samples samples = Mix(recipe);
    const Path raw = m_scratch / "mix.f32";
    const Path encoded = m_scratch / recipe.file;
    // Bare 32-bit floats without a header: sox knows the format from the extension, and the rate
    // and channels from the options that `Sox` adds.
    WriteFile(raw, {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)});
    if (encoded.extension() == ".wav") {
      Sox({raw, "--bits", "16", encoded});
    } else {
      Sox({raw, encoded});
    }
    // Moved into place as the last step, so that a rendering cut short is not taken for a finished
    // one next time.
    rename(encoded, file);
  } catch (const Error& error) {
    throw Error(Format("{0}: {1}", recipe.file, error.what()));
  }

 private:
  /// `-R` fixes the noise, so that the same recipe gives the same bytes.
  void Sox(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"sox", "-R", "--no-dither", "--rate", ToText(kSampleRate), "--channels", "1"});
    RunProgram(std::move(arguments), m_scratch / "sox.log");
  }

  // The reference stays valid while later tones are added, because a `std::map` does not move its
  // entries.
  const Samples& Synthesise(const std::string& effects) {
    if (const auto known = m_tones.find(effects); known != m_tones.end()) return known->second;
    const Path raw = m_scratch / "tone.f32";
    std::vector<std::string> arguments = SplitWords(effects);
    arguments.insert(arguments.begin(), {"--null", raw});
    Sox(std::move(arguments));
    const std::string bytes = ReadFile(raw).value_or("");
    Samples samples(bytes.size() / sizeof(float));
    if (samples.empty()) throw Error(Format("'{0}' gives nothing", effects));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return m_tones[effects] = std::move(samples);
  }

  Samples Mix(const SoundRecipe& recipe) {
    const std::size_t loop = SampleAt(recipe.loopSeconds);
    // A loop starts at its full length, so that silence at its end is kept; a sound that plays
    // once starts empty and grows with its tones.
    Samples mix(loop);
    for (const Tone& tone : recipe.tones) {
      const Samples& samples = Synthesise(tone.effects);
      const float gain = Amplitude(tone.gainDecibels);
      std::size_t at = SampleAt(tone.startSeconds);
      mix.resize(std::max(mix.size(), at + samples.size()));
      for (const float sample : samples) mix[at++] += sample * gain;
    }
    if (loop > 0) {
      // What rings on past the end is added to the start, as it would be heard when the loop comes
      // round: in a loop of 100 samples, sample 130 is added to sample 30.
      for (std::size_t i = loop; i < mix.size(); ++i) mix[i % loop] += mix[i];
      mix.resize(loop);
    }

    float peak = 0;
    for (const float sample : mix) peak = std::max(peak, std::abs(sample));
    // Also catches an empty mix, and guards the division by the peak below.
    if (peak == 0) throw Error("it is silent");
    // The trimming stops at the loudest sample at the latest, so the mix is never emptied. A loop
    // is not trimmed, as that would change its length.
    const float inaudible = peak * Amplitude(kInaudibleDecibels);
    while (loop == 0 && std::abs(mix.back()) < inaudible) mix.pop_back();
    const float gain = Amplitude(recipe.peakDecibels) / peak;
    for (float& sample : mix) sample *= gain;
    return mix;
  }

  Path m_scratch;
  std::map<std::string, Samples> m_tones;
};

}  // namespace

int PackSounds(const Path& sources, const Path& destination, const Path& work) {
  OutputFolder output(destination);
  const FolderSource folder(sources);
  for (const std::string& name : folder.Paths()) {
    if (!name.ends_with(".sound")) output.Put(ToLower(name), folder.Read(name));
  }

  create_directories(work);
  OutputFolder cache(work);
  SoundRenderer renderer(absolute(work));
  int rendered = 0;
  for (const SoundRecipe& recipe : ReadSoundRecipes(sources)) {
    const std::string name = Format("{0}.{1}", recipe.file, HashOf(recipe));
    // Needed for a cached rendering as well, since `RemoveOthers` clears out what no recipe asked
    // for in this run.
    cache.Keep(name);
    if (!exists(cache.PathOf(name))) {
      renderer.Render(recipe, cache.PathOf(name));
      ++rendered;
    }
    output.Put(recipe.file, ReadFile(cache.PathOf(name)).value());
  }
  cache.RemoveOthers();
  output.RemoveOthers();
  return rendered;
}

}  // namespace qf::game

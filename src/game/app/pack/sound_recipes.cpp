/*
 * Turns the text of "*.sound" files into lists of tones with start times and gains. The rows of
 * all files are first gathered into blocks, then the voices are collected, and only then is each
 * other block made into a recipe, so a sound may use a voice that is defined further down or in
 * another file. Each step of a part becomes one tone for each note and each layer of its voice.
 * Faults are thrown through the line they belong to, which knows its file and number.
 */
#include "game/app/pack/sound_recipes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/art_formula.h"
#include "engine/assets/assets.h"

namespace qf::game {
namespace {

constexpr double kConcertPitch = 440;

struct Line {
  std::string place;
  std::vector<std::string> words;

  [[noreturn]] void Fail(std::string_view reason) const { throw Error(Format("{0}: {1}", place, reason)); }

  // The index counts from 0 and the message from 1. A word that is missing fails like one that is
  // no number.
  [[nodiscard]] double Number(std::size_t index) const {
    const auto number = index < words.size() ? ParseNumber<double>(words[index]) : std::nullopt;
    if (!number) Fail(Format("word {0} must be a number", index + 1));
    return *number;
  }
};

/// A line at the margin, and the indented ones below it.
struct Block {
  Line head;
  std::vector<Line> body;
};

using Voices = std::map<std::string, std::vector<Line>>;

void ReadBlocks(const std::string& file, std::string_view text, std::vector<Block>& blocks) {
  int number = 0;
  for (const std::string& row : Split(text, '\n')) {
    // Blank rows and remarks are counted too, so that the number matches the row in the file.
    Line line{Format("{0}:{1}", file, ++number), SplitWords(row)};
    if (line.words.empty() || line.words[0].starts_with('#')) continue;
    const bool continues = line.words[0] == "|";
    // Bars elsewhere in a row just separate the steps for the eye; the one at the start must be
    // noted before they are all erased.
    std::erase(line.words, "|");
    if (!row.starts_with(' ')) {
      blocks.push_back({std::move(line), {}});
    } else if (blocks.empty() || (continues && blocks.back().body.empty())) {
      line.Fail("there is nothing above that this could belong to");
    } else if (continues) {
      // The words join the line above, so a fault in them is reported at the row where that line
      // began.
      std::vector<std::string>& above = blocks.back().body.back().words;
      above.insert(above.end(), line.words.begin(), line.words.end());
    } else {
      blocks.back().body.push_back(std::move(line));
    }
  }
}

std::optional<double> FrequencyOf(std::string_view note) {
  // A step that names no pitch; a formula that asks for hz gets 440.
  if (note == "x") return kConcertPitch;
  if (note.size() < 2) return std::nullopt;
  // The position of a letter is its distance from C in semitones, with a space for each black key:
  // C is 0, E 4, F 5 and A 9.
  constexpr std::string_view kScale = "C D EF G A B";
  const std::size_t letter = kScale.find(note[0]);
  const int accidental = (note[1] == '#') - (note[1] == 'b');
  const auto octave = ParseNumber<int>(note.substr(accidental == 0 ? 1 : 2));
  if (letter == std::string_view::npos || !octave) return std::nullopt;
  const double semitones = static_cast<double>(letter) + accidental - static_cast<double>(kScale.find('A'));
  // Octave 4 holds the A of 440. C4 is 9 semitones below it, so 440 * 2^(-9/12) is about 261.6,
  // and A5 is 880.
  return kConcertPitch * std::exp2(*octave - 4 + semitones / 12);
}

std::string EffectsOf(const Line& layer, double hz, double seconds) {
  try {
    return FillFormulas(Join(layer.words, " "), [&](std::string_view name) {
      if (name != "hz" && name != "seconds") throw Error(Format("'{0}' is neither hz nor seconds", name));
      // Three decimals, in the same form each time: the renderer knows a tone by this text, so
      // notes of equal pitch and length share one synthesis.
      return ToText(name == "hz" ? hz : seconds, "F3");
    });
  } catch (const Error& error) {
    layer.Fail(error.what());
  }
}

// The words after the voice and the gain, as a view that is valid while the part lives. At least
// one step is sure, which the remainders in `AddPart` rely on.
std::span<const std::string> StepsOf(const Line& part) {
  if (part.words.size() < 3) part.Fail("expected a voice, a gain and steps");
  return std::span(part.words).subspan(2);
}

/// Plays a part over and over for `length` steps.
void AddPart(const Line& part, std::size_t length, double stepSeconds, const Voices& voices, std::vector<Tone>& tones) {
  const auto steps = StepsOf(part);
  const auto voice = voices.find(part.words[0]);
  if (voice == voices.end()) part.Fail(Format("there is no voice '{0}'", part.words[0]));
  // In a loop of 16 steps a part may have 16, 8 or 4, which repeat evenly, but not 6.
  if (length % steps.size() != 0) part.Fail(Format("{0} steps do not fit a loop of {1}", steps.size(), length));

  for (std::size_t at = 0; at < length; ++at) {
    // The view ends with the pattern, so a note is not held over into its next round.
    const auto rest = steps.subspan(at % steps.size());
    if (rest[0] == "." || rest[0] == "-") continue;
    const auto end = std::find_if(rest.begin() + 1, rest.end(), [](const std::string& step) { return step != "-"; });
    // A note lasts for its own step and each "-" after it: "C4 - - ." at 0.25 seconds a step
    // sounds for 0.75.
    const double seconds = static_cast<double>(end - rest.begin()) * stepSeconds;
    // Notes joined with "+" start together as a chord.
    for (const std::string& note : Split(rest[0], '+')) {
      const auto hz = FrequencyOf(note);
      if (!hz) part.Fail(Format("'{0}' is not a note", note));
      for (const Line& layer : voice->second)
        tones.push_back({EffectsOf(layer, *hz, seconds), static_cast<double>(at) * stepSeconds, part.Number(1)});
    }
  }
}

SoundRecipe RecipeOf(const Block& block, const Voices& voices) {
  const auto& words = block.head.words;
  if (words.size() != 6 || (words[0] != "sound" && words[0] != "loop") || !IsSafePathComponent(words[1]) ||
      words[2] != "step" || words[4] != "peak") {
    block.head.Fail("expected 'voice NAME', or 'sound' or 'loop' and 'FILE step SECONDS peak DB'");
  }
  const double stepSeconds = block.head.Number(3);
  SoundRecipe recipe{.file = ToLower(words[1]), .peakDecibels = block.head.Number(5), .tones = {}};
  if (stepSeconds <= 0 || recipe.peakDecibels > 0) block.head.Fail("the step must be above 0, and the peak not");

  const bool loops = words[0] == "loop";
  std::size_t longest = 0;
  // The longest part sets the length of a loop, and the others repeat to fill it. In a sound that
  // plays once, each part runs through its own steps once.
  for (const Line& part : block.body) longest = std::max(longest, StepsOf(part).size());
  if (loops) recipe.loopSeconds = static_cast<double>(longest) * stepSeconds;
  for (const Line& part : block.body)
    AddPart(part, loops ? longest : StepsOf(part).size(), stepSeconds, voices, recipe.tones);
  return recipe;
}

}  // namespace

std::vector<SoundRecipe> ReadSoundRecipes(const Path& folder) {
  const FolderSource sources(folder);
  std::vector<Block> blocks;
  for (const std::string& file : sources.Paths()) {
    if (file.ends_with(".sound")) ReadBlocks(file, sources.Read(file), blocks);
  }

  // A voice's head that is not exactly two words is taken for a recipe, and `RecipeOf` then fails
  // with the forms it expects.
  const auto isVoice = [](const Block& block) {
    return block.head.words.size() == 2 && block.head.words[0] == "voice";
  };
  Voices voices;
  for (const Block& block : blocks) {
    if (isVoice(block) && !voices.emplace(block.head.words[1], block.body).second) block.head.Fail("the name is taken");
  }
  std::vector<SoundRecipe> recipes;
  for (const Block& block : blocks) {
    if (!isVoice(block)) recipes.push_back(RecipeOf(block, voices));
  }
  return recipes;
}

}  // namespace qf::game

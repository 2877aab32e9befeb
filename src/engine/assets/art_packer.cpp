/*
 * Brings the pictures in the assets folder into line with the art sheets, drawing only what has
 * changed. A ledger in the work folder remembers the hash each picture was drawn from. `PackArt`
 * sorts the sprites into unchanged, changed and gone by it, deletes the gone, draws the changed on
 * several threads, and records those that succeeded.
 */
#include "engine/assets/art_packer.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "base/format.h"
#include "base/process.h"
#include "base/text.h"
#include "engine/assets/art_sheet.h"

namespace qf {
namespace {

/// The hash of each sprite that lies in the assets folder, by its path.
using Ledger = std::map<std::string, std::string>;

Ledger ReadLedger(const Path& file) {
  Ledger ledger;
  // A missing ledger reads as empty, so everything is drawn anew. Unsafe paths are dropped because
  // `PackArt` deletes files by the paths found here.
  for (const std::string& line : Split(ReadFile(file).value_or(""), '\n')) {
    const auto columns = Split(line, '\t');
    if (columns.size() == 2 && IsSafeRelativePath(columns[0])) ledger[columns[0]] = columns[1];
  }
  return ledger;
}

void WriteLedger(const Path& file, const Ledger& ledger) {
  std::string text;
  for (const auto& [path, hash] : ledger) text += Format("{0}\t{1}\n", path, hash);
  WriteFileAtomically(file, text, Flush::No);
}

// Covers the drawing and its meta text, so a change in either draws the sprite again; a change of
// `source` alone does not.
std::string HashOf(const ArtSprite& sprite) { return ToText(TextHash{}(sprite.svg + sprite.meta)); }

void DrawSprite(const ArtSprite& sprite, const ArtPackOptions& options) {
  const Path svg = options.work / (sprite.path + ".svg");
  const Path log = options.work / (sprite.path + ".log");
  const Path png = options.assets / (sprite.path + ".png");
  const Path meta = options.assets / (sprite.path + ".meta");
  WriteFileAtomically(svg, sprite.svg, Flush::No);
  create_directories(png.parent_path());
  RunProgram({"rsvg-convert", "--output", absolute(png).string(), absolute(svg).string()}, log);
  if (sprite.meta.empty()) {
    // A sprite that has lost its meta text must not keep the file from an earlier run.
    remove(meta);
  } else {
    WriteFile(meta, sprite.meta);
  }
  // Reached only when all went well; an exception before this leaves the drawing and the log in
  // the work folder.
  remove(svg);
  remove(log);
}

/// Gives the error of each sprite, empty for one that was drawn.
std::vector<std::string> DrawInParallel(const std::vector<ArtSprite>& sprites, const ArtPackOptions& options) {
  std::vector<std::string> errors(sprites.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    // The atomic counter gives each index to one thread, and each thread writes only to the slots
    // of its own indices, so `errors` needs no lock.
    for (std::size_t i = next++; i < sprites.size(); i = next++) {
      try {
        DrawSprite(sprites[i], options);
      } catch (const std::exception& error) {
        errors[i] = Format("{0}: {1}: {2}", sprites[i].source, sprites[i].path, error.what());
      }
    }
  };
  // The count of hardware threads may be reported as 0, hence at least one worker.
  std::vector<std::jthread> workers(std::max(1U, std::thread::hardware_concurrency()));
  for (auto& worker : workers) worker = std::jthread(work);
  // Destroying a `jthread` joins it, so all errors are in place before they are returned.
  workers.clear();
  return errors;
}

}  // namespace

ArtPackResult PackArt(const ArtPackOptions& options) {
  const Path ledgerFile = options.work / "sprites.txt";
  Ledger gone = ReadLedger(ledgerFile);
  Ledger ledger;
  ArtPackResult result;

  std::vector<ArtSprite> changed;
  for (ArtSprite& sprite : ReadArtSheets(options.art)) {
    // Takes the path out of `gone`, so that what remains after the loop is no longer in any sheet.
    const auto before = gone.extract(sprite.path);
    // The picture must also exist, so deleting it is enough to have it drawn again.
    if (before && before.mapped() == HashOf(sprite) && exists(options.assets / (sprite.path + ".png"))) {
      ledger[sprite.path] = before.mapped();
      ++result.unchanged;
    } else {
      ledger[sprite.path] = "";
      changed.push_back(std::move(sprite));
    }
  }
  for (const auto& [path, hash] : gone) {
    remove(options.assets / (path + ".png"));
    remove(options.assets / (path + ".meta"));
    ++result.removed;
  }

  // Written first without the new hashes, so that a kill cannot leave a half-drawn picture counted as good.
  WriteLedger(ledgerFile, ledger);
  auto errors = DrawInParallel(changed, options);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    // A failed sprite keeps its empty hash, which matches no real one, and is tried again next
    // time.
    if (errors[i].empty()) ledger[changed[i].path] = HashOf(changed[i]);
  }
  // Comes before the throw, so that one bad sprite does not cost the good ones their record.
  WriteLedger(ledgerFile, ledger);

  // Only now may the empty entries go, since the loop above matches errors to sprites by index.
  std::erase(errors, "");
  if (!errors.empty()) throw Error(Join(errors, "\n"));
  result.drawn = static_cast<int>(changed.size());
  return result;
}

}  // namespace qf

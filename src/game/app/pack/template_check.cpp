/*
 * Mounts the packed bundles in a headless application and builds the templates from them in up to
 * three passes, with fewer bundles mounted each time. Survey first reads every source to learn
 * which templates are pieces. The first pass then decides which templates are sound, and the later
 * passes rebuild only those, so a template that already failed is not blamed again for an asset
 * out of reach. Faults gather in a set, which drops repeats and sorts the answer.
 */
#include "game/app/pack/template_check.h"

#include <algorithm>
#include <pugixml.hpp>
#include <set>

#include "base/format.h"
#include "base/time.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/scene/template.h"
#include "game/app/registries.h"
#include "game/services/bundles/loaded_asset_bundle.h"
#include "game/services/bundles/settings.h"

namespace qf::game {
namespace {

class Checker {
 public:
  Checker(const TemplateSources& sources, const Path& work)
      : m_sources(sources), m_app({.device = {.dataFolder = work, .headless = true}, .flush = Flush::No}, m_clock) {
    AddGameComponents(m_app.componentTypes());
  }

  std::vector<std::string> Run(const PackedBundles& packed) {
    const Subscription builtIn = Mount(packed.builtIn);
    const std::string mainGroup = AssetBundleSettings::Load(m_app).m_mainBundle;
    // Each group has its own lifetime, so that one can be unmounted while the other stays. The
    // group is told by prefix: with a main group "main", "main_ui" belongs to it and "event" does
    // not.
    Lifetime mainBundles;
    Lifetime otherBundles;
    bool hasOthers = false;
    for (const auto& [name, archive] : packed.bundles) {
      hasOthers |= !name.starts_with(mainGroup);
      (name.starts_with(mainGroup) ? mainBundles : otherBundles) += Mount(archive);
    }

    // All files are surveyed before any is built, because a later file may be the one that marks
    // an earlier one as a piece.
    for (const auto& [path, source] : m_sources) Survey(path, source);
    BuildWithEverything();
    otherBundles.End();
    if (hasOthers) BuildWithWhatIsLeft("a template of the main bundles cannot use another group");
    mainBundles.End();
    BuildWithWhatIsLeft("a built-in template can use only built-in assets");
    return {m_faults.begin(), m_faults.end()};
  }

 private:
  Subscription Mount(const Path& archive) { return m_app.assets().Mount(std::make_shared<LoadedAssetBundle>(archive)); }

  /// Finds the pieces, which may not stand alone, and checks what can be checked of any file as it stands.
  void Survey(const std::string& path, const Path& source) {
    const std::string text = ReadFile(source).value_or("");
    const auto report = [&](std::ptrdiff_t offset, std::string_view cause) {
      const auto line = 1 + std::ranges::count(std::string_view(text).substr(0, offset), '\n');
      m_faults.insert(Format("{0}:{1}: {2}", source.string(), line, cause));
    };
    pugi::xml_document document;
    if (const auto result = document.load_buffer(text.data(), text.size()); !result) {
      return report(result.offset, result.description());
    }

    if (document.select_node("/*/param[not(@default)] | //slot")) m_pieces.insert(path);
    for (const auto& use : document.select_nodes("//use/@template")) {
      m_pieces.insert(Assets::PathOf(use.attribute().value(), "templates/", ".template"));
    }
    // Conditional elements are passed over. Of the rest, only the outermost capitalised one is
    // looked up: in an Image that holds a Color, Image is tested and Color is not.
    for (const auto& found : document.select_nodes("//*[not(ancestor-or-self::*[@if or @unless])]")) {
      const pugi::xml_node element = found.node();
      const auto isComponent = [](pugi::xml_node node) { return node.name()[0] >= 'A' && node.name()[0] <= 'Z'; };
      if (isComponent(element) && !isComponent(element.parent()) && !m_app.componentTypes().Has(element.name())) {
        report(element.offset_debug(), Format("unknown component '{0}'", element.name()));
      }
    }
  }

  /// A piece that does not stand alone is checked where it is used.
  void BuildWithEverything() {
    for (const auto& entry : m_sources) {
      const std::string& path = entry.first;
      if (path.starts_with("templates/styles/")) continue;
      if (const auto fault = Build(path); !fault) {
        m_sound.push_back(path);
      } else if (!m_pieces.contains(path)) {
        m_faults.insert(*fault);
      }
    }
  }

  void BuildWithWhatIsLeft(std::string_view rule) {
    for (const std::string& path : m_sound) {
      // A template that left with its own bundle is no fault, so it is skipped.
      if (const auto fault = m_app.assets().Has(path) ? Build(path) : std::nullopt) {
        m_faults.insert(Format("{0} ({1}; see bundles.json)", *fault, rule));
      }
    }
  }

  std::optional<std::string> Build(const std::string& path) {
    try {
      std::ignore = Template::Load(m_app, path)->prototype();
      return std::nullopt;
    } catch (const Error& error) {
      const std::string message = error.what();
      // A message is expected to begin with the path of the template at fault, which need not be
      // the one being built. The path is swapped for the source file's and the rest, such as ":7:
      // cause", is kept.
      const auto place = m_sources.find(message.substr(0, message.find(':')));
      if (place == m_sources.end()) return Format("{0}: {1}", m_sources.at(path).string(), message);
      const std::string fault = place->second.string() + message.substr(place->first.size());
      return m_pieces.contains(place->first) && place->first != path ? Format("{0} (as used by {1})", fault, path)
                                                                     : fault;
    }
  }

  const TemplateSources& m_sources;
  // Must stay above m_app, which is constructed with it and destroyed before it.
  SteppedClock m_clock;
  Application m_app;
  std::set<std::string> m_pieces;
  std::vector<std::string> m_sound;
  std::set<std::string> m_faults;
};

}  // namespace

std::vector<std::string> CheckTemplates(const TemplateSources& sources, const PackedBundles& packed, const Path& work) {
  return Checker(sources, work).Run(packed);
}

}  // namespace qf::game

#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/sequence_data.h"

namespace qf::cranwork {
class IStaticDataManager;
}

// The downloaded story: a file for each scene, and the list of approved art.
namespace qf::game {

/// A scene's file. The sequence that has the file's name is the scene itself.
struct PlotPoints {
  std::vector<std::shared_ptr<cranwork::PlotPointSequenceData>> sequences;
  std::vector<std::shared_ptr<cranwork::IPlotPointFrameData>> frames;
  std::vector<std::shared_ptr<cranwork::IPlotPointActionData>> actions;

  void Describe(Fields& f);
};

/// The costumes and expressions that scenes may show.
struct PlotPointApprovedActors {
  static constexpr std::string_view kFileName = "approved_actors.json";

  struct PlotPointCostume {
    std::string character;
    std::string costume;

    void Describe(Fields& f);
  };

  struct PlotPointExpression {
    std::string character;
    std::string expression;

    void Describe(Fields& f);
  };

  std::vector<PlotPointCostume> approvedCostumes;
  std::vector<PlotPointExpression> approvedExpressions;

  // These give the reason for refusing, or nothing for what is approved.
  [[nodiscard]] std::optional<std::string> CheckCostume(std::string_view character, std::string_view costume,
                                                        std::string_view sceneId) const;
  [[nodiscard]] std::optional<std::string> CheckExpression(std::string_view character, std::string_view expression,
                                                           std::string_view sceneId) const;
  void Describe(Fields& f);
};

/// Reads a scene's file when one of its records is first asked for. Files are named after sequences, so a frame or an
/// action is found only after its sequence.
class OrvikPlotPointDataProvider final : public cranwork::PlotPointDataProvider {
 public:
  /// Throws when no folder is given.
  OrvikPlotPointDataProvider(cranwork::IEventManager& eventManager, cranwork::IStaticDataManager& staticData,
                             const RecordRegistry& types, Path folder);

  /// Whether there is a file for that scene.
  [[nodiscard]] bool Has(std::string_view id) const { return m_plotPointIds.contains(id); }
  /// Adds all of the file or, when it is missing or malformed, nothing.
  bool TryLoadPlotPoints(std::string_view id);
  /// Empty when the file is missing or malformed.
  [[nodiscard]] PlotPointApprovedActors ReadApprovedActors() const;

 private:
  [[nodiscard]] std::shared_ptr<cranwork::IPlotPointData> Require(std::string_view kind, std::string_view id) override;
  [[noreturn]] void ThrowNoSuchKind(std::string_view kind) const override;

  cranwork::IStaticDataManager& m_staticData;
  const RecordRegistry& m_types;
  Path m_folder;
  std::set<std::string, std::less<>> m_plotPointIds;
};

}  // namespace qf::game

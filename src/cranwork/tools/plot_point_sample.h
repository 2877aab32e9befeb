#pragma once

#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/story/plot_point_database.h"
#include "cranwork/tools/canvas_ui.h"

// The story sample: the sample front end, which plays the story scenes of its stage whenever no dialog is open.
namespace qf::cranwork {

class PlotPointController;
class PlotPointDataProvider;
class PlotPointManager;
struct PlotPointSequenceData;

/// A story database as a file holds it.
struct PlotPointDatabaseFile {
  PlotPointDatabase database;

  void Describe(Fields& f);
};

class PlotPointMain : public CanvasMain {
 public:
  void Describe(Fields& f) override;

 protected:
  std::unique_ptr<Context> CreateContext(ContextEnvironment environment) override;
  void OnStart() override;
  void Init() override;
  void Terminate() override;
  void LoadStage() override;

  virtual void RegisterEventListeners();
  virtual void UnregisterEventListeners();
  virtual void RefreshPlotPointDatabase();

 private:
  void PlayPlotPoint(const std::shared_ptr<PlotPointSequenceData>& sequence);
  void ShowPlayer(bool shown);

  Handle<PlotPointController> _plotPointController;
  /// Asset paths of JSON story databases; each holds one sequence collection, which names its stage.
  std::vector<std::string> _plotPointDatabases;
  std::vector<PlotPointDatabase> _databases;
  PlotPointManager* _plotPointManager = nullptr;
  PlotPointDataProvider* _plotPointDataProvider = nullptr;
  Lifetime _listeners;
};

/// Holds the story back while a dialog is open.
class PlotPointUI : public CanvasUI {
 public:
  void Initialize(DependencyContainer& container, Main& main, const std::string& mainContentId) override;
  void Cleanup() override;

 protected:
  virtual void OnDialogOpened();
  virtual void OnAllDialogsClosed();

 private:
  Lifetime _dialogListeners;
};

}  // namespace qf::cranwork

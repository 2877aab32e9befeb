#pragma once

#include <optional>
#include <string>

#include "base/signal.h"
#include "cranwork/story/plot_point_actor.h"
#include "engine/render/sprite.h"
#include "engine/render/text_style.h"
#include "engine/scene/references.h"

namespace qf {
class Image;
class Text;
}  // namespace qf

// The actors of the framework's own player. Their records name sprites and fonts, so reading them needs a
// `PlotPointAssets` in the options.
namespace qf::cranwork {

enum class PlotPointLayer { Background, Midground, Foreground, Overlay };

constexpr auto EnumNames(PlotPointLayer) {
  using enum PlotPointLayer;
  return std::to_array<EnumName<PlotPointLayer>>(
      {{"Background", Background}, {"Midground", Midground}, {"Foreground", Foreground}, {"Overlay", Overlay}});
}

struct PlotPointBaseActorData : IPlotPointActorData {
  Vec2 _position;
  Vec2 _scale{1, 1};
  float _rotation = 0;
  PlotPointLayer _layer = PlotPointLayer::Background;
  /// From 10 up, or below 0, it reaches into the next layer.
  int _layerOffset = 0;

  void Describe(Fields& f) override;
};

/// Our fonts have no italics, so those are shown upright.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

constexpr auto EnumNames(FontStyle) {
  using enum FontStyle;
  return std::to_array<EnumName<FontStyle>>(
      {{"Normal", Normal}, {"Bold", Bold}, {"Italic", Italic}, {"BoldAndItalic", BoldAndItalic}});
}

struct PlotPointImageActorData final : PlotPointBaseActorData {
  SpriteRef _sprite;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<IPlotPointActorData> Clone() const override;
};

/// What a text and a bubble share.
struct PlotPointWordsActorData : PlotPointBaseActorData {
  Vec2 _dimensions;
  std::string _text = "Text";
  /// Without one, the actor keeps its own.
  std::optional<Font> _font;
  FontStyle _fontStyle = FontStyle::Normal;
  Color _fontColor;
  /// From the upper left, 0, row by row to the lower right, 8.
  int _alignment = 4;

  [[nodiscard]] bool isBold() const { return _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic; }
};

struct PlotPointTextActorData final : PlotPointWordsActorData {
  PlotPointTextActorData();

  int _fontSize = 14;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<IPlotPointActorData> Clone() const override;
};

struct PlotPointSpeechBubbleActorData final : PlotPointWordsActorData {
  PlotPointSpeechBubbleActorData();

  bool _flip = false;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<IPlotPointActorData> Clone() const override;
};

/// Lets the records of the framework's player be read: they name their sprites, fonts and scenery.
class PlotPointAssets final : public ReferenceResolver {
 public:
  explicit PlotPointAssets(Application& app) : m_app(app) {}

  [[nodiscard]] Application& app() const override { return m_app; }
  /// They refer to no nodes.
  Node& Resolve(const Json& reference) override;

 private:
  Application& m_app;
};

/// On a node with a canvas of its own, which it sorts by the record's layer.
class PlotPointBaseActor : public IPlotPointActor {
 public:
  static constexpr int LAYER_SIZE = 10;
  static constexpr std::size_t NAME_MAX_LENGTH = 32;

  [[nodiscard]] const PlotPointBaseActorData* data() const override { return _data.get(); }
  void Set(const std::shared_ptr<const IPlotPointActorData>& data) final;
  void Clear() final;

  // For the tools' handles.
  /// In the world.
  [[nodiscard]] virtual Vec2 GetPosition() const;
  [[nodiscard]] virtual Vec2 GetDimensions() const { return {}; }
  /// "Midground - 2"
  [[nodiscard]] std::string GetLayerText() const;

  [[nodiscard]] const Signal<const PlotPointBaseActorData&>& onBaseActorDataSet() const { return _onBaseActorDataSet; }

 protected:
  /// Shows what is the kind's own, and gives the label for the node's name.
  virtual std::string Show(const PlotPointBaseActorData& data) = 0;

 private:
  void SetName(std::string_view label);

  std::shared_ptr<const PlotPointBaseActorData> _data;
  Signal<const PlotPointBaseActorData&> _onBaseActorDataSet;
};

class PlotPointImageActor final : public PlotPointBaseActor {
 public:
  void Describe(Fields& f) override;
  /// The picture's, as it is scaled.
  [[nodiscard]] Vec2 GetDimensions() const override;
  [[nodiscard]] bool ShouldReuse(const IPlotPointActorData& other) const override;

 private:
  std::string Show(const PlotPointBaseActorData& data) override;

  Handle<Image> _image;
};

class PlotPointTextActor : public PlotPointBaseActor {
 public:
  void Describe(Fields& f) override;
  /// The record's.
  [[nodiscard]] Vec2 GetDimensions() const override;
  /// For the same font.
  [[nodiscard]] bool ShouldReuse(const IPlotPointActorData& other) const final;

 protected:
  void ShowWords(const PlotPointWordsActorData& data);

 private:
  std::string Show(const PlotPointBaseActorData& data) override;

  Handle<Text> _text;
};

class PlotPointSpeechBubbleActor final : public PlotPointTextActor {
 public:
  void Describe(Fields& f) override;
  /// The middle of its body, where its words are.
  [[nodiscard]] Vec2 GetPosition() const override;
  [[nodiscard]] Vec2 GetDimensions() const override;

 private:
  std::string Show(const PlotPointBaseActorData& data) override;

  Handle<Node> _tail;
  Handle<Node> _body;
};

}  // namespace qf::cranwork

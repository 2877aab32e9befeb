/*
 * Turns story records into what is seen on screen. `Set` is the shared path: it keeps the record,
 * wakes the node, sorts and places it, tells the listeners, and then calls the kind's `Show`,
 * whose result becomes part of the node's name. `Clear` only hides and renames the node, so the
 * last record stays at hand, and `ShouldReuse` judges by what the actor still holds whether a new
 * record suits it. The records themselves just list their fields and copy themselves.
 */
#include "cranwork/story/basic_actors.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/type_name.h"
#include "cranwork/story/base_plot_point_controller.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"

namespace qf::cranwork {
namespace {

/// Closer than 1e-5, which is what a record may be off by once it has been written and read.
bool IsClose(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  // Squared lengths are compared, which saves the root, so the limit is 1e-5 squared. An offset of
  // (3e-6, 4e-6) gives 2.5e-11 and counts as close.
  return d.x * d.x + d.y * d.y < 9.99999944e-11f;
}

}  // namespace

void PlotPointBaseActorData::Describe(Fields& f) {
  f("_position", _position);
  f("_scale", _scale);
  f("_rotation", _rotation);
  f("_layer", _layer);
  f("_layerOffset", _layerOffset);
}

void PlotPointImageActorData::Describe(Fields& f) {
  PlotPointBaseActorData::Describe(f);
  f("_sprite", _sprite);
}

std::shared_ptr<IPlotPointActorData> PlotPointImageActorData::Clone() const {
  return std::make_shared<PlotPointImageActorData>(*this);
}

PlotPointTextActorData::PlotPointTextActorData() {
  _dimensions = {100, 100};
  _fontColor = {1, 1, 1, 1};
}

// The fields shared with the bubble are listed here and again in the bubble's own `Describe`,
// since `PlotPointWordsActorData` has none. A field added there must be added to both.
void PlotPointTextActorData::Describe(Fields& f) {
  PlotPointBaseActorData::Describe(f);
  f("_dimensions", _dimensions);
  f("_text", _text);
  f("_font", _font);
  f("_fontStyle", _fontStyle);
  f("_fontSize", _fontSize);
  f("_fontColor", _fontColor);
  f("_alignment", _alignment);
}

std::shared_ptr<IPlotPointActorData> PlotPointTextActorData::Clone() const {
  return std::make_shared<PlotPointTextActorData>(*this);
}

PlotPointSpeechBubbleActorData::PlotPointSpeechBubbleActorData() {
  _dimensions = {200, 150};
  _fontColor = {0, 0, 0, 1};
}

void PlotPointSpeechBubbleActorData::Describe(Fields& f) {
  PlotPointBaseActorData::Describe(f);
  f("_dimensions", _dimensions);
  f("_text", _text);
  f("_font", _font);
  f("_fontStyle", _fontStyle);
  f("_fontColor", _fontColor);
  f("_alignment", _alignment);
  f("_flip", _flip);
}

std::shared_ptr<IPlotPointActorData> PlotPointSpeechBubbleActorData::Clone() const {
  return std::make_shared<PlotPointSpeechBubbleActorData>(*this);
}

Node& PlotPointAssets::Resolve(const Json& reference) {
  throw JsonError(Format("a story record cannot refer to '{0}'", reference.Dump()));
}

void PlotPointBaseActor::Set(const std::shared_ptr<const IPlotPointActorData>& data) {
  // The stored pointer shares ownership with `data` but points at its base part. A record of
  // another family throws here, before anything on the node has changed.
  _data = {data, &dynamic_cast<const PlotPointBaseActorData&>(*data)};
  node().SetActive(true);
  const auto* player = node().FindInParents<BasePlotPointController>();
  // The search starts at the player's node, so the actor's own canvas is not in its path. The
  // actor must already be below the player, or else the base order is 0.
  const auto* root = player ? player->node().FindInParents<Canvas>() : nullptr;
  auto& canvas = node().GetOrAdd<Canvas>();
  canvas.SetOverrideSorting(true);
  // With a root order of 100, Midground and an offset of -2 give 100 + 10 - 2 = 108.
  canvas.SetSortingOrder((root ? root->sortingOrder() : 0) + static_cast<int>(_data->_layer) * LAYER_SIZE +
                         _data->_layerOffset);
  // Only what differs is written, so that an actor used again for a like record is left as it is.
  if (!IsClose(node().position(), _data->_position)) node().SetPosition(_data->_position);
  if (std::abs(node().rotation() - _data->_rotation) >= 1e-5f) node().SetRotation(_data->_rotation);
  if (!IsClose(node().scale(), _data->_scale)) node().SetScale(_data->_scale);
  // Listeners hear of the new record once the node is placed, but before `Show`, so the picture or
  // words are still the former ones.
  _onBaseActorDataSet.Emit(*_data);

  const std::string label = Show(*_data);
  SetName(label.empty() ? "Unset" : label);
}

void PlotPointBaseActor::Clear() {
  node().SetActive(false);
  SetName("RELEASED");
}

void PlotPointBaseActor::SetName(std::string_view label) {
  std::string shown(label.substr(0, NAME_MAX_LENGTH));
  // Blanks at the cut are dropped before the dots, which come on top of the 32. If those 32 are
  // all blanks, `npos` + 1 wraps to 0 and only the dots remain.
  if (label.size() > NAME_MAX_LENGTH) shown = shown.substr(0, shown.find_last_not_of(" \t\n") + 1) + "...";
  node().SetName(Format("{0} ({1})", TypeName(typeid(*this)), shown));
}

Vec2 PlotPointBaseActor::GetPosition() const { return node().worldPosition(); }

// Before the first record it answers "Background".
std::string PlotPointBaseActor::GetLayerText() const {
  const int offset = _data ? _data->_layerOffset : 0;
  const std::string layer(NameOf(_data ? _data->_layer : PlotPointLayer::Background));
  return offset == 0 ? layer : Format("{0} {1} {2}", layer, offset > 0 ? "+" : "-", std::abs(offset));
}

void PlotPointImageActor::Describe(Fields& f) { f("_image", _image); }

Vec2 PlotPointImageActor::GetDimensions() const {
  const Vec2 scale = node().scale();
  // A mirrored picture has a negative scale but still a positive size: a width of 50 scaled by -2
  // gives 100.
  return {_image->node().size().x * std::abs(scale.x), _image->node().size().y * std::abs(scale.y)};
}

bool PlotPointImageActor::ShouldReuse(const IPlotPointActorData& other) const {
  const SpriteRef& wanted = dynamic_cast<const PlotPointImageActorData&>(other)._sprite;
  // An actor without a sprite suits any image record, and a record without one suits any image
  // actor. Otherwise the sprites must match.
  return !wanted || !_image->sprite() || wanted == _image->sprite();
}

std::string PlotPointImageActor::Show(const PlotPointBaseActorData& data) {
  const SpriteRef& sprite = dynamic_cast<const PlotPointImageActorData&>(data)._sprite;
  _image->SetEnabled(sprite != nullptr);
  // The size follows the sprite, so it is set only when the sprite changes.
  if (sprite != _image->sprite()) {
    _image->SetSprite(sprite);
    _image->SetNativeSize();
  }
  return sprite ? sprite->name() : "";
}

void PlotPointTextActor::Describe(Fields& f) { f("_text", _text); }

Vec2 PlotPointTextActor::GetDimensions() const {
  return data() ? dynamic_cast<const PlotPointWordsActorData&>(*data())._dimensions : Vec2();
}

bool PlotPointTextActor::ShouldReuse(const IPlotPointActorData& other) const {
  // This reads the last record, so the actor must have been set once. Two records without a font
  // count as equal. A record without one is kept from an actor that was given a font, because
  // `ShowWords` would leave that font in place.
  return dynamic_cast<const PlotPointWordsActorData&>(other)._font ==
         dynamic_cast<const PlotPointWordsActorData&>(*data())._font;
}

void PlotPointTextActor::ShowWords(const PlotPointWordsActorData& data) {
  // The remainder is the column and the quotient the row, so 5 gives column 2 and row 1, the right
  // of the middle row. The casts rely on both enums being ordered that way. Values outside 0 to 8
  // go to the nearest corner.
  const int anchor = std::clamp(data._alignment, 0, 8);
  TextFormat format = _text->format();
  format.font = data._font.value_or(format.font);
  format.align = static_cast<TextAlign>(anchor % 3);
  format.verticalAlign = static_cast<VerticalAlign>(anchor / 3);
  _text->SetFormat(format);
  _text->SetText(data.isBold() ? Format("<b>{0}</b>", data._text) : data._text);
  _text->SetColor(data._fontColor);
}

std::string PlotPointTextActor::Show(const PlotPointBaseActorData& data) {
  const auto& words = dynamic_cast<const PlotPointTextActorData&>(data);
  ShowWords(words);
  _text->SetFontSize(static_cast<float>(words._fontSize));
  _text->node().SetSize(words._dimensions);
  return words._text;
}

void PlotPointSpeechBubbleActor::Describe(Fields& f) {
  PlotPointTextActor::Describe(f);
  f("_tail", _tail);
  f("_body", _body);
}

Vec2 PlotPointSpeechBubbleActor::GetPosition() const { return _body->worldPosition(); }

Vec2 PlotPointSpeechBubbleActor::GetDimensions() const { return _body->size(); }

std::string PlotPointSpeechBubbleActor::Show(const PlotPointBaseActorData& data) {
  const auto& bubble = dynamic_cast<const PlotPointSpeechBubbleActorData&>(data);
  ShowWords(bubble);
  _body->SetSize(bubble._dimensions);
  // The sign is set, not turned over, so showing the same record twice changes nothing. A body at
  // x = 20 goes to -20 when flipped, stays there if flipped again, and returns to 20 without the
  // flip.
  const auto mirrored = [&](Vec2 v) { return Vec2{std::copysign(v.x, bubble._flip ? -1.f : 1.f), v.y}; };
  _tail->SetScale(mirrored(_tail->scale()));
  _body->SetPosition(mirrored(_body->position()));
  return bubble._text;
}

}  // namespace qf::cranwork

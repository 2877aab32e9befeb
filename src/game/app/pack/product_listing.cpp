/*
 * Reads the ids that the platforms' listing holds and reports the ids of a product record that are
 * not among them. The set from the first function is what the second takes, so one reading serves
 * many records.
 */
#include "game/app/pack/product_listing.h"

#include <filesystem>

#include "base/format.h"
#include "game/store/purchase_service.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

struct Listing {
  std::vector<vendors::StoreListing> products;
  void Describe(Fields& f) { f("products", products); }
};

}  // namespace

std::set<std::string> ListedProductIds(const Path& content) {
  const Path file = content / "resources/PlatformStoreListing.json";
  std::set<std::string> ids;
  // A missing listing gives an empty set, against which each id of a product counts as unlisted.
  if (!std::filesystem::exists(file)) return ids;
  Listing listing;
  try {
    ReadInto(Json::Parse(ReadFile(file).value_or("")), listing, {.strict = true});
  } catch (const Error& error) {
    // The file's name is put in front, since the parser is given the text alone.
    throw Error(Format("resources/PlatformStoreListing.json: {0}", error.what()));
  }
  for (const vendors::StoreListing& product : listing.products) ids.insert(product.id);
  return ids;
}

std::vector<std::string> UnlistedProductIds(const Record& record, const std::set<std::string>& listed) {
  std::vector<std::string> faults;
  const auto* product = dynamic_cast<const IAPProductData*>(&record);
  if (!product) return faults;
  for (const auto& [field, id] : {std::pair{"_googleId", &product->_googleId}, {"_appleId", &product->_appleId}}) {
    // An empty id is looked up like any other, so it is a fault too unless it is listed.
    if (!listed.contains(*id)) {
      faults.push_back(Format("{0} names '{1}', which resources/PlatformStoreListing.json does not list", field, *id));
    }
  }
  return faults;
}

}  // namespace qf::game

/*
 * Looks up and rewrites the contents kept per save id; product lists are shared with their
 * holders, while money is a plain number.
 */
#include "core/interstitial_saves.h"

namespace sushi {

void InterstitialSaves::Set(int id, std::shared_ptr<ProductList> list) {
  // Null is stored as a new empty list, so Translate can dereference every entry unchecked.
  productDictionary[id] = list ? std::move(list) : std::make_shared<ProductList>();
}

std::shared_ptr<InterstitialSaves::ProductList> InterstitialSaves::Get(int id) const {
  const auto found = productDictionary.find(id);
  if (found != productDictionary.end()) return found->second;
  return std::make_shared<ProductList>();
}

void InterstitialSaves::Translate(
    const std::function<const ProductObject*(const ProductObject*)>& to) {
  for (auto& [id, list] : productDictionary) {
    ProductList kept;
    for (const ProductObject* product : *list) {
      if (const ProductObject* translated = to(product)) kept.push_back(translated);
    }
    // In place: a station holding the stored list sees the new kinds.
    *list = std::move(kept);
  }
}

// An unknown id reads as 0 and, unlike operator[], find adds no entry for it.
int InterstitialSaves::GetMoney(int id) const {
  const auto found = moneyDictionary.find(id);
  return found == moneyDictionary.end() ? 0 : found->second;
}

}  // namespace sushi

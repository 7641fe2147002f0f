#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"

namespace sushi {

// The interstitial store on the game instance: per save id, the products on a product stack, the
// money bundles on a money pile, and which counters have customers. It outlives scene switches
// and is gone when the application ends; nothing of it reaches the persistent store.
class InterstitialSaves : public Component {
 public:
  using ProductList = std::vector<const ProductObject*>;

  // Stores `list` under `id`, replacing any earlier list.
  void Set(int id, std::shared_ptr<ProductList> list);
  // The list stored under `id`: the stored object itself, so changing it changes the store.
  // When none is stored, a new empty list that is not stored until `Set`.
  std::shared_ptr<ProductList> Get(int id) const;
  bool HasProducts(int id) const { return productDictionary.contains(id); }

  // Puts `to(kind)` in place of every kept product kind, dropping those it maps to null: the
  // contents kept when the level's kinds are swapped for those of another copy of the level.
  void Translate(const std::function<const ProductObject*(const ProductObject*)>& to);

  void SetMoney(int id, int number) { moneyDictionary[id] = number; }
  int GetMoney(int id) const;

  void SetCustomers(std::vector<int> services) { customersIn = std::move(services); }
  const std::vector<int>& CustomersIn() const { return customersIn; }

 private:
  std::map<int, std::shared_ptr<ProductList>> productDictionary;
  std::map<int, int> moneyDictionary;
  std::vector<int> customersIn;
};

}  // namespace sushi

#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

class BotSight;
class Engine;
struct FishObject;
struct ProductObject;

// What the autoplay bot sees of the running game at one moment: what a person reads off the
// screen (the balance, the stations and what lies on them, the fields and their prices, the cards,
// the tutorial's arrow, the fish around the diver). Read from the scene's components by their
// kinds, never by the names of one level, so it serves any level file.
struct BotView {
  // A product stack at a station.
  struct Station {
    std::string name;
    glm::vec3 spot{0.0f};
    int count = 0;
    int limit = 0;
    const ProductObject* type = nullptr;  // none: takes any product
    bool IsFull() const { return count >= limit; }
  };
  // A service counter: its stack, how many seats are taken (reserved for a customer on the way,
  // or sat on) and how many of the seated customers eat.
  struct Counter {
    Station stack;
    int seated = 0;
    int eating = 0;
  };
  // A sushi table: the fish waiting on its input stack, and whether its output has room.
  struct Kitchen {
    std::string name;
    int waiting = 0;
    bool isOutputFull = false;
  };
  struct Pile {
    std::string name;
    std::vector<glm::vec3> bundles;
  };
  struct Field {
    std::string name;
    glm::vec3 spot{0.0f};
    int remaining = 0;
    bool available = false;  // shown and open for payment
    bool purchased = false;
  };
  struct Card {
    std::string kind;     // "speed", "capacity", "dive"
    std::string control;  // the control that presses it
    int level = 0;
    int max = 0;
    int cost = 0;
    bool available = false;  // its requirements are met
    bool belowMax = false;
  };

  // Reads the running scene through what `sight` found in it.
  static BotView Read(Engine& engine, const BotSight& sight);

  std::string scene;  // the running scene's name
  bool hasPlayer = false;
  bool hasControl = false;
  bool isWalking = false;
  glm::vec3 position{0.0f};
  int carried = 0;
  int carryCapacity = 0;
  std::vector<const FishObject*> hold;
  int holdCapacity = 0;
  bool hasBalance = false;
  int balance = 0;

  std::vector<Station> drops;    // stacks that take fish from the hold
  std::vector<Station> outputs;  // stacks the sushi tables fill, to take from
  std::vector<Counter> counters;
  std::vector<Kitchen> kitchens;  // the built sushi tables
  std::vector<Pile> piles;
  std::vector<Field> fields;  // every field of the scene, built or not
  std::vector<Card> cards;
  // The cards show their levels and prices once the panel has been open in this scene.
  bool cardsKnown = false;
  bool panelOpen = false;
  std::optional<glm::vec3> diveZone;
  std::string tutorialTarget;  // what the tutorial's arrow points at; empty: nothing

  std::vector<glm::vec3> fish;  // under water: where the fish swim
  bool hintShown = false;       // under water: the hint waits to be closed

  // Whether the hold holds a fish that a built station takes, and that station.
  const Station* DropFor(const FishObject& kind) const;
  // The fish of the hold that a built station with room takes.
  int DroppableFish() const;
  // True once every field is bought and every card stands at its maximum.
  bool IsComplete() const;
};

}  // namespace sushi

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/scenes/game_content.h"

namespace sushi {

class Engine;

// The level a running game plays, and the swap of it for another reading of the level file, in
// place. What the game keeps across a scene load stays: the save, the fish hold, the kept
// station contents and the catcher's levels, their kinds found by name in the new level (a kind
// the new level lacks is dropped, and the log says so). Ashore the land scene is built anew at
// once from the new level, the player where it stood; under water the dive goes on in the old
// level, and the next scene load brings the new one in.
//
// Templates are compared by address, so a level stays alive for as long as objects built from it
// do: until the scene that was running at the swap is cleared away, when the kept contents are
// moved over to the new kinds and the old levels go.
class LevelSwap {
 public:
  // `first` (the level the game starts with) must outlive this; the engine goes before this
  // does, as its objects point into the levels held here.
  LevelSwap(Engine& engine, const LevelData& first);
  LevelSwap(const LevelSwap&) = delete;
  LevelSwap& operator=(const LevelSwap&) = delete;

  const LevelData& level() const { return *level_; }
  const GameContent& content() const { return *content_; }

  // Puts `next` in play: the scenes build from it from now on.
  void Swap(std::unique_ptr<LevelData> next);

 private:
  // A level that built objects still alive, or that was swapped out before it built any.
  struct Held {
    const LevelData* level = nullptr;
    std::unique_ptr<LevelData> owned;  // null for the first level, which the caller owns
    std::unique_ptr<GameContent> content;
  };

  // Once the scene that was running at the first pending swap is cleared: moves what the game
  // instance keeps over to the kinds of the level in play and lets the held levels go.
  void MoveKept();

  Engine& engine_;
  const LevelData* level_ = nullptr;
  std::unique_ptr<LevelData> owned_;
  std::unique_ptr<GameContent> content_;
  // Oldest first: the first is the one the live objects and the game instance point into.
  std::vector<Held> held_;
};

}  // namespace sushi

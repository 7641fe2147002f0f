#pragma once

#include <string>
#include <vector>

#include "core/return_struct.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class InteractBar;
class InteractNotice;
class Interactive;
class Unit;

// The actor's side of the interaction zones: which zones it stands in (the one entered last
// first), which one it has taken, and the progress bar over its head. Zones are taken when the
// actor stops walking and released when it walks.
class Interactor : public Component {
 public:
  // How long after a scene starts colliders are ignored: what the actor already stands in then
  // counts only once it is entered again.
  static constexpr double kStartGraceSeconds = 0.1;

  // Set by the player on its creation.
  Handle<Unit> unit;
  // Designer value: the progress bar's template, made under the hub's canvas on the first frame.
  const Prefab* _bar = nullptr;
  // Designer value: the template of the line that says why a taken zone will not start, made
  // beside the bar; without one the refusals go unsaid.
  const Prefab* _notice = nullptr;

  // The zones the actor stands in, most recently entered first (a zone with two colliders may
  // stand twice).
  std::vector<Handle<Interactive>> interactives;
  Handle<InteractBar> bar;
  Handle<InteractNotice> notice;

  Interactive* current() const { return _cr.get(); }
  // Takes `zone` (releases the current one with null): the old zone is released first, the new
  // one hands its state to the bar and starts for the actor; the notice tells why it refused.
  void setCurrent(Interactive* zone);
  // Waits for the zone entered last.
  void RequestAssigment();
  // Takes `zone` once it is idle and the actor stands still, unless another wait replaced it.
  void AssignWait(Interactive& zone);
  // With control: takes `zone` and slides the actor onto its spot and heading.
  void Assign(Interactive* zone);
  void ReAssign() { Assign(current()); }
  void Detach() { setCurrent(nullptr); }
  // A zone's event: "dive" (in any letter case) stores the dive record and starts the dive.
  void Do(const std::string& eventTag, const ReturnStruct& rs);
  // Whether the latest wait is for `zone`.
  bool IsWaitingFor(const Handle<Interactive>& zone) const { return zone && _waiting == zone; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(TriggerVolume& other) override;
  void OnTriggerExit(TriggerVolume& other) override;

 private:
  Handle<Interactive> _waiting;
  Handle<Interactive> _cr;
};

}  // namespace sushi
